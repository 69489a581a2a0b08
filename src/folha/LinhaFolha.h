// SPDX-License-Identifier: Proprietary
// One line of a payroll file: the lines of a file, the items of a line and the cleaning of an item
// before it is stored.
//
// A line ends at CR LF, at LF or at a lone CR (some older programs end every line with CR alone);
// the last line may lack its end.
//
// Items are separated by commas only. An item that begins with a double quote (after blanks) runs to
// its closing quote: the quotes go, a doubled quote stands for one, and commas and blanks inside
// stay. Any other item runs to the next comma and loses its blanks (and control characters) at both
// ends. Two commas in a row give an empty item, and a comma at the end of the line a trailing empty
// one. A line break inside an item (a CR or LF between its characters, or anywhere between quotes)
// is an error: written back into a record it would cut the court's line in two.
//
// The functions work on bytes: Windows-1252 and UTF-8 alike, since every byte they look at (comma,
// quote, blanks, control characters) is ASCII.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace simce::folha {

struct ItensDaLinha {
    std::vector<std::string> itens;
    std::string erro;           // why the line cannot be split; empty when it can
    bool excedeLimite = false;  // the line has more items than the limit
    bool ok() const { return erro.empty(); }
};

inline constexpr std::size_t kItensSemLimite = std::numeric_limits<std::size_t>::max();

// Splits a line without its line break. A line of more than `maxItens` items is an error, found as
// soon as the item after the last one allowed begins: the work and the memory of a line are bounded
// by the limit, not by the line's length.
ItensDaLinha DivideLinha(std::string_view linha, std::size_t maxItens = kItensSemLimite);

// A line made only of blanks and control characters.
bool LinhaEmBranco(std::string_view linha);

// An item as the table stores it: its first comma removed (only the first) and blanks and control
// characters trimmed at both ends.
std::string LimpaItem(std::string_view item);

// The lines of a file's bytes, in order, without their ends.
class LinhasDoArquivo {
  public:
    explicit LinhasDoArquivo(std::string_view bytes) : bytes_(bytes) {}
    // The next line and its number (from 1); false after the last one.
    bool proxima(std::string_view& linha, long& numero);
    // Where the line proxima() gave last begins in the bytes.
    std::size_t inicio() const { return inicio_; }

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::size_t inicio_ = 0;
    long numero_ = 0;
};

}  // namespace simce::folha
