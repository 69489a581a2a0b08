// SPDX-License-Identifier: Proprietary
#include "platform/Platform.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>
#include <thread>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
// windows.h first: the other headers use its types without including it.
#include <windows.h>

#include <io.h>
#include <psapi.h>
#else
#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
// The process environment, handed to posix_spawn so that each child inherits it.
extern char** environ;
#endif

namespace simce::platform {

namespace fs = std::filesystem;

// The folder of the running program. On Windows it comes from the module's file name. Elsewhere it
// comes from the /proc/self/exe link, falling back to the current folder and then to "." when
// neither can be read.
fs::path executableFolder() {
#ifdef _WIN32
    std::wstring buffer(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // The call returns the count of characters it wrote, so this resize drops the unused tail of
    // the 32768-character buffer.
    buffer.resize(n);
    return fs::path(buffer).parent_path();
#else
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path();
    fs::path here = fs::current_path(ec);
    return ec ? fs::path(".") : here;
#endif
}

// On Windows the variable is read in two calls. The size query returns the length including the
// terminating null, or 0 when the variable is not set. The second call fills the buffer and
// returns the length without the null, which resize keeps. The wide text is returned as UTF-8.
std::optional<std::string> environment(const std::string& name) {
#ifdef _WIN32
    std::wstring wname = pathFromUtf8(name).wstring();
    DWORD n = GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
    if (n == 0) return std::nullopt;
    std::wstring value(n, L'\0');
    n = GetEnvironmentVariableW(wname.c_str(), value.data(), n);
    value.resize(n);
    return pathToUtf8(fs::path(value));
#else
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
#endif
}

// The bytes are read as UTF-8 by building a u8string, so on Windows the path gets the wide
// characters they encode rather than a code-page reading of them.
fs::path pathFromUtf8(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The inverse of pathFromUtf8: the path's UTF-8 form, byte for byte, in a plain std::string.
std::string pathToUtf8(const fs::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Replaces every permission bit with owner read and write. It returns false when the change fails,
// and the callers may ignore that.
bool restrictToOwner(const fs::path& path) {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    return !ec;
}

// On Windows the file is opened through the wide API, so paths outside the code page work. The
// mode is widened byte by byte, so it must be plain ASCII such as "rb".
std::FILE* openFile(const fs::path& path, const char* mode) {
#ifdef _WIN32
    std::wstring wmode(mode, mode + std::strlen(mode));
    return _wfopen(path.c_str(), wmode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

// ---- reading and writing whole files ----

namespace {

// The write step at which tests make every AtomicFileWriter fail, None in a normal run. It is
// atomic so that one thread can set it while writers on other threads check it.
std::atomic<testing::WriteStep> gFailingStep{testing::WriteStep::None};

std::string quoted(const fs::path& path) {
    return "\"" + pathToUtf8(path) + "\"";
}

// The system's text for an error code: an errno value on POSIX, a GetLastError value on Windows.
std::string systemText(int code) {
    return std::system_category().message(code);
}

FileRead readFailure(ReadProblem problem, std::string reason) {
    FileRead r;
    r.problem = problem;
    r.reason = std::move(reason);
    return r;
}

// A name for the temporary file next to `path`, unlikely to be taken and never one of the
// program's own names.
fs::path temporaryNameFor(const fs::path& path) {
    // The counter is shared by every thread. It goes into the high bits of the stamp, while the
    // per-thread random number covers the rest and separates processes.
    static std::atomic<unsigned> counter{0};
    // Each thread has its own generator, seeded once from random_device, so no lock is needed
    // around it.
    thread_local std::mt19937_64 random{std::random_device{}()};
    const unsigned long long stamp = random() ^ (static_cast<unsigned long long>(++counter) << 48);
    std::string suffix = ".tmp-";
    // Digit i takes the five bits from 5i up, so the twelve digits use the low 60 bits of the
    // stamp. A stamp of 0 gives ".tmp-000000000000".
    for (int i = 0; i < 12; ++i)
        suffix.push_back("0123456789abcdefghijklmnopqrstuv"[(stamp >> (i * 5)) & 31u]);
    // The temporary file sits in the target's own folder, as "name.tmp-…", so the final rename
    // never crosses file systems.
    fs::path name = path.filename();
    name += pathFromUtf8(suffix);
    return path.parent_path() / name;
}

bool failsAt(testing::WriteStep step) {
    return gFailingStep.load() == step;
}

}  // namespace

// Refuses the file when its reported size is already above `limit`, then reads it in 64 KiB chunks
// until read returns 0. A read error, or growth past `limit`, discards everything read and returns
// only the problem and its reason.
FileRead readRegularFile(const fs::path& path, std::uintmax_t limit) {
    RegularFileReader file(path);
    if (!file.ok()) return readFailure(file.problem(), file.reason());
    if (file.size() > limit) return readFailure(ReadProblem::TooLarge, quoted(path) + " é grande demais");
    FileRead result;
    // The reserve uses the reported size, which has already passed the limit check.
    result.bytes.reserve(static_cast<std::size_t>(file.size()));
    char chunk[65536];
    for (;;) {
        const long long n = file.read(chunk, sizeof chunk);
        if (n < 0) return readFailure(ReadProblem::Unreadable, file.reason());
        if (n == 0) break;
        // The file may grow while it is read.
        if (result.bytes.size() + static_cast<std::size_t>(n) > limit)
            return readFailure(ReadProblem::TooLarge, quoted(path) + " é grande demais");
        result.bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return result;
}

// Tests pick the step at which later writers fail. WriteStep::None turns the failure off again.
void testing::failWritesAt(WriteStep step) {
    gFailingStep.store(step);
}

// A writer destroyed without a successful commit closes and deletes its temporary file and leaves
// the target as it was. After a commit, abandon finds nothing left to do.
AtomicFileWriter::~AtomicFileWriter() {
    abandon();
}

// Only the first error's text is kept, so the message names the step that failed first even if
// cleanup fails afterwards. The temporary file is dropped at once.
void AtomicFileWriter::fail(int code) {
    if (error_.empty()) error_ = "Não foi possível gravar " + quoted(path_) + ": " + systemText(code);
    abandon();
}

// Small writes gather in buffer_ up to kBufferBytes. A write that would overflow it first sends
// the buffer out. A piece of at least kBufferBytes is then written directly, and a smaller one
// starts the new buffer, so bytes always reach the file in the order given.
void AtomicFileWriter::write(std::string_view bytes) {
    if (!ok()) return;
    if (buffer_.size() + bytes.size() <= kBufferBytes) {
        buffer_.append(bytes);
        return;
    }
    writeOut(buffer_);
    buffer_.clear();
    if (!ok()) return;
    if (bytes.size() >= kBufferBytes)
        writeOut(bytes);
    else
        buffer_.append(bytes);
}

// Writes a whole file with one write and a commit. A failure at creation, write or commit comes
// back in the FileOutcome, with the target name untouched, because the rename is the last step.
FileOutcome writeFileAtomically(const fs::path& path, std::string_view bytes,
                                NewFilePermissions permissions) {
    AtomicFileWriter writer(path, permissions);
    writer.write(bytes);
    return writer.commit();
}

#ifdef _WIN32

// ERROR_DIRECTORY_NOT_SUPPORTED, which older SDK headers (mingw-w64's among them) lack.
constexpr DWORD kDirectoryNotSupported = 336;

// The share flags let other programs read, write or delete the file while it is open.
// FILE_FLAG_BACKUP_SEMANTICS lets a folder open too, so the check below can report it as not a
// regular file.
RegularFileReader::RegularFileReader(const fs::path& path) : path_(path) {
    const HANDLE h =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        // A missing file, or a missing folder on its path, is Missing. Every other failure to open
        // is Unreadable.
        const bool missing = e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
        problem_ = missing ? ReadProblem::Missing : ReadProblem::Unreadable;
        reason_ = quoted(path) + ": " + systemText(static_cast<int>(e));
        return;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // Only a disk file that is not a folder is accepted. Pipes, consoles and devices report
    // another file type.
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(h);
        problem_ = ReadProblem::NotRegular;
        reason_ = quoted(path) + " não é um arquivo comum";
        return;
    }
    // The size arrives in two 32-bit halves: high 1 and low 0 give 4294967296 bytes.
    size_ = (static_cast<std::uintmax_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // The handle is kept as an integer, and -1 marks an object that holds none.
    handle_ = reinterpret_cast<std::intptr_t>(h);
}

RegularFileReader::~RegularFileReader() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

long long RegularFileReader::read(char* buffer, std::size_t n) {
    if (handle_ == -1) return -1;
    DWORD got = 0;
    // ReadFile takes a DWORD count, so each call asks for at most 1 GiB. The caller's loop asks
    // again for the rest.
    const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, asked, &got, nullptr)) {
        reason_ = quoted(path_) + ": " + systemText(static_cast<int>(GetLastError()));
        return -1;
    }
    return static_cast<long long>(got);
}

AtomicFileWriter::AtomicFileWriter(const fs::path& path, NewFilePermissions permissions)
    : path_(path), permissions_(permissions) {
    // A folder under the target name fails at once, before any data is written.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        fail(static_cast<int>(kDirectoryNotSupported));
        return;
    }
    HANDLE h = INVALID_HANDLE_VALUE;
    // Up to 100 fresh names are tried. CREATE_NEW fails when a name is taken, and
    // ERROR_FILE_EXISTS only moves on to the next name. Any other error ends the construction.
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temporary_ = temporaryNameFor(path);
        // The test failure comes before any file is created, and temporary_ is cleared, so abandon
        // has nothing to delete.
        if (failsAt(testing::WriteStep::Create)) {
            temporary_.clear();
            fail(static_cast<int>(ERROR_ACCESS_DENIED));
            return;
        }
        // Share mode 0: no other open of the temporary file succeeds while this handle is open.
        h = CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            const DWORD code = GetLastError();
            temporary_.clear();
            fail(static_cast<int>(code));
            return;
        }
    }
    // All 100 names were taken.
    if (h == INVALID_HANDLE_VALUE) {
        temporary_.clear();
        fail(static_cast<int>(ERROR_FILE_EXISTS));
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
}

// Can run more than once: it closes the handle, deletes the temporary file and clears both, so a
// later call or the destructor finds nothing to do.
void AtomicFileWriter::abandon() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
    if (!temporary_.empty()) DeleteFileW(temporary_.c_str());
    temporary_.clear();
}

// Writes in pieces of at most 1 MiB, since WriteFile takes a DWORD count, and advances by what
// each call reports done. The test failure is checked before every piece.
void AtomicFileWriter::writeOut(std::string_view bytes) {
    const HANDLE h = reinterpret_cast<HANDLE>(handle_);
    std::size_t written = 0;
    while (written < bytes.size()) {
        if (failsAt(testing::WriteStep::Write)) return fail(static_cast<int>(ERROR_DISK_FULL));
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 20));
        DWORD done = 0;
        if (!WriteFile(h, bytes.data() + written, piece, &done, nullptr))
            return fail(static_cast<int>(GetLastError()));
        written += done;
    }
}

