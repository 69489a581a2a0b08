// SPDX-License-Identifier: Proprietary
#include "saldos/ReferenciaBalancete.h"

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>

namespace simce::saldos::referencia {

namespace {

// Lists the budget lines: non-extra records of the chosen entities, grouped on eleven columns
// whose order is the order of kFiltroDaLinha's markers. The inner joins drop records whose
// category, entity or project/activity is not registered. Source types other than '1', or a
// missing type, fold into '2', so records 1 and 6 of the fixture (groups '1' and '3', both of type
// 1) sum into one line: 60000 + 40000 = 100000.
constexpr std::string_view kLinhas = R"sql(SELECT
  D.ORGAO, D.UNIDADE, E.EMPRESA, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.ACAO, D.CATEC,
  CASE WHEN FGT.FONTIPO = '1' THEN '1' ELSE '2' END as GrupoFonte,
  FC.FONCODIGOTCE as EspecFonte,
  SUM(D.DOTAC) AS "DOTAC"
FROM
  DESDIS D
  INNER JOIN TABCATEC T        ON T.CATEC      = D.CATEC
  INNER JOIN TABEMPRESA E      ON E.EMPRESA    = D.EMPRESA
  INNER JOIN TABPROJATIV P     ON P.PROJATIV   = D.PROJATIV
  LEFT JOIN FONGRUPO FG ON FG.FONGRUPO = D.FONGRUPO
  LEFT JOIN FONGRUPOTIPO FGT ON FGT.FONTIPO = FG.FONTIPO
  LEFT JOIN FONCODIGO FC ON FC.FONCODIGO = D.FONCODIGO
WHERE
  (D.EXTRA = 'N')
  AND (D.EMPRESA IN ({ENTIDADES}))
GROUP BY 1,2,3,4,5,6,7,8,9,10,11)sql";

// The four sources with the joins that give a movement's source classification.
constexpr std::string_view kAlteracoes = R"sql(FROM DESALD S INNER JOIN DESDIS D ON D.FICHA = S.FICHA)sql";
// Commitments reach the key through their own record.
constexpr std::string_view kEmpenhos = R"sql(FROM DESPES E INNER JOIN DESDIS D ON D.FICHA = E.FICHA)sql";
// Settlements carry no record, so they reach it through their commitment's PKEMP.
constexpr std::string_view kLiquidacoes =
    R"sql(FROM VIEWLIQ L INNER JOIN DESPES P ON P.PKEMP = L.PKEMP INNER JOIN DESDIS D ON D.FICHA = P.FICHA)sql";
constexpr std::string_view kPagamentos =
    R"sql(FROM DESSUB L INNER JOIN DESPES P ON P.PKEMP = L.PKEMP INNER JOIN DESDIS D ON D.FICHA = P.FICHA)sql";
// Left joins, so a record whose source codes are missing from the source tables still matches its
// line through the null-aware filter.
constexpr std::string_view kFontes =
    R"sql(LEFT JOIN FONGRUPO FG ON FG.FONGRUPO = D.FONGRUPO LEFT JOIN FONGRUPOTIPO FGT ON FGT.FONTIPO = FG.FONTIPO LEFT JOIN FONCODIGO FC ON FC.FONCODIGO = D.FONCODIGO)sql";

// The line's full key: eleven values bound in the list's column order.
constexpr std::string_view kFiltroDaLinha =
    R"sql(D.ORGAO IS NOT DISTINCT FROM ? AND D.UNIDADE IS NOT DISTINCT FROM ? AND D.EMPRESA = ? AND D.FUNCAO IS NOT DISTINCT FROM ? AND D.SUBFUNCAO IS NOT DISTINCT FROM ? AND D.PROGRAMA IS NOT DISTINCT FROM ? AND D.PROJATIV IS NOT DISTINCT FROM ? AND D.ACAO IS NOT DISTINCT FROM ? AND D.CATEC IS NOT DISTINCT FROM ? AND (CASE WHEN FGT.FONTIPO = '1' THEN '1' ELSE '2' END) = ? AND FC.FONCODIGOTCE IS NOT DISTINCT FROM ?)sql";

// One figure's query, in parts.
struct Figura {
    std::string_view fonte;
    std::string_view coluna;  // the summed amount
    bool menos;               // minus sum
    std::string_view data;    // the period's date column
    bool mes;                 // month, else to date
    std::string_view condicoes;
};

// One row per figure, in the table's order.
constexpr Figura kFiguras[kMedidas] = {
    {kAlteracoes, "S.VALOR", false, "S.DTLAN", true, "(S.VALOR > 0 ) AND (S.IE <> 8 AND S.IE <> 9)"},
    {kAlteracoes, "S.VALOR", false, "S.DTLAN", false, "(S.VALOR > 0 ) AND (S.IE <> 8 AND S.IE <> 9)"},
    {kAlteracoes, "S.VALOR", true, "S.DTLAN", true, "(S.VALOR < 0 ) AND (S.IE <> 8 AND S.IE <> 9)"},
    {kAlteracoes, "S.VALOR", true, "S.DTLAN", false, "(S.VALOR < 0 ) AND (S.IE <> 8 AND S.IE <> 9)"},
    {kAlteracoes, "S.VALOR", true, "S.DTLAN", true, "(S.VALOR < 0 ) AND (S.IE = 8 OR S.IE = 9)"},
    {kAlteracoes, "S.VALOR", true, "S.DTLAN", false, "(S.VALOR < 0 ) AND (S.IE = 8 OR S.IE = 9)"},
    {kAlteracoes, "S.VALOR", false, "S.DTLAN", true, "(S.VALOR > 0 ) AND (S.IE = 8 OR S.IE = 9)"},
    {kAlteracoes, "S.VALOR", false, "S.DTLAN", false, "(S.VALOR > 0 ) AND (S.IE = 8 OR S.IE = 9)"},
    {kEmpenhos, "E.VADEM", false, "E.DATAE", true, "(E.VADEM > 0)"},
    {kEmpenhos, "E.VADEM", false, "E.DATAE", false, "(E.VADEM > 0)"},
    {kEmpenhos, "E.VADEM", true, "E.DATAE", true, "(E.VADEM < 0)"},
    {kEmpenhos, "E.VADEM", true, "E.DATAE", false, "(E.VADEM < 0)"},
    {kLiquidacoes, "L.VADEM", false, "L.DATAE", true, "D.EXTRA = 'N' AND L.VADEM > 0"},
    {kLiquidacoes, "L.VADEM", false, "L.DATAE", false, "(L.VADEM > 0)"},
    {kLiquidacoes, "L.VADEM", true, "L.DATAE", true, "(L.VADEM < 0)"},
    {kLiquidacoes, "L.VADEM", true, "L.DATAE", false, "(L.VADEM < 0)"},
    {kPagamentos, "L.VADEM", false, "L.DTPAG", true, "(L.VADEM > 0)"},
    {kPagamentos, "L.VADEM", false, "L.DTPAG", false, "(L.VADEM > 0)"},
    {kPagamentos, "L.VADEM", true, "L.DTPAG", true, "(L.VADEM < 0)"},
    {kPagamentos, "L.VADEM", true, "L.DTPAG", false, "(L.VADEM < 0)"},
};

// The figure's query; its markers are the eleven key values, then the period's dates.
std::string consulta(const Figura& f) {
    // COALESCE gives 0 when no movement matches, so each figure returns a row. The sign is applied
    // after the sum, so a negative total of -3000 comes out as 3000.
    std::string sql = "SELECT COALESCE(SUM(" + std::string(f.coluna) + "), 0) " + (f.menos ? "* -1 " : "") +
                      "AS VALOR " + std::string(f.fonte) + " " + std::string(kFontes) + " WHERE " +
                      std::string(kFiltroDaLinha);
    // Month figures take two dates and to-date figures only the end date. For March the month
    // query has 13 markers: 11 key values, then 2026-03-01 and 2026-03-31.
    sql += f.mes ? " AND (" + std::string(f.data) + " >= ? AND " + std::string(f.data) + " <= ?)"
                 : " AND (" + std::string(f.data) + " <= ?)";
    // The conditions carry no markers, so they must come last without shifting the binding order.
    return sql + " AND " + std::string(f.condicoes);
}

}  // namespace

