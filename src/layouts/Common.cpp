// SPDX-License-Identifier: Proprietary
#include "layouts/Common.h"

#include "funcoes/Funcoes.h"

namespace simce::layouts {

std::optional<std::string> IntegerText(std::string_view text) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed.size() > 18) return std::nullopt;
    for (char c : trimmed)
        if (c < '0' || c > '9') return std::nullopt;
    const auto first = trimmed.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : trimmed.substr(first);
}

engine::Finding OrgaoNaoParametrizado(int coluna, std::string_view solucao) {
    return {.coluna = coluna,
            .id = "CÓDIGO DO ORGÃO",
            .erro = "O CÓDIGO DO ORGÃO PRECISA SER PARAMETRIZADO",
            .valor = std::string(kCampoVazio),
            .solucao = std::string(solucao)};
}

engine::Finding UnidadeNaoParametrizada(int coluna, std::string_view solucao) {
    return {.coluna = coluna,
            .id = "CÓDIGO DA UNIDADE ORÇAMENTÁRIA",
            .erro = "O CÓDIGO DA UNIDADE ORÇAMENTÁRIA PRECISA SER PARAMETRIZADO",
            .valor = std::string(kCampoVazio),
            .solucao = std::string(solucao)};
}

engine::Finding FonteNaoParametrizada(int coluna) {
    return {.coluna = coluna,
            .id = "ESPECIFICAÇÃO DA FONTE",
            .erro = "O CÓDIGO DA FONTE DE RECURSO PRECISA SER PARAMETRIZADO",
            .valor = std::string(kCampoVazio),
            .solucao = std::string(kSolucaoFonte)};
}

engine::Finding UnidadeGestoraNaoParametrizada(int coluna, std::string_view ug) {
    return {.coluna = coluna,
            .id = "CÓDIGO DA UNIDADE GESTORA",
            .erro = "O CÓDIGO DA UNIDADE GESTORA PRECISA SER PARAMETRIZADO",
            .valor = EstaVazio(ug) ? std::string(kCampoVazio) : "VALOR INVÁLIDO: " + std::string(ug),
            .solucao = std::string(kSolucaoUnidadeGestora)};
}

char LetraEntidadeBalancete(const engine::RunValues& values) {
    return values.responsabilidade == engine::Responsabilidade::PR ? 'C' : 'G';
}

std::optional<std::string_view> FragmentoPeriodoPat(std::string_view name, const engine::RunValues& values) {
    if (name != "PERIODO_PAT") return std::nullopt;
    return values.referencia == 1 ? R"sql( AND (M.DATA_MOV <={DATA_FIM}) )sql"
                                  : R"sql( AND (M.DATA_MOV >={DATA_INI} AND M.DATA_MOV <={DATA_FIM}) )sql";
}

}  // namespace simce::layouts
