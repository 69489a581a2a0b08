// SPDX-License-Identifier: Proprietary
// Budget files (.ORC) of the budget run: budget law data (200), revenue estimate (201), expense by
// economic category (202), by project and activity (203), expense elements by project and activity
// (204) and government programmes (205).
#include <cstdint>
#include <limits>

#include "funcoes/Funcoes.h"
#include "layouts/Common.h"
#include "layouts/Layouts.h"

namespace simce::layouts {

using engine::Layout;
using engine::LayoutContext;

namespace {

// ---- 200 DO.ORC ----

// The budget of every entity of the database: the law data and the total allocation. An aggregate
// without grouping, so there is always exactly one row.
constexpr std::string_view kQuery200 = R"sql(SELECT
  (SELECT FIRST 1 PARAMORC.LEI FROM PARAMORC) AS "NUM_LEI",
  SUM(DESORC.DOTAC) AS VALOR,
  (SELECT FIRST 1 PARAMORC.PERCE FROM PARAMORC) AS "PERC",
  (SELECT FIRST 1 PARAMORC.DTLEI FROM PARAMORC) AS "DTLEI",
  (SELECT FIRST 1 PARAMORC.DTPUBLICACAO FROM PARAMORC) AS "DTPUBLIC"
FROM
  DESORC)sql";

constexpr std::string_view kSolucao200 = "INFORME NO MODULO \"ORÇAMENTO\"> PARÂMETROS> ORÇAMENTÁRIO";

// The supplementation limit VALOR × PERC / 100 + VALOR, formatted. Worked out on the columns'
// exact units as VALOR × (PERC + 100) / 100, so an amount that ends exactly on half a cent rounds
// away from zero instead of wherever its binary approximation happens to fall. Amounts too large
// for exact 64-bit units take the floating-point form of the same formula.
std::string limiteSuplementacao(const Decimal& valor, const Decimal& perc) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const int scale = valor.scale + perc.scale + 2;
    if (valor.scale >= 0 && perc.scale >= 0 && scale <= 18) {
        const std::int64_t cem = 100 * PotenciaDez(perc.scale);
        if (perc.units <= kMax - cem && perc.units >= -kMax + cem) {
            const std::int64_t factor = perc.units + cem;
            const std::int64_t limit = factor == 0 ? kMax : kMax / (factor < 0 ? -factor : factor);
            if (valor.units <= limit && valor.units >= -limit)
                return FormataValor(Decimal{valor.units * factor, scale}, 2);
        }
    }
    const double v = valor.toDouble();
    return FormataValor(v * perc.toDouble() / 100 + v, 2);
}

void row200(LayoutContext& c, const db::Row& row) {
    const Decimal valor = row.decimal("VALOR");
    std::string percentual;
    std::string limite;
    if (EstaVazio(row.text("PERC"))) {
        percentual = FormataValor(0.0, 2);
        limite = FormataValor(valor, 2);
    } else {
        const Decimal perc = row.decimal("PERC");
        percentual = FormataValor(perc, 2);
        limite = limiteSuplementacao(valor, perc);
    }
    const std::string dtlei = DataEscrita(c, row.date("DTLEI"), {8, "DATA DA LEI", kSolucao200});
    c.record()
        .text(row.text("NUM_LEI"), 10)
        .value(valor)
        .plain(percentual)
        .plain(limite)
        .plain(dtlei)
        .plain(dtlei)
        .plain(DataEscrita(c, row.date("DTPUBLIC"), {10, "DATA DA PUBLICAÇÃO", kSolucao200}));

    auto leiSemDado = [&](int coluna, std::string_view id, std::string_view erro, std::string_view valor) {
        c.error({.coluna = coluna,
                 .id = std::string(id),
                 .erro = std::string(erro),
                 .valor = std::string(valor),
                 .solucao = std::string(kSolucao200)});
    };
    if (Trim(percentual) == "0.00")
        leiSemDado(6, "VALOR DO PERCENTUAL", "VALOR DO PERCENTUAL DE SUPLEMENTAÇÃO NÃO INFORMADO", "0.00");
    if (row.isNull("DTLEI")) leiSemDado(8, "DATA DA LEI", "DATA DA LEI NÃO PREENCHIDA", kCampoVazio);
    if (row.isNull("DTPUBLIC"))
        leiSemDado(10, "DATA DA PUBLICAÇÃO", "DATA DA PUBLICAÇÃO NÃO PREENCHIDA", kCampoVazio);
}

// ---- organ, unit and source checks shared by 201 and 204 ----

