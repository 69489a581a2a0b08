// SPDX-License-Identifier: Proprietary
// Expense documents (.DCD) after the commitment: settlements (612) and their reversals (610), payment
// notes (604) with their cheques (605), deductions (609) and reversals (611), and the payment notes
// of payroll (613). Each record names its commitment by organ, unit, date and number, as 601 does.
#include <array>

#include "funcoes/Funcoes.h"
#include "layouts/Common.h"
#include "layouts/DcdShared.h"
#include "layouts/EntreArquivos.h"
#include "layouts/Gestores.h"
#include "layouts/Layouts.h"

namespace simce::layouts {

using engine::EmptyRule;
using engine::Layout;
using engine::LayoutContext;

namespace {

// Payments booked on organ "99" are not reported to the court.
bool orgao99(const db::Row& row) {
    // The organ is trimmed first, so " 99" is skipped as well. Callers return before writing, so a
    // skipped row leaves no record and no finding.
    return Trim(row.text("ORGAO")) == "99";
}

// ---- 612 LQ.DCD ----

constexpr std::string_view kQuery612 = R"sql(SELECT
  B.ORGAO, B.UNIDADE, D.CATEC, B.CODLO, Z.EMPRESA, D.DATAE, D.NEMPG, D.CATEGORIA, D.GRUPO,
  A.DATAE AS DTLIQ,
  EXTRACT(YEAR FROM A.DATAE) AS ANO,
  EXTRACT(MONTH FROM A.DATAE) AS MES,
  A.NUMSUB,
  CAST(COALESCE(A.TCMCE_TIPOFOLHA,'00') AS VARCHAR(2)) AS "TIPO",
  SUM(A.VADEM) AS VADEM
FROM
  VIEWLIQ A
  INNER JOIN DESPES D     ON D.PKEMP      = A.PKEMP
  INNER JOIN DESDIS B     ON B.FICHA      = D.FICHA
  INNER JOIN TABEMPRESA Z ON Z.EMPRESA    = B.EMPRESA
  INNER JOIN DESFOR C     ON C.CODIF      = D.CODIF
WHERE
  (A.DATAE >= {DATA_INI} AND A.DATAE <= {DATA_FIM})
  AND (B.EXTRA = 'N')
  AND (A.VADEM > 0)
  AND (Z.EMPRESA IN ({ENTIDADES}))
GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14
ORDER BY 1,2,7)sql";

// Sums of 612 in cents: the layout total and the ten payroll sums (index as in folha612).
struct Somas612 {
    // Every settlement counts here, payroll or not.
    std::int64_t total = 0;
    // Index 0 sums every payroll settlement; indexes 1 to 9 hold the type that IndiceTipoFolha612
    // maps to them.
    std::array<std::int64_t, 10> folha{};
};

// Adds a settlement to the payroll sums: one with a payroll type (neither blank nor "00") counts in
// the total and, for one of the nine types, in that type's sum. True when it counted.
bool somaFolha(std::array<std::int64_t, 10>& folha, std::string_view tipo, std::int64_t centavos) {
    // The query turns a null type into '00', so null, blank and "00" all mean "not payroll".
    if (Trim(tipo).empty() || Trim(tipo) == "00") return false;
    // A payroll type counts in index 0 even when IndiceTipoFolha612 gives no positive index for
    // it. Example: type "03" at 150.00 adds 15000 to index 0, and also to its own index if one is
    // returned.
    folha[0] += centavos;
    if (const int i = IndiceTipoFolha612(tipo); i > 0) folha[i] += centavos;
    return true;
}

// Resets the shared Folha612 before any row and marks it as read. A month with no payroll rows
// then still shows 612 as read, with all its sums at their default values.
void start612(LayoutContext& c) {
    c.store<Folha612>() = Folha612{.lida = true};
}

void row612(LayoutContext& c, const db::Row& row) {
    const Gestor& gestor = GestorDe(c, row.text("CODLO"));
    const Decimal vadem = row.decimal("VADEM");
    const std::string tipo = row.text("TIPO");
    // Uses the same test as somaFolha. The two must stay alike, or the written payroll fields and
    // the payroll sums will disagree.
    const bool folha = !(Trim(tipo).empty() || Trim(tipo) == "00");

    // The findings name the settlement (commitment, parcel, entity) after their message: the field's
    // name fills the finding's id.
    const std::string liquidacao = " LIQUIDAÇÃO: EMPENHO " + Trim(row.text("NEMPG")) + ", PARCELA " +
                                   Trim(row.text("NUMSUB")) + ", ENTIDADE " + Trim(row.text("EMPRESA")) + ".";
    // A date that DataGravavel accepts is written as AAAAMMDD. Any other date gives a finding for
    // the given column, with the settlement label after the message, and leaves the field empty.
    auto data = [&](const Date& date, int coluna, std::string_view id) -> std::string {
        if (DataGravavel(date)) return DataAAAAMMDD(date);
        c.error({.coluna = coluna,
                 .id = std::string(id),
                 .erro = std::string(kDataInvalida) + "." + liquidacao,
                 .valor = date.toDisplay(),
                 .solucao = std::string(kSolucaoEmpenho)});
        return {};
    };
    // The record is started before the settlement date is evaluated. This keeps the findings in
    // column order: the commitment date (6) first, then the settlement date (8).
    auto& rec = c.record();
    rec.zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .plain(data(row.date("DATAE"), 6, "DATA DO EMPENHO"));
    // Evaluated once because it is written twice, in field 8 and again in the payroll block.
    const std::string dtliq = data(row.date("DTLIQ"), 8, "DATA DA LIQUIDAÇÃO");
    rec.zerosText(8, SoNumeros(row.text("NEMPG")))
        .plain(dtliq)
        .plain(MesDe(row))
        .digitsText(gestor.cpf, 11)
        .text(gestor.nome, 40)
        .zerosText(3, row.text("NUMSUB"))
        .value(vadem);
    // A payroll settlement repeats its month, type, date and value. Any other settlement writes
    // the fixed "0", empty, "0", "0.00" placeholders.
    if (folha)
        rec.plain(MesDe(row)).text(tipo, 2).plain(dtliq).value(vadem);
    else
        rec.plain("0").quoted("").plain("0").plain("0.00");

    Somas612& somas = c.scratch<Somas612>();
    somas.total += Centavos(vadem);
    // Only when a payroll row counts are the ten sums copied, in reais, into the shared store. The
    // store therefore always holds the running payroll sums of this run.
    if (somaFolha(somas.folha, tipo, Centavos(vadem))) {
        Folha612& paraO958 = c.store<Folha612>();
        for (std::size_t i = 0; i < somas.folha.size(); ++i)
            paraO958.somas[i] = EmReais(somas.folha[i]);
    }
    // VerificaTamanhoTexto's check, the finding naming the settlement.
    if (!escrito::ComecaComCinco(gestor.nome, 40)) {
        if (auto achado = engine::VerificaTamanho(10, "NOME DO RESPONSAVEL PELA LIQUIDAÇÃO DA DESPESA",
                                                  escrito::Texto(gestor.nome, 40), "")) {
            achado->erro += liquidacao;
            // A blank name gets the bare message; any other name is quoted in full, untrimmed,
            // inside the value.
            achado->valor = TiraEspacos(gestor.nome).empty()
                                ? std::string("CAMPO COM TAMANHO INVÁLIDO")
                                : "CAMPO COM TAMANHO INVÁLIDO. VALOR DO CAMPO: \"" + gestor.nome + "\" ";
            c.error(std::move(*achado));
        }
    }
}

// Oficio field 2 gets the total of all settlements, and field 3 gets only the payroll part (index
// 0).
void finish612(LayoutContext& c) {
    const Somas612& somas = c.scratch<Somas612>();
    c.oficio(2, EmReais(somas.total), "Total");
    c.oficio(3, EmReais(somas.folha[0]), "Folha");
}

// ---- 610 EL.DCD ----

constexpr std::string_view kQuery610 = R"sql(SELECT
  B.ORGAO, B.UNIDADE, B.CODLO,
  D.DATAE AS DTEMP, D.NEMPG,
  Q.DATAE AS "DTLIQ",
  A.DATAE AS "DTEST",
  EXTRACT(YEAR FROM A.DATAE) AS ANO,
  EXTRACT(MONTH FROM A.DATAE) AS MES,
  SUM(A.VADEM*-1) AS VALOR
FROM
  VIEWLIQ A
  INNER JOIN DESPES D     ON D.PKEMP    = A.PKEMP
  INNER JOIN DESDIS B     ON B.FICHA    = D.FICHA
  INNER JOIN TABEMPRESA Z ON Z.EMPRESA  = B.EMPRESA
  INNER JOIN DESFOR C     ON C.CODIF    = D.CODIF
  LEFT  JOIN VIEWLIQ Q    ON Q.PKEMP    = A.PKEMP AND Q.NUMSUBA = A.NUMSUB
WHERE
  (A.DATAE >= {DATA_INI} AND A.DATAE <= {DATA_FIM})
  AND (A.VADEM < 0)
  AND (Z.EMPRESA IN ({ENTIDADES}))
GROUP BY 1,2,3,4,5,6,7,8,9
ORDER BY 1,2,5)sql";

