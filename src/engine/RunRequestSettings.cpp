// SPDX-License-Identifier: Proprietary
#include "engine/RunRequestSettings.h"

#include <algorithm>

#include "engine/Catalog.h"

namespace simce::engine {

namespace {

// A saved index is kept only when it lies in [0, count); anything else, such as -1 or an index
// past the end of a shorter list, becomes `otherwise`. Example: saved 14 with 13 entries gives
// `otherwise`.
int indexIn(int saved, std::size_t count, int otherwise) {
    return saved >= 0 && saved < static_cast<int>(count) ? saved : otherwise;
}

}  // namespace

RunRequest RequestFromSettings(const config::ModuleSettings& settings) {
    RunRequest r;
    r.municipio = settings.unidade;
    r.entidade = settings.empresa;
    r.referencia = indexIn(settings.referencia, kReferenciaItens.size(), -1);
    r.responsabilidade = indexIn(settings.responsavelEnvio, kResponsabilidadeItens.size(), -1);
    // Unlike reference and responsibility, an out-of-range send type falls back to 0 ("X -
    // Padrão") instead of none chosen.
    r.tipoEnvio = indexIn(settings.tipoEnvio, kTipoEnvioItens.size(), 0);
    r.consolidar = settings.check("Consolidar");
    r.zipar = false;
    r.pastaSaida = settings.caminho;
    // The boxes are restored without a refresh. A saved reference then overrides them through
    // setReference. Without one, the check list is only rebuilt from the restored boxes.
    for (const FileGroup& g : FileGroups())
        r.selection.restoreGroup(g.extension, settings.check(g.extension));
    if (r.referencia >= 0)
        r.selection.setReference(r.referencia);
    else
        r.selection.refreshCheckList();
    return r;
}

config::ModuleSettings SettingsFromRequest(const RunRequest& request, config::ModuleSettings base) {
    base.caminho = request.pastaSaida;
    base.unidade = request.municipio;
    base.empresa = request.entidade;
    base.referencia = request.referencia;
    base.responsavelEnvio = request.responsabilidade;
    // A send type not chosen (-1) is stored as 0.
    base.tipoEnvio = std::max(0, request.tipoEnvio);
    base.setCheck("Consolidar", request.consolidar);
    for (const FileGroup& g : FileGroups())
        base.setCheck(g.extension, request.selection.groupTicked(g.extension));
    return base;
}

}  // namespace simce::engine
