// SPDX-License-Identifier: Proprietary
// Credits (.CRD): the allocation changes of the month decided by decree. Additional credits opened
// (701), the allocations annulled to fund them (702), reallocations out of (703) and into (704)
// allocations, and movements between resource sources (705). Each record is numbered within its
// entry date (SequenciaDoDia).
#include <cstdint>
#include <string>

#include "funcoes/Funcoes.h"
#include "layouts/Common.h"
#include "layouts/DcdShared.h"
#include "layouts/Layouts.h"
#include "layouts/SequenciaDia.h"

namespace simce::layouts {

using engine::Layout;
using engine::LayoutContext;
using engine::Record;

namespace {

// The budget line of a change: organ, unit, function, subfunction, programme, project/activity type
// and number, action, economic category, source group and source specification.
Record& linhaOrcamentaria(Record& rec, const db::Row& row) {
    // Appends eleven fields in one fixed order. The caller must select ORGAO through ESPECFONTE.
    // The unquoted aliases GrupoFonte and EspecFonte come back upper-cased, which is why they are
    // read as GRUPOFONTE and ESPECFONTE. PROJTIP and PROJATIV are the first character and the next
    // three characters of the allocation's PROJATIV.
    return rec.zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .zerosText(2, row.text("FUNCAO"))
        .zerosText(3, row.text("SUBFUNCAO"))
        .zerosText(4, row.text("PROGRAMA"))
        .text(row.text("PROJTIP"), 1)
        .zerosText(3, row.text("PROJATIV"))
        .zerosText(4, row.text("ACAO"))
        .digitsText(row.text("CATEC"), 8)
        .zerosText(1, row.text("GRUPOFONTE"))
        .zerosText(2, row.text("ESPECFONTE"));
}

// Where the entry date of a change is corrected.
constexpr std::string_view kSolucaoDataAlteracao =
    "CORRIJA A DATA DE LANÇAMENTO DESTA ALTERAÇÃO DE DOTAÇÃO DO DECRETO.";

// A record started with field 4, the entry date of the change, which every file here writes first.
Record& comDataDoLancamento(LayoutContext& c, const Date& dtlan) {
    // When DTLAN is not writable, DataEscrita logs a finding on field 4 and the field is left
    // empty. The record is still built.
    return c.record().plain(DataEscrita(c, dtlan, {4, "DATA DO LANÇAMENTO", kSolucaoDataAlteracao}));
}

// "number/yy" of a law or decree.
std::string referencia(const std::string& numero, const Date& data) {
    // The number, a slash, then DataAA of the date. For 702-705 the decree's reference uses the
    // entry date, since the caller passes dtlan.
    return numero + "/" + DataAA(data);
}

// A change taken out of a line, written as the positive amount the court expects.
double positivo(const Decimal& valor) {
    // Negates in whole cents so the flip is exact: a stored -150.25 becomes -15025 cents, then
    // 15025, and is written as 150.25.
    return EmReais(-Centavos(valor));
}

// ---- 701 CA.CRD ----

constexpr std::string_view kQuery701 = R"sql(SELECT
  I.ORGAO, I.UNIDADE, S.DTLAN, Z.EMPRESA, I.FUNCAO, I.SUBFUNCAO, I.PROGRAMA,
  SUBSTRING(I.PROJATIV FROM 1 FOR 1) AS PROJTIP,
  SUBSTRING(I.PROJATIV FROM 2 FOR 3) AS PROJATIV,
  I.ACAO, I.CATEC,
  CASE WHEN I.FONGRUPO = '1' THEN '1' ELSE '2' END as GrupoFonte,
  FG.FONGRUPOTCE as EspecFonte,
  EXTRACT(YEAR FROM S.DTLAN) AS "ANO",
  EXTRACT(MONTH FROM S.DTLAN) AS "MES",
  C.LEI, C.DTLEI, C.DECRETO, I.DOTAC, I.CREDITO, S.IE, S.VALOR
FROM
  DESALD S
  INNER JOIN CADDECRETO C ON S.DECRETO    = C.DECRETO
  INNER JOIN DESDIS I     ON I.FICHA      = S.FICHA
  INNER JOIN TABEMPRESA Z ON Z.EMPRESA    = I.EMPRESA
  LEFT JOIN FONGRUPO FG ON FG.FONGRUPO    = I.FONGRUPO
  LEFT JOIN FONCODIGO FC ON FC.FONCODIGO  = I.FONCODIGO
WHERE
  (S.DTLAN >= {DATA_INI} AND S.DTLAN <= {DATA_FIM})
  AND (Z.EMPRESA IN ({ENTIDADES}))
  AND (S.VALOR > 0)
ORDER BY 3,1,2)sql";

// Sums of 701 in cents by resource kind; supplementary credits (kinds 3 and 5) are not summed.
struct Totais701 {
    // Fed by row701 and read only by finish701, both through c.scratch<Totais701>().
    std::int64_t especial = 0;        // kind 4, "O"
    std::int64_t extraordinario = 0;  // kind 2, "E"
    std::int64_t anulacao = 0;        // kind 1, "A"
};

// A nonzero DOTAC gives credit type "S" and a zero one gives "E". CREDITO "EX" then overrides
// either with "X".
void row701(LayoutContext& c, const db::Row& row) {
    const Date dtlan = row.date("DTLAN");
    // The query orders by DTLAN first (ORDER BY 3), so the changes of one day arrive together and
    // are numbered in turn.
    const int sequencia = SequenciaDoDia(c, dtlan);
    std::string tipoCredito = Centavos(row.decimal("DOTAC")) != 0 ? "S" : "E";
    if (Trim(row.text("CREDITO")) == "EX") tipoCredito = "X";

    // Each record has its own resource kind: a change of any other kind (the positive sides of
    // source movements and reallocations) is written without kind and with four zero amounts.
    const Decimal valor = row.decimal("VALOR");
    // At most one of s, e, o and a receives the amount, chosen by IE; the other three stay zero.
    const std::int64_t centavos = Centavos(valor);
    std::string tipoRecurso;
    std::int64_t s = 0, e = 0, o = 0, a = 0;
    // The same object across every row of the layout, so the sums grow row by row until finish701
    // reads them.
    Totais701& totais = c.scratch<Totais701>();
    // Example: IE 4 with VALOR 1000.00 gives kind "O", o = 100000 cents, and adds 100000 to
    // totais.especial.
    switch (row.integer("IE")) {
        case 3:
        case 5:
            // Supplementary amounts fill the first value column but are left out of every total.
            tipoRecurso = "S";
            s = centavos;
            break;
        case 2:
            tipoRecurso = "E";
            e = centavos;
            totais.extraordinario += centavos;
            break;
        case 4:
            tipoRecurso = "O";
            o = centavos;
            totais.especial += centavos;
            break;
        case 1:
            tipoRecurso = "A";
            a = centavos;
            totais.anulacao += centavos;
            break;
        // The query keeps any positive VALOR, so IE values such as 7, 8 or 9 land here. They get a
        // blank kind, four zero amounts and no total.
        default:
            break;
    }

    // The day's sequence number is written bare, right after the entry date.
    auto& rec = comDataDoLancamento(c, dtlan).plain(std::to_string(sequencia));
    linhaOrcamentaria(rec, row)
        .plain(MesDe(row))
        .text(referencia(row.text("LEI"), row.date("DTLEI")), 10)
        .text(referencia(row.text("DECRETO"), dtlan), 10)
        .text(tipoCredito, 1)
        .text(tipoRecurso, 1)
        .value(EmReais(s))
        .value(EmReais(e))
        .value(EmReais(o))
        .value(EmReais(a));
}

// Runs after the rows. Cover-letter slots 2, 3 and 4 receive the special, extraordinary and
// annulment sums, converted from cents to reais.
void finish701(LayoutContext& c) {
    const Totais701& totais = c.scratch<Totais701>();
    c.oficio(2, EmReais(totais.especial), "Crédito total");
    c.oficio(3, EmReais(totais.extraordinario), "Suplementar");
    c.oficio(4, EmReais(totais.anulacao), "Por anulação");
}

// ---- 702 FA.CRD ----

constexpr std::string_view kQuery702 = R"sql(SELECT
  I.ORGAO, I.UNIDADE, S.DTLAN, Z.EMPRESA, I.FUNCAO, I.SUBFUNCAO, I.PROGRAMA,
  SUBSTRING(I.PROJATIV FROM 1 FOR 1) AS PROJTIP,
  SUBSTRING(I.PROJATIV FROM 2 FOR 3) AS PROJATIV,
  I.ACAO, I.CATEC,
  CASE WHEN I.FONGRUPO = '1' THEN '1' ELSE '2' END as GrupoFonte,
  FG.FONGRUPOTCE as EspecFonte,
  S.VALOR
FROM
  DESALD S
  INNER JOIN CADDECRETO C ON S.DECRETO = C.DECRETO
  INNER JOIN DESDIS I     ON I.FICHA   = S.FICHA
  INNER JOIN TABEMPRESA Z ON Z.EMPRESA = I.EMPRESA
  LEFT JOIN FONGRUPO FG ON FG.FONGRUPO    = I.FONGRUPO
  LEFT JOIN FONCODIGO FC ON FC.FONCODIGO = I.FONCODIGO
WHERE
  (S.DTLAN >= {DATA_INI} AND S.DTLAN <=  {DATA_FIM})
  AND (Z.EMPRESA IN ({ENTIDADES}))
  AND (S.IE = 1)
  AND (S.VALOR < 0)
ORDER BY 1,2,3)sql";

