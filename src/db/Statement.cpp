// SPDX-License-Identifier: Proprietary
// Prepared statements, their parameters, and the forward-only cursor with its typed row values.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_map>

#include "db/Database.h"
#include "db/FbClient.h"
#include "db/SqlText.h"

namespace simce::db {

using namespace Firebird;

namespace detail {
namespace {

// ASCII case-insensitive ordering that accepts std::string_view keys without copying them.
struct CaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            const int ca = std::toupper(static_cast<unsigned char>(a[i]));
            const int cb = std::toupper(static_cast<unsigned char>(b[i]));
            if (ca != cb) return ca < cb;
        }
        return a.size() < b.size();
    }
};

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
        return std::hash<std::string_view>{}(name);
    }
};

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    return !CaseLess{}(a, b) && !CaseLess{}(b, a);
}

constexpr int kAmbiguous = -2;

}  // namespace

struct Column {
    std::string name;  // alias as the server reports it, UTF-8
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// What a prepared statement knows once: its client object, parameter names and result columns.
struct StatementCore {
    std::shared_ptr<Connection> connection;
    IStatement* statement = nullptr;
    unsigned type = 0;
    IMessageMetadata* input = nullptr;
    IMessageMetadata* output = nullptr;
    unsigned outputLength = 0;
    std::vector<std::string> names;  // per marker; empty for "?"
    std::string sql;                 // as given, UTF-8
    std::string label;               // first table of the query, for messages
    std::vector<Column> columns;
    std::map<std::string, int, std::less<>> exact;
    std::map<std::string, int, CaseLess> folded;  // kAmbiguous when several columns fold alike
    // Every name asked for and its answer: layouts ask for the same names on every row, and the
    // columns do not change once the statement is prepared.
    mutable std::unordered_map<std::string, int, NameHash, std::equal_to<>> resolved;
    Cursor::Impl* openCursor = nullptr;

