// SPDX-License-Identifier: Proprietary
#include "cadastros/Mapeamentos.h"

#include "funcoes/Funcoes.h"

namespace simce::cadastros {

// The codes are text and skip numbers (10 is followed by 20, 33 by 40, 42 by 90), so a TIPO_TCE
// value is matched against these strings exactly, never by its position in the array.
const std::array<Opcao, 21> kTiposDeEntidade = {{
    {"0", "PREFEITURA MUNICIPAL"},
    {"1", "GABINETE DO PREFEITO"},
    {"2", "CÂMARA MUNICIPAL"},
    {"3", "SECRETARIA MUNICIPAL"},
    {"4", "FUNDO ESPECIAL"},
    {"5", "AUTARQUIA"},
    {"6", "FUNDAÇÃO PÚBLICA"},
    {"7", "INSTITUTO DE PREVIDÊNCIA"},
    {"8", "EMPRESA PÚBLICA"},
    {"9", "SOCIEDADE DE ECONOMIA MISTA"},
    {"10", "PROCURADORIA MUNICIPAL"},
    {"20", "SUBSECRETARIA"},
    {"30", "COORDENADORIA"},
    {"31", "DIRETORIA"},
    {"32", "DEPARTAMENTO"},
    {"33", "DIVISÃO"},
    {"40", "CÉLULA"},
    {"41", "NÚCLEO"},
    {"42", "CENTRO"},
    {"90", "OUTRAS UNIDADES ADMINISTRATIVAS"},
    {"99", "RESERVA DE CONTINGÊNCIA"},
}};

namespace {

// ---- entities ----

constexpr std::array<Campo, 12> kCamposEntidade = {{
    {"EMPRESA", "Entidade", TipoCampo::Inteiro, 0, true},
    {"CODMUNTCE", "Cod. Município", TipoCampo::Inteiro},
    {"TIPO_TCE", "Tipo de Entidade", TipoCampo::Inteiro},
    {"CGC", "CNPJ do Orgão", TipoCampo::Texto, 18},
    {"NOME", "Nome do Orgão", TipoCampo::Texto, 80},
    {"ENDERECO", "Endereço do Orgão", TipoCampo::Texto, 60},
    {"BAIRRO", "Bairro do Orgão", TipoCampo::Texto, 60},
    {"CEP", "CEP do Orgão", TipoCampo::Texto, 9},
    {"FONE", "Fone do Orgão", TipoCampo::Texto, 15},
    {"FAX", "Fax do Orgão", TipoCampo::Texto, 15},
    {"EMAIL_EMPRESA", "Email do Orgão", TipoCampo::Texto, 100},
    {"PODER", "Poder", TipoCampo::Texto, 2},
}};

// The list keeps its own condition inside a derived table, so that the search's WHERE follows it.
constexpr std::string_view kListaEntidades = R"sql(SELECT E.EMPRESA, E.CODMUNTCE, E.NOME, E.TIPO_TCE, E.CGC
FROM (
  SELECT DISTINCT X.EMPRESA, X.CODMUNTCE, X.NOME, X.TIPO_TCE, X.CGC
  FROM TABEMPRESA X
  INNER JOIN DESDIS D ON D.EMPRESA = X.EMPRESA
  WHERE D.EXTRA = 'N'
) E)sql";

// The order must match Entidades::ColunaDaLista, since an Ordem holds an index into this array:
// ColunaNome is index 2, so the initial order sorts by E.NOME. Each expression uses the derived
// table's alias E, which is also the alias the search's WHERE and ORDER BY refer to.
constexpr std::array<Coluna, 5> kColunasEntidade = {{
    {"EMPRESA", "E.EMPRESA"},
    {"CODMUNTCE", "E.CODMUNTCE"},
    {"NOME", "E.NOME"},
    {"TIPO_TCE", "E.TIPO_TCE"},
    {"CGC", "E.CGC"},
}};

// ---- grids ----

constexpr std::array<Campo, 3> kCamposPoder = {{
    {"PODER", "Poder", TipoCampo::Texto, 2, true},
    {"CODTCE", "OR TCM", TipoCampo::Texto, 2},
    {"NOME", "Nome", TipoCampo::Texto, 60, false, false},
}};

constexpr std::array<Campo, 5> kCamposOrgao = {{
    {"PODER", "Poder", TipoCampo::Texto, 2, true},
    {"ORGAO", "Orgão", TipoCampo::Texto, 2, true},
    {"PODERTCE", "OR TCM", TipoCampo::Texto, 2, false, false},
    {"CODTCE", "UO TCM", TipoCampo::Texto, 2},
    {"NOME", "Nome", TipoCampo::Texto, 60, false, false},
}};

// PODERTCE and ORGAOTCE come from the joined TABPODER and TABORGAO (aliased in the grid query),
// shown beside the managing unit's own CODTCE; only the fields read from TABUNIDADE itself are the
// unit's.
constexpr std::array<Campo, 9> kCamposUnidade = {{
    {"PODER", "Poder", TipoCampo::Texto, 2, true},
    {"ORGAO", "Orgão", TipoCampo::Texto, 2, true},
    {"UNIDADE", "Unidade", TipoCampo::Texto, 2, true},
    {"NOME", "Nome", TipoCampo::Texto, 60, false, false},
    {"CODTCE", "UG TCM", TipoCampo::Texto, 10},
    {"PODERTCE", "OR TCM", TipoCampo::Texto, 2, false, false},
    {"ORGAOTCE", "UO TCM", TipoCampo::Texto, 2, false, false},
    {"LEI_NUMERO", "Nº Lei", TipoCampo::Inteiro},
    {"DT_LEI", "Data Lei", TipoCampo::Data},
}};

// DESCRICAO is the query's alias for DESCON.RECUR, and NOME is the entity's name from the joined
// TABEMPRESA, so neither is a DESCON column of that name.
constexpr std::array<Campo, 12> kCamposConta = {{
    {"ORGAO_TCE", "OR", TipoCampo::Texto, 3},
    {"UNIDADE_TCE", "UO", TipoCampo::Texto, 2},
    {"BANCO", "Banco", TipoCampo::Texto, 4, false, false},
    {"AGENCIA", "Agência", TipoCampo::Texto, 20, false, false},
    {"CONTA", "Conta", TipoCampo::Texto, 12, true},
    {"DTLAN", "Data", TipoCampo::Data, 0, false, false},
    {"SALDOINICIAL", "Saldo Inicial", TipoCampo::Texto, 0, false, false},
    {"TIPO", "Tipo", TipoCampo::Texto, 2, false, false},
    {"BALCO", "Conta Contábil", TipoCampo::Texto, 20, false, false},
    {"DESCRICAO", "Descrição", TipoCampo::Texto, 255, false, false},
    {"EMPRESA", "Entidade", TipoCampo::Inteiro, 0, false, false},
    {"NOME", "Nome da Entidade", TipoCampo::Texto, 80, false, false},
}};

// ---- revenue unit ----

constexpr std::array<Campo, 4> kCamposReceita = {{
    {"CGC", "CNPJ", TipoCampo::Texto, 18, true},
    {"CLNT1", "Cliente", TipoCampo::Texto, 80, false, false},
    {"TCECE_REC", "Unidade Orçamentária TCM", TipoCampo::Texto, 10},
    {"NOME", "Unidade Orçamentária", TipoCampo::Texto, 60, false, false},
}};

// The name is looked up by the court codes the value holds (organ, then budget unit), the same way
// the generation run reads the value.
constexpr std::string_view kConsultaReceita = R"sql(SELECT C.CGC, C.CLNT1, C.TCECE_REC,
  (SELECT FIRST 1 O.NOME
   FROM TABORGAO O
   INNER JOIN TABPODER P ON P.PODER = O.PODER
   WHERE LPAD(TRIM(P.CODTCE), 2, '0') = SUBSTRING(C.TCECE_REC FROM 1 FOR 2)
     AND LPAD(TRIM(O.CODTCE), 2, '0') = SUBSTRING(C.TCECE_REC FROM 3 FOR 2)
   ORDER BY O.PODER, O.ORGAO) AS NOME
FROM CADCLI C)sql";

}  // namespace

