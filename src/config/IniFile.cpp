// SPDX-License-Identifier: Proprietary
// Windows-style INI files on top of SimpleIni. The files are Windows-1252 text with CR LF line
// ends, written "key=value" as the Windows profile functions write them; inside the program the
// values are UTF-8.
#include <SimpleIni.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

#include "config/Settings.h"
#include "funcoes/Funcoes.h"
#include "funcoes/Utf8.h"

namespace simce::config {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

void configure(CSimpleIniA& ini) {
    ini.SetUnicode(false);  // bytes pass untouched; the code page is converted here
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetQuotes(false);
    ini.SetSpaces(false);
    ini.SetAllowKeyOnly(false);
}

// A line break inside a value would end the line on disk and turn the rest into another key.
std::string oneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

// A whole decimal integer, optionally signed and surrounded by blanks.
std::optional<int> parseInt(std::string_view raw) {
    std::string text = Trim(raw);
    if (text.starts_with('+') && !text.starts_with("+-")) text.erase(0, 1);
    int result = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return result;
}

// Drops the section lines that lack their closing bracket. SimpleIni would skip such a line but
// still take the broken name as the current section, moving every key after it out of reach.
std::string withoutBrokenSectionLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string_view line(text.data() + start, end - start);
        const std::size_t first = line.find_first_not_of(" \t");
        const bool broken = first != std::string_view::npos && line[first] == '[' &&
                            line.substr(0, line.find_first_of("\r\n")).find(']') == std::string_view::npos;
        if (!broken) out.append(line);
        start = end;
    }
    return out;
}

bool isValidUtf8(std::string_view text) {
    bool valid = true;
    utf8::forEach(text, [&](const utf8::Char& ch) { valid = valid && ch.valid; });
    return valid;
}

}  // namespace

struct IniFile::Impl {
    CSimpleIniA ini;
    // The file was UTF-8 with a byte order mark and is written back so. A file that starts with
    // those three bytes but is no valid UTF-8 is Windows-1252 text like any other.
    bool utf8 = false;

    Impl() { configure(ini); }
};

IniFile::IniFile() : impl_(std::make_unique<Impl>()) {}
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

bool IniFile::load(const fs::path& file) {
    impl_ = std::make_unique<Impl>();
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    if (fs::is_directory(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    // A NUL byte would end the parse early and lose every key after it.
    std::erase(bytes, '\0');
    std::string text;
    if (bytes.starts_with(kUtf8Bom) && isValidUtf8(std::string_view(bytes).substr(kUtf8Bom.size()))) {
        impl_->utf8 = true;
        text = bytes.substr(kUtf8Bom.size());
    } else {
        text = FromWindows1252(bytes);
    }
    // SimpleIni skips the lines it cannot read (no "=", no closing "]"); it fails only when out of
    // memory.
    return impl_->ini.LoadData(withoutBrokenSectionLines(text)) >= 0;
}

bool IniFile::save(const fs::path& file) const {
    std::string text;
    if (impl_->ini.Save(text) < 0) return false;
    // SimpleIni ends lines with LF on some systems and CR LF on others: make them all CR LF.
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n')
            crlf += "\r\n";
        else
            crlf.push_back(text[i]);
    }
    const std::string bytes = impl_->utf8 ? std::string(kUtf8Bom) + crlf : ToWindows1252(crlf);
    // Written in place (the file is built in memory first), so that the file keeps its owner
    // and permissions in a shared folder.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

std::string IniFile::value(std::string_view section, std::string_view key, std::string_view fallback) const {
    const char* v = impl_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    if (v == nullptr) return std::string(fallback);
    std::string_view text(v);
    // As the Windows profile functions read it: one pair of enclosing quotes is removed.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

bool IniFile::has(std::string_view section, std::string_view key) const {
    return impl_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr) != nullptr;
}

int IniFile::intValue(std::string_view section, std::string_view key, int fallback) const {
    if (!has(section, key)) return fallback;
    return parseInt(value(section, key)).value_or(fallback);
}

bool IniFile::boolValue(std::string_view section, std::string_view key, bool fallback) const {
    if (!has(section, key)) return fallback;
    const std::optional<int> number = parseInt(value(section, key));
    return number ? *number != 0 : fallback;
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
    impl_->ini.SetValue(oneLine(section).c_str(), oneLine(key).c_str(), oneLine(value).c_str());
}

void IniFile::setInt(std::string_view section, std::string_view key, int value) {
    setValue(section, key, std::to_string(value));
}

void IniFile::setBool(std::string_view section, std::string_view key, bool value) {
    setValue(section, key, value ? "1" : "0");
}

}  // namespace simce::config
