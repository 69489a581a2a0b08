// SPDX-License-Identifier: Proprietary
#include "rpps/Cadastro.h"

#include <array>

#include "cadastros/Tabela.h"
#include "funcoes/Funcoes.h"

namespace simce::rpps {

namespace {

// Joins the parts with the separator between them and appends `depois` after each part, the last
// one included. With {"A", "B"}, ", " and " = ?" it gives "A = ?, B = ?"; with no parts it gives
// an empty string.
std::string juntas(std::span<const std::string_view> partes, std::string_view separador,
                   std::string_view depois = "") {
    std::string out;
    for (std::size_t i = 0; i < partes.size(); ++i) {
        if (i > 0) out += separador;
        out += partes[i];
        out += depois;
    }
    return out;
}

// The table's columns in the order of its editors. Every statement built here lists them in this
// order, which is what lets a cursor's column i be read with campos[i].
std::vector<std::string_view> colunas(const Tabela& t) {
    std::vector<std::string_view> out;
    for (const Campo& c : t.campos)
        out.push_back(c.coluna);
    return out;
}

// An absent column reads as an empty view, the same as an empty editor, so callers never check
// membership first.
std::string_view textoDe(const Registro& registro, std::string_view coluna) {
    const auto it = registro.find(coluna);
    return it == registro.end() ? std::string_view{} : std::string_view(it->second);
}

// A key column without an editor in the table's description is reported as std::logic_error, not
// as a refusal shown to the user.
const Campo& campoDe(const Tabela& t, std::string_view coluna) {
    const Campo* c = CampoDe(t, coluna);
    if (c == nullptr) throw std::logic_error("rpps: coluna sem editor: " + std::string(coluna));
    return *c;
}

// The statements of a table, made from its description.
std::string consultaDaLista(const Tabela& t) {
    // Rows come ordered by the key columns, so the grid's order follows the key.
    return "SELECT " + juntas(colunas(t), ", ") + "\nFROM " + std::string(t.nome) + "\nORDER BY " +
           juntas(t.chave, ", ");
}
std::string insercao(const Tabela& t) {
    const std::vector<std::string_view> cols = colunas(t);
    // One "?" per column, in the column list's order, so values bound by position line up with the
    // columns.
    const std::vector<std::string_view> marcas(cols.size(), "?");
    return "INSERT INTO " + std::string(t.nome) + " (" + juntas(cols, ", ") + ")\nVALUES (" +
           juntas(marcas, ", ") + ")";
}
std::string condicaoDaChave(const Tabela& t) {
    // With key {"COD_COMITE", "COD_MEMBRO"} the join gives "COD_COMITE = ? AND COD_MEMBRO", and
    // the trailing " = ?" closes the last term: "\nWHERE COD_COMITE = ? AND COD_MEMBRO = ?".
    return "\nWHERE " + juntas(t.chave, " = ? AND ", "") + " = ?";
}
// The row a key names, read again and locked for the rest of the transaction.
std::string releituraComTrava(const Tabela& t) {
    // Selects the same columns in the same order as the list, so each column can be compared with
    // the text the list gave for that editor.
    return "SELECT " + juntas(colunas(t), ", ") + "\nFROM " + std::string(t.nome) + condicaoDaChave(t) +
           "\nWITH LOCK";
}
std::string alteracao(const Tabela& t, std::span<const std::string_view> mudadas) {
    // Only the given columns appear in SET, each as "COL = ?", followed by the key condition. The
    // values bound must be the new values in that order, then the original key.
    return "UPDATE " + std::string(t.nome) + "\nSET " + juntas(mudadas, ", ", " = ?") + condicaoDaChave(t);
}
std::string exclusao(const Tabela& t) {
    return "DELETE FROM " + std::string(t.nome) + condicaoDaChave(t);
}

void bindAll(db::Statement& comando, const std::vector<db::Param>& valores) {
    // Placeholders are bound by zero-based position, so the order of `valores` must match the
    // order of the "?" in the statement.
    for (std::size_t i = 0; i < valores.size(); ++i)
        comando.bind(static_cast<int>(i), valores[i]);
}

// A whole number that an INTEGER column can hold, as typed (blanks around it aside).
std::optional<std::int64_t> codigoInteiro(std::string_view texto) {
    const std::string t = Trim(texto);
    // More than ten characters is refused before conversion, so std::stoll never sees a number it
    // cannot hold. A text that SoNumeros would change is refused too.
    if (t.empty() || t.size() > 10 || SoNumeros(t) != t) return std::nullopt;
    const std::int64_t v = std::stoll(t);
    // Ten digits can still exceed the INTEGER limit: "2147483648" is refused, while "2147483647"
    // and "0000000012" (read as 12) are accepted.
    if (v > 2147483647) return std::nullopt;
    return v;
}

// ---- the search windows ----

constexpr std::array<cadastros::Coluna, 2> kColunasEntidades = {
    {{"EMPRESA", "E.EMPRESA"}, {"NOME", "E.NOME"}}};
// As with the entities, the second name of each pair carries the alias its list's query uses (L
// here).
constexpr std::array<cadastros::Coluna, 4> kColunasLegislacao = {{{"NUM_INSTR_LEGAL", "L.NUM_INSTR_LEGAL"},
                                                                  {"DATA_PUBL", "L.DATA_PUBL"},
                                                                  {"TIPO", "L.TIPO"},
                                                                  {"EMENTA", "L.EMENTA"}}};
// Serves both the persons' and the funds' lists, which select the same three columns under alias
// F.
constexpr std::array<cadastros::Coluna, 3> kColunasPessoas = {
    {{"CODIF", "F.CODIF"}, {"INSMF", "F.INSMF"}, {"NOME", "F.NOME"}}};
constexpr std::array<cadastros::Coluna, 4> kColunasContas = {
    {{"CONTA", "C.CONTA"}, {"BANCO", "C.BANCO"}, {"AGENCIA", "C.AGENCIA"}, {"CONTAC", "C.CONTAC"}}};
constexpr std::array<cadastros::Coluna, 4> kColunasComites = {{{"COD_COMITE", "C.COD_COMITE"},
                                                               {"ENTIDADE", "C.ENTIDADE"},
                                                               {"DATA_CRIACAO", "C.DATA_CRIACAO"},
                                                               {"CPF_GESTOR", "C.CPF_GESTOR"}}};
constexpr std::array<cadastros::Coluna, 5> kColunasConselhos = {{{"COD_CONSELHO", "C.COD_CONSELHO"},
                                                                 {"ENTIDADE", "C.ENTIDADE"},
                                                                 {"TIPO_CONSELHO", "C.TIPO_CONSELHO"},
                                                                 {"DATA_CRIACAO", "C.DATA_CRIACAO"},
                                                                 {"CPF_GESTOR", "C.CPF_GESTOR"}}};

// The lists are plain SELECTs with no WHERE or ORDER BY; the search window adds its own condition
// and order to them.
constexpr std::string_view kListaEntidades = R"sql(SELECT E.EMPRESA, E.NOME
FROM TABEMPRESA E)sql";
constexpr std::string_view kListaLegislacao = R"sql(SELECT L.NUM_INSTR_LEGAL, L.DATA_PUBL, L.TIPO, L.EMENTA
FROM RPPS_LEGISLACAO L)sql";
// The persons and the other suppliers are lists of their own, so that the list's search can add its
// condition after them.
constexpr std::string_view kListaPessoas = R"sql(SELECT F.CODIF, F.INSMF, F.NOME
FROM (SELECT CODIF, INSMF, NOME FROM DESFOR WHERE CODTIP = '02') F)sql";
// The same columns as kListaPessoas, for the rows whose CODTIP differs from '02'. The two lists
// split DESFOR between them.
constexpr std::string_view kListaFundos = R"sql(SELECT F.CODIF, F.INSMF, F.NOME
FROM (SELECT CODIF, INSMF, NOME FROM DESFOR WHERE CODTIP <> '02') F)sql";
constexpr std::string_view kListaContas = R"sql(SELECT C.CONTA, C.BANCO, C.AGENCIA, C.CONTAC
FROM DESCON C)sql";
constexpr std::string_view kListaComites = R"sql(SELECT C.COD_COMITE, C.ENTIDADE, C.DATA_CRIACAO, C.CPF_GESTOR
FROM RPPS_COMITE C)sql";
constexpr std::string_view kListaConselhos =
    R"sql(SELECT C.COD_CONSELHO, C.ENTIDADE, C.TIPO_CONSELHO, C.DATA_CRIACAO, C.CPF_GESTOR
