// SPDX-License-Identifier: Proprietary
// What the payroll utilities take from the settings files.
#pragma once

#include <filesystem>
#include <string>

namespace simce::folha {

struct ConfiguracaoFolha {
    // The exercise: key "ano" of "Zunk.ini" in the program's folder, the year the database of the
    // exercise is opened for. 0 when it is not four digits; `erroAno` then says so.
    int ano = 0;
    std::string erroAno;
    std::string municipio;                      // UNIDADE of "TCMCEPARAM.ini", the module's municipality code
    std::string pastaFolha;                     // CAMINHOFOLHA: the folder of the last import
    std::string pastaSaida;                     // CAMINHO: the output folder of the generation
    std::filesystem::path arquivoConfiguracao;  // "TCMCEPARAM.ini"
};

ConfiguracaoFolha LeConfiguracaoFolha(const std::filesystem::path& programFolder);

// Keeps the folder of an import in CAMINHOFOLHA; the other keys stay. Empty text when it worked,
// else why not.
std::string GravaPastaFolha(const std::filesystem::path& arquivoConfiguracao, const std::string& pasta);

inline constexpr std::string_view kDiretorioNaoExiste =
    "Diretório informado não existe ou não está acessível, confira antes de continuar.";
inline constexpr std::string_view kSelecioneOMes = "Selecione o Mês de Referência Antes de Continuar!";
inline constexpr std::string_view kFimDaImportacao = "Fim da Importação do(s) Arquivo(s)!";

}  // namespace simce::folha
