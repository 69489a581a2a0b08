// SPDX-License-Identifier: Proprietary
// Payroll files (.CPF): 951 to 959 write back, field by field in the court's format, the month's rows
// of the payroll system's files that the payroll import stored in SIM951 to SIM959. Layout 958 also
// reconciles its earnings with the payroll settlements of 612.
#include <array>
#include <cstdint>

#include "funcoes/Decimal.h"
#include "funcoes/Funcoes.h"
#include "layouts/Common.h"
#include "layouts/EntreArquivos.h"
#include "layouts/Layouts.h"

namespace simce::layouts {

using engine::EmptyRule;
using engine::Layout;
using engine::LayoutContext;
using engine::Record;
using engine::RunValues;

namespace {

// The month of the run as the tables hold it (yyyymm, compared as a number), and the filter of the
// remuneration items a chamber reports: those whose code begins with 2.
std::optional<std::string_view> fragmentosFolha(std::string_view name, const RunValues& values) {
    // The run's month as a number: year times 100 plus month, so month 3 of a year Y becomes
    // Y*100+3. This matches DTREFEDOCU as the tables store it.
    if (name == "REFERENCIA") return "EXTRACT(YEAR FROM {DATA_FIM}) * 100 + EXTRACT(MONTH FROM {DATA_FIM})";
    // Only 954 and 955 place this fragment. For a chamber (Responsabilidade::CA) it keeps items
    // whose code starts with "2"; for any other responsibility the placeholder becomes empty text.
    if (name == "FILTRO_CAMARA") {
        if (values.responsabilidade == engine::Responsabilidade::CA)
            return "AND Substring(CDITEMREMU FROM 1 FOR 1) = '2'";
        return "";
    }
    // Any other placeholder name is not answered here.
    return std::nullopt;
}

// Shown when a value read from the payroll tables cannot be written as the court expects; it
// points the user back to the import.
constexpr std::string_view kSolucaoImportacao =
    "VERIFIQUE O ARQUIVO DA FOLHA DE PAGAMENTO E REFAÇA A IMPORTAÇÃO DA FOLHA NO MENU \"UTILITÁRIOS\" DESTE "
    "SISTEMA.";

// The record's first two fields are the row's own type and municipality, not the run's.
Record& registro(LayoutContext& c, const db::Row& row) {
    // The record is cleared after recordCodeOnly, so its first two fields are the row's TPDOCUMENT
    // and CDTCMCE, each 3 wide, and not the run's own values.
    Record& rec = c.recordCodeOnly();
    rec.clear();
    return rec.text(row.text("TPDOCUMENT"), 3).text(row.text("CDTCMCE"), 3);
}

// The fields of a row in the record's notation.
struct Campos {
    // The three references must outlive the chain; each row method builds a Campos as a temporary
    // and uses it only within that statement.
    LayoutContext& c;
    Record& rec;
    const db::Row& row;
    // Writes the column through the record's width-limited text field; `simples` below writes it
    // plain, with no width.
    Campos& texto(std::string_view coluna, int largura) {
        rec.text(row.text(coluna), largura);
        return *this;
    }
    Campos& simples(std::string_view coluna) {
        rec.plain(row.text(coluna));
        return *this;
    }
    // Written as stored, between quotes: a quote or a line break inside would break the record, and
    // the court's file must not be altered on the way, so the value is written and reported.
    Campos& entreAspas(std::string_view coluna) {
        // Read once so that the same text is both written and checked.
        const std::string value = row.text(coluna);
        // The field number is taken before the value is added, so it is the number of the quoted
        // field itself: after seven fields it is 8.
        const int numero = rec.fieldCount() + 1;
        // The value is written even when the check below fails, so the file keeps the stored text
        // unchanged.
        rec.quoted(value);
        // A quote, carriage return or line feed anywhere in the value is reported with the column
        // name as id.
        if (value.find_first_of("\"\r\n") != std::string::npos) {
            c.error({.coluna = numero,
                     .id = std::string(coluna),
                     .erro = "O CAMPO TEM ASPAS OU QUEBRA DE LINHA E QUEBRA O REGISTRO.",
                     .valor = value,
                     .solucao = std::string(kSolucaoImportacao)});
        }
        return *this;
    }
    // DTVERORCA, CDORGAO, CDUNIDADE, CDCPFAGENT, FRMINGRESS, TIPOVINCUL, NUEXPENOME: the agent's
    // identification, common to 951 to 953, 956 and 957.
    Campos& agente() {
        // The seven agent fields in the fixed order of the court's layouts; callers chain their
        // own fields after these.
        return simples("DTVERORCA")
            .texto("CDORGAO", 2)
            .texto("CDUNIDADE", 2)
            .texto("CDCPFAGENT", 11)
            .texto("FRMINGRESS", 1)
            .texto("TIPOVINCUL", 1)
            .entreAspas("NUEXPENOME");
    }
};

// A minimum-length check on a value written as read (quoted plain).
void verificaTamanhoComoLido(LayoutContext& c, int coluna, std::string_view id, const std::string& value) {
    // VerificaTamanho returns a finding only when the value fails, and only then is it raised.
    if (auto finding = engine::VerificaTamanho(coluna, id, value, "")) c.error(std::move(*finding));
}

// Shown when a mandatory payroll layout (958 or 959) finds no rows for the month.
constexpr std::string_view kSolucaoObrigatorio =
    "VERIFIQUE A IMPORTAÇÃO DOS DADOS DA FOLHA DE PAGAMENTO PARA ESTE MÊS NO MENU \"UTILITÁRIOS\" DESTE SISTEMA.";

// ---- 951 AP.CPF ----

constexpr std::string_view kQuery951 =
    R"sql(SELECT TPDOCUMENT, CDTCMCE, DTVERORCA, CDORGAO, CDUNIDADE, CDCPFAGENT, FRMINGRESS, TIPOVINCUL,
  NUEXPENOME, TPEXPENOME, DTEXPENOME, TIPOAMPARO, NUMEAMPARO, DATAAMPARO, DTPBAMPARO, DTPOSSE,
  MATRMUNICI, SITUAFUNCI, REGIMEJURI, REGIMEPREV, CODCBO, CDCARGAGEN, CARHORSEMA, TPPISPASEP,
  CDPISPASEP, NUIDENTAGE, SGORGEXAGE, TITELEIAGE, STCIVILAGE, GRINSTRAGE, SEXOAGENTE, NOMEAGENTE,
  NOMEMAE, NOMEPAI, ENDEREAGEN, FONEAGENTE, DTNASCAGEN, NUDEPENDEN, DTREFEDOCU
FROM SIM951
WHERE CDTCMCE = {MUNICIPIO} AND DTREFEDOCU = {REFERENCIA})sql";

// The whole SIM951 row is written in layout order; the length checks follow and do not alter what
// was written.
void row951(LayoutContext& c, const db::Row& row) {
    Campos{c, registro(c, row), row}
        .agente()
        .texto("TPEXPENOME", 1)
        .simples("DTEXPENOME")
        .texto("TIPOAMPARO", 1)
        .texto("NUMEAMPARO", 10)
        .simples("DATAAMPARO")
        .simples("DTPBAMPARO")
        .simples("DTPOSSE")
        .entreAspas("MATRMUNICI")
        .texto("SITUAFUNCI", 1)
        .texto("REGIMEJURI", 1)
        .texto("REGIMEPREV", 1)
        .texto("CODCBO", 6)
        .texto("CDCARGAGEN", 2)
        .simples("CARHORSEMA")
        .simples("TPPISPASEP")
        .texto("CDPISPASEP", 11)
        .texto("NUIDENTAGE", 13)
        .texto("SGORGEXAGE", 10)
        .texto("TITELEIAGE", 15)
        .texto("STCIVILAGE", 1)
        .texto("GRINSTRAGE", 1)
        .texto("SEXOAGENTE", 1)
        .texto("NOMEAGENTE", 40)
        .texto("NOMEMAE", 40)
        .texto("NOMEPAI", 40)
        .entreAspas("ENDEREAGEN")
        .texto("FONEAGENTE", 11)
        .simples("DTNASCAGEN")
        .simples("NUDEPENDEN")
        .simples("DTREFEDOCU");
    // The names use the 40-wide limit of their text fields; the address is written quoted, so it
    // gets only the minimum-length check.
    VerificaTamanhoTexto(c, 32, "NOME DO AGENTE PÚBLICO", row.text("NOMEAGENTE"), 40, "");
    VerificaTamanhoTexto(c, 33, "NOME DA MÃE DO AGENTE PÚBLICO", row.text("NOMEMAE"), 40, "");
    // The address's field number 35 matches its place after the agent fields and the 26 fields
    // before it in the chain.
    verificaTamanhoComoLido(c, 35, "ENDEREÇO DO AGENTE PÚBLICO", row.text("ENDEREAGEN"));
}

// ---- 952 DS.CPF ----

constexpr std::string_view kQuery952 =
    R"sql(SELECT TPDOCUMENT, CDTCMCE, DTVERORCA, CDORGAO, CDUNIDADE, CDCPFAGENT, FRMINGRESS, TIPOVINCUL,
  NUEXPENOME, NUEXPEDESL, TPDESLIGA, TPEXPEDESL, DTEXPEDESL, DTPBEXDESL, CDCPFPENSI, NOMEPENSIO,
  ENDEREPENS, FONEPENSIO, DTREFEDOCU
FROM SIM952
WHERE CDTCMCE = {MUNICIPIO} AND DTREFEDOCU = {REFERENCIA})sql";

