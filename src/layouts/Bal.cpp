// SPDX-License-Identifier: Proprietary
// Balance files (.BAL) of a monthly run: budget revenue (301), budget expense (302, from the expense
// balance table) and the extra-budget revenue (303) and expense (304) balances.
#include <array>
#include <cstdint>
#include <optional>

#include "funcoes/ContaExtraTCE.h"
#include "funcoes/Funcoes.h"
#include "layouts/Common.h"
#include "layouts/EntreArquivos.h"
#include "layouts/Layouts.h"
#include "layouts/Receitas.h"
#include "saldos/BalanceteDespesa.h"

namespace simce::layouts {

using engine::Layout;
using engine::LayoutContext;
using engine::Record;

namespace {

// Amounts of the current file, in whole cents so that the totals are exact.
struct Somas {
    std::int64_t total = 0;
    std::int64_t mes = 0;
};

std::string letraEntidade(const LayoutContext& c) {
    return std::string(1, LetraEntidadeBalancete(c.values()));
}

// The cover-letter row of the three files: order 1 with the year-to-date total.
void finishTotal(LayoutContext& c) {
    c.oficio(1, EmReais(c.scratch<Somas>().total), "");
}

// ---- 301 BR.BAL ----

// The first branch gives every revenue allocation record with its estimate and revenues; the second
// repeats the estimate, with no revenue, for the records whose revenue of the month is negative.
constexpr std::string_view kQuery301 = R"sql(SELECT
  A.FICHA,
  COALESCE(A.N6, A.N5, A.N4, A.N3, A.N2) AS CODRE,
  TU.ORGAO,
  TU.UNIDADE,
  CASE WHEN FGT.FONTIPO = '1' THEN '1' ELSE '2' END as GrupoFonte,
  FG.FONGRUPOTCE as EspecFonte,
  SUM(A.ORCADA_INICIAL) AS ORCADA_INICIAL,
  SUM(A.MES) AS MES,
  SUM(A.ATUAL) AS ATUAL,
  CAST(0 AS DOUBLE PRECISION) AS MES_ANULA,
  CAST(0 AS DOUBLE PRECISION) AS ATUAL_ANULA
FROM
  RECEITA_NIVEL({DATA_INI},{DATA_FIM}) A
  INNER JOIN RECDIS R        ON R.FICHA      = A.FICHA
  INNER JOIN RECTAB T        ON T.CODRE      = R.CODRE
  INNER JOIN TABEMPRESA E    ON E.EMPRESA    = R.EMPRESA
  LEFT JOIN FONGRUPO FG      ON FG.FONGRUPO  = R.FONGRUPO
  LEFT JOIN FONGRUPOTIPO FGT ON FGT.FONTIPO  = FG.FONTIPO
  LEFT JOIN FONCODIGO FC     ON FC.FONCODIGO = R.FONCODIGO
  LEFT JOIN TABUNIDADE TU    ON CAST(TU.CODTCE AS INTEGER) = R.EMPRESA
WHERE
  (R.EXTRA = 'N')
  AND (E.EMPRESA IN ({ENTIDADES}))
GROUP BY 1, 2, 3, 4, 5, 6

UNION ALL

SELECT
  A.FICHA,
  COALESCE(A.N6, A.N5, A.N4, A.N3, A.N2) AS CODRE,
  TU.ORGAO,
  TU.UNIDADE,
  CASE WHEN FGT.FONTIPO = '1' THEN '1' ELSE '2' END as GrupoFonte,
  FG.FONGRUPOTCE as EspecFonte,
  SUM(A.ORCADA_INICIAL) AS ORCADA_INICIAL,
  CAST(0 AS DOUBLE PRECISION) AS MES,
  CAST(0 AS DOUBLE PRECISION) AS ATUAL,
  SUM(A.MES) AS MES_ANULA,
  SUM(A.ATUAL) AS ATUAL_ANULA
FROM
  RECEITA_NIVEL({DATA_INI},{DATA_FIM}) A
  INNER JOIN RECDIS R        ON R.FICHA      = A.FICHA
  INNER JOIN RECTAB T        ON T.CODRE      = R.CODRE
  INNER JOIN TABEMPRESA E    ON E.EMPRESA    = R.EMPRESA
  LEFT JOIN FONGRUPO FG      ON FG.FONGRUPO  = R.FONGRUPO
  LEFT JOIN FONGRUPOTIPO FGT ON FGT.FONTIPO  = FG.FONTIPO
  LEFT JOIN FONCODIGO FC     ON FC.FONCODIGO = R.FONCODIGO
  LEFT JOIN TABUNIDADE TU    ON CAST(TU.CODTCE AS INTEGER) = R.EMPRESA
WHERE
  (R.EXTRA = 'N')
  AND (A.MES < 0)
  AND (E.EMPRESA IN ({ENTIDADES}))
GROUP BY 1, 2, 3, 4, 5, 6 HAVING SUM(A.ORCADA_INICIAL) > 0)sql";

// 401 compares its own total with this one, so it starts from zero in every run that reaches 301's
// records; a run without 301 leaves the store's zero.
void start301(LayoutContext& c) {
    c.store<ReceitaMes301>() = ReceitaMes301{.lida = true};
}

void row301(LayoutContext& c, const db::Row& row) {
    const std::string orgao = row.text("ORGAO");
    const std::string unidade = row.text("UNIDADE");
    if (EstaVazio(escrito::Zeros(2, orgao)) || EstaVazio(escrito::Zeros(2, unidade)))
        c.error(OrgaoUnidadeReceitaNaoParametrizados(kCampoVazio));
    if (EstaVazio(escrito::Zeros(2, row.text("EspecFonte")))) c.error(FonteNaoParametrizada(8));

    const Decimal mes = row.decimal("MES");
    const Decimal atual = row.decimal("ATUAL");
    c.record()
        .zerosText(2, orgao)
        .zerosText(2, unidade)
        .text(SoNumeros(row.text("CODRE")) + "00", 12)
        .zerosText(1, row.text("GrupoFonte"))
        .zerosText(2, row.text("EspecFonte"))
        .plain(c.values().ano01())
        .text(letraEntidade(c), 1)
        .value(row.decimal("ORCADA_INICIAL"))
        .plain("0.00")
        .plain("0.00")
        .value(mes)
        .value(atual);

    Somas& somas = c.scratch<Somas>();
    somas.total += Centavos(atual);
    somas.mes += Centavos(mes);
    c.store<ReceitaMes301>().valor = EmReais(somas.mes);
}

// ---- 302 BD.BAL ----

// The file is the expense balance table: its line query is the layout's query, so the lines come in
// the table's order, and the movements of every line are read once, by source, before the first.
struct Balancete302 {
    std::optional<saldos::QuadroEmMontagem> quadro;
    // The month's commitments, settlements, payments, supplementary and annulled allocations.
    std::array<std::int64_t, 5> mes{};
};

void start302(LayoutContext& c) {
    Balancete302& b = c.scratch<Balancete302>();
    b.quadro.emplace(c.values().dataIni, c.values().dataFim);
    for (std::size_t fonte = 0; fonte < saldos::kConsultasMovimentos.size(); ++fonte) {
        const engine::BoundQuery query = engine::ExpandQuery(saldos::kConsultasMovimentos[fonte], c.values());
        db::Statement statement(c.database(), query.sql);
        db::Cursor cursor = c.open(statement, query.params);
        while (cursor.next())
            b.quadro->somaMovimentos(fonte, cursor.row());
    }
}

void row302(LayoutContext& c, const db::Row& row) {
    Balancete302& b = c.scratch<Balancete302>();
    const saldos::LinhaBalancete l = b.quadro->linha(row);
    Record& record = c.record()
                         .zerosText(2, l.orgao)
                         .zerosText(2, l.unidade)
                         .zerosText(2, l.funcao)
                         .zerosText(3, l.subfuncao)
                         .zerosText(4, l.programa)
                         .text(l.projtip, 1)
                         .zerosText(3, l.projativ)
                         .zerosText(4, l.acao)
                         .digitsText(l.catec, 8)
                         .zerosText(1, l.grupoFonte)
                         .zerosText(2, l.especFonte)
                         .digits(l.referencia)
                         .text(letraEntidade(c), 1);
    for (std::int64_t centavos : l.valores())
        record.value(Decimal{centavos, 2});
    record.plain("0.00").plain("0.00").plain("0.00").plain("0.00");

    b.mes[0] += l.medidas[saldos::EmpenhoMes];
    b.mes[1] += l.medidas[saldos::LiquidadoMes];
    b.mes[2] += l.medidas[saldos::PagoMes];
    b.mes[3] += l.medidas[saldos::SuplementadoMes];
    b.mes[4] += l.medidas[saldos::AnulacaoDotacaoMes];
}

// Five rows of the month's totals, orders 2 to 6; the file has no row of order 1.
void finish302(LayoutContext& c) {
    const std::array<std::int64_t, 5>& mes = c.scratch<Balancete302>().mes;
    c.oficio(2, EmReais(mes[0]), "Empenhado");
    c.oficio(3, EmReais(mes[1]), "Liquidado");
    c.oficio(4, EmReais(mes[2]), "Pago");
    c.oficio(5, EmReais(mes[3]), "Suplementado");
    c.oficio(6, EmReais(mes[4]), "Dot. anulação");
}

// ---- 303 RX.BAL ----

// Each account's receipts are summed once, grouped by entity and court code: the year to date over
// the positive receipts outside 3237, the month over every receipt of the account. The unit join
// comes after the sums; an entity matched by several units repeats the account once per unit, and
// its month figure counts once per unit, as a per-record lookup through the same join would.
constexpr std::string_view kQuery303 = R"sql(WITH RECEBIDOS AS (
  SELECT
    R.EMPRESA,
    COALESCE(R.BALCO_TCE, R.BALCO) AS COD_TCE,
    SUM(CASE WHEN R.BALCO NOT LIKE '3237%' AND A.VAREC > 0 THEN A.VAREC END) AS ACUMULADO,
    COUNT(CASE WHEN R.BALCO NOT LIKE '3237%' AND A.VAREC > 0 THEN 1 END) AS RECEBIMENTOS,
    SUM(CASE WHEN A.DTLAN >= {DATA_INI} THEN A.VAREC END) AS MES
  FROM
    RECEIT A
    INNER JOIN RECDIS     R ON R.FICHA   = A.FICHA
    INNER JOIN RECTAB     T ON T.CODRE   = R.CODRE
    INNER JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA
  WHERE
    (R.EXTRA = 'S')
    AND (A.DTLAN <= {DATA_FIM})
    AND (R.EMPRESA IN ({ENTIDADES}))
  GROUP BY 1, 2
),
UNIDADES AS (
  SELECT CAST(CODTCE AS INTEGER) AS EMPRESA, COUNT(*) AS VEZES FROM TABUNIDADE GROUP BY 1
)
SELECT
  X.EMPRESA,
  X.COD_TCE,
  TU.ORGAO,
  TU.UNIDADE,
  CAST(SUM(X.ACUMULADO) AS DOUBLE PRECISION) AS "ACUMULADO",
  COALESCE(CAST(MAX(X.MES) * MAX(COALESCE(U.VEZES, 1)) AS DOUBLE PRECISION), 0) AS "MES"
