// SPDX-License-Identifier: Proprietary
// The municipality's own pension scheme (.RPP): investment committee (965) and its members (966),
// investments (967), councils (968) and their members (969), legislation (970), the approved
// allocation of resources (971) and instalment agreements (972). The accounting database does not
// keep these: they come from the scheme's registers (rpps module), each row reported in the month of
// its reference date (an act in the months of its publication and of its revocation). The insured
// persons' benefits (973) and the pensioners (974) have no register yet.
#include "funcoes/Funcoes.h"
#include "layouts/Common.h"
#include "layouts/Layouts.h"
#include "layouts/Receitas.h"

namespace simce::layouts {

using engine::Layout;
using engine::LayoutContext;

namespace {

// Where the user corrects a date of each register.
constexpr std::string_view kSolucaoComite = "CORRIJA A DATA NO CADASTRO DO RPPS (CI.RPP - 965).";
constexpr std::string_view kSolucaoMembroComite = "CORRIJA A DATA NO CADASTRO DO RPPS (MI.RPP - 966).";
constexpr std::string_view kSolucaoInvestimento = "CORRIJA A DATA NO CADASTRO DO RPPS (IN.RPP - 967).";
constexpr std::string_view kSolucaoConselho = "CORRIJA A DATA NO CADASTRO DO RPPS (CN.RPP - 968).";
constexpr std::string_view kSolucaoMembroConselho = "CORRIJA A DATA NO CADASTRO DO RPPS (ME.RPP - 969).";
constexpr std::string_view kSolucaoLegislacao = "CORRIJA A DATA NO CADASTRO DO RPPS (LR.RPP - 970).";
constexpr std::string_view kSolucaoAlocacao = "CORRIJA A DATA NO CADASTRO DO RPPS (AR.RPP - 971).";
constexpr std::string_view kSolucaoParcelamento = "CORRIJA A DATA NO CADASTRO DO RPPS (PR.RPP - 972).";

// A date field of a register.
std::string data(LayoutContext& c, const db::Row& row, std::string_view coluna, int campo, std::string id,
                 std::string_view solucao) {
    return DataEscrita(c, row.date(coluna), {campo, std::move(id), solucao});
}

// The reference month of a row: every row is selected by its reference date falling in the run's
// month, so the date is always one the file can hold.
std::string mesReferencia(const db::Row& row) {
    return DataAAAAMM(row.date("DATA_REF"));
}

// A committee or council code: zeros on the left up to two characters, then text 2.
std::string codigo2(const db::Row& row, std::string_view coluna) {
    return PreencheZeros(row.text(coluna), 2);
}

// ---- 965 CI.RPP ----

constexpr std::string_view kQuery965 = R"sql(SELECT
  C.COD_COMITE, C.ENTIDADE, C.DATA_CRIACAO, C.CPF_GESTOR, C.NUM_INSTR_LEGAL,
  L.DATA_PUBL, L.TIPO, C.DATA_EXTINCAO,
  LE.NUM_INSTR_LEGAL as NUM_INSTR_LEGAL_EXTINCAO,
  LE.DATA_PUBL as DATA_PUBL_EXTINCAO,
  C.DATA_REF
FROM
  RPPS_COMITE C
  LEFT JOIN RPPS_LEGISLACAO L ON L.NUM_INSTR_LEGAL = C.NUM_INSTR_LEGAL
  LEFT JOIN RPPS_LEGISLACAO LE ON LE.NUM_INSTR_LEGAL = C.NUM_INSTR_LEGAL_EXTINCAO
WHERE
  C.ENTIDADE IN ({ENTIDADES})
  AND C.DATA_REF >= {DATA_INI} AND C.DATA_REF <= {DATA_FIM}
ORDER BY C.COD_COMITE)sql";

void row965(LayoutContext& c, const db::Row& row) {
    c.recordWithoutYear()
        .digitsText(row.text("CPF_GESTOR"), 11)
        .plain(data(c, row, "DATA_CRIACAO", 4, "DATA DE CRIAÇÃO DO COMITÊ", kSolucaoComite))
        .text(codigo2(row, "COD_COMITE"), 2)
        .text(row.text("NUM_INSTR_LEGAL"), 15)
        .plain(data(c, row, "DATA_PUBL", 7, "DATA DE PUBLICAÇÃO DO INSTRUMENTO LEGAL", kSolucaoLegislacao))
        .text(row.text("TIPO"), 1)
        .plain(data(c, row, "DATA_EXTINCAO", 9, "DATA DE EXTINÇÃO DO COMITÊ", kSolucaoComite))
        .text(row.text("NUM_INSTR_LEGAL_EXTINCAO"), 15)
        .plain(data(c, row, "DATA_PUBL_EXTINCAO", 11, "DATA DE PUBLICAÇÃO DO INSTRUMENTO DE EXTINÇÃO",
                    kSolucaoLegislacao))
        .plain(mesReferencia(row));
}

// ---- 966 MI.RPP ----

// A member belongs to the entity of its committee, and is reported in the month of its own row.
constexpr std::string_view kQuery966 = R"sql(SELECT
  CM.COD_MEMBRO, C.CPF_GESTOR, C.DATA_CRIACAO, CM.COD_COMITE, CM.CPF, CM.NOME,
  CM.ENDERECO, CM.EMAIL, CM.TELEFONE, CM.DATA_ADMISSAO, CM.DATA_DEMISSAO,
  CM.NUM_INSTR_LEGAL, L.DATA_PUBL, L.TIPO, CM.DATA_PUBL_EXTINCAO, CM.DATA_REF
FROM
  RPPS_COMITE_MEMBROS CM
  INNER JOIN RPPS_COMITE C on C.COD_COMITE = CM.COD_COMITE
  LEFT JOIN RPPS_LEGISLACAO L ON L.NUM_INSTR_LEGAL = CM.NUM_INSTR_LEGAL
WHERE
  C.ENTIDADE IN ({ENTIDADES})
  AND CM.DATA_REF >= {DATA_INI} AND CM.DATA_REF <= {DATA_FIM}
ORDER BY CM.COD_COMITE, CM.COD_MEMBRO)sql";