// Shared between row702 and finish702 through c.scratch<Total702>().
struct Total702 {
    std::int64_t anulado = 0;  // cents, as stored (negative)
};

// Its query keeps only IE 1 with a negative VALOR: the allocations annulled to fund a credit.
void row702(LayoutContext& c, const db::Row& row) {
    const Decimal valor = row.decimal("VALOR");
    // The court numbers every annulment 1, whatever its date.
    auto& rec = comDataDoLancamento(c, row.date("DTLAN")).plain("1");
    // The record carries the positive amount through positivo and ends with the run's year and
    // month, with no MesDe field.
    linhaOrcamentaria(rec, row).value(positivo(valor)).plain(c.values().anoMes());
    // Adds the stored cents, so the total keeps the stored sign rather than the positive amount
    // written.
    c.scratch<Total702>().anulado += Centavos(valor);
}

// Cover-letter slot 1, with an empty label.
void finish702(LayoutContext& c) {
    c.oficio(1, EmReais(c.scratch<Total702>().anulado), "");
}

// ---- 703 RT.CRD ----

constexpr std::string_view kQuery703 = R"sql(SELECT
  I.ORGAO, I.UNIDADE, S.DTLAN, Z.EMPRESA, I.FUNCAO, I.SUBFUNCAO, I.PROGRAMA,
  SUBSTRING(I.PROJATIV FROM 1 FOR 1) AS PROJTIP,
  SUBSTRING(I.PROJATIV FROM 2 FOR 3) AS PROJATIV,
  I.ACAO, I.CATEC,
  EXTRACT(YEAR FROM S.DTLAN) AS "ANO",
  EXTRACT(MONTH FROM S.DTLAN) AS "MES",
  C.LEI,
  C.DTLEI,
  EXTRACT(YEAR FROM C.DTLEI) AS "ANO_LEI",
  CASE WHEN I.FONGRUPO = '1' THEN '1' ELSE '2' END as GrupoFonte,
  FG.FONGRUPOTCE as EspecFonte,
  S.VALOR
