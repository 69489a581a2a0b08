// SPDX-License-Identifier: Proprietary
#pragma once

#include <exception>
#include <string>

namespace simce::cli {

// The user's text for an error that stopped a command: database errors go through the error
// translation; other errors give their own text.
std::string DescribeFailure(std::exception_ptr error);

}  // namespace simce::cli
