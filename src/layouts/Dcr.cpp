// SPDX-License-Identifier: Proprietary
// Revenue documents (.DCR) of a monthly run: budget receipts (401) and their annulments (402),
// extra-budget receipts (403) and their annulments (404).
#include <cstdint>

#include "funcoes/ContaExtraTCE.h"
#include "funcoes/Funcoes.h"
#include "layouts/Common.h"
#include "layouts/EntreArquivos.h"
#include "layouts/Layouts.h"
#include "layouts/Receitas.h"

namespace simce::layouts {

using engine::Layout;
using engine::LayoutContext;

namespace {

// The name written when a receipt has no usable contributor name; 403 also compares against it to
// choose person type "6" instead of "7".
constexpr std::string_view kDiversos = "DIVERSOS CONTRIBUINTES";

// How the money came in: kind "2" by default, "9" into the cash account (bank 9999), "1" by
// cheque, whose number then carries its check digit.
struct DocumentoReceita {
    std::string tipo = "2";
    // Either "9999" for the cash account or the BANCO column of the row.
    std::string banco;
    // Either the cheque number followed by its check digit, or the entry number NLANC.
    std::string numero;
};

// The account is read from the column named by `contaContabil`, which is "BALCO" for 401 and
// "BALCO_CONTA" for 403. The cheque test runs after the cash test, so a valid cheque on the cash
// account yields kind "1" with bank "9999".
DocumentoReceita documentoReceita(const db::Row& row, std::string_view contaContabil) {
    DocumentoReceita d;
    // Only the piece SubTexto takes from the account text is compared, so any account whose piece
    // is "3111" counts as cash, whatever follows it.
    if (SubTexto(row.text(contaContabil), 1, 4) == "3111") {
        d.banco = "9999";
        d.tipo = "9";
    } else {
        d.banco = row.text("BANCO");
    }
    const std::string cheque = row.text("CHEQUE");
    // A valid cheque overrides the kind chosen above, including the cash kind "9".
    if (ChequeValido(cheque)) {
        d.tipo = "1";
        d.numero = cheque + DigitoModulo11(cheque);
    } else {
        // Without a valid cheque, the entry number stands as the document number and the kind
        // stays "2" or "9".
        d.numero = row.text("NLANC");
    }
    return d;
}

// A name of which nothing would reach the field (blank, or symbols only) is no name either.
std::string nomeContribuinte(const db::Row& row) {
    // The trimmed name is returned untruncated; the record's 60-wide text field and, in 403, the
    // length check at field 14 deal with its length.
    const std::string nome = Trim(row.text("NOME"));
    // The test looks at what escrito::Texto would keep of the name at width 60, not at the raw
    // text. A name of symbols only is therefore replaced even though it is not blank.
    return EstaVazio(escrito::Texto(nome, 60)) ? std::string(kDiversos) : nome;
}

// The entry and receipt dates of a revenue record, at the field numbers of its layout.
std::string dataLancamento(LayoutContext& c, const db::Row& row, int coluna) {
    // The column number only locates a bad date in the error report; 401 passes 10 and 21, 402
    // passes 10 and 11, 403 passes 8 and 19, and 404 passes 8 and 9.
    return DataEscrita(c, row.date("DTLAN"), {coluna, "DATA DO LANÇAMENTO", kSolucaoDataReceita});
}
std::string dataRecebimento(LayoutContext& c, const db::Row& row, int coluna) {
    return DataEscrita(c, row.date("DTREC"), {coluna, "DATA DO RECEBIMENTO", kSolucaoDataReceita});
}

// Person type of a contributor document: "2" for a CPF (11 digits), "1" for a CNPJ (14 digits),
// `outro` otherwise.
std::string tipoPessoa(std::string_view digitos, std::string_view outro) {
    // Only the digit count decides: an 11-digit text gives "2" and a 14-digit text gives "1". A
    // 13-digit text falls through to `outro`.
    if (digitos.size() == 11) return "2";
    if (digitos.size() == 14) return "1";
    return std::string(outro);
}

// ---- 401 TR.DCR ----

constexpr std::string_view kQuery401 = R"sql(SELECT
  TU.ORGAO, TU.UNIDADE, R.CODRE, A.NLANC, A.DTLAN, A.HISTO, A.DTREC,
  C.BANCO, C.AGENCIA, C.CONTAC, C.BALCO, A.CHEQUE, F.INSMF, F.NOME,
  CASE WHEN FGT.FONTIPO = '1' THEN '1' ELSE '2' END as GrupoFonte,
  FG.FONGRUPOTCE as EspecFonte,
  SUM(A.VAREC) AS VAREC
FROM
  RECEIT A
  INNER JOIN RECDIS R        ON R.FICHA      = A.FICHA
  INNER JOIN TABEMPRESA E    ON E.EMPRESA    = R.EMPRESA
  INNER JOIN DESCON C        ON C.CONTA      = A.CONTA
  LEFT  JOIN DESFOR F        ON F.CODIF      = A.CODIF
  LEFT JOIN FONGRUPO FG      ON FG.FONGRUPO  = R.FONGRUPO
  LEFT JOIN FONGRUPOTIPO FGT ON FGT.FONTIPO  = FG.FONTIPO
  LEFT JOIN FONCODIGO FC     ON FC.FONCODIGO = R.FONCODIGO
  LEFT JOIN TABUNIDADE TU    ON CAST(TU.CODTCE AS INTEGER) = R.EMPRESA
WHERE
  (R.EXTRA = 'N')
  AND (A.DTLAN >= {DATA_INI} AND A.DTLAN <= {DATA_FIM})
  AND (E.EMPRESA IN ({ENTIDADES}))
GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16)sql";

// Running total of 401's amounts in integer cents, kept in the layout's scratch across rows so
// that the sum carries no floating-point drift until finish401 converts it once.
struct Total401 {
    std::int64_t centavos = 0;
};

// One budget receipt per grouped row. The query sums VAREC over identical values of the other
// sixteen columns, so several entries with the same number, dates and accounts become a single
// record.
void row401(LayoutContext& c, const db::Row& row) {
    const DocumentoReceita doc = documentoReceita(row, "BALCO");
    // INSMF reduced to its digits; an empty result means the contributor has no document.
    const std::string digitos = SoNumeros(row.text("INSMF"));
    // A placeholder document is no CPF or CNPJ, whatever the length of the entry number.
    const bool semDocumento = EstaVazio(digitos);
    // Without a document, the record carries a text made from the entry number in the 25-wide
    // document field.
    const std::string documento = semDocumento ? "LANCMENTO " + row.text("NLANC") : digitos;
    // Type "7" covers both a missing document and a digit count other than 11 or 14.
    const std::string tipo = semDocumento ? "7" : tipoPessoa(digitos, "7");
    const std::string histo = row.text("HISTO");
    const Decimal varec = row.decimal("VAREC");
    // Field order is fixed by the court's layout. The revenue code is its digits with "00"
    // appended in 12 characters, the document number is zero-padded to 20 and then trimmed, and
    // the receipt kind closes the record.
    c.record()
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .text(SoNumeros(row.text("CODRE")) + "00", 12)
        .zerosText(1, row.text("GrupoFonte"))
        .zerosText(2, row.text("EspecFonte"))
        .text(row.text("NLANC"), 8)
        .plain(dataLancamento(c, row, 10))
        .plain(c.values().ano01())
        .value(varec)
        .text(histo, 255)
        .text(tipo, 1)
        .text(documento, 25)
        .text(nomeContribuinte(row), 60)
        .zerosText(4, doc.banco)
        .text(Trim(row.text("AGENCIA")), 6)
        .zerosText(10, row.text("CONTAC"))
        .text(Trim(ZerosEsquerda(20, doc.numero)), 20)
        .plain(dataRecebimento(c, row, 21))
        .plain(doc.tipo);
    // The amount is added after the record is built, so every written row counts toward the total
    // compared in finish401.
    c.scratch<Total401>().centavos += Centavos(varec);
    // The history is written truncated to 255 by the text field; this check reports an over-long
    // history against field 11.
    VerificaTamanhoTexto(c, 11, "HISTORICO DA RECEITA ORÇAMENTÁRIA", histo, 255, "");
}

// The month's receipts must add up to the month revenue 301 declared in this run (zero when 301 did
// not run).
void finish401(LayoutContext& c) {
    // Cents are converted to reais only here, once for the whole month.
    const double total401 = EmReais(c.scratch<Total401>().centavos);
    // ReceitaMes301 defaults to 0, so when 301 did not run any nonzero 401 total is reported as a
    // mismatch.
    const double total301 = c.store<ReceitaMes301>().valor;
    // The totals are compared as texts formatted to two decimals rather than as doubles. Values
    // that format alike therefore pass even if their doubles differ.
    if (ValorMascara("##0,00", total301) != ValorMascara("##0,00", total401)) {
        c.clearLastLine();
        // The reported difference is 301 minus 401: a 301 total of 1.000,00 against a 401 total of
        // 950,00 shows "50,00".
        c.error({.coluna = 10,
                 .id = "VALOR DA RECEITA",
                 .erro = "SOMA DESTE CAMPO ESTA DIFERENTE DO VALOR DECLARADO NO CAMPO 12 DO REGISTRO 301.",
                 .valor = "VALOR REG. 401: \"" + TiraEspacos(ValorMascara("###.###.##0,00", total401)) +
                          "\" - VALOR REG. 301: \"" + TiraEspacos(ValorMascara("###.###.##0,00", total301)) +
                          "\" = Diferença: \"" +
                          TiraEspacos(ValorMascara("###.###.###.##0,00", total301 - total401)) + "\"",
                 .solucao = " ---- "});
    }
    // The 401 total goes to the ofício whether or not it matched 301.
    c.oficio(1, total401, "");
}

// ---- 402 AT.DCR ----

// The organ and unit of every annulment are the municipality's revenue organ and unit; they are
// written from the run values rather than selected as parameters.
constexpr std::string_view kQuery402 = R"sql(SELECT
  R.CODRE,
  A.NLANC,
  A.DTLAN,
  A.HISTO,
  A.DTREC,
  CASE WHEN FGT.FONTIPO = '1' THEN '1' ELSE '2' END as GrupoFonte,
  FG.FONGRUPOTCE as EspecFonte,
  COALESCE(SUM(A.VAREC)*-1,0) AS VAREC
FROM
  RECEIT A
  INNER JOIN RECDIS R        ON R.FICHA       = A.FICHA
  INNER JOIN TABEMPRESA E    ON E.EMPRESA     = R.EMPRESA
  INNER JOIN DESCON C        ON C.CONTA       = A.CONTA
  LEFT JOIN FONGRUPO FG      ON FG.FONGRUPO   = R.FONGRUPO
  LEFT JOIN FONGRUPOTIPO FGT ON FGT.FONTIPO   = FG.FONTIPO
  LEFT JOIN FONCODIGO FC     ON FC.FONCODIGO  = R.FONCODIGO
WHERE
  (R.EXTRA = 'N')
  AND (A.DTLAN >= {DATA_INI} AND A.DTLAN <= {DATA_FIM})
  AND (E.EMPRESA IN ({ENTIDADES}))
  AND (A.VAREC < 0)
GROUP BY 1,2,3,4,5,6,7)sql";