// Dismissal record: agent fields, then dismissal act and the pensioner's data; the pensioner
// fields are written even when blank.
void row952(LayoutContext& c, const db::Row& row) {
    Campos{c, registro(c, row), row}
        .agente()
        .texto("NUEXPEDESL", 10)
        .texto("TPDESLIGA", 1)
        .texto("TPEXPEDESL", 1)
        .simples("DTEXPEDESL")
        .simples("DTPBEXDESL")
        .texto("CDCPFPENSI", 11)
        .texto("NOMEPENSIO", 40)
        .texto("ENDEREPENS", 255)
        .texto("FONEPENSIO", 11)
        .simples("DTREFEDOCU");
    // Only a dismissal by death ("O") names a pensioner.
    if (Trim(row.text("TPDESLIGA")) == "O") {
        // Trimming lets " O" count as a dismissal by death; for any other type, the blank
        // pensioner name and address go unchecked.
        VerificaTamanhoTexto(c, 16, "NOME DO PENSIONISTA", row.text("NOMEPENSIO"), 40, "");
        VerificaTamanhoTexto(c, 17, "ENDEREÇO COMPLETO DO PENSIONISTA", row.text("ENDEREPENS"), 255, "");
    }
}

// ---- 953 RA.CPF ----

constexpr std::string_view kQuery953 =
    R"sql(SELECT TPDOCUMENT, CDTCMCE, DTVERORCA, CDORGAO, CDUNIDADE, CDCPFAGENT, FRMINGRESS, TIPOVINCUL,
  NUEXPENOME, NUEXPEDESL, NUEXPEREIN, TPREINGRES, TPEXPEREIN, DTEXPEREIN, DTPBEXREIN, TIPOAMPARO,
  NUMEAMPARO, DATAAMPARO, DTPBAMPARO, DTREFEDOCU
