// SPDX-License-Identifier: Proprietary
// Basic-information files (.BAS): managers (101), organs (103), budget units (104), bank accounts
// (106), extra-budget accounts (107), managing units (108) and expense authorisers (109).
#include "funcoes/ContaExtraTCE.h"
#include "funcoes/Funcoes.h"
#include "layouts/Common.h"
#include "layouts/Layouts.h"

namespace simce::layouts {

using engine::EmptyRule;
using engine::Layout;
using engine::LayoutContext;
using engine::Responsabilidade;
using engine::RunValues;

namespace {

// The managing-unit code of 101 and 109: the integer value of UG in decimal. A blank or non-numeric
// code leaves the field empty and stops the run after the file, with a finding telling what to fix.
void managingUnitField(LayoutContext& c, engine::Record& rec, std::string_view ug) {
    // IntegerText trims the code and accepts only ASCII digits, at most 18 of them, then drops
    // leading zeros. For example, " 0042 " gives "42", "000" gives "0", and "12A" or a blank gives
    // nothing.
    auto value = IntegerText(ug);
    // The field is written even when the code is rejected, empty in that case, so the record keeps
    // its column count.
    rec.plain(value ? *value : std::string());
    if (!value) c.fatal(UnidadeGestoraNaoParametrizada(4, ug));
}

// Where the dates of a manager or expense authoriser are corrected.
constexpr std::string_view kSolucaoGestores = "INFORME NO MENU CADASTRO > GESTORES E ORDENADORES";

// ---- 101 GE.BAS ----

constexpr std::string_view kQuery101 = R"sql(SELECT DISTINCT
  T.ORGAO,
  T.UNIDADE,
  T.CODTCE AS "UG",
  G.CPF, G.INGRESSO, G.VINCULO, G.NUMEXP, G.DT_INICIO, G.DT_FIM, G.NOME, G.CARGO, G.TIPO,
  EXTRACT(YEAR FROM G.DT_INICIO) AS ANO,
  EXTRACT(MONTH FROM G.DT_INICIO) AS MES
FROM
  TABUNIDADE T
  INNER JOIN DESDIS D ON D.PODER = T.PODER AND D.ORGAO = T.ORGAO AND D.UNIDADE = T.UNIDADE
  INNER JOIN TCMCE_GEST G ON G.CODLO = T.CODLO
WHERE
  (D.EXTRA = 'N')
  AND (D.EMPRESA IN ({ENTIDADES}))
ORDER BY 3)sql";

// Writes every field in order first and checks afterwards. A bad value therefore still yields a
// complete record next to its findings.
void row101(LayoutContext& c, const db::Row& row) {
    const std::string ug = row.text("UG");
    const std::string orgao = row.text("ORGAO");
    const std::string unidade = row.text("UNIDADE");
    const std::string cpf = row.text("CPF");
    const std::string numexp = row.text("NUMEXP");
    const std::string nome = row.text("NOME");

    auto& rec = c.record();
    // Field 4: a blank code is written empty; the fatal finding comes with the checks below.
    const bool blankUg = EstaVazio(ug);
    // A blank code skips the conversion. Any other code goes through IntegerText, so a non-numeric
    // or over-long code also leaves the field empty.
    auto ugValue = blankUg ? std::optional<std::string>() : IntegerText(ug);
    rec.plain(ugValue ? *ugValue : std::string());
    // Organ and unit take two characters each and the CPF eleven digits. Text fields carry their
    // widths: 1 for the entry and bond kinds, 10 for the file number and 40 for the name.
    rec.zerosText(2, orgao)
        .zerosText(2, unidade)
        .digitsText(cpf, 11)
        .text(row.text("INGRESSO"), 1)
        .text(row.text("VINCULO"), 1)
        .text(numexp, 10)
        .plain(DataEscrita(c, row.date("DT_INICIO"), {11, "DATA DE INÍCIO DO GESTOR", kSolucaoGestores}))
        .plain(MesDe(row))
        .text(nome, 40)
        .plain(DataEscrita(c, row.date("DT_FIM"), {14, "DATA DE FIM DO GESTOR", kSolucaoGestores}))
        .zerosText(2, row.text("CARGO"))
        .plain(Trim(row.text("TIPO")) == "1" ? "1" : "0");

    // The managing unit, organ and unit are fatal findings: each stops the run after this file.
    // Organ and unit are judged on their written two-character form.
    if (!ugValue) c.fatal(UnidadeGestoraNaoParametrizada(4, ug));
    if (EstaVazio(escrito::Zeros(2, orgao))) c.fatal(OrgaoNaoParametrizado(5));
    if (EstaVazio(escrito::Zeros(2, unidade))) c.fatal(UnidadeNaoParametrizada(6));
    // The appointment file number is checked as it would be written in a 10-wide field. Its
    // absence is a plain error, not fatal, and the message names the manager's CPF.
    if (EstaVazio(escrito::Texto(numexp, 10)))
        c.error({.coluna = 10,
                 .id = "NOMEAÇÃO OU POSSE",
                 .erro = "O NUMERO DO EXPEDIENTE DE NOMEAÇÃO OU POSSE DO CPF " + cpf + " NÃO FOI INFORMADO",
                 .valor = std::string(kCampoVazio),
                 .solucao = std::string(kSolucaoGestores)});
    // Column 13 checks the name's length against the 40 characters of its field. The solution text
    // is empty.
    VerificaTamanhoTexto(c, 13, "NOME DO GESTOR", nome, 40, "");
}

// ---- 103 OR.BAS ----

// A datum of the organ ("O CNPJ", "O ENDEREÇO", "O CEP") left empty.
engine::Finding orgaoSemDado(int coluna, std::string_view id, std::string_view dado,
                             const std::string& orgao) {
    // For example, column 9 with "O CEP" and organ "01-PREFEITURA" gives "O CEP DO ORGÃO
    // \"01-PREFEITURA\" PRECISA SER INFORMADO", with the empty-field marker as the value.
    return {.coluna = coluna,
            .id = std::string(id),
            .erro = std::string(dado) + " DO ORGÃO \"" + orgao + "\" PRECISA SER INFORMADO",
            .valor = std::string(kCampoVazio),
            .solucao = "INFORME NO MENU CADASTROS > DADOS DOS ORGÃOS (OR.BAS - 103)"};
}

// DISTINCT collapses the many distribution rows an organ has into one row per organ and entity
// data. Only budget (EXTRA = 'N') distributions of the run's entities count.
constexpr std::string_view kQuery103 = R"sql(SELECT DISTINCT
  D.ORGAO,
  E.TIPO_TCE,
  E.CODMUNTCE,
  E.CGC,
  E.NOME,
  CAST(E.ENDERECO||COALESCE((', '||E.BAIRRO),E.BAIRRO) AS VARCHAR(255)) AS "ENDERECO",
  E.CEP,
  E.FONE,
  E.FAX,
  E.EMAIL_EMPRESA
FROM
  TABEMPRESA E
  INNER JOIN DESDIS D ON D.EMPRESA = E.EMPRESA
WHERE
  (D.EXTRA = 'N')
  AND (E.EMPRESA IN ({ENTIDADES}))
ORDER BY 1)sql";

