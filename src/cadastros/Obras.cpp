// SPDX-License-Identifier: Proprietary
#include "cadastros/Obras.h"

#include "funcoes/Funcoes.h"

namespace simce::cadastros {

// The codes TIPO_OBR stores, each with the label shown for it; Obras::novo presets the first, "O".
const std::array<Opcao, 2> kTiposDeObra = {{{"O", "Obras Municipais"}, {"S", "Serviço Engenharia"}}};
// One-character codes, matching the width of 1 that kCamposObra gives TIPO_EXEC_OBR.
const std::array<Opcao, 3> kTiposDeExecucao = {
    {{"D", "Administração Direta"}, {"I", "Administração Indireta"}, {"M", "Administração Mista"}}};

namespace {

// The fields of TCMCE_OBRA. CODIGO_OBR is the only key, and NOME_UNIDADE is marked not written and
// exists only in kConsultaObra's result. A text width here bounds the field only when the database
// declares none for its column (LarguraDe), and 0 leaves it unbounded.
constexpr std::array<Campo, 33> kCamposObra = {{
    {"CODIGO_OBR", "Código", TipoCampo::Inteiro, 0, true},
    {"DATA_INI_OBR", "Data Início Obra", TipoCampo::Data},
    {"TIPO_OBR", "Tipo", TipoCampo::Texto, 10},
    {"DATA_PRESTACAO_OBR", "Data p/ Prestação de Contas", TipoCampo::Data},
    {"REGISTRO_OBR", "Reg. Obra/Serv. no CREA", TipoCampo::Texto, 25},
    {"ORGAO_OBR", "Unidade Orçamentária TCM", TipoCampo::Texto, 20},
    {"DESCRICAO_OBR", "Descrição da Obra", TipoCampo::Texto, 510},
    {"TIPO_EXEC_OBR", "Tipo de Execução", TipoCampo::Texto, 1},
    {"DATA_TERMINO_OBR", "Previsão de Término", TipoCampo::Data},
    {"VALOR_OBR", "Valor da Obra/Serv.", TipoCampo::Numero},
    {"REG_ENGENHEIRO_OBR", "Reg. Engenheiro. no CREA", TipoCampo::Texto, 15},
    {"NOME_ENGENHEIRO_OBR", "Nome do Engenheiro", TipoCampo::Texto, 40},
    {"CPF_ENGENHEIRO_OBR", "CPF do Engenheiro", TipoCampo::Texto, 11},
    {"DATA_INI_ENGENHEIRO_OBR", "Data Início de Sua Responsabilidade", TipoCampo::Data},
    {"CNPJ_EMP_ENGENHEIRO_OBR", "CNPJ da Empresa", TipoCampo::Texto, 25},
    {"NOME_EMP_ENGENHEIRO_OBR", "Nome da Empresa", TipoCampo::Texto, 60},
    {"REG_EMP_OBR", "Reg. no CREA", TipoCampo::Texto, 25},
    {"FONE_EMP_OBR", "Telefone da Empresa", TipoCampo::Texto, 11},
    {"ENDERECO_EMP_OBR", "Endereço da Empresa", TipoCampo::Texto, 225},
    {"CEP_EMP_OBR", "CEP", TipoCampo::Texto, 8},
    {"CIDADE_EMP_OBR", "Cidade", TipoCampo::Texto, 30},
    {"UF_EMP_OBR", "UF", TipoCampo::Texto, 2},
    // Not on the window: carried unchanged (an update writes only the changed columns).
    {"NUMERO_OBR", "Número", TipoCampo::Inteiro},
    {"UNI_ORCAMENTARIA_OBR", "Unidade", TipoCampo::Inteiro},
    {"DATA_CAD_OBR", "Data do Cadastro", TipoCampo::Data},
    {"DATA_CONCLUSAO_OBR", "Data de Conclusão", TipoCampo::Data},
    {"DATA_RECEBIMENTO_OBR", "Data de Recebimento", TipoCampo::Data},
    {"PATRIMONIO_OBR", "Patrimônio", TipoCampo::Texto, 1},
    {"ENDERECO_OBR", "Endereço da Obra", TipoCampo::Texto, 255},
    {"CATEGORIA_OBR", "Categoria", TipoCampo::Texto, 10},
    {"FONTE_OBR", "Fonte", TipoCampo::Texto, 10},
    {"SITUACAO_OBR", "Situação", TipoCampo::Texto, 10},
    {"NOME_UNIDADE", "Unidade Orçamentária", TipoCampo::Texto, 0, false, false},
}};

// The name beside the budget-unit code: the unit whose court codes are the work's, as 901 and 902
// read them (the first two characters the organ, the next two the unit).
constexpr std::string_view kConsultaObra = R"sql(SELECT O.*,
  (SELECT FIRST 1 U.NOME
   FROM TABORGAO U
   INNER JOIN TABPODER P ON P.PODER = U.PODER
   WHERE LPAD(TRIM(P.CODTCE), 2, '0') = SUBSTRING(O.ORGAO_OBR FROM 1 FOR 2)
     AND LPAD(TRIM(U.CODTCE), 2, '0') = SUBSTRING(O.ORGAO_OBR FROM 3 FOR 2)
   ORDER BY U.PODER, U.ORGAO) AS NOME_UNIDADE
FROM TCMCE_OBRA O
WHERE O.CODIGO_OBR = ?)sql";

// DESCRICAO_OBR holds up to 510 characters. The list shows its first 255, cast so the result
// column is a VARCHAR(255) under the same name.
constexpr std::string_view kListaObras = R"sql(SELECT O.CODIGO_OBR, O.DATA_INI_OBR,
  CAST(SUBSTRING(O.DESCRICAO_OBR FROM 1 FOR 255) AS VARCHAR(255)) AS DESCRICAO_OBR,
  O.VALOR_OBR, O.NOME_ENGENHEIRO_OBR
FROM TCMCE_OBRA O)sql";

