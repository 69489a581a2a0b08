// SPDX-License-Identifier: Proprietary
// What the expense-document files share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/Database.h"
#include "engine/Layout.h"
#include "funcoes/Decimal.h"  // Centavos, EmReais

namespace simce::layouts {

// Where the user corrects a commitment, its dates included; the settlement, payment and apportionment
// dates are corrected in the same module.
inline constexpr std::string_view kSolucaoEmpenho = "INFORME NO MODULO \"CONTAS\" > DESPESAS > EMPENHO.";

// The date of the commitment, selected as `column`: field 6 of the files that name their commitment.
std::string DataDoEmpenho(engine::LayoutContext& c, const db::Row& row, std::string_view column);

// The settlement and payment files: 604, 605, 609, 610, 611, 612 and 613.
void AddDcdPagamentos(engine::LayoutSet& set);

}  // namespace simce::layouts