// The steps run in order: the rest of the buffer is written, the data is flushed to disk and the
// handle closed, and only then is the file renamed, so the target name only ever points at a
// complete file. Until the rename succeeds temporary_ stays set, so any failure also deletes the
// temporary file.
FileOutcome AtomicFileWriter::commit() {
    if (ok() && !buffer_.empty()) writeOut(buffer_);
    buffer_.clear();
    if (!ok()) return {error_};
    const auto failed = [&](auto code) {
        fail(static_cast<int>(code));
        return FileOutcome{error_};
    };
    if (failsAt(testing::WriteStep::Flush)) return failed(ERROR_WRITE_FAULT);
    const HANDLE h = reinterpret_cast<HANDLE>(handle_);
    if (!FlushFileBuffers(h)) return failed(static_cast<int>(GetLastError()));
    // handle_ is cleared before the close, so a failing CloseHandle is not followed by a second
    // close in abandon.
    handle_ = -1;
    if (!CloseHandle(h)) return failed(static_cast<int>(GetLastError()));
    if (failsAt(testing::WriteStep::Rename)) return failed(ERROR_ACCESS_DENIED);
    // MOVEFILE_REPLACE_EXISTING lets the new file take the place of an old one.
    // MOVEFILE_WRITE_THROUGH returns only once the move has reached the disk.
    if (!MoveFileExW(temporary_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return failed(static_cast<int>(GetLastError()));
    temporary_.clear();
    // On Windows the owner-only rights are set after the rename, on the final name. Their result
    // does not change the outcome.
    if (permissions_ == NewFilePermissions::OwnerOnly) restrictToOwner(path_);
    return {};
}

// Without MOVEFILE_REPLACE_EXISTING the move fails when `to` already exists, so an existing file
// is never overwritten.
FileOutcome renameWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return {"Não foi possível dar o nome " + quoted(to) + " a " + quoted(from) + ": " +
                systemText(static_cast<int>(GetLastError()))};
    return {};
}

bool useUtf8CharacterLocale() {
    // The database client converts file names through the system's code page there, which the C
    // library's locale does not change.
    return true;
}

#else

RegularFileReader::RegularFileReader(const fs::path& path) : path_(path) {
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        // ENOTDIR, a path component that is not a folder, counts as Missing, like ENOENT.
        problem_ = e == ENOENT || e == ENOTDIR ? ReadProblem::Missing : ReadProblem::Unreadable;
        reason_ = quoted(path) + ": " + systemText(e);
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        problem_ = ReadProblem::Unreadable;
        reason_ = quoted(path) + ": " + systemText(errno);
        ::close(fd);
        return;
    }
    // Folders, FIFOs, devices and sockets are refused here, after the non-blocking open has made
    // them harmless to open.
    if (!S_ISREG(st.st_mode)) {
        problem_ = ReadProblem::NotRegular;
        reason_ = quoted(path) + " não é um arquivo comum";
        ::close(fd);
        return;
    }
    // A regular file: reads behave as usual again.
    const int flags = ::fcntl(fd, F_GETFL);
    // If F_GETFL fails the descriptor keeps O_NONBLOCK. A regular file's reads do not block either
    // way.
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    size_ = static_cast<std::uintmax_t>(st.st_size);
    handle_ = fd;
}