FROM RPPS_CONSELHO C)sql";

// The last member is the column whose value goes into the editor: the entity's EMPRESA code, the
// value Procura compares for Busca::Entidade.
const PesquisaDoEditor kPesquisaEntidades{
    "Pesquisar Entidades", {kListaEntidades, kColunasEntidades, "E.EMPRESA", "E.NOME"}, "EMPRESA"};
const PesquisaDoEditor kPesquisaLegislacao{
    "Pesquisar Instruções Legais",
    {kListaLegislacao, kColunasLegislacao, "L.NUM_INSTR_LEGAL", "L.EMENTA"},
    "NUM_INSTR_LEGAL"};
// The same list and columns as kPesquisaLegislacao; only the title differs, for the extinction
// act's editor.
const PesquisaDoEditor kPesquisaExtincao{
    "Pesquisar Instruções Legais de Extinção",
    {kListaLegislacao, kColunasLegislacao, "L.NUM_INSTR_LEGAL", "L.EMENTA"},
    "NUM_INSTR_LEGAL"};
// The editor receives INSMF, the value Procura compares for Gestor, not CODIF.
const PesquisaDoEditor kPesquisaPessoas{
    "Pesquisar Fornecedor ", {kListaPessoas, kColunasPessoas, "F.CODIF", "F.NOME"}, "INSMF"};
