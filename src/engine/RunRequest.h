// SPDX-License-Identifier: Proprietary
// What a front end asks one generation run to do (see RunRequestSettings.h for its mapping to and
// from "TCMCEPARAM.ini").
#pragma once

#include <filesystem>
#include <string>

#include "config/Settings.h"
#include "engine/Selection.h"

namespace simce::engine {

// The choices of the generation window (or of the command line).
struct RunRequest {
    std::string municipio;      // "Cód. Município" as typed
    std::string entidade;       // "Cód. Entidade" as typed
    int referencia = -1;        // index in kReferenciaItens, -1 when none is chosen
    int responsabilidade = -1;  // index in kResponsabilidadeItens
    int tipoEnvio = -1;         // index in kTipoEnvioItens; none chosen means "X - Padrão"
    bool consolidar = true;
    bool zipar = false;
    std::string pastaSaida;               // the folder chosen by the user
    Selection selection;                  // group boxes and check list
    std::filesystem::path programFolder;  // side files
    std::filesystem::path settingsFile;   // "TCMCEPARAM.ini" written at the start of the run; empty: none
    config::ModuleSettings settings;      // what is written there
};

}  // namespace simce::engine
