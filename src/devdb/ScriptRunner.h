// SPDX-License-Identifier: Proprietary
// Runs SQL scripts written for the isql tool: statements end with the terminator (";" unless
// "SET TERM" changed it, as procedure and trigger bodies need), comments and quoted text are
// respected, and "COMMIT" is accepted (every statement runs in a transaction of its own).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace simce::db {
class Database;
}

namespace simce::devdb {

// The statements of a script, without their terminators, trimmed; "SET TERM" and "COMMIT" are
// consumed here. Throws ScriptError for an unterminated comment or quoted text, or for a final
// statement without terminator.
std::vector<std::string> SplitScript(std::string_view script);

class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Runs every statement of the script; returns how many ran. A failing statement raises
// ScriptError naming the script, the statement's number and its first line, with the server's
// message.
int RunScript(db::Database& database, std::string_view script, std::string_view scriptName = {});

}  // namespace simce::devdb