RegularFileReader::~RegularFileReader() {
    if (handle_ != -1) ::close(static_cast<int>(handle_));
}

// Retries when a signal interrupts the read. It returns 0 at the end of the file, and a negative
// value for an error whose text goes to reason_.
long long RegularFileReader::read(char* buffer, std::size_t n) {
    if (handle_ == -1) return -1;
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), buffer, n);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            reason_ = quoted(path_) + ": " + systemText(errno);
            return -1;
        }
        return static_cast<long long>(got);
    }
}

AtomicFileWriter::AtomicFileWriter(const fs::path& path, NewFilePermissions permissions)
    : path_(path), permissions_(permissions) {
    struct stat old {};
    // stat follows symbolic links, so `old` describes the file that the name finally reaches,
    // whose owner and mode the new file may copy.
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    struct stat entry {};
    // lstat looks at the name itself, so only a real folder under the name fails here with EISDIR.
    if (::lstat(path.c_str(), &entry) == 0 && S_ISDIR(entry.st_mode)) {
        fail(EISDIR);
        return;
    }
    // These are the modes before the umask: with umask 022, 0666 becomes 0644, and 0600 stays
    // 0600.
    const mode_t mode = permissions == NewFilePermissions::OwnerOnly ? 0600 : 0666;  // less the umask
    int fd = -1;
    // As on Windows, up to 100 names are tried. O_EXCL makes open fail with EEXIST on a taken
    // name, which moves on to the next one, while any other error ends the construction.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary_ = temporaryNameFor(path);
        if (failsAt(testing::WriteStep::Create)) {
            temporary_.clear();
            fail(EACCES);
            return;
        }
        fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd < 0 && errno != EEXIST) {
            const int code = errno;
            temporary_.clear();
            fail(code);
            return;
        }
    }
    // All 100 names were taken.
    if (fd < 0) {
        temporary_.clear();
        fail(EEXIST);
        return;
    }
    handle_ = fd;
    // Only KeepExisting, replacing a regular file, copies the old owner and mode onto the
    // temporary file, before any data is written, so the renamed file carries them. The mask 07777
    // keeps the permission, set-id and sticky bits and drops the file type.
    if (permissions == NewFilePermissions::KeepExisting && replacing && S_ISREG(old.st_mode)) {
        // A settings file in a shared folder keeps the owner and mode it had; changing the owner
        // works only with the privilege to do so, and is not needed otherwise.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)!::fchown(fd, old.st_uid, old.st_gid);
        ::fchmod(fd, old.st_mode & 07777);
    }
}

