// SPDX-License-Identifier: Proprietary
// Prepared statements and their parameters.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "db/Database.h"
#include "db/FbClient.h"
#include "db/SqlText.h"
#include "db/StatementCore.h"
#include "db/ValueConversion.h"

namespace simce::db {

using namespace Firebird;

namespace detail {

// The open cursor is abandoned first, with the message it will report. Then both metadata objects
// are released and the statement is freed under the connection's api lock. Every pointer is
// nulled, so a second call has nothing left to release.
void StatementCore::release() {
    if (openCursor) {
        openCursor->abandon("a conexão com o banco de dados foi fechada");
        openCursor = nullptr;
    }
    ApiLock call;
    // The lock is taken only when a connection is set; a default ApiLock holds no mutex.
    if (connection) call = ApiLock(connection->api);
    if (input) input->release();
    if (output) output->release();
    input = output = nullptr;
    if (statement) {
        Status status;
        statement->free(status.get());
        // In the client library's interfaces, a successful free() also releases the object. When
        // free() fails, release() still drops the client-side reference.
        if (status.failed()) statement->release();
        statement = nullptr;
    }
}

void abandonStatement(StatementCore& statement) {
    statement.release();
}

}  // namespace detail

// ---- Statement ----

namespace detail {
namespace {

// The shape of one parameter in the message sent to the server.
struct Slot {
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charset = 0;
    // Slots are compared whole through this operator to decide whether the input message must be
    // rebuilt.
    bool operator==(const Slot&) const = default;
};

bool isTextType(unsigned type) {
    return type == SQL_VARYING || type == SQL_TEXT;
}

// This is the longest text sent as VARYING. prepareInput refuses longer text, which also keeps the
// length within the two-byte prefix written there.
constexpr unsigned kMaxVarchar = 32765;
// Example: a 70000-byte text goes in pieces of 32768, 32768 and 4464 bytes.
constexpr unsigned kBlobChunk = 32768;  // the client accepts at most 65535 bytes per segment

}  // namespace
}  // namespace detail

struct Statement::Impl {
    std::shared_ptr<detail::StatementCore> core;
    std::vector<Param> values;  // text already in the connection's character set
    // One flag per parameter: set() sets it and clearBindings() clears it. prepareInput refuses to
    // run while any flag is 0.
    std::vector<char> bound;
    // The parameter shapes the server described at prepare time; each execution derives its slots
    // from these.
    std::vector<detail::Slot> original;
    // The shapes the current message was built with.
    std::vector<detail::Slot> slots;
    // Owned; it is replaced by rebuildMessage and released in the destructor.
    IMessageMetadata* message = nullptr;
    // The input message bytes, sized to the message length at each rebuild.
    std::vector<unsigned char> buffer;
    // Receives the output columns of a non-select execute(), which execute() does not pass on.
    std::vector<unsigned char> outBuffer;
    detail::Status status;

    ~Impl() {
        if (message) message->release();
    }

    void checkIndex(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= values.size()) {
            throw DbError(ErrorKind::Usage, "Parâmetro de número " + std::to_string(index) +
                                                " inexistente (a instrução tem " +
                                                std::to_string(values.size()) + ")");
        }
    }

    // Conversion and checks happen at bind time, so a bad value throws from bind() and leaves the
    // previous value and its flag as they were. Text is converted to the connection's character
    // set once, here.
    void set(int index, const Param& value) {
        checkIndex(index);
        const auto i = static_cast<std::size_t>(index);
        if (const auto* s = std::get_if<std::string>(&value)) {
            values[i] = core->connection->fromUtf8(*s);
        } else if (const auto* d = std::get_if<Date>(&value); d && !d->isEmpty()) {
            if (!detail::validDate(d->year, d->month, d->day)) {
                throw DbError(ErrorKind::Conversion, "Data inválida no parâmetro " + parameterName(i) + ": " +
                                                         std::to_string(d->day) + "/" +
                                                         std::to_string(d->month) + "/" +
                                                         std::to_string(d->year));
            }
            values[i] = value;
        } else if (const auto* d = std::get_if<Date>(&value); d && d->isEmpty()) {
            // Afterwards nothing in the statement tells an empty date from an explicit NULL.
            values[i] = std::monostate{};  // the empty date is the absent date
        } else if (const auto* x = std::get_if<double>(&value); x && !std::isfinite(*x)) {
            throw DbError(ErrorKind::Conversion, "Número inválido no parâmetro " + parameterName(i));
        } else {
            values[i] = value;
        }
        bound[i] = 1;
    }

