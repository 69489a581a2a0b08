// SPDX-License-Identifier: Proprietary
#include "layouts/Receitas.h"

#include "funcoes/Funcoes.h"
#include "layouts/Common.h"

namespace simce::layouts {

// Both failing cases of VerificaOrgaoUnidadeReceita report this finding at column 4. Only valor
// differs between them: the empty-field text, or "VALOR INVÁLIDO: " followed by the value.
engine::Finding OrgaoUnidadeReceitaNaoParametrizados(std::string_view valor) {
    return {.coluna = 4,
            .id = "CÓDIGO DO ORGÃO E UNIDADE ORÇAMENTÁRIA",
            .erro = "O CÓDIGO DO ORGÃO E UNIDADE ORÇAMENTÁRIA PRECISA SER PARAMETRIZADO PARA AS RECEITAS",
            .valor = std::string(valor),
            .solucao = "INFORME NO MENU RELACIONAMENTOS > UNIDADE ORÇAMENTÁRIA P/ RECEITAS "};
}

void VerificaOrgaoUnidadeReceita(engine::LayoutContext& c) {
    // Trimming first means that surrounding blanks neither fail the length test nor appear in the
    // reported value.
    const std::string rec = Trim(c.values().tceceRec);
    // The code is accepted only when it has exactly four characters and SoNumeros leaves it
    // unchanged. For example, a three-character value fails on length alone.
    const bool valido = rec.size() == 4 && SoNumeros(rec) == rec;
    if (!valido)
        c.error(OrgaoUnidadeReceitaNaoParametrizados(rec.empty() ? std::string(kCampoVazio)
                                                                 : "VALOR INVÁLIDO: " + rec));
}

}  // namespace simce::layouts