// The description is a function-local static, built on the first call and shared by every instance
// afterwards.
Entidades::Entidades(db::Database& base) : Cadastro(base, descricaoDeEntidades()) {}

// The code search binds E.EMPRESA and the description search matches E.NOME with LIKE; both refer
// to the outer alias of kListaEntidades. The single row is read by binding EMPRESA as the one
// parameter.
const DescricaoDeCadastro& Entidades::descricaoDeEntidades() {
    static const DescricaoDeCadastro d{
        .tabela = {"TABEMPRESA", kCamposEntidade},
        .consultaRegistro =
            R"sql(SELECT E.EMPRESA, E.CODMUNTCE, E.TIPO_TCE, E.CGC, E.NOME, E.ENDERECO, E.BAIRRO, E.CEP, E.FONE, E.FAX, E.EMAIL_EMPRESA, E.PODER
FROM TABEMPRESA E
WHERE E.EMPRESA = ?)sql",
        .lista = {kListaEntidades, kColunasEntidade, "E.EMPRESA", "E.NOME"},
        .ordemInicial = {ColunaNome, false},
    };
    return d;
}

// DISTINCT is needed because the join with DESDIS yields one row per allocation row of a power,
// and a power with several allocations would otherwise be listed several times.
Linhas Entidades::poderes() const {
    return LeLinhas(base(), R"sql(SELECT DISTINCT P.PODER, P.NOME
FROM TABPODER P
INNER JOIN DESDIS D ON D.PODER = P.PODER
WHERE D.EXTRA = 'N'
ORDER BY P.PODER)sql");
}