// The summed VALOR of the query is not written; each reversal writes its dates, the unit manager
// and a fixed history text.
void row610(LayoutContext& c, const db::Row& row) {
    const Gestor& gestor = GestorDe(c, row.text("CODLO"));
    c.record()
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .plain(DataDoEmpenho(c, row, "DTEMP"))
        .zerosText(8, SoNumeros(row.text("NEMPG")))
        .plain(DataEscrita(c, row.date("DTLIQ"), {8, "DATA DA LIQUIDAÇÃO ESTORNADA", kSolucaoEmpenho}))
        .plain(DataEscrita(c, row.date("DTEST"), {9, "DATA DO ESTORNO", kSolucaoEmpenho}))
        .plain(MesDe(row))
        .text(gestor.nome, 40)
        .text("ESTORNO DE LIQUIDACAO", 255);
}

// ---- 604 NP.DCD ----

// The second condition on EXTRA can never add a row: the first one already requires 'N'.
constexpr std::string_view kQuery604 = R"sql(SELECT
  C.ORGAO, C.UNIDADE, Z.EMPRESA,
  B.DATAE AS DTEMP, B.NEMPG, A.NUMSUB, A.PKEMP,
  EXTRACT(YEAR FROM A.DTPAG) AS ANO,
  EXTRACT(MONTH FROM A.DTPAG) AS MES,
  A.DTPAG, C.CODLO,
  SUM(A.VAPAG) AS "VAPAG",
  SUM(S.APAGAR) AS "PAGAR"
