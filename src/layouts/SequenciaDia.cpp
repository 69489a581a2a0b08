// SPDX-License-Identifier: Proprietary
#include "layouts/SequenciaDia.h"

#include <string>

#include "funcoes/Funcoes.h"

namespace simce::layouts {

namespace {

// The last date numbered in this file's store and its count; `lido` stays false until the first
// call, so a fresh store never matches and its first record always gets 1.
struct UltimoDia {
    bool lido = false;
    std::string data;  // as the record writes it
    int numero = 0;
};

}  // namespace

int SequenciaDoDia(engine::LayoutContext& c, const Date& data) {
    UltimoDia& ultimo = c.scratch<UltimoDia>();
    const std::string texto = DataAAAAMMDD(data);
    // Dates are compared as the record writes them, so two dates that print the same count as one
    // day.
    if (ultimo.lido && ultimo.data == texto)
        ++ultimo.numero;
    else
        ultimo = UltimoDia{.lido = true, .data = texto, .numero = 1};
    return ultimo.numero;
}

}  // namespace simce::layouts
