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

// "Month of" a date selected as ANO and MES: the year bare, then the month as zeros 2 (six digits).
std::string MesDe(const db::Row& row);

// The settlement and payment files: 604, 605, 609, 610, 611, 612 and 613.
void AddDcdPagamentos(engine::LayoutSet& set);

}  // namespace simce::layouts
