// SPDX-License-Identifier: Proprietary
// Public works and engineering services (.OSE): the works accounted for in the month (901), the works
// paid by the month's commitments (902) and the state of each work (903). The works come from the
// module's works register; a commitment names its work through DESPES.CODOBRA. None of them is
// filtered by entity.
#include "funcoes/Funcoes.h"
#include "layouts/Common.h"
#include "layouts/Layouts.h"

namespace simce::layouts {

using engine::Layout;
using engine::LayoutContext;

namespace {

constexpr std::string_view kSolucaoObra =
    "CORRIJA A DATA NO CADASTRO DE OBRAS MUNICIPAIS/SERVIÇOS DE ENGENHARIA (OS.OSE - 901).";

// ---- 901 OS.OSE ----

// The columns the works register does not hold are selected empty and written as blanks.
constexpr std::string_view kQuery901 = R"sql(SELECT
  SUBSTRING(O.ORGAO_OBR FROM 1 FOR 2) AS ORGAO,
  SUBSTRING(O.ORGAO_OBR FROM 3 FOR 2) AS UNIDADE,
  O.UNI_ORCAMENTARIA_OBR, O.CODIGO_OBR, O.DATA_INI_OBR, O.TIPO_OBR, O.NUMERO_OBR,
  O.UNI_ORCAMENTARIA_OBR, O.DESCRICAO_OBR, O.TIPO_EXEC_OBR, O.DATA_TERMINO_OBR,
  O.VALOR_OBR, O.REGISTRO_OBR, O.REG_ENGENHEIRO_OBR, O.NOME_ENGENHEIRO_OBR,
  O.CPF_ENGENHEIRO_OBR, O.DATA_INI_ENGENHEIRO_OBR, O.CNPJ_EMP_ENGENHEIRO_OBR,
  O.NOME_EMP_ENGENHEIRO_OBR, O.REG_EMP_OBR, O.FONE_EMP_OBR, O.ENDERECO_EMP_OBR,
  O.CEP_EMP_OBR, O.CIDADE_EMP_OBR, O.UF_EMP_OBR,
  '' as ClassBem, '' as TomboTerr, '' as TomboCons, '' as LicAmb,
  '' as OrgLicAmb, '' as DatLicAmb, '' as NumCEI
FROM
  TCMCE_OBRA O
WHERE
  (O.DATA_PRESTACAO_OBR >= {DATA_INI} AND O.DATA_PRESTACAO_OBR <= {DATA_FIM})
ORDER BY O.ORGAO_OBR, O.UNI_ORCAMENTARIA_OBR)sql";

void row901(LayoutContext& c, const db::Row& row) {
    const std::string descricao = row.text("DESCRICAO_OBR");
    const std::string engenheiro = row.text("NOME_ENGENHEIRO_OBR");
    const std::string empresa = row.text("NOME_EMP_ENGENHEIRO_OBR");
    const std::string endereco = row.text("ENDERECO_EMP_OBR");
    const std::string cidade = row.text("CIDADE_EMP_OBR");
    c.recordWithoutYear()
        .plain(DataEscrita(c, row.date("DATA_INI_OBR"), {3, "DATA DE INÍCIO DA OBRA", kSolucaoObra}))
        .text(row.text("TIPO_OBR"), 1)
        .zerosText(4, row.text("CODIGO_OBR"))
        .plain(c.values().ano00())
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .text(descricao, 510)
        .text(row.text("CLASSBEM"), 9)
        .text(row.text("TIPO_EXEC_OBR"), 1)
        .plain(
            DataEscrita(c, row.date("DATA_TERMINO_OBR"), {12, "PREVISÃO DE TÉRMINO DA OBRA", kSolucaoObra}))
        .value(row.number("VALOR_OBR"))
        .text(row.text("REGISTRO_OBR"), 25)
        .text(row.text("REG_ENGENHEIRO_OBR"), 15)
        .text(engenheiro, 40)
        .text(row.text("CPF_ENGENHEIRO_OBR"), 11)
        .plain(DataEscrita(c, row.date("DATA_INI_ENGENHEIRO_OBR"),
                           {18, "DATA DE INÍCIO DA RESPONSABILIDADE DO ENGENHEIRO", kSolucaoObra}))
        .text(row.text("CNPJ_EMP_ENGENHEIRO_OBR"), 25)
        .text(empresa, 60)
        .text(row.text("REG_EMP_OBR"), 25)
        .text(row.text("FONE_EMP_OBR"), 11)
        .text(endereco, 255)
        .text(row.text("CEP_EMP_OBR"), 8)
        .text(cidade, 30)
        .text(row.text("UF_EMP_OBR"), 2)
        .text(row.text("TOMBOTERR"), 20)
        .text(row.text("TOMBOCONS"), 20)
        .text(row.text("LICAMB"), 12)
        .text(row.text("ORGLICAMB"), 6)
        .text(row.text("DATLICAMB"), 8)
        .text(row.text("NUMCEI"), 12);
    VerificaTamanhoTexto(c, 9, "DESCRIÇÃO DA OBRA OU SERVIÇO DE ENGENHARIA", descricao, 510, "");
    VerificaTamanhoTexto(c, 15, "NOME DO ENGENHEIRO RESPONSAVEL PELA OBRA", engenheiro, 40, "");
    VerificaTamanhoTexto(c, 19, "NOME DA EMPRESA DE ENGENHARIA", empresa, 60, "");
    VerificaTamanhoTexto(c, 22, "ENDEREÇO DA EMPRESA DE ENGENHARIA", endereco, 255, "");
    VerificaTamanhoTexto(c, 24, "NOME DO MUNICIPIO EM QUE ESTA A EMPRESA DE ENGENHARIA", cidade, 30, "");
}

// ---- 902 MO.OSE ----

// The measurements have no source: their columns are selected empty and written as blanks or zero.
// Commitments on one work follow their date and key, so that a file comes out the same every run.
constexpr std::string_view kQuery902 = R"sql(SELECT
  SUBSTRING(O.ORGAO_OBR FROM 1 FOR 2) AS ORGAO,
  SUBSTRING(O.ORGAO_OBR FROM 3 FOR 2) AS UNIDADE,
  O.UNI_ORCAMENTARIA_OBR, O.CODIGO_OBR, O.DATA_INI_OBR, O.TIPO_OBR,
  O.NOME_ENGENHEIRO_OBR, O.CPF_ENGENHEIRO_OBR,
  d.datae as DATAEmp, d.pkemp as NumeroEmp,
  '' as NumeroMed, '' as VALORMed, '' as DATAMed, '' as CPFMed,
  '' as RespMedEmp, '' as CPFRespMed, '' as RespMedMun, '' as NumeroART
FROM
  TCMCE_OBRA O
  inner join despes d on d.codobra = o.codigo_obr
WHERE
  (D.DATAE >= {DATA_INI} AND D.DATAE <= {DATA_FIM})
ORDER BY
  1,2,3,4,5, D.DATAE, D.PKEMP)sql";