    ~StatementCore() {
        if (connection) {
            auto& list = connection->statements;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
        release();
    }

    void release();

    bool isSelect() const {
        return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    }

    int columnIndex(std::string_view name) const {
        if (auto it = resolved.find(name); it != resolved.end()) return it->second;
        int index = -1;
        if (auto it = exact.find(name); it != exact.end())
            index = it->second;
        else if (auto f = folded.find(name); f != folded.end() && f->second >= 0)
            index = f->second;
        resolved.emplace(std::string(name), index);
        return index;
    }
};

namespace {

std::string typeName(const Column& c) {
    switch (c.type) {
        case SQL_VARYING:
            return "VARCHAR";
        case SQL_TEXT:
            return "CHAR";
        case SQL_SHORT:
            return c.scale ? "NUMERIC" : "SMALLINT";
        case SQL_LONG:
            return c.scale ? "NUMERIC" : "INTEGER";
        case SQL_INT64:
            return c.scale ? "NUMERIC" : "BIGINT";
        case SQL_FLOAT:
            return "FLOAT";
        case SQL_DOUBLE:
            return "DOUBLE PRECISION";
        case SQL_TYPE_DATE:
            return "DATE";
        case SQL_TYPE_TIME:
            return "TIME";
        case SQL_TIMESTAMP:
            return "TIMESTAMP";
        case SQL_BLOB:
            return c.subType == 1 ? "BLOB SUB_TYPE TEXT" : "BLOB";
        case SQL_BOOLEAN:
            return "BOOLEAN";
        default:
            return "tipo " + std::to_string(c.type);
    }
}

std::int64_t pow10(int n) {
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

std::string decimalText(std::int64_t units, int decimals) {
    const bool negative = units < 0;
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string digits = std::to_string(magnitude);
    if (decimals > 0) {
        if (digits.size() <= static_cast<std::size_t>(decimals)) {
            digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
    }
    return negative ? "-" + digits : digits;
}

std::string two(unsigned v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

std::string dateText(unsigned y, unsigned m, unsigned d) {
    std::string year = std::to_string(y);
    if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
    return two(d) + "/" + two(m) + "/" + year;
}

std::string timeText(ISC_TIME t) {
    unsigned h = 0, mi = 0, s = 0, f = 0;
    util()->decodeTime(t, &h, &mi, &s, &f);
    return two(h) + ":" + two(mi) + ":" + two(s);
}

// Fifteen significant digits, as a double is commonly shown; "." as decimal point.
std::string doubleText(double v) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15);
    return std::string(buffer, r.ptr);
}

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

bool validDate(int y, int m, int d) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    return d <= days[m - 1] + ((m == 2 && isLeap(y)) ? 1 : 0);
}

std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::optional<std::int64_t> parseInteger(std::string_view s) {
    s = trimSpaces(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> parseDouble(std::string_view s) {
    s = trimSpaces(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// "-123.45" -> {-12345, 2}; at most 18 digits.
std::optional<Decimal> parseDecimal(std::string_view s) {
    s = trimSpaces(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    std::int64_t units = 0;
    int scale = 0, digits = 0;
    bool point = false;
    for (char c : s) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (++digits > 18) return std::nullopt;
            units = units * 10 + (c - '0');
            if (point) ++scale;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    return Decimal{negative ? -units : units, scale};
}

std::optional<Date> parseDate(std::string_view s) {
    s = trimSpaces(s);
    auto number = [&](std::size_t pos, std::size_t len) -> int {
        int v = 0;
        for (std::size_t i = pos; i < pos + len; ++i) {
            if (s[i] < '0' || s[i] > '9') return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    int y = -1, m = -1, d = -1;
    if (s.size() == 10 && (s[2] == '/' || s[2] == '.') && s[5] == s[2]) {
        d = number(0, 2), m = number(3, 2), y = number(6, 4);
    } else if (s.size() == 10 && s[4] == '-' && s[7] == '-') {
        y = number(0, 4), m = number(5, 2), d = number(8, 2);
    }
    if (!validDate(y, m, d)) return std::nullopt;
    return Date{y, m, d};
}

std::string shortValue(std::string_view v) {
    if (v.size() <= 60) return std::string(v);
    return std::string(v.substr(0, 60)) + "...";
}

}  // namespace
}  // namespace detail

// ---- Cursor::Impl ----

struct Cursor::Impl {
    std::shared_ptr<detail::StatementCore> core;
    ITransaction* transaction = nullptr;  // a reference of our own, for reading BLOBs
    Transaction::Impl* owner = nullptr;   // the transaction the cursor was opened in, while it runs
    IResultSet* resultSet = nullptr;
    std::vector<unsigned char> buffer;
    detail::Status status;
    Row row;
    bool onRow = false;
    bool singleRow = false;  // the output of a statement that is not a query (RETURNING, procedures)
    bool pending = false;
    std::string abandoned;  // why the cursor was ended from outside, if it was

    ~Impl() {
        closeResultSet();
        if (core && core->openCursor == this) core->openCursor = nullptr;
    }

    void closeResultSet() {
        onRow = false;
        pending = false;
        if (resultSet) {
            resultSet->close(status.get());
            if (status.failed()) resultSet->release();
            resultSet = nullptr;
        }
        if (transaction) {
            transaction->release();
            transaction = nullptr;
        }
        if (owner) {
            auto& list = owner->cursors;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
            owner = nullptr;
        }
    }

    // The cursor can no longer be read: a later next() says why instead of ending quietly.
    void abandon(std::string why) {
        closeResultSet();
        abandoned = std::move(why);
    }

    const detail::Column& column(int index) const {
        if (!onRow) throw DbError(ErrorKind::Usage, "O cursor não está posicionado em uma linha");
        if (index < 0 || static_cast<std::size_t>(index) >= core->columns.size()) {
            throw DbError(ErrorKind::Usage, "Coluna de número " + std::to_string(index) +
                                                " inexistente (a consulta tem " +
                                                std::to_string(core->columns.size()) + ")");
        }
        return core->columns[static_cast<std::size_t>(index)];
    }

    int requireColumn(std::string_view name) const {
        const int index = core->columnIndex(name);
        if (index < 0) {
            std::string message =
                "Coluna \"" + std::string(name) + "\" não encontrada no resultado da consulta";
            if (core->folded.count(name) != 0) message += " (há mais de uma coluna com esse nome)";
            throw DbError(ErrorKind::MissingColumn, message, {std::string(name), core->label});
        }
        return index;
    }

    bool isNull(const detail::Column& c) const {
        short indicator = 0;
        std::memcpy(&indicator, buffer.data() + c.nullOffset, sizeof indicator);
        return indicator != 0;
    }

    template <typename T>
    T raw(const detail::Column& c) const {
        T v;
        std::memcpy(&v, buffer.data() + c.offset, sizeof v);
        return v;
    }

    std::int64_t scaledUnits(const detail::Column& c) const {
        switch (c.type) {
            case SQL_SHORT:
                return raw<std::int16_t>(c);
            case SQL_LONG:
                return raw<std::int32_t>(c);
            default:
                return raw<std::int64_t>(c);
        }
    }

    std::string_view bytes(const detail::Column& c) const {
        const auto* p = reinterpret_cast<const char*>(buffer.data() + c.offset);
        if (c.type == SQL_VARYING) {
            std::uint16_t length = 0;
            std::memcpy(&length, p, sizeof length);
            return {p + 2, length};
        }
        return {p, c.length};
    }

    std::string blob(const detail::Column& c) const {
        if (!transaction || !core->connection->isOpen()) {
            throw DbError(ErrorKind::Usage, "O BLOB da coluna \"" + c.name + "\" não pode mais ser lido: " +
                                                (abandoned.empty() ? "a consulta terminou" : abandoned));
        }
        ISC_QUAD id = raw<ISC_QUAD>(c);
        detail::Status& st = const_cast<detail::Status&>(status);
        IBlob* handle = core->connection->attachment->openBlob(st.get(), transaction, &id, 0, nullptr);
        st.check();
        std::string out;
        char chunk[32768];
        for (;;) {
            unsigned got = 0;
            const int result = handle->getSegment(st.get(), sizeof chunk, chunk, &got);
            if (st.failed()) {
                DbError error = detail::serverError(st.operator->());
                handle->release();
                throw error;
            }
            if (result == IStatus::RESULT_NO_DATA) break;
            out.append(chunk, got);
        }
        handle->close(st.get());
        if (st.failed()) handle->release();
        return out;
    }

    // The value as text, in UTF-8.
    std::string text(const detail::Column& c) const {
        if (isNull(c)) return {};
        switch (c.type) {
            case SQL_VARYING:
            case SQL_TEXT:
                return core->connection->toUtf8(bytes(c), c.charset);
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                return detail::decimalText(scaledUnits(c), -c.scale);
            case SQL_FLOAT:
                return detail::doubleText(raw<float>(c));
            case SQL_DOUBLE:
                return detail::doubleText(raw<double>(c));
            case SQL_TYPE_DATE: {
                unsigned y = 0, m = 0, d = 0;
                detail::util()->decodeDate(raw<ISC_DATE>(c), &y, &m, &d);
                return detail::dateText(y, m, d);
            }
            case SQL_TYPE_TIME:
                return detail::timeText(raw<ISC_TIME>(c));
            case SQL_TIMESTAMP: {
                const auto ts = raw<ISC_TIMESTAMP>(c);
                unsigned y = 0, m = 0, d = 0;
                detail::util()->decodeDate(ts.timestamp_date, &y, &m, &d);
                return detail::dateText(y, m, d) + " " + detail::timeText(ts.timestamp_time);
            }
            case SQL_BLOB: {
                std::string data = blob(c);
                return c.subType == 1 ? core->connection->toUtf8(data, c.charset) : data;
            }
            case SQL_BOOLEAN:
                return raw<unsigned char>(c) ? "True" : "False";
            default:
                throw conversion(c, "texto");
        }
    }

    DbError conversion(const detail::Column& c, std::string_view wanted) const {
        return DbError(ErrorKind::Conversion,
                       "Coluna \"" + c.name + "\" (" + detail::typeName(c) +
                           "): o conteúdo não pode ser lido como " + std::string(wanted),
                       {c.name});
    }

    DbError conversion(const detail::Column& c, std::string_view wanted, std::string_view value) const {
        return DbError(ErrorKind::Conversion,
                       "Coluna \"" + c.name + "\" (" + detail::typeName(c) + "): o valor \"" +
                           detail::shortValue(value) + "\" não pode ser lido como " + std::string(wanted),
                       {c.name, std::string(value)});
    }

    bool isTextual(const detail::Column& c) const {
        return c.type == SQL_VARYING || c.type == SQL_TEXT || (c.type == SQL_BLOB && c.subType == 1);
    }

    std::int64_t integer(const detail::Column& c) const {
        if (isNull(c)) return 0;
        switch (c.type) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64: {
                const std::int64_t units = scaledUnits(c);
                if (c.scale >= 0) return units;
                const std::int64_t p = detail::pow10(-c.scale);
                if (units % p != 0)
                    throw conversion(c, "número inteiro", detail::decimalText(units, -c.scale));
                return units / p;
            }
            case SQL_FLOAT:
            case SQL_DOUBLE: {
                const double v = c.type == SQL_FLOAT ? raw<float>(c) : raw<double>(c);
                if (std::trunc(v) != v || std::fabs(v) > 9.0e18) {
                    throw conversion(c, "número inteiro", detail::doubleText(v));
                }
                return static_cast<std::int64_t>(v);
            }
            case SQL_BOOLEAN:
                return raw<unsigned char>(c) ? 1 : 0;
            default:
                if (isTextual(c)) {
                    const std::string t = text(c);
                    if (auto v = detail::parseInteger(t)) return *v;
                    throw conversion(c, "número inteiro", t);
                }
                throw conversion(c, "número inteiro");
        }
    }

    double number(const detail::Column& c) const {
        if (isNull(c)) return 0.0;
        switch (c.type) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64: {
                const auto units = static_cast<double>(scaledUnits(c));
                return c.scale < 0 ? units / static_cast<double>(detail::pow10(-c.scale)) : units;
            }
            case SQL_FLOAT:
                return raw<float>(c);
            case SQL_DOUBLE:
                return raw<double>(c);
            default:
                if (isTextual(c)) {
                    const std::string t = text(c);
                    if (auto v = detail::parseDouble(t)) return *v;
                    throw conversion(c, "número", t);
                }
                throw conversion(c, "número");
        }
    }

    Decimal decimal(const detail::Column& c) const {
        if (isNull(c)) return {};
        switch (c.type) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                return Decimal{scaledUnits(c), c.scale < 0 ? -c.scale : 0};
            case SQL_FLOAT:
            case SQL_DOUBLE: {
                const std::string t =
                    detail::doubleText(c.type == SQL_FLOAT ? raw<float>(c) : raw<double>(c));
                if (auto v = detail::parseDecimal(t)) return *v;
                throw conversion(c, "número decimal exato", t);
            }
            default:
                if (isTextual(c)) {
                    const std::string t = text(c);
                    if (auto v = detail::parseDecimal(t)) return *v;
                    throw conversion(c, "número decimal", t);
                }
                throw conversion(c, "número decimal");
        }
    }

    Date date(const detail::Column& c) const {
        if (isNull(c)) return {};
        unsigned y = 0, m = 0, d = 0;
        switch (c.type) {
            case SQL_TYPE_DATE:
                detail::util()->decodeDate(raw<ISC_DATE>(c), &y, &m, &d);
                break;
            case SQL_TIMESTAMP:
                detail::util()->decodeDate(raw<ISC_TIMESTAMP>(c).timestamp_date, &y, &m, &d);
                break;
            default:
                if (isTextual(c)) {
                    const std::string t = text(c);
                    if (auto v = detail::parseDate(t)) return *v;
                    throw conversion(c, "data", t);
                }
                throw conversion(c, "data");
        }
        return Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
    }
};

namespace detail {

void StatementCore::release() {
    if (openCursor) {
        openCursor->abandon("a conexão com o banco de dados foi fechada");
        openCursor = nullptr;
    }
    if (input) input->release();
    if (output) output->release();
    input = output = nullptr;
    if (statement) {
        Status status;
        statement->free(status.get());
        if (status.failed()) statement->release();
        statement = nullptr;
    }
}

void abandonStatement(StatementCore& statement) {
    statement.release();
}

}  // namespace detail

void Transaction::Impl::abandonCursors() {
    for (Cursor::Impl* c : std::vector<Cursor::Impl*>(cursors))
        c->abandon("a transação da consulta terminou");
    cursors.clear();
}

// ---- Cursor ----

Cursor::Cursor(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    impl_->row.cursor_ = this;
    impl_->row.data_ = impl_.get();
}

Cursor::Cursor(Cursor&& other) noexcept : impl_(std::move(other.impl_)) {
    if (impl_) impl_->row.cursor_ = this;
}

Cursor& Cursor::operator=(Cursor&& other) noexcept {
    impl_ = std::move(other.impl_);
    if (impl_) impl_->row.cursor_ = this;
    return *this;
}

Cursor::~Cursor() = default;

bool Cursor::next() {
    if (!impl_) return false;
    Impl& c = *impl_;
    if (!c.abandoned.empty()) throw DbError(ErrorKind::Usage, "O cursor foi encerrado: " + c.abandoned);
    if (c.singleRow) {
        c.onRow = c.pending;
        c.pending = false;
        return c.onRow;
    }
    if (!c.resultSet) {
        c.onRow = false;
        return false;
    }
    const int result = c.resultSet->fetchNext(c.status.get(), c.buffer.data());
    if (c.status.failed()) {
        c.onRow = false;
        throw detail::serverError(c.status.operator->());
    }
    if (result == IStatus::RESULT_OK) {
        c.onRow = true;
        return true;
    }
    c.closeResultSet();
    return false;
}

const Row& Cursor::row() const {
    if (!impl_) throw DbError(ErrorKind::Usage, "Cursor vazio");
    return impl_->row;
}

int Cursor::columnCount() const {
    return impl_ ? static_cast<int>(impl_->core->columns.size()) : 0;
}

const std::string& Cursor::columnName(int index) const {
    if (!impl_ || index < 0 || static_cast<std::size_t>(index) >= impl_->core->columns.size()) {
        throw DbError(ErrorKind::Usage, "Coluna de número " + std::to_string(index) + " inexistente");
    }
    return impl_->core->columns[static_cast<std::size_t>(index)].name;
}

int Cursor::columnIndex(std::string_view name) const {
    return impl_ ? impl_->core->columnIndex(name) : -1;
}

int Cursor::requireColumn(std::string_view name) const {
    if (!impl_) throw DbError(ErrorKind::Usage, "Cursor vazio");
    return impl_->requireColumn(name);
}

// ---- Row ----

namespace {
const Cursor::Impl& impl(const void* data) {
    return *static_cast<const Cursor::Impl*>(data);
}
}  // namespace

bool Row::isNull(int index) const {
    const auto& c = impl(data_);
    return c.isNull(c.column(index));
}
bool Row::isNull(std::string_view column) const {
    return isNull(impl(data_).requireColumn(column));
}

std::string Row::text(int index) const {
    const auto& c = impl(data_);
    return c.text(c.column(index));
}
std::string Row::text(std::string_view column) const {
    return text(impl(data_).requireColumn(column));
}

std::int64_t Row::integer(int index) const {
    const auto& c = impl(data_);
    return c.integer(c.column(index));
}
std::int64_t Row::integer(std::string_view column) const {
    return integer(impl(data_).requireColumn(column));
}

double Row::number(int index) const {
    const auto& c = impl(data_);
    return c.number(c.column(index));
}
double Row::number(std::string_view column) const {
    return number(impl(data_).requireColumn(column));
}

Decimal Row::decimal(int index) const {
    const auto& c = impl(data_);
    return c.decimal(c.column(index));
}
Decimal Row::decimal(std::string_view column) const {
    return decimal(impl(data_).requireColumn(column));
}

Date Row::date(int index) const {
    const auto& c = impl(data_);
    return c.date(c.column(index));
}
Date Row::date(std::string_view column) const {
    return date(impl(data_).requireColumn(column));
}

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
    bool operator==(const Slot&) const = default;
};

bool isTextType(unsigned type) {
    return type == SQL_VARYING || type == SQL_TEXT;
}

constexpr unsigned kMaxVarchar = 32765;
constexpr unsigned kBlobChunk = 32768;  // the client accepts at most 65535 bytes per segment

}  // namespace
}  // namespace detail

struct Statement::Impl {
    std::shared_ptr<detail::StatementCore> core;
    std::vector<Param> values;  // text already in the connection's character set
    std::vector<char> bound;
    std::vector<detail::Slot> original;
    std::vector<detail::Slot> slots;
    IMessageMetadata* message = nullptr;
    std::vector<unsigned char> buffer;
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
            values[i] = std::monostate{};  // the empty date is the absent date
        } else if (const auto* x = std::get_if<double>(&value); x && !std::isfinite(*x)) {
            throw DbError(ErrorKind::Conversion, "Número inválido no parâmetro " + parameterName(i));
        } else {
            values[i] = value;
        }
        bound[i] = 1;
    }

