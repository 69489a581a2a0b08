// SPDX-License-Identifier: Proprietary
// The only place where operating-system specific calls live.
#pragma once

#include <cstdint>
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

// What a program started by runProgram did, as the operating system accounts for it.
struct ProgramRun {
    bool started = false;    // false: the program could not be started (the other fields are empty)
    int exitCode = -1;       // its exit status; -1 when it was ended by a signal or did not start
    double wallSeconds = 0;  // from just before the start to just after it was reaped
    double cpuSeconds = 0;   // user + system time of the program itself
    std::int64_t peakResidentBytes = 0;  // the largest resident memory it reached
    std::string output;                  // everything it wrote on its standard output
};

// Starts a program with an argument list (no shell, same rules as startProgram), captures its
// standard output, waits for it to end and measures it. Standard input and error are the caller's.
// On Linux the peak memory cannot read below the caller's own peak: the kernel counts the memory of
// the starting process, which the program replaces, in the program's peak. Measure from a small
// caller.
ProgramRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// Runs a program with an argument list (no shell, same rules as startProgram), sharing this
// program's standard input, output and error, and waits for it to end. Its exit status, 128 + the
// signal number when a signal ended it, or nothing when it could not be started.
std::optional<int> runAndWait(const std::filesystem::path& program,
                              const std::vector<std::string>& arguments);

// The file name of an executable called `name` (with ".exe" on Windows).
std::string executableFileName(const std::string& name);

// While an object lives, an interrupt (Ctrl+C) or a termination request (SIGTERM; on Windows also
// Ctrl+Break and closing the console) calls `onStop` instead of ending the program, so that a run
// can finish its current file. A second request ends the program as if there were no handler.
// `onStop` runs in a signal handler (on Windows on a thread of its own): it may only store to
// lock-free atomics. One object at a time.
class StopRequests {
  public:
    explicit StopRequests(void (*onStop)());
    ~StopRequests();
    StopRequests(const StopRequests&) = delete;
    StopRequests& operator=(const StopRequests&) = delete;
};

// A write to a closed pipe (standard output read by "head", say) fails with an error the program
// reports, instead of ending the program silently with SIGPIPE. Nothing to do on Windows.
void ignoreBrokenPipe();

// Opens a file with a C stdio mode ("wb", "rb", ...), taking the path in its native form.
std::FILE* openFile(const std::filesystem::path& path, const char* mode);

// The local calendar time now.
std::tm localTime();

// Whether a standard stream (1 = output, 2 = error) is a terminal.
bool isTerminal(int stream);

// True when the path is a regular file the current user may execute.
bool isExecutableFile(const std::filesystem::path& path);

}  // namespace simce::platform