void row966(LayoutContext& c, const db::Row& row) {
    c.recordWithoutYear()
        .digitsText(row.text("CPF_GESTOR"), 11)
        .plain(data(c, row, "DATA_CRIACAO", 4, "DATA DE CRIAÇÃO DO COMITÊ", kSolucaoComite))
        .text(codigo2(row, "COD_COMITE"), 2)
        .digitsText(row.text("CPF"), 11)
        .text(row.text("NOME"), 60)
        .text(row.text("ENDERECO"), 255)
        .text(row.text("EMAIL"), 100)
        .text(row.text("TELEFONE"), 11)
        .plain(data(c, row, "DATA_ADMISSAO", 11, "DATA DE ADMISSÃO DO MEMBRO", kSolucaoMembroComite))
        .plain(data(c, row, "DATA_DEMISSAO", 12, "DATA DE DEMISSÃO DO MEMBRO", kSolucaoMembroComite))
        .text(row.text("NUM_INSTR_LEGAL"), 15)
        .plain(data(c, row, "DATA_PUBL", 14, "DATA DE PUBLICAÇÃO DO INSTRUMENTO LEGAL", kSolucaoLegislacao))
        .text(row.text("TIPO"), 1)
        .plain(data(c, row, "DATA_PUBL_EXTINCAO", 16, "DATA DE PUBLICAÇÃO DA EXTINÇÃO", kSolucaoMembroComite))
        .plain(mesReferencia(row));
}

// ---- 967 IN.RPP ----

// The organ and unit are the municipality's revenue organ and unit, written from the run values.
constexpr std::string_view kQuery967 = R"sql(SELECT
  I.COD_INVEST, I.ENTIDADE, I.COD_CONTA, D.BANCO, D.AGENCIA, D.CONTAC,
  I.CNPJ_FUNDO, I.DATA_REF, I.DESCR_INVEST, I.ALOCACAO, I.VALOR_APLIC,
  I.VALOR_RESGATE, I.VALOR_RENDIMENTO, I.SALDO_ATUAL
FROM
  RPPS_INVESTIMENTO I
  LEFT JOIN DESCON D ON D.CONTA = I.COD_CONTA
WHERE
  I.ENTIDADE IN ({ENTIDADES})
  AND I.DATA_REF >= {DATA_INI} AND I.DATA_REF <= {DATA_FIM}
ORDER BY I.COD_INVEST)sql";

