// SPDX-License-Identifier: Proprietary
// Every layout this module generates, by code. One source file per family adds its layouts.
#pragma once

#include "engine/Layout.h"

namespace simce::layouts {

// All layouts, ready for a GenerationRun.
const engine::LayoutSet& All();

// The families.
void AddBas(engine::LayoutSet& set);
void AddOrc(engine::LayoutSet& set);
void AddDcd(engine::LayoutSet& set);
void AddBal(engine::LayoutSet& set);
void AddDcr(engine::LayoutSet& set);
void AddCtr(engine::LayoutSet& set);

}  // namespace simce::layouts
