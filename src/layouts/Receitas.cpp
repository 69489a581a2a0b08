// SPDX-License-Identifier: Proprietary
#include "layouts/Receitas.h"

namespace simce::layouts {

engine::Finding OrgaoUnidadeReceitaNaoParametrizados(std::string_view valor) {
    return {.coluna = 4,
            .id = "CÓDIGO DO ORGÃO E UNIDADE ORÇAMENTÁRIA",
            .erro = "O CÓDIGO DO ORGÃO E UNIDADE ORÇAMENTÁRIA PRECISA SER PARAMETRIZADO PARA AS RECEITAS",
            .valor = std::string(valor),
            .solucao = "INFORME NO MENU RELACIONAMENTOS > UNIDADE ORÇAMENTÁRIA P/ RECEITAS "};
}

}  // namespace simce::layouts
