// SPDX-License-Identifier: Proprietary
// The run request the engine and layout tests start from: entity 1 of municipality 57, the
// prefeitura's responsibility, consolidated, with the program's folder and the output folder in a
// folder of the test's own.
#pragma once

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "engine/Catalog.h"
#include "engine/RunRequest.h"

namespace simce::test {

// A run of `referencia` writing under <root>/saida, with <root>/home as the program's folder (both
// are created); the files ticked are those the reference ticks.
inline engine::RunRequest StandardRequest(const std::filesystem::path& root, int referencia = 1) {
    engine::RunRequest r;
    r.municipio = "57";
    r.entidade = "1";
    r.referencia = referencia;
    r.responsabilidade = 0;
    r.tipoEnvio = 0;
    r.consolidar = true;
    r.pastaSaida = (root / "saida").string();
    r.programFolder = root / "home";
    std::filesystem::create_directories(root / "saida");
    std::filesystem::create_directories(r.programFolder);
    r.selection.setReference(referencia);
    return r;
}

// Ticks exactly the files of `codes` in the catalogue.
inline void TickOnly(engine::RunRequest& r, std::initializer_list<std::string_view> codes) {
    for (const auto& spec : engine::SimFileCatalog::instance().rows())
        r.selection.setItem(spec.code, std::find(codes.begin(), codes.end(), spec.code) != codes.end());
}

}  // namespace simce::test
