// SPDX-License-Identifier: Proprietary
// Control file (.CTR).
#include "layouts/Layouts.h"

namespace simce::layouts {

void AddCtr(engine::LayoutSet& set) { (void)set; }

}  // namespace simce::layouts
