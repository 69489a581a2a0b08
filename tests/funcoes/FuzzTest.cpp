// SPDX-License-Identifier: Proprietary
// Random inputs (seeded, so a failure repeats) through every field function: none may fail, and
// each result keeps the invariants its definition promises.
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "funcoes/ContaExtraTCE.h"
#include "funcoes/Funcoes.h"

namespace simce {
namespace {

// Cases per test; the amount test runs three times as many.
constexpr int kCases = 3000;

// Seeded source of inputs; each test builds its own with a different seed, so every sequence
// repeats from run to run.
class Gen {
  public:
    explicit Gen(unsigned seed) : rng_(seed) {}

    // Gives a value in [0, n); n must be positive, since zero would divide by zero.
    int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    // Text from pieces that matter to the functions: ASCII, signs, blanks and controls, accented
    // letters, other scripts, and malformed or cut UTF-8.
    std::string text() {
        static const std::string pieces[] = {
            "a",
            "Z",
            "0",
            "9",
            " ",
            "  ",
            "-",
            "'",
            "\"",
            "\\",
            "/",
            "\r",
            "\n",
            "\t",
            "\x01",
            ".",
            ",",
            "$",
            "á",
            "Ç",
            "ñ",
            "Ÿ",
            "º",
            "ª",
            "€",
            "✓",
            "😀",
            "\xC3",
            "\xFF",
            "\x80",
            "\xE2\x82",
            "\xED\xA0\x80",
            "\xF4\x90\x80\x80",
            "\xC0\xAF",
            std::string("\0", 1),
            "ZUNK_8",
            "123456789",
        };
        // One text in four has up to 199 pieces and the rest up to 19, so long inputs are tried
        // without making every case slow.
        const int n = pick(4) == 0 ? pick(200) : pick(20);
        std::string out;
        for (int i = 0; i < n; ++i)
            out += pieces[pick(static_cast<int>(std::size(pieces)))];
        return out;
    }

    // One width in ten is an edge value (the ends of int, the values around zero, and either side
    // of kLarguraMaxima); the rest run from -10 to 49.
    int width() {
        static const int special[] = {INT_MIN, -1, 0, 1, INT_MAX, kLarguraMaxima, kLarguraMaxima + 1};
        if (pick(10) == 0) return special[pick(static_cast<int>(std::size(special)))];
        return pick(60) - 10;
    }

    double value() {
        switch (pick(8)) {
            case 0: {
                const double special[] = {std::nan(""),
                                          std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::max(),
                                          std::numeric_limits<double>::denorm_min(),
                                          -0.0,
                                          0.0};
                return special[pick(7)];
            }
            // Raw bits can give NaN, infinities and subnormals as well as ordinary values.
            case 1: {  // any bit pattern
                const std::uint64_t bits = rng_();
                double d;
                std::memcpy(&d, &bits, sizeof d);
                return d;
            }
            case 2:  // cents and half cents
                // An integer in [-1000000, 999999] divided by 200 gives multiples of 0.005 from
                // -5000 to 4999.995, so exact ties between two cents come up often.
                return static_cast<double>(static_cast<std::int64_t>(rng_() % 2000000) - 1000000) / 200.0;
            default:
                // The other five cases in eight scale an integer of up to a million by a power of
                // two from 2^-70 to 2^69, which reaches very small and very large magnitudes
                // exactly.
                return std::ldexp(static_cast<double>(rng_() % 2000001) - 1000000.0, pick(140) - 70);
        }
    }