// Organ and unit come from the run values checked by VerificaOrgaoUnidadeReceita at layout start.
// The amount is already made positive by the query's "*-1", and the receipt date precedes the year
// here, unlike in 401.
void row402(LayoutContext& c, const db::Row& row) {
    const std::string histo = row.text("HISTO");
    c.record()
        .zerosText(2, c.values().orgaoRec)
        .zerosText(2, c.values().unidadeRec)
        .text(SoNumeros(row.text("CODRE")) + "00", 12)
        .zerosText(1, row.text("GrupoFonte"))
        .zerosText(2, row.text("EspecFonte"))
        .text(row.text("NLANC"), 8)
        .plain(dataLancamento(c, row, 10))
        .plain(dataRecebimento(c, row, 11))
        .plain(c.values().ano01())
        .text("T", 1)
        .value(row.decimal("VAREC"))
        .text(histo, 255);
    // History of the annulment is checked against field 13, two places later than in 401 because
    // of the extra date and "T" fields.
    VerificaTamanhoTexto(c, 13, "HISTORICO DA ANULAÇÃO", histo, 255, "");
}

// ---- 403 TX.DCR ----

// The contributor of a receipt that belongs to a commitment is the commitment's creditor.
constexpr std::string_view kQuery403 = R"sql(SELECT
  TU.ORGAO, TU.UNIDADE, E.EMPRESA,
  R.BALCO_TCE AS COD_TCE, R.BALCO,
  A.NLANC, A.DTLAN, A.HISTO, A.DTREC,
  C.BANCO, C.AGENCIA, C.CONTAC, C.BALCO AS "BALCO_CONTA",
  A.CHEQUE,
  COALESCE(G.INSMF,F.INSMF) AS INSMF,
  COALESCE(G.NOME,F.NOME) AS NOME,
  A.FICHA,
  SUM(A.VAREC) AS VAREC
