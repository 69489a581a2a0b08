// SPDX-License-Identifier: Proprietary
// Other documents (.OUT): the per-diems paid in the month (805) and the federal and state transfers
// received (807).
#include <string>

#include "funcoes/Funcoes.h"
#include "layouts/Common.h"
#include "layouts/DcdShared.h"
#include "layouts/Layouts.h"
#include "layouts/Receitas.h"

namespace simce::layouts {

using engine::Layout;
using engine::LayoutContext;

namespace {

// ---- 805 DA.OUT ----

// A per-diem is reported in the month it is paid, whenever it was settled: selecting by the
// settlement date as well would drop for good a per-diem settled in one month and paid in the next.
// A settlement paid in several payments of the month is listed once per payment.
constexpr std::string_view kQuery805 = R"sql(SELECT
  C.ORGAO, C.UNIDADE, Z.EMPRESA,
  D.CPF, D.PORTARIA, D.DT_PORTARIA,
  EXTRACT(YEAR FROM P.DTPAG) AS ANO,
  EXTRACT(MONTH FROM P.DTPAG) AS MES,
  D.MOTIVO, D.CIDADE, D.UF, D.DT_SAIDA, D.DT_CHEGADA,
  D.QTD, D.VLR_UNI, D.VLR_TOTAL,
  B.DATAE AS DTEMP, B.NEMPG,
  P.NUMSUB, P.ORDPGSEQ
FROM
  TCMCE_DIARIA D
  INNER JOIN VIEWLIQ A    ON D.PKEMP      = A.PKEMP AND D.NUMSUB = A.NUMSUB
  INNER JOIN DESSUB       ON DESSUB.PKEMP = A.PKEMP AND DESSUB.NUMLIQ = A.NUMSUB
  INNER JOIN VIEWVAPAG_ORDPG({DATA_INI}, {DATA_FIM}) P ON P.PKEMP = DESSUB.PKEMP AND P.NUMSUB = DESSUB.NUMSUB
  INNER JOIN DESPES B     ON B.PKEMP   = A.PKEMP
  INNER JOIN DESDIS C     ON C.FICHA   = B.FICHA
  INNER JOIN TABEMPRESA Z ON Z.EMPRESA = C.EMPRESA
WHERE
  (Z.EMPRESA IN ({ENTIDADES}))
  AND (C.EXTRA = 'N')
ORDER BY 1,2,6)sql";

// Where the user corrects a per-diem, its dates included.
constexpr std::string_view kSolucaoDiaria =
    "Verifique a Diária no Sistema de Contas > Liquidação ou no Menu Cadastro > Diárias deste Sistema.";

void row805(LayoutContext& c, const db::Row& row) {
    const std::string portaria = row.text("PORTARIA");
    const std::string motivo = row.text("MOTIVO");
    const std::string cidade = row.text("CIDADE");
    auto dataDaDiaria = [&](std::string_view selecionada, int coluna, std::string id) {
        return DataEscrita(c, row.date(selecionada), {coluna, std::move(id), kSolucaoDiaria});
    };
    c.record()
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .digitsText(row.text("CPF"), 11)
        .text(portaria, 10)
        .plain(dataDaDiaria("DT_PORTARIA", 8, "DATA DA PORTARIA DA DIÁRIA"))
        .plain(MesDe(row))
        .text(motivo, 255)
        .text(cidade, 40)
        .text(row.text("UF"), 2)
        .plain(dataDaDiaria("DT_SAIDA", 13, "DATA DE SAÍDA DA DIÁRIA"))
        .plain(dataDaDiaria("DT_CHEGADA", 14, "DATA DE CHEGADA DA DIÁRIA"))
        .plain(FormataValor(row.number("QTD"), 1))
        .value(row.number("VLR_UNI"))
        .value(row.number("VLR_TOTAL"))
        .plain(DataEscrita(c, row.date("DTEMP"), {18, "DATA DO EMPENHO", kSolucaoEmpenho}))
        .zerosText(8, SoNumeros(row.text("NEMPG")))
        .zerosText(3, row.text("NUMSUB"))
        .digitsText(row.text("ORDPGSEQ"), 8);

    if (EstaVazio(escrito::Texto(portaria, 10)))
        c.error({.coluna = 7,
                 .id = "EMPENHO: " + row.text("NEMPG") + " - ENTIDADE: " + row.text("EMPRESA"),
                 .erro = "Numero da Portaria da Diária não foi Informado.",
                 .valor = portaria,
                 .solucao = std::string(kSolucaoDiaria)});
    VerificaTamanhoTexto(c, 10, "DESCRIÇÃO DO MOTIVO DA DIÁRIA", motivo, 255, "");
    VerificaTamanhoTexto(c, 11, "NOME DA CIDADE DESTINO DA DIÁRIA", cidade, 40, "");
}

// ---- 807 TF.OUT ----

constexpr std::string_view kQuery807 = R"sql(SELECT
  E.EMPRESA,
  d.funcao,
  R.CODRE,
  A.NLANC,
  EXTRACT(YEAR FROM A.DTLAN) AS ANO,
  EXTRACT(MONTH FROM A.DTLAN) AS MES,
  A.HISTO,
  C.BANCO, C.AGENCIA, C.CONTAC,
  t.nome as NomeOrgao,
  '1' as tipoTransf,
  A.DTLAN as dataREF,
  A.DTREC as dataINI,
  A.DTREC as dataFIM,
  '' as OrgaoRep,
  '' as NumConv,
  '' as NumObra,
  SUM(R.totor) as valorPREV,
  SUM(A.VAREC) AS valorCONT
FROM
  RECEIT A
  LEFT JOIN RECDIS R          ON R.FICHA      = A.FICHA
  LEFT JOIN TABEMPRESA E      ON E.EMPRESA    = R.EMPRESA
  LEFT JOIN ORGAO_PRESTACAO O ON O.CODIGO_ORG = E.CODIGO_ORG
  LEFT JOIN DESCON C          ON C.CONTA      = A.CONTA
  left JOIN DESORC D on d.ficha = A.ficha
  left join tabunidade T on T.poder = D.poder and T.orgao = D.orgao and T.unidade = D.unidade
WHERE
  (R.EXTRA = 'N')
  AND (A.DTLAN >= {DATA_INI} AND A.DTLAN <= {DATA_FIM})
  AND (R.EMPRESA IN ({ENTIDADES}))
  AND (A.VAREC > 0)
  AND ((R.CODRE LIKE '1721%') OR (R.CODRE LIKE '1722%'))
  AND (C.BANCO <> '000')
GROUP BY
  1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18)sql";

