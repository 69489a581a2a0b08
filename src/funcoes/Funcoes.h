// SPDX-License-Identifier: Proprietary
// Field formatting and validation functions. Every field of every SIM record is produced by one of
// these. Text is UTF-8 everywhere; "character" means a Unicode code point (an invalid byte of a
// malformed UTF-8 text counts as one character and is never dropped silently by the utilities that
// only copy text). None of them keeps state and none may fail on any input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "funcoes/Date.h"
#include "funcoes/Decimal.h"

namespace simce {

// Fillers (spaces or zeros put in front of or after a value) never make a field longer than this
// many characters, whatever width is asked for; a negative width counts as 0. Cutting to a width
// needs no limit. No record field comes near it.
inline constexpr int kLarguraMaxima = 65535;

// ---- text fields of the SIM records ----

// The standard quoted text field: cleaned, upper case, without accents, cut to `width` characters.
std::string CampoTexto(std::string_view text, int width);
std::string LimpaTexto(std::string_view text);
std::string SoCaracteresValidos(std::string_view text);
std::string RemoveAcentos(std::string_view text);
// True when empty or made only of spaces (code 32).
bool EstaVazio(std::string_view text);

// ---- number fields ----

std::string ZerosEsquerda(int width, std::string_view text);
std::string SoNumeros(std::string_view text);
std::string PreencheZeros(std::string_view text, int width);
std::string ZerosDireita(int width, std::string_view text);
std::string NumeroZeros(std::string_view text, int width);
std::string TextoLargura(std::string_view text, int width);

// Fixed-point text with exactly `decimals` decimals, "." as decimal point, no grouping. The double
// is first written with 18 significant digits, then rounded half away from zero on its decimals.
// Both steps round half away from zero on exact digits. A negative value keeps its sign even when
// it rounds to zero ("-0.00"); negative zero is "0.00". `decimals` is taken within 0..18. Fixed
// notation always, however large the value; NaN and infinities give "NAN", "INF" and "-INF".
std::string FormataValor(double value, int decimals);
// Exact form for values read from NUMERIC columns: gives the same digits as the double form for
// every value that carries at most `decimals` decimals.
std::string FormataValor(const Decimal& value, int decimals);
// The text of FormataValor read back as a number (NaN and infinities are returned unchanged).
double Arredonda(double value, int decimals);
// Brazilian display of a value through a mask such as "###.###.##0,00". NaN and infinities show
// their FormataValor text, blank-filled to the mask's length.
std::string ValorMascara(std::string_view mask, double value);

// ---- date fields (an empty Date is the date 0) ----

std::string DataAAAAMMDD(const Date& date);
std::string DataAAAAMM(const Date& date);
std::string DataAA(const Date& date);
// True when DataAAAAMMDD gives a well-formed field for the date: the empty date ("0") or a valid date
// whose year has four digits (1000 to 9999). Any other date must not reach a record.
bool DataGravavel(const Date& date);
int UltimoDiaMes(int month, int year);

// ---- check digit ----

std::string DigitoModulo11(std::string_view text);

// ---- small text utilities ----

std::string TiraEspacos(std::string_view text);
std::string Espacos(int n);
// The first character of `character` repeated n times (at most kLarguraMaxima).
std::string Replica(int n, std::string_view character);
std::string Direita(std::string_view text, int n);
std::string Maiusculas(std::string_view text);
// Upper-casing of a-z only; every other character is unchanged.
std::string UpperCase(std::string_view text);
// Removes every leading and trailing character whose code is 32 or less.
std::string Trim(std::string_view text);
// Spaces only. The right trim keeps one character of a text made only of spaces.
std::string TrimEsquerdaEspacos(std::string_view text);
std::string TrimDireitaEspacos(std::string_view text);
inline std::string Escolhe(bool flag, std::string_view a, std::string_view b) {
    return std::string(flag ? a : b);
}

// Substring by character position (1-based) and count, clamped to the text: a start before 1 or
// past the end and a negative count never fail and never mean "the whole text".
std::string SubTexto(std::string_view text, int position, int count);
// Position (1-based, in characters) of `what` in `text`, 0 when absent.
int Posicao(std::string_view what, std::string_view text);
// Number of characters (code points) of a UTF-8 text.
int Comprimento(std::string_view text);

// ---- files ----

// Number of lines of a text file; an empty or missing file gives 0. CR LF, LF and a last line
// without a line break all count as one line each; a CR alone does not end a line.
long ContaLinhas(const std::filesystem::path& file);
// Deletes every ordinary file matching the folder-and-name mask ("*" and "?" in the name part;
// a-z match either case; a final ".*" also takes names without extension). Folders, links and
// hidden files (names starting with ".") are not touched. Returns the number of files deleted.
int ApagaArquivos(const std::filesystem::path& mask);

// ---- text encoding ----

// Windows-1252 <-> UTF-8. The five bytes that Windows-1252 leaves undefined (81 8D 8F 90 9D) map to
// the control characters of the same number and back, so a round trip never loses a byte.
std::string FromWindows1252(std::string_view bytes);
// Characters with no Windows-1252 byte become '?'; `lossy` (when given) tells whether that happened.
std::string ToWindows1252(std::string_view utf8, bool* lossy = nullptr);

}  // namespace simce
