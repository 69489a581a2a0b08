// SPDX-License-Identifier: Proprietary
// Record lines and layout files: the builder that mirrors the record notation, and the file that takes
// one line at a time (Windows-1252, CR LF).
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "funcoes/Date.h"
#include "funcoes/Decimal.h"

namespace simce::engine {

// A record line under construction. Each call appends one field; fields are joined with ",".
class Record {
  public:
    Record& text(std::string_view value, int width);        // text n: CampoTexto
    Record& zerosText(int width, std::string_view value);   // zeros n, then text n
    Record& zeros(int width, std::string_view value);       // zeros n, bare
    Record& digitsText(std::string_view value, int width);  // digits, then text n
    Record& digits(std::string_view value);                 // digits, bare
    Record& pad(std::string_view value, int width);         // PreencheZeros, bare
    Record& date(const Date& value);                        // DataAAAAMMDD, bare
    Record& value(double value);                            // FormataValor with 2 decimals
    Record& value(const Decimal& value);
    Record& plain(std::string_view value);   // bare, as given
    Record& quoted(std::string_view value);  // between double quotes, as given

    const std::string& line() const { return line_; }
    int fieldCount() const { return fields_; }
    bool empty() const { return fields_ == 0; }
    void clear();

  private:
    void add(std::string_view field);
    std::string line_;
    int fields_ = 0;
};

// Raised when a layout file cannot be created or written; names the file.
class WriteError : public std::runtime_error {
  public:
    WriteError(const std::filesystem::path& file, const std::string& reason);
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
};

// Where the bytes of a layout file go. The file sink is the real one; tests use others.
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // Writes all bytes and pushes them to the operating system; throws WriteError on failure.
    virtual void write(std::string_view bytes) = 0;
    virtual void close() = 0;
};

// When a file sink hands its bytes to the operating system: after every write (one system call
// per record), or in large blocks and then, when the file is closed, everything at once with the
// file synced to the disk. A file is only reported written once it is closed either way (a run
// writes it under a temporary name and renames it then); a failure to write, flush or sync is a
// WriteError naming the file, raised by the write or by close().
enum class FlushPolicy { EveryWrite, AtClose };

class FileSink : public ByteSink {
  public:
    // Creates (truncates) the file.
    explicit FileSink(const std::filesystem::path& file, FlushPolicy policy = FlushPolicy::EveryWrite);
    ~FileSink() override;
    void write(std::string_view bytes) override;
    void close() override;

  private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    FlushPolicy policy_;
};

// One open layout file. Lines are UTF-8 here and Windows-1252 on disk, each followed by CR LF.
class LayoutFile {
  public:
    explicit LayoutFile(std::unique_ptr<ByteSink> sink);
    void writeLine(std::string_view line);
    void close();
    long linesWritten() const { return lines_; }

  private:
    std::unique_ptr<ByteSink> sink_;
    std::string buffer_;
    long lines_ = 0;
};

}  // namespace simce::engine
