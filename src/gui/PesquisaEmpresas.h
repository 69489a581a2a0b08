// SPDX-License-Identifier: Proprietary
// The pick list of accounting entities ("Pesquisa de Empresas") of the generation window: a view
// over cadastros::Empresas, which holds the query.
#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

#include "cadastros/Empresas.h"

class QTableWidget;

namespace simce::db {
class Database;
}

namespace simce::gui {

using Empresa = cadastros::Empresa;

// Every entity by code.
std::vector<Empresa> LeEmpresas(db::Database& base);

class PesquisaEmpresas : public QDialog {
    Q_OBJECT
  public:
    // Lists every entity by code; a click on a column title sorts by that column (again: the other
    // way round), asking the database.
    PesquisaEmpresas(db::Database& base, QWidget* pai = nullptr);
    // Shows the given rows as they are, unsorted by the titles.
    PesquisaEmpresas(std::vector<Empresa> empresas, QWidget* pai = nullptr);

    // The chosen row after the dialog was accepted.
    std::optional<Empresa> escolhida() const;
    QTableWidget* grade() const { return grade_; }

  private:
    void montaJanela();
    void preencheGrade();
    void ordenaPor(int coluna);

    std::optional<cadastros::Empresas> fonte_;
    cadastros::Ordem ordem_;
    std::vector<Empresa> empresas_;
    QTableWidget* grade_ = nullptr;
};

}  // namespace simce::gui