FROM
  VIEWVAPAG A
  INNER JOIN SITUACAO({DATA_FIM}) S ON S.PKEMP = A.PKEMP
  INNER JOIN DESPES B     ON B.PKEMP   = A.PKEMP
  INNER JOIN DESFOR D     ON D.CODIF   = B.CODIF
  INNER JOIN DESDIS C     ON C.FICHA   = B.FICHA
  INNER JOIN TABEMPRESA Z ON Z.EMPRESA = C.EMPRESA
WHERE
  (C.EXTRA = 'N')
  AND (A.DTPAG >= {DATA_INI} AND A.DTPAG <= {DATA_FIM})
  AND (Z.EMPRESA IN ({ENTIDADES}))
  AND ((C.EXTRA = 'N') OR (C.EXTRA='S' AND C.BALCO LIKE '3211%'))
  AND (B.VADEM > 0)
GROUP BY 1,2,3,4,5,6,7,8,9,10,11
ORDER BY 1,2,5,6)sql";

void row604(LayoutContext& c, const db::Row& row) {
    if (orgao99(row)) return;
    const Gestor& gestor = GestorDe(c, row.text("CODLO"));
    // The commitment key is written twice, zero-filled to 8 digits, as fields 6 and 8.
    const std::string pkemp = row.text("PKEMP");
    c.record()
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .plain(DataDoEmpenho(c, row, "DTEMP"))
        .zerosText(8, SoNumeros(row.text("NEMPG")))
        .zerosText(3, row.text("NUMSUB"))
        .digitsText(pkemp, 8)
        .plain(MesDe(row))
        .digitsText(pkemp, 8)
        .plain(DataEscrita(c, row.date("DTPAG"), {12, "DATA DO PAGAMENTO", kSolucaoEmpenho}))
        .value(row.decimal("VAPAG"))
        .value(row.decimal("PAGAR"))
        .digitsText(gestor.cpf, 11)
        .text(gestor.nome, 40);
}

