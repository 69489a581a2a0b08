// SPDX-License-Identifier: Proprietary
// Expense documents (.DCD): commitments (601) and their annulments (606). The settlement and payment
// files are in DcdPagamentos.cpp.
#include "funcoes/Funcoes.h"
#include "layouts/Common.h"
#include "layouts/DcdShared.h"
#include "layouts/Layouts.h"

namespace simce::layouts {

// Defined outside the anonymous namespace, so other files can use it too. It converts the named
// date column as field 6, "DATA DO EMPENHO".
std::string DataDoEmpenho(engine::LayoutContext& c, const db::Row& row, std::string_view column) {
    return DataEscrita(c, row.date(column), {6, "DATA DO EMPENHO", kSolucaoEmpenho});
}

using engine::Layout;
using engine::LayoutContext;

namespace {

// ---- 601 NE.DCD ----

// A commitment takes the kind of the first payroll/per-diem pattern its category matches (in pattern
// order), so that it is listed once however many patterns match it.
constexpr std::string_view kQuery601 = R"sql(SELECT
  B.ORGAO, B.UNIDADE, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA,
  SUBSTRING(B.PROJATIV FROM 1 FOR 1) AS PROJTIP,
  SUBSTRING(B.PROJATIV FROM 2 FOR 3) AS PROJATIV,
  B.ACAO, A.CATEC,
  CASE WHEN FGT.FONTIPO = '1' THEN '1' ELSE '2' END as GrupoFonte,
  FG.FONGRUPOTCE as EspecFonte,
  (SELECT FIRST 1 F.TIPO FROM TCMCE_FOLHA F WHERE A.CATEC LIKE F.CATEC ORDER BY F.CATEC, F.TIPO) AS "TIPO_EMP",
  A.DATAE, A.NEMPG,
  EXTRACT(YEAR FROM A.DATAE) AS "ANO",
  EXTRACT(MONTH FROM A.DATAE) AS "MES",
  A.TPEM, A.PRODU,
  (COALESCE( A.SATUA,0) + COALESCE(A.VADEM,0)) AS "ANTERIOR",
  A.VADEM, A.SATUA,
  COALESCE(Z.CPF_AUTORID, (SELECT FIRST 1 TCMCE_GEST.CPF FROM TCMCE_GEST WHERE TCMCE_GEST.TIPO=1)) AS "CPF_AUTORID",
  A.CONTRATO, T.DTASSI, A.NUMLIC, L.DATAE AS "DTLICITACAO", A.LICIT,
  C.TIPO_EMPRESA, C.INSMF, C.NOME, C.ENDER, C.TELEF, C.CEP, C.CEPCI, C.UF, C.CODIF,
  A.CODOBRA, O.DATAINI,
  COALESCE(Z.CPF_ORDENA, (SELECT FIRST 1 TCMCE_GEST.CPF FROM TCMCE_GEST WHERE TCMCE_GEST.TIPO=1)) AS "CPF_ORDENA",
  Z.EMPRESA
FROM
  DESPES A
  INNER JOIN DESDIS B        ON B.FICHA      = A.FICHA
  INNER JOIN TABEMPRESA Z    ON Z.EMPRESA    = B.EMPRESA
  INNER JOIN DESFOR C        ON C.CODIF      = A.CODIF
  LEFT  JOIN CONTRATOS T     ON T.CODIGO     = A.CONTRATO
  LEFT  JOIN CADLIC L        ON L.NUMLIC     = A.NUMLIC
  LEFT  JOIN CADOBRA O       ON O.SEQUENCIAL = A.CODOBRA
  LEFT JOIN FONGRUPO FG      ON FG.FONGRUPO  = B.FONGRUPO
  LEFT JOIN FONGRUPOTIPO FGT ON FGT.FONTIPO  = FG.FONTIPO
  LEFT JOIN FONCODIGO FC     ON FC.FONCODIGO = B.FONCODIGO
WHERE
  (Z.EMPRESA IN ({ENTIDADES}))
  AND (A.VADEM > 0)
  AND (B.EXTRA = 'N')
  AND (A.DATAE >= {DATA_INI} AND A.DATAE <= {DATA_FIM})
ORDER BY 1,2,11)sql";

// Shown for each missing supplier datum. It also covers payroll and per-diem commitments whose
// category has no pattern in TCMCE_FOLHA.
constexpr std::string_view kSolucaoFornecedor =
    "INFORME NO MODULO \"CONTAS\" CADASTRO DE FORNECEDOR. CASO SEJA UM PAGAMENTO DE FOLHA OU DIÁRIA, INFORMAR O CÓDIGO DA CATEG. ECONÔMICA EM - RELACIONAMENTOS > FOLHA DE PAGAMENTO";

// The commitment kind of the court from the host's: ordinary, global, estimated. Any other value is
// written blank, so that the court's check of the field shows it instead of a guessed kind.
std::string_view tipoEmpenho(std::string_view tpem) {
    // Compared exactly on the caller's trimmed text, so a lower-case code is written blank too.
    if (tpem == "OR") return "O";
    if (tpem == "GL") return "G";
    if (tpem == "ES") return "E";
    return "";
}

// Waived ("D") and unenforceable ("I") procurement; anything else was procured normally.
std::string_view indicadorLicitacao(std::string_view licit) {
    if (!licit.empty() && licit.front() == 'D') return "D";
    if (!licit.empty() && licit.front() == 'I') return "I";
    return "N";
}

struct Credor {
    std::string documento;
    std::string tipoPessoa;
};

// The creditor's document and person type. Payroll and per-diem commitments have many payees, so the
// court takes the fixed documents of kind 6 and 7 for them.
Credor credor(const db::Row& row) {
    // Without digits in TIPO_EMPRESA, the person type is inferred from the document length: 11
    // digits gives "2", any other length (empty included) gives "1".
    Credor c;
    c.documento = SoNumeros(row.text("INSMF"));
    const std::string tipoEmpresa = SoNumeros(row.text("TIPO_EMPRESA"));
    if (tipoEmpresa.empty())
        c.tipoPessoa = c.documento.size() == 11 ? "2" : "1";
    else
        c.tipoPessoa = tipoEmpresa;
    // TIPO_EMP is the first matching TCMCE_FOLHA kind. "F" and "D" replace both the type and the
    // document, overriding whatever was inferred above.
    const std::string tipoEmp = Trim(row.text("TIPO_EMP"));
    if (tipoEmp == "F") {
        c.tipoPessoa = "6";
        c.documento = "66666666666";
    } else if (tipoEmp == "D") {
        c.tipoPessoa = "7";
        c.documento = "77777777777";
    }
    return c;
}

// The contract, procurement and works a commitment names carry dates of their own.
constexpr std::string_view kSolucaoContrato = "CORRIJA A DATA DE ASSINATURA DO CONTRATO DESTE EMPENHO.";
constexpr std::string_view kSolucaoLicitacao = "CORRIJA A DATA DA LICITAÇÃO DESTE EMPENHO.";
constexpr std::string_view kSolucaoObra = "CORRIJA A DATA DE INÍCIO DA OBRA DESTE EMPENHO.";

// Read by finish601 through the same c.scratch<Total601>().
struct Total601 {
    std::int64_t empenhado = 0;  // cents
};

// Its query keeps commitments with a positive VADEM, outside the extra-budget allocations (EXTRA =
// 'N').
void row601(LayoutContext& c, const db::Row& row) {
    const Credor cred = credor(row);
    const std::string nome = row.text("NOME");
    const std::string ender = row.text("ENDER");
    const std::string produ = row.text("PRODU");
    // Used as the id of every finding of this commitment, so each one names the commitment number
    // and the entity.
    const std::string rotulo = "EMPENHO: " + row.text("NEMPG") + " - ENTID.: " + row.text("EMPRESA");
    const Decimal vadem = row.decimal("VADEM");

    // The empty quoted field stands between the source specification and the commitment kind. The
    // creditor fields come from credor, so payroll and per-diem commitments show the fixed
    // document.
    c.record()
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .plain(DataEscrita(c, row.date("DATAE"), {6, "DATA DO EMPENHO", kSolucaoEmpenho}))
        .zerosText(8, SoNumeros(row.text("NEMPG")))
        .plain(MesDe(row))
        .zerosText(2, row.text("FUNCAO"))
        .zerosText(3, row.text("SUBFUNCAO"))
        .zerosText(4, row.text("PROGRAMA"))
        .text(row.text("PROJTIP"), 1)
        .zerosText(3, row.text("PROJATIV"))
        .zerosText(4, row.text("ACAO"))
        .digitsText(row.text("CATEC"), 8)
        .zerosText(1, row.text("GRUPOFONTE"))
        .zerosText(2, row.text("ESPECFONTE"))
        .quoted("")
        .text(tipoEmpenho(Trim(row.text("TPEM"))), 1)
        .text(produ, 510)
        .value(row.decimal("ANTERIOR"))
        .value(vadem)
        .value(row.decimal("SATUA"))
        .zerosText(11, SoNumeros(row.text("CPF_AUTORID")))
        .digitsText(row.text("CONTRATO"), 10)
        .plain(DataEscrita(c, row.date("DTASSI"), {26, "DATA DE ASSINATURA DO CONTRATO", kSolucaoContrato}))
        .text(row.text("NUMLIC"), 15)
        .plain(DataEscrita(c, row.date("DTLICITACAO"), {28, "DATA DA LICITAÇÃO", kSolucaoLicitacao}))
        .text(indicadorLicitacao(row.text("LICIT")), 1)
        .text(cred.tipoPessoa, 1)
        .text(cred.documento, 25)
        .text(nome, 60)
        .text(ender, 255)
        .text(row.text("TELEF"), 11)
        .text(row.text("CEP"), 8)
        .text(row.text("CEPCI"), 30)
        .text(row.text("UF"), 2)
        .plain(DataEscrita(c, row.date("DATAINI"), {38, "DATA DE INÍCIO DA OBRA", kSolucaoObra}))
        .text("O", 1)
        .zerosText(4, row.text("CODOBRA"))
        .zerosText(11, SoNumeros(row.text("CPF_ORDENA")));
    // Only positive VADEM values reach here, so the total is the month's committed amount in
    // cents.
    c.scratch<Total601>().empenhado += Centavos(vadem);

    // The supplier's data the court requires; each finding names the supplier.
    auto fornecedorSemDado = [&](int coluna, std::string_view dado) {
        c.error({.coluna = coluna,
                 .id = rotulo,
                 .erro = std::string(dado) + " DO FORNECEDOR NÃO INFORMADO. NOME FORN.:" + nome,
                 .valor = std::string(kCampoVazio),
                 .solucao = std::string(kSolucaoFornecedor)});
    };
    // Tested on cred.documento rather than INSMF, so the fixed documents of kinds 6 and 7 always
    // pass.
    if (escrito::TextoVazio(cred.documento, 25)) fornecedorSemDado(28, "CNPJ/CPF");
    if (escrito::TextoVazio(ender, 255)) fornecedorSemDado(30, "ENDEREÇO");
    // The message speaks of the postal code, but the city is what is tested (kept as users know it).
    if (escrito::TextoVazio(row.text("CEPCI"), 30)) fornecedorSemDado(33, "CEP");
    if (escrito::TextoVazio(row.text("UF"), 2)) fornecedorSemDado(34, "UF");
    if (escrito::TextoVazio(produ, 510))
        c.error({.coluna = 17,
                 .id = rotulo,
                 .erro = "HISTÓRICO DO EMPENHO NÃO INFORMADO.",
                 .valor = std::string(kCampoVazio),
                 .solucao = std::string(kSolucaoEmpenho)});
    // The finding's id is the text followed by rotulo. The explicit solution points to the
    // commitment screen.
    VerificaTamanhoTexto(c, 17, "HISTORICO DA NOTA DE EMPENHO - ", produ, 510,
                         "INFORME UM HISTORICO DESTE EMPENHO NO MODULO \"CONTAS\" > DESPESAS > EMPENHO.",
                         rotulo);
    VerificaTamanhoTexto(c, 29, "NOME OU RAZÃO SOCIAL DO CREDOR - ", nome, 60, "", rotulo);
    VerificaTamanhoTexto(c, 30, "ENDEREÇO COMPLETO DO CREDOR - ", ender, 255, "", rotulo);
}

// Cover-letter slot 1, with an empty label, from the cents summed over the rows.
void finish601(LayoutContext& c) {
    c.oficio(1, EmReais(c.scratch<Total601>().empenhado), "");
}

// ---- 606 AE.DCD ----

constexpr std::string_view kQuery606 = R"sql(SELECT
  B.ORGAO, B.UNIDADE, Z.EMPRESA, A.NEMPG, A.PKEMP, A.DATAE, A.PKEMPA, A.TPEM, A.PRODU,
  E.DATAE AS DTEMP, E.NEMPG AS "E_NEMPG", E.VADEM AS "E_VALOR",
  EXTRACT(YEAR FROM A.DATAE) AS "ANO",
  EXTRACT(MONTH FROM A.DATAE) AS "MES",
  (COALESCE( A.SATUA,0) + COALESCE(A.VADEM,0)) AS "ANTERIOR",
  A.VADEM, A.SATUA
FROM
  DESPES A
  INNER JOIN DESDIS B     ON B.FICHA   = A.FICHA
  INNER JOIN TABEMPRESA Z ON Z.EMPRESA = B.EMPRESA
  INNER JOIN DESPES E     ON E.PKEMP   = A.PKEMPA
WHERE
  (A.VADEM < 0)
  AND (Z.EMPRESA IN ({ENTIDADES}))
  AND (B.EXTRA = 'N')
  AND (A.DATAE >= {DATA_INI} AND A.DATAE <= {DATA_FIM})
ORDER BY 1,2,4)sql";

