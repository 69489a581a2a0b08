// SPDX-License-Identifier: Proprietary
// Windows-style INI files on top of SimpleIni. The files are Windows-1252 text with CR LF line
// ends, written "key=value" as the Windows profile functions write them; inside the program the
// values are UTF-8.
#include <SimpleIni.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "config/Settings.h"
#include "funcoes/Funcoes.h"
#include "funcoes/Utf8.h"
#include "platform/Platform.h"

namespace simce::config {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

void configure(CSimpleIniA& ini) {
    ini.SetUnicode(false);  // bytes pass untouched; the code page is converted here
    // A key written twice keeps both values, so that the first can win as the Windows profile
    // functions read it (SimpleIni alone would keep the last).
    ini.SetMultiKey(true);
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

// A later section of a name already seen is renamed to a name no lookup asks for, so that the
// first section of a name wins as the Windows profile functions read it (SimpleIni alone would merge
// the two), while its lines are still written back where they were. The hidden name starts with
// kHiddenMark, which restoreHiddenSections takes out again.
constexpr std::string_view kHiddenMark = "\x01";

std::string foldedName(std::string_view name) {
    std::string out = Trim(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Prepares the text for SimpleIni: drops the section lines that lack their closing bracket
// (SimpleIni would skip such a line but still take the broken name as the current section, moving
// every key after it out of reach) and hides the later sections of a repeated name.
std::string prepared(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::vector<std::string> seen;
    int hidden = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string_view line(text.data() + start, end - start);
        start = end;
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] != '[') {
            out.append(line);
            continue;
        }
        const std::string_view content = line.substr(0, line.find_first_of("\r\n"));
        const std::size_t close = content.find(']', first);
        if (close == std::string_view::npos) continue;  // broken: dropped
        const std::string_view name = content.substr(first + 1, close - first - 1);
        const std::string folded = foldedName(name);
        if (std::find(seen.begin(), seen.end(), folded) == seen.end()) {
            seen.push_back(folded);
            out.append(line);
            continue;
        }
        out.append(line.substr(0, first + 1));
        out.append(kHiddenMark);
        out.append(std::to_string(++hidden));
        out.append(kHiddenMark);
        out.append(line.substr(first + 1));
    }
    return out;
}

// Gives the hidden sections their own names again.
std::string restoreHiddenSections(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string_view line(text.data() + start, end - start);
        start = end;
        const std::string mark = "[" + std::string(kHiddenMark);
        if (line.starts_with(mark)) {
            const std::size_t second = line.find(kHiddenMark, mark.size());
            if (second != std::string_view::npos) {
                out.push_back('[');
                out.append(line.substr(second + kHiddenMark.size()));
                continue;
            }
        }
        out.append(line);
    }
    return out;
}

// UTF-16 text after its byte order mark (little or big endian) as UTF-8; nothing when it is not
// UTF-16 (an odd number of bytes, a surrogate without its pair).
std::optional<std::string> fromUtf16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t code = unit(i);
        if (code >= 0xDC00 && code <= 0xDFFF) return std::nullopt;
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 2 >= bytes.size()) return std::nullopt;
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        utf8::append(out, code);
    }
    return out;
}