// Can run more than once: it closes the descriptor, unlinks the temporary file and clears both.
void AtomicFileWriter::abandon() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    handle_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

// write may take fewer bytes than asked, so the loop goes on from where the last call stopped.
// EINTR retries the same piece.
void AtomicFileWriter::writeOut(std::string_view bytes) {
    const int fd = static_cast<int>(handle_);
    std::size_t written = 0;
    while (written < bytes.size()) {
        if (failsAt(testing::WriteStep::Write)) return fail(ENOSPC);
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(errno);
        written += static_cast<std::size_t>(n);
    }
}

// The same order as on Windows: data out, fsync, close, rename. Every failure before the rename
// deletes the temporary file through fail.
FileOutcome AtomicFileWriter::commit() {
    if (ok() && !buffer_.empty()) writeOut(buffer_);
    buffer_.clear();
    if (!ok()) return {error_};
    const auto failed = [&](auto code) {
        fail(static_cast<int>(code));
        return FileOutcome{error_};
    };
    const int fd = static_cast<int>(handle_);
    if (failsAt(testing::WriteStep::Flush)) return failed(EIO);
    if (::fsync(fd) != 0) return failed(errno);
    // handle_ is cleared before close, so a failing close is never followed by a second close in
    // abandon.
    handle_ = -1;
    if (::close(fd) != 0) return failed(errno);
    // The test failure uses EXDEV, the error that rename gives across file systems.
    if (failsAt(testing::WriteStep::Rename)) return failed(EXDEV);
    // rename replaces any existing target in one step, so readers see either the old file or the
    // complete new one.
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) return failed(errno);
    temporary_.clear();
    // The new name must reach the disk as well; a folder that cannot be synced is no failure of the
    // write.
    const fs::path folder = path_.parent_path().empty() ? fs::path(".") : path_.parent_path();
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

