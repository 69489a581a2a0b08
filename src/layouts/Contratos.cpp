// SPDX-License-Identifier: Proprietary
// Contracts (.LCO): the contracts published in the month (511) and their contracted parties (513).
// A contract reaches its budget allocation through its commitments, so it is listed once per linked
// commitment, each time naming the manager of that commitment's unit. The records carry no exercise
// field and end with the reference month.
#include "funcoes/Funcoes.h"
#include "layouts/Common.h"
#include "layouts/Gestores.h"
#include "layouts/Layouts.h"

namespace simce::layouts {

using engine::Layout;
using engine::LayoutContext;

namespace {

// Solution text for the contract's own dates: the signature date and the start and end of
// validity. The two works dates, read from CADOBRA, point to kSolucaoObra instead.
constexpr std::string_view kSolucaoContrato = "CORRIJA A DATA NO CADASTRO DE CONTRATOS DO MÓDULO \"CONTAS\".";
constexpr std::string_view kSolucaoObra = "CORRIJA A DATA NO CADASTRO DE OBRAS DO MÓDULO \"CONTAS\".";

// GestorDe resolves the manager from the CODLO of the commitment's unit, and its cpf is reduced to
// digits for the "zeros 11" field. So records of one contract can carry different CPFs when their
// commitments sit in different units.
std::string cpfGestor(LayoutContext& c, const db::Row& row) {
    return SoNumeros(GestorDe(c, row.text("CODLO")).cpf);
}

// ---- 511 CO.LCO ----

// Ordered by contract and commitment, so that a file comes out the same every run.
constexpr std::string_view kQuery511 = R"sql(SELECT
  CONTRATOS.CODIGO, CONTRATOS.DTASSI, CONTRATOS.TIPOCO, CONTRATOS.VIGENI, CONTRATOS.VIGENF,
  CONTRATOS.OBJETO, CONTRATOS.VALCON, CONTRATOS.NUMOBRA,
  CADOBRA.DATAINI, CADOBRA.DATACON, DESDIS.CODLO
FROM
  CONTRATOS
  INNER JOIN DESPES ON DESPES.CONTRATO = CONTRATOS.CODIGO
  INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA
  INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CONTRATOS.EMPRESA
  LEFT JOIN CADOBRA ON CADOBRA.SEQUENCIAL = CONTRATOS.NUMOBRA
WHERE
  (CONTRATOS.DTPUBL >= {DATA_INI} AND CONTRATOS.DTPUBL <= {DATA_FIM})
  AND (TABEMPRESA.EMPRESA IN ({ENTIDADES}))
ORDER BY CONTRATOS.CODIGO, DESPES.PKEMP)sql";

// Called once per query row, that is, once per contract and linked commitment. A contract joined
// to three commitments gives three records, and only the CODLO-based manager CPF can tell them
// apart.
void row511(LayoutContext& c, const db::Row& row) {
    const std::string codigo = row.text("CODIGO");
    const std::string objeto = row.text("OBJETO");
    // The signature date is written twice and converted once, so that it gives one finding.
    const std::string assinatura =
        DataEscrita(c, row.date("DTASSI"), {5, "DATA DE ASSINATURA DO CONTRATO", kSolucaoContrato});
    // TIPOCO "O1" gives kind "E"; any other value, blank included, gives "O". The fields after
    // "OR" repeat the contract code and the signature date as the court's layout expects. The
    // record ends with the run's year and month instead of an exercise field.
    c.recordWithoutYear()
        .zerosText(11, cpfGestor(c, row))
        .digitsText(codigo, 12)
        .plain(assinatura)
        .text(Trim(row.text("TIPOCO")) == "O1" ? "E" : "O", 1)
        .text("OR", 2)
        .digitsText(codigo, 12)
        .plain(assinatura)
        .plain(DataEscrita(c, row.date("VIGENI"), {10, "INÍCIO DA VIGÊNCIA DO CONTRATO", kSolucaoContrato}))
        .plain(DataEscrita(c, row.date("VIGENF"), {11, "FIM DA VIGÊNCIA DO CONTRATO", kSolucaoContrato}))
        .text(objeto, 255)
        .value(row.decimal("VALCON"))
        .plain(DataEscrita(c, row.date("DATAINI"), {14, "DATA DE INÍCIO DA OBRA", kSolucaoObra}))
        .text("O", 1)
        .zerosText(4, row.text("NUMOBRA"))
        .plain(DataEscrita(c, row.date("DATACON"), {17, "DATA DO CONTRATO DA OBRA", kSolucaoObra}))
        .plain(c.values().anoMes());
    // Judged on the characters of OBJETO that reach the 255-wide field, after the record is built,
    // with no solution text.
    VerificaTamanhoTexto(c, 12, "DESCRIÇÃO DO OBJETO DO CONTRATO", objeto, 255, "");
}

// ---- 513 CT.LCO ----

constexpr std::string_view kQuery513 = R"sql(SELECT
  CONTRATOS.CODIGO, CONTRATOS.DTASSI,
  CAST(DESFOR.TIPO_EMPRESA AS INTEGER) AS "TIPO_EMPRESA",
  DESFOR.INSMF, DESFOR.NOME, DESFOR.ENDER, DESFOR.TELEF, DESFOR.CEP, DESFOR.CEPCI, DESFOR.UF,
  DESDIS.CODLO
FROM
  CONTRATOS
  INNER JOIN DESPES     ON DESPES.CONTRATO = CONTRATOS.CODIGO
  INNER JOIN DESDIS     ON DESDIS.FICHA = DESPES.FICHA
  INNER JOIN DESFOR     ON DESFOR.CODIF               = CONTRATOS.CODIF
  INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA         = CONTRATOS.EMPRESA
  LEFT  JOIN CADOBRA    ON CADOBRA.SEQUENCIAL         = CONTRATOS.NUMOBRA
WHERE
  (CONTRATOS.DTPUBL >= {DATA_INI} AND CONTRATOS.DTPUBL <= {DATA_FIM})
  AND (TABEMPRESA.EMPRESA IN ({ENTIDADES}))
ORDER BY CONTRATOS.CODIGO, DESPES.PKEMP)sql";