FROM
  DESALD S
  INNER JOIN CADDECRETO C ON S.DECRETO = C.DECRETO
  INNER JOIN DESDIS I     ON I.FICHA   = S.FICHA
  INNER JOIN TABEMPRESA Z ON Z.EMPRESA = I.EMPRESA
  LEFT JOIN FONGRUPO FG ON FG.FONGRUPO    = I.FONGRUPO
  LEFT JOIN FONCODIGO FC ON FC.FONCODIGO = I.FONCODIGO
WHERE
  (S.DTLAN >= {DATA_INI} AND S.DTLAN <= {DATA_FIM})
  AND (Z.EMPRESA IN ({ENTIDADES}))
  AND (S.IE = 8 OR S.IE = 9)
  AND (S.VALOR < 0)
ORDER BY 1,2,3)sql";

// The outflow side of reallocations: IE 8 or 9 with a negative VALOR. The amount is written as
// stored, not through positivo, after the law's reference and the fixed "R".
void row703(LayoutContext& c, const db::Row& row) {
    const Date dtlan = row.date("DTLAN");
    auto& rec = comDataDoLancamento(c, dtlan).plain(std::to_string(SequenciaDoDia(c, dtlan)));
    linhaOrcamentaria(rec, row)
        .plain(MesDe(row))
        .text(referencia(row.text("LEI"), row.date("DTLEI")), 10)
        .text("R", 1)
        .value(row.decimal("VALOR"));
}