  private:
    std::mt19937_64 rng_;
};

// An independent check of well-formed UTF-8.
bool validUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes after the lead byte, and cp collects the code
        // point bits.
        int n = 0;
        std::uint32_t cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b >> 5) == 6) {
            n = 1;
            cp = b & 0x1F;
        } else if ((b >> 4) == 14) {
            n = 2;
            cp = b & 0x0F;
        } else if ((b >> 3) == 30) {
            n = 3;
            cp = b & 0x07;
        } else {
            // A continuation byte, or a lead for five or more bytes, cannot start a character.
            return false;
        }
        // The n continuation bytes sit at i+1..i+n, so i+n must still lie inside the string.
        if (i + n >= s.size()) return false;
        for (int k = 1; k <= n; ++k) {
            const unsigned char c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 2) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // minimum[n] is the smallest code point that needs n continuation bytes, so a smaller one
        // is an overlong form; values above 0x10FFFF and the surrogate range D800..DFFF are not
        // characters.
        const std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

// Only upper-case ASCII letters, digits and the listed punctuation pass; the explicit NUL test is
// needed because strchr also finds the terminating NUL of its set, so '\0' would otherwise pass.
bool allAllowedSim(const std::string& s) {
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              std::strchr(" /\\-_()$@%&.", c) != nullptr) ||
            c == '\0')
            return false;
    return true;
}

// The width a padding function can actually reach: nothing for zero or less, and never more than
// kLarguraMaxima.
std::size_t fill(int width) {
    return width <= 0 ? 0 : static_cast<std::size_t>(std::min(width, kLarguraMaxima));
}

TEST(Fuzz, TextFields) {
    Gen g(1);
    for (int i = 0; i < kCases; ++i) {
        const std::string t = g.text();
        const int w = g.width();
        SCOPED_TRACE(testing::PrintToString(t) + " / " + std::to_string(w));

        // CampoTexto always adds quotes, so even an empty field is two bytes; the content between
        // them stays within the reachable width, holds only allowed characters and has no hyphen.
        const std::string campo = CampoTexto(t, w);
        ASSERT_GE(campo.size(), 2u);
        ASSERT_LE(campo.size(), fill(w) + 2);
        ASSERT_EQ(campo.front(), '"');
        ASSERT_EQ(campo.back(), '"');
        const std::string inner = campo.substr(1, campo.size() - 2);
        ASSERT_TRUE(allAllowedSim(inner));
        ASSERT_EQ(inner.find('-'), std::string::npos);

        // LimpaTexto's result must hold no quote, backslash, slash, CR, hyphen or lower-case ASCII
        // letter, and no byte of 32 or below at either end.
        const std::string limpa = LimpaTexto(t);
        for (char c : std::string("'\"\\/\r-"))
            ASSERT_EQ(limpa.find(c), std::string::npos);
        for (char c : limpa)
            ASSERT_FALSE(c >= 'a' && c <= 'z');
        if (!limpa.empty()) {
            ASSERT_GT(static_cast<unsigned char>(limpa.front()), 32);
            ASSERT_GT(static_cast<unsigned char>(limpa.back()), 32);
        }

        const std::string validos = SoCaracteresValidos(t);
        ASSERT_TRUE(allAllowedSim(validos));
        // Applying SoCaracteresValidos a second time changes nothing.
        ASSERT_EQ(SoCaracteresValidos(validos), validos);

        const std::string semAcento = RemoveAcentos(t);
        // RemoveAcentos keeps the length Comprimento reports and leaves its own output as it is.
        ASSERT_EQ(Comprimento(semAcento), Comprimento(t));
        ASSERT_EQ(RemoveAcentos(semAcento), semAcento);
        // Valid UTF-8 in must stay valid out, so every cut must fall between characters; invalid
        // input carries no such promise.
        if (validUtf8(t)) {
            ASSERT_TRUE(validUtf8(semAcento));
            ASSERT_TRUE(validUtf8(limpa));
            ASSERT_TRUE(validUtf8(Direita(t, w)));
            ASSERT_TRUE(validUtf8(SubTexto(t, w, g.width())));
        }
        // UpperCase never changes the byte count.
        ASSERT_EQ(UpperCase(t).size(), t.size());
        (void)EstaVazio(t);
    }
}