// The three parametrisation checks made before the record is built; the check of the source detail code has
// its own number in each layout.
void checkOrgaoUnidadeFonte(LayoutContext& c, const db::Row& row, int numeroFonte) {
    if (EstaVazio(escrito::Zeros(2, row.text("ORGAO")))) c.error(OrgaoNaoParametrizado(4));
    if (EstaVazio(escrito::Zeros(2, row.text("UNIDADE")))) c.error(UnidadeNaoParametrizada(5));
    if (EstaVazio(escrito::Zeros(2, row.text("EspecFonte")))) c.error(FonteNaoParametrizada(numeroFonte));
}

// ---- 201 RE.ORC ----

// Organ and unit are those of the budget unit whose court code, read as an integer, is the entity of
// the estimate.
constexpr std::string_view kQuery201 = R"sql(SELECT
  RC.CODRE,
  RECTAB.NOMRE,
  CASE WHEN FGT.FONTIPO = '1' THEN '1' ELSE '2' END as GrupoFonte,
  FG.FONGRUPOTCE as EspecFonte,
  TU.ORGAO,
  TU.UNIDADE,
  SUM(RC.TOTOR) AS TOTOR
FROM
  RECORC RC
  INNER JOIN RECTAB ON RECTAB.CODRE = RC.CODRE
  INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = RC.EMPRESA
  LEFT JOIN FONGRUPO FG ON FG.FONGRUPO = RC.FONGRUPO
  LEFT JOIN FONGRUPOTIPO FGT ON FGT.FONTIPO = FG.FONTIPO
  LEFT JOIN FONCODIGO FC ON FC.FONCODIGO = RC.FONCODIGO
  LEFT JOIN TABUNIDADE TU ON CAST(TU.CODTCE AS INTEGER) = RC.EMPRESA
WHERE
  TABEMPRESA.EMPRESA IN ({ENTIDADES})
GROUP BY 1,2,3,4,5,6)sql";

void row201(LayoutContext& c, const db::Row& row) {
    checkOrgaoUnidadeFonte(c, row, 8);
    const std::string nomre = row.text("NOMRE");
    c.record()
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .text(SoNumeros(row.text("CODRE")) + "00", 12)
        .zerosText(1, row.text("GrupoFonte"))
        .zerosText(2, row.text("EspecFonte"))
        .text(nomre, 120)
        .value(row.decimal("TOTOR"));
    VerificaTamanhoTexto(c, 7, "DESCRIÇÃO DA SUB-RUBRICA", nomre, 120, "");
}

// ---- 202 DE.ORC ----

constexpr std::string_view kQuery202 = R"sql(SELECT
  O.ORGAO,
  O.UNIDADE,
  O.CATEC,
  C.NOME,
  SUM(O.DOTAC) AS DOTAC
FROM
  DESORC O
  LEFT JOIN TABCATEC C ON C.CATEC = O.CATEC
WHERE
  (O.EMPRESA IN ({ENTIDADES}))
GROUP BY 1, 2, 3, 4
ORDER BY 1, 2)sql";

void row202(LayoutContext& c, const db::Row& row) {
    const std::string nome = row.text("NOME");
    c.record()
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .digitsText(row.text("CATEC"), 8)
        .text(nome, 120)
        .value(row.decimal("DOTAC"));
    VerificaTamanhoTexto(c, 7, "DESCRIÇÃO DO ELEMENTO DE DESPESA", nome, 120, "");
}

// ---- 203 PA.ORC ----

// The stored project/activity code carries its type in the first character and its number in the
// next three; the sphere is "S" for the codes 10 and 20 and "F" otherwise.
constexpr std::string_view kQuery203 = R"sql(SELECT
  O.ORGAO,
  O.UNIDADE,
  O.FUNCAO,
  O.SUBFUNCAO,
  O.PROGRAMA,
  SUBSTRING(O.PROJATIV FROM 1 FOR 1) AS PROJTIP,
  SUBSTRING(O.PROJATIV FROM 2 FOR 3) AS PROJATIV,
  O.ACAO,
  CASE WHEN O.ESFERA IN (10, 20) THEN 'S' ELSE 'F' END AS ESFERA,
  A.NOME,
  COALESCE(A.INDICADOR, A.NOME) AS INDICADOR,
  SUM(O.DOTAC) AS DOTAC
FROM
  DESORC O
  LEFT JOIN TABCATEC C ON C.CATEC = O.CATEC
  LEFT JOIN TABPROJATIV A ON A.PROJATIV = O.PROJATIV