// ---- 605 CP.DCD ----

constexpr std::string_view kQuery605 = R"sql(SELECT
  C.ORGAO, C.UNIDADE, Z.EMPRESA,
  B.DATAE AS DTEMP, B.NEMPG, A.NUMSUB, A.PKEMP,
  EXTRACT(YEAR FROM A.DTLAN) AS ANO,
  EXTRACT(MONTH FROM A.DTLAN) AS MES,
  A.DTLAN, S.BANCO, S.AGENCIA, S.CONTAC, A.CHEQN, S.BALCO,
  SUM(A.VALOR) AS VALOR
FROM
  RATEIO_PAGAMENTO A
  INNER JOIN DESCON S   ON S.CONTA = A.CONTA
  INNER JOIN DESPES B   ON B.PKEMP = A.PKEMP
  INNER JOIN DESFOR D   ON D.CODIF = B.CODIF
  INNER JOIN DESDIS C   ON C.FICHA = B.FICHA
  INNER JOIN TABEMPRESA Z ON Z.EMPRESA    = C.EMPRESA
WHERE
  (A.DTLAN >= {DATA_INI} AND A.DTLAN <= {DATA_FIM})
  AND (Z.EMPRESA IN ({ENTIDADES}))
  AND ((C.EXTRA = 'N') OR (C.EXTRA='S' AND C.BALCO LIKE '3211%'))
  AND (B.VADEM > 0)
  AND (S.BANCO <> '000')
GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15
ORDER BY 1,2,5,6)sql";

// A month whose payments were not apportioned over the bank accounts cannot be reported.
void empty605(LayoutContext& c) {
    // EmptyRule::Custom routes an empty 605 result here, so an empty month produces this column 6
    // finding.
    c.error(
        {.coluna = 6,
         .id = "TABELA 605 - CHEQUES DAS NOTAS DE PAGAMENTOS",
         .erro = "ESTA TABELA PRECISA SER PREENCHIDA",
         .valor = "TABELA VAZIA",
         .solucao =
             "FAÇA O RATEIO NO MENU DO SISTEMA CONTAS > CONTA CORRENTE > 6-ORDEM DE PAGAMENTO > 8-EFETUAR RATEIO DOS CHEQUES"});
}