void row967(LayoutContext& c, const db::Row& row) {
    c.record()
        .zerosText(2, c.values().orgaoRec)
        .zerosText(2, c.values().unidadeRec)
        .zerosText(4, row.text("BANCO"))
        .zerosText(6, row.text("AGENCIA"))
        .text(row.text("CONTAC"), 10)
        .digitsText(row.text("CNPJ_FUNDO"), 14)
        .plain(mesReferencia(row))
        .text(row.text("DESCR_INVEST"), 50)
        .text(row.text("ALOCACAO"), 3)
        .value(row.number("VALOR_APLIC"))
        .value(row.number("VALOR_RESGATE"))
        .value(row.number("VALOR_RENDIMENTO"))
        .value(row.number("SALDO_ATUAL"));
}

// ---- 968 CN.RPP ----

constexpr std::string_view kQuery968 = R"sql(SELECT
  C.COD_CONSELHO, C.ENTIDADE, C.DATA_CRIACAO, C.CPF_GESTOR, C.NUM_INSTR_LEGAL,
  L.DATA_PUBL, L.TIPO, C.TIPO_CONSELHO, C.DATA_EXTINCAO, C.NUM_INSTR_LEGAL_EXTINCAO,
  LE.DATA_PUBL AS DATA_PUBL_EXTINCAO,
  C.DATA_REF
FROM
  RPPS_CONSELHO C
  LEFT JOIN RPPS_LEGISLACAO L ON L.NUM_INSTR_LEGAL = C.NUM_INSTR_LEGAL
  LEFT JOIN RPPS_LEGISLACAO LE ON LE.NUM_INSTR_LEGAL = C.NUM_INSTR_LEGAL_EXTINCAO
WHERE
  C.ENTIDADE IN ({ENTIDADES})
  AND C.DATA_REF >= {DATA_INI} AND C.DATA_REF <= {DATA_FIM}
ORDER BY C.COD_CONSELHO)sql";

void row968(LayoutContext& c, const db::Row& row) {
    c.recordWithoutYear()
        .digitsText(row.text("CPF_GESTOR"), 11)
        .plain(data(c, row, "DATA_CRIACAO", 4, "DATA DE CRIAÇÃO DO CONSELHO", kSolucaoConselho))
        .text(codigo2(row, "COD_CONSELHO"), 2)
        .text(row.text("NUM_INSTR_LEGAL"), 15)
        .plain(data(c, row, "DATA_PUBL", 7, "DATA DE PUBLICAÇÃO DO INSTRUMENTO LEGAL", kSolucaoLegislacao))
        .text(row.text("TIPO"), 1)
        .text(row.text("TIPO_CONSELHO"), 1)
        .plain(data(c, row, "DATA_EXTINCAO", 10, "DATA DE EXTINÇÃO DO CONSELHO", kSolucaoConselho))
        .text(row.text("NUM_INSTR_LEGAL_EXTINCAO"), 15)
        .plain(data(c, row, "DATA_PUBL_EXTINCAO", 12, "DATA DE PUBLICAÇÃO DO INSTRUMENTO DE EXTINÇÃO",
                    kSolucaoLegislacao))
        .plain(mesReferencia(row));
}

// ---- 969 ME.RPP ----

// The entity filter on the joined council also leaves out the members of a council that does not
// exist.
constexpr std::string_view kQuery969 = R"sql(SELECT
  CM.COD_MEMBROS, CM.COD_CONSELHO, C.CPF_GESTOR, C.DATA_CRIACAO, CM.CPF,
  CM.TIPO_REPRES, CM.NOME, CM.ENDERECO, CM.EMAIL, CM.TELEFONE,
  CM.DATA_ADMISSAO, CM.DATA_DEMISSAO, CM.DATA_REF
FROM
  RPPS_CONSELHO_MEMBROS CM
  LEFT JOIN RPPS_CONSELHO C ON C.COD_CONSELHO = CM.COD_CONSELHO
WHERE
  C.ENTIDADE IN ({ENTIDADES})
  AND CM.DATA_REF >= {DATA_INI} AND CM.DATA_REF <= {DATA_FIM}
ORDER BY CM.COD_CONSELHO, CM.COD_MEMBROS)sql";