CodigosDeOrgaos::CodigosDeOrgaos(db::Database& base) : Grade(base, descricaoDaGrade()) {}
const DescricaoDeGrade& CodigosDeOrgaos::descricaoDaGrade() {
    // The rows are sorted by power and then by name (columns 1 and 3 of the SELECT). DISTINCT
    // removes the repeats that the join with DESDIS produces.
    static const DescricaoDeGrade d{{"TABPODER", kCamposPoder}, R"sql(SELECT DISTINCT
   P.PODER, P.CODTCE, P.NOME
FROM TABPODER P
INNER JOIN DESDIS D ON D.PODER = P.PODER
WHERE D.EXTRA = 'N'
ORDER BY 1, 3)sql"};
    return d;
}

CodigosDeUnidadesOrcamentarias::CodigosDeUnidadesOrcamentarias(db::Database& base)
    : Grade(base, descricaoDaGrade()) {}
const DescricaoDeGrade& CodigosDeUnidadesOrcamentarias::descricaoDaGrade() {
    // DESDIS is joined on both power and organ, so only budget units that have an allocation of
    // their own are shown, not every organ of a power that has one.
    static const DescricaoDeGrade d{{"TABORGAO", kCamposOrgao}, R"sql(SELECT DISTINCT
   O.PODER, O.ORGAO, P.CODTCE AS PODERTCE, O.CODTCE, O.NOME
FROM TABORGAO O
INNER JOIN TABPODER P ON P.PODER = O.PODER
INNER JOIN DESDIS D   ON D.PODER = O.PODER AND D.ORGAO = O.ORGAO
WHERE D.EXTRA = 'N'
ORDER BY O.PODER, O.ORGAO)sql"};
    return d;
}