void row605(LayoutContext& c, const db::Row& row) {
    if (orgao99(row)) return;
    const std::string orgao = row.text("ORGAO");
    const std::string unidade = row.text("UNIDADE");
    const std::string banco = row.text("BANCO");
    const std::string agencia = row.text("AGENCIA");
    const std::string contac = row.text("CONTAC");
    // Example: PKEMP "1234" becomes "00001234", which both key fields then write unchanged.
    const std::string pkemp = ZerosEsquerda(8, SoNumeros(row.text("PKEMP")));
    const std::string rotulo = "EMPENHO: " + row.text("NEMPG") + " - ENTIDADE: " + row.text("EMPRESA");
    // The document number (field 13) repeats the commitment key of field 9: cutting a ten-digit form
    // to eight characters would drop the key's last two digits.
    c.record()
        .zerosText(2, orgao)
        .zerosText(2, unidade)
        .plain(DataDoEmpenho(c, row, "DTEMP"))
        .zerosText(8, SoNumeros(row.text("NEMPG")))
        .zerosText(3, row.text("NUMSUB"))
        .text(pkemp, 8)
        .zerosText(4, banco)
        .zerosText(6, SoNumeros(agencia))
        .zerosText(10, SoNumeros(contac))
        .text(pkemp, 8)
        .plain(MesDe(row))
        .plain(DataEscrita(c, row.date("DTLAN"), {15, "DATA DO RATEIO", kSolucaoEmpenho}))
        .value(row.decimal("VALOR"))
        .plain("2");

    // Checked on the zero-filled form, so these fire only when nothing writable is left. The organ
    // remedy adds a trailing space that the unit remedy lacks.
    if (EstaVazio(escrito::Zeros(2, orgao)))
        c.error(OrgaoNaoParametrizado(5, std::string(kSolucaoContaBancaria) + " "));
    if (EstaVazio(escrito::Zeros(2, unidade))) c.error(UnidadeNaoParametrizada(6, kSolucaoContaBancaria));
    auto contaSemDado = [&](int coluna, std::string_view erro, std::string_view valor,
                            std::string_view solucao) {
        c.error({.coluna = coluna,
                 .id = rotulo,
                 .erro = std::string(erro),
                 .valor = std::string(valor),
                 .solucao = std::string(solucao)});
    };
    // A trimmed bank of "000" counts as missing, just like an empty one; the raw bank text is
    // shown as the value.
    if (EstaVazio(escrito::Zeros(4, banco)) || Trim(banco) == "000")
        contaSemDado(10, "O NUMERO DO BANCO NÃO INFORMADO", banco,
                     "INFORME O BANCO DESTE EMPENHO NO MODULO \"CONTAS\" > CONTA CORRENTE > 1-MANUTENÇÃO.");
    // Only the digits of agency and account are tested, so text without digits is reported as
    // empty (kCampoVazio).
    if (EstaVazio(escrito::Zeros(6, SoNumeros(agencia))))
        contaSemDado(11, "O NUMERO DA AGENCIA NÃO INFORMADO", kCampoVazio,
                     "INFORME A AGENCIA DESTE EMPENHO NO MODULO \"CONTAS\" > CONTA CORRENTE > 1-MANUTENÇÃO.");
    if (EstaVazio(escrito::Zeros(10, SoNumeros(contac))))
        contaSemDado(
            12, "O NUMERO DA CONTA CORRENTE NÃO INFORMADO", kCampoVazio,
            "INFORME O NUMERO DA CONTA DESTE EMPENHO NO MODULO \"CONTAS\" > CONTA CORRENTE > 1-MANUTENÇÃO.");
}

// ---- 609 DP.DCD ----

// Organ and unit come from the unit whose court code, read as a number, is the entity of the
// deduction's revenue record. The commitment date field carries the payment date of the commitment,
// and the court code is written as stored: both as the court's files have always had them.
constexpr std::string_view kQuery609 = R"sql(SELECT
  TU.ORGAO, TU.UNIDADE, Z.EMPRESA,
  B.DTPAG AS DTEMP, B.NEMPG, A.NUMSUB, A.PKEMP,
  R.BALCO_TCE AS COD_TCE,
  EXTRACT(YEAR FROM A.DTPAG) AS ANO,
  EXTRACT(MONTH FROM A.DTPAG) AS MES,
  E.VALOR, R.EXTRA
FROM
  DESCSUB E
  INNER JOIN VIEWVAPAG A  ON A.PKEMP   =  E.PKEMP
  INNER JOIN DESPES B     ON B.PKEMP   =  A.PKEMP
  INNER JOIN RECDIS R     ON R.FICHA   =  E.FICHA
  INNER JOIN TABEMPRESA Z ON Z.EMPRESA =  R.EMPRESA
  LEFT JOIN TABUNIDADE TU ON CAST(TU.CODTCE AS INTEGER) = R.EMPRESA