// ---- 704 DT.CRD ----

constexpr std::string_view kQuery704 = R"sql(SELECT
  I.ORGAO, I.UNIDADE, S.DTLAN, Z.EMPRESA, I.FUNCAO, I.SUBFUNCAO, I.PROGRAMA,
  SUBSTRING(I.PROJATIV FROM 1 FOR 1) AS PROJTIP,
  SUBSTRING(I.PROJATIV FROM 2 FOR 3) AS PROJATIV,
  I.ACAO, I.CATEC,
  EXTRACT(YEAR FROM S.DTLAN) AS "ANO",
  EXTRACT(MONTH FROM S.DTLAN) AS "MES",
  CASE WHEN I.FONGRUPO = '1' THEN '1' ELSE '2' END as GrupoFonte,
  FG.FONGRUPOTCE as EspecFonte,
  S.VALOR
FROM
  DESALD S
  INNER JOIN CADDECRETO C ON S.DECRETO = C.DECRETO
  INNER JOIN DESDIS I     ON I.FICHA   = S.FICHA
  INNER JOIN TABEMPRESA Z ON Z.EMPRESA = I.EMPRESA
  LEFT JOIN FONGRUPO FG ON FG.FONGRUPO    = I.FONGRUPO
  LEFT JOIN FONCODIGO FC ON FC.FONCODIGO = I.FONCODIGO
WHERE
  (S.DTLAN >= {DATA_INI}  AND S.DTLAN <= {DATA_FIM})
  AND (Z.EMPRESA IN ({ENTIDADES}))
  AND (S.IE = 8 OR S.IE = 9)
  AND (S.VALOR > 0)
ORDER BY 1,2,3)sql";

// The inflow side of the same reallocations (IE 8 or 9, positive VALOR). It carries no law
// reference and no fixed letter.
void row704(LayoutContext& c, const db::Row& row) {
    const Date dtlan = row.date("DTLAN");
    auto& rec = comDataDoLancamento(c, dtlan).plain(std::to_string(SequenciaDoDia(c, dtlan)));
    linhaOrcamentaria(rec, row).plain(MesDe(row)).value(row.decimal("VALOR"));
}

// ---- 705 MF.CRD ----