FROM SIM953
WHERE CDTCMCE = {MUNICIPIO} AND DTREFEDOCU = {REFERENCIA})sql";

// Reinstatement record: agent fields, the dismissal and reinstatement acts, and the legal basis;
// nothing is checked.
void row953(LayoutContext& c, const db::Row& row) {
    Campos{c, registro(c, row), row}
        .agente()
        .texto("NUEXPEDESL", 10)
        .texto("NUEXPEREIN", 10)
        .texto("TPREINGRES", 1)
        .texto("TPEXPEREIN", 1)
        .simples("DTEXPEREIN")
        .simples("DTPBEXREIN")
        .texto("TIPOAMPARO", 1)
        .texto("NUMEAMPARO", 10)
        .simples("DATAAMPARO")
        .simples("DTPBAMPARO")
        .simples("DTREFEDOCU");
}

// ---- 954 IR.CPF and 955 ER.CPF ----

constexpr std::string_view kQuery954 =
    R"sql(SELECT TPDOCUMENT, CDTCMCE, CDITEMREMU, TPITEMREMU, DEITEMREMU, TIPOAMPARO, NUMEAMPARO, DATAAMPARO,
  DTPBAMPARO, NUDECRETO, DTDECRETO, DTPBDECRET, CLASSIITEM, DTREFEDOCU
