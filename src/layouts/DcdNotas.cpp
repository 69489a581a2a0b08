// SPDX-License-Identifier: Proprietary
// Expense documents (.DCD): the fiscal documents of the month's settlements (602) and their items
// (603). Each record names its commitment by organ, unit, date and number, as 601 does.
//
// A document is read once however its payment was apportioned over bank accounts: no column of the
// apportionment is written, and joining it would repeat the document and its value in the total.
#include <cstdint>
#include <string>

#include "funcoes/Funcoes.h"
#include "layouts/Common.h"
#include "layouts/DcdShared.h"
#include "layouts/Layouts.h"

namespace simce::layouts {

using engine::Layout;
using engine::LayoutContext;

namespace {

// ---- 602 NF.DCD ----

constexpr std::string_view kQuery602 = R"sql(SELECT
  D.ORGAO, D.UNIDADE, Z.EMPRESA,
  C.DATAE AS DATA, C.NEMPG,
  A.DTLAN AS DTPAG, A.NOTA,
  Substring(A.CONTROLE from 1 for 1) as CONTROLE,
  CASE WHEN A.MODELO_NF = 'NF-e (ICMS)' THEN '1' ELSE '2' END AS TipoNF,
  'S' AS TIPO,
  EXTRACT(YEAR FROM A.DTLAN) AS ANO,
  EXTRACT(MONTH FROM A.DTLAN) AS MES,
  A.SERIE_SELO, A.NUMERO_SELO,
  B.INSMF, B.INEST, B.UF,
  A.CHAVE_NOTA, A.NFE_AUTORIZACAO,
  A.DTLAN AS EMISSAO,
  Coalesce(A.VALOR, 0) AS VALOR,
  Coalesce(A.VLR_BRUTO, 0) AS VLR_BRUTO,
  Coalesce(A.VLR_DESCONTO, 0) AS VLR_DESCONTO,
  Coalesce(A.ISS_DESTACADO, 0) AS ISS_DESTACADO
FROM
  NOTA A
  INNER JOIN DESPES C     ON C.PKEMP = A.PKEMP
  INNER JOIN DESFOR B     ON B.CODIF = C.CODIF
  INNER JOIN DESDIS D     ON D.FICHA = C.FICHA
  INNER JOIN TABEMPRESA Z ON Z.EMPRESA = D.EMPRESA
WHERE
  (A.DTLAN >= {DATA_INI} AND A.DTLAN <= {DATA_FIM})
  AND (D.EXTRA = 'N')
  AND (A.VALOR > 0)
  AND (Z.EMPRESA IN ({ENTIDADES}))
  AND A.NOTA <> '000000000000'
ORDER BY 1,2,5,7)sql";

// The kinds of fiscal document the court knows; a blank kind is a plain receipt ("V").
std::string tipoDocumento(const std::string& controle) {
    return EstaVazio(controle) ? std::string("V") : controle;
}

bool tipoDocumentoValido(const std::string& tipo) {
    const std::string escrito = SubTexto(CampoTexto(tipo, 1), 2, 1);
    return escrito == "S" || escrito == "M" || escrito == "A" || escrito == "P" || escrito == "X" ||
           escrito == "V";
}

// The authorisation (protocol) number of an electronic invoice as a whole number: its digits without
// the leading zeros, whatever their count, "0" when it has none.
std::string autorizacaoNFe(std::string_view autorizacao) {
    const std::string digitos = SoNumeros(autorizacao);
    const auto primeiro = digitos.find_first_not_of('0');
    return primeiro == std::string::npos ? std::string("0") : digitos.substr(primeiro);
}

constexpr std::size_t kDigitosChaveNFe = 44;

// Where the dates of a fiscal document are corrected; the commitment's date is the commitment's.
constexpr std::string_view kSolucaoDataNF =
    "CORRIJA A DATA DA NF DESTE EMPENHO NO MODULO \"CONTAS\" > LIQUIDAÇÃO.";

std::string dataDaLiquidacao(LayoutContext& c, const db::Row& row) {
    return DataEscrita(c, row.date("DTPAG"), {8, "DATA DA LIQUIDAÇÃO", kSolucaoDataNF});
}

struct Total602 {
    std::int64_t valor = 0;  // cents
};

void row602(LayoutContext& c, const db::Row& row) {
    const std::string rotulo = "EMPENHO: " + row.text("NEMPG") + " - ENTIDADE: " + row.text("EMPRESA");
    const std::string controle = row.text("CONTROLE");
    const std::string tipo = tipoDocumento(controle);
    const bool eletronica = Trim(row.text("TIPONF")) == "1";
    const std::string modelo = eletronica ? "1" : "2";
    const std::string autorizacao = eletronica ? autorizacaoNFe(row.text("NFE_AUTORIZACAO")) : "0";
    const std::string chave = eletronica ? SoNumeros(row.text("CHAVE_NOTA")) : "0";
    const std::string nota = row.text("NOTA");
    const Decimal valor = row.decimal("VALOR");
    const Decimal bruto = row.decimal("VLR_BRUTO");

    if (!tipoDocumentoValido(tipo))
        c.error(
            {.coluna = 9,
             .id = rotulo,
             .erro = "O TIPO DA NF ESTA INCORRETA.",
             .valor = controle,
             .solucao = "INFORME NO MODULO \"CONTAS\" > LIQUIDAÇÃO O TIPO CERTO PARA A NF DESTE EMPENHO."});

    auto& rec = c.record();
    rec.zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .plain(DataDoEmpenho(c, row, "DATA"));
    const std::string dtpag = dataDaLiquidacao(c, row);
    rec.zerosText(8, SoNumeros(row.text("NEMPG")))
        .plain(dtpag)
        .text(tipo, 1)
        .digits(nota)
        .plain(MesDe(row))
        .quoted("")
        .quoted("")
        .quoted("")
        .digitsText(nota, 15)
        .plain(dtpag)
        .digits(row.text("INEST"))
        .text(row.text("UF"), 2)
        .plain(DataEscrita(c, row.date("EMISSAO"), {19, "DATA DE EMISSÃO DA NF", kSolucaoDataNF}))
        .value(valor)
        .value(row.decimal("VLR_DESCONTO"))
        .value(bruto)
        .value(row.decimal("ISS_DESTACADO"))
        .value(bruto)
        .plain(modelo)
        .plain(autorizacao)
        .plain(chave)
        .quoted("")
        .digitsText(row.text("INSMF"), 14);
    c.scratch<Total602>().valor += Centavos(valor);

    if (eletronica && chave.size() < kDigitosChaveNFe)
        c.error(
            {.coluna = 27,
             .id = rotulo,
             .erro = "O NUMERO DA CHAVE DE ACESSO DA NFE ESTA INCORRETA. ESTE CAMPO DEVE CONTER 44 DIGITOS.",
             .valor = chave,
             .solucao = "INFORME NO MODULO \"CONTAS\" A CHAVE DE ACESSO CERTA PARA A NF DESTE EMPENHO."});
}

void finish602(LayoutContext& c) {
    c.oficio(1, EmReais(c.scratch<Total602>().valor), "");
}

// ---- 603 IF.DCD ----

// Items belong to the commitment, not to one document: every document of a commitment lists all the
// items settled for it, as the court's files have always had them.
constexpr std::string_view kQuery603 = R"sql(SELECT
  D.ORGAO, D.UNIDADE, Z.EMPRESA,
  C.DATAE AS EMISSAO, C.NEMPG,
  A.DTLAN AS DTPAG,
  SUBSTRING(A.CONTROLE FROM 1 FOR 1) AS TIPO,
  A.NOTA, I.ITEM, I.DESCR, I.UND, I.QTD,
  I.CADPRO AS CodNCM,
  I.VLUNIT, I.VLTOTAL
FROM
  NOTA A
  INNER JOIN DESPES C           ON C.PKEMP   = A.PKEMP
  INNER JOIN VIEWLIQ_ITEM I     ON I.PKEMP   = C.PKEMP
  INNER JOIN DESDIS D           ON D.FICHA   = C.FICHA
  INNER JOIN TABEMPRESA Z       ON Z.EMPRESA = D.EMPRESA
WHERE
  (A.DTLAN >= {DATA_INI} AND A.DTLAN <= {DATA_FIM})
  AND (D.EXTRA = 'N')
  AND (A.VALOR > 0)
  AND (Z.EMPRESA IN ({ENTIDADES}))
  AND (I.QTD > 0)
ORDER BY 1,2,5,8)sql";

void row603(LayoutContext& c, const db::Row& row) {
    c.record()
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .plain(DataDoEmpenho(c, row, "EMISSAO"))
        .zerosText(8, SoNumeros(row.text("NEMPG")))
        .plain(dataDaLiquidacao(c, row))
        .text(row.text("TIPO"), 1)
        .digitsText(row.text("NOTA"), 15)
        .zerosText(3, row.text("ITEM"))
        .text(row.text("DESCR"), 510)
        .text(row.text("UND"), 10)
        .value(row.decimal("QTD"))
        .value(row.decimal("VLUNIT"))
        .value(row.decimal("VLTOTAL"))
        .text(row.text("CODNCM"), 8);
}

const Layout k602{.code = 602, .query = kQuery602, .row = row602, .finish = finish602};
const Layout k603{.code = 603, .query = kQuery603, .row = row603};

}  // namespace

void AddDcdNotas(engine::LayoutSet& set) {
    for (const Layout* layout : {&k602, &k603})
        set[layout->code] = layout;
}

}  // namespace simce::layouts
