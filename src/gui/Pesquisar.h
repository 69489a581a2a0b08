// SPDX-License-Identifier: Proprietary
// The generic search window ("TCM - CE"): the caller gives a title and a query of the program's
// own; the window lists its rows and filters them as the user types, on the column last clicked
// (the first column at first): a whole-number column by equality, any other by a case-insensitive
// "contains". The filter is a proxy model: the typed text is never an expression.
#pragma once

#include <QDialog>
#include <QSortFilterProxyModel>

#include <string>

#include "cadastros/Cadastro.h"

class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace simce::db {
class Database;
}

namespace simce::gui {

class FiltroDePesquisa : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void define(int coluna, bool inteira, const QString& texto);

  protected:
    bool filterAcceptsRow(int linha, const QModelIndex& pai) const override;

  private:
    int coluna_ = 0;
    bool inteira_ = false;
    QString texto_;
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

  protected:
    void showEvent(QShowEvent* evento) override;

  private:
    void filtra();

    db::Database& base_;
    std::string consulta_;
    std::vector<db::Param> parametros_;
    cadastros::Linhas linhas_;
    std::vector<bool> inteiras_;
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