FROM SIM954
WHERE CDTCMCE = {MUNICIPIO} AND DTREFEDOCU = {REFERENCIA} {FILTRO_CAMARA})sql";

constexpr std::string_view kQuery955 =
    R"sql(SELECT TPDOCUMENT, CDTCMCE, CDITEMREMU, TPITEMREMU, DEITEMREMU, TIPOAMPARO, NUMEAMPARO, DATAAMPARO,
  DTPBAMPARO, NUDECRETO, DTDECRETO, DTPBDECRET, CLASSIITEM, DTREFEDOCU
FROM SIM955
WHERE CDTCMCE = {MUNICIPIO} AND DTREFEDOCU = {REFERENCIA} {FILTRO_CAMARA})sql";

// Shared by 954 and 955, whose queries select the same columns from different tables.
void itemRemuneratorio(LayoutContext& c, const db::Row& row) {
    Campos{c, registro(c, row), row}
        .simples("CDITEMREMU")
        .texto("TPITEMREMU", 1)
        .texto("DEITEMREMU", 150)
        .texto("TIPOAMPARO", 1)
        .texto("NUMEAMPARO", 10)
        .simples("DATAAMPARO")
        .simples("DTPBAMPARO")
        .texto("NUDECRETO", 10)
        .simples("DTDECRETO")
        .simples("DTPBDECRET")
        .texto("CLASSIITEM", 1)
        .simples("DTREFEDOCU");
}

// Both use the chamber filter; only 955 checks the description's length.
void row954(LayoutContext& c, const db::Row& row) {
    itemRemuneratorio(c, row);
}

void row955(LayoutContext& c, const db::Row& row) {
    itemRemuneratorio(c, row);
    VerificaTamanhoTexto(c, 5, "DESCRIÇÃO DO ITEM REMUNERATÓRIO EXTINTO", row.text("DEITEMREMU"), 150, "");
}

// ---- 956 CR.CPF and 957 SR.CPF ----

constexpr std::string_view kQuery956 =
    R"sql(SELECT TPDOCUMENT, CDTCMCE, DTVERORCA, CDORGAO, CDUNIDADE, CDCPFAGENT, FRMINGRESS, TIPOVINCUL,
  NUEXPENOME, CDITEMREMU, NUEXPECONS, TPEXPECONS, DTEXPECONS, DTPBEXCONS, DTREFEDOCU
FROM SIM956
WHERE CDTCMCE = {MUNICIPIO} AND DTREFEDOCU = {REFERENCIA})sql";

constexpr std::string_view kQuery957 =
    R"sql(SELECT TPDOCUMENT, CDTCMCE, DTVERORCA, CDORGAO, CDUNIDADE, CDCPFAGENT, FRMINGRESS, TIPOVINCUL,
  NUEXPENOME, CDITEMREMU, NUEXPESUSP, TPEXPESUSP, DTEXPESUSP, DTPBEXSUSP, DTREFEDOCU
FROM SIM957
WHERE CDTCMCE = {MUNICIPIO} AND DTREFEDOCU = {REFERENCIA})sql";

// 956 and 957 differ only in the names of their act's number, type, date and publication columns,
// which the caller passes.
void expediente(LayoutContext& c, const db::Row& row, std::string_view numero, std::string_view tipo,
                std::string_view data, std::string_view publicacao) {
    Campos{c, registro(c, row), row}
        .agente()
        .simples("CDITEMREMU")
        .texto(numero, 10)
        .texto(tipo, 1)
        .simples(data)
        .simples(publicacao)
        .simples("DTREFEDOCU");
}

