// SPDX-License-Identifier: Proprietary
#include "layouts/DcdShared.h"

#include "funcoes/Funcoes.h"

namespace simce::layouts {

// Joins the ANO text with the MES text passed through ZerosEsquerda at width 2, so a one-digit
// month such as 3 is meant to follow the year as "03".
std::string MesDe(const db::Row& row) {
    return row.text("ANO") + ZerosEsquerda(2, row.text("MES"));
}

}  // namespace simce::layouts