TEST(Fuzz, NumberTexts) {
    Gen g(2);
    for (int i = 0; i < kCases; ++i) {
        const std::string t = g.text();
        const int w = g.width();
        SCOPED_TRACE(testing::PrintToString(t) + " / " + std::to_string(w));
        const int len = Comprimento(t);

        const std::string ze = ZerosEsquerda(w, t);
        // Within the limit the result has exactly w characters, or none for a negative w; past the
        // limit the width is capped, but the result may be as long as t when t is longer than the
        // cap.
        if (w <= kLarguraMaxima) {
            ASSERT_EQ(Comprimento(ze), w < 0 ? 0 : w);
        } else {
            ASSERT_LE(static_cast<std::size_t>(Comprimento(ze)), std::max<std::size_t>(fill(w), t.size()));
        }

        const std::string digits = SoNumeros(t);
        ASSERT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);

        // PreencheZeros only adds on the left and never cuts, so t is its tail and its length is
        // the larger of t's length and the reachable width.
        const std::string pz = PreencheZeros(t, w);
        ASSERT_EQ(static_cast<std::size_t>(Comprimento(pz)),
                  std::max(static_cast<std::size_t>(len), fill(w)));
        ASSERT_TRUE(pz.ends_with(t));

        // NumeroZeros keeps only digits and, within the limit, pads or cuts to exactly w.
        const std::string nz = NumeroZeros(t, w);
        ASSERT_EQ(nz.find_first_not_of("0123456789"), std::string::npos);
        if (w <= kLarguraMaxima) {
            ASSERT_EQ(static_cast<int>(nz.size()), w < 0 ? 0 : w);
        }

        if (w <= kLarguraMaxima) {
            ASSERT_EQ(Comprimento(ZerosDireita(w, t)), w < 0 ? 0 : w);
            ASSERT_EQ(Comprimento(TextoLargura(t, w)), w < 0 ? 0 : w);
        }

        // The check digit is always one decimal digit, whatever text comes in.
        const std::string dv = DigitoModulo11(t);
        ASSERT_EQ(dv.size(), 1u);
        ASSERT_TRUE(dv[0] >= '0' && dv[0] <= '9');

        ASSERT_LE(Espacos(w).size(), 255u);
        ASSERT_LE(Comprimento(Replica(w, t)), static_cast<int>(fill(w)));
        ASSERT_LE(Comprimento(Direita(t, w)), std::max(w, 0));
        // Whatever start and length SubTexto gets, it must return a piece of t; Posicao counts
        // from 1 and gives 0 for the empty piece.
        const std::string sub = SubTexto(t, g.width(), w);
        ASSERT_NE(t.find(sub), std::string::npos);
        const int pos = Posicao(sub, t);
        ASSERT_TRUE(sub.empty() ? pos == 0 : pos >= 1);
        (void)TiraEspacos(t);
        (void)TrimDireitaEspacos(t);
        (void)TrimEsquerdaEspacos(t);
        (void)Trim(t);
        // ContaExtraTCE only has to return without failing, for either state and any year text.
        const std::string conta = ContaExtraTCE(t, g.pick(2) ? "CE" : "PI", g.text());
        (void)conta;
    }
}