void row956(LayoutContext& c, const db::Row& row) {
    expediente(c, row, "NUEXPECONS", "TPEXPECONS", "DTEXPECONS", "DTPBEXCONS");
    const std::string numero = row.text("NUEXPECONS");
    // Any digit satisfies the check: "0" passes, while a blank number or one without digits is
    // reported against field 11 under the agent's CPF.
    if (numero.find_first_of("0123456789") == std::string::npos) {
        c.error(
            {.coluna = 11,
             .id = "CPF do Agente Publ.: " + row.text("CDCPFAGENT"),
             .erro = "Numero do Expediente da Concessão não foi Informado.",
             .valor = numero,
             .solucao = "Verifique os dados de Importação da Folha de Pagamento Referente a este Agente."});
    }
}

void row957(LayoutContext& c, const db::Row& row) {
    expediente(c, row, "NUEXPESUSP", "TPEXPESUSP", "DTEXPESUSP", "DTPBEXSUSP");
}

// ---- 958 FP.CPF ----

constexpr std::string_view kQuery958 =
    R"sql(SELECT TPDOCUMENT, CDTCMCE, DTVERORCA, CDORGAO, CDUNIDADE, DTCOMPFPAG, TPFOPAGAME, DTEMISFPAG,
  DTREFEDOCU, TTPROVORCA, TTDEDUCOES, TTPROVEXTR, VAL_BCALC_RPPS, VAL_CONSIG_RPPS, VAL_PATRON_RPPS,
  PER_BENEF_RPPS, PER_PATRON_RPPS
FROM SIM958
WHERE CDTCMCE = {MUNICIPIO} AND DTREFEDOCU = {REFERENCIA})sql";

// The earnings of the file in cents: [0] over every sheet, [1..9] per payroll type, in the order of
// 612's sums.
struct Somas958 {
    // Integer cents so that many sheets add up exactly before being compared with 612.
    std::array<std::int64_t, 10> folha{};
};

// TTPROVORCA as the payroll system writes it: its first point is the decimal separator (a comma
// serves as well). Nothing for a text that is no such number.
std::optional<std::int64_t> CentavosDoTotal(std::string_view stored) {
    // Traced: "1234.56" becomes "1234,56", then "1234.56", giving 123456. "1.234,56" becomes
    // "1,234,56" and fails on the second comma. "1.234.56" keeps a point after the first swap and
    // fails.
    std::string text = Trim(stored);
    if (const std::size_t ponto = text.find('.'); ponto != std::string::npos) text[ponto] = ',';
    // A second point means the first was a thousands separator, which is not accepted.
    if (text.find('.') != std::string::npos) return std::nullopt;
    if (const std::size_t virgula = text.find(','); virgula != std::string::npos) {
        if (text.find(',', virgula + 1) != std::string::npos) return std::nullopt;
        text[virgula] = '.';
    }
    // Whatever Decimal::parse rejects, such as letters, also yields nothing.
    const std::optional<Decimal> valor = Decimal::parse(text);
    if (!valor) return std::nullopt;
    return Centavos(*valor);
}

