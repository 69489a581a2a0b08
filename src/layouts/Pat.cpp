// SPDX-License-Identifier: Proprietary
// Fixed assets (.PAT) from the asset register and its movements (TIPO_MOV "A" incorporation, "R"
// revaluation, "B" write-off): incorporated assets (980), assets by budget unit (981), revaluations
// and write-offs (982), assets by commitment (983) and the reducing accounts of the incorporated
// assets (984). The period is {PERIODO_PAT}: in January every movement up to its end, earlier years
// included, in any other month the movements of the month. The department holding the asset names
// the unit whose manager is written.
#include "funcoes/Funcoes.h"
#include "layouts/Common.h"
#include "layouts/Gestores.h"
#include "layouts/Layouts.h"

namespace simce::layouts {

using engine::Layout;
using engine::LayoutContext;
using engine::Record;

namespace {

// Shared by every finding on a movement date in layouts 980 to 983, so the user is always sent to
// the same place in the asset module whichever file reported the date.
constexpr std::string_view kSolucaoMovimento = "CORRIJA A DATA DO MOVIMENTO DO BEM NO MÓDULO DE PATRIMÔNIO.";

// The manager of the department's unit: CPF as registered, form of entry, bond and the digits of the
// appointment act; blanks when the unit has none.
Record& gestor(LayoutContext& c, Record& rec, const db::Row& row) {
    // CODLO is built in each query as the holding department's PODER, ORGAO and UNIDADE joined, so
    // the manager looked up is that of the unit where the asset currently sits (its current
    // sector's department), not the unit of the movement.
    const Gestor& g = GestorDe(c, row.text("CODLO"));
    // Returns the same record it was given so the caller can keep chaining fields after the four
    // manager fields.
    return rec.text(g.cpf, 11).text(g.ingresso, 1).text(g.vinculo, 1).digitsText(g.nomeacao, 10);
}

// The column differs per file and is passed in so the finding names the court's position of the
// date: 5 in 980, 4 in 981 and 982, 7 in 983.
std::string dataMovimento(LayoutContext& c, const db::Row& row, int coluna) {
    // The date is always taken from the selected DATA_MOV column, so every query that calls this
    // must select it.
    return DataEscrita(c, row.date("DATA_MOV"), {coluna, "DATA DO MOVIMENTO DO BEM", kSolucaoMovimento});
}

// ---- 980 BP.PAT and 984 RP.PAT ----

// The depreciation value sums the incorporations, the movements before the asset's entry date and,
// on that date, those up to the asset's last revaluation that is not a depreciation.
constexpr std::string_view kQuery980 = R"sql(SELECT DISTINCT
  D.ORGAO_DES AS ORGAO,
  D.UNIDADE_DES AS UNIDADE,
  M.CODIGO_PAT_MOV, M.DATA_MOV, P.DISCR_PAT, P.CODIGO_TIP_PAT, Z.CODIGO_ORG, Z.EMPRESA, M.VALOR_MOV,
  EXTRACT(YEAR FROM M.DATA_MOV) AS "ANO",
  EXTRACT(MONTH FROM M.DATA_MOV) AS "MES",
  (D.PODER_DES||D.ORGAO_DES||D.UNIDADE_DES) AS "CODLO",
  P.VALRES_PAT as ValorResidual,
  (SELECT
     SUM(MM.VALOR_MOV) AS VALOR
   FROM
     PT_MOVBEM MM
     INNER JOIN PT_CADPAT PT ON PT.CODIGO_PAT = MM.CODIGO_PAT_MOV
   WHERE
     (MM.CODIGO_PAT_MOV = M.CODIGO_PAT_MOV )
     AND ((MM.DATA_MOV = PT.DTLAN_PAT
     AND MM.CODIGO_MOV <= COALESCE((SELECT MAX(M2.CODIGO_MOV) FROM PT_MOVBEM M2 WHERE M2.CODIGO_PAT_MOV = PT.CODIGO_PAT AND M2.TIPO_MOV = 'R' AND COALESCE(M2.DEPRECIACAO_MOV,'N')<>'S'),0))
     OR (MM.DATA_MOV < PT.DTLAN_PAT)
     OR (MM.TIPO_MOV = 'A') )
  ) AS ValorDepreciacao,
  P.PERCENQTD_PAT as VidaUtil,
  RU.DESCRICAO as Endereco,
  P.NUMERO_RUA_PAT as Numero,
  CB.DESCRICAO as Bairro,
  P.CIDADE_PAT as Cidade,
  P.UF_PAT as Estado,
  '' as CEP,
  P.LATITUDE_PAT as Latitude,
  P.LONGITUDE_PAT as Coordenada,
  P.NREGIS_PAT as MatImovel,
  '' as ZonaImovel,
  DF.CEPCI as Municipio,
  P.AREATOT_PAT as AreaImovel
FROM
  PT_MOVBEM M
  INNER JOIN PT_CADPAT  P ON P.CODIGO_PAT = M.CODIGO_PAT_MOV
  INNER JOIN PT_CADPATS S ON S.CODIGO_SET = P.CODIGO_SET_ATU_PAT
  INNER JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET
  INNER JOIN TABEMPRESA Z ON Z.EMPRESA    = P.EMPRESA_PAT
  LEFT JOIN CADRUA RU ON RU.CODIGO = P.CODIGO_RUA_PAT
  LEFT JOIN CADBAIRRO CB ON CB.CODIGO = P.CODIGO_BAIRRO_PAT
  LEFT JOIN DESFOR DF ON DF.CODIF = P.CODIGO_CAR_PAT
WHERE
  (M.TIPO_MOV = 'A')
  AND (Z.EMPRESA IN ({ENTIDADES})) {PERIODO_PAT}
ORDER BY M.CODIGO_PAT_MOV)sql";

// The street and its number are written together: the number follows the street name directly.
std::string endereco(const db::Row& row) {
    // With ENDERECO "RUA A", NUMERO "12", BAIRRO "CENTRO", CIDADE "X", ESTADO "CE" this gives "RUA
    // A12, BA CENTRO, CD/UF X/CE, CEP " followed by the CEP text, which the query selects as
    // empty; row980 cuts the whole string to 255 characters.
    return row.text("ENDERECO") + row.text("NUMERO") + ", BA " + row.text("BAIRRO") + ", CD/UF " +
           row.text("CIDADE") + "/" + row.text("ESTADO") + ", CEP " + row.text("CEP");
}

// One record per distinct incorporation row of kQuery980; the field order is the file's column
// order, with the manager fields placed between the unit and the values.
void row980(LayoutContext& c, const db::Row& row) {
    // Held once so that the text written to the file and the text given to the length check at
    // column 6 are the same.
    const std::string descricao = row.text("DISCR_PAT");
    // The chain stops after UNIDADE and is kept by reference because gestor takes the record and
    // returns it, letting the rest of the fields continue on the same record.
    auto& rec = c.recordWithoutYear()
                    .zerosText(20, row.text("CODIGO_PAT_MOV"))
                    .plain(MesDe(row))
                    .plain(dataMovimento(c, row, 5))
                    .text(descricao, 510)
                    .plain(row.text("CODIGO_TIP_PAT"))
                    .plain("1")
                    .plain(c.values().ano00())
                    .zerosText(2, row.text("ORGAO"))
                    .zerosText(2, row.text("UNIDADE"));
    // The three values are read as decimals. VALORDEPRECIACAO comes from the correlated sum in the
    // query, and VIDAUTIL is padded to two digits.
    gestor(c, rec, row)
        .value(row.decimal("VALOR_MOV"))
        .value(row.decimal("VALORRESIDUAL"))
        .value(row.decimal("VALORDEPRECIACAO"))
        .zerosText(2, row.text("VIDAUTIL"))
        .text(endereco(row), 255)
        .text(row.text("BAIRRO"), 150)
        .text(row.text("LATITUDE"), 6)
        .text(row.text("COORDENADA"), 6)
        .text(row.text("MATIMOVEL"), 20)
        .text(row.text("ZONAIMOVEL"), 2)
        .text(row.text("MUNICIPIO"), 30)
        .text(row.text("AREAIMOVEL"), 10);
    // The length check runs after the record is complete, so a description over 510 characters is
    // still written, cut, and reported at column 6.
    VerificaTamanhoTexto(c, 6, "DESCRIÇÃO DO BEM", descricao, 510, "");
}

// 984 runs the same query as 980 (see k984), so it lists exactly the rows of 980, one per row,
// with only the asset code padded to 20 digits.
void row984(LayoutContext& c, const db::Row& row) {
    c.recordWithoutYear().zerosText(20, row.text("CODIGO_PAT_MOV"));
}

// ---- 981 BO.PAT ----

constexpr std::string_view kQuery981 = R"sql(SELECT DISTINCT
  D.ORGAO_DES AS ORGAO,
  D.UNIDADE_DES AS UNIDADE,
  M.CODIGO_PAT_MOV, M.DATA_MOV, P.DISCR_PAT, P.CODIGO_TIP_PAT, M.VALOR_MOV,
  EXTRACT(YEAR FROM M.DATA_MOV) AS ANO,
  EXTRACT(MONTH FROM M.DATA_MOV) AS MES,
  (D.PODER_DES||D.ORGAO_DES||D.UNIDADE_DES) AS "CODLO"
FROM
  PT_MOVBEM M
  INNER JOIN PT_CADPAT  P ON P.CODIGO_PAT = M.CODIGO_PAT_MOV
  INNER JOIN PT_CADPATS S ON S.CODIGO_SET = P.CODIGO_SET_ATU_PAT
  INNER JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET
  INNER JOIN TABEMPRESA Z ON Z.EMPRESA    = P.EMPRESA_PAT
WHERE
  (M.TIPO_MOV  = 'A')
  AND (Z.EMPRESA IN ({ENTIDADES})) {PERIODO_PAT}
ORDER BY M.CODIGO_PAT_MOV)sql";

