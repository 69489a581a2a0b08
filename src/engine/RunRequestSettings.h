// SPDX-License-Identifier: Proprietary
// The one mapping between a run request and the module settings ("TCMCEPARAM.ini"), shared by the
// generation window and "simce gerar", so that both start from the same saved choices and write
// back the same keys.
#pragma once

#include "config/Settings.h"
#include "engine/RunRequest.h"

namespace simce::engine {

// The choices a request starts from: what the window shows as it opens and what "simce gerar" uses
// for the options not given. A saved index outside its list reads as none chosen (reference and
// responsibility) or as "X - Padrão" (send type); the group boxes are the saved ones, then set by
// the saved reference when there is one; the check list follows the boxes. Nothing is zipped.
// Only the choices are set: the program folder and the settings file are the front end's.
RunRequest RequestFromSettings(const config::ModuleSettings& settings);

// `base` with every key the request owns set from it (output folder, municipality, entity, the
// three indexes, "Consolidar" and the group boxes); the other keys keep their values. A send type
// not chosen is written as "X - Padrão" (0).
config::ModuleSettings SettingsFromRequest(const RunRequest& request, config::ModuleSettings base);

}  // namespace simce::engine