std::vector<LinhaBalancete> QuadroLinhaALinha(db::Database& database, db::Transaction& transaction,
                                              const std::vector<std::int64_t>& entidades, const Date& dataIni,
                                              const Date& dataFim) {
    std::vector<LinhaBalancete> quadro;
    // Returns early because Liga refuses an empty entity list.
    if (entidades.empty()) return quadro;
    // Prepared once and re-bound for each line.
    std::vector<std::unique_ptr<db::Statement>> figuras;
    for (const Figura& f : kFiguras)
        figuras.push_back(std::make_unique<db::Statement>(database, consulta(f)));

    // Only {ENTIDADES} occurs in kLinhas, so the dates bound here go unused.
    const ConsultaLigada linhas = Liga(kLinhas, entidades, dataIni, dataFim);
    db::Statement lista(database, linhas.sql);
    // Binds the markers by zero-based position, in their order in the text.
    for (std::size_t i = 0; i < linhas.params.size(); ++i)
        lista.bind(static_cast<int>(i), linhas.params[i]);
    db::Cursor cursor = lista.open(transaction);
    // The line's own fields come from the same reading as the set-based table's, with no movement.
    const QuadroEmMontagem semMovimentos(dataIni, dataFim);
    // One line per row of the list query, in its order.
    while (cursor.next()) {
        const db::Row& row = cursor.row();
        // Gives the line's key fields and its amounts before any movement is added.
        LinhaBalancete linha = semMovimentos.linha(row);
        std::vector<db::Param> chave;
        // The first eleven columns are the key. Column 2, the entity, is an integer, and the rest
        // are text. A null stays null so that IS NOT DISTINCT FROM matches it, as for the record
        // without an action.
        for (int i = 0; i < 11; ++i) {
            if (row.isNull(i))
                chave.emplace_back(db::Null);
            else if (i == 2)
                chave.emplace_back(row.integer(i));
            else
                chave.emplace_back(row.text(i));
        }
        // The index into kFiguras is also the index of the figure in medidas.
        for (std::size_t m = 0; m < kMedidas; ++m) {
            db::Statement& statement = *figuras[m];
            // The position restarts at zero for each figure, so every marker is rebound before
            // each run.
            int p = 0;
            for (const db::Param& valor : chave)
                statement.bind(p++, valor);
            if (kFiguras[m].mes) statement.bind(p++, dataIni);
            statement.bind(p++, dataFim);
            db::Cursor figura = statement.open(transaction);
            // The decimal sum is turned into cents. If no row comes back, the amount keeps the
            // value set by linha.
            if (figura.next()) linha.medidas[m] = Centavos(figura.row().decimal(0));
        }
        quadro.push_back(std::move(linha));
    }
    return quadro;
}

// Both tables must be sorted this way before they are compared row by row.
void OrdenaPorChave(std::vector<LinhaBalancete>& quadro) {
    auto chave = [](const LinhaBalancete& l) {
        // Compares twelve fields. std::tie builds a tuple of references, so the comparison is
        // lexicographic without copying the strings.
        return std::tie(l.orgao, l.unidade, l.empresa, l.funcao, l.subfuncao, l.programa, l.projtip,
                        l.projativ, l.acao, l.catec, l.grupoFonte, l.especFonte);
    };
    // Stable, so lines with equal keys keep the order in which they were built.
    std::stable_sort(quadro.begin(), quadro.end(),
                     [&](const LinhaBalancete& a, const LinhaBalancete& b) { return chave(a) < chave(b); });
}

}  // namespace simce::saldos::referencia
