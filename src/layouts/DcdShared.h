// SPDX-License-Identifier: Proprietary
// What the expense-document files share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/Database.h"
#include "engine/Layout.h"
#include "funcoes/Decimal.h"

namespace simce::layouts {

// "Month of" a date selected as ANO and MES: the year bare, then the month as zeros 2 (six digits).
std::string MesDe(const db::Row& row);

// An amount of a NUMERIC column in whole cents, rounded half away from zero when the column has
// more than two decimals. Sums of amounts are kept in cents so that totals are exact to the cent.
std::int64_t Centavos(const Decimal& value);
inline double EmReais(std::int64_t centavos) {
    return static_cast<double>(centavos) / 100.0;
}

// The settlement and payment files: 604, 605, 609, 610, 611, 612 and 613.
void AddDcdPagamentos(engine::LayoutSet& set);

}  // namespace simce::layouts
