// SPDX-License-Identifier: Proprietary
#include "folha/ArquivosFolha.h"

#include "config/Settings.h"
#include "funcoes/Funcoes.h"

namespace simce::folha {

namespace {

// Each of these arrays lists the column names of one file layout, in the order
// ArquivoFolha::indiceDe counts them. A column's position is its index here, so inserting or
// reordering names shifts every later index.
constexpr std::string_view k951[] = {
    "TPDOCUMENT", "CDTCMCE",    "DTVERORCA",  "CDORGAO",    "CDUNIDADE",  "CDCPFAGENT", "FRMINGRESS",
    "TIPOVINCUL", "NUEXPENOME", "TPEXPENOME", "DTEXPENOME", "TIPOAMPARO", "NUMEAMPARO", "DATAAMPARO",
    "DTPBAMPARO", "DTPOSSE",    "MATRMUNICI", "SITUAFUNCI", "REGIMEJURI", "REGIMEPREV", "CODCBO",
    "CDCARGAGEN", "CARHORSEMA", "TPPISPASEP", "CDPISPASEP", "NUIDENTAGE", "SGORGEXAGE", "TITELEIAGE",
    "STCIVILAGE", "GRINSTRAGE", "SEXOAGENTE", "NOMEAGENTE", "NOMEMAE",    "NOMEPAI",    "ENDEREAGEN",
    "FONEAGENTE", "DTNASCAGEN", "NUDEPENDEN", "DTREFEDOCU"};
constexpr std::string_view k952[] = {"TPDOCUMENT", "CDTCMCE",    "DTVERORCA",  "CDORGAO",    "CDUNIDADE",
                                     "CDCPFAGENT", "FRMINGRESS", "TIPOVINCUL", "NUEXPENOME", "NUEXPEDESL",
                                     "TPDESLIGA",  "TPEXPEDESL", "DTEXPEDESL", "DTPBEXDESL", "CDCPFPENSI",
                                     "NOMEPENSIO", "ENDEREPENS", "FONEPENSIO", "DTREFEDOCU"};
constexpr std::string_view k953[] = {"TPDOCUMENT", "CDTCMCE",    "DTVERORCA",  "CDORGAO",    "CDUNIDADE",
                                     "CDCPFAGENT", "FRMINGRESS", "TIPOVINCUL", "NUEXPENOME", "NUEXPEDESL",
                                     "NUEXPEREIN", "TPREINGRES", "TPEXPEREIN", "DTEXPEREIN", "DTPBEXREIN",
                                     "TIPOAMPARO", "NUMEAMPARO", "DATAAMPARO", "DTPBAMPARO", "DTREFEDOCU"};
constexpr std::string_view k954[] = {"TPDOCUMENT", "CDTCMCE",    "CDITEMREMU", "TPITEMREMU", "DEITEMREMU",
                                     "TIPOAMPARO", "NUMEAMPARO", "DATAAMPARO", "DTPBAMPARO", "NUDECRETO",
                                     "DTDECRETO",  "DTPBDECRET", "CLASSIITEM", "DTREFEDOCU"};
constexpr std::string_view k956[] = {"TPDOCUMENT", "CDTCMCE",    "DTVERORCA",  "CDORGAO",    "CDUNIDADE",
                                     "CDCPFAGENT", "FRMINGRESS", "TIPOVINCUL", "NUEXPENOME", "CDITEMREMU",
                                     "NUEXPECONS", "TPEXPECONS", "DTEXPECONS", "DTPBEXCONS", "DTREFEDOCU"};
constexpr std::string_view k957[] = {"TPDOCUMENT", "CDTCMCE",    "DTVERORCA",  "CDORGAO",    "CDUNIDADE",
                                     "CDCPFAGENT", "FRMINGRESS", "TIPOVINCUL", "NUEXPENOME", "CDITEMREMU",
                                     "NUEXPESUSP", "TPEXPESUSP", "DTEXPESUSP", "DTPBEXSUSP", "DTREFEDOCU"};
constexpr std::string_view k958[] = {
    "TPDOCUMENT",     "CDTCMCE",         "DTVERORCA",       "CDORGAO",        "CDUNIDADE",      "DTCOMPFPAG",
    "TPFOPAGAME",     "DTEMISFPAG",      "DTREFEDOCU",      "TTPROVORCA",     "TTDEDUCOES",     "TTPROVEXTR",
    "VAL_BCALC_RPPS", "VAL_CONSIG_RPPS", "VAL_PATRON_RPPS", "PER_BENEF_RPPS", "PER_PATRON_RPPS"};
constexpr std::string_view k959[] = {"TPDOCUMENT", "CDTCMCE",      "DTVERORCA",  "CDORGAO",    "CDUNIDADE",
                                     "DTCOMPFPAG", "TPFOPAGAME",   "DTEMISFPAG", "CDCPFAGENT", "FRMINGRESS",
                                     "TIPOVINCUL", "NUEXPENOME",   "CDITEMREMU", "VLITEMREMU", "CLASSIITEM",
                                     "DTREFEDOCU", "CARGA_HORARIA"};

}  // namespace

// Finds a column's position by comparing names exactly, case included, from the first column on.
// It returns the first match, so a repeated name would always resolve to its earliest slot. It
// returns -1 when the name is absent, and callers must check for that before indexing.
int ArquivoFolha::indiceDe(std::string_view coluna) const {
    for (std::size_t i = 0; i < colunas.size(); ++i)
        if (colunas[i] == coluna) return static_cast<int>(i);
    return -1;
}

// The nine files of the payroll set are built once, on first call, as a function-local static. Its
// initialisation is thread-safe, and it lives until the program ends. References and pointers into
// it, such as those ArquivoFolhaDe returns, therefore never dangle.
const std::array<ArquivoFolha, 9>& ArquivosFolha() {
    // Entry 951 alone passes a sixth value; every other entry leaves that member at its default.
    // Entry 955 shares k954's column list, so the two files have the same layout and a change to
    // k954 affects both.
    static const std::array<ArquivoFolha, 9> arquivos = {{
        {951, "AP", "SIM951", "Agentes Públicos Municipais  (951)", k951, 34},
        {952, "DS", "SIM952", "Desligamento de Agentes Públicos (952)", k952},
        {953, "RA", "SIM953", "Reingressos de Agentes Públicos (953)", k953},
        {954, "IR", "SIM954", "Itens Remuneratórios (954)", k954},
        {955, "ER", "SIM955", "Extinção de Itens Remuneratórios (955)", k954},
        {956, "CR", "SIM956", "Concessão de Itens Remuneratórios a Agentes Públicos (956)", k956},
        {957, "SR", "SIM957", "Suspensão de Itens Remuneratórios de Agentes Públicos (957)", k957},
        {958, "FP", "SIM958", "Folhas de Pagamento (958)", k958},
        {959, "AF", "SIM959", "Agentes Públicos da Folha (959)", k959},
    }};
    return arquivos;
}

// Looks the code up by a linear scan of the nine entries, for example 958 gives the "Folhas de
// Pagamento" entry. Any code outside 951–959 returns nullptr, so callers must test the result.
const ArquivoFolha* ArquivoFolhaDe(int codigo) {
    for (const ArquivoFolha& a : ArquivosFolha())
        if (a.codigo == codigo) return &a;
    return nullptr;
}

// Builds the name from the entry's nome, the year padded to four digits, the month padded to two,
// and the fixed upper-case ".CPF" suffix. For example, a nome of "AP" with ano 2026 and mes 1
// gives "AP202601.CPF".
std::string NomeDoArquivo(const ArquivoFolha& arquivo, int ano, int mes) {
    return std::string(arquivo.nome) + PreencheZeros(std::to_string(ano), 4) +
           PreencheZeros(std::to_string(mes), 2) + ".CPF";
}

// The lookup of the file inside pasta is left to config::LocalizaArquivo rather than joining the
// path directly.
std::filesystem::path CaminhoDoArquivo(const std::filesystem::path& pasta, const ArquivoFolha& arquivo,
                                       int ano, int mes) {
    // The files come from a Windows program: "ap202601.cpf" is the same file there.
    return config::LocalizaArquivo(pasta, NomeDoArquivo(arquivo, ano, mes));
}

// Index 0 is January, so a label's index plus one is its month number, matching the two-digit
// prefix of each label. The array is a static built once, like the file table.
const std::array<std::string_view, 12>& ItensDoMes() {
    static const std::array<std::string_view, 12> itens = {
        "01 - Janeiro", "02 - Fevereiro", "03 - Março",    "04 - Abril",   "05 - Maio",     "06 - Junho",
        "07 - Julho",   "08 - Agosto",    "09 - Setembro", "10 - Outubro", "11 - Novembro", "12 - Dezembro"};
    return itens;
}

}  // namespace simce::folha