void row969(LayoutContext& c, const db::Row& row) {
    c.recordWithoutYear()
        .digitsText(row.text("CPF_GESTOR"), 11)
        .plain(data(c, row, "DATA_CRIACAO", 4, "DATA DE CRIAÇÃO DO CONSELHO", kSolucaoConselho))
        .text(codigo2(row, "COD_CONSELHO"), 2)
        .digitsText(row.text("CPF"), 11)
        .text(row.text("TIPO_REPRES"), 1)
        .text(row.text("NOME"), 60)
        .text(row.text("ENDERECO"), 255)
        .text(row.text("EMAIL"), 100)
        .text(row.text("TELEFONE"), 11)
        .plain(data(c, row, "DATA_ADMISSAO", 12, "DATA DE ADMISSÃO DO MEMBRO", kSolucaoMembroConselho))
        .plain(data(c, row, "DATA_DEMISSAO", 13, "DATA DE DEMISSÃO DO MEMBRO", kSolucaoMembroConselho))
        .plain(mesReferencia(row));
}

// ---- 970 LR.RPP ----

// The acts belong to the scheme, not to an entity. The act number is cut to ten characters here
// (fifteen in the committee and council files).
constexpr std::string_view kQuery970 = R"sql(SELECT
  L.NUM_INSTR_LEGAL, L.DATA_PUBL, L.FUNCAO, L.EMENTA, L.TIPO,
  L.NUM_LEGIS_REVOG, L.DATA_LEGIS_REVOG
FROM
  RPPS_LEGISLACAO L
WHERE
  (L.DATA_PUBL >= {DATA_INI} AND L.DATA_PUBL <= {DATA_FIM})
  or (L.DATA_LEGIS_REVOG >= {DATA_INI} AND L.DATA_LEGIS_REVOG <= {DATA_FIM})
ORDER BY L.NUM_INSTR_LEGAL)sql";

void row970(LayoutContext& c, const db::Row& row) {
    c.record()
        .zerosText(2, c.values().orgaoRec)
        .zerosText(2, c.values().unidadeRec)
        .text(row.text("NUM_INSTR_LEGAL"), 10)
        .plain(data(c, row, "DATA_PUBL", 7, "DATA DE PUBLICAÇÃO", kSolucaoLegislacao))
        .text(row.text("FUNCAO"), 1)
        .text(row.text("EMENTA"), 200)
        .text(row.text("TIPO"), 1)
        .text(row.text("NUM_LEGIS_REVOG"), 10)
        .plain(data(c, row, "DATA_LEGIS_REVOG", 12, "DATA DA REVOGAÇÃO", kSolucaoLegislacao));
}

// ---- 971 AR.RPP ----

// The percentage of each allocation class, in the order of the file.
constexpr const char* kPercentuais[] = {
    "PERC_TES_NAC",
    "PERC_TIT_TN",
    "PERC_OPER_COMPROM",
    "PERC_RENDAFIXA_REF",
    "PERC_RENDA_FIXA",
    "PERC_POUPANCA",
    "PERC_DIREITOS_CRED_ABERTO",
    "PERC_DIREITOS_CRED_FECHADO",
    "PERC_RENDA_FIXA_PRIVADO",
    "PERC_ACOES_REFER",
    "PERC_IND_REFER_ACOES",
    "PERC_ACOES",
    "PERC_MULTIMERCADO",
    "PERC_PARTICIPACOES",
    "PERC_IMOBILIARIO",
    "PERC_OUTROS_INVESTIMENTOS",
};

constexpr std::string_view kQuery971 = R"sql(SELECT
  AR.DATA_APROV, AR.PERC_TES_NAC , AR.PERC_TIT_TN , AR.PERC_OPER_COMPROM ,
  AR.PERC_RENDAFIXA_REF , AR.PERC_RENDA_FIXA , AR.PERC_POUPANCA ,
  AR.PERC_DIREITOS_CRED_ABERTO , AR.PERC_DIREITOS_CRED_FECHADO ,
  AR.PERC_RENDA_FIXA_PRIVADO , AR.PERC_ACOES_REFER , AR.PERC_IND_REFER_ACOES ,
  AR.PERC_ACOES , AR.PERC_MULTIMERCADO , AR.PERC_PARTICIPACOES ,
  AR.PERC_IMOBILIARIO , AR.PERC_OUTROS_INVESTIMENTOS, AR.DATA_REF