// In the order of kListaObras' select list and of Obras::ColunaDaLista, so ColunaCodigo (0), the
// initial order of descricaoDeObras, is CODIGO_OBR. "3" is the position of the cut description in
// that select list.
constexpr std::array<Coluna, 5> kColunasObras = {{
    {"CODIGO_OBR", "O.CODIGO_OBR"},
    {"DATA_INI_OBR", "O.DATA_INI_OBR"},
    {"DESCRICAO_OBR", "3"},  // the description cut to 255: sorted by the text shown
    {"VALOR_OBR", "O.VALOR_OBR"},
    {"NOME_ENGENHEIRO_OBR", "O.NOME_ENGENHEIRO_OBR"},
}};

// The fields of TCMCE_DIARIA. PKEMP and NUMSUB together are the key that finds the row, and NEMPG
// is not written: it comes from DESPES through kConsultaDiaria.
constexpr std::array<Campo, 19> kCamposDiaria = {{
    {"PKEMP", "Liquidação", TipoCampo::Inteiro, 0, true},
    {"NUMSUB", "Parcela", TipoCampo::Inteiro, 0, true},
    {"PORTARIA", "Portaria", TipoCampo::Texto, 10},
    {"DT_PORTARIA", "Data da Portaria", TipoCampo::Data},
    {"CIDADE", "Cidade", TipoCampo::Texto, 40},
    {"UF", "UF", TipoCampo::Texto, 2},
    {"DT_SAIDA", "Data da Saída", TipoCampo::Data},
    {"DT_CHEGADA", "Data da Chegada", TipoCampo::Data},
    {"MOTIVO", "Motivo", TipoCampo::Texto, 255},
    {"MATRICULA", "Matrícula", TipoCampo::Texto, 20},
    {"NOME", "Nome do Agente Público Municipal", TipoCampo::Texto, 80},
    {"CPF", "CPF do Agente", TipoCampo::Texto, 11},
    {"HORA_SAIDA", "Hora da Saída", TipoCampo::Hora},
    {"HORA_CHEGADA", "Hora da Chegada", TipoCampo::Hora},
    {"DT_EMISSAO", "Data da Emissão", TipoCampo::Data},
    {"QTD", "Quantidade", TipoCampo::Numero},
    {"VLR_UNI", "Valor Unitário", TipoCampo::Numero},
    {"VLR_TOTAL", "Valor Total", TipoCampo::Numero},
    {"NEMPG", "Empenho", TipoCampo::Inteiro, 0, false, false},
}};

