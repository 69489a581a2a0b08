// SPDX-License-Identifier: Proprietary
// Control file (.CTR): the persons responsible for the remittance (999), from the senders table.
#include "funcoes/Funcoes.h"
#include "layouts/Common.h"
#include "layouts/Layouts.h"

namespace simce::layouts {

using engine::Layout;
using engine::LayoutContext;

namespace {

// ---- 999 RC.CTR ----

constexpr std::string_view kQuery999 = R"sql(SELECT * FROM TCMCE_RESP)sql";

// The record has neither municipality nor exercise: the persons follow the layout code. CPF and CNPJ
// keep their digits without zero filling, as the court's file has always carried them; only the
// accountant registration is zero-filled. The label of check 3 keeps its historical spelling.
void row999(LayoutContext& c, const db::Row& row) {
    const std::string gestorNome = row.text("GESTOR_NOME");
    const std::string contNome = row.text("CONT_NOME");
    const std::string empNome = row.text("EMP_NOME");
    const std::string infNome = row.text("INF_NOME");
    const std::string infEmpresa = row.text("INF_EMPRESA");
    c.recordCodeOnly()
        .digitsText(row.text("GESTOR_CPF"), 11)
        .text(gestorNome, 40)
        .text(row.text("GESTOR_CARGO"), 2)
        .digitsText(row.text("CONT_CPF"), 11)
        .zerosText(11, row.text("CONT_CRC"))
        .text(contNome, 40)
        .digitsText(row.text("EMP_CNPJ"), 14)
        .text(empNome, 60)
        .digitsText(row.text("INF_CPF"), 11)
        .text(infNome, 40)
        .digitsText(row.text("INF_CNPJ"), 14)
        .text(infEmpresa, 60);
    VerificaTamanhoTexto(c, 3, "NOME DO GERSTOR RESPONSÁVEL PELA REMESSA", gestorNome, 40, "");
    VerificaTamanhoTexto(c, 7, "NOME DO RESPONSÁVEL PELOS REGISTROS CONTÁBEIS REMETIDOS", contNome, 40, "");
    VerificaTamanhoTexto(c, 9, "NOME DA EMPRESA RESPONSÁVEL PELOS REGISTROS CONTÁBEIS REMETIDOS", empNome, 60,
                         "");
    VerificaTamanhoTexto(
        c, 11, "NOME DO ASSESSOR DE INFORMÁTICA RESPONSÁVEL PELA GERAÇÃO DOS REGISTROS CONTÁBEIS REMETIDOS",
        infNome, 40, "");
    VerificaTamanhoTexto(
        c, 13, "NOME DA EMPRESA DE INFORMÁTICA RESPONSÁVEL PELA GERAÇÃO DOS REGISTROS CONTÁBEIS REMETIDOS",
        infEmpresa, 60, "");
}

// No senders row: no file. Cover-letter row (1, 0, "").
const Layout k999{.code = 999, .query = kQuery999, .row = row999};

}  // namespace

void AddCtr(engine::LayoutSet& set) {
    set[k999.code] = &k999;
}

}  // namespace simce::layouts
