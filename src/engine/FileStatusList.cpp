// SPDX-License-Identifier: Proprietary
#include "engine/FileStatusList.h"

#include "funcoes/Funcoes.h"

namespace simce::engine {

const char* FileStatusLegend(FileStatus status) {
    switch (status) {
        case FileStatus::Erro:
            return "Dados incorretos";
        case FileStatus::Sucesso:
            return "Com Sucesso";
        case FileStatus::Preenchendo:
            return "Sendo Preenchido";
        case FileStatus::SemInformacao:
            return "Nenhuma Informação";
        case FileStatus::NaoGerado:
            return "Advertência ou Não Gerado por este Módulo";
    }
    return "";
}

std::string FormataTamanhoKb(std::uintmax_t bytes) {
    std::string text = FormataValor(static_cast<double>(bytes) / 1024.0, 2);
    // Drop the zeros at the end of the decimals, then the point when nothing is left after it.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    for (char& c : text)
        if (c == '.') c = ',';
    return text + " Kb";
}

}  // namespace simce::engine