void row902(LayoutContext& c, const db::Row& row) {
    // The commitment is of the reference month, so its date is always one that can be written.
    const Date dataEmpenho = row.date("DATAEMP");
    c.record()
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .plain(DataAAAAMMDD(dataEmpenho))
        .text(row.text("NUMEROEMP"), 8)
        .plain(DataEscrita(c, row.date("DATA_INI_OBR"), {8, "DATA DE INÍCIO DA OBRA", kSolucaoObra}))
        .text(row.text("TIPO_OBR"), 1)
        .zerosText(4, row.text("CODIGO_OBR"))
        .text(row.text("NUMEROMED"), 2)
        .plain("0.00")
        .plain("0")
        .digitsText(row.text("CPFMED"), 11)
        .text(row.text("RESPMEDEMP"), 40)
        .digitsText(row.text("CPFRESPMED"), 11)
        .text(row.text("RESPMEDMUN"), 40)
        .digitsText(row.text("CPF_ENGENHEIRO_OBR"), 11)
        .text(row.text("NOME_ENGENHEIRO_OBR"), 40)
        .text(row.text("NUMEROART"), 12)
        .text(DataAAAAMM(dataEmpenho), 6);
}

// ---- 903 SO.OSE ----

// The state of a work has no source in the accounting database or in the works register, so the
// file lists nothing in any exercise (status "3", no file) until one exists; a record with a CPF and a
// name taken from nowhere would only mislead the court.
constexpr std::string_view kQuery903 = R"sql(SELECT MEXER FROM CADCLI WHERE 1 = 0)sql";

void row903(LayoutContext&, const db::Row&) {}

const Layout k901{.code = 901, .query = kQuery901, .row = row901};
const Layout k902{.code = 902, .query = kQuery902, .row = row902};
const Layout k903{.code = 903, .query = kQuery903, .row = row903};

}  // namespace

void AddOse(engine::LayoutSet& set) {
    for (const Layout* layout : {&k901, &k902, &k903})
        set[layout->code] = layout;
}

}  // namespace simce::layouts
