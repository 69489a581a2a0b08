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
// The fiscal documents of the settlements and their items: 602 and 603.
void AddDcdNotas(engine::LayoutSet& set);
// Transfers and extra-budgetary expense: 607, 614 and 615.
void AddDcdExtra(engine::LayoutSet& set);
// The credits: 701 to 705.
void AddCrd(engine::LayoutSet& set);
// Per-diems and transfers received: 805 and 807.
void AddOut(engine::LayoutSet& set);
// Public works and engineering services: 901 to 903.
void AddOse(engine::LayoutSet& set);
// Fixed assets: 980 to 984.
void AddPat(engine::LayoutSet& set);
// Contracts and contracted parties: 511 and 513.
void AddContratos(engine::LayoutSet& set);
// Procurement processes: 501 to 507.
void AddLco(engine::LayoutSet& set);
// The pension scheme: 965 to 974.
void AddRpp(engine::LayoutSet& set);
// Payroll files: 951 to 959.
void AddFolha(engine::LayoutSet& set);

}  // namespace simce::layouts