FileOutcome renameWithoutReplacing(const fs::path& from, const fs::path& to) {
    // A second name, which fails when the name is taken, then the first one removed. A file system
    // without hard links gets a plain rename after a last look at the name.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return {};
    }
    // EEXIST from link means the name is taken and ends the call. Any other error, such as a file
    // system without hard links, goes on to the lstat check and a plain rename.
    int e = errno;
    if (e != EEXIST) {
        struct stat st {};
        // lstat also finds a symbolic link whose target is gone, so such a name counts as taken
        // too.
        if (::lstat(to.c_str(), &st) == 0)
            e = EEXIST;
        else if (::rename(from.c_str(), to.c_str()) == 0)
            return {};
        else
            e = errno;
    }
    return {"Não foi possível dar o nome " + quoted(to) + " a " + quoted(from) + ": " + systemText(e)};
}

// Sets LC_CTYPE from the environment and keeps it when its code set is UTF-8. Otherwise it tries
// the listed UTF-8 locales in turn. False means none gave UTF-8, and LC_CTYPE is then whatever the
// last successful setlocale left.
bool useUtf8CharacterLocale() {
    const auto isUtf8 = [] {
        // nl_langinfo(CODESET) reports the current LC_CTYPE. It is compared in upper case, so
        // "utf-8" and "utf8" match as well.
        std::string codeset = nl_langinfo(CODESET);
        for (char& c : codeset)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return codeset == "UTF-8" || codeset == "UTF8";
    };
    if (std::setlocale(LC_CTYPE, "") != nullptr && isUtf8()) return true;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if (std::setlocale(LC_CTYPE, name) != nullptr && isUtf8()) return true;
    return false;
}

#endif

// The reentrant forms fill a local struct rather than a shared static one, so calls on different
// threads do not overwrite each other's result.
std::tm localTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

// `stream` is a descriptor number, such as 1 for standard output.
bool isTerminal(int stream) {
#ifdef _WIN32
    return _isatty(stream) != 0;
#else
    return ::isatty(stream) != 0;
#endif
}

// On Windows only the extension decides, .exe or .com in any case. On POSIX, access checks execute
// permission for the real user.
bool isExecutableFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
#ifdef _WIN32
    std::wstring extension = path.extension().wstring();
    for (auto& c : extension)
        c = static_cast<wchar_t>(towlower(c));
    return extension == L".exe" || extension == L".com";
#else
    return ::access(path.c_str(), X_OK) == 0;
#endif
}

namespace {

#ifdef _WIN32
// The command line of a program and its arguments, each quoted by the rules CommandLineToArgvW
// reads back.
std::wstring commandLineFor(const fs::path& program, const std::vector<std::string>& arguments) {
    auto quote = [](const std::wstring& arg) {
        std::wstring out = L"\"";
        size_t backslashes = 0;
        for (wchar_t c : arg) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            if (c == L'"')
                out.append(backslashes * 2 + 1, L'\\');
            else
                out.append(backslashes, L'\\');
            backslashes = 0;
            out.push_back(c);
        }
        out.append(backslashes * 2, L'\\');
        out.push_back(L'"');
        return out;
    };
    // The program and every argument are quoted, even without blanks, so an empty argument
    // survives as "".
    std::wstring commandLine = quote(program.wstring());
    for (const auto& a : arguments)
        commandLine += L" " + quote(pathFromUtf8(a).wstring());
    return commandLine;
}

// A FILETIME counts 100-nanosecond units, so 10000000 of them is one second.
double fileTimeSeconds(const FILETIME& t) {
    ULARGE_INTEGER v;
    v.LowPart = t.dwLowDateTime;
    v.HighPart = t.dwHighDateTime;
    return static_cast<double>(v.QuadPart) / 1e7;  // units of 100 ns
}
#else
// argv for posix_spawn: the program, then the arguments; `storage` keeps the texts alive.
std::vector<char*> argvFor(const fs::path& program, const std::vector<std::string>& arguments,
                           std::vector<std::string>& storage) {
    // argv points into the strings of `storage`, so `storage` must outlive every use of argv and
    // must not change meanwhile. All strings are added before any pointer is taken.
    storage.clear();
    storage.push_back(program.string());
    for (const auto& a : arguments)
        storage.push_back(a);
    std::vector<char*> argv;
    for (auto& a : storage)
        argv.push_back(a.data());
    // posix_spawn needs the null entry to find the end of the arguments.
    argv.push_back(nullptr);
    return argv;
}

double timevalSeconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}
#endif

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Only an absolute path to an executable file is started, so no search path is consulted. The
// child runs on its own and is never waited for by the caller.
bool startProgram(const fs::path& program, const std::vector<std::string>& arguments) {
    if (!program.is_absolute() || !isExecutableFile(program)) return false;
#ifdef _WIN32
    std::wstring commandLine = commandLineFor(program, arguments);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CREATE_NEW_CONSOLE gives the child its own console window. FALSE means it inherits none of
    // this process's handles.
    if (!CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        NORMAL_PRIORITY_CLASS | CREATE_NEW_CONSOLE, nullptr, nullptr, &si, &pi))
        return false;
    // Closing these handles does not affect the child. The caller has no use for them.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
#else
    std::vector<std::string> storage;
    std::vector<char*> argv = argvFor(program, arguments, storage);
    pid_t pid = 0;
    // posix_spawn returns an error number rather than -1, so any nonzero result means the program
    // did not start.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The program runs on its own; a small thread reaps it when it ends so that it leaves no zombie.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
#endif
}

// Runs the child with its standard output captured through a pipe, while its input and error stay
// this process's. `started` stays false when the program is refused or cannot start. Wall time
// runs from just before the start until the wait ends.
ProgramRun runProgram(const fs::path& program, const std::vector<std::string>& arguments) {
    ProgramRun result;
    if (!program.is_absolute() || !isExecutableFile(program)) return result;
#ifdef _WIN32
    SECURITY_ATTRIBUTES inherit{};
    inherit.nLength = sizeof inherit;
    inherit.bInheritHandle = TRUE;
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return result;
    // The read end must not be inherited; otherwise the child would hold a copy and the pipe would
    // not close when the child ends.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = writeEnd;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring commandLine = commandLineFor(program, arguments);
    PROCESS_INFORMATION pi{};
    const auto start = std::chrono::steady_clock::now();
    // TRUE lets the child inherit writeEnd as its standard output.
    const BOOL created = CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        NORMAL_PRIORITY_CLASS, nullptr, nullptr, &si, &pi);
    // Our copy of the write end must go, or the read below would never see the end of the output.
    CloseHandle(writeEnd);
    if (!created) {
        CloseHandle(readEnd);
        return result;
    }
    CloseHandle(pi.hThread);
    result.started = true;
    char chunk[65536];
    DWORD got = 0;
    // The output is read to the end before waiting, so a child that fills the pipe is never left
    // blocked. ReadFile fails or returns 0 once every write end is closed.
    while (ReadFile(readEnd, chunk, static_cast<DWORD>(sizeof chunk), &got, nullptr) && got > 0)
        result.output.append(chunk, got);
    CloseHandle(readEnd);
    WaitForSingleObject(pi.hProcess, INFINITE);
    result.wallSeconds = secondsSince(start);
    DWORD code = 0;
    // When GetExitCodeProcess fails, exitCode keeps the value ProgramRun starts with.
    if (GetExitCodeProcess(pi.hProcess, &code)) result.exitCode = static_cast<int>(code);
    FILETIME creation{}, exited{}, kernel{}, user{};
    if (GetProcessTimes(pi.hProcess, &creation, &exited, &kernel, &user))
        result.cpuSeconds = fileTimeSeconds(kernel) + fileTimeSeconds(user);
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    // The peak working set stands for the peak resident memory here.
    if (GetProcessMemoryInfo(pi.hProcess, &counters, sizeof counters))
        result.peakResidentBytes = static_cast<std::int64_t>(counters.PeakWorkingSetSize);
    CloseHandle(pi.hProcess);
    return result;
#else
    int fds[2];
    if (::pipe(fds) != 0) return result;
    // Neither end leaks into this or any other child; the dup2 below gives the child its own
    // standard output without the flag.
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child the write end becomes descriptor 1. The copy made by dup2 does not carry
    // FD_CLOEXEC.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    std::vector<std::string> storage;
    std::vector<char*> argv = argvFor(program, arguments, storage);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return result;
    }
    result.started = true;
    char chunk[65536];
    // 0 is end of file. Any error other than EINTR also ends the loop with the output gathered so
    // far.
    for (;;) {
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n > 0) {
            result.output.append(chunk, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    ::close(fds[0]);
    int status = 0;
    struct rusage usage {};
    // wait4 is retried when a signal interrupts it. It also returns the child's resource usage for
    // the CPU and memory figures.
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.wallSeconds = secondsSince(start);
    // A child ended by a signal gets -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.cpuSeconds = timevalSeconds(usage.ru_utime) + timevalSeconds(usage.ru_stime);
#ifdef __APPLE__
    result.peakResidentBytes = static_cast<std::int64_t>(usage.ru_maxrss);  // bytes there
#else
    result.peakResidentBytes = static_cast<std::int64_t>(usage.ru_maxrss) * 1024;  // kilobytes
#endif
    return result;
#endif
}

// The CPU time this process has used, user plus system. It returns 0 when the system call fails.
double ownCpuSeconds() {
#ifdef _WIN32
    FILETIME creation{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exited, &kernel, &user)) return 0;
    return fileTimeSeconds(kernel) + fileTimeSeconds(user);
#else
    struct rusage usage {};
    if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return timevalSeconds(usage.ru_utime) + timevalSeconds(usage.ru_stime);
#endif
}