    // A "?" marker is named by its 1-based position, so index 0 gives "1"; a named one gives
    // ":TIPO" as written.
    std::string parameterName(std::size_t i) const {
        const std::string& n = core->names[i];
        return n.empty() ? std::to_string(i + 1) : ":" + n;
    }

    // Derives the message shape from the bound value so that the server converts it into the
    // declared type. Examples: NULL keeps the declared shape; a 25-byte text for a VARCHAR(10)
    // becomes VARYING of 25 in the declared character set; text for an INTEGER becomes VARYING of
    // its own size in the connection's set; a Decimal of scale 2 becomes INT64 with scale -2;
    // anything for a BLOB keeps the BLOB shape.
    detail::Slot slotFor(std::size_t i) const {
        const detail::Slot& o = original[i];
        detail::Slot s = o;
        const Param& v = values[i];
        if (std::holds_alternative<std::monostate>(v)) {
            if (s.type == SQL_NULL) s.length = 0;
            return s;
        }
        if (const auto* text = std::get_if<std::string>(&v)) {
            if (o.type == SQL_BLOB) return s;
            s.type = SQL_VARYING;
            s.scale = 0;
            s.subType = 0;
            if (!detail::isTextType(o.type)) {
                s.charset = core->connection->charsetId;
                s.length = 0;
            }
            // The length grows to fit the value but never falls below the declared length. Texts
            // up to that length therefore keep the same slot and reuse the message.
            s.length = std::max<unsigned>(s.length, static_cast<unsigned>(text->size()));
            return s;
        }
        if (o.type == SQL_BLOB) {
            return s;  // numbers and dates go into a BLOB as text
        }
        s.subType = 0;
        s.charset = 0;
        if (std::holds_alternative<std::int64_t>(v)) {
            s.type = SQL_INT64, s.length = 8, s.scale = 0;
        } else if (const auto* d = std::get_if<Decimal>(&v)) {
            s.type = SQL_INT64, s.length = 8, s.scale = -d->scale;
        } else if (std::holds_alternative<double>(v)) {
            s.type = SQL_DOUBLE, s.length = 8, s.scale = 0;
        } else {
            s.type = SQL_TYPE_DATE, s.length = 4, s.scale = 0;
        }
        return s;
    }

