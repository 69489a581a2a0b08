// SPDX-License-Identifier: Proprietary
// The data side of a registration window with a list (" Visualizar ") and a record (" Cadastro "):
// the list searched and sorted with bound values, one record read by its key, and the saves, each
// in one transaction scoped to the call. An entity is a DescricaoDeCadastro of constants, plus,
// when it has rules of its own, a subclass that adds checks (verifica) or fills fields before the
// row is written (antesDeGravar). The window holds nothing but the description and its form.
//
//   constexpr std::array<Campo, 3> kCampos = {{{"CODIGO", "Código", TipoCampo::Inteiro, 0, true},
//                                              {"NOME", "Nome", TipoCampo::Texto, 40}, ...}};
//   const DescricaoDeCadastro kGestores{
//       .tabela = {"TCMCE_GEST", kCampos},
//       .consultaRegistro = R"sql(SELECT ... WHERE G.CODIGO = ?)sql",  // one "?" per key field
//       .lista = {kConsultaLista, kColunas, "G.CODIGO", "G.NOME"},     // its first columns: the key
//   };
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cadastros/Lista.h"
#include "cadastros/Registro.h"
#include "cadastros/Tabela.h"
#include "db/Database.h"

namespace simce::cadastros {

// Rows of a list or pick list: the result's column names and each row's values as text (trimmed;
// NULL is "").
struct Linhas {
    std::vector<std::string> colunas;
    std::vector<std::vector<std::string>> valores;

    std::size_t size() const { return valores.size(); }
    bool empty() const { return valores.empty(); }
    // The value of a column of a row; "" when the result has no such column.
    std::string valor(std::size_t linha, std::string_view coluna) const;
};

// Runs a query with bound values in a read-only transaction of its own.
Linhas LeLinhas(db::Database& base, std::string_view sql, const std::vector<db::Param>& parametros = {});

struct DescricaoDeCadastro {
    DefinicaoDeTabela tabela;
    std::string_view consultaRegistro;  // one row by its key: a "?" for each key field, in their order
    DefinicaoDeLista lista;             // the list: with columns named as the key fields, or the key first
    Ordem ordemInicial{};               // how the list is sorted when the window opens
};

class Cadastro {
  public:
    Cadastro(db::Database& base, const DescricaoDeCadastro& descricao) : base_(base), descricao_(descricao) {}
    virtual ~Cadastro() = default;

    const DescricaoDeCadastro& descricao() const { return descricao_; }
    db::Database& base() const { return base_; }

    // The list for a search and an order (MontaConsulta's rules).
    Linhas pesquisa(const Pesquisa& pesquisa, const Ordem& ordem) const;
    // The key of a list row, as carrega takes it: the list's columns named as the key fields, or
    // else its first columns.
    std::vector<std::string> chaveDaLinha(const Linhas& linhas, std::size_t linha) const;
    // The record with this key (texts in the key's order); nothing when it is gone.
    std::optional<Registro> carrega(const std::vector<std::string>& chave) const;
    // A record to insert, with the entity's defaults.
    virtual Registro novo() const;
    // The record as the database holds it now, read by its key as read; nothing when it is gone.
    std::optional<Registro> releitura(const Registro& registro) const;
    // After an update conflict: the record as stored now (another user's values), with the fields
    // the user changed in `editado` set again over it, so that saving it writes the user's changes
    // against the new values. Nothing when the row is gone.
    std::optional<Registro> reaplica(const Registro& editado) const;
    // The width of each text column of the table, read from the database once.
    const Larguras& larguras() const;

    // Every fault that keeps the record from being saved: the fields by their kind, then the
    // entity's own rules.
    virtual std::vector<std::string> verifica(const Registro& registro) const;

    // Saves the record in one transaction (a check that fails raises ErroDeVerificacao and writes
    // nothing; a database error rolls back and goes on to the caller). On success the record holds
    // what was stored, read again (its key too, for a new row); on failure it keeps the user's values.
    void grava(Registro& registro);
    // Deletes the record's row in one transaction.
    void exclui(const Registro& registro);

  protected:
    // Runs in the save's transaction before the row is written (numbering a new row, say).
    virtual void antesDeGravar(db::Transaction& transacao, Registro& registro);

  private:
    db::Database& base_;
    const DescricaoDeCadastro& descricao_;
    mutable std::optional<Larguras> larguras_;
};

// The data side of a grid window: every row of a query, edited in place, saved together.
struct DescricaoDeGrade {
    DefinicaoDeTabela tabela;  // fields that are written and not key are the editable columns
    std::string_view consulta;
    // The rows whose court code is still blank, for "Mostrar Somente os NÃO preenchidos"; empty when
    // the grid has no such choice.
    std::string_view consultaNaoPreenchidos{};
};

class Grade {
  public:
    Grade(db::Database& base, const DescricaoDeGrade& descricao) : base_(base), descricao_(descricao) {}
    virtual ~Grade() = default;

    const DescricaoDeGrade& descricao() const { return descricao_; }
    db::Database& base() const { return base_; }
    std::vector<Registro> le(bool soNaoPreenchidos = false) const;
    // Whether a column can be typed in.
    bool editavel(std::size_t campo) const;
    // The faults of every changed row, each message starting with "Linha N: " (N from 1).
    virtual std::vector<std::string> verifica(const std::vector<Registro>& linhas) const;
    // Saves every changed row in one transaction: all or nothing. Returns how many were written;
    // on success the rows hold what was written as their values read.
    // A cell made blank is stored as NULL (Registro keeps blanks as NULL), never as blanks.
    int grava(std::vector<Registro>& linhas);
    // The width of each text column of the table, read from the database once.
    const Larguras& larguras() const;

  private:
    db::Database& base_;
    const DescricaoDeGrade& descricao_;
    mutable std::optional<Larguras> larguras_;
};

}  // namespace simce::cadastros
