// SPDX-License-Identifier: Proprietary
// Procurement processes (.LCO): the processes homologated in the month, their publications, the
// commissions and their members, the bidders, the items won and the allocations that pay for them.
// 501 to 506 read the procurement tables of the whole database; 507 keeps the allocations of the
// entities of the run's municipality. The records carry no exercise field and end with the
// reference month.
#include <cstdio>

#include "funcoes/Funcoes.h"
#include "layouts/Common.h"
#include "layouts/Gestores.h"
#include "layouts/Layouts.h"

namespace simce::layouts {

using engine::Layout;
using engine::LayoutContext;

namespace {

// The third part of each date check tells the user which register to correct: the procurement
// register for process, dispatch, homologation and publication dates, and the commission register
// for commission dates.
constexpr std::string_view kSolucaoLicitacao = "CORRIJA A DATA NO CADASTRO DE LICITAÇÕES.";
constexpr std::string_view kSolucaoComissao = "CORRIJA A DATA NO CADASTRO DE COMISSÕES DE LICITAÇÃO.";

// Writes DATAE through DataEscrita with the column number supplied by the caller, so an invalid
// process date is reported at its own position in each layout. That position is 17 in 501 and 3 in
// 502, 505, 506 and 507.
std::string dataProcesso(LayoutContext& c, const db::Row& row, int coluna) {
    return DataEscrita(c, row.date("DATAE"), {coluna, "DATA DO PROCESSO ADMINISTRATIVO", kSolucaoLicitacao});
}

// ---- 501 LI.LCO ----

// One row per member of each commission linked to the process.
constexpr std::string_view kQuery501 = R"sql(SELECT
  A.NUMLIC, A.MODLIC, A.DISCR7,A.DTPUB, A.NROPUBL, A.DISCR, A.NUMPRO,
  EXTRACT(YEAR FROM A.DATAE) AS ANO, EXTRACT(MONTH FROM A.DATAE) AS MES,
  A.VALOR, A.DTHOM, A.DTENV, A.DATAE, A.HORABE, M.CODCOMISS, M.DATA, B.CPF, B.NOME
FROM
  CADLIC A
  LEFT JOIN LICITCOMISS C ON C.NUMLIC    = A.NUMLIC
  INNER JOIN COMISSAO   M ON M.CODCOMISS = C.CODCOMISS
  INNER JOIN MEMBROS    B ON B.CODCOMISS = M.CODCOMISS
WHERE
  (A.DTADJ IS NOT NULL)
  AND (A.DTHOM >= {DATA_INI} AND A.DTHOM <= {DATA_FIM}))sql";

// Codes outside the tables are written blank rather than as another modality or criterion.
std::string modalidade(const std::string& modlic) {
    // Each pair of stored codes becomes one court modality, so "TOM6" gives "2". The comparison is
    // exact, which means a code in another case or with trailing blanks falls through to the blank
    // result.
    if (modlic == "CCO2" || modlic == "CCO5") return "1";
    if (modlic == "TOM3" || modlic == "TOM6") return "2";
    if (modlic == "CON4" || modlic == "CON7") return "3";
    if (modlic == "PP01" || modlic == "PE01") return "6";
    return "";
}

// Both lowest-price descriptions map to "1". The comparison is exact, so the text must match these
// unaccented spellings.
std::string criterio(const std::string& discr7) {
    if (discr7 == "Menor Preco Unitario" || discr7 == "Menor Preco Global") return "1";
    if (discr7 == "Melhor Tecnica") return "2";
    if (discr7 == "Tecnica e Preco") return "3";
    return "";
}

// The opening time as HH:MM; the text field drops the colon. No time is a blank field, not midnight.
std::string horaAbertura(const db::Row& row) {
    // The null test has to come first, because otherwise a missing time would be written as
    // whatever text() gives for null. For example, "14:30:00" gives "14:30", and substr returns a
    // shorter text whole.
    if (row.isNull("HORABE")) return "";
    return row.text("HORABE").substr(0, 5);
}

// Each query row is one member of one commission, so a process whose commission has three members
// produces three records. These repeat the process fields and differ only in the member's CPF and
// the commission data.
void row501(LayoutContext& c, const db::Row& row) {
    // The unit comes from the module settings; its manager signs the legal opinion and the
    // homologation of every process.
    const Gestor& gestor = GestorDe(c, c.values().unidadeGestorLicitacao);
    // Computed once because the same digits fill both the legal-opinion field and the homologation
    // field.
    const std::string cpfGestor = SoNumeros(gestor.cpf);
    const std::string objeto = row.text("DISCR");
    // The column numbers in the checks count the first field written here as 3. That makes DTENV
    // field 3, the object 6, the opinion name 9, the commission date 11, the homologation name 14,
    // the homologation date 15 and the process date 17.
    c.recordWithoutYear()
        .plain(DataEscrita(c, row.date("DTENV"),
                           {3, "DATA DE ENVIO DO PROCESSO ADMINISTRATIVO", kSolucaoLicitacao}))
        .text(row.text("NUMLIC"), 15)
        .text("1", 1)
        .text(objeto, 512)
        .value(row.decimal("VALOR"))
        .zerosText(11, cpfGestor)
        .text(gestor.nome, 40)
        .zerosText(11, SoNumeros(row.text("CPF")))
        .plain(DataEscrita(c, row.date("DATA"), {11, "DATA DA COMISSÃO", kSolucaoComissao}))
        .zerosText(2, SoNumeros(row.text("CODCOMISS")))
        .zerosText(11, cpfGestor)
        .text(gestor.nome, 40)
        .plain(DataEscrita(c, row.date("DTHOM"), {15, "DATA DA HOMOLOGAÇÃO", kSolucaoLicitacao}))
        .text(horaAbertura(row), 5)
        .plain(dataProcesso(c, row, 17))
        .text(modalidade(row.text("MODLIC")), 1)
        .text(criterio(row.text("DISCR7")), 1)
        .plain("0.00")
        .text("", 510)
        .text("", 510)
        .text("", 255)
        .text("", 255)
        .plain(c.values().anoMes());
    // The length checks run after the record has been built, so an over-long text produces a
    // report but does not stop the record.
    VerificaTamanhoTexto(c, 6, "Descrição do Objeto do Processo Admin.", objeto, 512, "");
    // The manager's name fills both field 9 and field 14, so one long name is reported twice, once
    // for each field.
    VerificaTamanhoTexto(c, 9, "Nome do Responsável pelo Parecer Jurídico", gestor.nome, 40, "");
    VerificaTamanhoTexto(c, 14, "Nome do Responsável pela Homol. Ratif.", gestor.nome, 40, "");
}

// ---- 502 PE.LCO ----

constexpr std::string_view kQuery502 = R"sql(SELECT A.NUMLIC, A.DATAE, A.TIPOPUBL, A.NOMPUBL, A.DTPUB
FROM CADLIC A
WHERE (A.DTADJ IS NOT NULL) AND (A.DTHOM >= {DATA_INI} AND A.DTHOM <= {DATA_FIM}))sql";