// The child shares this process's standard streams. It returns nullopt when the program is
// refused, cannot start, or the wait fails. On POSIX a death by signal gives 128 plus the signal
// number (signal 9 gives 137), and any other status gives 1.
std::optional<int> runAndWait(const fs::path& program, const std::vector<std::string>& arguments) {
    if (!program.is_absolute() || !isExecutableFile(program)) return std::nullopt;
#ifdef _WIN32
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring commandLine = commandLineFor(program, arguments);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        NORMAL_PRIORITY_CLASS, nullptr, nullptr, &si, &pi))
        return std::nullopt;
    CloseHandle(pi.hThread);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 1;
    // If GetExitCodeProcess fails, `code` keeps its 1.
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
#else
    std::vector<std::string> storage;
    std::vector<char*> argv = argvFor(program, arguments, storage);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return std::nullopt;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return std::nullopt;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
#endif
}

std::string executableFileName(const std::string& name) {
#ifdef _WIN32
    return name + ".exe";
#else
    return name;
#endif
}

namespace {

// The callback runs when a stop is requested. It is read inside a signal handler, which may only
// touch lock-free atomics; the static_assert below checks that.
std::atomic<void (*)()> gOnStop{nullptr};
static_assert(std::atomic<void (*)()>::is_always_lock_free);

#ifdef _WIN32
// Stop requests seen since the StopRequests object was made. Only the first one calls the
// callback.
std::atomic<int> gStopRequests{0};

// Only Ctrl+C, Ctrl+Break and closing the console are handled. FALSE passes any other event, and
// every request after the first, on to the next handler.
BOOL WINAPI onConsoleStop(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    // The second request goes on to the default handler, which ends the program.
    if (gStopRequests.fetch_add(1) > 0) return FALSE;
    if (auto onStop = gOnStop.load()) onStop();
    return TRUE;
}
#else
struct sigaction gPreviousInt {};
struct sigaction gPreviousTerm {};

// Because of SA_RESETHAND, this handler runs at most once per installation.
extern "C" void onStopSignal(int) {
    if (auto onStop = gOnStop.load()) onStop();
}
#endif

}  // namespace