FROM
  RECEIT A
  INNER JOIN RECDIS R          ON R.FICHA      = A.FICHA
  INNER JOIN TABEMPRESA E      ON E.EMPRESA    = R.EMPRESA
  INNER JOIN DESCON C          ON C.CONTA      = A.CONTA
  LEFT  JOIN DESFOR F          ON F.CODIF      = A.CODIF
  LEFT  JOIN DESPES H          ON H.PKEMP      = A.PKEMP
  LEFT  JOIN DESFOR G          ON G.CODIF      = H.CODIF
  LEFT  JOIN TABUNIDADE TU     ON CAST(TU.CODTCE AS INTEGER) = R.EMPRESA
WHERE
  (R.EXTRA = 'S')
  AND R.BALCO NOT LIKE '3237%'
  AND (A.DTLAN >= {DATA_INI} AND A.DTLAN <= {DATA_FIM})
  AND (E.EMPRESA IN ({ENTIDADES}))
  AND (A.VAREC > 0)
GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17
ORDER BY 1,2,4)sql";

// The extra-budget account is the digits of what ContaExtraTCE gives for COD_TCE with "CE". 403
// zero-pads it to 9, while 404 writes it as a 9-wide text.
std::string contaExtra(const db::Row& row) {
    return SoNumeros(ContaExtraTCE(row.text("COD_TCE"), "CE", ""));
}