// Writes the organ record, then reports missing CNPJ, address and CEP, and over-long name and
// address. None of these findings is fatal.
void row103(LayoutContext& c, const db::Row& row) {
    const std::string orgao = row.text("ORGAO");
    const std::string nome = row.text("NOME");
    const std::string cgc = row.text("CGC");
    const std::string endereco = row.text("ENDERECO");
    const std::string cep = row.text("CEP");
    c.record()
        .zerosText(2, orgao)
        .zerosText(2, row.text("TIPO_TCE"))
        .text(nome, 80)
        .digitsText(cgc, 14)
        .text(endereco, 255)
        .text(cep, 8)
        .text(ZerosEsquerda(11, SoNumeros(row.text("FONE"))), 11)
        .text(ZerosEsquerda(11, SoNumeros(row.text("FAX"))), 11)
        .text(row.text("EMAIL_EMPRESA"), 50);

    // The label joins code and name, for example "01-PREFEITURA", so the message identifies the
    // organ.
    const std::string organ = orgao + "-" + nome;
    // The CNPJ and CEP are judged by their digits alone, so a value of only punctuation or spaces
    // counts as empty.
    if (EstaVazio(SoNumeros(cgc))) c.error(orgaoSemDado(7, "NUMERO CNPJ DO ORGÃO", "O CNPJ", organ));
    // The address is judged in its written 255-wide form.
    if (EstaVazio(escrito::Texto(endereco, 255)))
        c.error(orgaoSemDado(8, "ENDEREÇO DO ORGÃO", "O ENDEREÇO", organ));
    if (EstaVazio(SoNumeros(cep))) c.error(orgaoSemDado(9, "CEP DO ORGÃO", "O CEP", organ));
    VerificaTamanhoTexto(c, 6, "NOME DO ORGÃO", nome, 80, "");
    VerificaTamanhoTexto(c, 8, "ENDERECO DO ORGÃO", endereco, 255, "");
}