// Unlike 980, the movement date comes before the month, and no values follow the manager fields.
void row981(LayoutContext& c, const db::Row& row) {
    auto& rec = c.recordWithoutYear()
                    .zerosText(20, row.text("CODIGO_PAT_MOV"))
                    .plain(dataMovimento(c, row, 4))
                    .plain(MesDe(row))
                    .plain(c.values().ano00())
                    .zerosText(2, row.text("ORGAO"))
                    .zerosText(2, row.text("UNIDADE"));
    // The returned record is not used further: the manager fields are the last ones of 981.
    gestor(c, rec, row);
}

// ---- 982 RB.PAT ----

constexpr std::string_view kQuery982 = R"sql(SELECT DISTINCT
  D.ORGAO_DES AS ORGAO,
  D.UNIDADE_DES AS UNIDADE,
  M.CODIGO_PAT_MOV, M.DATA_MOV, M.VALOR_MOV,
  P.VALRES_PAT as ValorResidual,
  (SELECT
     SUM(MM.VALOR_MOV) AS VALOR
   FROM
     PT_MOVBEM MM
     INNER JOIN PT_CADPAT PT ON PT.CODIGO_PAT = MM.CODIGO_PAT_MOV
   WHERE
     (MM.CODIGO_PAT_MOV = M.CODIGO_PAT_MOV )
     AND ((MM.DATA_MOV = PT.DTLAN_PAT
     AND MM.CODIGO_MOV <= COALESCE((SELECT MAX(M2.CODIGO_MOV) FROM PT_MOVBEM M2 WHERE M2.CODIGO_PAT_MOV = PT.CODIGO_PAT AND M2.TIPO_MOV = 'R' AND COALESCE(M2.DEPRECIACAO_MOV,'N')<>'S'),0))
     OR (MM.DATA_MOV < PT.DTLAN_PAT)
     OR (MM.TIPO_MOV = 'A') )
  ) AS ValorDepreciacao,
  P.PERCENQTD_PAT as VidaUtil,
  M.TIPO_MOV, M.HISTORICO_MOV,
  (D.PODER_DES||D.ORGAO_DES||D.UNIDADE_DES) AS "CODLO"