// The query names the commitment's creditor before the receipt's own contributor. The receipts are
// those with positive VAREC, excluding accounts whose BALCO begins 3237.
void row403(LayoutContext& c, const db::Row& row) {
    const DocumentoReceita doc = documentoReceita(row, "BALCO_CONTA");
    const std::string nome = nomeContribuinte(row);
    // Type "6" marks the generic contributor. A contributor whose stored name is exactly kDiversos
    // is treated the same way.
    const std::string outro = nome == kDiversos ? "6" : "7";
    const std::string digitos = SoNumeros(row.text("INSMF"));
    const bool semDocumento = EstaVazio(digitos);
    const std::string documento = semDocumento ? "LANCAMENTO " + row.text("NLANC") : digitos;
    // With no document and no usable name, the type is "6" and the document is "LANCAMENTO "
    // followed by the entry number. A 12-digit document with a real name gives "7".
    const std::string tipo = semDocumento ? outro : tipoPessoa(digitos, outro);
    const std::string histo = row.text("HISTO");
    c.record()
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .zeros(9, contaExtra(row))
        .text(row.text("NLANC"), 8)
        .plain(dataLancamento(c, row, 8))
        .plain(c.values().ano01())
        .value(row.decimal("VAREC"))
        .text(histo, 255)
        .text(tipo, 1)
        .text(documento, 25)
        .text(nome, 60)
        .zerosText(4, doc.banco)
        .text(Trim(row.text("AGENCIA")), 6)
        .zerosText(10, row.text("CONTAC"))
        .text(Trim(doc.numero), 20)
        .plain(dataRecebimento(c, row, 19))
        .plain(doc.tipo);
    VerificaTamanhoTexto(c, 11, "HISTORICO DA RECEITA EXTRA-ORÇAMENTÁRIA", histo, 255, "");
    // The name checked is the one written, which may be kDiversos when the stored name was
    // unusable.
    VerificaTamanhoTexto(c, 14, "NOME OU RAZÃO SOCIAL DO CONTRIBUINTE", nome, 60, "");
}

