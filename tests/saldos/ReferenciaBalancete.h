// SPDX-License-Identifier: Proprietary
// The expense balance table computed line by line, as a yardstick for the set-based computation: the
// list of budget lines, then for every line twenty small aggregate queries, one per figure, each
// restricted to the line's full key (organ, unit, entity, function, subfunction, programme,
// project/activity, action, category, source group and specification). The twenty statements are
// prepared once and run per line with the key and the dates bound. Kept for the tests and the
// benchmark only: it sends 1 + 20 n queries for n lines.
#pragma once

#include <cstdint>
#include <vector>

#include "db/Database.h"
#include "saldos/BalanceteDespesa.h"

namespace simce::saldos::referencia {

// The table in the list query's order (unordered).
std::vector<LinhaBalancete> QuadroLinhaALinha(db::Database& database, db::Transaction& transaction,
                                              const std::vector<std::int64_t>& entidades, const Date& dataIni,
                                              const Date& dataFim);

// Orders a table by its full key, so that two computations can be compared row by row.
void OrdenaPorChave(std::vector<LinhaBalancete>& quadro);

}  // namespace simce::saldos::referencia