// The query joins each annulment (negative VADEM) to the commitment it annuls through PKEMPA. The
// annulled commitment is E, whose number, date and value feed the record.
void row606(LayoutContext& c, const db::Row& row) {
    const Decimal vadem = row.decimal("VADEM");
    // Total when the annulment takes back the whole committed value (compared exactly, in cents).
    const bool total = Centavos(vadem) + Centavos(row.decimal("E_VALOR")) == 0;
    const std::string produ = row.text("PRODU");
    c.record()
        .zerosText(2, row.text("ORGAO"))
        .zerosText(2, row.text("UNIDADE"))
        .plain(DataEscrita(c, row.date("DTEMP"), {6, "DATA DO EMPENHO ANULADO", kSolucaoEmpenho}))
        .zerosText(8, SoNumeros(row.text("E_NEMPG")))
        .zerosText(8, SoNumeros(row.text("NEMPG")))
        .plain(MesDe(row))
        .plain(DataEscrita(c, row.date("DATAE"), {10, "DATA DA ANULAÇÃO", kSolucaoEmpenho}))
        .text(total ? "T" : "P", 1)
        .text(produ, 255)
        .value(row.decimal("ANTERIOR"))
        .value(vadem)
        .value(row.decimal("SATUA"));
    // Judged on the 255-wide history field, with no solution text.
    VerificaTamanhoTexto(c, 12, "HISTORICO DA ANULAÇÃO DA NOTA DE EMPENHO", produ, 255, "");
}

// Only 601 sets .finish, so 606 adds nothing to the cover letter.
const Layout k601{.code = 601, .query = kQuery601, .row = row601, .finish = finish601};
const Layout k606{.code = 606, .query = kQuery606, .row = row606};

}  // namespace

// Stores 601 and 606 under their codes, then passes the same set to AddDcdPagamentos.
void AddDcd(engine::LayoutSet& set) {
    for (const Layout* layout : {&k601, &k606})
        set[layout->code] = layout;
    AddDcdPagamentos(set);
}

}  // namespace simce::layouts