    // "| 1" marks every parameter nullable, so each has a null indicator. Each setter runs only
    // while nothing has failed, and the builder is released before check() throws. The old message
    // is released only once the new one exists.
    void rebuildMessage(detail::Status& st) {
        IMetadataBuilder* builder = core->input->getBuilder(st.get());
        st.check();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const auto index = static_cast<unsigned>(i);
            const detail::Slot& s = slots[i];
            builder->setType(st.get(), index, s.type | 1);
            if (!st.failed()) builder->setSubType(st.get(), index, s.subType);
            // An SQL_NULL parameter gets no length.
            if (!st.failed() && s.type != SQL_NULL) builder->setLength(st.get(), index, s.length);
            if (!st.failed()) builder->setScale(st.get(), index, s.scale);
            if (!st.failed()) builder->setCharSet(st.get(), index, s.charset);
            if (st.failed()) break;
        }
        IMessageMetadata* built = st.failed() ? nullptr : builder->getMetadata(st.get());
        builder->release();
        st.check();
        if (message) message->release();
        message = built;
        buffer.assign(message->getMessageLength(st.get()), 0);
        st.check();
    }

    // The text a BLOB parameter receives: strings as bound, already in the connection's character
    // set, and numbers and dates through the shared conversion helpers. Only a Date can reach the
    // last lines.
    std::string blobText(const Param& v) const {
        if (const auto* s = std::get_if<std::string>(&v)) return *s;
        if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
        if (const auto* d = std::get_if<Decimal>(&v)) return d->toString();
        if (const auto* x = std::get_if<double>(&v)) return detail::doubleText(*x);
        const auto& d = std::get_if<Date>(&v);
        return detail::dateText(static_cast<unsigned>(d->year), static_cast<unsigned>(d->month),
                                static_cast<unsigned>(d->day));
    }

    // Creates a BLOB in the execution's transaction, writes it in kBlobChunk pieces and returns
    // the id that goes into the message.
    ISC_QUAD writeBlob(ITransaction* transaction, const std::string& data, detail::Status& st) {
        ISC_QUAD id{};
        IBlob* blob = core->connection->attachment->createBlob(st.get(), transaction, &id, 0, nullptr);
        st.check();
        for (std::size_t done = 0; done < data.size();) {
            const auto piece =
                static_cast<unsigned>(std::min<std::size_t>(detail::kBlobChunk, data.size() - done));
            blob->putSegment(st.get(), piece, data.data() + done);
            if (st.failed()) {
                // The error is captured before cancel(), which reuses the same status and would
                // overwrite it. If cancel() fails too, release() drops the object.
                DbError error = detail::serverError(st.operator->());
                blob->cancel(st.get());
                if (st.failed()) blob->release();
                throw error;
            }
            done += piece;
        }
        blob->close(st.get());
        if (st.failed()) {
            DbError error = detail::serverError(st.operator->());
            blob->release();
            throw error;
        }
        return id;
    }

    // Fills the input message for one execution.
    void prepareInput(ITransaction* transaction) {
        // Every parameter must be bound before anything else happens. Example: with :A and :B
        // where only :A was bound, a Usage error names ":B".
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!bound[i]) {
                throw DbError(ErrorKind::Usage, "Parâmetro " + parameterName(i) + " sem valor na instrução");
            }
        }
        // Without parameters no message is built, and the callers pass a null buffer.
        if (values.empty()) return;
        std::vector<detail::Slot> wanted(values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            wanted[i] = slotFor(i);
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            // Checked before any rebuild, so an oversized text leaves the current slots and
            // message untouched.
            if (wanted[i].type == SQL_VARYING && wanted[i].length > detail::kMaxVarchar) {
                throw DbError(ErrorKind::Conversion, "Texto longo demais para o parâmetro " +
                                                         parameterName(i) + " (" +
                                                         std::to_string(wanted[i].length) + " bytes)");
            }
        }
        // The message is rebuilt only when a shape changed. Running again with values of the same
        // shapes reuses it.
        if (!message || wanted != slots) {
            slots = std::move(wanted);
            rebuildMessage(status);
        }
        // Zeroed so that no bytes of the previous execution remain, such as the tail of a longer
        // VARCHAR.
        std::fill(buffer.begin(), buffer.end(), 0);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const auto index = static_cast<unsigned>(i);
            const unsigned offset = message->getOffset(status.get(), index);
            status.check();
            const unsigned nullOffset = message->getNullOffset(status.get(), index);
            status.check();
            unsigned char* p = buffer.data() + offset;
            short indicator = 0;
            const Param& v = values[i];
            if (std::holds_alternative<std::monostate>(v)) {
                // -1 in the indicator marks NULL; the data bytes stay zero.
                indicator = -1;
            } else if (slots[i].type == SQL_BLOB) {
                // The BLOB is written now, in the transaction the statement runs in, and only its
                // id goes into the message.
                const ISC_QUAD id = writeBlob(transaction, blobText(v), status);
                std::memcpy(p, &id, sizeof id);
            } else if (const auto* s = std::get_if<std::string>(&v)) {
                // VARYING layout: a two-byte length, then the bytes.
                const auto length = static_cast<std::uint16_t>(s->size());
                std::memcpy(p, &length, sizeof length);
                std::memcpy(p + 2, s->data(), s->size());
            } else if (const auto* n = std::get_if<std::int64_t>(&v)) {
                std::memcpy(p, n, sizeof *n);
            } else if (const auto* d = std::get_if<Decimal>(&v)) {
                // The Decimal's scaled integer goes in unchanged; the slot's scale, the negated
                // Decimal scale, tells the server where the point is.
                std::memcpy(p, &d->units, sizeof d->units);
            } else if (const auto* x = std::get_if<double>(&v)) {
                std::memcpy(p, x, sizeof *x);
            } else if (const auto* d = std::get_if<Date>(&v)) {
                const ISC_DATE date = detail::util()->encodeDate(static_cast<unsigned>(d->year),
                                                                 static_cast<unsigned>(d->month),
                                                                 static_cast<unsigned>(d->day));
                std::memcpy(p, &date, sizeof date);
            }
            std::memcpy(buffer.data() + nullOffset, &indicator, sizeof indicator);
        }
    }

    // Refuses an ended transaction, one of another connection and a closed connection before any
    // call uses the handle.
    ITransaction* transactionOf(Transaction& transaction) const {
        Transaction::Impl& t = transaction.impl();
        t.requireActive();
        if (t.connection != core->connection) {
            throw DbError(ErrorKind::Usage, "A transação pertence a outra conexão");
        }
        core->connection->requireOpen();
        return t.transaction;
    }

    // A statement has at most one open cursor; opening it again abandons the previous one with
    // this message.
    void closeOpenCursor() {
        if (core->openCursor) {
            core->openCursor->abandon("a mesma instrução foi aberta de novo");
            core->openCursor = nullptr;
        }
    }
};