// The callback and the saved previous actions are globals, so one object should exist at a time; a
// second would overwrite what the first saved.
StopRequests::StopRequests(void (*onStop)()) {
    gOnStop = onStop;
#ifdef _WIN32
    gStopRequests = 0;
    SetConsoleCtrlHandler(onConsoleStop, TRUE);
#else
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the handler runs once, so a second request ends the program (the run may be
    // blocked in a call that the first one could not interrupt). SA_RESTART: the database client's
    // calls do not see EINTR.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    ::sigaction(SIGINT, &action, &gPreviousInt);
    ::sigaction(SIGTERM, &action, &gPreviousTerm);
#endif
}

// Restores the actions saved by the constructor, even when SA_RESETHAND has already reset them to
// the default, and then drops the callback.
StopRequests::~StopRequests() {
#ifdef _WIN32
    SetConsoleCtrlHandler(onConsoleStop, FALSE);
#else
    ::sigaction(SIGINT, &gPreviousInt, nullptr);
    ::sigaction(SIGTERM, &gPreviousTerm, nullptr);
#endif
    gOnStop = nullptr;
}

// ---- locks ----

ExclusiveLock::~ExclusiveLock() {
    release();
}

// The moved-from object gets handle_ -1, so only the new object releases the lock.
ExclusiveLock::ExclusiveLock(ExclusiveLock&& other) noexcept
    : handle_(other.handle_),
      busy_(other.busy_),
      error_(std::move(other.error_)),
      path_(std::move(other.path_)) {
    other.handle_ = -1;
}

// Any lock this object already holds is released before it takes the other's.
ExclusiveLock& ExclusiveLock::operator=(ExclusiveLock&& other) noexcept {
    if (this != &other) {
        release();
        handle_ = other.handle_;
        busy_ = other.busy_;
        error_ = std::move(other.error_);
        path_ = std::move(other.path_);
        other.handle_ = -1;
    }
    return *this;
}

#ifdef _WIN32

// Opens the lock file, creating it hidden if needed. FILE_FLAG_OPEN_REPARSE_POINT opens a link
// itself, which the attribute check below then refuses. It then tries to lock the first byte
// without blocking, every 50 ms, until waitMilliseconds has passed.
ExclusiveLock::ExclusiveLock(const fs::path& lockFile, int waitMilliseconds) {
    const HANDLE h = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error_ = "Não foi possível abrir " + quoted(lockFile) + ": " +
                 systemText(static_cast<int>(GetLastError()));
        return;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        CloseHandle(h);
        error_ = quoted(lockFile) + " não é um arquivo comum";
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
        OVERLAPPED whole{};
        // A fresh zeroed OVERLAPPED puts the one-byte lock at offset 0, which works even on an
        // empty file.
        if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
            handle_ = reinterpret_cast<std::intptr_t>(h);
            return;
        }
        const DWORD e = GetLastError();
        // Both of these codes mean another holder has the lock. Any other error ends the attempt
        // without setting busy_.
        if (e != ERROR_LOCK_VIOLATION && e != ERROR_IO_PENDING) {
            CloseHandle(h);
            error_ = "Não foi possível travar " + quoted(lockFile) + ": " + systemText(static_cast<int>(e));
            return;
        }
        // The deadline is checked only after a failed try, so a wait of 0 makes exactly one try.
        if (std::chrono::steady_clock::now() >= deadline) {
            CloseHandle(h);
            busy_ = true;
            error_ = quoted(lockFile) + " está travado por outro programa";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void ExclusiveLock::release() {
    if (handle_ == -1) return;
    // Closing the handle drops the lock. The file stays (hidden): a file another program holds open
    // cannot be removed safely here.
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
}

long processId() {
    return static_cast<long>(GetCurrentProcessId());
}

#else

// The file is opened again on every round, because the previous holder may have removed it and
// another file may have taken its name. A wait of 0 makes one try of the lock.
ExclusiveLock::ExclusiveLock(const fs::path& lockFile, int waitMilliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
        // Read access is enough for flock, so any user who may write in the folder can take the lock.
        const int fd = ::open(lockFile.c_str(),
                              O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd < 0) {
            error_ = "Não foi possível abrir " + quoted(lockFile) + ": " + systemText(errno);
            return;
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            error_ = quoted(lockFile) + " não é um arquivo comum";
            return;
        }
        // flock, not fcntl: a lock of the open file, so two opens in one process exclude each other
        // and closing another descriptor of the file never drops it.
        int e = 0;
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                e = 0;
                break;
            }
            e = errno;
            if (e == EINTR) continue;
            // EWOULDBLOCK means another holder has the lock and is retried until the deadline. Any
            // other error ends the loop at once.
            if (e != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (e != 0) {
            ::close(fd);
            // busy_ is set only when the lock was held by another; other errors report the
            // system's text.
            busy_ = e == EWOULDBLOCK;
            error_ = busy_ ? quoted(lockFile) + " está travado por outro programa"
                           : "Não foi possível travar " + quoted(lockFile) + ": " + systemText(e);
            return;
        }
        // The holder before removed the file as it let go: the lock of a removed file is no one's, so
        // the file now under the name is tried.
        struct stat named {};
        // The lock counts only if the name still leads to the same file, with the same device and
        // inode, that was opened and locked.
        if (::lstat(lockFile.c_str(), &named) == 0 && named.st_dev == info.st_dev &&
            named.st_ino == info.st_ino) {
            handle_ = fd;
            path_ = lockFile;
            return;
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline) {
            busy_ = true;
            error_ = quoted(lockFile) + " está travado por outro programa";
            return;
        }
    }
}

void ExclusiveLock::release() {
    if (handle_ == -1) return;
    // Removed while still held, so that no lock file is left in the user's folders; a program that
    // was waiting on it sees that it was removed and takes the lock of the next one. Closing the
    // descriptor drops the lock.
    ::unlink(path_.c_str());
    ::close(static_cast<int>(handle_));
    handle_ = -1;
}

long processId() {
    return static_cast<long>(::getpid());
}

#endif

// Ignores SIGPIPE for the whole process, so a write to a closed pipe fails with EPIPE instead of
// ending the program. It does nothing on Windows.
void ignoreBrokenPipe() {
#ifndef _WIN32
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
#endif
}

}  // namespace simce::platform
