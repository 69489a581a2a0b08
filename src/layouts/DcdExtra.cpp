// SPDX-License-Identifier: Proprietary
// Expense documents (.DCD) outside the budget commitments: financial transfers (607), extra-budgetary
// expense (614) and its reversals (615).
#include <cstdint>
#include <string>

#include "funcoes/ContaExtraTCE.h"
#include "funcoes/Funcoes.h"
#include "layouts/Common.h"
#include "layouts/DcdShared.h"
#include "layouts/Gestores.h"
#include "layouts/Layouts.h"
#include "layouts/SequenciaDia.h"

namespace simce::layouts {

using engine::Layout;
using engine::LayoutContext;

namespace {

// The cheque that identifies the payment, without blanks around it; empty when the payment was not
// made by cheque.
std::string chequeNumerico(std::string_view cheque) {
    // Any text that ChequeValido rejects, blank text included, comes back empty, and each caller
    // reads an empty result as "not paid by cheque" when it picks the document number and the
    // payment type.
    std::string texto = Trim(cheque);
    return ChequeValido(texto) ? texto : std::string();
}

// Appends the DigitoModulo11 result to the cheque number; callers only reach it with a non-empty
// cheque from chequeNumerico.
std::string comDigito(const std::string& cheque) {
    return cheque + DigitoModulo11(cheque);
}

// COD_TCE is the unit's BALCO_TCE, or BALCO when that is null (see the queries); only its digits
// are kept, and the 9-digit field is then zero-filled.
std::string contaTCE(const db::Row& row) {
    return SoNumeros(ContaExtraTCE(row.text("COD_TCE"), "CE", row.text("ANO_RESTO")));
}

// ---- 607 EF.DCD ----

constexpr std::string_view kQuery607 = R"sql(SELECT
  T.NTRANSF AS "LANC",
  CAST(T.DTLAN AS DATE) AS "DATA" , CAST('T' AS VARCHAR(1)) AS "TIPO",
  CAST(CO.BANCO AS VARCHAR(4)) AS "BANCO_ORIG",
  CAST(CO.AGENCIA AS VARCHAR(20)) AS "AGENCIA_ORIG",
  CAST(CO.CONTAC AS VARCHAR(20)) AS "CONTA_ORIG",
  CAST(T.CHEQN AS VARCHAR(30)) AS "CHEQUE",
  CAST(CD.BANCO AS VARCHAR(4)) AS "BANCO_DEST",
  CAST(CD.AGENCIA AS VARCHAR(20)) AS "AGENCIA_DEST",
  CAST(CD.CONTAC AS VARCHAR(20)) AS "CONTA_DEST",
  CAST(T.VALOR AS DOUBLE PRECISION) AS VALOR,
  CAST(T.NOME AS VARCHAR(255)) AS "HISTO"
FROM
  TRANSFERENCIA T
  INNER JOIN DESCON CO         ON CO.CONTA     = T.CONTAORIGEM
  INNER JOIN DESCON CD         ON CD.CONTA     = T.CONTADESTINO
  INNER JOIN TABEMPRESA Z      ON Z.EMPRESA    = CO.EMPRESA
WHERE
  (T.DTLAN >= {DATA_INI} AND T.DTLAN <= {DATA_FIM})
  AND (Z.EMPRESA IN ({ENTIDADES}))
  AND (CO.BANCO <> '000')
UNION ALL
SELECT
  T.TRANSFENTIDADE,
  CAST(T.DTLAN AS DATE) , CAST('T' AS VARCHAR(1)),
  CAST(CO.BANCO AS VARCHAR(4)),
  CAST(CO.AGENCIA AS VARCHAR(20)),
  CAST(CO.CONTAC AS VARCHAR(20)),
  CAST(T.CHEQUE AS VARCHAR(30)),
  CAST(CD.BANCO AS VARCHAR(4)),
  CAST(CD.AGENCIA AS VARCHAR(20)),
  CAST(CD.CONTAC AS VARCHAR(20)),
  CAST(T.VALOR AS DOUBLE PRECISION),
  CAST(T.HISTO AS VARCHAR(255))
FROM
  TRANSFENTIDADE T
  INNER JOIN DESCON CO         ON CO.CONTA     = T.CONTAORIGEM
  INNER JOIN DESCON CD         ON CD.CONTA     = T.CONTADESTINO
  INNER JOIN TABEMPRESA Z      ON Z.EMPRESA    = CO.EMPRESA
WHERE
  (T.DTLAN >= {DATA_INI} AND T.DTLAN <= {DATA_FIM})
  AND (Z.EMPRESA IN ({ENTIDADES}))
  AND (CO.BANCO <> '000')
ORDER BY 2)sql";

// Shown as the remedy of the column 3 date finding of 607.
constexpr std::string_view kSolucaoTransferencia =
    "CORRIJA A DATA DESTA TRANSFERÊNCIA FINANCEIRA NO MODULO \"CONTAS\".";

// Rows come from both transfer tables joined by UNION ALL and ordered by column 2, the date, so
// one day's transfers arrive together. Only transfers whose origin account has a bank other than
// '000' are read.
void row607(LayoutContext& c, const db::Row& row) {
    // The same date feeds both the written date field and the per-day sequence, so each record's
    // sequence is counted within its own date.
    const Date data = row.date("DATA");
    const std::string cheque = chequeNumerico(row.text("CHEQUE"));
    // A transfer by cheque is identified by the cheque and its check digit, any other by its number.
    const std::string documento = cheque.empty() ? row.text("LANC") : comDigito(cheque);
    // Kept in a variable because it is written cut to 255 characters and then checked for length
    // against the same limit.
    const std::string histo = row.text("HISTO");
    // Uses the record without year; the last field is the reported period from the context values.
    // The payment flag is "1" for a cheque and "2" otherwise, in step with how documento was
    // chosen.
    c.recordWithoutYear()
        .plain(DataEscrita(c, data, {3, "DATA DA TRANSFERÊNCIA", kSolucaoTransferencia}))
        .plain(std::to_string(SequenciaDoDia(c, data)))
        .text(row.text("TIPO"), 1)
        .zerosText(4, row.text("BANCO_ORIG"))
        .zerosText(6, SoNumeros(row.text("AGENCIA_ORIG")))
        .zerosText(10, SoNumeros(row.text("CONTA_ORIG")))
        .zerosText(20, documento)
        .zerosText(4, row.text("BANCO_DEST"))
        .zerosText(6, SoNumeros(row.text("AGENCIA_DEST")))
        .zerosText(10, SoNumeros(row.text("CONTA_DEST")))
        .value(row.number("VALOR"))
        .text(histo, 255)
        .plain(cheque.empty() ? "2" : "1")
        .plain(c.values().anoMes());
    // Runs after the record is built, so a too-long history still yields its record plus a column
    // 14 finding.
    VerificaTamanhoTexto(c, 14, "DESCRIÇÃO DO MOTIVO P/ O ESTORNO OU TRANSFERENCIA FINANCEIRA", histo, 255,
                         "");
}

// ---- 614 XD.DCD ----

constexpr std::string_view kQuery614 = R"sql(SELECT DISTINCT
  SUBSTRING(B.CODLO FROM 1 FOR 2) AS ORGAO,
  SUBSTRING(B.CODLO FROM 3 FOR 2) AS UNIDADE,
  A.NEMPG, Z.CODIGO_ORG, Z.EMPRESA, D.BANCO, D.AGENCIA, D.CONTAC,
  COALESCE(B.BALCO_TCE, B.BALCO) AS COD_TCE,
  R.CHEQN,
  EXTRACT(YEAR FROM A.DATAE) AS "ANO", EXTRACT(MONTH FROM A.DATAE) AS "MES",
  R.DTLAN, R.ID, D.BALCO AS "BALCO_CONTA", F.NOME,
  R.VALOR,
  COALESCE((
    SELECT First 1
      DES_R.VALOR AS "DESCO"
    FROM DESPES DES_A
      LEFT JOIN RATEIO_PAGAMENTO DES_R ON DES_R.PKEMP      = DES_A.PKEMP
      LEFT JOIN DESDIS DES_B           ON DES_B.FICHA      = DES_A.FICHA
      LEFT JOIN TABEMPRESA DES_Z       ON DES_Z.EMPRESA    = DES_B.EMPRESA
    WHERE
      (DES_R.DTLAN >= {DATA_INI} AND DES_R.DTLAN <= {DATA_FIM})
      AND (UPPER(DES_R.CHEQN) = UPPER('DESCONTO'))
      AND (DES_A.PKEMP = A.PKEMP)
  ), 0) AS "DESCO", A.ANO_RESTO
FROM
  DESPES A
  LEFT JOIN RATEIO_PAGAMENTO R ON R.PKEMP      = A.PKEMP
  LEFT JOIN DESCON D           ON D.CONTA      = R.CONTA
  LEFT JOIN DESDIS B           ON B.FICHA      = A.FICHA
  LEFT JOIN EXTRA  X           ON X.EXTRA      = B.FICHA
  LEFT JOIN TABEMPRESA Z       ON Z.EMPRESA    = B.EMPRESA
  LEFT JOIN DESFOR F           ON F.CODIF      = A.CODIF
WHERE
  (B.EXTRA = 'S')
  AND (Z.EMPRESA IN ({ENTIDADES}))
  AND (R.DTLAN >= {DATA_INI} AND R.DTLAN <= {DATA_FIM})
  AND (UPPER(R.CHEQN) <> UPPER('DESCONTO') OR (R.CHEQN IS NULL))
ORDER BY 1,2,3)sql";