std::string toUtf16(std::string_view text, bool bigEndian) {
    std::string out;
    out.reserve(text.size() * 2 + 2);
    auto unit = [&](char32_t u) {
        const char hi = static_cast<char>(u >> 8 & 0xFF), lo = static_cast<char>(u & 0xFF);
        out.push_back(bigEndian ? hi : lo);
        out.push_back(bigEndian ? lo : hi);
    };
    unit(0xFEFF);
    utf8::forEach(text, [&](const utf8::Char& ch) {
        const char32_t code = ch.valid ? ch.code : 0xFFFD;
        if (code >= 0x10000) {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
    });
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
    // those three bytes but is no valid UTF-8 is Windows-1252 text like any other. A file with the
    // byte order mark of UTF-16 (as Notepad saves "Unicode") is read and written back in UTF-16 of
    // the same byte order.
    enum class Encoding { Windows1252, Utf8, Utf16Le, Utf16Be };
    Encoding encoding = Encoding::Windows1252;

    Impl() { configure(ini); }
};

IniFile::IniFile() : impl_(std::make_unique<Impl>()) {}
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

platform::FileOutcome IniFile::load(const fs::path& file) {
    impl_ = std::make_unique<Impl>();
    platform::FileRead read = platform::readRegularFile(file);
    if (read.problem == platform::ReadProblem::Missing) return {};
    if (!read.ok()) return {read.reason};
    std::string& bytes = read.bytes;
    std::string text;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        const bool bigEndian = bytes[0] == '\xFE';
        std::optional<std::string> decoded = fromUtf16(std::string_view(bytes).substr(2), bigEndian);
        // Not UTF-16 after all: left alone, and never written over (a save reads it first).
        if (!decoded)
            return {"Não foi possível ler " + platform::pathToUtf8(file) +
                    ": começa como texto UTF-16 mas não é UTF-16 válido; o arquivo não será alterado. "
                    "Salve-o de novo no Bloco de Notas (como ANSI ou Unicode)."};
        impl_->encoding = bigEndian ? Impl::Encoding::Utf16Be : Impl::Encoding::Utf16Le;
        text = std::move(*decoded);
    } else if (bytes.starts_with(kUtf8Bom) && isValidUtf8(std::string_view(bytes).substr(kUtf8Bom.size()))) {
        impl_->encoding = Impl::Encoding::Utf8;
        text = bytes.substr(kUtf8Bom.size());
    } else {
        text = FromWindows1252(bytes);
    }
    // A NUL byte would end the parse early and lose every key after it.
    std::erase(text, '\0');
    // SimpleIni skips the lines it cannot read (no "=", no closing "]"); it fails only when out of
    // memory.
    if (impl_->ini.LoadData(prepared(text)) < 0)
        return {"Não foi possível ler " + platform::pathToUtf8(file) + ": memória insuficiente"};
    return {};
}

platform::FileOutcome IniFile::save(const fs::path& file) const {
    std::string saved;
    if (impl_->ini.Save(saved) < 0)
        return {"Não foi possível gravar " + platform::pathToUtf8(file) + ": memória insuficiente"};
    const std::string text = restoreHiddenSections(saved);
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
    std::string bytes;
    switch (impl_->encoding) {
        case Impl::Encoding::Windows1252:
            bytes = ToWindows1252(crlf);
            break;
        case Impl::Encoding::Utf8:
            bytes = std::string(kUtf8Bom) + crlf;
            break;
        case Impl::Encoding::Utf16Le:
        case Impl::Encoding::Utf16Be:
            bytes = toUtf16(crlf, impl_->encoding == Impl::Encoding::Utf16Be);
            break;
    }
    // Through a temporary file and a rename: a failed write leaves the old file whole. The new file
    // takes the owner and permissions of the old one, which matter in a shared folder.
    return platform::writeFileAtomically(file, bytes, platform::NewFilePermissions::KeepExisting);
}

const char* IniFile::firstValue(std::string_view section, std::string_view key) const {
    CSimpleIniA::TNamesDepend values;
    if (!impl_->ini.GetAllValues(std::string(section).c_str(), std::string(key).c_str(), values))
        return nullptr;
    values.sort(CSimpleIniA::Entry::LoadOrder());
    return values.empty() ? nullptr : values.front().pItem;
}

std::string IniFile::value(std::string_view section, std::string_view key, std::string_view fallback) const {
    const char* v = firstValue(section, key);
    if (v == nullptr) return std::string(fallback);
    std::string_view text(v);
    // As the Windows profile functions read it: one pair of enclosing quotes is removed.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

bool IniFile::has(std::string_view section, std::string_view key) const {
    return firstValue(section, key) != nullptr;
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
    // As the Windows profile functions write it: the first of a repeated key takes the value and
    // keeps its spelling and place; the later ones stay as they are (and still read as the first).
    // Without multiple keys SimpleIni updates the first entry of the name instead of adding one.
    impl_->ini.SetMultiKey(false);
    impl_->ini.SetValue(oneLine(section).c_str(), oneLine(key).c_str(), oneLine(value).c_str());
    impl_->ini.SetMultiKey(true);
}

void IniFile::setInt(std::string_view section, std::string_view key, int value) {
    setValue(section, key, std::to_string(value));
}

void IniFile::setBool(std::string_view section, std::string_view key, bool value) {
    setValue(section, key, value ? "1" : "0");
}

}  // namespace simce::config
