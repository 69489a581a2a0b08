// SPDX-License-Identifier: Proprietary
#include "cadastros/Relacionamentos.h"

#include <algorithm>

#include "funcoes/Funcoes.h"

namespace simce::cadastros {

// The allowed values of TIPO; adiciona accepts a tipo only when it equals one of these codigo
// strings exactly, so "f" or "F " are refused.
const std::array<Opcao, 2> kTiposDaFolha = {{{"F", "FOLHA DE PAGAMENTO"}, {"D", "DIÁRIAS"}}};

// The allowed values of TIPO_FOLHA; each second text repeats its code before the description, and
// only the code is compared and stored.
const std::array<Opcao, 8> kTiposDeFolhaDePagamento = {{
    {"AN", "AN - Ativo Normal"},
    {"AC", "AC - Ativo Complementar"},
    {"AD", "AD - Ativo 13º Salário"},
    {"IN", "IN - Inativo Normal"},
    {"IC", "IC - Inativo Complementar"},
    {"ID", "ID - Inativo 13º Salário"},
    {"PN", "PN - Pensionista Normal"},
    {"PC", "PC - Pensionista Complementar"},
}};

namespace {

// The grid's seven fields, in the same order as the columns selected by both queries below; CODLO
// and CODRE come from the joined DESDIS and RECDIS rows, not from EXTRA itself.
constexpr std::array<Campo, 7> kCamposExtra = {{
    {"BALCO_TCE", "Código SIM", TipoCampo::Texto, 20},
    {"EXTRA", "Conta", TipoCampo::Inteiro, 0, true},
    {"EMPRESA", "Entidade", TipoCampo::Inteiro, 0, false, false},
    {"DESCRICAO", "Descrição", TipoCampo::Texto, 80, false, false},
    {"BALCO", "Conta Contábil", TipoCampo::Texto, 6, false, false},
    {"CODLO", "Despesa", TipoCampo::Texto, 8, false, false},
    {"CODRE", "Receita", TipoCampo::Texto, 13, false, false},
}};

// Although both joins are LEFT, the WHERE on RECDIS.EXTRA and DESDIS.EXTRA drops any account
// lacking either match, so only accounts with both an expense and a revenue allocation marked 'S'
// appear. An account with several such allocations appears once per pair of matching rows.
constexpr std::string_view kConsultaExtra = R"sql(SELECT
  EXTRA.BALCO_TCE, EXTRA.EXTRA, EXTRA.EMPRESA, EXTRA.DESCRICAO, EXTRA.BALCO, DESDIS.CODLO, RECDIS.CODRE
FROM EXTRA
LEFT JOIN DESDIS ON DESDIS.FICHA_EXTRA = EXTRA.EXTRA AND DESDIS.EMPRESA = EXTRA.EMPRESA
LEFT JOIN RECDIS ON RECDIS.FICHA_EXTRA = EXTRA.EXTRA AND RECDIS.EMPRESA = EXTRA.EMPRESA
WHERE RECDIS.EXTRA = 'S' AND DESDIS.EXTRA = 'S'
ORDER BY EXTRA.BALCO)sql";

// The same rows as the full query, kept only where BALCO_TCE is an empty string or NULL, so both
// ways an unset code may be stored are caught.
constexpr std::string_view kConsultaExtraNaoPreenchidas = R"sql(SELECT
  EXTRA.BALCO_TCE, EXTRA.EXTRA, EXTRA.EMPRESA, EXTRA.DESCRICAO, EXTRA.BALCO, DESDIS.CODLO, RECDIS.CODRE
FROM EXTRA
LEFT JOIN DESDIS ON DESDIS.FICHA_EXTRA = EXTRA.EXTRA AND DESDIS.EMPRESA = EXTRA.EMPRESA
LEFT JOIN RECDIS ON RECDIS.FICHA_EXTRA = EXTRA.EXTRA AND RECDIS.EMPRESA = EXTRA.EMPRESA
WHERE RECDIS.EXTRA = 'S' AND DESDIS.EXTRA = 'S'
  AND (EXTRA.BALCO_TCE = '' OR EXTRA.BALCO_TCE IS NULL)
ORDER BY EXTRA.BALCO)sql";