CodigosDeUnidadesGestoras::CodigosDeUnidadesGestoras(db::Database& base) : Grade(base, descricaoDaGrade()) {}
const DescricaoDeGrade& CodigosDeUnidadesGestoras::descricaoDaGrade() {
    // The unit must have its power and its organ in TABPODER and TABORGAO and an allocation row in
    // DESDIS with the same three keys; a unit lacking any of these is not listed.
    static const DescricaoDeGrade d{{"TABUNIDADE", kCamposUnidade}, R"sql(SELECT DISTINCT
  U.PODER, U.ORGAO, U.UNIDADE, U.NOME, U.CODTCE, P.CODTCE AS PODERTCE, O.CODTCE AS ORGAOTCE, U.LEI_NUMERO, U.DT_LEI
FROM TABUNIDADE U
INNER JOIN TABPODER P ON P.PODER = U.PODER
INNER JOIN TABORGAO O ON O.PODER = U.PODER AND O.ORGAO = U.ORGAO
INNER JOIN DESDIS D   ON D.PODER = U.PODER AND D.ORGAO = U.ORGAO AND D.UNIDADE = U.UNIDADE
WHERE D.EXTRA = 'N'
ORDER BY U.PODER, U.ORGAO, U.UNIDADE)sql"};
    return d;
}

ContasBancarias::ContasBancarias(db::Database& base) : Grade(base, descricaoDaGrade()) {}
const DescricaoDeGrade& ContasBancarias::descricaoDaGrade() {
    // Unlike the other grids, this one has no DESDIS filter: every account is listed whose EMPRESA
    // is in TABEMPRESA, and the inner join leaves out the rest.
    static const DescricaoDeGrade d{{"DESCON", kCamposConta}, R"sql(SELECT
    C.ORGAO_TCE,
    C.UNIDADE_TCE,
    C.BANCO,
    C.AGENCIA,
    C.CONTA,
    C.DTLAN,
    C.SALDOINICIAL,
    C.TIPO,
    C.BALCO,
    C.RECUR AS "DESCRICAO",
    C.EMPRESA, E.NOME
FROM DESCON C
INNER JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA
ORDER BY C.EMPRESA, C.CONTA)sql"};
    return d;
}

UnidadeDaReceita::UnidadeDaReceita(db::Database& base) : Cadastro(base, descricaoDaUnidade()) {}

const DescricaoDeCadastro& UnidadeDaReceita::descricaoDaUnidade() {
    // Only CGC can be a sort column. The list appends its WHERE directly to kConsultaReceita,
    // whose FROM ends with the alias C, so C.CGC and C.CLNT1 resolve against CADCLI.
    static const std::array<Coluna, 1> kColunas = {{{"CGC", "C.CGC"}}};
    static const DescricaoDeCadastro d{
        .tabela = {"CADCLI", kCamposReceita},
        .consultaRegistro = R"sql(SELECT * FROM (SELECT C.CGC, C.CLNT1, C.TCECE_REC,
  (SELECT FIRST 1 O.NOME
   FROM TABORGAO O
   INNER JOIN TABPODER P ON P.PODER = O.PODER
   WHERE LPAD(TRIM(P.CODTCE), 2, '0') = SUBSTRING(C.TCECE_REC FROM 1 FOR 2)
     AND LPAD(TRIM(O.CODTCE), 2, '0') = SUBSTRING(C.TCECE_REC FROM 3 FOR 2)
   ORDER BY O.PODER, O.ORGAO) AS NOME
FROM CADCLI C) C
WHERE C.CGC = ?)sql",
        .lista = {kConsultaReceita, kColunas, "C.CGC", "C.CLNT1"},
    };
    return d;
}

// Reads every row of kConsultaReceita and keeps the first the server returns; the query has no
// ORDER BY, so with several CADCLI rows the choice is not fixed.
std::optional<Registro> UnidadeDaReceita::registro() const {
    std::vector<Registro> rs = LeRegistros(base(), descricaoDaUnidade().tabela.campos, kConsultaReceita);
    if (rs.empty()) return std::nullopt;
    return std::move(rs.front());
}

// The result has the layout that kConsultaReceita reads back: characters 1 and 2 are compared with
// the power's court code and characters 3 and 4 with the organ's, each padded with zeros to two
// digits by LPAD. For example, "12" and "3" give "1203".
std::string CodigoDaReceita(std::string_view poderTce, std::string_view codTce) {
    return NumeroZeros(poderTce, 2) + NumeroZeros(codTce, 2);
}

}  // namespace simce::cadastros