FROM
  PT_MOVBEM M
  INNER JOIN PT_CADPAT  P      ON P.CODIGO_PAT  = M.CODIGO_PAT_MOV
  INNER JOIN PT_CADPATS S ON S.CODIGO_SET = P.CODIGO_SET_ATU_PAT
  INNER JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET
  INNER JOIN TABEMPRESA Z ON Z.EMPRESA    = P.EMPRESA_PAT
WHERE
  (M.TIPO_MOV IN ('R','B'))
  AND (Z.EMPRESA IN ({ENTIDADES})) {PERIODO_PAT}
ORDER BY M.CODIGO_PAT_MOV)sql";

// Writes one record per revaluation or write-off row; the movement kind, value, reason and the
// residual and depreciation values follow the manager fields.
void row982(LayoutContext& c, const db::Row& row) {
    // Held so the reason written (cut at 255) and the reason given to the length check at column
    // 15 are the same.
    const std::string historico = row.text("HISTORICO_MOV");
    // The month comes from the date as written, so that a date that cannot be written gives one
    // finding and two empty fields.
    const std::string data = dataMovimento(c, row, 4);
    // An eight-character AAAAMMDD date keeps its first six characters, its year and month; any
    // other result of DataEscrita is written unchanged in both fields.
    const std::string mes = data.size() == 8 ? data.substr(0, 6) : data;
    // The date is written before the month here, each from the single DataEscrita call above, so
    // the date finding is raised only once per row.
    auto& rec = c.recordWithoutYear()
                    .zerosText(20, row.text("CODIGO_PAT_MOV"))
                    .plain(data)
                    .plain(mes)
                    .plain(c.values().ano00())
                    .zerosText(2, row.text("ORGAO"))
                    .zerosText(2, row.text("UNIDADE"));
    // Trim lets a padded "B " still count as a write-off. A write-off is written as 2, and any
    // other type is written as 1; the query admits only R and B.
    gestor(c, rec, row)
        .plain(Trim(row.text("TIPO_MOV")) == "B" ? "2" : "1")
        .value(row.decimal("VALOR_MOV"))
        .text(historico, 255)
        .value(row.decimal("VALORRESIDUAL"))
        .value(row.decimal("VALORDEPRECIACAO"))
        .zerosText(2, row.text("VIDAUTIL"));
    // Column 15 is the reason's position in 982.
    VerificaTamanhoTexto(c, 15, "DESCRIÇÃO DO MOTIVO DA REAVALIAÇÃO OU BAIXA DO BEM", historico, 255, "");
}

