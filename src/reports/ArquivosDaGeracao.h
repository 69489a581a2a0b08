// SPDX-License-Identifier: Proprietary
// Reading back the tables the last run left in the program's folder, for printing.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/SideTables.h"
#include "engine/ValidationLog.h"

namespace simce::reports {

// The cover-letter rows of "DOC_OFICIO.XML" (ordered by CODIGO, then ORDEM); nothing when the
// file is missing or unreadable.
std::optional<std::vector<engine::OficioRow>> LeOficio(const std::filesystem::path& programFolder);
// The entity rows of "DOC_ENTIDADE.XML"; empty when the file is missing.
std::vector<engine::EntidadeRow> LeEntidades(const std::filesystem::path& programFolder);
// The label row of "DOC_ETIQUETA.XML"; nothing when the file is missing or has no row.
std::optional<engine::EtiquetaRow> LeEtiqueta(const std::filesystem::path& programFolder);
// The findings of "LOG_ERROS.XML"; nothing when the file is missing or unreadable.
std::optional<std::vector<engine::LogRow>> LeLogErros(const std::filesystem::path& programFolder);

}  // namespace simce::reports