// ---- 404 AX.DCR ----

// Organ and unit as in 402.
constexpr std::string_view kQuery404 = R"sql(SELECT
  E.EMPRESA,
  R.BALCO_TCE AS COD_TCE,
  R.BALCO,
  A.NLANC,
  A.DTLAN,
  A.HISTO,
  A.DTREC,
  A.FICHA,
  COALESCE(SUM(A.VAREC)*-1,0) AS VAREC
FROM
  RECEIT A
  INNER JOIN RECDIS R     ON R.FICHA      = A.FICHA
  INNER JOIN TABEMPRESA E ON E.EMPRESA    = R.EMPRESA
  INNER JOIN DESCON C     ON C.CONTA      = A.CONTA
  INNER JOIN EXTRA  X     ON X.EXTRA      = R.FICHA
WHERE
  (R.EXTRA = 'S')
  AND (A.DTLAN >= {DATA_INI} AND A.DTLAN <= {DATA_FIM})
  AND (E.EMPRESA IN ({ENTIDADES}))
  AND (A.VAREC < 0)
GROUP BY 1,2,3,4,5,6,7,8
ORDER BY 2)sql";

// Same shape as 402, with the 9-wide extra account in place of the revenue code, source group and
// specification. Each annulment joins EXTRA, so a receipt without a matching extra entry is left
// out.
void row404(LayoutContext& c, const db::Row& row) {
    const std::string histo = row.text("HISTO");
    c.record()
        .zerosText(2, c.values().orgaoRec)
        .zerosText(2, c.values().unidadeRec)
        .text(contaExtra(row), 9)
        .text(row.text("NLANC"), 8)
        .plain(dataLancamento(c, row, 8))
        .plain(dataRecebimento(c, row, 9))
        .plain(c.values().ano01())
        .text("T", 1)
        .value(row.decimal("VAREC"))
        .text(histo, 255);
    VerificaTamanhoTexto(c, 13, "HISTORICO DA ANULAÇÃO", histo, 255, "");
}

// Only 401 has a finish step, because only it reconciles with another layout.
const Layout k401{.code = 401, .query = kQuery401, .row = row401, .finish = finish401};
// The start check runs before any 402 row, since every row writes the run's revenue organ and
// unit.
const Layout k402{.code = 402, .query = kQuery402, .start = VerificaOrgaoUnidadeReceita, .row = row402};
const Layout k403{.code = 403, .query = kQuery403, .row = row403};
const Layout k404{.code = 404, .query = kQuery404, .start = VerificaOrgaoUnidadeReceita, .row = row404};

}  // namespace

// Registers the four layouts by code, replacing whatever the set held under the same code.
void AddDcr(engine::LayoutSet& set) {
    for (const Layout* layout : {&k401, &k402, &k403, &k404})
        set[layout->code] = layout;
}

}  // namespace simce::layouts