// ---- 104 UO.BAS ----

constexpr std::string_view kQuery104 = R"sql(SELECT DISTINCT
  D.ORGAO,
  D.UNIDADE,
  U.NOME, E.TIPO_TCE, E.ADM
FROM
  TABEMPRESA E
  INNER JOIN DESDIS D ON D.EMPRESA = E.EMPRESA
  INNER JOIN TABUNIDADE U ON U.PODER = D.PODER AND U.ORGAO = D.ORGAO AND U.UNIDADE = D.UNIDADE
WHERE
  (D.EXTRA = 'N')
  AND (E.EMPRESA IN ({ENTIDADES}))
UNION
SELECT 'AA', 'AA', C.CLNT1, '00', 'D'
FROM
  CADCLI C
ORDER BY 1, 2)sql";

// Besides the real units, the query's UNION adds a fixed unit "AA"/"AA" of type "00" and kind "D",
// named after each CADCLI client. UNION drops any repeated rows.
void row104(LayoutContext& c, const db::Row& row) {
    const std::string nome = row.text("NOME");
    c.record()
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .zerosText(2, row.text("TIPO_TCE"))
        .text(nome, 80)
        .text(row.text("ADM"), 1);
    // Column 7 checks the unit name's length against its 80-character field.
    VerificaTamanhoTexto(c, 7, "NOME DA UNIDADE ORÇAMENTÁRIA", nome, 80, "");
}

// ---- 106 CB.BAS ----

constexpr std::string_view kQuery106 = R"sql(SELECT
  C.ORGAO_TCE AS ORGAO,
  C.UNIDADE_TCE AS UNIDADE,
  C.BANCO,
  C.AGENCIA,
  C.CONTA,
  C.CONTAC,
  C.DTLAN,
  C.SALDOINICIAL,
  C.TIPO,
  C.BALCO,
  C.RECUR AS "DESCRICAO"
FROM
  DESCON C
  LEFT JOIN VINGRUPO G ON G.VINGRUPO = C.VINGRUPO
  LEFT JOIN VINCODIGO V ON V.VINGRUPO = C.VINGRUPO AND V.VINCODIGO = C.VINCODIGO
WHERE
  (C.SALDOINICIAL > 0)
  AND (C.EMPRESA IN ({ENTIDADES}))
  AND (C.BANCO <> '000'){PERIODO_106})sql";

// January lists every account with a balance; from February on only the accounts opened in the month.
std::optional<std::string_view> fragments106(std::string_view name, const RunValues& v) {
    // Only the PERIODO_106 placeholder is answered here; every other name gets nullopt.
    if (name != "PERIODO_106") return std::nullopt;
    // A reference of 0 is treated like January, so no date filter is added. From month 2 the
    // opening date must fall between DATA_INI and DATA_FIM.
    return v.referencia <= 1 ? std::string_view{} : R"sql(
  AND (C.DTLAN >= {DATA_INI} AND C.DTLAN <= {DATA_FIM}))sql";
}

// Exact match on the trimmed account type. For example, "FU" gives "12", "SA" gives "10", "AA"
// gives "09", and any other value, blank included, gives "00".
std::string_view sourceCode106(std::string_view tipo) {
    static constexpr std::string_view twelve[] = {"ED", "EA", "FU", "FA", "QE", "CE", "DD", "TE"};
    for (auto t : twelve)
        if (tipo == t) return "12";
    if (tipo == "SD" || tipo == "SA") return "10";
    if (tipo == "PR" || tipo == "AA") return "09";
    return "00";
}

// Used as the solution of column 10, the bank account's opening date.
constexpr std::string_view kSolucaoDataConta =
    "INFORME A DATA DESTA CONTA NO MODULO \"CONTAS\" > CONTA CORRENTE > 1-MANUTENÇÃO.";

