// SPDX-License-Identifier: Proprietary
#include "support/Files.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/Platform.h"

namespace simce::test {
namespace {

// Tries up to 100 names under the system temporary folder and throws only when every one fails.
// create_directory returns false for a name that already exists, so two tests never share a
// folder.
std::filesystem::path newFolder() {
    // Shared by every TempDir in the process and bumped on each attempt, so names stay distinct
    // even when the random value and the clock repeat.
    static std::atomic<unsigned> counter{0};
    std::random_device device;
    // Read once, before the loop, so a retry changes only the random part and the counter. Only
    // its last six digits go into the name.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "simce-test-" + std::to_string(device()) + "-" +
                                 std::to_string(stamp % 1000000) + "-" + std::to_string(counter++);
        std::error_code ec;
        // The error_code overload makes a failed attempt return false instead of throwing, so the
        // loop goes on to the next name.
        if (std::filesystem::create_directory(base / name, ec)) return base / name;
    }
    throw std::runtime_error("Não foi possível criar uma pasta temporária em " + platform::pathToUtf8(base));
}

}  // namespace

TempDir::TempDir() : path_(newFolder()) {}

// The error_code overload keeps the destructor from throwing when the folder is already gone or
// something in it cannot be removed.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::operator/(std::string_view name) const {
    return path_ / platform::pathFromUtf8(std::string(name));
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    // A file that cannot be opened yields no characters, so the result is an empty string.
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check so that a failure while flushing the buffered bytes is caught too.
    out.close();
    if (!out) throw std::runtime_error("WriteFile: não foi possível gravar " + platform::pathToUtf8(file));
}

int EntriesIn(const std::filesystem::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

std::vector<std::string> CrLfLines(const std::string& bytes, int* bareBreaks) {
    std::vector<std::string> lines;
    std::string current;
    int bare = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Example: "a\r\nb\nc" gives the lines "a" and "bc" with one bare break. "a\r\n\r\n" gives
        // "a" and "".
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            lines.push_back(current);
            current.clear();
            ++i;
        } else if (bytes[i] == '\r' || bytes[i] == '\n') {
            ++bare;
        } else {
            current.push_back(bytes[i]);
        }
    }
    // Text after the last CR LF is a line only when it is not empty, so a final CR LF adds no
    // empty line.
    if (!current.empty()) lines.push_back(current);
    if (bareBreaks) *bareBreaks = bare;
    return lines;
}

std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    // The window starts 40 bytes before the difference, or at 0 when the difference comes earlier.
    // Example: a difference at byte 100 shows bytes 60 to 139 of each text. Because at never
    // passes the shorter size, substr never throws.
    const std::size_t from = at < 40 ? 0 : at - 40;
    return "first difference at byte " + std::to_string(at) + " of " + std::to_string(a.size()) + " and " +
           std::to_string(b.size()) + ":\n  " + a.substr(from, 80) + "\n  " + b.substr(from, 80);
}

}  // namespace simce::test