constexpr int kLarguraIdentificador = 15;

void row807(LayoutContext& c, const db::Row& row) {
    const std::string codre = row.text("CODRE");
    const std::string nlanc = row.text("NLANC");
    const std::string origem = SubTexto(codre, 1, 4) == "1721" ? "FED" : "EST";
    const std::string identificador = origem + PreencheZeros(nlanc + c.values().anoMes(), 12);
    const std::string nomeOrgao = row.text("NOMEORGAO");
    const std::string histo = row.text("HISTO");

    c.recordWithoutYear()
        .text(identificador, kLarguraIdentificador)
        .plain(MesDe(row))
        .text(SoNumeros(codre) + "00", 12)
        .text(row.text("FUNCAO"), 2)
        .plain(row.text("TIPOTRANSF"))
        .text(nomeOrgao, 60)
        .text(histo, 255)
        .zerosText(4, row.text("BANCO"))
        .zerosText(6, SoNumeros(row.text("AGENCIA")))
        .zerosText(10, SoNumeros(row.text("CONTAC")))
        .plain(DataEscrita(c, row.date("DATAREF"),
                           {13, "DATA DE REFERÊNCIA DA TRANSFERÊNCIA", kSolucaoDataReceita}))
        .plain(
            DataEscrita(c, row.date("DATAINI"), {14, "DATA DE INÍCIO DA TRANSFERÊNCIA", kSolucaoDataReceita}))
        .plain(DataEscrita(c, row.date("DATAFIM"), {15, "DATA DE FIM DA TRANSFERÊNCIA", kSolucaoDataReceita}))
        .value(row.decimal("VALORPREV"))
        .value(row.decimal("VALORCONT"));

    VerificaTamanhoTexto(c, 8, "NOME OU RAZÃO SOCIAL DO ORGÃO", nomeOrgao, 60, "");
    VerificaTamanhoTexto(c, 9, "DESCRIÇÃO DO OBJETO DE TRANSFERENCIA", histo, 255, "");
    // The court's field has 15 characters: an entry number of seven digits or more loses the end of
    // the month, so identifiers of different months may collide. The file keeps the court's width;
    // the user is told which entry was cut.
    if (Comprimento(identificador) > kLarguraIdentificador)
        c.warning(
            {.coluna = 3,
             .id = "IDENTIFICADOR DA TRANSFERÊNCIA - LANÇAMENTO: " + nlanc,
             .erro = "O IDENTIFICADOR DA TRANSFERÊNCIA TEM MAIS DE 15 CARACTERES E FOI CORTADO NO ARQUIVO.",
             .valor = identificador,
             .solucao =
                 "CONFIRA COM O TRIBUNAL SE O IDENTIFICADOR CORTADO NÃO COINCIDE COM O DE OUTRO MÊS."});
}

const Layout k805{.code = 805, .query = kQuery805, .row = row805};
// The default cover-letter row puts the file in the cover letter and in the archive like its sibling.
const Layout k807{.code = 807, .query = kQuery807, .row = row807};

}  // namespace

void AddOut(engine::LayoutSet& set) {
    for (const Layout* layout : {&k805, &k807})
        set[layout->code] = layout;
}

}  // namespace simce::layouts