// The text of FormataValor is the value rounded to the decimals: it differs from the value by at
// most half a unit of the last decimal plus the 18-digit step.
TEST(Fuzz, FormataValorAndArredonda) {
    Gen g(3);
    for (int i = 0; i < kCases * 3; ++i) {
        const double v = g.value();
        const int d = g.pick(30) - 5;
        // Negative decimal counts behave as 0 and counts past 18 as 18.
        const int dd = std::clamp(d, 0, 18);
        const std::string text = FormataValor(v, d);
        SCOPED_TRACE(testing::PrintToString(v) + " / " + std::to_string(d) + " -> " + text);
        if (std::isnan(v)) {
            ASSERT_EQ(text, "NAN");
            continue;
        }
        if (std::isinf(v)) {
            ASSERT_EQ(text, v > 0 ? "INF" : "-INF");
            continue;
        }
        // The minus sign appears exactly when v < 0, so -0.0 prints without one.
        const std::size_t start = text.front() == '-' ? 1 : 0;
        ASSERT_EQ(text.front() == '-', v < 0);
        const std::size_t dot = text.find('.');
        ASSERT_EQ(dot == std::string::npos, dd == 0);
        const std::size_t intEnd = dot == std::string::npos ? text.size() : dot;
        ASSERT_GT(intEnd, start);
        ASSERT_EQ(text.substr(start, intEnd - start).find_first_not_of("0123456789"), std::string::npos);
        // No leading zero unless the whole part is a single digit.
        if (intEnd - start > 1) {
            ASSERT_NE(text[start], '0');
        }
        if (dot != std::string::npos) {
            ASSERT_EQ(text.size() - dot - 1, static_cast<std::size_t>(dd));
            ASSERT_EQ(text.substr(dot + 1).find_first_not_of("0123456789"), std::string::npos);
        }
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        // Half a unit of the last decimal with a hair of relative slack, plus 4e-16 of |v| for the
        // 18-digit step; with d = 2 and v = 1.004 the text may differ by about 0.005.
        const double tolerance = 0.5 * std::pow(10.0, -dd) * (1 + 1e-9) + 4e-16 * std::fabs(v);
        ASSERT_LE(std::fabs(back - v), tolerance);
        // Arredonda must give exactly the number the text reads as, sign of zero included: v =
        // -0.001 with d = 2 prints "-0.00", which reads as -0.0, so Arredonda must return -0.0
        // too.
        const double rounded = Arredonda(v, d);
        ASSERT_TRUE(rounded == back && std::signbit(rounded) == std::signbit(back));

        // For each mask the result is at least as wide as the mask, holds only digits, separators,
        // blanks and a minus, and always has two digits after the comma.
        for (const char* mask : {"##0,00", "###.###.##0,00", "###.###.###.##0,00"}) {
            const std::string shown = ValorMascara(mask, v);
            ASSERT_GE(shown.size(), std::strlen(mask));
            ASSERT_EQ(shown.find_first_not_of(" 0123456789.,-"), std::string::npos);
            ASSERT_EQ(shown.size() - shown.find(',') - 1, 2u);
        }
    }
}

TEST(Fuzz, DatesAndEncodings) {
    Gen g(4);
    for (int i = 0; i < kCases; ++i) {
        // Years come from width(), so they include INT_MIN and INT_MAX; months from -2 to 13 and
        // days from -2 to 32 step past each edge.
        const Date date{g.width(), g.pick(16) - 2, g.pick(35) - 2};
        const std::string full = DataAAAAMMDD(date);
        ASSERT_FALSE(full.empty());
        (void)DataAAAAMM(date);
        // DataAA gives at most two characters for any date, valid or not.
        ASSERT_LE(DataAA(date).size(), 2u);
        (void)date.toDisplay();
        (void)UltimoDiaMes(date.month, date.year);
        if (date.isValid()) {
            ASSERT_EQ(Date::fromSerial(date.serial()), date);
        }
        // Serials reuse the width values; any date fromSerial returns that is not empty must map
        // back to the same serial.
        const long serial = static_cast<long>(g.width());
        const Date back = Date::fromSerial(serial);
        if (!back.isEmpty()) {
            ASSERT_EQ(back.serial(), serial);
        }

        std::string bytes;
        for (int k = g.pick(40); k > 0; --k)
            bytes.push_back(static_cast<char>(g.pick(256)));
        const std::string text = FromWindows1252(bytes);
        ASSERT_TRUE(validUtf8(text));
        // Every byte value must decode to valid UTF-8 and encode back to the same bytes; lossy
        // starts true so the test can see ToWindows1252 set it to false.
        bool lossy = true;
        ASSERT_EQ(ToWindows1252(text, &lossy), bytes);
        ASSERT_FALSE(lossy);
        (void)ToWindows1252(g.text());
        (void)Date::parse(g.text());
    }
}

}  // namespace
}  // namespace simce