// Per-layout scratch that holds the 614 total in integer cents, so adding many payments has no
// floating-point drift; finish614 turns it into reais.
struct Total614 {
    std::int64_t valor = 0;  // cents
};

// Rows are extra-budgetary commitments (B.EXTRA = 'S') whose apportioned payment falls in the
// period. Apportionments marked 'DESCONTO' are left out as rows; the subquery brings the first one
// back as the DESCO value of the commitment.
void row614(LayoutContext& c, const db::Row& row) {
    // The type starts as "2" and may be changed twice, to "9" for cash and then to "1" for a
    // cheque. The cheque test comes later, so it wins: a cash account paid by valid cheque writes
    // bank 9999 with type "1".
    std::string tipoPagamento = "2";
    std::string banco = row.text("BANCO");
    std::string agencia = SoNumeros(row.text("AGENCIA"));
    std::string conta = SoNumeros(row.text("CONTAC"));
    // Paid in cash: the court's placeholder account.
    if (row.text("BALCO_CONTA").starts_with("3111")) {
        banco = "9999";
        agencia = "999999";
        conta = "9999999999";
        tipoPagamento = "9";
    }
    const std::string cheque = chequeNumerico(row.text("CHEQN"));
    // Without a cheque, the apportionment ID is both the document (zero-filled to 20) and, in its
    // own field, cut to 8.
    std::string documento = row.text("ID");
    if (!cheque.empty()) {
        documento = comDigito(cheque);
        tipoPagamento = "1";
    }
    const std::string nome = row.text("NOME");
    // Read as Decimal so the written value and the value added in cents start from the same
    // number.
    const Decimal valor = row.decimal("VALOR");

    c.record()
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .zeros(9, contaTCE(row))
        .zerosText(4, banco)
        .zerosText(6, agencia)
        .zerosText(10, conta)
        .zerosText(20, documento)
        .plain(MesDe(row))
        .text(row.text("ID"), 8)
        .plain(DataEscrita(c, row.date("DTLAN"), {13, "DATA DO PAGAMENTO", kSolucaoEmpenho}))
        .value(valor)
        .value(row.decimal("DESCO"))
        .plain(tipoPagamento)
        .text(nome, 60);
    // Example: a VALOR of 1234.56 adds 123456 cents to the running total.
    c.scratch<Total614>().valor += Centavos(valor);
    VerificaTamanhoTexto(c, 17, "NOME DO CREDOR", nome, 60, "");
}

