// SPDX-License-Identifier: Proprietary
// Value conversion: the typed reading of a cursor's current row (text, integer, number, decimal,
// date, BLOB) and the text forms of values shared with the parameters of a statement.
#include "db/ValueConversion.h"

#include <charconv>
#include <cmath>

namespace simce::db {

using namespace Firebird;

namespace detail {

namespace {

// Pads to at least two digits: 5 gives "05", and 12 stays "12".
std::string two(unsigned v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Only spaces and tabs are removed; other whitespace, such as a newline, stays and makes the
// parsers below fail.
std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

// Names the column's SQL type for conversion messages; integer types with a nonzero scale are
// reported as NUMERIC.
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

// Day/month/year, with the year padded to four digits: (987, 3, 7) gives "07/03/0987".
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
    // Precision 15 in general format: a float 0.1 widened to double shows as 0.100000001490116,
    // and 1e20 as 1e+20.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15);
    return std::string(buffer, r.ptr);
}

bool validDate(int y, int m, int d) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes days, so the index stays in 0..11; the -1 that
    // parseDate leaves in a field it could not read fails here.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    return d <= days[m - 1] + ((m == 2 && isLeap(y)) ? 1 : 0);
}

std::optional<std::int64_t> parseInteger(std::string_view s) {
    s = trimSpaces(s);
    // from_chars takes a minus sign but not a plus, so one plus is dropped first: " +42 " gives
    // 42.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be read: "42abc" and the empty text give no value, and so does a number
    // outside the int64 range.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> parseDouble(std::string_view s) {
    s = trimSpaces(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The same rules as parseInteger apply; in addition, infinities and NaN, which from_chars
    // accepts as "inf" and "nan", give no value.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<Decimal> parseDecimal(std::string_view s) {
    return Decimal::parse(trimSpaces(s));
}

std::optional<Date> parseDate(std::string_view s) {
    s = trimSpaces(s);
    // Reads len digits starting at pos; any other character gives -1, which validDate then
    // rejects.
    auto number = [&](std::size_t pos, std::size_t len) -> int {
        int v = 0;
        for (std::size_t i = pos; i < pos + len; ++i) {
            if (s[i] < '0' || s[i] > '9') return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    int y = -1, m = -1, d = -1;
    // Accepts dd/mm/yyyy or dd.mm.yyyy with one separator used at both places, or yyyy-mm-dd:
    // "31.12.2023" gives 31, 12, 2023.
    if (s.size() == 10 && (s[2] == '/' || s[2] == '.') && s[5] == s[2]) {
        d = number(0, 2), m = number(3, 2), y = number(6, 4);
    } else if (s.size() == 10 && s[4] == '-' && s[7] == '-') {
        y = number(0, 4), m = number(5, 2), d = number(8, 2);
    }
    if (!validDate(y, m, d)) return std::nullopt;
    return Date{y, m, d};
}

// Values of up to 60 bytes stay whole in error messages; longer ones are cut at 60 bytes and
// marked with "...".
std::string shortValue(std::string_view v) {
    if (v.size() <= 60) return std::string(v);
    return std::string(v.substr(0, 60)) + "...";
}

}  // namespace detail

std::string Cursor::Impl::blob(const detail::Column& c) const {
    // The BLOB is read through the cursor's own transaction reference, so it cannot be read once
    // that reference is gone or the connection is closed.
    if (!transaction || !core->connection->isOpen()) {
        throw DbError(ErrorKind::Usage, "O BLOB da coluna \"" + c.name + "\" não pode mais ser lido: " +
                                            (abandoned.empty() ? "a consulta terminou" : abandoned));
    }
    ISC_QUAD id = raw<ISC_QUAD>(c);
    // status is a member and this method is const, so the cast lets the client calls write their
    // results into it.
    detail::Status& st = const_cast<detail::Status&>(status);
    // The connection's api lock is held for the whole read, from opening the BLOB to closing it.
    detail::ApiLock call(core->connection->api);
    IBlob* handle = core->connection->attachment->openBlob(st.get(), transaction, &id, 0, nullptr);
    st.check();
    std::string out;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        // Segments arrive in pieces of at most 32768 bytes and are appended until the client
        // reports no more data.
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
    // A successful close also releases the blob interface, so release is called only when close
    // failed.
    if (st.failed()) handle->release();
    return out;
}

std::string Cursor::Impl::text(const detail::Column& c) const {
    // NULL reads as the empty text, the same as an empty string value.
    if (isNull(c)) return {};
    switch (c.type) {
        case SQL_VARYING:
        case SQL_TEXT:
            return core->connection->toUtf8(bytes(c), c.charset);
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            // The stored units and the negated scale are handed to Decimal for its text form.
            return Decimal{scaledUnits(c), -c.scale}.toString();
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
            // Only text BLOBs (sub-type 1) are converted from the column's character set; other
            // BLOBs come back byte for byte.
            return c.subType == 1 ? core->connection->toUtf8(data, c.charset) : data;
        }
        case SQL_BOOLEAN:
            return raw<unsigned char>(c) ? "True" : "False";
        default:
            throw conversion(c, "texto");
    }
}

DbError Cursor::Impl::conversion(const detail::Column& c, std::string_view wanted) const {
    // Error for a column whose type cannot give the wanted kind of value; the column name goes
    // with it as an argument.
    return DbError(ErrorKind::Conversion,
                   "Coluna \"" + c.name + "\" (" + detail::typeName(c) +
                       "): o conteúdo não pode ser lido como " + std::string(wanted),
                   {c.name});
}

DbError Cursor::Impl::conversion(const detail::Column& c, std::string_view wanted,
                                 std::string_view value) const {
    return DbError(ErrorKind::Conversion,
                   "Coluna \"" + c.name + "\" (" + detail::typeName(c) + "): o valor \"" +
                       detail::shortValue(value) + "\" não pode ser lido como " + std::string(wanted),
                   {c.name, std::string(value)});
}

std::int64_t Cursor::Impl::integer(const detail::Column& c) const {
    // NULL reads as 0.
    if (isNull(c)) return 0;
    switch (c.type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            const std::int64_t units = scaledUnits(c);
            if (c.scale >= 0) return units;
            // A scaled value must be whole: units 1200 with scale -2 give p = 100 and the result
            // 12, while units 1250 throw.
            const std::int64_t p = PotenciaDez(-c.scale);
            if (units % p != 0) throw conversion(c, "número inteiro", Decimal{units, -c.scale}.toString());
            return units / p;
        }
        case SQL_FLOAT:
        case SQL_DOUBLE: {
            const double v = c.type == SQL_FLOAT ? raw<float>(c) : raw<double>(c);
            // The value must be whole and at most 9.0e18 in size, below the int64 limit near
            // 9.22e18, so the cast cannot overflow: 3.0 gives 3, and 2.5 throws.
            if (std::trunc(v) != v || std::fabs(v) > 9.0e18) {
                throw conversion(c, "número inteiro", detail::doubleText(v));
            }
            return static_cast<std::int64_t>(v);
        }
        case SQL_BOOLEAN:
            return raw<unsigned char>(c) ? 1 : 0;
        default:
            // Textual columns (VARCHAR, CHAR and text BLOBs) are read as text and parsed; other
            // types, such as dates, cannot give an integer.
            if (isTextual(c)) {
                const std::string t = text(c);
                if (auto v = detail::parseInteger(t)) return *v;
                throw conversion(c, "número inteiro", t);
            }
            throw conversion(c, "número inteiro");
    }
}

double Cursor::Impl::number(const detail::Column& c) const {
    // NULL reads as 0.0. Unlike integer(), booleans are not accepted here and throw.
    if (isNull(c)) return 0.0;
    switch (c.type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            const auto units = static_cast<double>(scaledUnits(c));
            // Units are divided by ten to the negated scale: units 12345 with scale -2 give
            // 123.45.
            return c.scale < 0 ? units / static_cast<double>(PotenciaDez(-c.scale)) : units;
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

Decimal Cursor::Impl::decimal(const detail::Column& c) const {
    if (isNull(c)) return {};
    switch (c.type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            return Decimal{scaledUnits(c), c.scale < 0 ? -c.scale : 0};
        case SQL_FLOAT:
        case SQL_DOUBLE: {
            // Floating values go through the 15-digit text of doubleText, so a float 0.1 becomes
            // 0.100000001490116 rather than 0.1.
            const std::string t = detail::doubleText(c.type == SQL_FLOAT ? raw<float>(c) : raw<double>(c));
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

Date Cursor::Impl::date(const detail::Column& c) const {
    // NULL reads as the default Date.
    if (isNull(c)) return {};
    unsigned y = 0, m = 0, d = 0;
    switch (c.type) {
        case SQL_TYPE_DATE:
            detail::util()->decodeDate(raw<ISC_DATE>(c), &y, &m, &d);
            break;
        case SQL_TIMESTAMP:
            // A TIMESTAMP gives only its date part; TIME columns are not accepted.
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

}  // namespace simce::db