// Prepares under the api lock. Text that keeps its colons is only converted; any other text first
// has its named parameters replaced by "?". The server's parameter count must then agree with the
// markers. The input shapes and output columns are read, and the core is registered with the
// connection so that closing the connection releases it.
Statement::Statement(Database& database, std::string_view sql) : impl_(std::make_unique<Impl>()) {
    auto core = std::make_shared<detail::StatementCore>();
    core->connection = database.impl().connection;
    core->connection->requireOpen();
    detail::ApiLock call(core->connection->api);
    core->sql = std::string(sql);
    // The label names the data set in missing-column messages.
    core->label = detail::firstTableName(sql);
    std::string text;
    if (detail::keepsColonsAsWritten(sql)) {
        text = core->connection->fromUtf8(sql);
    } else {
        detail::TranslatedSql translated = detail::translateNamedParameters(sql);
        text = core->connection->fromUtf8(translated.sql);
        core->names = std::move(translated.names);
    }
    detail::Status& st = impl_->status;
    // Preparing needs a transaction for the metadata lookups; a short read-only one will do.
    Transaction preparing(database, true);
    core->statement = core->connection->attachment->prepare(st.get(), preparing.impl().transaction,
                                                            static_cast<unsigned>(text.size()), text.c_str(),
                                                            3, IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    preparing.commit();
    core->type = core->statement->getType(st.get());
    st.check();
    // Transaction-control SQL is refused; only the Transaction class starts and ends transactions.
    if (core->type == isc_info_sql_stmt_start_trans || core->type == isc_info_sql_stmt_commit ||
        core->type == isc_info_sql_stmt_rollback) {
        throw DbError(ErrorKind::Usage, "Controle de transação se faz pela classe Transaction, não por SQL");
    }
    core->input = core->statement->getInputMetadata(st.get());
    st.check();
    core->output = core->statement->getOutputMetadata(st.get());
    st.check();

    const unsigned inputs = core->input->getCount(st.get());
    st.check();
    // Example: two markers where the server expects three is an error. When no marker was found,
    // names is filled with empty entries, so only bind(int) reaches those parameters.
    if (core->names.size() != inputs) {
        if (!core->names.empty()) {
            throw DbError(ErrorKind::Usage, "A instrução tem " + std::to_string(core->names.size()) +
                                                " marcador(es) de parâmetro, mas o servidor espera " +
                                                std::to_string(inputs));
        }
        core->names.assign(inputs, std::string());
    }
    impl_->original.resize(inputs);
    for (unsigned i = 0; i < inputs; ++i) {
        detail::Slot& s = impl_->original[i];
        // "& ~1u" drops the nullable bit, so stored types compare with the plain SQL_ constants.
        s.type = core->input->getType(st.get(), i) & ~1u;
        s.subType = core->input->getSubType(st.get(), i);
        s.length = core->input->getLength(st.get(), i);
        s.scale = core->input->getScale(st.get(), i);
        s.charset = core->input->getCharSet(st.get(), i);
        st.check();
    }
    impl_->values.assign(inputs, Param{});
    impl_->bound.assign(inputs, 0);

    const unsigned outputs = core->output->getCount(st.get());
    st.check();
    core->outputLength = core->output->getMessageLength(st.get());
    st.check();
    core->columns.resize(outputs);
    for (unsigned i = 0; i < outputs; ++i) {
        detail::Column& c = core->columns[i];
        const char* alias = core->output->getAlias(st.get(), i);
        // A null alias becomes an empty name.
        c.name = core->connection->toUtf8(alias ? alias : "", detail::kCharsetNone);
        c.type = core->output->getType(st.get(), i) & ~1u;
        c.subType = core->output->getSubType(st.get(), i);
        c.length = core->output->getLength(st.get(), i);
        c.scale = core->output->getScale(st.get(), i);
        c.charset = core->output->getCharSet(st.get(), i);
        c.offset = core->output->getOffset(st.get(), i);
        c.nullOffset = core->output->getNullOffset(st.get(), i);
        st.check();
        const int index = static_cast<int>(i);
        core->exact.emplace(c.name, index);  // the first of equal names wins
        // When folded already holds an equal key, the entry becomes kAmbiguous instead of keeping
        // the first column.
        auto [it, inserted] = core->folded.emplace(c.name, index);
        if (!inserted) it->second = detail::kAmbiguous;
    }
    // The connection keeps a raw pointer; the shared core owned by this statement keeps the object
    // alive.
    core->connection->statements.push_back(core.get());
    impl_->core = std::move(core);
}

Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;

int Statement::parameterCount() const {
    return static_cast<int>(impl_->values.size());
}

void Statement::bind(int index, const Param& value) {
    impl_->set(index, value);
}

void Statement::bind(std::string_view name, const Param& value) {
    // Accepts both "TIPO" and ":TIPO".
    if (!name.empty() && name.front() == ':') name.remove_prefix(1);
    bool found = false;
    const auto& names = impl_->core->names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Every matching occurrence is bound, regardless of case, while unnamed "?" entries never
        // match. Example: "A = :X OR B = :x" binds both with one call.
        if (!names[i].empty() && detail::sameNameIgnoringCase(names[i], name)) {
            impl_->set(static_cast<int>(i), value);
            found = true;
        }
    }
    // Raised only when no occurrence matched.
    if (!found) throw DbError(ErrorKind::Usage, "A instrução não tem o parâmetro :" + std::string(name));
}