// The grid's four fields of FONGRUPO, in the order both of its queries select them.
constexpr std::array<Campo, 4> kCamposFonte = {{
    {"FONGRUPO", "Grupo", TipoCampo::Texto, 3, true},
    {"FONGRUPOTCE", "Código SIM", TipoCampo::Texto, 3},
    {"FONGRUPODESC", "Descrição", TipoCampo::Texto, 70, false, false},
    {"FONTIPO", "Tipo", TipoCampo::Inteiro, 0, false, false},
}};

// Linear search over any of the option arrays, comparing the whole code exactly; an empty option
// list gives false.
bool valido(std::string_view codigo, const auto& opcoes) {
    return std::any_of(opcoes.begin(), opcoes.end(), [&](const Opcao& o) { return o.codigo == codigo; });
}

}  // namespace

// The description comes from the static below, so every grid of this class gets the same object.
ContasExtraOrcamentarias::ContasExtraOrcamentarias(db::Database& base) : Grade(base, descricaoDaGrade()) {}

const DescricaoDeGrade& ContasExtraOrcamentarias::descricaoDaGrade() {
    // A function-local static, built on the first call and returned by reference for the rest of
    // the program.
    static const DescricaoDeGrade d{{"EXTRA", kCamposExtra}, kConsultaExtra, kConsultaExtraNaoPreenchidas};
    return d;
}

std::vector<std::pair<std::string, std::string>> ContasExtraOrcamentarias::codigosTce() const {
    // The joins and filter of kConsultaExtra, with DISTINCT collapsing the repeats that several
    // allocations produce. Only NULL codes are left out here, so a BALCO_TCE stored as an empty
    // string still passes.
    const Linhas linhas = LeLinhas(base(), R"sql(SELECT DISTINCT EXTRA.BALCO_TCE, EXTRA.DESCRICAO, EXTRA.BALCO
FROM EXTRA
LEFT JOIN DESDIS ON DESDIS.FICHA_EXTRA = EXTRA.EXTRA AND DESDIS.EMPRESA = EXTRA.EMPRESA
LEFT JOIN RECDIS ON RECDIS.FICHA_EXTRA = EXTRA.EXTRA AND RECDIS.EMPRESA = EXTRA.EMPRESA
WHERE RECDIS.EXTRA = 'S' AND DESDIS.EXTRA = 'S' AND EXTRA.BALCO_TCE IS NOT NULL
ORDER BY EXTRA.BALCO)sql");
    std::vector<std::pair<std::string, std::string>> out;
    // BALCO is selected only for the ordering and is not copied out, so two accounts with the same
    // code and description give two equal pairs.
    for (std::size_t i = 0; i < linhas.size(); ++i)
        out.emplace_back(linhas.valor(i, "BALCO_TCE"), linhas.valor(i, "DESCRICAO"));
    return out;
}

FontesDeRecurso::FontesDeRecurso(db::Database& base) : Grade(base, descricaoDaGrade()) {}

const DescricaoDeGrade& FontesDeRecurso::descricaoDaGrade() {
    // The full list ordered by group, and the list of groups whose FONGRUPOTCE is empty or NULL,
    // matching the pair of queries used for EXTRA.
    static const DescricaoDeGrade d{
        {"FONGRUPO", kCamposFonte},
        R"sql(SELECT FONGRUPO, FONGRUPOTCE, FONGRUPODESC, FONTIPO FROM FONGRUPO ORDER BY FONGRUPO)sql",
        R"sql(SELECT FONGRUPO, FONGRUPOTCE, FONGRUPODESC, FONTIPO
FROM FONGRUPO
WHERE (FONGRUPOTCE = '' OR FONGRUPOTCE IS NULL)
ORDER BY FONGRUPO)sql"};
    return d;
}

