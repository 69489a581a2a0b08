// SPDX-License-Identifier: Proprietary
#include "db/Database.h"

#include <algorithm>
#include <cctype>

#include "db/FbClient.h"
#include "db/SqlText.h"

namespace simce::db {

using namespace Firebird;

// ---- DbError ----

DbError::DbError(ErrorKind kind, std::string message) : std::runtime_error(message), kind_(kind) {}

DbError::DbError(ErrorKind kind, std::string message, std::vector<std::string> arguments)
    : std::runtime_error(message), kind_(kind), arguments_(std::move(arguments)) {}

// The server text is kept apart from what(), so BaseAusente can search the server's own words. The
// codes keep the order of the status vector.
DbError::DbError(std::string message, std::vector<std::int64_t> gdsCodes, int sqlCode,
                 std::vector<std::string> arguments)
    : std::runtime_error(message),
      kind_(ErrorKind::Server),
      gdsCodes_(std::move(gdsCodes)),
      sqlCode_(sqlCode),
      arguments_(std::move(arguments)),
      serverText_(std::move(message)) {}

// Searches every code of the chain, not only the first.
bool DbError::hasCode(std::int64_t code) const {
    return std::find(gdsCodes_.begin(), gdsCodes_.end(), code) != gdsCodes_.end();
}

namespace detail {

// ---- client library ----

IMaster* master() {
    // A function-local static, initialised once on first use even with several threads calling.
    static IMaster* const instance = fb_get_master_interface();
    return instance;
}

IUtil* util() {
    static IUtil* const instance = master()->getUtilInterface();
    return instance;
}

IProvider* provider() {
    // Kept for the life of the process: the dispatcher owns the loaded providers.
    static IProvider* const instance = master()->getDispatcher();
    return instance;
}

Status::Status() : status_(master()->getStatus()), wrapper_(status_) {}

Status::~Status() {
    status_->dispose();
}

// Only the error bit counts: warnings leave failed() false.
bool Status::failed() const {
    return (wrapper_.getState() & IStatus::STATE_ERRORS) != 0;
}

void Status::check() {
    if (failed()) throw serverError(&wrapper_);
}

// Makes two passes over the status vector. The first collects codes and string arguments by
// cluster size: a gds code and a string take two slots, a counted string three (length, then
// pointer). {gds, c, cstring, 5, p, end} gives codes {c} and one argument of the 5 bytes at p.
DbError serverError(IStatus* status) {
    const intptr_t* vector = status->getErrors();
    std::vector<std::int64_t> codes;
    std::vector<std::string> arguments;
    for (const intptr_t* p = vector; *p != isc_arg_end;) {
        switch (*p) {
            case isc_arg_gds:
                codes.push_back(static_cast<std::int64_t>(p[1]));
                p += 2;
                break;
            case isc_arg_string:
                arguments.push_back(messageText(reinterpret_cast<const char*>(p[1])));
                p += 2;
                break;
            case isc_arg_cstring:
                arguments.push_back(messageText(
                    std::string_view(reinterpret_cast<const char*>(p[2]), static_cast<std::size_t>(p[1]))));
                p += 3;
                break;
            default:  // numbers, operating-system codes, SQLSTATE, interpreted texts: one value each
                p += 2;
                break;
        }
    }
    std::string text;
    char buffer[1024];
    const ISC_STATUS* walk = vector;
    // fb_interpret moves walk past each message it formats and returns 0 at the end; the messages
    // are joined with line feeds.
    while (fb_interpret(buffer, sizeof buffer, &walk) > 0) {
        if (!text.empty()) text += '\n';
        text += messageText(buffer);
    }
    // Keeps what() from ever being empty.
    if (text.empty()) text = "Erro do servidor de banco de dados sem descrição";
    const int sqlCode = static_cast<int>(isc_sqlcode(vector));
    return DbError(std::move(text), std::move(codes), sqlCode, std::move(arguments));
}

// ---- Connection ----

Connection::~Connection() {
    close();
}

void Connection::requireOpen() const {
    if (!attachment) throw DbError(ErrorKind::Usage, "A conexão com o banco de dados está fechada");
}

// Does nothing when already closed. Under the attachment's lock it abandons statements and rolls
// back open transactions, each over a copy because those calls may change the lists, then
// detaches. A failed detach still releases the client object.
void Connection::close() {
    if (!attachment) return;
    ApiLock call(api);
    for (StatementCore* s : std::vector<StatementCore*>(statements))
        abandonStatement(*s);
    statements.clear();
    // Detaching fails while transactions are open: roll them back first, as the server would do
    // for a lost connection.
    for (Transaction::Impl* t : std::vector<Transaction::Impl*>(active))
        t->forget();
    active.clear();
    Status status;
    attachment->detach(status.get());
    if (status.failed()) attachment->release();
    attachment = nullptr;
}

std::string Connection::toUtf8(std::string_view bytes, unsigned columnCharset) const {
    // OCTETS columns are raw bytes and are returned unchanged; all other text is converted from
    // the connection's codec.
    if (columnCharset == kCharsetOctets) return std::string(bytes);
    return detail::toUtf8(bytes, codec);
}

namespace {

// Each byte goes through std::toupper on its own, so "utf8" becomes "UTF8".
std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Owns one client block builder. Every insertion checks its status and throws a DbError on
// failure. Copying is deleted because the destructor disposes the builder.
struct XpbBuilder {
    explicit XpbBuilder(unsigned kind) {
        builder = util()->getXpbBuilder(status.get(), kind, nullptr, 0);
        status.check();
    }
    ~XpbBuilder() { builder->dispose(); }
    XpbBuilder(const XpbBuilder&) = delete;
    XpbBuilder& operator=(const XpbBuilder&) = delete;

