// SPDX-License-Identifier: Proprietary
#include "reports/ArquivosDaGeracao.h"

#include "datapacket/DataPacket.h"

namespace simce::reports {

using datapacket::DataPacket;

std::optional<std::vector<engine::OficioRow>> LeOficio(const std::filesystem::path& programFolder) {
    auto packet = DataPacket::load(programFolder / engine::kOficioFile);
    if (!packet) return std::nullopt;
    return engine::OficioRows(*packet);
}

std::vector<engine::EntidadeRow> LeEntidades(const std::filesystem::path& programFolder) {
    auto packet = DataPacket::load(programFolder / engine::kEntidadeFile);
    if (!packet) return {};
    return engine::EntidadeRows(*packet);
}

std::optional<engine::EtiquetaRow> LeEtiqueta(const std::filesystem::path& programFolder) {
    auto packet = DataPacket::load(programFolder / engine::kEtiquetaFile);
    if (!packet) return std::nullopt;
    std::vector<engine::EtiquetaRow> rows = engine::EtiquetaRows(*packet);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::optional<std::vector<engine::LogRow>> LeLogErros(const std::filesystem::path& programFolder) {
    auto packet = DataPacket::load(programFolder / engine::kLogErrosFile);
    if (!packet) return std::nullopt;
    return engine::ValidationLog::fromDataPacket(*packet);
}

}  // namespace simce::reports