std::optional<std::string> PadraoDaCategoriaDigitada(std::string_view texto) {
    std::string padrao(texto);
    // A mask that dropped its trailing blanks gives a shorter text: the missing positions are open.
    const std::string_view forma = "9.9.99.99.99";
    // A text longer than the 12-character mask is refused before any padding.
    if (padrao.size() > forma.size()) return std::nullopt;
    bool digito = false;
    for (std::size_t i = 0; i < forma.size(); ++i) {
        // Each pass lengthens a short text by exactly one character, so when this appends,
        // position i is the new last character and the reference below is valid.
        if (i >= padrao.size()) padrao += forma[i] == '.' ? '.' : '_';
        // Taken after any append, so the reference is not invalidated by the string growing.
        char& c = padrao[i];
        if (forma[i] == '.') {
            if (c != '.') return std::nullopt;
            continue;
        }
        // Rewritten in place so that the returned pattern carries '_' where the user left a blank.
        if (c == ' ') c = '_';
        if (c >= '0' && c <= '9')
            digito = true;
        else if (c != '_')
            return std::nullopt;
    }
    // A pattern of wildcards only would match every category, and is refused.
    if (!digito) return std::nullopt;
    return padrao;
}

// Each call reads the table again; no rows are cached.
Linhas TiposDeFolha::lista() const {
    return LeLinhas(base_, R"sql(SELECT CATEC, TIPO, TIPO_FOLHA FROM TCMCE_FOLHA ORDER BY CATEC, TIPO)sql");
}

// All three checks run before anything is thrown, so one ErroDeVerificacao carries every message
// at once.
TiposDeFolha::Gravacao TiposDeFolha::adiciona(std::string_view categoria, std::string_view tipo,
                                              std::string_view tipoFolha) {
    std::vector<std::string> erros;
    const std::optional<std::string> padrao = PadraoDaCategoriaDigitada(categoria);
    if (!padrao) erros.emplace_back("Informe a Categoria Econômica no formato 9.9.99.99.99!");
    if (!valido(tipo, kTiposDaFolha)) erros.emplace_back("Selecione um Tipo de Folha de Pagamento!");
    if (!valido(tipoFolha, kTiposDeFolhaDePagamento))
        erros.emplace_back("Selecione o Tipo da Folha de Pagamento!");
    // Thrown before the transaction is opened, so a refused entry never touches the database.
    if (!erros.empty()) throw ErroDeVerificacao(std::move(erros));
    db::Transaction transacao(base_);
    // Copied into strings to build the statement parameters from the views.
    const std::string t(tipo), f(tipoFolha);
    // Update first, insert only if no row has this pattern and kind. Example: with
    // ("3.1.90.11.__", "F") stored as "AN", a call with "AC" changes one row and returns Alterada.
    // With no such row, the count is 0, the INSERT runs, and the result is Incluida.
    const std::int64_t alteradas = transacao.execute(
        R"sql(UPDATE TCMCE_FOLHA SET TIPO_FOLHA = ? WHERE CATEC = ? AND TIPO = ?)sql", {f, *padrao, t});
    if (alteradas == 0)
        transacao.execute(R"sql(INSERT INTO TCMCE_FOLHA (CATEC, TIPO, TIPO_FOLHA) VALUES (?, ?, ?))sql",
                          {*padrao, t, f});
    // Committed only after the UPDATE and any INSERT both succeeded.
    transacao.commit();
    return alteradas == 0 ? Gravacao::Incluida : Gravacao::Alterada;
}

// The pattern is matched exactly as stored, without the mask conversion of adiciona. When nothing
// is deleted, the throw skips the commit.
void TiposDeFolha::exclui(std::string_view catec, std::string_view tipo) {
    db::Transaction transacao(base_);
    if (transacao.execute(R"sql(DELETE FROM TCMCE_FOLHA WHERE CATEC = ? AND TIPO = ?)sql",
                          {std::string(catec), std::string(tipo)}) == 0)
        throw ErroDeConflito("TCMCE_FOLHA");
    transacao.commit();
}

}  // namespace simce::cadastros
