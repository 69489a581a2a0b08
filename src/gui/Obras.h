// SPDX-License-Identifier: Proprietary
// The works and per-diem registration windows, over JanelaCadastro: "Cadastro de Obras Municipais
// ou Serviços de Engenharia" (TCMCE_OBRA, layouts 901 and 902) and "Cadastro de Diárias"
// (TCMCE_DIARIA, layout 805).
#pragma once

#include "gui/JanelaCadastro.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace simce::db {
class Database;
}

namespace simce::gui {

// A stored amount ("1217132.4") as the lists show money: "1.217.132,40"; nothing for a text that is
// no number.
QString ValorEmReais(const QString& texto);

class JanelaObras : public JanelaCadastro {
    Q_OBJECT
  public:
    explicit JanelaObras(db::Database& base, QWidget* pai = nullptr);
    // Leaving the budget-unit code: the unit of that code (the text as a LIKE pattern), or nothing.
    void confereUnidade();
    void pesquisaUnidade();
    QLineEdit* codigoUnidade() const { return orgao_; }
    QLabel* nomeUnidade() const { return nomeUnidade_; }

  protected:
    QWidget* primeiroCampo() const override;
    void preencheFormulario() override;
    void leFormulario() override;

  private:
    db::Database& base_;
    QLineEdit* codigo_;
    QLineEdit* orgao_;
    QLabel* nomeUnidade_;
    QRadioButton* obra_;
    QRadioButton* servico_;
};

class JanelaDiarias : public JanelaCadastro {
    Q_OBJECT
  public:
    explicit JanelaDiarias(db::Database& base, QWidget* pai = nullptr);
    // Leaving the settlement number: a settlement that does not exist opens the search.
    void confereLiquidacao();
    void pesquisaLiquidacao();
    QLineEdit* pkemp() const { return pkemp_; }
    QLineEdit* numsub() const { return numsub_; }

  protected:
    QWidget* primeiroCampo() const override;
    void aposMostrar() override;

  private:
    db::Database& base_;
    QLineEdit* pkemp_;
    QLineEdit* numsub_;
    QLineEdit* portaria_;
    QLineEdit* total_;
    QLabel* totalEmDestaque_;
    bool pesquisando_ = false;
};

}  // namespace simce::gui