// A kind outside the table is written blank, so that the court sees it unmapped rather than as
// another kind.
std::string tipoPublicacao(const std::string& tipo) {
    // The comparison is exact and includes the accents. Both "Diário Oficial do Município" and
    // "Jornal Regional" map to "3".
    if (tipo == "Diário Oficial da União") return "1";
    if (tipo == "Diário Oficial do Estado") return "2";
    if (tipo == "Diário Oficial do Município") return "3";
    if (tipo == "Jornal de Grande Circulação") return "4";
    if (tipo == "Jornal Regional") return "3";
    if (tipo == "Quadro de Aviso") return "5";
    if (tipo == "Outros") return "9";
    return "";
}

// There is one record per homologated process in the period, and the query has no ORDER BY, so the
// sequence follows the order in which the database returns the rows.
void row502(LayoutContext& c, const db::Row& row) {
    const std::string nome = row.text("NOMPUBL");
    // The counter runs across the whole file; from 100 on only its first two digits fit the field.
    char sequencia[16];
    // %02d pads a counter of 7 to "07". A 16-byte buffer holds any int.
    std::snprintf(sequencia, sizeof sequencia, "%02d", c.sequence());
    c.recordWithoutYear()
        .plain(dataProcesso(c, row, 3))
        .text(row.text("NUMLIC"), 15)
        .text(sequencia, 2)
        .text(tipoPublicacao(row.text("TIPOPUBL")), 1)
        .text(nome, 255)
        .plain(DataEscrita(c, row.date("DTPUB"), {8, "DATA DA PUBLICAÇÃO", kSolucaoLicitacao}))
        .plain(c.values().anoMes());
    // The counter is incremented after the record is written, so each record carries the value
    // held before the increment. If the counter starts at 1, the first two publications get 01 and
    // 02.
    ++c.sequence();
    VerificaTamanhoTexto(c, 7, "DESCRIÇÃO DO VEICULO DE PUBLICAÇÃO", nome, 255, "");
}

