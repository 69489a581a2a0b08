// SPDX-License-Identifier: Proprietary
#include "cadastros/Cadastro.h"

#include <algorithm>

#include "cadastros/Pesquisas.h"
#include "funcoes/Funcoes.h"

namespace simce::cadastros {

// The first column with the name wins. A row index past the end throws std::out_of_range from
// at(), unlike an unknown column.
std::string Linhas::valor(std::size_t linha, std::string_view coluna) const {
    for (std::size_t c = 0; c < colunas.size(); ++c)
        if (colunas[c] == coluna) return valores.at(linha).at(c);
    return {};
}

Linhas LeLinhas(db::Database& base, std::string_view sql, const std::vector<db::Param>& parametros) {
    // Keeps only the text rows and column names of the typed result.
    return LeLinhasTipadas(base, sql, parametros).linhas;
}

namespace {

// The number of fields marked as key, which is the fallback length of a key taken from the list's
// first columns.
std::size_t camposDaChave(const DefinicaoDeTabela& t) {
    std::size_t n = 0;
    for (const Campo& c : t.campos)
        n += c.chave ? 1 : 0;
    return n;
}

}  // namespace

Linhas Cadastro::pesquisa(const Pesquisa& pesquisa, const Ordem& ordem) const {
    const ConsultaDeLista consulta = MontaConsulta(descricao_.lista, pesquisa, ordem);
    return LeLinhas(base_, consulta.sql, consulta.parametros);
}

std::vector<std::string> Cadastro::chaveDaLinha(const Linhas& linhas, std::size_t linha) const {
    const auto& valores = linhas.valores.at(linha);
    // The key fields by their names when the list has them all (the list may show other columns
    // first), else the list's first columns.
    std::vector<std::string> chave;
    // For example, with key CODIGO and list columns NOME, CODIGO, the key is taken from column 1.
    // The key texts follow the order of the key fields in the table definition, not the list's
    // order.
    for (const Campo& c : descricao_.tabela.campos) {
        if (!c.chave) continue;
        const auto i = std::find(linhas.colunas.begin(), linhas.colunas.end(), c.nome);
        if (i == linhas.colunas.end()) {
            // If one key field is missing, the partial key is dropped, so a key never mixes
            // columns found by name with columns taken by position.
            chave.clear();
            break;
        }
        chave.push_back(valores.at(static_cast<std::size_t>(i - linhas.colunas.begin())));
    }
    if (!chave.empty()) return chave;
    const std::size_t n = camposDaChave(descricao_.tabela);
    // The count is capped at the row's width, so a row narrower than the key gives a shorter key
    // instead of reading past its end.
    return {valores.begin(), valores.begin() + static_cast<std::ptrdiff_t>(std::min(n, valores.size()))};
}

// Binds one key text per key field, in table order, each converted by ParametroDe for its field's
// type. Extra texts are ignored; too few throws std::invalid_argument. If several rows come back,
// the first is used.
std::optional<Registro> Cadastro::carrega(const std::vector<std::string>& chave) const {
    std::vector<db::Param> ps;
    std::size_t k = 0;
    for (const Campo& c : descricao_.tabela.campos) {
        if (!c.chave) continue;
        if (k >= chave.size()) throw std::invalid_argument("chave incompleta");
        ps.push_back(ParametroDe(c, chave[k++]));
    }
    std::vector<Registro> rs = LeRegistros(base_, descricao_.tabela.campos, descricao_.consultaRegistro, ps);
    if (rs.empty()) return std::nullopt;
    return std::move(rs.front());
}

Registro Cadastro::novo() const {
    return Registro(descricao_.tabela.campos);
}

std::optional<Registro> Cadastro::releitura(const Registro& registro) const {
    if (registro.novo()) return std::nullopt;
    std::vector<std::string> chave;
    for (std::size_t i = 0; i < registro.campos().size(); ++i)
        if (registro.campos()[i].chave) chave.push_back(registro.originais()[i].value_or(""));
    return carrega(chave);
}

std::optional<Registro> Cadastro::reaplica(const Registro& editado) const {
    std::optional<Registro> atual = releitura(editado);
    if (!atual) return std::nullopt;
    // Only fields that are written and were changed are copied. Fields that are not written, such
    // as names from joins, keep the values just read.
    for (std::size_t i = 0; i < editado.campos().size(); ++i) {
        const Campo& c = editado.campos()[i];
        if (c.gravado && editado.alterado(i)) atual->define(c.nome, editado.valores()[i]);
    }
    return atual;
}

const Larguras& Cadastro::larguras() const {
    // Read on first use and cached. The cache is mutable so that const callers can fill it.
    if (!larguras_) larguras_ = LeLarguras(base_, descricao_.tabela.tabela);
    return *larguras_;
}

std::vector<std::string> Cadastro::verifica(const Registro& registro) const {
    return VerificaCampos(registro, larguras());
}

void Cadastro::antesDeGravar(db::Transaction&, Registro&) {}

void Cadastro::grava(Registro& registro) {
    if (std::vector<std::string> erros = verifica(registro); !erros.empty())
        throw ErroDeVerificacao(std::move(erros));
    // The save works on a copy. If antesDeGravar, Grava or commit throws, the caller's record
    // keeps what the user typed.
    Registro aGravar = registro;
    db::Transaction transacao(base_);
    antesDeGravar(transacao, aGravar);
    Grava(transacao, descricao_.tabela, aGravar);
    transacao.commit();
    // Read back what the database holds (joined names, values a trigger set).
    std::vector<std::string> chave;
    // The key comes from the copy after antesDeGravar, so a code assigned there (a new row's
    // number) is the one used to read the row back.
    for (std::size_t i = 0; i < aGravar.campos().size(); ++i)
        if (aGravar.campos()[i].chave) chave.push_back(aGravar.valores()[i].value_or(""));
    if (std::optional<Registro> lido = carrega(chave)) {
        registro = std::move(*lido);
    } else {
        // If the row cannot be read back, the copy as written stands in for it, marked as saved.
        aGravar.marcaGravado();
        registro = std::move(aGravar);
    }
}

void Cadastro::exclui(const Registro& registro) {
    // A record never saved has no row, so there is nothing to delete.
    if (registro.novo()) return;
    db::Transaction transacao(base_);
    Exclui(transacao, descricao_.tabela, registro);
    transacao.commit();
}

// When the grid has no query for blank rows, the full query is used even if only blank rows were
// asked for.
std::vector<Registro> Grade::le(bool soNaoPreenchidos) const {
    return LeRegistros(base_, descricao_.tabela.campos,
                       soNaoPreenchidos && !descricao_.consultaNaoPreenchidos.empty()
                           ? descricao_.consultaNaoPreenchidos
                           : descricao_.consulta);
}

bool Grade::editavel(std::size_t campo) const {
    const Campo& c = descricao_.tabela.campos[campo];
    // The index is not range-checked: it must be a valid position in the table's fields.
    return c.gravado && !c.chave;
}

std::vector<std::string> Grade::verifica(const std::vector<Registro>& linhas) const {
    std::vector<std::string> erros;
    // Unchanged rows are not checked. N in "Linha N" is the row's position in the vector plus one.
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        if (!linhas[i].alterado()) continue;
        for (const std::string& e : VerificaCampos(linhas[i], larguras()))
            erros.push_back("Linha " + std::to_string(i + 1) + ": " + e);
    }
    return erros;
}

const Larguras& Grade::larguras() const {
    if (!larguras_) larguras_ = LeLarguras(base_, descricao_.tabela.tabela);
    return *larguras_;
}

int Grade::grava(std::vector<Registro>& linhas) {
    // The rows are checked and written from a copy, and the caller's vector is replaced only after
    // the commit. With 5 rows of which 2 changed, 2 updates run and 2 is returned.
    std::vector<Registro> aGravar = linhas;
    if (std::vector<std::string> erros = verifica(aGravar); !erros.empty())
        throw ErroDeVerificacao(std::move(erros));
    int n = 0;
    db::Transaction transacao(base_);
    for (Registro& r : aGravar) {
        if (!r.alterado()) continue;
        Altera(transacao, descricao_.tabela, r);
        ++n;
    }
    transacao.commit();
    for (Registro& r : aGravar)
        r.marcaGravado();
    linhas = std::move(aGravar);
    return n;
}

}  // namespace simce::cadastros