// ---- 983 BN.PAT ----

constexpr std::string_view kQuery983 = R"sql(SELECT DISTINCT
  D.ORGAO_DES AS ORGAO,
  D.UNIDADE_DES AS UNIDADE,
  M.CODIGO_PAT_MOV, P.NEMPG_PAT, M.DATA_MOV,
  EXTRACT(YEAR FROM M.DATA_MOV) AS ANO, EXTRACT(MONTH FROM M.DATA_MOV) AS MES
FROM
  PT_MOVBEM M
  INNER JOIN PT_CADPAT  P      ON P.CODIGO_PAT  = M.CODIGO_PAT_MOV
  INNER JOIN PT_CADPATS S ON S.CODIGO_SET = P.CODIGO_SET_ATU_PAT
  INNER JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET
  INNER JOIN TABEMPRESA Z ON Z.EMPRESA    = P.EMPRESA_PAT
WHERE
  (M.TIPO_MOV = 'A')
  AND (Z.EMPRESA IN ({ENTIDADES})) {PERIODO_PAT}
ORDER BY 1,2,3)sql";

// Links each incorporated asset to its commitment number, written as eight digits; the exercise
// year and the unit come before the date.
void row983(LayoutContext& c, const db::Row& row) {
    // recordWithoutYear is used, yet the year is still written explicitly through ano00 as the
    // second field.
    c.recordWithoutYear()
        .zerosText(20, row.text("CODIGO_PAT_MOV"))
        .plain(c.values().ano00())
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .plain(dataMovimento(c, row, 7))
        .digitsText(row.text("NEMPG_PAT"), 8)
        .plain(MesDe(row));
}

// All five layouts use FragmentoPeriodoPat, so each one fills {PERIODO_PAT} the same way and reads
// the same movement period.
const Layout k980{.code = 980, .query = kQuery980, .fragments = FragmentoPeriodoPat, .row = row980};
const Layout k981{.code = 981, .query = kQuery981, .fragments = FragmentoPeriodoPat, .row = row981};
const Layout k982{.code = 982, .query = kQuery982, .fragments = FragmentoPeriodoPat, .row = row982};
const Layout k983{.code = 983, .query = kQuery983, .fragments = FragmentoPeriodoPat, .row = row983};
// Reuses kQuery980 rather than a query of its own, so any change to that query changes both 980
// and 984.
const Layout k984{.code = 984, .query = kQuery980, .fragments = FragmentoPeriodoPat, .row = row984};

}  // namespace

// Each layout is stored under its own code; a later assignment to the same code in the set
// replaces the earlier one.
void AddPat(engine::LayoutSet& set) {
    for (const Layout* layout : {&k980, &k981, &k982, &k983, &k984})
        set[layout->code] = layout;
}

}  // namespace simce::layouts