// The sheet is written in full before its total is examined, so a bad or blank total never keeps
// the record out of the file.
void row958(LayoutContext& c, const db::Row& row) {
    Campos{c, registro(c, row), row}
        .simples("DTVERORCA")
        .texto("CDORGAO", 2)
        .texto("CDUNIDADE", 2)
        .simples("DTCOMPFPAG")
        .texto("TPFOPAGAME", 2)
        .simples("DTEMISFPAG")
        .simples("DTREFEDOCU")
        .simples("TTPROVORCA")
        .simples("TTDEDUCOES")
        .simples("TTPROVEXTR")
        .simples("VAL_BCALC_RPPS")
        .simples("VAL_CONSIG_RPPS")
        .simples("VAL_PATRON_RPPS")
        .simples("PER_BENEF_RPPS")
        .simples("PER_PATRON_RPPS");
    const std::string total = row.text("TTPROVORCA");
    // A blank total is neither reported nor summed.
    if (Trim(total).empty()) return;
    const std::optional<std::int64_t> centavos = CentavosDoTotal(total);
    if (!centavos) {
        // The sheet is written as it is, and left out of every sum: the reconciliation then shows
        // the difference it makes.
        c.error({.coluna = 10,
                 .id = "TOTAL DOS PROVENTOS ORÇAMENTÁRIOS",
                 .erro = "O VALOR DESTE CAMPO NÃO É UM NÚMERO; A FOLHA NÃO ENTRA NAS SOMAS CONFERIDAS COM O "
                         "REGISTRO 612.",
                 .valor = total,
                 .solucao = std::string(kSolucaoImportacao)});
        return;
    }
    // The scratch is per run of this layout and is read back in finish958.
    Somas958& somas = c.scratch<Somas958>();
    somas.folha[0] += *centavos;
    // TPFOPAGAME is matched exactly without trimming. A type outside the nine, or one with spaces,
    // adds only to the overall sum [0], which can make the total differ while every per-type sum
    // matches.
    if (const int i = IndiceTipoFolha612(row.text("TPFOPAGAME")); i > 0) somas.folha[i] += *centavos;
}

// Cents to reais, formatted by the mask, with spaces removed.
std::string valorSemEspacos(std::string_view mascara, std::int64_t centavos) {
    return TiraEspacos(ValorMascara(mascara, EmReais(centavos)));
}

// The difference is 612 minus 958: 958 at 100,00 and 612 at 120,00 show "20,00".
std::string diferenca(std::int64_t soma958, std::int64_t soma612) {
    return "VALOR REG. 958: \"" + valorSemEspacos("###.###.##0,00", soma958) + "\" - VALOR REG. 612: \"" +
           valorSemEspacos("###.###.##0,00", soma612) + "\" = Diferença: \"" +
           valorSemEspacos("###.###.###.##0,00", soma612 - soma958) + "\"";
}

void finish958(LayoutContext& c) {
    const Somas958& somas = c.scratch<Somas958>();
    // The sums 612 left in this run, or, when 612 read nothing in it, the same sums from 612's query.
    Folha612 folha612 = c.store<Folha612>();
    if (!folha612.lida) folha612 = SomasFolha612(c);
    std::array<std::int64_t, 10> centavos612{};
    // 612's doubles are brought to cents through Decimal::fromDouble at two places, so the
    // comparison is between integers.
    for (std::size_t i = 0; i < centavos612.size(); ++i)
        centavos612[i] = Centavos(Decimal::fromDouble(folha612.somas[i], 2));

    // Each payroll type is compared on its own and each mismatch raises its own error. Two types
    // off give two errors, plus the total error below if the overall sums also differ.
    for (std::size_t i = 1; i < somas.folha.size(); ++i) {
        if (somas.folha[i] == centavos612[i]) continue;
        const std::string tipo(kTiposFolha612[i - 1]);
        c.clearLastLine();
        c.error(
            {.coluna = 10,
             .id = "SOMA DOS ITENS REMUNERATÓRIOS DO TIPO \"" + tipo + "\"",
             .erro = "SOMA DESTE CAMPO ESTA DIFERENTE DO VALOR DECLARADO NO CAMPO 17 DO REGISTRO 612.",
             .valor = diferenca(somas.folha[i], centavos612[i]),
             .solucao = "VERIFIQUE OS SALDOS DOS LANÇAMENTOS EMPENHADOS/LIQUIDADOS DE FOLHA DE PAGAMENTO DO "
                        "REGISTRO 612 (EMPENHOS COM TIPO DE FOLHA DE PAGAMENTO = \"" +
                        tipo + "\") OU REFAÇA A INTEGRAÇÃO COM A FOLHA."});
    }
    // The overall sum is checked separately: offsetting differences between types can leave it
    // equal, and sheets of unknown types can make it differ alone.
    if (somas.folha[0] != centavos612[0]) {
        c.clearLastLine();
        c.error({.coluna = 10,
                 .id = "VALOR TOTAL DOS ITENS REMUNERATÓRIOS",
                 .erro = "A SOMA DESTE CAMPO ESTA DIFERENTE DO VALOR DECLARADO NO CAMPO 17 DO REGISTRO 612.",
                 .valor = diferenca(somas.folha[0], centavos612[0]),
                 .solucao =
                     "VERIFIQUE OS SALDOS DOS LANÇAMENTOS EMPENHADOS/LIQUIDADOS DE FOLHA DE PAGAMENTO DO "
                     "REGISTRO 612 (EMPENHOS COM TIPO DE FOLHA DE PAGAMENTO <> \"00\") OU REFAÇA A "
                     "INTEGRAÇÃO COM A FOLHA."});
    }
    // The ofício receives 958's own total, whatever the reconciliation found.
    c.oficio(1, EmReais(somas.folha[0]), "");
}