FROM
  RECEBIDOS X
  LEFT JOIN TABUNIDADE TU ON CAST(TU.CODTCE AS INTEGER) = X.EMPRESA
  LEFT JOIN UNIDADES    U ON U.EMPRESA = X.EMPRESA
WHERE
  X.RECEBIMENTOS > 0
GROUP BY 1, 2, 3, 4
ORDER BY 3, 4, 2, 1)sql";

// Fields 4 to 12 of 303 and 304: the extra-budget account with its month and year-to-date amounts.
void rowExtra(LayoutContext& c, const db::Row& row, std::string_view anoResto) {
    const Decimal acumulado = row.decimal("ACUMULADO");
    c.record()
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .digits(ContaExtraTCE(row.text("COD_TCE"), "CE", anoResto))
        .plain(c.values().ano01())
        .text(letraEntidade(c), 1)
        .plain("0.00")
        .plain("0.00")
        .value(row.decimal("MES"))
        .value(acumulado);
    c.scratch<Somas>().total += Centavos(acumulado);
}

void row303(LayoutContext& c, const db::Row& row) {
    rowExtra(c, row, "");
}

// ---- 304 DX.BAL ----

// Both figures belong to the record's own extra-budget record and to the remainder year of the
// commitments paid, so that no payment is counted under two records of one account. The payments are
// summed once per record group; each group then takes the sums of every group sharing its entity,
// extra-budget record, remainder year, organ and unit of its local code, and court code.
constexpr std::string_view kQuery304 = R"sql(WITH PAGOS AS (
  SELECT
    B.CODLO, B.EMPRESA, B.FICHA_EXTRA, B.ORGAO, B.UNIDADE,
    COALESCE(B.BALCO_TCE, B.BALCO) AS COD_TCE,
    D.ANO_RESTO,
    SUM(CASE WHEN A.DTPAG >= {DATA_INI} THEN A.VAPAG END) AS MES,
    SUM(A.VAPAG) AS ACUMULADO
  FROM
    VIEWVAPAG A
    INNER JOIN DESDIS     B ON B.FICHA   = A.FICHA
    INNER JOIN TABEMPRESA E ON E.EMPRESA = B.EMPRESA
    LEFT JOIN DESPES      D ON D.PKEMP   = A.PKEMP
  WHERE
    (B.EXTRA = 'S')
    AND (A.DTPAG <= {DATA_FIM})
    AND (B.EMPRESA IN ({ENTIDADES}))
  GROUP BY 1, 2, 3, 4, 5, 6, 7
),
CONTAS AS (
  SELECT
    EMPRESA, FICHA_EXTRA, ANO_RESTO,
    SUBSTRING(CODLO FROM 1 FOR 2) AS ORGAO_LO,
    SUBSTRING(CODLO FROM 3 FOR 2) AS UNIDADE_LO,
    COD_TCE,
    SUM(MES) AS MES,
    SUM(ACUMULADO) AS ACUMULADO
  FROM PAGOS
  GROUP BY 1, 2, 3, 4, 5, 6
)
SELECT
  P.CODLO,
  P.EMPRESA, P.FICHA_EXTRA,
  P.ORGAO, P.UNIDADE,
  P.COD_TCE,
  COALESCE(C.MES, 0) AS "MES",
  COALESCE(C.ACUMULADO, 0) AS "ACUMULADO",
  P.ANO_RESTO
