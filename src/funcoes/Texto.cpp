// SPDX-License-Identifier: Proprietary
// The text and number-text field functions. They walk UTF-8 text character by character (see
// Utf8.h for what happens to malformed bytes) and never fail.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "funcoes/Funcoes.h"
#include "funcoes/Utf8.h"

namespace simce {

namespace {

// Width used for filling: negative counts as 0, and no filler grows past kLarguraMaxima.
std::size_t fillWidth(int width) {
    if (width <= 0) return 0;
    return static_cast<std::size_t>(std::min(width, kLarguraMaxima));
}

// Text of ASCII bytes only: every byte is one character, and no accent table entry applies. The
// field functions take a single pass over such text; the results are those of the general steps.
bool isAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

std::string_view firstChars(std::string_view text, int count) {
    if (count <= 0) return {};
    if (isAscii(text)) return text.substr(0, static_cast<std::size_t>(count));
    return text.substr(0, utf8::offsetOf(text, static_cast<std::size_t>(count)));
}

std::string leftFill(std::string_view text, int width, char filler) {
    const std::size_t target = fillWidth(width);
    const std::size_t len = isAscii(text) ? text.size() : utf8::length(text);
    std::string out;
    if (len < target) out.assign(target - len, filler);
    out.append(text);
    return out;
}

// A-Z, digits, space and the eleven signs.
bool isAllowedSim(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    constexpr std::string_view kSigns = " /\\-_()$@%&.";
    return c < 0x80 && c != 0 && kSigns.find(static_cast<char>(c)) != std::string_view::npos;
}

// The accent table, in order: each accented letter of a group becomes the group's plain letter.
constexpr std::pair<std::u32string_view, char> kAccentTable[] = {
    {U"áâãàäå", 'a'}, {U"ÁÂÃÀÄÅ", 'A'}, {U"éêèë", 'e'}, {U"ÉÊÈË", 'E'}, {U"íîìï", 'i'}, {U"ÍÎÌÏ", 'I'},
    {U"óôõòö", 'o'},  {U"ÓÔÕÒÖ", 'O'},  {U"úûùü", 'u'}, {U"ÚÛÙÜ", 'U'}, {U"ç", 'c'},    {U"Ç", 'C'},
    {U"ñ", 'n'},      {U"Ñ", 'N'},      {U"ýÿ", 'y'},   {U"Ý", 'Y'},
};

// The plain letter of a character of the accent table; 0 for any other character.
char plainLetter(char32_t c) {
    if (c < 0xC0 || c > 0xFF) return 0;  // the whole table lies in U+00C0..U+00FF
    for (const auto& [accented, plain] : kAccentTable)
        if (accented.find(c) != std::u32string_view::npos) return plain;
    return 0;
}

// Steps 1 and 2 shared by CampoTexto and LimpaTexto: the listed characters become spaces and every
// hyphen goes (before filtering, so a hyphen never reaches a SIM field).
std::string blankAndDropHyphens(std::string_view text, bool slashToo) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '-') continue;
        if (c == '\'' || c == '"' || c == '\\' || c == '\r' || (slashToo && c == '/')) c = ' ';
        out.push_back(c);
    }
    return out;
}

// Steps 1 to 4 of LimpaTexto (slashToo) or of CampoTexto on ASCII text, in one pass: blanks for the
// listed characters, no hyphen, upper case (removing accents changes nothing), then the bytes up to
// a space cut from both ends.
std::string cleanAscii(std::string_view text, bool slashToo) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '-') continue;
        if (c == '\'' || c == '"' || c == '\\' || c == '\r' || (slashToo && c == '/'))
            c = ' ';
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        out.push_back(c);
    }
    auto low = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t e = out.size();
    while (e > 0 && low(out[e - 1]))
        --e;
    out.resize(e);
    std::size_t b = 0;
    while (b < out.size() && low(out[b]))
        ++b;
    out.erase(0, b);
    return out;
}

// An ASCII byte after the first steps of CampoTexto: -1 for a hyphen (dropped), a space for the
// characters that become blanks, upper case for a-z.
int campoAsciiByte(char c) {
    if (c == '-') return -1;
    if (c == '\'' || c == '"' || c == '\\' || c == '\r') return ' ';
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    return static_cast<unsigned char>(c);
}

}  // namespace

std::string RemoveAcentos(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    utf8::forEach(text, [&](const utf8::Char& ch) {
        if (char plain = ch.valid ? plainLetter(ch.code) : 0)
            out.push_back(plain);
        else
            out.append(ch.bytes);
    });
    return out;
}

