// SPDX-License-Identifier: Proprietary
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace simce::cli {

// A command that cannot go on, with the text the user reads (exit status 2).
struct CommandFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The folder given with --home, made absolute. A relative folder needs the current folder: when
// that was removed, a CommandFailure says so.
std::filesystem::path HomeFromOption(const std::string& utf8);

}  // namespace simce::cli
