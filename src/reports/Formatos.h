// SPDX-License-Identifier: Proprietary
// Text forms the printed reports use: amounts and dates as a Brazilian reader expects them.
#pragma once

#include <string>

#include "funcoes/Date.h"

namespace simce::reports {

// An amount with "." grouping thousands and "," before two decimals; negative amounts get a
// leading "-" (1234.5 -> "1.234,50", -0.5 -> "-0,50").
std::string FormataMoeda(double valor);

// "5 de janeiro de 2016"; empty text for the empty date.
std::string DataPorExtenso(const Date& data);

// "Página 2 de 5".
std::string PaginaDe(int pagina, int total);

}  // namespace simce::reports
