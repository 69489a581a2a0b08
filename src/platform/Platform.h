// SPDX-License-Identifier: Proprietary
// The only place where operating-system specific calls live.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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

// The user + system time this process has used so far, all its threads together.
double ownCpuSeconds();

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

// ---- reading and writing whole files ----

// No settings file or side file of the program comes near this size; a larger "file" is a device,
// a mistake or an attack, and reading it would only exhaust memory.
inline constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

// What reading a whole file found.
enum class ReadProblem {
    None,        // read whole
    Missing,     // no such file (or a folder on the way is missing)
    NotRegular,  // a folder, FIFO, device or socket: never read, never waited on
    TooLarge,    // larger than the limit
    Unreadable,  // the operating system refused (permissions, I/O error, ...)
};

struct FileRead {
    ReadProblem problem = ReadProblem::None;
    std::string bytes;   // the whole content when problem is None
    std::string reason;  // why not, in words (with the file's name), when problem is not None
    bool ok() const { return problem == ReadProblem::None; }
};

// Reads a regular file whole. A symbolic link is followed; what it ends at must be a regular file
// as well. The check is made on the opened file itself, so the name cannot be swapped for a FIFO or a
// device between the check and the read, and opening a FIFO never blocks.
FileRead readRegularFile(const std::filesystem::path& path, std::uintmax_t limit = kMaxFileBytes);

// A regular file opened for reading in pieces, with the guarantees of readRegularFile: a link is
// followed, opening never waits (a FIFO with no writer), and anything that is not a regular file once
// opened (a FIFO, a device, a folder, a socket) is refused before a byte is read. Reads then block as
// they do on any regular file. Every reader of a file named by the user or found in a folder opens it
// here.
class RegularFileReader {
  public:
    explicit RegularFileReader(const std::filesystem::path& path);
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    // None when the file is open; else why not, with reason() in words (with the file's name).
    ReadProblem problem() const { return problem_; }
    const std::string& reason() const { return reason_; }
    bool ok() const { return problem_ == ReadProblem::None; }
    // The size when it was opened.
    std::uintmax_t size() const { return size_; }
    // Reads up to n bytes: the count, 0 at the end, -1 on a read error (reason() says which).
    long long read(char* buffer, std::size_t n);

  private:
    std::filesystem::path path_;
    std::intptr_t handle_ = -1;
    std::uintmax_t size_ = 0;
    ReadProblem problem_ = ReadProblem::None;
    std::string reason_;
};

// The outcome of reading or writing a file: `error` is empty when it worked, else it says why not
// (with the file's name).
struct FileOutcome {
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

enum class NewFilePermissions {
    KeepExisting,  // the mode (and, where allowed, the owner) of the file being replaced
    OwnerOnly,     // readable and writable by the owner only
};

// Writes `bytes` to `path` so that readers see either the old file whole or the new one whole:
// the bytes go to a temporary file in the same folder, are flushed to the disk, and the temporary
// file is then renamed over `path`. On any failure the temporary file is removed, the old file is
// left as it was and the outcome says why. Whatever `path` was (a link, a FIFO) is replaced, never
// written through; a folder of that name is a failure.
FileOutcome writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                NewFilePermissions permissions = NewFilePermissions::KeepExisting);

// A file written in pieces with the guarantee of writeFileAtomically: the pieces go (through a
// buffer) to a temporary file beside `path`, and commit() syncs it and renames it over `path`. A
// writer destroyed before commit(), or one that failed, removes its temporary file and leaves the old
// file as it was. After a failure further writes do nothing and commit() says why.
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(const std::filesystem::path& path,
                              NewFilePermissions permissions = NewFilePermissions::KeepExisting);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(std::string_view bytes);
    FileOutcome commit();
    bool ok() const { return error_.empty(); }

  private:
    static constexpr std::size_t kBufferBytes = 64 * 1024;
    void writeOut(std::string_view bytes);
    void fail(int code);
    void abandon();

    std::filesystem::path path_;
    std::filesystem::path temporary_;
    NewFilePermissions permissions_;
    std::intptr_t handle_ = -1;
    std::string buffer_;
    std::string error_;
};

// Gives a finished file its final name, which must not exist yet: never replaces a file that appeared
// under that name meanwhile (the outcome then says so and `from` stays as it was).
FileOutcome renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// ---- locks ----

// An exclusive lock on a lock file, held while the object lives. The operating system drops it when
// the process ends, however it ends (kill -9 included), so no lock outlives its holder. Two locks on
// one file exclude each other inside one process as well (each opens the file on its own), so two
// runs on two threads are kept apart as two programs are. On POSIX the holder removes the file when
// it lets go (a killed holder leaves it, empty and free); on Windows the file stays, hidden.
class ExclusiveLock {
  public:
    ExclusiveLock() = default;
    // Takes the lock of `lockFile` (created when missing; a link or anything but a regular file is
    // refused), trying again for up to `waitMilliseconds` while another holder has it.
    ExclusiveLock(const std::filesystem::path& lockFile, int waitMilliseconds);
    ~ExclusiveLock();
    ExclusiveLock(ExclusiveLock&& other) noexcept;
    ExclusiveLock& operator=(ExclusiveLock&& other) noexcept;
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    bool held() const { return handle_ != -1; }
    // Not held because another holder has it (and kept it for the whole wait).
    bool busy() const { return busy_; }
    // Why the lock is not held, with the file's name; empty when it is.
    const std::string& error() const { return error_; }
    void release();

  private:
    std::intptr_t handle_ = -1;
    bool busy_ = false;
    std::string error_;
    std::filesystem::path path_;
};

// The identifier of this process, for names that must differ between programs running at once.
long processId();

// Makes the character classification of the C library UTF-8 (the user's own locale when it already
// is UTF-8, else "C.UTF-8"), leaving number formatting alone. The database client converts UTF-8
// file names through it, so a program that opens databases calls this once at the start of main(),
// before any thread is started. False when no UTF-8 locale could be set.
bool useUtf8CharacterLocale();

namespace testing {
// The steps of writeFileAtomically a test can make fail, as a full disk or a failing device would.
enum class WriteStep { None, Create, Write, Flush, Rename };
// Makes every following writeFileAtomically fail at `step` (None: no failure). For tests only; not
// thread-safe with respect to writes running at the same time.
void failWritesAt(WriteStep step);
}  // namespace testing

// The local calendar time now.
std::tm localTime();

// Whether a standard stream (1 = output, 2 = error) is a terminal.
bool isTerminal(int stream);

// True when the path is a regular file the current user may execute.
bool isExecutableFile(const std::filesystem::path& path);

}  // namespace simce::platform
