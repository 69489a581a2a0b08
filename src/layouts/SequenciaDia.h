// SPDX-License-Identifier: Proprietary
// The number of a record within its day, for the files that number their entries per date (the
// credit files and the financial transfers).
#pragma once

#include "engine/Layout.h"
#include "funcoes/Date.h"

namespace simce::layouts {

// 1 for the first record of the file and for a record whose date differs from the record before it,
// one more than the record before for the same date. Only neighbours are compared, so a date that
// comes back after another one starts again at 1. Kept in the file's store.
int SequenciaDoDia(engine::LayoutContext& c, const Date& data);

}  // namespace simce::layouts