// Values go back to NULL and flags to unbound, so the statement cannot run until every parameter
// is bound again; the built message is kept.
void Statement::clearBindings() {
    std::fill(impl_->values.begin(), impl_->values.end(), Param{});
    std::fill(impl_->bound.begin(), impl_->bound.end(), 0);
}

// The transaction is checked and any previous cursor abandoned before the lock is taken. A select
// opens a result set. Any other statement with output columns runs once and leaves its single row
// in the cursor's buffer, pending so the first next() returns it. A statement without columns is
// refused.
Cursor Statement::open(Transaction& transaction) {
    Impl& s = *impl_;
    ITransaction* tra = s.transactionOf(transaction);
    s.closeOpenCursor();
    detail::ApiLock call(s.core->connection->api);
    s.prepareInput(tra);
    auto c = std::make_unique<Cursor::Impl>();
    c->core = s.core;
    c->buffer.assign(s.core->outputLength, 0);
    c->current = c->buffer.data();
    if (s.core->isSelect()) {
        c->resultSet = s.core->statement->openCursor(
            s.status.get(), tra, s.message, s.values.empty() ? nullptr : s.buffer.data(), s.core->output, 0);
        s.status.check();
    } else if (!s.core->columns.empty()) {
        s.core->statement->execute(s.status.get(), tra, s.message,
                                   s.values.empty() ? nullptr : s.buffer.data(), s.core->output,
                                   c->buffer.data());
        s.status.check();
        c->singleRow = true;
        c->pending = true;
    } else {
        throw DbError(ErrorKind::Usage, "A instrução não devolve linhas; use execute()");
    }
    // The cursor holds its own reference to the transaction, taken only once nothing above can
    // throw. It is registered with the transaction, which ends it, and with the statement.
    tra->addRef();
    c->transaction = tra;
    c->owner = &transaction.impl();
    transaction.impl().cursors.push_back(c.get());
    s.core->openCursor = c.get();
    return Cursor(std::move(c));
}

// Queries are refused. Output columns are received into outBuffer and dropped, and the result is
// the affected-record count the client library reports.
std::int64_t Statement::execute(Transaction& transaction) {
    Impl& s = *impl_;
    ITransaction* tra = s.transactionOf(transaction);
    if (s.core->isSelect()) throw DbError(ErrorKind::Usage, "A instrução é uma consulta; use open()");
    detail::ApiLock call(s.core->connection->api);
    s.prepareInput(tra);
    IMessageMetadata* out = nullptr;
    void* outBuffer = nullptr;
    if (!s.core->columns.empty()) {
        s.outBuffer.assign(s.core->outputLength, 0);
        out = s.core->output;
        outBuffer = s.outBuffer.data();
    }
    s.core->statement->execute(s.status.get(), tra, s.message, s.values.empty() ? nullptr : s.buffer.data(),
                               out, outBuffer);
    s.status.check();
    const ISC_UINT64 count = s.core->statement->getAffectedRecords(s.status.get());
    s.status.check();
    return static_cast<std::int64_t>(count);
}

// The text as passed to the constructor, before translation or character-set conversion.
const std::string& Statement::sql() const {
    return impl_->core->sql;
}

}  // namespace simce::db
