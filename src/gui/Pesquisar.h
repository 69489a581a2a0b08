// SPDX-License-Identifier: Proprietary
// The generic search window ("TCM - CE"): the caller gives a title and a query of the program's
// own; the window lists its rows and filters them as the user types, on the column last clicked
// (the first column at first). A column compares as its declared type says: a number column by
// equality of the typed number, a date column by equality of a whole typed date (else by the text
// shown), any other by a case-insensitive "contains"; a click on a title sorts by that column the
// same way. The filter is a proxy model: the typed text is never an expression.
#pragma once

#include <QDialog>
#include <QSortFilterProxyModel>

#include <string>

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

// What a cell of a column of that kind sorts and compares by (under FiltroDePesquisa::kValor): a
// number, a date (a date and time), or the text; null for an empty cell.
QVariant ValorDaCelula(const QString& texto, cadastros::TipoDeColuna tipo);

class FiltroDePesquisa : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    // The role of the typed value a column sorts and compares by (a number, a date or the text).
    static constexpr int kValor = Qt::UserRole + 1;

    explicit FiltroDePesquisa(QObject* pai = nullptr);
    void define(int coluna, cadastros::TipoDeColuna tipo, const QString& texto);

  protected:
    bool filterAcceptsRow(int linha, const QModelIndex& pai) const override;

  private:
    int coluna_ = 0;
    cadastros::TipoDeColuna tipo_ = cadastros::TipoDeColuna::Texto;
    QString texto_;
    QVariant valor_;  // the typed text as the column's type, when it reads as one
};

class Pesquisar : public QDialog {
    Q_OBJECT
  public:
    // `consulta` is a constant of the program (with its bound values), never typed text.
    Pesquisar(db::Database& base, std::string consulta, std::vector<db::Param> parametros = {},
              QWidget* pai = nullptr);

    void defineTitulo(const QString& titulo);
    // The current row's value of a column, after "Confirmar".
    std::string valor(std::string_view coluna) const;

    QLineEdit* filtro() const { return filtro_; }
    QTableView* tabela() const { return tabela_; }
    QLabel* campo() const { return campo_; }
    int colunaDoFiltro() const { return coluna_; }
    void escolheColuna(int coluna);
    cadastros::TipoDeColuna tipoDaColuna(int coluna) const;

  protected:
    void showEvent(QShowEvent* evento) override;

  private:
    void filtra();

    db::Database& base_;
    std::string consulta_;
    std::vector<db::Param> parametros_;
    cadastros::LinhasTipadas linhas_;
    QStandardItemModel* modelo_;
    FiltroDePesquisa* proxy_;
    QLabel* titulo_;
    QLabel* campo_;
    QLineEdit* filtro_;
    QTableView* tabela_;
    int coluna_ = 0;
    bool mostrada_ = false;
};

}  // namespace simce::gui