std::string UpperCase(std::string_view text) {
    // a-z are single bytes that never occur inside a multi-byte sequence, so bytes will do.
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string Maiusculas(std::string_view text) {
    return UpperCase(text);
}

std::string Trim(std::string_view text) {
    auto low = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t b = 0, e = text.size();
    while (b < e && low(text[b]))
        ++b;
    while (e > b && low(text[e - 1]))
        --e;
    return std::string(text.substr(b, e - b));
}

std::string TrimEsquerdaEspacos(std::string_view text) {
    std::size_t b = 0;
    while (b < text.size() && text[b] == ' ')
        ++b;
    return std::string(text.substr(b));
}

std::string TrimDireitaEspacos(std::string_view text) {
    std::size_t e = text.size();
    while (e > 1 && text[e - 1] == ' ')
        --e;
    return std::string(text.substr(0, e));
}

bool EstaVazio(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

std::string SoCaracteresValidos(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    utf8::forEach(text, [&](const utf8::Char& ch) {
        if (ch.valid && isAllowedSim(ch.code)) out.push_back(static_cast<char>(ch.code));
    });
    return out;
}

namespace {

// The quoted field CampoTexto builds from the characters left after the trim: SIM characters only,
// up to the width; a field whose kept characters are all spaces, however many, is the width in
// blanks.
class CampoEmMontagem {
  public:
    CampoEmMontagem(int width, std::size_t characters)
        : width_(width), limit_(width <= 0 ? 0 : static_cast<std::size_t>(width)) {
        out_.reserve(2 + std::min(limit_, characters));
        out_.push_back('"');
    }
    // False once no later character can change the field (the width is full and it is not blank).
    bool add(char32_t c) {
        if (!isAllowedSim(c)) return true;
        blank_ = blank_ && c == ' ';
        if (kept_ < limit_) {
            out_.push_back(static_cast<char>(c));
            ++kept_;
            return true;
        }
        return blank_;
    }
    std::string finish() {
        if (blank_) {
            out_.resize(1);
            out_.append(fillWidth(width_), ' ');
        }
        out_.push_back('"');
        return std::move(out_);
    }

  private:
    int width_;
    std::size_t limit_;
    std::string out_;
    std::size_t kept_ = 0;
    bool blank_ = true;
};

}  // namespace

std::string CampoTexto(std::string_view text, int width) {
    if (isAscii(text)) {
        // The steps below in one pass over the bytes, straight into the field: the trim skips what
        // the first steps drop or blank, then only SIM characters are kept, up to the width. The
        // field is blank when every kept character is a space, however many there are.
        std::size_t b = 0, e = text.size();
        while (b < e && campoAsciiByte(text[b]) <= 32)
            ++b;
        while (e > b && campoAsciiByte(text[e - 1]) <= 32)
            --e;
        CampoEmMontagem campo(width, e - b);
        for (std::size_t i = b; i < e; ++i) {
            const int c = campoAsciiByte(text[i]);
            if (c >= 0 && !campo.add(static_cast<char32_t>(c))) break;
        }
        return campo.finish();
    }
    // Other text: the same steps in one walk over the characters. Blanking the listed characters
    // maps ASCII bytes to ASCII bytes and leaves the UTF-8 sequences as they are, so it is done on
    // the way; dropping a hyphen can join the bytes around it into one sequence, so hyphens go
    // first. Only ASCII bytes up to a space are trimmed (an accented letter or a character dropped
    // later stops the trim, as in the steps); each character then becomes its plain letter in upper
    // case, and only SIM characters are kept.
    std::string withoutHyphens;
    std::string_view s = text;
    if (s.find('-') != std::string_view::npos) {
        withoutHyphens.reserve(s.size());
        for (char c : s)
            if (c != '-') withoutHyphens.push_back(c);
        s = withoutHyphens;
    }
    auto trimmed = [](char c) { return static_cast<unsigned char>(c) < 0x80 && campoAsciiByte(c) <= 32; };
    std::size_t b = 0, e = s.size();
    while (b < e && trimmed(s[b]))
        ++b;
    while (e > b && trimmed(s[e - 1]))
        --e;
    CampoEmMontagem campo(width, e - b);
    const std::string_view middle = s.substr(b, e - b);
    for (std::size_t pos = 0; pos < middle.size();) {
        char32_t c = static_cast<unsigned char>(middle[pos]);
        if (c < 0x80) {
            c = static_cast<char32_t>(campoAsciiByte(middle[pos]));  // upper case, no hyphen left
            ++pos;
        } else {
            const utf8::Char ch = utf8::next(middle, pos);
            if (!ch.valid) continue;
            const char plain = plainLetter(ch.code);
            if (plain == 0) continue;
            c = static_cast<char32_t>(plain >= 'a' && plain <= 'z' ? plain - 'a' + 'A' : plain);
        }
        if (!campo.add(c)) break;
    }
    return campo.finish();
}

std::string LimpaTexto(std::string_view text) {
    if (isAscii(text)) return cleanAscii(text, true);
    std::string s = blankAndDropHyphens(text, true);
    s = RemoveAcentos(s);
    s = UpperCase(s);
    return Trim(s);
}

std::string ZerosEsquerda(int width, std::string_view text) {
    if (isAscii(text))
        return leftFill(firstChars(cleanAscii(text, true), width), width, '0');  // trimmed already
    const std::string clean = Trim(LimpaTexto(text));
    return leftFill(firstChars(clean, width), width, '0');
}

std::string SoNumeros(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out.push_back(c);
    return out;
}

std::string PreencheZeros(std::string_view text, int width) {
    return leftFill(text, width, '0');
}

std::string ZerosDireita(int width, std::string_view text) {
    std::string out(firstChars(text, width));
    const std::size_t len = utf8::length(out);
    const std::size_t target = fillWidth(width);
    if (len < target) out.append(target - len, '0');
    return out;
}

std::string NumeroZeros(std::string_view text, int width) {
    if (width <= 0) return {};
    const std::string filled = PreencheZeros(SoNumeros(text), width);  // ASCII digits
    const std::size_t keep = std::min(filled.size(), static_cast<std::size_t>(width));
    return filled.substr(filled.size() - keep);
}

std::string TextoLargura(std::string_view text, int width) {
    std::string out(firstChars(text, width));
    const std::size_t len = utf8::length(out);
    const std::size_t target = fillWidth(width);
    if (len < target) out.append(target - len, ' ');
    return out;
}

std::string DigitoModulo11(std::string_view text) {
    const std::string digits = SoNumeros(text);
    const std::uint64_t n = digits.size();
    // Only the sum modulo 11 matters, so it is kept reduced: no overflow on any length.
    std::uint64_t sum = 0;
    for (std::uint64_t i = 1; i <= n; ++i) {
        const std::uint64_t weight = (n - i + 2) % 11;
        sum = (sum + static_cast<std::uint64_t>(digits[i - 1] - '0') * weight) % 11;
    }
    const std::uint64_t result = ((sum * 10) % 11) % 10;
    return std::string(1, static_cast<char>('0' + result));
}

std::string TiraEspacos(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

std::string Espacos(int n) {
    return std::string(static_cast<std::size_t>(std::clamp(n, 0, 255)), ' ');
}

std::string Replica(int n, std::string_view character) {
    if (character.empty()) return {};
    std::size_t pos = 0;
    const std::string_view one = utf8::next(character, pos).bytes;
    std::string out;
    const std::size_t count = fillWidth(n);
    out.reserve(count * one.size());
    for (std::size_t i = 0; i < count; ++i)
        out.append(one);
    return out;
}

std::string Direita(std::string_view text, int n) {
    if (n <= 0) return {};
    const std::size_t len = utf8::length(text);
    if (len <= static_cast<std::size_t>(n)) return std::string(text);
    return std::string(text.substr(utf8::offsetOf(text, len - static_cast<std::size_t>(n))));
}

std::string SubTexto(std::string_view text, int position, int count) {
    if (count <= 0) return {};
    const std::size_t start = position < 1 ? 0 : static_cast<std::size_t>(position) - 1;
    const std::size_t from = utf8::offsetOf(text, start);
    const std::string_view rest = text.substr(from);
    return std::string(rest.substr(0, utf8::offsetOf(rest, static_cast<std::size_t>(count))));
}

int Posicao(std::string_view what, std::string_view text) {
    if (what.empty()) return 0;
    std::size_t pos = 0;
    int index = 1;
    while (pos < text.size()) {
        if (text.substr(pos).starts_with(what)) {
            // The match must also end on a character boundary of `text`.
            std::size_t end = pos;
            while (end < pos + what.size())
                utf8::next(text, end);
            if (end == pos + what.size()) return index;
        }
        utf8::next(text, pos);
        ++index;
    }
    return 0;
}

int Comprimento(std::string_view text) {
    const std::size_t len = utf8::length(text);
    return len > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(len);
}

}  // namespace simce
