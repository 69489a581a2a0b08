// SPDX-License-Identifier: Proprietary
#include "reports/Formatos.h"

#include <array>

#include "funcoes/Funcoes.h"

namespace simce::reports {

std::string FormataMoeda(double valor) {
    // The rounding is the one of the SIM files, so the letter shows the amounts the files carry.
    std::string text = FormataValor(valor, 2);
    std::string sinal;
    // The sign is taken off before grouping so that no separator lands next to it, and it is put
    // back in front at the end.
    if (!text.empty() && text.front() == '-') {
        sinal = "-";
        text.erase(0, 1);
    }
    const auto ponto = text.find('.');
    const std::string inteiro = text.substr(0, ponto);
    // Text without a "." gets "00" as decimals.
    const std::string decimais = ponto == std::string::npos ? "00" : text.substr(ponto + 1);
    std::string agrupado;
    for (std::size_t i = 0; i < inteiro.size(); ++i) {
        // A "." goes before each digit that has a multiple of three digits after it. From
        // "1234567.50": 1.234.567 plus ",50" gives "1.234.567,50".
        if (i > 0 && (inteiro.size() - i) % 3 == 0) agrupado += '.';
        agrupado += inteiro[i];
    }
    return sinal + agrupado + "," + decimais;
}

std::string DataPorExtenso(const Date& data) {
    static constexpr std::array<const char*, 12> kMeses = {"janeiro",  "fevereiro", "março",    "abril",
                                                           "maio",     "junho",     "julho",    "agosto",
                                                           "setembro", "outubro",   "novembro", "dezembro"};
    // An empty date, or a month outside 1..12, gives empty text instead of indexing past the
    // array; the day is not checked.
    if (data.isEmpty() || data.month < 1 || data.month > 12) return {};
    return std::to_string(data.day) + " de " + kMeses[static_cast<std::size_t>(data.month - 1)] + " de " +
           std::to_string(data.year);
}

std::string PaginaDe(int pagina, int total) {
    return "Página " + std::to_string(pagina) + " de " + std::to_string(total);
}

}  // namespace simce::reports