// Same multiplication as 511: one contracted-party record per linked commitment. The signature
// date is converted on every row, so a bad date gives one finding per record.
void row513(LayoutContext& c, const db::Row& row) {
    const std::string nome = row.text("NOME");
    const std::string ender = row.text("ENDER");
    // TIPO_EMPRESA is cast to an integer in the query and kept as one digit. INSMF keeps only its
    // digits in 25 positions.
    c.recordWithoutYear()
        .zerosText(11, cpfGestor(c, row))
        .digitsText(row.text("CODIGO"), 12)
        .plain(DataEscrita(c, row.date("DTASSI"), {5, "DATA DE ASSINATURA DO CONTRATO", kSolucaoContrato}))
        .digitsText(row.text("TIPO_EMPRESA"), 1)
        .digitsText(row.text("INSMF"), 25)
        .text(nome, 60)
        .text(ender, 255)
        .text(row.text("TELEF"), 11)
        .text(row.text("CEP"), 8)
        .text(row.text("CEPCI"), 30)
        .text(row.text("UF"), 2)
        .plain(c.values().anoMes());
    // Only the name and the address are size-checked; phone, postal code, city and state are
    // written unchecked.
    VerificaTamanhoTexto(c, 8, "NOME DO CONTRATADO", nome, 60, "");
    VerificaTamanhoTexto(c, 9, "ENDEREÇO DO CONTRATADO", ender, 255, "");
}

// Neither layout sets .finish, so nothing is accumulated for the cover letter from these files.
const Layout k511{.code = 511, .query = kQuery511, .row = row511};
const Layout k513{.code = 513, .query = kQuery513, .row = row513};

}  // namespace

// Each layout is stored in the set under its own code.
void AddContratos(engine::LayoutSet& set) {
    for (const Layout* layout : {&k511, &k513})
        set[layout->code] = layout;
}

}  // namespace simce::layouts
