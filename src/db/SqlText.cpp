// SPDX-License-Identifier: Proprietary
#include "db/SqlText.h"

#include <cctype>

namespace simce::db::detail {

namespace {

// A letter or underscore. The char goes through unsigned char because std::isalpha is undefined
// for negative values, which bytes above 127 are wherever char is signed.
bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Characters that may continue a name. '$' may continue a name but not start one, so ":X$1" is one
// parameter while ":$X" is not a parameter at all.
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

// Length of the literal, quoted identifier or comment starting at `i`, or 0 when none starts there.
std::size_t skippable(std::string_view s, std::size_t i) {
    // Example: for 'a''b' at i = 0, the loop steps over the doubled quote at positions 2 and 3,
    // stops at the closing quote at 5 and returns 6, the whole literal.
    const char c = s[i];
    if (c == '\'' || c == '"') {
        // A doubled quote inside stays inside; an unterminated one runs to the end.
        std::size_t j = i + 1;
        while (j < s.size()) {
            if (s[j] == c) {
                if (j + 1 < s.size() && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        return s.size() - i;
    }
    // A line comment ends just before its newline, so the newline itself is scanned or copied as
    // ordinary text.
    if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
        const std::size_t end = s.find('\n', i);
        return (end == std::string_view::npos ? s.size() : end) - i;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
        const std::size_t end = s.find("*/", i + 2);
        return (end == std::string_view::npos ? s.size() : end + 2) - i;
    }
    return 0;
}

// Upper-cases byte by byte, through unsigned char for the same reason as isNameStart.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The words of the text outside literals and comments, upper-cased, up to `limit` of them.
std::vector<std::string> leadingWords(std::string_view s, std::size_t limit) {
    std::vector<std::string> words;
    std::size_t i = 0;
    // Scanning stops as soon as `limit` words are gathered, so a long statement is read only up to
    // its first words.
    while (i < s.size() && words.size() < limit) {
        // Literals and comments are skipped whole, but a quoted identifier is not: its opening
        // quote falls to the last branch and the words inside it are read as words.
        if (const std::size_t skip = skippable(s, i); skip > 0 && s[i] != '"') {
            i += skip;
        } else if (isNameStart(s[i])) {
            std::size_t j = i;
            while (j < s.size() && isNameChar(s[j]))
                ++j;
            words.push_back(upper(s.substr(i, j - i)));
            i = j;
        } else {
            ++i;
        }
    }
    return words;
}

}  // namespace

// Example: "SELECT * FROM T WHERE A = :TIPO AND B = ? AND C = ':X'" becomes "... A = ? AND B = ?
// AND C = ':X'" with names {"TIPO", ""}.
TranslatedSql translateNamedParameters(std::string_view sql) {
    TranslatedSql out;
    out.sql.reserve(sql.size());
    std::size_t i = 0;
    while (i < sql.size()) {
        // Literals and comments are copied unchanged, so the translated text keeps them.
        if (const std::size_t skip = skippable(sql, i); skip > 0) {
            out.sql.append(sql.substr(i, skip));
            i += skip;
            continue;
        }
        const char c = sql[i];
        if (c == '?') {
            out.sql += '?';
            out.names.emplace_back();
            ++i;
        } else if (c == ':' && i + 1 < sql.size() && isNameStart(sql[i + 1])) {
            std::size_t j = i + 1;
            while (j < sql.size() && isNameChar(sql[j]))
                ++j;
            // The name is stored without its colon, spelled as written.
            out.names.emplace_back(sql.substr(i + 1, j - i - 1));
            out.sql += '?';
            i = j;
        } else if (isNameChar(c)) {
            // A whole word at once, so that a colon is only looked at where a word may start.
            std::size_t j = i;
            while (j < sql.size() && isNameChar(sql[j]))
                ++j;
            out.sql.append(sql.substr(i, j - i));
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

bool keepsColonsAsWritten(std::string_view sql) {
    const auto words = leadingWords(sql, 2);
    if (words.empty()) return false;
    const std::string& first = words[0];
    if (first == "CREATE" || first == "ALTER" || first == "RECREATE" || first == "DECLARE" ||
        first == "SET") {
        return true;
    }
    return first == "EXECUTE" && words.size() > 1 && words[1] == "BLOCK";
}

// Example: "SELECT A FROM clientes c" gives "CLIENTES", FROM "Itens" gives Itens as written, and
// FROM (SELECT ...) or a text without FROM gives empty.
std::string firstTableName(std::string_view sql) {
    std::size_t i = 0;
    bool afterFrom = false;
    while (i < sql.size()) {
        // A quoted name is taken before the general skip, which would otherwise jump over it. skip
        // - 2 drops both quotes, and the guard gives an empty name for a lone quote at the very
        // end.
        if (sql[i] == '"' && afterFrom) {
            const std::size_t skip = skippable(sql, i);
            std::string name(sql.substr(i + 1, skip >= 2 ? skip - 2 : 0));
            return name;
        }
        if (const std::size_t skip = skippable(sql, i); skip > 0) {
            i += skip;
            continue;
        }
        if (isNameStart(sql[i])) {
            std::size_t j = i;
            while (j < sql.size() && isNameChar(sql[j]))
                ++j;
            std::string word = upper(sql.substr(i, j - i));
            if (afterFrom) return word;
            // afterFrom is recomputed for each word, so only the word right after FROM is
            // returned. A FROM inside a literal or comment never counts.
            afterFrom = word == "FROM";
            i = j;
            continue;
        }
        if (afterFrom && sql[i] == '(') return {};  // a derived table has no name to give
        ++i;
    }
    return {};
}

}  // namespace simce::db::detail