// ---- 503 CL.LCO ----

constexpr std::string_view kQuery503 =
    R"sql(SELECT M.CPF, C.DATA, C.CODCOMISS, C.PORTARIA, C.TIPO, C.DT_FIM_PI
FROM COMISSAO C INNER JOIN MEMBROS M ON M.CODCOMISS = C.CODCOMISS)sql";

// The query has neither a date filter nor a municipality filter, so each run writes one record for
// every member of every commission in the database. PORTARIA fills both field 6 and field 9. A
// TIPO of "P" becomes "2", and any other value, including empty, becomes "1". Unlike 501, the
// commission code is written without SoNumeros.
void row503(LayoutContext& c, const db::Row& row) {
    const std::string portaria = row.text("PORTARIA");
    c.recordWithoutYear()
        .zerosText(11, SoNumeros(row.text("CPF")))
        .plain(DataEscrita(c, row.date("DATA"), {4, "DATA DA COMISSÃO", kSolucaoComissao}))
        .zerosText(2, row.text("CODCOMISS"))
        .text(portaria, 15)
        .text(row.text("TIPO") == "P" ? "2" : "1", 1)
        .plain(DataEscrita(c, row.date("DT_FIM_PI"), {8, "FIM DA VIGÊNCIA DA COMISSÃO", kSolucaoComissao}))
        .text(portaria, 15)
        .plain(c.values().anoMes());
}

// ---- 504 MC.LCO ----

constexpr std::string_view kQuery504 =
    R"sql(SELECT M.CPF, C.DATA, C.CODCOMISS, M.NOME, M.ENDERECO, M.TELEFONE, M.CARGO, C.DT_INI_PI, C.DT_FIM_PI
FROM MEMBROS M INNER JOIN COMISSAO C ON M.CODCOMISS = C.CODCOMISS)sql";

// A role naming none of the three is written blank.
std::string funcaoMembro(const std::string& cargo) {
    // The tests are case-insensitive substring searches made in a fixed order, so the first match
    // wins. "Presidente suplente" gives "1" and "membro suplente" gives "2".
    const std::string maiusculo = Maiusculas(cargo);
    if (maiusculo.find("PRESIDENTE") != std::string::npos) return "1";
    if (maiusculo.find("MEMBRO") != std::string::npos) return "2";
    if (maiusculo.find("SUPLENTE") != std::string::npos) return "3";
    return "";
}

void row504(LayoutContext& c, const db::Row& row) {
    // The CPF fills both field 3 and field 6, and the two text checks below use fields 7 and 8.
    const std::string cpf = SoNumeros(row.text("CPF"));
    const std::string nome = row.text("NOME");
    const std::string endereco = row.text("ENDERECO");
    c.recordWithoutYear()
        .zerosText(11, cpf)
        .plain(DataEscrita(c, row.date("DATA"), {4, "DATA DA COMISSÃO", kSolucaoComissao}))
        .zerosText(2, row.text("CODCOMISS"))
        .zerosText(11, cpf)
        .text(nome, 60)
        .text(endereco, 255)
        .text(row.text("TELEFONE"), 11)
        .text(funcaoMembro(row.text("CARGO")), 1)
        .plain(
            DataEscrita(c, row.date("DT_INI_PI"), {11, "INÍCIO DA VIGÊNCIA DA COMISSÃO", kSolucaoComissao}))
        .plain(DataEscrita(c, row.date("DT_FIM_PI"), {12, "FIM DA VIGÊNCIA DA COMISSÃO", kSolucaoComissao}))
        .plain(c.values().anoMes());
    VerificaTamanhoTexto(c, 7, "NOME DO MEMBRO DA COMISSÃO DE LICITAÇÃO", nome, 60, "");
    VerificaTamanhoTexto(c, 8, "ENDEREÇO DO MEMBRO DA COMISSÃO DE LICITAÇÃO", endereco, 255, "");
}

// ---- 505 LT.LCO ----