    std::string parameterName(std::size_t i) const {
        const std::string& n = core->names[i];
        return n.empty() ? std::to_string(i + 1) : ":" + n;
    }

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

    void rebuildMessage(detail::Status& st) {
        IMetadataBuilder* builder = core->input->getBuilder(st.get());
        st.check();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const auto index = static_cast<unsigned>(i);
            const detail::Slot& s = slots[i];
            builder->setType(st.get(), index, s.type | 1);
            if (!st.failed()) builder->setSubType(st.get(), index, s.subType);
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

    std::string blobText(const Param& v) const {
        if (const auto* s = std::get_if<std::string>(&v)) return *s;
        if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
        if (const auto* d = std::get_if<Decimal>(&v)) return detail::decimalText(d->units, d->scale);
        if (const auto* x = std::get_if<double>(&v)) return detail::doubleText(*x);
        const auto& d = std::get_if<Date>(&v);
        return detail::dateText(static_cast<unsigned>(d->year), static_cast<unsigned>(d->month),
                                static_cast<unsigned>(d->day));
    }

    ISC_QUAD writeBlob(ITransaction* transaction, const std::string& data, detail::Status& st) {
        ISC_QUAD id{};
        IBlob* blob = core->connection->attachment->createBlob(st.get(), transaction, &id, 0, nullptr);
        st.check();
        for (std::size_t done = 0; done < data.size();) {
            const auto piece =
                static_cast<unsigned>(std::min<std::size_t>(detail::kBlobChunk, data.size() - done));
            blob->putSegment(st.get(), piece, data.data() + done);
            if (st.failed()) {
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
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!bound[i]) {
                throw DbError(ErrorKind::Usage, "Parâmetro " + parameterName(i) + " sem valor na instrução");
            }
        }
        if (values.empty()) return;
        std::vector<detail::Slot> wanted(values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            wanted[i] = slotFor(i);
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            if (wanted[i].type == SQL_VARYING && wanted[i].length > detail::kMaxVarchar) {
                throw DbError(ErrorKind::Conversion, "Texto longo demais para o parâmetro " +
                                                         parameterName(i) + " (" +
                                                         std::to_string(wanted[i].length) + " bytes)");
            }
        }
        if (!message || wanted != slots) {
            slots = std::move(wanted);
            rebuildMessage(status);
        }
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
                indicator = -1;
            } else if (slots[i].type == SQL_BLOB) {
                const ISC_QUAD id = writeBlob(transaction, blobText(v), status);
                std::memcpy(p, &id, sizeof id);
            } else if (const auto* s = std::get_if<std::string>(&v)) {
                const auto length = static_cast<std::uint16_t>(s->size());
                std::memcpy(p, &length, sizeof length);
                std::memcpy(p + 2, s->data(), s->size());
            } else if (const auto* n = std::get_if<std::int64_t>(&v)) {
                std::memcpy(p, n, sizeof *n);
            } else if (const auto* d = std::get_if<Decimal>(&v)) {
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

    ITransaction* transactionOf(Transaction& transaction) const {
        Transaction::Impl& t = transaction.impl();
        t.requireActive();
        if (t.connection != core->connection) {
            throw DbError(ErrorKind::Usage, "A transação pertence a outra conexão");
        }
        core->connection->requireOpen();
        return t.transaction;
    }

    void closeOpenCursor() {
        if (core->openCursor) {
            core->openCursor->abandon("a mesma instrução foi aberta de novo");
            core->openCursor = nullptr;
        }
    }
};

Statement::Statement(Database& database, std::string_view sql) : impl_(std::make_unique<Impl>()) {
    auto core = std::make_shared<detail::StatementCore>();
    core->connection = database.impl().connection;
    core->connection->requireOpen();
    core->sql = std::string(sql);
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
        auto [it, inserted] = core->folded.emplace(c.name, index);
        if (!inserted) it->second = detail::kAmbiguous;
    }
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
    if (!name.empty() && name.front() == ':') name.remove_prefix(1);
    bool found = false;
    const auto& names = impl_->core->names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].empty() && detail::sameNameIgnoringCase(names[i], name)) {
            impl_->set(static_cast<int>(i), value);
            found = true;
        }
    }
    if (!found) throw DbError(ErrorKind::Usage, "A instrução não tem o parâmetro :" + std::string(name));
}

void Statement::clearBindings() {
    std::fill(impl_->values.begin(), impl_->values.end(), Param{});
    std::fill(impl_->bound.begin(), impl_->bound.end(), 0);
}

Cursor Statement::open(Transaction& transaction) {
    Impl& s = *impl_;
    ITransaction* tra = s.transactionOf(transaction);
    s.closeOpenCursor();
    s.prepareInput(tra);
    auto c = std::make_unique<Cursor::Impl>();
    c->core = s.core;
    c->buffer.assign(s.core->outputLength, 0);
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
    tra->addRef();
    c->transaction = tra;
    c->owner = &transaction.impl();
    transaction.impl().cursors.push_back(c.get());
    s.core->openCursor = c.get();
    return Cursor(std::move(c));
}

std::int64_t Statement::execute(Transaction& transaction) {
    Impl& s = *impl_;
    ITransaction* tra = s.transactionOf(transaction);
    if (s.core->isSelect()) throw DbError(ErrorKind::Usage, "A instrução é uma consulta; use open()");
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

const std::string& Statement::sql() const {
    return impl_->core->sql;
}

}  // namespace simce::db