// The inner join with VIEWLIQ returns nothing for a per-diem whose settlement the view no longer
// has. The left join keeps the row when DESPES has no commitment for it, and NEMPG is then NULL.
constexpr std::string_view kConsultaDiaria = R"sql(SELECT D.*, S.NEMPG
FROM TCMCE_DIARIA D
INNER JOIN VIEWLIQ V ON V.PKEMP = D.PKEMP AND V.NUMSUB = D.NUMSUB
LEFT JOIN DESPES S ON S.PKEMP = D.PKEMP
WHERE D.PKEMP = ? AND D.NUMSUB = ?)sql";

// Only per-diems whose settlement still exists: the list and the record agree.
constexpr std::string_view kListaDiarias =
    R"sql(SELECT S.NEMPG, V.PKEMP, V.NUMSUB, S.VADEM, T.NOME, T.DT_SAIDA, T.CIDADE
FROM VIEWLIQ V
INNER JOIN DESPES S ON S.PKEMP = V.PKEMP
INNER JOIN TCMCE_DIARIA T ON T.PKEMP = V.PKEMP AND T.NUMSUB = V.NUMSUB)sql";

// In the order of kListaDiarias' select list. Counted from 0, as Obras' ColunaCodigo is,
// descricaoDeDiarias' initial order 1 is PKEMP.
constexpr std::array<Coluna, 7> kColunasDiarias = {{
    {"NEMPG", "S.NEMPG"},
    {"PKEMP", "V.PKEMP"},
    {"NUMSUB", "V.NUMSUB"},
    {"VADEM", "S.VADEM"},
    {"NOME", "T.NOME"},
    {"DT_SAIDA", "T.DT_SAIDA"},
    {"CIDADE", "T.CIDADE"},
}};

// A whole number of 1 to 9 digits after trimming, so std::stoll never throws nor overflows. " 0042
// " gives 42, while "-5", "4.2", "" and "1234567890" give nothing.
std::optional<std::int64_t> inteiro(std::string_view texto) {
    const std::string t = Trim(texto);
    if (t.empty() || t.size() > 9) return std::nullopt;
    for (char c : t)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoll(t);
}

// Whether the key of a row to be written is another row's: a new row, or one whose key changed.
bool chaveDeOutro(const Registro& r, std::string_view campo) {
    // An unchanged key of a row already read is its own, so no lookup is needed. A field the row
    // lacks makes indice return -1, which the cast turns into an index that alterado's at()
    // rejects with std::out_of_range.
    return r.novo() || r.alterado(static_cast<std::size_t>(r.indice(campo)));
}

}  // namespace

Obras::Obras(db::Database& base) : Cadastro(base, descricaoDeObras()) {}

// Built once on first use. The spans it holds point at the namespace-scope arrays above, which
// live for the whole program, as each Obras built from it needs.
const DescricaoDeCadastro& Obras::descricaoDeObras() {
    static const DescricaoDeCadastro d{
        .tabela = {"TCMCE_OBRA", kCamposObra},
        .consultaRegistro = kConsultaObra,
        .lista = {kListaObras, kColunasObras, "O.CODIGO_OBR", "O.DESCRICAO_OBR"},
        .ordemInicial = {ColunaCodigo, false},
    };
    return d;
}

// The base row with TIPO_OBR preset to "O". The new row's originals are all NULL, so this field
// counts as changed and is checked and written with the rest.
Registro Obras::novo() const {
    Registro r = Cadastro::novo();
    r.define("TIPO_OBR", "O");
    return r;
}

// The four characters that kConsultaObra splits at positions 1–2 and 3–4: the NumeroZeros of
// PODERTCE with width 2, then that of CODTCE.
std::string Obras::CodigoDaUnidade(std::string_view poderTce, std::string_view codTce) {
    return NumeroZeros(poderTce, 2) + NumeroZeros(codTce, 2);
}