WHERE
  (A.DTPAG >= {DATA_INI} AND A.DTPAG <= {DATA_FIM})
  AND (Z.EMPRESA IN ({ENTIDADES}))
  AND (R.EXTRA = 'S')
ORDER BY 1,2,5,6)sql";

// The deduction's kind is always written as "E". The court code is written as digits of the stored
// text, as the query's note requires.
void row609(LayoutContext& c, const db::Row& row) {
    c.record()
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .plain(DataDoEmpenho(c, row, "DTEMP"))
        .zerosText(8, SoNumeros(row.text("NEMPG")))
        .zerosText(3, row.text("NUMSUB"))
        .digitsText(row.text("PKEMP"), 8)
        .digits(row.text("COD_TCE"))
        .plain(MesDe(row))
        .value(row.decimal("VALOR"))
        .text("E", 1);
}

// ---- 611 EG.DCD ----

constexpr std::string_view kQuery611 = R"sql(SELECT
  C.ORGAO, C.UNIDADE, C.CODLO,
  B.DATAE AS DTEMP, B.NEMPG, A.NUMSUB, A.PKEMP,
  EXTRACT(YEAR FROM A.DTPAG) AS ANO,
  EXTRACT(MONTH FROM A.DTPAG) AS MES,
  A.DTPAG,
  SUM(A.VAPAG*-1) AS "VAPAG"
FROM
  VIEWVAPAG A
  INNER JOIN SITUACAO({DATA_FIM}) S ON S.PKEMP = A.PKEMP
  INNER JOIN DESPES B     ON B.PKEMP   = A.PKEMP
  INNER JOIN DESFOR D     ON D.CODIF   = B.CODIF
  INNER JOIN DESDIS C     ON C.FICHA   = B.FICHA
  INNER JOIN TABEMPRESA Z ON Z.EMPRESA = C.EMPRESA
WHERE
  (A.DTPAG >= {DATA_INI} AND A.DTPAG <= {DATA_FIM})
  AND (Z.EMPRESA IN ({ENTIDADES}))
  AND (C.EXTRA = 'N')
  AND (B.VADEM < 0)
GROUP BY 1,2,3,4,5,6,7,8,9,10
ORDER BY 1,2,5,6)sql";

// Reversals of payment on commitments with negative VADEM; the summed VAPAG is not written, only
// the dates, the unit manager and a fixed history text.
void row611(LayoutContext& c, const db::Row& row) {
    const Gestor& gestor = GestorDe(c, row.text("CODLO"));
    c.record()
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .plain(DataDoEmpenho(c, row, "DTEMP"))
        .zerosText(8, SoNumeros(row.text("NEMPG")))
        .zerosText(3, row.text("NUMSUB"))
        .digitsText(row.text("PKEMP"), 8)
        .plain(DataEscrita(c, row.date("DTPAG"), {10, "DATA DO ESTORNO", kSolucaoEmpenho}))
        .plain(MesDe(row))
        .text(gestor.nome, 40)
        .text("ESTORNO DO PAGAMENTO", 255);
}

// ---- 613 PF.DCD ----

constexpr std::string_view kQuery613 = R"sql(SELECT DISTINCT
  C.ORGAO, C.UNIDADE, Z.EMPRESA,
  B.DATAE AS DTEMP, B.NEMPG, A.NUMSUB, A.PKEMP,
  EXTRACT(YEAR FROM A.DTPAG) AS ANO,
  EXTRACT(MONTH FROM A.DTPAG) AS MES,
  A.DTPAG, Z.CPF_ORDENA, Z.NOME_ORDENA,
  F.TCMCE_TIPOFOLHA AS TIPO,
  SUM(A.VAPAG) AS "VAPAG"
