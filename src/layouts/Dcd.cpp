// SPDX-License-Identifier: Proprietary
// Expense documents (.DCD).
#include "layouts/Layouts.h"

namespace simce::layouts {

void AddDcd(engine::LayoutSet& set) { (void)set; }

}  // namespace simce::layouts