constexpr std::string_view kQuery505 = R"sql(SELECT
  PROLIC.NUMLIC, CADLIC.DATAE, CAST(DESFOR.TIPO_EMPRESA AS INTEGER) AS "TIPO_EMPRESA",
  DESFOR.INSMF, PROLIC.NOME, DESFOR.ENDER, DESFOR.TELEF, DESFOR.CEP, DESFOR.CEPCI, DESFOR.UF
FROM
  PROLIC
  INNER JOIN CADLIC ON CADLIC.NUMLIC = PROLIC.NUMLIC
  INNER JOIN DESFOR ON DESFOR.CODIF= PROLIC.CODIF
WHERE
  (CADLIC.DTHOM IS NOT NULL) AND
  (CADLIC.DTHOM >= {DATA_INI} AND CADLIC.DTHOM<= {DATA_FIM})
ORDER BY PROLIC.NUMLIC, DESFOR.NOME)sql";

// One record per supplier of each process homologated in the period, ordered by process and then
// by supplier name. The query casts TIPO_EMPRESA to an integer before it is written into its
// one-character field.
void row505(LayoutContext& c, const db::Row& row) {
    const std::string nome = row.text("NOME");
    const std::string ender = row.text("ENDER");
    c.recordWithoutYear()
        .plain(dataProcesso(c, row, 3))
        .text(row.text("NUMLIC"), 15)
        .text(row.text("TIPO_EMPRESA"), 1)
        .digitsText(row.text("INSMF"), 25)
        .text(nome, 60)
        .text(ender, 255)
        .text(row.text("TELEF"), 11)
        .text(row.text("CEP"), 8)
        .text(row.text("CEPCI"), 30)
        .text(row.text("UF"), 2)
        .plain(c.values().anoMes());
    // The name and address are checked as fields 7 and 8. The record is written before these
    // checks run.
    VerificaTamanhoTexto(c, 7, "NOME DO LICITANTE OU FORNECEDOR", nome, 60, "");
    VerificaTamanhoTexto(c, 8, "ENDEREÇO DO LICITANTE OU FORNECEDOR", ender, 255, "");
}

// ---- 506 TL.LCO ----

constexpr std::string_view kQuery506 = R"sql(SELECT
  CADLIC.DATAE, CADPRO.NUMLIC, DESFOR.INSMF, CADPRO.ITEM, CADEST.DISC1,
  CAST(DESFOR.CODTIP AS INTEGER) AS "TIPO_EMPRESA",
  CADEST.UNID1, CADPRO.QUAN1, CADPRO.VAUN1,
  COALESCE((CADPRO.QUAN1 * CADPRO.VAUN1), 0) AS VALOR
FROM
  CADPRO
  INNER JOIN CADLIC ON CADLIC.NUMLIC = CADPRO.NUMLIC
  INNER JOIN CADEST ON CADPRO.CADPRO=CADEST.CADPRO
  INNER JOIN DESFOR ON DESFOR.CODIF=CADPRO.CODIF
WHERE
  (CADLIC.DTADJ IS NOT NULL)
  AND (CADPRO.SUBEM = 1)
  AND (CADLIC.DTHOM >= {DATA_INI} AND CADLIC.DTHOM <= {DATA_FIM})
ORDER BY
  CADLIC.DATAE, CADPRO.NUMLIC, DESFOR.INSMF, CADPRO.ITEM,
  CADEST.DISC1, DESFOR.TIPO_EMPRESA, DESFOR.INSMF)sql";

// Only items with SUBEM = 1 are included. VALOR is computed in the query as QUAN1 × VAUN1, so 3 ×
// 12.50 gives 37.50, and COALESCE turns it into 0 when either factor is null. ITEM is written with
// no fixed width.
void row506(LayoutContext& c, const db::Row& row) {
    const std::string descricao = row.text("DISC1");
    c.recordWithoutYear()
        .plain(dataProcesso(c, row, 3))
        .text(row.text("NUMLIC"), 15)
        .plain(row.text("ITEM"))
        .text(descricao, 255)
        .text(row.text("UNID1"), 10)
        .value(row.decimal("QUAN1"))
        .value(row.decimal("VAUN1"))
        .value(row.decimal("VALOR"))
        .text(row.text("TIPO_EMPRESA"), 1)
        .digitsText(row.text("INSMF"), 25)
        .plain(c.values().anoMes());
    // The description is field 6 because the counting starts at 3 for the process date, followed
    // by the number and then the item.
    VerificaTamanhoTexto(c, 6, "DESCRIÇÃO DO ITEM QUE COMPÕE O BEM OU SERVIÇO", descricao, 255, "");
}

