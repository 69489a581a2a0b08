// SPDX-License-Identifier: Proprietary
#include "engine/RecordWriter.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "funcoes/Funcoes.h"
#include "platform/Platform.h"

namespace simce::engine {

void Record::add(std::string_view field) {
    // A comma goes before every field but the first: text "1" then plain "2" gives "1,2"; an empty
    // field still counts, so two empty fields give ",".
    if (fields_ > 0) line_ += ',';
    line_ += field;
    ++fields_;
}

void Record::clear() {
    // Resetting the count as well means the next field has no leading comma.
    line_.clear();
    fields_ = 0;
}

Record& Record::text(std::string_view value, int width) {
    add(CampoTexto(value, width));
    return *this;
}

Record& Record::zerosText(int width, std::string_view value) {
    // Zero-padded to the width first, then fitted to that same width as text.
    add(CampoTexto(ZerosEsquerda(width, value), width));
    return *this;
}

Record& Record::zeros(int width, std::string_view value) {
    add(ZerosEsquerda(width, value));
    return *this;
}

Record& Record::digitsText(std::string_view value, int width) {
    add(CampoTexto(SoNumeros(value), width));
    return *this;
}

Record& Record::digits(std::string_view value) {
    add(SoNumeros(value));
    return *this;
}

Record& Record::pad(std::string_view value, int width) {
    add(PreencheZeros(value, width));
    return *this;
}

Record& Record::date(const Date& value) {
    add(DataAAAAMMDD(value));
    return *this;
}

Record& Record::value(double value) {
    add(FormataValor(value, 2));
    return *this;
}

Record& Record::value(const Decimal& value) {
    add(FormataValor(value, 2));
    return *this;
}

Record& Record::plain(std::string_view value) {
    add(value);
    return *this;
}

Record& Record::quoted(std::string_view value) {
    std::string field;
    // Room for the value plus the two quotes; the value itself goes in unchanged.
    field.reserve(value.size() + 2);
    field += '"';
    field += value;
    field += '"';
    add(field);
    return *this;
}

WriteError::WriteError(const std::filesystem::path& file, const std::string& reason)
    : std::runtime_error("Erro de gravação no arquivo " + platform::pathToUtf8(file) + ": " + reason),
      file_(file) {}

namespace {

// The 64 KiB stdio buffer used by AtClose sinks.
constexpr std::size_t kBlock = 1 << 16;

// Pushes what the operating system holds of the file to the disk. A file that cannot be synced at
// all (a device, some network and FUSE file systems) is no failure of the write: its bytes were all
// taken.
bool syncToDisk(std::FILE* file) {
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    if (::fsync(::fileno(file)) == 0) return true;
    // These errno values mean the file cannot be synced at all, which counts as success.
    return errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP;
#endif
}

}  // namespace

FileSink::FileSink(const std::filesystem::path& file, FlushPolicy policy) : path_(file), policy_(policy) {
    // Opened "wb", so an existing file is truncated; a failure names the file with strerror's
    // reason.
    file_ = platform::openFile(file, "wb");
    if (file_ == nullptr) throw WriteError(file, std::strerror(errno));
    // Only AtClose changes the buffering; EveryWrite keeps the default and flushes after each
    // write instead.
    if (policy_ == FlushPolicy::AtClose) std::setvbuf(file_, nullptr, _IOFBF, kBlock);
}

FileSink::~FileSink() {
    if (file_ != nullptr) std::fclose(file_);
}

void FileSink::write(std::string_view bytes) {
    if (file_ == nullptr) throw WriteError(path_, "arquivo fechado");
    // Cleared so a failure that sets no errno reports "falha de escrita" rather than a stale
    // reason.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
        (policy_ == FlushPolicy::EveryWrite && std::fflush(file_) != 0))
        throw WriteError(path_, errno != 0 ? std::strerror(errno) : "falha de escrita");
}

void FileSink::close() {
    if (file_ == nullptr) return;
    std::FILE* f = file_;
    // Nulled before anything can throw, so the destructor or a second close never closes the
    // stream again.
    file_ = nullptr;
    errno = 0;
    if (policy_ == FlushPolicy::AtClose && (std::fflush(f) != 0 || !syncToDisk(f))) {
        // Kept before fclose, which may change errno.
        const int error = errno;
        std::fclose(f);
        throw WriteError(path_, error != 0 ? std::strerror(error) : "falha de escrita");
    }
    // EveryWrite reaches only this check, so a failing fclose is still a WriteError.
    if (std::fclose(f) != 0) throw WriteError(path_, std::strerror(errno));
}

LayoutFile::LayoutFile(std::unique_ptr<ByteSink> sink) : sink_(std::move(sink)) {}

void LayoutFile::writeLine(std::string_view line) {
    // buffer_ is reused across lines; the UTF-8 line is converted to Windows-1252 before the CR LF
    // is added.
    buffer_ = ToWindows1252(line);
    buffer_ += "\r\n";
    sink_->write(buffer_);
    // Counted only after the sink accepted the line, so a failed write is not included in
    // linesWritten.
    ++lines_;
}

void LayoutFile::close() {
    if (sink_) sink_->close();
}

}  // namespace simce::engine
