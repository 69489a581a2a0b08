// SPDX-License-Identifier: Proprietary
// The pick lists: a modal list of rows of a query, "&Ok" (default, result 1) and "&Voltar" (Esc,
// result 2), a double click acting as "&Ok"; the caller reads the current row's columns by name.
// The managing-unit and budget-unit lists take their rows when shown; the settlement and category
// searches have a filter line that asks again with the typed values bound; the entity search
// filters the rows it has as the user types. A click on a title sorts by that column, by the
// column's declared kind.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "cadastros/Cadastro.h"
#include "cadastros/Pesquisas.h"

class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace simce::db {
class Database;
}

namespace simce::gui {

class FiltroDePesquisa;

struct ColunaDeEscolha {
    const char* coluna;  // of the query's result
    QString titulo;
    cadastros::TipoDeColuna tipo = cadastros::TipoDeColuna::Texto;  // how it sorts and filters
};

class ListaDeEscolha : public QDialog {
    Q_OBJECT
  public:
    using Fonte = std::function<cadastros::Linhas()>;
    ListaDeEscolha(QString titulo, QString cabecalho, std::vector<ColunaDeEscolha> colunas, Fonte fonte,
                   QWidget* pai = nullptr);

    // The current row's value of a column ("" when there is no current row).
    std::string valor(std::string_view coluna) const;
    QTableView* grade() const { return grade_; }
    // Rows shown (after the filter).
    int linhasVisiveis() const;
    // Reads the rows again from the source.
    void atualiza();

  protected:
    void showEvent(QShowEvent* evento) override;
    // Where a subclass puts its filter line (above the list).
    QWidget* areaDoFiltro() const { return filtro_; }
    void defineFonte(Fonte fonte) { fonte_ = std::move(fonte); }
    // Shows only the rows whose column (by its position among the columns) matches the text, as
    // the generic search matches; a blank text shows every row.
    void filtra(int coluna, const QString& texto);
    // This column takes the room left; the others their contents' width.
    void esticaColuna(int coluna);

  private:
    std::vector<ColunaDeEscolha> colunas_;
    Fonte fonte_;
    cadastros::Linhas linhas_;
    QStandardItemModel* modelo_;
    FiltroDePesquisa* proxy_;
    QTableView* grade_;
    QWidget* filtro_;
    int esticada_ = -1;
    bool mostrada_ = false;
};

// "UNIDADES GESTORAS": PODER, ORGAO, UNIDADE, NOME, CODLO.
ListaDeEscolha* PesquisaUnidade(db::Database& base, QWidget* pai = nullptr);
// "  SELECIONE UNIDADES ORÇAMENTÁRIAS": PODERTCE, CODTCE, NOME (and PODER, ORGAO).
ListaDeEscolha* PesquisaUnidadeOrcamentaria(db::Database& base, QWidget* pai = nullptr);

// "Pesquisa de Liquidações" with "Empenho:", "Nome:", "Data:" "até" and "Pesquisar".
class PesquisaLiquidacao : public ListaDeEscolha {
    Q_OBJECT
  public:
    explicit PesquisaLiquidacao(db::Database& base, QWidget* pai = nullptr);
    QLineEdit* empenho() const { return empenho_; }
    QLineEdit* nome() const { return nome_; }
    QLineEdit* de() const { return de_; }
    QLineEdit* ate() const { return ate_; }
    void pesquisar();

  private:
    db::Database& base_;
    QLineEdit* empenho_;
    QLineEdit* nome_;
    QLineEdit* de_;
    QLineEdit* ate_;
};

// "Pesquisa Categoria Econômica" with "Código:" (masked 9.9.99.99.99) and "Nome:".
class PesquisaCategoria : public ListaDeEscolha {
    Q_OBJECT
  public:
    explicit PesquisaCategoria(db::Database& base, QWidget* pai = nullptr);
    QLineEdit* codigo() const { return codigo_; }
    QLineEdit* nome() const { return nome_; }
    void pesquisar();

  private:
    db::Database& base_;
    QLineEdit* codigo_;
    QLineEdit* nome_;
};

}  // namespace simce::gui