// The destination of a movement is the source of a positive change of the same decree.
constexpr std::string_view kQuery705 = R"sql(SELECT
  I.ORGAO, I.UNIDADE, S.DTLAN, Z.EMPRESA, I.FUNCAO, I.SUBFUNCAO, I.PROGRAMA,
  SUBSTRING(I.PROJATIV FROM 1 FOR 1) AS PROJTIP,
  SUBSTRING(I.PROJATIV FROM 2 FOR 3) AS PROJATIV,
  I.ACAO, I.CATEC,
  EXTRACT(YEAR FROM S.DTLAN) AS "ANO",
  EXTRACT(MONTH FROM S.DTLAN) AS "MES",
  CASE WHEN DE.FICHA IS NULL THEN '2' ELSE '1' END as TipoMov,
  CASE WHEN FG.FONTIPO = '1' THEN '1' ELSE '2' END as GrupoFonte,
  FG.FONGRUPOTCE as EspecFonte,
  (SELECT FIRST 1 CASE WHEN Z.FONTIPO = '1' THEN '1' ELSE '2' END
     FROM DESALD X
     INNER JOIN DESDIS Y ON Y.FICHA = X.FICHA
     INNER JOIN FONGRUPO Z ON Z.FONGRUPO = Y.FONGRUPO
     WHERE X.DECRETO = S.DECRETO AND X.VALOR > 0.00) as GrupoFonte2,
  (SELECT FIRST 1 Z.FONGRUPOTCE
     FROM FONGRUPO Z
     WHERE Z.FONGRUPO IN (SELECT Y.FONGRUPO FROM DESALD X
                          INNER JOIN DESDIS Y ON Y.FICHA = X.FICHA
                          WHERE X.DECRETO = S.DECRETO AND X.VALOR > 0.00)) as EspecFonte2,
  S.VALOR
FROM
  DESALD S
  INNER JOIN CADDECRETO C ON S.DECRETO = C.DECRETO
  INNER JOIN DESDIS I     ON I.FICHA   = S.FICHA
  INNER JOIN TABEMPRESA Z ON Z.EMPRESA = I.EMPRESA
  LEFT JOIN FONGRUPO FG ON FG.FONGRUPO = I.FONGRUPO
  LEFT JOIN DESORC DE ON DE.FICHA = S.FICHA
WHERE
  (S.DTLAN >= {DATA_INI}  AND S.DTLAN <= {DATA_FIM})
  AND (Z.EMPRESA IN ({ENTIDADES}))
  AND (S.IE = 7)
  AND (S.VALOR < 0.00)
ORDER BY 1,2,3)sql";

// Only source movements reach this function: IE 7 with a negative VALOR.
void row705(LayoutContext& c, const db::Row& row) {
    const Date dtlan = row.date("DTLAN");
    // After the day's sequence comes the fixed quoted "1".
    auto& rec = comDataDoLancamento(c, dtlan).plain(std::to_string(SequenciaDoDia(c, dtlan))).quoted("1");
    // linhaOrcamentaria writes the origin source from the row's own allocation. GRUPOFONTE2 and
    // ESPECFONTE2 then give the destination, taken by the query from the first positive change of
    // the same decree.
    linhaOrcamentaria(rec, row)
        .zerosText(1, row.text("GRUPOFONTE2"))
        .zerosText(2, row.text("ESPECFONTE2"))
        .value(positivo(row.decimal("VALOR")))
        .plain(MesDe(row));
}

// Only 701 and 702 set .finish, so only they fill cover-letter slots.
const Layout k701{.code = 701, .query = kQuery701, .row = row701, .finish = finish701};
const Layout k702{.code = 702, .query = kQuery702, .row = row702, .finish = finish702};
const Layout k703{.code = 703, .query = kQuery703, .row = row703};
const Layout k704{.code = 704, .query = kQuery704, .row = row704};
const Layout k705{.code = 705, .query = kQuery705, .row = row705};

}  // namespace

// Stores the five credit layouts in the set under their codes.
void AddCrd(engine::LayoutSet& set) {
    for (const Layout* layout : {&k701, &k702, &k703, &k704, &k705})
        set[layout->code] = layout;
}

}  // namespace simce::layouts
