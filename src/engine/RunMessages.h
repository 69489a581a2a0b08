// SPDX-License-Identifier: Proprietary
// Texts of the run's messages that both halves of GenerationRun show.
#pragma once

namespace simce::engine {

inline constexpr const char* kAtencao = "Atenção";
inline constexpr const char* kCanceladaTexto = "Operação Cancelada. Verifique os Erros ocorridos.";

// Why a run that was asked to zip its files did not: it did not end cleanly, so it skipped the archive.
inline constexpr const char* kZipPuladoCancelada =
    "Os arquivos não foram zipados: a geração foi interrompida antes do fim.\rGere os arquivos novamente para obter o arquivo compactado (.zip).";
inline constexpr const char* kZipPuladoComErros =
    "Os arquivos não foram zipados: a geração terminou com erros.\rCorrija os erros (Visualizar Erros) e gere os arquivos novamente para obter o arquivo compactado (.zip).";
inline constexpr const char* kZipPuladoFalha =
    "Os arquivos não foram zipados: a geração falhou.\rVerifique a mensagem de erro e gere os arquivos novamente para obter o arquivo compactado (.zip).";

}  // namespace simce::engine