FROM
  PAGOS P
  LEFT JOIN CONTAS C ON C.EMPRESA = P.EMPRESA
    AND C.FICHA_EXTRA = P.FICHA_EXTRA
    AND C.ANO_RESTO IS NOT DISTINCT FROM P.ANO_RESTO
    AND C.ORGAO_LO = SUBSTRING(P.CODLO FROM 1 FOR 2)
    AND C.UNIDADE_LO = SUBSTRING(P.CODLO FROM 3 FOR 2)
    AND C.COD_TCE = P.COD_TCE
ORDER BY 1, 2, 5, 3, 4, 6, 9)sql";

void row304(LayoutContext& c, const db::Row& row) {
    rowExtra(c, row, row.text("ANO_RESTO"));
}

const Layout k301{.code = 301, .query = kQuery301, .start = start301, .row = row301, .finish = finishTotal};
const Layout k302{
    .code = 302, .query = saldos::kConsultaLinhas, .start = start302, .row = row302, .finish = finish302};
const Layout k303{.code = 303, .query = kQuery303, .row = row303, .finish = finishTotal};
const Layout k304{.code = 304, .query = kQuery304, .row = row304, .finish = finishTotal};

}  // namespace

void AddBal(engine::LayoutSet& set) {
    for (const Layout* layout : {&k301, &k302, &k303, &k304})
        set[layout->code] = layout;
}

}  // namespace simce::layouts