std::optional<UnidadeDaObra> Obras::unidade(std::string_view texto) const {
    // A blank text finds no unit, without a query.
    if (EstaVazio(texto)) return std::nullopt;
    // The code is built as in kConsultaObra. DISTINCT folds the DESDIS join's rows, one per
    // allocation, so each unit appears once, and FIRST 1 with ORDER BY PODER, ORGAO takes the
    // lowest. The trimmed text is bound as the LIKE pattern.
    const Linhas linhas = LeLinhas(base(), R"sql(SELECT FIRST 1 X.CODIGO_ORG, X.NOME_ORG
FROM (
  SELECT DISTINCT LPAD(TRIM(P.CODTCE), 2, '0') || LPAD(TRIM(O.CODTCE), 2, '0') AS CODIGO_ORG,
    O.NOME AS NOME_ORG, O.PODER, O.ORGAO
  FROM TABORGAO O
  INNER JOIN TABPODER P ON P.PODER = O.PODER
  INNER JOIN DESDIS D ON D.PODER = O.PODER AND D.ORGAO = O.ORGAO
  WHERE D.EXTRA = 'N'
) X
WHERE X.CODIGO_ORG LIKE CAST(? AS VARCHAR(32765))
ORDER BY X.PODER, X.ORGAO)sql",
                                   {std::string(Trim(texto))});
    if (linhas.empty()) return std::nullopt;
    return UnidadeDaObra{linhas.valor(0, "CODIGO_ORG"), linhas.valor(0, "NOME_ORG")};
}

// The base checks come first. An invalid code ends the checks there, since no number is left to
// look up: "10000" is above kMaiorCodigoDeObra and "12a" parses to nothing, and both get the same
// message.
std::vector<std::string> Obras::verifica(const Registro& r) const {
    std::vector<std::string> erros = Cadastro::verifica(r);
    const std::optional<std::int64_t> codigo = inteiro(r.texto("CODIGO_OBR"));
    if (!codigo || *codigo < 1 || *codigo > kMaiorCodigoDeObra) {
        erros.emplace_back("Informe o Código da Obra, de 1 a 9999.");
        return erros;
    }
    // Only a new row or a changed code is looked up, since a saved row would find itself. A work
    // read as 12 and changed to 15 while 15 exists gets the message.
    if (chaveDeOutro(r, "CODIGO_OBR") &&
        !LeLinhas(base(), R"sql(SELECT CODIGO_OBR FROM TCMCE_OBRA WHERE CODIGO_OBR = ?)sql", {*codigo})
             .empty())
        erros.push_back("Já existe uma Obra com o Código " + std::to_string(*codigo) + ".");
    return erros;
}

Diarias::Diarias(db::Database& base) : Cadastro(base, descricaoDeDiarias()) {}

const DescricaoDeCadastro& Diarias::descricaoDeDiarias() {
    static const DescricaoDeCadastro d{
        .tabela = {"TCMCE_DIARIA", kCamposDiaria},
        .consultaRegistro = kConsultaDiaria,
        .lista = {kListaDiarias, kColunasDiarias, "S.NEMPG", "T.NOME"},
        .ordemInicial = {1, false},
    };
    return d;
}

// A text that is not 1 to 9 digits is no settlement, answered without a query.
bool Diarias::liquidacaoExiste(std::string_view pkemp, std::string_view numsub) const {
    const auto p = inteiro(pkemp), n = inteiro(numsub);
    if (!p || !n) return false;
    return !LeLinhas(base(), R"sql(SELECT PKEMP, NUMSUB FROM VIEWLIQ WHERE PKEMP = ? AND NUMSUB = ?)sql",
                     {*p, *n})
                .empty();
}

// Three checks in order, each failure ending them: keys that are numbers, a settlement that
// exists, and then no other per-diem for it.
std::vector<std::string> Diarias::verifica(const Registro& r) const {
    std::vector<std::string> erros = Cadastro::verifica(r);
    const auto p = inteiro(r.texto("PKEMP")), n = inteiro(r.texto("NUMSUB"));
    if (!p || !n) {
        erros.emplace_back("Selecione a Liquidação da Diária.");
        return erros;
    }
    if (!liquidacaoExiste(r.texto("PKEMP"), r.texto("NUMSUB"))) {
        erros.push_back("A Liquidação " + std::to_string(*p) + "/" + std::to_string(*n) +
                        " não foi encontrada.");
        return erros;
    }
    // The key is the pair, so a change of either part alone (settlement 7/1 moved to 7/2) needs
    // the lookup.
    if ((chaveDeOutro(r, "PKEMP") || chaveDeOutro(r, "NUMSUB")) &&
        !LeLinhas(base(), R"sql(SELECT PKEMP FROM TCMCE_DIARIA WHERE PKEMP = ? AND NUMSUB = ?)sql", {*p, *n})
             .empty())
        erros.emplace_back("Já existe uma Diária cadastrada para esta Liquidação.");
    return erros;
}

}  // namespace simce::cadastros