// Called once after the last row; with no rows the scratch total is still 0 and the oficio field
// gets EmReais(0).
void finish614(LayoutContext& c) {
    c.oficio(1, EmReais(c.scratch<Total614>().valor), "");
}

// ---- 615 XE.DCD ----

constexpr std::string_view kQuery615 = R"sql(SELECT
  SUBSTRING(B.CODLO FROM 1 FOR 2) AS ORGAO,
  SUBSTRING(B.CODLO FROM 3 FOR 2) AS UNIDADE,
  Z.EMPRESA,
  COALESCE(B.BALCO_TCE, B.BALCO) AS COD_TCE,
  D.BANCO, D.AGENCIA, D.CONTAC, R.CHEQN,
  EXTRACT(YEAR FROM A.DATAE) AS "ANO",
  EXTRACT(MONTH FROM A.DATAE) AS "MES",
  R.DTLAN, R.ID, R.VALOR, A.PRODU, B.CODLO, A.ANO_RESTO
FROM
  DESPES A
  INNER JOIN RATEIO_PAGAMENTO R ON R.PKEMP      = A.PKEMP
  INNER JOIN DESCON D           ON D.CONTA      = R.CONTA
  INNER JOIN DESDIS B           ON B.FICHA      = A.FICHA
  INNER JOIN TABEMPRESA Z       ON Z.EMPRESA    = B.EMPRESA
