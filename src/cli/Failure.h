// SPDX-License-Identifier: Proprietary
#pragma once

#include <exception>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace simce::cli {

// The user's text for an error that stopped a command: database errors go through the error
// translation; other errors give their own text.
std::string DescribeFailure(std::exception_ptr error);

// The user's text for a failed connection step: "não encontrada" only when the database file is
// missing, else the real reason (in use, not a database, a file name that cannot be converted).
std::string DescribeConnectionFailure(std::exception_ptr error);

// The top level of a program's main: runs `command` and gives its status; an exception that
// escapes it is written as "<program>: <text>" on `err` and gives `failureStatus`, so that no
// failure ends the program with "terminate called".
int GuardedMain(std::string_view program, const std::function<int()>& command, std::ostream& err,
                int failureStatus);

}  // namespace simce::cli
