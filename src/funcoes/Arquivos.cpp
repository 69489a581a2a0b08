// SPDX-License-Identifier: Proprietary
// File helpers: line count and deletion by mask.
#include <fstream>
#include <system_error>
#include <vector>

#include "funcoes/Funcoes.h"
#include "funcoes/Utf8.h"
#include "platform/Platform.h"

namespace simce {

namespace fs = std::filesystem;

namespace {

char32_t foldAscii(char32_t c) {
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> out;
    utf8::forEach(text, [&](const utf8::Char& ch) { out.push_back(foldAscii(ch.code)); });
    return out;
}

// "*" matches any run of characters, "?" exactly one; letters a-z match either case, as names
// do on the systems the files come from.
bool wildcardMatch(const std::vector<char32_t>& pattern, const std::vector<char32_t>& name) {
    std::size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

bool nameMatches(const std::vector<char32_t>& pattern, const std::vector<char32_t>& name) {
    if (wildcardMatch(pattern, name)) return true;
    // A final ".*" also takes names without an extension ("*.*" is every file).
    const std::size_t k = pattern.size();
    if (k >= 2 && pattern[k - 2] == U'.' && pattern[k - 1] == U'*') {
        bool hasDot = false;
        for (char32_t c : name)
            hasDot = hasDot || c == U'.';
        if (!hasDot) return wildcardMatch(std::vector<char32_t>(pattern.begin(), pattern.end() - 2), name);
    }
    return false;
}

}  // namespace

long ContaLinhas(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    long lines = 0;
    bool pending = false;  // characters after the last line feed
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        const std::streamsize got = in.gcount();
        for (std::streamsize i = 0; i < got; ++i) {
            if (buffer[i] == '\n') {
                ++lines;
                pending = false;
            } else {
                pending = true;
            }
        }
    }
    return lines + (pending ? 1 : 0);
}

int ApagaArquivos(const fs::path& mask) {
    const fs::path folder = mask.has_parent_path() ? mask.parent_path() : fs::path(".");
    const auto pattern = codePoints(platform::pathToUtf8(mask.filename()));
    if (pattern.empty()) return 0;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return 0;
    // Matches are gathered first: removing entries while the folder is being read is left
    // unspecified by some systems.
    std::vector<fs::path> matches;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::directory_entry& entry = *it;
        std::error_code sec;
        // Only ordinary files: no folders, no links, nothing special.
        if (entry.is_symlink(sec) || !entry.is_regular_file(sec)) continue;
        const std::string name = platform::pathToUtf8(entry.path().filename());
        if (name.empty() || name.front() == '.') continue;  // hidden
        if (nameMatches(pattern, codePoints(name))) matches.push_back(entry.path());
    }
    int deleted = 0;
    for (const fs::path& file : matches) {
        std::error_code rec;
        if (fs::remove(file, rec)) ++deleted;
    }
    return deleted;
}

}  // namespace simce