const PesquisaDoEditor kPesquisaFundos{
    "Pesquisar Fornecedor ", {kListaFundos, kColunasPessoas, "F.CODIF", "F.NOME"}, "INSMF"};
// An account code is text: the list's description search finds it by its characters.
const PesquisaDoEditor kPesquisaContas{
    "Pesquisar Contas Bancárias", {kListaContas, kColunasContas, "C.CONTA", "C.CONTA"}, "CONTA"};
// Committees and councils put their code into the editor, the value Procura compares with
// COD_COMITE or COD_CONSELHO.
const PesquisaDoEditor kPesquisaComites{
    "Pesquisar Comitês", {kListaComites, kColunasComites, "C.COD_COMITE", "C.CPF_GESTOR"}, "COD_COMITE"};
const PesquisaDoEditor kPesquisaConselhos{
    "Pesquisar Conselhos",
    {kListaConselhos, kColunasConselhos, "C.COD_CONSELHO", "C.CPF_GESTOR"},
    "COD_CONSELHO"};

}  // namespace

RegistroNaoEncontrado::RegistroNaoEncontrado()
    : std::runtime_error(
          "O registro não existe mais na base de dados: foi excluído ou alterado por outro usuário.") {}

std::vector<Registro> Cadastro::lista() const {
    // Opened read-only, as the header describes for lista.
    db::Transaction transacao(base_, true);
    db::Statement comando(base_, consultaDaLista(tabela_));
    db::Cursor cursor = comando.open(transacao);
    std::vector<Registro> out;
    while (cursor.next()) {
        Registro r;
        // Column i of the cursor is campos[i] because consultaDaLista selects the columns in the
        // editors' order. TextoDoEditor turns each value into the text its editor shows, and NULL
        // into "".
        for (std::size_t i = 0; i < tabela_.campos.size(); ++i) {
            const Campo& campo = tabela_.campos[i];
            r[std::string(campo.coluna)] = TextoDoEditor(campo, cursor.row(), static_cast<int>(i));
        }
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<db::Param> Cadastro::chave(const Registro& registro) const {
    std::vector<db::Param> out;
    // Builds one value per key column, in tabela_.chave's order, which is the order of the
    // placeholders from condicaoDaChave. Each value is converted as its editor would be.
    for (std::string_view coluna : tabela_.chave)
        out.push_back(ValorDoEditor(campoDe(tabela_, coluna), textoDe(registro, coluna)));
    return out;
}

std::optional<Recusa> Cadastro::grava(const Registro& registro, const std::optional<Registro>& original) {
    // The checks run before any database access. A refusal is returned, not thrown, and no
    // transaction is opened.
    if (auto recusa = Verifica(tabela_, registro, original ? &*original : nullptr)) return recusa;
    std::vector<db::Param> valores;
    // Every editor is converted before the transaction opens. An insert binds them all; an update
    // picks the changed ones from this vector by index.
    for (const Campo& campo : tabela_.campos)
        valores.push_back(ValorDoEditor(campo, textoDe(registro, campo.coluna)));
    db::Transaction transacao(base_);
    // Without an original the row is new, and every column is inserted, with empty editors bound
    // as NULL.
    if (!original) {
        db::Statement comando(base_, insercao(tabela_));
        bindAll(comando, valores);
        comando.execute(transacao);
    } else {
        // Only the editors the user changed are written, and only while the row still holds what the
        // window showed for them: the row is read again and locked, so that a change another user
        // saved since the list was read is neither overwritten nor lost. Columns the user left alone
        // keep whatever they hold now. The transaction rolls back when it goes out of scope uncommitted.
        std::vector<std::size_t> mudados;  // the editors, by index
        // The comparison is of text. A NULL read as "" and an editor left empty compare equal and
        // are not written.
        for (std::size_t i = 0; i < tabela_.campos.size(); ++i) {
            const std::string_view coluna = tabela_.campos[i].coluna;
            if (textoDe(registro, coluna) != textoDe(*original, coluna)) mudados.push_back(i);
        }
        // The key comes from the original, not from the edited row. An update that changes a key
        // column still finds its row and writes the new key through SET.
        const std::vector<db::Param> chaveOriginal = chave(*original);
        db::Statement releitura(base_, releituraComTrava(tabela_));
        bindAll(releitura, chaveOriginal);
        db::Cursor atual = releitura.open(transacao);
        // No row under the original key means another user deleted or re-keyed it since the list
        // was read. Throwing leaves the uncommitted transaction to roll back.
        if (!atual.next()) throw RegistroNaoEncontrado();
        for (std::size_t i : mudados) {
            const Campo& campo = tabela_.campos[i];
            // Each changed editor must still hold the text the user started from. A change another
            // user made to a column this user left alone is not a conflict, and it is kept.
            if (TextoDoEditor(campo, atual.row(), static_cast<int>(i)) != textoDe(*original, campo.coluna))
                throw cadastros::ErroDeConflito(tabela_.nome);
        }
        // A second row with the same key makes the update ambiguous, so it is refused before any
        // UPDATE runs.
        if (atual.next())
            throw std::runtime_error("Mais de um registro com a mesma chave em " + std::string(tabela_.nome) +
                                     ": nada foi alterado.");
        // With nothing changed, the row is still read again and locked and the empty transaction
        // commits, so a vanished or duplicated row is reported even when nothing is written.
        if (!mudados.empty()) {
            std::vector<std::string_view> colunasMudadas;
            std::vector<db::Param> novos;
            for (std::size_t i : mudados) {
                colunasMudadas.push_back(tabela_.campos[i].coluna);
                novos.push_back(valores[i]);
            }
            // The key values go last because alteracao puts the key condition after the SET list.
            // For example, changing NOME of a committee member binds the new NOME, then
            // COD_COMITE, then COD_MEMBRO.
            novos.insert(novos.end(), chaveOriginal.begin(), chaveOriginal.end());
            db::Statement comando(base_, alteracao(tabela_, colunasMudadas));
            bindAll(comando, novos);
            comando.execute(transacao);
        }
    }
    transacao.commit();
    return std::nullopt;
}

void Cadastro::exclui(const Registro& registro) {
    db::Transaction transacao(base_);
    db::Statement comando(base_, exclusao(tabela_));
    bindAll(comando, chave(registro));
    // execute returns the number of rows removed; the deletion is committed only when exactly one
    // row was removed.
    const std::int64_t linhas = comando.execute(transacao);
    if (linhas == 0) throw RegistroNaoEncontrado();
    // Throwing before commit rolls the transaction back, which undoes a deletion that hit several
    // rows.
    if (linhas > 1)
        throw std::runtime_error("Mais de um registro com a mesma chave em " + std::string(tabela_.nome) +
                                 ": nada foi excluído.");
    transacao.commit();
}

std::optional<Achado> Procura(db::Database& base, Busca busca, std::string_view texto) {
    std::string_view sql;
    db::Param valor;
    switch (busca) {
        // An editor without a lookup returns before any database access.
        case Busca::Nenhuma:
            return std::nullopt;
        case Busca::Entidade:
            sql = R"sql(SELECT EMPRESA, NOME FROM TABEMPRESA WHERE EMPRESA = ?)sql";
            break;
        case Busca::Legislacao:
        // Both kinds of act are looked up in the same table with the same statement; only their
        // search windows differ.
        case Busca::LegislacaoExtincao:
            // The description column is an empty literal, so descricao comes back empty for acts,
            // committees and councils.
            sql = R"sql(SELECT NUM_INSTR_LEGAL, '' FROM RPPS_LEGISLACAO WHERE NUM_INSTR_LEGAL = ?)sql";
            break;
        case Busca::Comite:
            sql = R"sql(SELECT COD_COMITE, '' FROM RPPS_COMITE WHERE COD_COMITE = ?)sql";
            break;
        case Busca::Conselho:
            sql = R"sql(SELECT COD_CONSELHO, '' FROM RPPS_CONSELHO WHERE COD_CONSELHO = ?)sql";
            break;
        case Busca::Gestor:
            sql = R"sql(SELECT INSMF, NOME FROM DESFOR WHERE INSMF = ? AND CODTIP = '02')sql";
            break;
        case Busca::Fundo:
            sql = R"sql(SELECT INSMF, NOME FROM DESFOR WHERE INSMF = ? AND CODTIP <> '02')sql";
            break;
        case Busca::ContaBancaria:
            sql = R"sql(SELECT CONTA, BANCO, AGENCIA, CONTAC FROM DESCON WHERE CONTA = ?)sql";
            break;
    }
    // These are the INTEGER codes; every other kind is compared as text.
    const bool inteiro = busca == Busca::Entidade || busca == Busca::Legislacao ||
                         busca == Busca::LegislacaoExtincao || busca == Busca::Comite ||
                         busca == Busca::Conselho;
    if (inteiro) {
        // "  12 " becomes 12. "12a" or "2147483648" returns nothing without a query, so the search
        // window opens.
        const std::optional<std::int64_t> codigo = codigoInteiro(texto);
        if (!codigo) return std::nullopt;
        valor = *codigo;
    } else {
        const std::string t = Trim(texto);
        // A blank text finds nothing, without a query.
        if (t.empty()) return std::nullopt;
        valor = t;
    }
    db::Transaction transacao(base, true);
    db::Statement comando(base, sql);
    comando.bind(0, valor);
    db::Cursor cursor = comando.open(transacao);
    // Only the first row found is used.
    if (!cursor.next()) return std::nullopt;
    const db::Row& r = cursor.row();
    // An account is described by its bank, branch and number, each trimmed; its code is returned
    // as read.
    if (busca == Busca::ContaBancaria)
        return Achado{r.text(0), "Banco: " + Trim(r.text(1)) + " - Agencia: " + Trim(r.text(2)) +
                                     " - Conta: " + Trim(r.text(3))};
    // Both values are trimmed. For INTEGER lookups the code comes back as the column's text.
    return Achado{Trim(r.text(0)), Trim(r.text(1))};
}

const PesquisaDoEditor& PesquisaDe(Busca busca) {
    // Every Busca except Nenhuma has a window. Nenhuma, and any value outside the enumeration,
    // ends at the logic_error.
    switch (busca) {
        case Busca::Entidade:
            return kPesquisaEntidades;
        case Busca::Legislacao:
            return kPesquisaLegislacao;
        case Busca::LegislacaoExtincao:
            return kPesquisaExtincao;
        case Busca::Gestor:
            return kPesquisaPessoas;
        case Busca::Fundo:
            return kPesquisaFundos;
        case Busca::ContaBancaria:
            return kPesquisaContas;
        case Busca::Comite:
            return kPesquisaComites;
        case Busca::Conselho:
            return kPesquisaConselhos;
        case Busca::Nenhuma:
            break;
    }
    throw std::logic_error("rpps: editor sem pesquisa");
}

}  // namespace simce::rpps