void row106(LayoutContext& c, const db::Row& row) {
    const std::string orgao = row.text("ORGAO");
    const std::string unidade = row.text("UNIDADE");
    // Accounts whose accounting code starts with "3121" are written as kind "2". Their last two
    // fields are empty quoted strings instead of the source code and the description.
    const bool receitaExtra = SubTexto(row.text("BALCO"), 1, 4) == "3121";
    auto& rec = c.record();
    rec.zerosText(2, orgao)
        .zerosText(2, unidade)
        .zerosText(4, row.text("BANCO"))
        .text(ZerosEsquerda(6, SoNumeros(row.text("AGENCIA"))), 6)
        .zerosText(10, row.text("CONTAC"))
        .plain(c.values().periodo)
        .plain(
            DataEscrita(c, row.date("DTLAN"), {10, "DATA DE ABERTURA DA CONTA BANCÁRIA", kSolucaoDataConta}))
        .value(row.decimal("SALDOINICIAL"))
        .plain(receitaExtra ? "2" : "1");
    if (receitaExtra) {
        rec.quoted("").quoted("");
    } else {
        // The type is trimmed first, because sourceCode106 compares whole strings.
        rec.quoted(sourceCode106(Trim(row.text("TIPO")))).text(row.text("DESCRICAO"), 255);
    }
    // Organ and unit are checked on their written two-character form. Both are plain errors
    // pointing to the bank account register.
    if (EstaVazio(escrito::Zeros(2, orgao))) c.error(OrgaoNaoParametrizado(5, kSolucaoContaBancaria));
    if (EstaVazio(escrito::Zeros(2, unidade))) c.error(UnidadeNaoParametrizada(6, kSolucaoContaBancaria));
}

// ---- 107 XC.BAS ----

constexpr std::string_view kQuery107 = R"sql(SELECT DISTINCT
  E.BALCO,
  E.BALCO_TCE,
  E.DESCRICAO,
  E.SALDO_INICIAL AS SALDO
FROM
  EXTRA E
  LEFT JOIN DESDIS D ON D.FICHA_EXTRA = E.EXTRA AND D.EMPRESA = E.EMPRESA
  LEFT JOIN RECDIS R ON R.FICHA_EXTRA = E.EXTRA AND R.EMPRESA = E.EMPRESA
WHERE
  R.EXTRA = 'S'
  AND D.EXTRA = 'S')sql";

// The account number is the TCE code with the "CE" prefix rule and no remainder year, reduced to
// digits. The record carries the run's year and month, the description (80) and the opening
// balance.
void row107(LayoutContext& c, const db::Row& row) {
    const std::string balcoTce = row.text("BALCO_TCE");
    const std::string descricao = row.text("DESCRICAO");
    const std::string conta = SoNumeros(ContaExtraTCE(balcoTce, "CE", ""));
    c.record().plain(conta).plain(c.values().anoMes()).text(descricao, 80).value(row.decimal("SALDO"));
    // A null TCE code and a code that leaves no digits both give the column 8 error.
    if (row.isNull("BALCO_TCE") || EstaVazio(conta))
        c.error({.coluna = 8,
                 .id = "BALCO: " + row.text("BALCO") + "-" + descricao,
                 .erro = "A CONTA NÃO FOI PARAMETRIZADA.",
                 .valor = std::string(kCampoVazio),
                 .solucao = "PARAMETRIZE PELO MENU RELACIONAMENTOS > EXTRA ORÇAMENTARIA"});
}

// ---- 108 UG.BAS ----

constexpr std::string_view kQuery108 = R"sql(SELECT DISTINCT
  T.ORGAO,
  T.UNIDADE,
  T.CODTCE AS "UG",
  T.NOME,
  T.LEI_NUMERO, EXTRACT(YEAR FROM T.DT_LEI) AS "DT_LEI"
FROM
  TABUNIDADE T
  INNER JOIN DESDIS D ON D.PODER = T.PODER AND D.ORGAO = T.ORGAO AND D.UNIDADE = T.UNIDADE
  inner join TABPODER P ON P.PODER = D.PODER
  INNER JOIN TABORGAO B ON B.PODER = D.PODER AND B.ORGAO = D.ORGAO
WHERE
  (D.EXTRA = 'N')
  AND (D.EMPRESA IN ({ENTIDADES}))
  AND (T.CODTCE IS NOT NULL AND T.CODTCE <> '')
ORDER BY 3)sql";

// The law field joins the law number filled to three and its year filled to four with "/", in a
// 10-character field.
void row108(LayoutContext& c, const db::Row& row) {
    const std::string nome = row.text("NOME");
    const std::string lei =
        PreencheZeros(row.text("LEI_NUMERO"), 3) + "/" + PreencheZeros(row.text("DT_LEI"), 4);
    const RunValues& v = c.values();
    auto& rec = c.record();
    // For responsibility CA the managing unit is the fixed "99". The UG code is then not
    // validated, and no fatal finding comes from it.
    if (v.responsabilidade == Responsabilidade::CA)
        rec.plain("99");
    else
        managingUnitField(c, rec, row.text("UG"));
    rec.zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .plain(v.ano0101())
        .plain(v.ano01())
        .text(nome, 80)
        .plain(v.ano0101())
        .text(lei, 10);
    // Column 9 checks the managing unit's name against its 80 characters.
    VerificaTamanhoTexto(c, 9, "NOME DA UNIDADE GESTORA", nome, 80, "");
}