WHERE
  (O.EMPRESA IN ({ENTIDADES}))
GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11
ORDER BY 1, 2)sql";

// Fields 4 to 11, common to 203 and 204.
engine::Record& programaticFields(engine::Record& rec, const db::Row& row) {
    return rec.zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .zerosText(2, row.text("FUNCAO"))
        .zerosText(3, row.text("SUBFUNCAO"))
        .zerosText(4, row.text("PROGRAMA"))
        .text(row.text("PROJTIP"), 1)
        .zerosText(3, row.text("PROJATIV"))
        .zerosText(4, row.text("ACAO"));
}

void row203(LayoutContext& c, const db::Row& row) {
    const std::string nome = row.text("NOME");
    const std::string indicador = row.text("INDICADOR");
    programaticFields(c.record(), row)
        .text(row.text("ESFERA"), 1)
        .text(nome, 120)
        .text(indicador, 255)
        .value(row.decimal("DOTAC"));
    VerificaTamanhoTexto(c, 13, "NOME DO PROJETO OU ATIVIDADE", nome, 120, "");
    VerificaTamanhoTexto(c, 14, "DESCRIÇÃO DO PROJETO OU ATIVIDADE", indicador, 255, "");
}

// ---- 204 EP.ORC ----

constexpr std::string_view kQuery204 = R"sql(SELECT
  O.ORGAO,
  O.UNIDADE,
  O.FUNCAO,
  O.SUBFUNCAO,
  O.PROGRAMA,
  SUBSTRING(O.PROJATIV FROM 1 FOR 1) AS PROJTIP,
  SUBSTRING(O.PROJATIV FROM 2 FOR 3) AS PROJATIV,
  O.ACAO,
  O.CATEC,
  CASE WHEN FGT.FONTIPO = '1' THEN '1' ELSE '2' END as GrupoFonte,
  FG.FONGRUPOTCE as EspecFonte,
  SUM(O.DOTAC) AS DOTAC
FROM
  DESORC O
  LEFT JOIN TABCATEC C       ON C.CATEC      = O.CATEC
  LEFT JOIN TABPROJATIV A    ON A.PROJATIV   = O.PROJATIV
  LEFT JOIN FONGRUPO FG      ON FG.FONGRUPO  = O.FONGRUPO
  LEFT JOIN FONGRUPOTIPO FGT ON FGT.FONTIPO  = FG.FONTIPO
  LEFT JOIN FONCODIGO FC     ON FC.FONCODIGO = O.FONCODIGO
WHERE
  (O.EMPRESA IN ({ENTIDADES}))
GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11
ORDER BY 1, 2)sql";

void row204(LayoutContext& c, const db::Row& row) {
    checkOrgaoUnidadeFonte(c, row, 14);
    programaticFields(c.record(), row)
        .digitsText(row.text("CATEC"), 8)
        .zerosText(1, row.text("GrupoFonte"))
        .zerosText(2, row.text("EspecFonte"))
        .value(row.decimal("DOTAC"));
}

// ---- 205 PG.ORC ----

// Only the programmes with at least one allocation of the run's entities.
constexpr std::string_view kQuery205 = R"sql(SELECT DISTINCT
  A.PROGRAMA,
  A.NOME
FROM
  TABPROGRAMA A
  INNER JOIN DESDIS D ON D.PROGRAMA = A.PROGRAMA
WHERE
  (D.EMPRESA IN ({ENTIDADES}))
ORDER BY 1)sql";

void row205(LayoutContext& c, const db::Row& row) {
    const std::string nome = row.text("NOME");
    c.record().zerosText(4, row.text("PROGRAMA")).text(nome, 120);
    VerificaTamanhoTexto(c, 5, "NOME DO PROGRAMA DE GOVERNO", nome, 120, "");
}

// Every budget file: no file when the query finds nothing, and the cover-letter row (1, 0, "").
const Layout k200{.code = 200, .query = kQuery200, .row = row200};
const Layout k201{.code = 201, .query = kQuery201, .row = row201};
const Layout k202{.code = 202, .query = kQuery202, .row = row202};
const Layout k203{.code = 203, .query = kQuery203, .row = row203};
const Layout k204{.code = 204, .query = kQuery204, .row = row204};
const Layout k205{.code = 205, .query = kQuery205, .row = row205};

}  // namespace

void AddOrc(engine::LayoutSet& set) {
    for (const Layout* layout : {&k200, &k201, &k202, &k203, &k204, &k205})
        set[layout->code] = layout;
}

}  // namespace simce::layouts