FROM
  RPPS_ALOCACAO_RECURSOS AR
WHERE
  AR.ENTIDADE IN ({ENTIDADES})
  AND AR.DATA_REF >= {DATA_INI} AND AR.DATA_REF <= {DATA_FIM}
ORDER BY AR.ENTIDADE, AR.DATA_APROV)sql";

void row971(LayoutContext& c, const db::Row& row) {
    engine::Record& rec = c.record()
                              .zerosText(2, c.values().orgaoRec)
                              .zerosText(2, c.values().unidadeRec)
                              .plain(data(c, row, "DATA_APROV", 6, "DATA DE APROVAÇÃO", kSolucaoAlocacao));
    for (const char* percentual : kPercentuais)
        rec.value(row.number(percentual));
    rec.plain(mesReferencia(row));
}

// ---- 972 PR.RPP ----

constexpr std::string_view kQuery972 = R"sql(SELECT
  PR.NUMERO_LEI, PR.ENTIDADE , PR.DATA_PUBL, PR.NUMERO_TERMO, PR.DATA_TERMO,
  PR.COMPET_PARC, PR.VALOR_PARCELA, PR.NUMERO_TERMO_REVOG, PR.DATA_REVOG_PARC,
  PR.DATA_REF
FROM
  RPPS_PARCELAMENTO PR
WHERE
  PR.ENTIDADE IN ({ENTIDADES})
  AND PR.DATA_REF >= {DATA_INI} AND PR.DATA_REF <= {DATA_FIM}
ORDER BY PR.ENTIDADE, PR.NUMERO_LEI)sql";

void row972(LayoutContext& c, const db::Row& row) {
    c.record()
        .zerosText(2, c.values().orgaoRec)
        .zerosText(2, c.values().unidadeRec)
        .text(row.text("NUMERO_LEI"), 10)
        .plain(data(c, row, "DATA_PUBL", 7, "DATA DE PUBLICAÇÃO DA LEI", kSolucaoParcelamento))
        .text(row.text("NUMERO_TERMO"), 10)
        .plain(data(c, row, "DATA_TERMO", 9, "DATA DO TERMO DE PARCELAMENTO", kSolucaoParcelamento))
        .text(row.text("COMPET_PARC"), 200)
        .value(row.number("VALOR_PARCELA"))
        .text(row.text("NUMERO_TERMO_REVOG"), 10)
        .plain(data(c, row, "DATA_REVOG_PARC", 13, "DATA DA REVOGAÇÃO DO PARCELAMENTO", kSolucaoParcelamento))
        .plain(mesReferencia(row));
}

// ---- 973 BS.RPP and 974 PN.RPP ----

// No register keeps the insured persons' benefits or the pensioners yet: the files list nothing
// (status "3", no file) until one does.
constexpr std::string_view kQuerySemCadastro = R"sql(SELECT MEXER FROM CADCLI WHERE 1 = 0)sql";

void rowSemCadastro(LayoutContext&, const db::Row&) {}

const Layout k965{.code = 965, .query = kQuery965, .row = row965};
const Layout k966{.code = 966, .query = kQuery966, .row = row966};
const Layout k967{.code = 967, .query = kQuery967, .start = VerificaOrgaoUnidadeReceita, .row = row967};
const Layout k968{.code = 968, .query = kQuery968, .row = row968};
const Layout k969{.code = 969, .query = kQuery969, .row = row969};
const Layout k970{.code = 970, .query = kQuery970, .start = VerificaOrgaoUnidadeReceita, .row = row970};
const Layout k971{.code = 971, .query = kQuery971, .start = VerificaOrgaoUnidadeReceita, .row = row971};
const Layout k972{.code = 972, .query = kQuery972, .start = VerificaOrgaoUnidadeReceita, .row = row972};
const Layout k973{.code = 973, .query = kQuerySemCadastro, .row = rowSemCadastro};
const Layout k974{.code = 974, .query = kQuerySemCadastro, .row = rowSemCadastro};

}  // namespace

void AddRpp(engine::LayoutSet& set) {
    for (const Layout* layout : {&k965, &k966, &k967, &k968, &k969, &k970, &k971, &k972, &k973, &k974})
        set[layout->code] = layout;
}

}  // namespace simce::layouts