// ---- 507 DL.LCO ----

constexpr std::string_view kQuery507 = R"sql(SELECT
  DESDIS.ORGAO, DESDIS.UNIDADE, TABEMPRESA.EMPRESA, DESDIS.FUNCAO, DESDIS.SUBFUNCAO, DESDIS.PROGRAMA,
  SUBSTRING(DESDIS.PROJATIV FROM 1 FOR 1) AS PROJTIP,
  SUBSTRING(DESDIS.PROJATIV FROM 2 FOR 3) AS PROJATIV,
  DESDIS.ACAO, DESDIS.CATEC, CADPRO.NUMLIC, CADLIC.DATAE, CADPRO.FICHA,
  CASE WHEN FGT.FONTIPO = '1' THEN '1' ELSE '2' END as GrupoFonte,
  FG.FONGRUPOTCE as EspecFonte,
  SUM(CADPRO.VATO1) AS VALOR
FROM
  CADPRO
  INNER JOIN CADLIC          ON CADLIC.NUMLIC        = CADPRO.NUMLIC
  INNER JOIN DESDIS          ON DESDIS.FICHA         = CADPRO.FICHA
  INNER JOIN TABEMPRESA      ON TABEMPRESA.EMPRESA   = DESDIS.EMPRESA
  INNER JOIN TABPROJATIV     ON TABPROJATIV.PROJATIV = DESDIS.PROJATIV
  LEFT JOIN FONGRUPO FG      ON FG.FONGRUPO          = desdis.FONGRUPO
  LEFT JOIN FONGRUPOTIPO FGT ON FGT.FONTIPO          = FG.FONTIPO
  LEFT JOIN FONCODIGO FC     ON FC.FONCODIGO         = desdis.FONCODIGO
WHERE
  (CADLIC.DATAE >= {DATA_INI} AND CADLIC.DATAE <= {DATA_FIM})
  AND (TABEMPRESA.CODMUNTCE = {MUNICIPIO})
GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15
ORDER BY 1, 2)sql";

// This is the only procurement query that filters by process date instead of homologation date,
// and the only one limited to the run's municipality. VATO1 is summed over each allocation's
// grouping. The source group is "1" only when the source type is '1'. When no source group joins,
// FONTIPO is null and the CASE yields "2".
void row507(LayoutContext& c, const db::Row& row) {
    c.recordWithoutYear()
        .plain(dataProcesso(c, row, 3))
        .text(row.text("NUMLIC"), 15)
        .plain(c.values().ano00())
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .zerosText(2, row.text("FUNCAO"))
        .zerosText(3, row.text("SUBFUNCAO"))
        .zerosText(4, row.text("PROGRAMA"))
        .text(row.text("PROJTIP"), 1)
        .zerosText(3, row.text("PROJATIV"))
        .zerosText(4, row.text("ACAO"))
        .digitsText(row.text("CATEC"), 8)
        .zerosText(1, row.text("GRUPOFONTE"))
        .zerosText(2, row.text("ESPECFONTE"))
        .value(row.decimal("VALOR"))
        .plain(c.values().anoMes());
}

// Each entry ties a file code to its query and to the function that turns one query row into a
// record.
const Layout k501{.code = 501, .query = kQuery501, .row = row501};
const Layout k502{.code = 502, .query = kQuery502, .row = row502};
const Layout k503{.code = 503, .query = kQuery503, .row = row503};
const Layout k504{.code = 504, .query = kQuery504, .row = row504};
const Layout k505{.code = 505, .query = kQuery505, .row = row505};
const Layout k506{.code = 506, .query = kQuery506, .row = row506};
const Layout k507{.code = 507, .query = kQuery507, .row = row507};

}  // namespace

// Entries are assigned by code, so a code already present in the set is replaced by this family's
// layout.
void AddLco(engine::LayoutSet& set) {
    for (const Layout* layout : {&k501, &k502, &k503, &k504, &k505, &k506, &k507})
        set[layout->code] = layout;
}

}  // namespace simce::layouts