// ---- 959 AF.CPF ----

constexpr std::string_view kQuery959 =
    R"sql(SELECT TPDOCUMENT, CDTCMCE, DTVERORCA, CDORGAO, CDUNIDADE, DTCOMPFPAG, TPFOPAGAME, DTEMISFPAG,
  CDCPFAGENT, FRMINGRESS, TIPOVINCUL, NUEXPENOME, CDITEMREMU, VLITEMREMU, CLASSIITEM, DTREFEDOCU,
  CARGA_HORARIA
FROM SIM959
WHERE CDTCMCE = {MUNICIPIO} AND DTREFEDOCU = {REFERENCIA})sql";

void row959(LayoutContext& c, const db::Row& row) {
    Campos{c, registro(c, row), row}
        .simples("DTVERORCA")
        .texto("CDORGAO", 2)
        .texto("CDUNIDADE", 2)
        .simples("DTCOMPFPAG")
        .texto("TPFOPAGAME", 2)
        .simples("DTEMISFPAG")
        .texto("CDCPFAGENT", 11)
        .texto("FRMINGRESS", 1)
        .texto("TIPOVINCUL", 1)
        .entreAspas("NUEXPENOME")
        .simples("CDITEMREMU")
        .simples("VLITEMREMU")
        .texto("CLASSIITEM", 1)
        .simples("DTREFEDOCU")
        .simples("CARGA_HORARIA");
}

// Every payroll layout takes its month and chamber filter from fragmentosFolha; only 954 and 955
// use the filter.
const Layout k951{.code = 951, .query = kQuery951, .fragments = fragmentosFolha, .row = row951};
const Layout k952{.code = 952, .query = kQuery952, .fragments = fragmentosFolha, .row = row952};
const Layout k953{.code = 953, .query = kQuery953, .fragments = fragmentosFolha, .row = row953};
const Layout k954{.code = 954, .query = kQuery954, .fragments = fragmentosFolha, .row = row954};
const Layout k955{.code = 955, .query = kQuery955, .fragments = fragmentosFolha, .row = row955};
const Layout k956{.code = 956, .query = kQuery956, .fragments = fragmentosFolha, .row = row956};
const Layout k957{.code = 957, .query = kQuery957, .fragments = fragmentosFolha, .row = row957};
// 958 and 959 are mandatory: an empty month is reported with kSolucaoObrigatorio. Only 958 has a
// finish step.
const Layout k958{.code = 958,
                  .query = kQuery958,
                  .fragments = fragmentosFolha,
                  .empty = EmptyRule::Mandatory,
                  .mandatorySolucao = kSolucaoObrigatorio,
                  .row = row958,
                  .finish = finish958};
const Layout k959{.code = 959,
                  .query = kQuery959,
                  .fragments = fragmentosFolha,
                  .empty = EmptyRule::Mandatory,
                  .mandatorySolucao = kSolucaoObrigatorio,
                  .row = row959};

}  // namespace

// Registers the nine payroll layouts by code, replacing any entry already under the same code.
void AddFolha(engine::LayoutSet& set) {
    for (const Layout* layout : {&k951, &k952, &k953, &k954, &k955, &k956, &k957, &k958, &k959})
        set[layout->code] = layout;
}

}  // namespace simce::layouts
