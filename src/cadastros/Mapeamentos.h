// SPDX-License-Identifier: Proprietary
// The court's codes written into the accounting database's own tables: the entities' court data
// (TABEMPRESA), the codes of organs (TABPODER), budget units (TABORGAO) and managing units
// (TABUNIDADE), the budget unit of each bank account (DESCON) and the budget unit of the revenue
// (CADCLI.TCECE_REC). No row is created here: each edits rows the accounting database holds, and
// the lists show only what owns budget allocations.
#pragma once

#include <array>
#include <string>

#include "cadastros/Cadastro.h"
#include "cadastros/Gestores.h"

namespace simce::cadastros {

extern const std::array<Opcao, 21> kTiposDeEntidade;  // TIPO_TCE

// The entities' court data; no insert or delete.
class Entidades : public Cadastro {
  public:
    // The list's columns; the first (the key) is not shown.
    enum ColunaDaLista : std::size_t { ColunaEmpresa, ColunaCodMunTce, ColunaNome, ColunaTipoTce, ColunaCgc };
    explicit Entidades(db::Database& base);
    static const DescricaoDeCadastro& descricaoDeEntidades();
    // The powers that own budget allocations (PODER, NOME), for "Selecione o Poder Correspondente:".
    Linhas poderes() const;
};

// The four grid windows.
class CodigosDeOrgaos : public Grade {  // TABPODER.CODTCE
  public:
    explicit CodigosDeOrgaos(db::Database& base);
    static const DescricaoDeGrade& descricaoDaGrade();
};
class CodigosDeUnidadesOrcamentarias : public Grade {  // TABORGAO.CODTCE
  public:
    explicit CodigosDeUnidadesOrcamentarias(db::Database& base);
    static const DescricaoDeGrade& descricaoDaGrade();
};
class CodigosDeUnidadesGestoras : public Grade {  // TABUNIDADE.CODTCE, LEI_NUMERO, DT_LEI
  public:
    explicit CodigosDeUnidadesGestoras(db::Database& base);
    static const DescricaoDeGrade& descricaoDaGrade();
};
class ContasBancarias : public Grade {  // DESCON.ORGAO_TCE, UNIDADE_TCE
  public:
    explicit ContasBancarias(db::Database& base);
    static const DescricaoDeGrade& descricaoDaGrade();
};

// The budget unit that receives the revenue entries: CADCLI.TCECE_REC, the organ's court code and
// the budget unit's court code, two digits each. The name shown is the budget unit's whose court
// codes these are.
class UnidadeDaReceita : public Cadastro {
  public:
    explicit UnidadeDaReceita(db::Database& base);
    static const DescricaoDeCadastro& descricaoDaUnidade();
    // The client row (CADCLI has one); nothing when the table is empty.
    std::optional<Registro> registro() const;
};

// TCECE_REC of a chosen budget unit: each court code reduced to its digits, its last two kept with
// zeros on the left ("1" and "5" give "0105").
std::string CodigoDaReceita(std::string_view poderTce, std::string_view codTce);

}  // namespace simce::cadastros
