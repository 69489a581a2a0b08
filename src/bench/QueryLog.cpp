// SPDX-License-Identifier: Proprietary
#include "bench/QueryLog.h"

#include <charconv>
#include <fstream>
#include <istream>
#include <ostream>
#include <stdexcept>

#include "platform/Platform.h"

namespace simce::bench {

namespace {

// Puts the tag and the byte count on one line, then the raw bytes, then a newline. Because of the
// count, readText can take the bytes back unchanged even when they hold blanks or newlines:
// "ab\ncd" is written as "sql 5", the five bytes, and a final newline.
void writeText(std::ostream& out, const char* tag, const std::string& text) {
    out << tag << ' ' << text.size() << '\n';
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out << '\n';
}

std::string doubleText(double value) {
    char buffer[64];
    // The shortest form that reads back as the same double.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    // With no format argument, to_chars writes the shortest form. That form is far shorter than
    // the buffer, so r.ptr marks the end of the digits written.
    return std::string(buffer, r.ptr);
}

// Every parsing failure in this file ends here, so a caller always gets one std::runtime_error
// whose message starts with "not a query file: ".
[[noreturn]] void malformed(const std::string& what) {
    throw std::runtime_error("not a query file: " + what);
}

// Takes the next blank-separated word. Only a missing word is an error here; each caller compares
// the word with the tag it expects.
std::string expectTag(std::istream& in, const char* what) {
    std::string tag;
    if (!(in >> tag)) malformed(std::string("missing ") + what);
    return tag;
}

// from_chars must use up the whole word. "007" reads as 7, but "12x" fails with the message
// `integer "12x"`. A value out of range for T also fails, because ec is then not errc().
template <class T>
T readNumber(std::istream& in, const char* what) {
    std::string word;
    if (!(in >> word)) malformed(std::string("missing ") + what);
    T value{};
    const auto r = std::from_chars(word.data(), word.data() + word.size(), value);
    if (r.ec != std::errc() || r.ptr != word.data() + word.size())
        malformed(std::string(what) + " \"" + word + "\"");
    return value;
}

// A text written by writeText, after its tag.
std::string readText(std::istream& in) {
    const auto size = readNumber<std::size_t>(in, "text size");
    // `>>` leaves the newline that writeText put after the count. Without this get, read would
    // take that newline as the first byte of the text and drop its last byte.
    if (in.get() != '\n') malformed("text size without end of line");
    std::string text(size, '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) malformed("text cut short");
    // A missing newline here means the count given was smaller than the text actually written.
    if (in.get() != '\n') malformed("text longer than its size");
    return text;
}

}  // namespace

// The parameter tags and their order of fields must match the branches of ReadQueries, which
// rebuilds each variant alternative from the same words.
void WriteQuery(std::ostream& out, const RecordedQuery& query) {
    out << "query " << query.layout << '\n';
    writeText(out, "sql", query.sql);
    out << "params " << query.params.size() << '\n';
    for (const db::Param& p : query.params) {
        if (std::holds_alternative<std::monostate>(p)) {
            out << "null\n";
        } else if (const auto* s = std::get_if<std::string>(&p)) {
            writeText(out, "text", *s);
        } else if (const auto* i = std::get_if<std::int64_t>(&p)) {
            out << "int " << *i << '\n';
        } else if (const auto* d = std::get_if<Decimal>(&p)) {
            // The decimal is written as its two integer members and read back into them, with no
            // conversion.
            out << "decimal " << d->units << ' ' << d->scale << '\n';
        } else if (const auto* x = std::get_if<double>(&p)) {
            out << "double " << doubleText(*x) << '\n';
        } else if (const auto* t = std::get_if<Date>(&p)) {
            out << "date " << t->year << ' ' << t->month << ' ' << t->day << '\n';
        }
    }
}

std::vector<RecordedQuery> ReadQueries(std::istream& in) {
    std::vector<RecordedQuery> queries;
    std::string tag;
    // This read fails at the end of the stream: after the last query's final newline, skipping
    // whitespace reaches end of file. That failure is how the loop ends.
    while (in >> tag) {
        if (tag != "query") malformed("expected \"query\", found \"" + tag + "\"");
        RecordedQuery q;
        q.layout = readNumber<int>(in, "layout code");
        if (expectTag(in, "sql") != "sql") malformed("expected \"sql\"");
        q.sql = readText(in);
        if (expectTag(in, "params") != "params") malformed("expected \"params\"");
        const auto count = readNumber<std::size_t>(in, "parameter count");
        for (std::size_t i = 0; i < count; ++i) {
            const std::string kind = expectTag(in, "parameter");
            if (kind == "null") {
                // The "null" tag holds the std::monostate alternative, the one WriteQuery tests
                // first.
                q.params.emplace_back(db::Null);
            } else if (kind == "text") {
                q.params.emplace_back(readText(in));
            } else if (kind == "int") {
                q.params.emplace_back(readNumber<std::int64_t>(in, "integer"));
            } else if (kind == "decimal") {
                Decimal d;
                d.units = readNumber<std::int64_t>(in, "decimal");
                d.scale = readNumber<int>(in, "scale");
                q.params.emplace_back(d);
            } else if (kind == "double") {
                q.params.emplace_back(readNumber<double>(in, "number"));
            } else if (kind == "date") {
                Date d;
                d.year = readNumber<int>(in, "year");
                d.month = readNumber<int>(in, "month");
                d.day = readNumber<int>(in, "day");
                q.params.emplace_back(d);
            } else {
                malformed("parameter kind \"" + kind + "\"");
            }
        }
        queries.push_back(std::move(q));
    }
    // The loop stops only when a tag cannot be read. With eof set, the input simply ran out
    // between queries; otherwise the stream failed for some other reason.
    if (!in.eof()) malformed("read error");
    return queries;
}

std::vector<RecordedQuery> ReadQueriesFile(const std::string& file) {
    // Binary mode reads the bytes exactly as written, with no newline translation. The counts from
    // writeText are raw byte counts, so readText depends on this.
    std::ifstream in(platform::pathFromUtf8(file), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file);
    return ReadQueries(in);
}

}  // namespace simce::bench
