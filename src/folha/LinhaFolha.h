// SPDX-License-Identifier: Proprietary
// One line of a payroll file: its items and the cleaning of an item before it is stored.
//
// Items are separated by commas only. An item that begins with a double quote (after blanks) runs to
// its closing quote: the quotes go, a doubled quote stands for one, and commas and blanks inside
// stay. Any other item runs to the next comma and loses its blanks (and control characters) at both
// ends. Two commas in a row give an empty item, and a comma at the end of the line a trailing empty
// one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace simce::folha {

struct ItensDaLinha {
    std::vector<std::string> itens;
    std::string erro;  // why the line cannot be split; empty when it can
    bool ok() const { return erro.empty(); }
};

// Splits a line without its line break.
ItensDaLinha DivideLinha(std::string_view linha);

// A line made only of blanks and control characters (a carriage return left by CR LF included).
bool LinhaEmBranco(std::string_view linha);

// An item as the table stores it: its first comma removed (only the first) and blanks and control
// characters trimmed at both ends.
std::string LimpaItem(std::string_view item);

}  // namespace simce::folha
