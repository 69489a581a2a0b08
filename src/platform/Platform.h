// SPDX-License-Identifier: Proprietary
// The only place where operating-system specific calls live.
#pragma once

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace simce::platform {

// Folder of the running executable (absolute).
std::filesystem::path executableFolder();

// Environment variable as UTF-8, or nothing when unset.
std::optional<std::string> environment(const std::string& name);

// UTF-8 text <-> filesystem path, the same on every system.
std::filesystem::path pathFromUtf8(const std::string& utf8);
std::string pathToUtf8(const std::filesystem::path& path);

// Restricts a file to its owner (read and write). Best effort; false when it could not be done.
bool restrictToOwner(const std::filesystem::path& path);

// Starts a program with an argument list: no shell, no single command-line string.
// `program` must be an absolute path to an existing regular executable file.
bool startProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// Opens a file with a C stdio mode ("wb", "rb", ...), taking the path in its native form.
std::FILE* openFile(const std::filesystem::path& path, const char* mode);

// The local calendar time now.
std::tm localTime();

// Whether a standard stream (1 = output, 2 = error) is a terminal.
bool isTerminal(int stream);

// True when the path is a regular file the current user may execute.
bool isExecutableFile(const std::filesystem::path& path);

}  // namespace simce::platform
