// SPDX-License-Identifier: Proprietary
// Texts of the run's messages that both halves of GenerationRun show.
#pragma once

namespace simce::engine {

inline constexpr const char* kAtencao = "Atenção";
inline constexpr const char* kCanceladaTexto = "Operação Cancelada. Verifique os Erros ocorridos.";

}  // namespace simce::engine
