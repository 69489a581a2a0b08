// SPDX-License-Identifier: Proprietary
#include "folha/ConfiguracaoFolha.h"

#include "config/Settings.h"
#include "funcoes/Funcoes.h"

namespace simce::folha {

// The year comes from Zunk.ini, found from the program folder. The municipality and the folders
// come from the module file that the host settings name.
ConfiguracaoFolha LeConfiguracaoFolha(const std::filesystem::path& programFolder) {
    ConfiguracaoFolha out;
    const config::HostSettings inicial =
        config::HostSettings::load(config::LocalizaArquivo(programFolder, "ZUNK.INI"));
    const std::string ano = Trim(inicial.ano);
    // The year names the files and goes into the month compared in every statement: four digits
    // only.
    if (ano.size() == 4 && SoNumeros(ano) == ano)
        out.ano = std::stoi(ano);
    else
        out.erroAno =
            "O ano do exercício (chave \"ano\" de Zunk.ini) não está informado ou não tem quatro dígitos: \"" +
            ano + "\".";
    const config::HostSettings host = config::HostSettings::load(config::HostSettingsFile());
    // The module file's path is kept so that GravaPastaFolha later writes to the same file.
    out.arquivoConfiguracao = config::ModuleSettingsFile(host);
    const config::ModuleSettings modulo = config::ModuleSettings::load(out.arquivoConfiguracao);
    out.municipio = Trim(modulo.unidade);
    out.pastaFolha = modulo.caminhoFolha;
    out.pastaSaida = modulo.caminho;
    return out;
}

std::string GravaPastaFolha(const std::filesystem::path& arquivoConfiguracao, const std::string& pasta) {
    // Only caminhoFolha is set, on a fresh ModuleSettings. The returned error text is empty on
    // success.
    config::ModuleSettings modulo;
    modulo.caminhoFolha = pasta;
    return modulo.saveCaminhoFolha(arquivoConfiguracao).error;
}

}  // namespace simce::folha