FROM
  VIEWVAPAG A
  INNER JOIN DESPES B      ON B.PKEMP      = A.PKEMP
  INNER JOIN DESFOR D      ON D.CODIF      = B.CODIF
  INNER JOIN DESDIS C      ON C.FICHA      = B.FICHA
  INNER JOIN TABEMPRESA Z  ON Z.EMPRESA    = C.EMPRESA
  INNER JOIN DESSUB E ON E.PKEMP = A.PKEMP AND E.NUMSUB = A.NUMSUB
  INNER JOIN VIEWLIQ F ON F.PKEMP = E.PKEMP AND F.NUMSUB = E.NUMLIQ
WHERE
  (A.DTPAG >= {DATA_INI} AND A.DTPAG <= {DATA_FIM})
  AND (Z.EMPRESA IN ({ENTIDADES}))
  AND (B.VADEM > 0)
  AND (SUBSTRING(B.CATEC FROM 1 FOR 3) = '3.1')
  AND (F.TCMCE_TIPOFOLHA IS NOT NULL AND F.TCMCE_TIPOFOLHA <> '')
GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13
ORDER BY 1,2,5,6)sql";

// Computed once because the same month fills two fields. The query keeps only payroll types that
// are not empty and commitments whose CATEC starts with "3.1".
void row613(LayoutContext& c, const db::Row& row) {
    const std::string mes = MesDe(row);
    c.record()
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .plain(DataDoEmpenho(c, row, "DTEMP"))
        .zerosText(8, SoNumeros(row.text("NEMPG")))
        .zerosText(3, row.text("NUMSUB"))
        .digitsText(row.text("PKEMP"), 8)
        .plain(mes)
        .text(row.text("TIPO"), 2)
        .plain(DataEscrita(c, row.date("DTPAG"), {12, "DATA DO PAGAMENTO", kSolucaoEmpenho}))
        .plain(mes)
        .value(row.decimal("VAPAG"));
}

const Layout k604{.code = 604, .query = kQuery604, .row = row604};
// 605 is the only layout here with its own empty rule (empty605); the others keep the default.
const Layout k605{
    .code = 605, .query = kQuery605, .empty = EmptyRule::Custom, .onEmpty = empty605, .row = row605};
const Layout k609{.code = 609, .query = kQuery609, .row = row609};
const Layout k610{.code = 610, .query = kQuery610, .row = row610};
const Layout k611{.code = 611, .query = kQuery611, .row = row611};
// 612 alone has start and finish steps: start resets the shared payroll sums, finish writes the
// oficio totals.
const Layout k612{.code = 612, .query = kQuery612, .start = start612, .row = row612, .finish = finish612};
const Layout k613{.code = 613, .query = kQuery613, .row = row613};

}  // namespace

// Runs the 612 query with this context's values and rebuilds only the ten payroll sums, in reais,
// through the same somaFolha rule. It writes no record and no finding, and it leaves lida at its
// default.
Folha612 SomasFolha612(LayoutContext& c) {
    const engine::BoundQuery query = engine::ExpandQuery(kQuery612, c.values());
    db::Statement statement(c.database(), query.sql);
    db::Cursor cursor = c.open(statement, query.params);
    std::array<std::int64_t, 10> folha{};
    // The general total is not kept here; only the rows that somaFolha accepts change folha.
    while (cursor.next())
        somaFolha(folha, cursor.row().text("TIPO"), Centavos(cursor.row().decimal("VADEM")));
    Folha612 somas;
    for (std::size_t i = 0; i < folha.size(); ++i)
        somas.somas[i] = EmReais(folha[i]);
    return somas;
}

// Registers the seven layouts by code; a code already in the set is replaced.
void AddDcdPagamentos(engine::LayoutSet& set) {
    for (const Layout* layout : {&k604, &k605, &k609, &k610, &k611, &k612, &k613})
        set[layout->code] = layout;
}

}  // namespace simce::layouts
