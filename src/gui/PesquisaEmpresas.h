// SPDX-License-Identifier: Proprietary
// The pick list of accounting entities ("Pesquisa de Empresas") of the generation window.
#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QTableWidget;

namespace simce::db {
class Database;
}

namespace simce::gui {

struct Empresa {
    std::string empresa;    // EMPRESA
    std::string nome;       // NOME
    std::string codmuntce;  // CODMUNTCE
};

// "SELECT E.EMPRESA, E.NOME, E.CODMUNTCE FROM TABEMPRESA E ORDER BY E.EMPRESA"
std::vector<Empresa> LeEmpresas(db::Database& base);

class PesquisaEmpresas : public QDialog {
    Q_OBJECT
  public:
    PesquisaEmpresas(std::vector<Empresa> empresas, QWidget* pai = nullptr);

    // The chosen row after the dialog was accepted.
    std::optional<Empresa> escolhida() const;
    QTableWidget* grade() const { return grade_; }

  private:
    std::vector<Empresa> empresas_;
    QTableWidget* grade_;
};

}  // namespace simce::gui