// ---- 109 OD.BAS ----

constexpr std::string_view kQuery109 = R"sql(SELECT DISTINCT
  T.ORGAO,
  T.UNIDADE,
  T.CODTCE AS "UG",
  G.CPF, G.INGRESSO, G.VINCULO, G.NUMEXP, G.DT_INICIO, G.DT_FIM, G.NOME, G.CARGO, G.TIPO,
  EXTRACT(YEAR FROM G.DT_INICIO) AS ANO,
  EXTRACT(MONTH FROM G.DT_INICIO) AS MES
FROM
  TABUNIDADE T
  INNER JOIN DESDIS D ON D.PODER = T.PODER AND D.ORGAO = T.ORGAO AND D.UNIDADE = T.UNIDADE
  INNER JOIN TCMCE_GEST G ON G.CODLO = T.CODLO
WHERE
  (D.EXTRA = 'N')
  AND (G.TIPO = '1')
  AND (D.EMPRESA IN ({ENTIDADES}))
ORDER BY 3)sql";

// Writes the authoriser's managing unit first, then the rest of the record, and finally checks the
// name's length.
void row109(LayoutContext& c, const db::Row& row) {
    const std::string nome = row.text("NOME");
    auto& rec = c.record();
    managingUnitField(c, rec, row.text("UG"));
    // The start date is formatted once and written in two fields. An invalid date therefore yields
    // a single column 7 finding.
    const std::string inicio =
        DataEscrita(c, row.date("DT_INICIO"), {7, "DATA DE INÍCIO DO ORDENADOR", kSolucaoGestores});
    rec.zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .plain(inicio)
        .digitsText(row.text("CPF"), 11)
        .text(row.text("INGRESSO"), 1)
        .text(row.text("VINCULO"), 1)
        .text(row.text("NUMEXP"), 10)
        .plain(inicio)
        .plain(MesDe(row))
        .text(nome, 40)
        .plain(DataEscrita(c, row.date("DT_FIM"), {15, "DATA DE FIM DO ORDENADOR", kSolucaoGestores}))
        .zerosText(2, row.text("CARGO"));
    // Column 14 checks the name against its 40 characters.
    VerificaTamanhoTexto(c, 14, "NOME DO ORDENADOR", nome, 40, "");
}

// 101 and 109 are the only layouts here with EmptyRule::Mandatory. Each carries the text that
// points to the managers and authorisers register.
const Layout k101{
    .code = 101,
    .query = kQuery101,
    .empty = EmptyRule::Mandatory,
    .mandatorySolucao =
        "VERIFIQUE O CADASTRO DOS GESTORES PARA ESTA ENTIDADE NO MENU \"CADASTRO > GESTORES E ORDENADORES\" DESTE SISTEMA.",
    .row = row101,
};
// These layouts have no start or finish step, only their query and row writer.
const Layout k103{.code = 103, .query = kQuery103, .row = row103};
const Layout k104{.code = 104, .query = kQuery104, .row = row104};
// 106 is the only layout in this set whose query has a placeholder filled by a fragment.
const Layout k106{.code = 106, .query = kQuery106, .fragments = fragments106, .row = row106};
const Layout k107{.code = 107, .query = kQuery107, .row = row107};
const Layout k108{.code = 108, .query = kQuery108, .row = row108};
const Layout k109{
    .code = 109,
    .query = kQuery109,
    .empty = EmptyRule::Mandatory,
    .mandatorySolucao =
        "VERIFIQUE O CADASTRO DOS ORDENADORES PARA ESTA ENTIDADE NO MENU \"CADASTRO > GESTORES E ORDENADORES\" DESTE SISTEMA.",
    .row = row109,
};

}  // namespace

// Each layout goes under its own code; assigning a code already present in the set replaces its
// entry.
void AddBas(engine::LayoutSet& set) {
    for (const Layout* layout : {&k101, &k103, &k104, &k106, &k107, &k108, &k109})
        set[layout->code] = layout;
}

}  // namespace simce::layouts
