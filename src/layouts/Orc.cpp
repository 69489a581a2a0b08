// SPDX-License-Identifier: Proprietary
// Budget files (.ORC).
#include "layouts/Layouts.h"

namespace simce::layouts {

void AddOrc(engine::LayoutSet& set) { (void)set; }

}  // namespace simce::layouts