WHERE
  (B.EXTRA = 'S')
  AND (A.VADEM < 0)
  AND (Z.EMPRESA IN ({ENTIDADES}))
  AND (A.DATAE >= {DATA_INI} AND A.DATAE <= {DATA_FIM})
ORDER BY 1,2)sql";

// Reversals are extra-budgetary commitments with negative VADEM, picked by commitment date DATAE
// rather than payment date. Each apportionment row of such a commitment gives one record.
void row615(LayoutContext& c, const db::Row& row) {
    // The manager of the unit answers for the reversal.
    const Gestor& gestor = GestorDe(c, row.text("CODLO"));
    const std::string cheque = chequeNumerico(row.text("CHEQN"));
    // Unlike 614, the court takes the cheque here without check digit and without zero filling.
    const std::string documento = cheque.empty() ? row.text("ID") : cheque;
    // The commitment's PRODU text is written, cut to 255, as the reversal's justification and then
    // length-checked.
    const std::string produ = row.text("PRODU");
    c.record()
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .zeros(9, contaTCE(row))
        .zerosText(4, row.text("BANCO"))
        .zerosText(6, SoNumeros(row.text("AGENCIA")))
        .zerosText(10, SoNumeros(row.text("CONTAC")))
        .text(documento, 20)
        .plain(DataEscrita(c, row.date("DTLAN"), {11, "DATA DO RATEIO", kSolucaoEmpenho}))
        .plain(MesDe(row))
        .text(gestor.nome, 40)
        .text(produ, 255);
    // Both checks come after the record, so their findings follow any date finding in column
    // order.
    VerificaTamanhoTexto(c, 13, "NOME DO RESPONSAVEL PELO ESTORNO", gestor.nome, 40, "");
    VerificaTamanhoTexto(c, 14, "JUSTIFICATIVA PARA O ESTORNO DA DESPESA EXTRA", produ, 255, "");
}

// 607 and 615 declare no finish step, so only 614 reports a total to the oficio.
const Layout k607{.code = 607, .query = kQuery607, .row = row607};
const Layout k614{.code = 614, .query = kQuery614, .row = row614, .finish = finish614};
const Layout k615{.code = 615, .query = kQuery615, .row = row615};

}  // namespace

// Registers the three layouts by code; a code already in the set is overwritten by these
// descriptors.
void AddDcdExtra(engine::LayoutSet& set) {
    for (const Layout* layout : {&k607, &k614, &k615})
        set[layout->code] = layout;
}

}  // namespace simce::layouts