    void tag(unsigned char t) {
        builder->insertTag(status.get(), t);
        status.check();
    }
    void integer(unsigned char t, int value) {
        builder->insertInt(status.get(), t, value);
        status.check();
    }
    void text(unsigned char t, const std::string& value) {
        builder->insertString(status.get(), t, value.c_str());
        status.check();
    }
    // Copies the buffer out, since it belongs to the builder and goes away with dispose().
    std::vector<unsigned char> bytes() {
        const unsigned length = builder->getBufferLength(status.get());
        status.check();
        const unsigned char* buffer = builder->getBuffer(status.get());
        status.check();
        return {buffer, buffer + length};
    }

    Status status;
    IXpbBuilder* builder = nullptr;
};

// Validates the character set and fills the conversion fields of the connection.
void chooseCharset(Connection& c, std::string_view requested) {
    // An empty request means WIN1252, and letter case is ignored. Any other set, such as
    // "ISO8859_1", throws a Usage error before the server is contacted.
    c.charset = upperAscii(requested.empty() ? std::string_view("WIN1252") : requested);
    if (c.charset == "WIN1252") {
        c.codec = Codec::Win1252;
        c.charsetId = kCharsetWin1252;
    } else if (c.charset == "UTF8") {
        c.codec = Codec::Utf8;
        c.charsetId = kCharsetUtf8;
    } else {
        throw DbError(ErrorKind::Usage, "Conjunto de caracteres da conexão não suportado: " + c.charset +
                                            " (use WIN1252 ou UTF8)");
    }
}

// The first tag says the database path is UTF-8. An empty user, password or role is left out. The
// block holds the password, which the caller zeroes.
std::vector<unsigned char> connectionBlock(const ConnectionParams& params, const Connection& c) {
    XpbBuilder dpb(IXpbBuilder::DPB);
    dpb.tag(isc_dpb_utf8_filename);
    if (!params.user.empty()) dpb.text(isc_dpb_user_name, params.user);
    if (!params.password.empty()) dpb.text(isc_dpb_password, params.password);
    if (!params.role.empty()) dpb.text(isc_dpb_sql_role_name, params.role);
    dpb.text(isc_dpb_lc_ctype, c.charset);
    dpb.integer(isc_dpb_sql_dialect, 3);
    return dpb.bytes();
}

// Read committed with record versions: a read sees the latest committed version. wait decides
// whether a lock conflict waits or fails at once.
std::vector<unsigned char> transactionBlock(bool readOnly, bool wait) {
    XpbBuilder tpb(IXpbBuilder::TPB);
    tpb.tag(isc_tpb_read_committed);
    tpb.tag(isc_tpb_rec_version);
    tpb.tag(wait ? isc_tpb_wait : isc_tpb_nowait);
    tpb.tag(readOnly ? isc_tpb_read : isc_tpb_write);
    return tpb.bytes();
}

std::vector<unsigned char> reservationBlock(const TableReservation& reservation) {
    XpbBuilder tpb(IXpbBuilder::TPB);
    tpb.tag(isc_tpb_read_committed);
    tpb.tag(isc_tpb_rec_version);
    // A waitSeconds of 0 fails at once, a positive value waits up to that many seconds, and a
    // negative value waits with no timeout.
    tpb.tag(reservation.waitSeconds == 0 ? isc_tpb_nowait : isc_tpb_wait);
    if (reservation.waitSeconds > 0) tpb.integer(isc_tpb_lock_timeout, reservation.waitSeconds);
    tpb.tag(isc_tpb_write);
    for (const std::string& table : reservation.tables) {
        // Each table is reserved for protected writing when the transaction starts.
        tpb.text(isc_tpb_lock_write, table);
        tpb.tag(isc_tpb_protected);
    }
    return tpb.bytes();
}

// Checks the parameters before any server call. Both transaction blocks are built once and reused
// by every Transaction on this connection.
std::shared_ptr<Connection> newConnection(const ConnectionParams& params) {
    if (params.database.empty()) throw DbError(ErrorKind::Usage, "Nenhum banco de dados informado");
    auto c = std::make_shared<Connection>();
    chooseCharset(*c, params.charset);
    c->tpbReadWrite = transactionBlock(false, params.waitOnLocks);
    c->tpbReadOnly = transactionBlock(true, params.waitOnLocks);
    return c;
}

}  // namespace
}  // namespace detail

// ---- Database ----

Database::Database(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;
Database::~Database() = default;

Database Database::attach(const ConnectionParams& params) {
    auto c = detail::newConnection(params);
    std::vector<unsigned char> dpb = detail::connectionBlock(params, *c);
    detail::Status status;
    c->attachment = detail::provider()->attachDatabase(status.get(), params.database.c_str(),
                                                       static_cast<unsigned>(dpb.size()), dpb.data());
    // The zeroing comes before check(), so the password leaves the block even when the attach
    // fails and check() throws.
    std::fill(dpb.begin(), dpb.end(), 0);  // the block holds the password
    status.check();
    auto impl = std::make_unique<Impl>();
    impl->connection = std::move(c);
    return Database(std::move(impl));
}

// Builds its own block, like attach but without a role, adding the page size and the new
// database's default character set. The block is zeroed after use, as in attach.
Database Database::create(const ConnectionParams& params, std::string_view defaultCharset, int pageSize) {
    auto c = detail::newConnection(params);
    detail::XpbBuilder dpb(IXpbBuilder::DPB);
    dpb.tag(isc_dpb_utf8_filename);
    if (!params.user.empty()) dpb.text(isc_dpb_user_name, params.user);
    if (!params.password.empty()) dpb.text(isc_dpb_password, params.password);
    dpb.text(isc_dpb_lc_ctype, c->charset);
    dpb.integer(isc_dpb_sql_dialect, 3);
    dpb.integer(isc_dpb_page_size, pageSize);
    dpb.text(isc_dpb_set_db_charset, detail::upperAscii(defaultCharset));
    std::vector<unsigned char> block = dpb.bytes();
    detail::Status status;
    c->attachment = detail::provider()->createDatabase(status.get(), params.database.c_str(),
                                                       static_cast<unsigned>(block.size()), block.data());
    std::fill(block.begin(), block.end(), 0);
    status.check();
    auto impl = std::make_unique<Impl>();
    impl->connection = std::move(c);
    return Database(std::move(impl));
}

// False for a moved-from Database and after close().
bool Database::isOpen() const {
    return impl_ && impl_->connection->isOpen();
}

void Database::close() {
    if (impl_) impl_->connection->close();
}

void Database::setReadAhead(bool on) {
    impl_->connection->readAhead = on;
}

const std::string& Database::charset() const {
    return impl_->connection->charset;
}

// Runs the SQL in a read-write transaction of its own, converted from UTF-8 to the connection's
// character set, in dialect 3 and without parameters. A failure throws before commit, and the
// Transaction's destructor rolls the work back.
void Database::executeImmediate(std::string_view sql) {
    impl_->connection->requireOpen();
    Transaction transaction(*this);
    const std::string text = impl_->connection->fromUtf8(sql);
    detail::Status& status = transaction.impl().status;
    // commit() takes this lock again while it is held here, which the recursive mutex allows.
    detail::ApiLock call(impl_->connection->api);
    impl_->connection->attachment->execute(status.get(), transaction.impl().transaction,
                                           static_cast<unsigned>(text.size()), text.c_str(), 3, nullptr,
                                           nullptr, nullptr, nullptr);
    status.check();
    transaction.commit();
}

// ---- Transaction ----

Transaction::Transaction(Database& database, bool readOnly) : impl_(std::make_unique<Impl>()) {
    auto& c = database.impl().connection;
    c->requireOpen();
    impl_->database = &database;
    impl_->connection = c;
    const auto& tpb = readOnly ? c->tpbReadOnly : c->tpbReadWrite;
    detail::ApiLock call(c->api);
    impl_->transaction =
        c->attachment->startTransaction(impl_->status.get(), static_cast<unsigned>(tpb.size()), tpb.data());
    impl_->status.check();
    // Registered in the connection's list, so Connection::close can roll it back. The shared
    // connection pointer keeps the Connection alive while the transaction exists.
    c->active.push_back(impl_.get());
}

Transaction::Transaction(Database& database, const TableReservation& reservation)
    : impl_(std::make_unique<Impl>()) {
    auto& c = database.impl().connection;
    c->requireOpen();
    impl_->database = &database;
    impl_->connection = c;
    const std::vector<unsigned char> tpb = detail::reservationBlock(reservation);
    detail::ApiLock call(c->api);
    impl_->transaction =
        c->attachment->startTransaction(impl_->status.get(), static_cast<unsigned>(tpb.size()), tpb.data());
    impl_->status.check();
    c->active.push_back(impl_.get());
}

// Moves keep the same Impl, so the pointer in the connection's list stays valid.
Transaction::Transaction(Transaction&&) noexcept = default;
Transaction& Transaction::operator=(Transaction&&) noexcept = default;
Transaction::~Transaction() = default;

void Transaction::commit() {
    impl_->end(true);
}
void Transaction::rollback() {
    impl_->end(false);
}
bool Transaction::isActive() const {
    return impl_ && impl_->transaction != nullptr;
}
Database& Transaction::database() const {
    return *impl_->database;
}

// Prepares a new Statement on every call. The number of values must equal the statement's
// parameters exactly; they are bound in order.
std::int64_t Transaction::execute(std::string_view sql, const std::vector<Param>& params) {
    impl_->requireActive();
    Statement statement(*impl_->database, sql);
    if (static_cast<std::size_t>(statement.parameterCount()) != params.size()) {
        throw DbError(ErrorKind::Usage, "A instrução tem " + std::to_string(statement.parameterCount()) +
                                            " parâmetro(s) e foram dados " + std::to_string(params.size()));
    }
    for (std::size_t i = 0; i < params.size(); ++i)
        statement.bind(static_cast<int>(i), params[i]);
    return statement.execute(*this);
}

// Runs for a transaction neither committed nor rolled back. Its cursors are abandoned first, then
// it leaves the connection's list and is rolled back; a failed rollback still releases the client
// object.
Transaction::Impl::~Impl() {
    abandonCursors();
    if (!transaction) return;
    detail::ApiLock call(connection->api);
    // Unless committed, the work of the scope is undone.
    auto& list = connection->active;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    status.get();
    transaction->rollback(status.get());
    if (status.failed()) transaction->release();
    transaction = nullptr;
}

void Transaction::Impl::requireActive() const {
    if (!transaction) throw DbError(ErrorKind::Usage, "A transação não está ativa");
}

// Cursors are abandoned before the commit or rollback. On failure the transaction is also rolled
// back when a commit failed, released if that fails too, and taken off the list; the first error
// is then thrown. A second end() throws, since transaction is null.
void Transaction::Impl::end(bool commit) {
    requireActive();
    abandonCursors();
    detail::ApiLock call(connection->api);
    if (commit) {
        transaction->commit(status.get());
    } else {
        transaction->rollback(status.get());
    }
    if (status.failed()) {
        DbError error = detail::serverError(status.operator->());
        if (commit) {
            // A failed commit leaves the transaction open: undo it, so that nothing half-done stays.
            transaction->rollback(status.get());
        }
        if (status.failed()) transaction->release();
        transaction = nullptr;
        auto& list = connection->active;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        throw error;
    }
    transaction = nullptr;  // commit and rollback release the client object on success
    auto& list = connection->active;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Used by Connection::close: it rolls back like the destructor, but does not leave the
// connection's list, which close() clears itself.
void Transaction::Impl::forget() {
    abandonCursors();
    if (!transaction) return;
    detail::ApiLock call(connection->api);
    transaction->rollback(status.get());
    if (status.failed()) transaction->release();
    transaction = nullptr;
}

}  // namespace simce::db
