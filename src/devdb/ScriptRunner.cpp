// SPDX-License-Identifier: Proprietary
#include "devdb/ScriptRunner.h"

#include <cctype>

#include "db/Database.h"

namespace simce::devdb {
namespace {

// A fixed ASCII set of blanks, so the result does not depend on the locale the way std::isspace
// can.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool startsWith(std::string_view text, std::size_t at, std::string_view what) {
    // The size test comes first, so an `at` at or past the end simply returns false instead of
    // reaching compare.
    return text.size() >= at + what.size() && text.compare(at, what.size(), what) == 0;
}

// Removes blanks and comments in front of a statement, so that its first line is its own.
std::string_view skipLeading(std::string_view text) {
    std::size_t i = 0;
    // Alternates between skipping blanks and skipping one comment until neither applies. An
    // unterminated comment here consumes the rest of the text and yields an empty view.
    for (;;) {
        while (i < text.size() && isSpace(text[i]))
            ++i;
        if (startsWith(text, i, "--")) {
            const std::size_t end = text.find('\n', i);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (startsWith(text, i, "/*")) {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
        } else {
            return text.substr(i);
        }
    }
}

std::string_view trimRight(std::string_view text) {
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// "SET TERM x" (any blanks between the words): the new terminator, or empty when the statement
// is something else.
std::string newTerminator(std::string_view statement) {
    // Matching happens on the uppercased copy, but the terminator is cut from the original
    // statement, so it keeps its case. Byte-wise toupper keeps the offsets the same in both.
    const std::string u = upper(statement);
    std::size_t i = 0;
    auto word = [&](std::string_view w) {
        if (!startsWith(u, i, w)) return false;
        const std::size_t after = i + w.size();
        // At least one blank must follow each word. "SETTERM ^" or a bare "SET TERM" therefore
        // returns empty, while "set term ^" returns "^".
        if (after >= u.size() || !isSpace(u[after])) return false;
        i = after;
        while (i < u.size() && isSpace(u[i]))
            ++i;
        return true;
    };
    if (!word("SET") || !word("TERM")) return {};
    return std::string(trimRight(statement.substr(i)));
}

bool isCommit(std::string_view statement) {
    const std::string u = upper(statement);
    // Only an exact match counts; "COMMIT  WORK" with two spaces is kept as an ordinary statement.
    return u == "COMMIT" || u == "COMMIT WORK";
}

std::string firstLine(std::string_view statement) {
    const std::size_t end = statement.find('\n');
    // With no newline, `end` is npos and substr takes the whole statement.
    return std::string(trimRight(statement.substr(0, end)));
}

}  // namespace

// A single left-to-right scan. Comments and quoted text are skipped whole, so a terminator inside
// them never ends a statement, and `start` marks where the current statement began.
std::vector<std::string> SplitScript(std::string_view script) {
    std::vector<std::string> statements;
    std::string terminator = ";";
    std::size_t start = 0;
    std::size_t i = 0;
    auto fail = [&](const std::string& what) {
        // Counts the newlines before the current position, so the reported line is 1-based.
        std::size_t line = 1;
        for (std::size_t k = 0; k < i && k < script.size(); ++k)
            line += script[k] == '\n';
        throw ScriptError(what + " (linha " + std::to_string(line) + ")");
    };
    while (i < script.size()) {
        const char c = script[i];
        if (startsWith(script, i, "--")) {
            const std::size_t end = script.find('\n', i);
            i = end == std::string_view::npos ? script.size() : end + 1;
        } else if (startsWith(script, i, "/*")) {
            const std::size_t end = script.find("*/", i + 2);
            if (end == std::string_view::npos) fail("Comentário sem fim");
            i = end + 2;
        } else if (c == '\'' || c == '"') {
            // Quoted text or identifier; a doubled quote stands for one quote.
            std::size_t k = i + 1;
            for (;;) {
                if (k >= script.size())
                    fail(c == '\'' ? "Texto entre aspas sem fim" : "Nome entre aspas sem fim");
                if (script[k] == c) {
                    // A doubled quote such as in 'it''s' is skipped as a pair and the scan stays
                    // inside the text.
                    if (k + 1 < script.size() && script[k + 1] == c) {
                        k += 2;
                        continue;
                    }
                    break;
                }
                ++k;
            }
            i = k + 1;
        } else if (startsWith(script, i, terminator)) {
            // Leading blanks and comments are dropped, so the stored statement (and the first line
            // RunScript reports) starts at real SQL.
            const std::string_view statement = trimRight(skipLeading(script.substr(start, i - start)));
            i += terminator.size();
            start = i;
            // Empty statements, such as from ";;" or a comment-only stretch, and COMMIT are
            // dropped.
            if (statement.empty() || isCommit(statement)) continue;
            std::string next = newTerminator(statement);
            // "SET TERM ^ ;" is itself ended by the old terminator; from then on only "^" ends
            // statements, until another SET TERM changes it.
            if (!next.empty()) {
                terminator = std::move(next);
                continue;
            }
            statements.emplace_back(statement);
        } else {
            ++i;
        }
    }
    // Text after the last terminator is allowed only if it is nothing but blanks and comments.
    if (!trimRight(skipLeading(script.substr(start))).empty()) {
        fail("Instrução sem o terminador \"" + terminator + "\" no fim do script");
    }
    return statements;
}

int RunScript(db::Database& database, std::string_view script, std::string_view scriptName) {
    // The whole script is split before anything runs, so a split error means no statement has
    // executed.
    const std::vector<std::string> statements = SplitScript(script);
    int number = 0;
    for (const std::string& statement : statements) {
        ++number;
        try {
            database.executeImmediate(statement);
        } catch (const db::DbError& error) {
            std::string where = scriptName.empty() ? std::string("script") : std::string(scriptName);
            throw ScriptError(where + ", instrução " + std::to_string(number) + " (" + firstLine(statement) +
                              "): " + error.what());
        }
    }
    return number;
}

}  // namespace simce::devdb
