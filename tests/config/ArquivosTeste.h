// SPDX-License-Identifier: Proprietary
// Small file helpers for the settings tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace simce::test {

inline void gravaBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string leBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The lines of a file split at CR LF; a bare LF or CR anywhere makes the test fail through
// `bareBreaks`.
inline std::vector<std::string> linhasCrLf(const std::string& bytes, int* bareBreaks = nullptr) {
    std::vector<std::string> lines;
    std::string current;
    int bare = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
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
    if (!current.empty()) lines.push_back(current);
    if (bareBreaks) *bareBreaks = bare;
    return lines;
}

}  // namespace simce::test
