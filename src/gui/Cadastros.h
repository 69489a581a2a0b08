// SPDX-License-Identifier: Proprietary
// The registration and mapping windows: managers, senders and the entities' court data (the
// "Cadastros" menu), the four code grids and the revenue unit (the "Relacionamento" menu). Each is
// a description plus its form over JanelaCadastro or JanelaGrade; the data side is in cadastros.
#pragma once

#include <QDialog>

#include <memory>

#include "gui/JanelaCadastro.h"
#include "gui/JanelaGrade.h"

class QLabel;
class QLineEdit;

namespace simce::db {
class Database;
}

namespace simce::gui {

class Sessao;

class JanelaGestores : public JanelaCadastro {
    Q_OBJECT
  public:
    explicit JanelaGestores(db::Database& base, QWidget* pai = nullptr);
    // Leaving the unit code: the unit's name, or the code cleared with "Código Não Localizado...".
    void confereUnidade();
    void pesquisaUnidade();
    // Imports a managers file; reports what was stored and each line left out.
    void importa(const QString& arquivo);
    QLineEdit* codigoUnidade() const { return codlo_; }
    QLabel* nomeUnidade() const { return unidade_; }

  protected:
    QWidget* primeiroCampo() const override;

  private:
    db::Database& base_;
    QLineEdit* codlo_;
    QLabel* unidade_;
};

class JanelaResponsaveis : public JanelaCadastro {
    Q_OBJECT
  public:
    explicit JanelaResponsaveis(db::Database& base, QWidget* pai = nullptr);

  protected:
    void showEvent(QShowEvent* evento) override;
    QWidget* primeiroCampo() const override;

  private:
    QWidget* primeiro_ = nullptr;
};

class JanelaEntidades : public JanelaCadastro {
    Q_OBJECT
  public:
    explicit JanelaEntidades(db::Database& base, QWidget* pai = nullptr);

  protected:
    QWidget* primeiroCampo() const override;

  private:
    QWidget* primeiro_ = nullptr;
};

class JanelaUnidadeReceita : public JanelaCadastro {
    Q_OBJECT
  public:
    explicit JanelaUnidadeReceita(db::Database& base, QWidget* pai = nullptr);
    void pesquisaUnidade();

  protected:
    void showEvent(QShowEvent* evento) override;
    QWidget* primeiroCampo() const override;

  private:
    db::Database& base_;
    QLineEdit* codigo_;
};

class JanelaContasBancarias : public JanelaGrade {
    Q_OBJECT
  public:
    explicit JanelaContasBancarias(db::Database& base, QWidget* pai = nullptr);

  protected:
    // The budget unit of the current account from the unit search.
    void teclaF2() override;

  private:
    db::Database& base_;
};

JanelaGrade* JanelaCodigosOrgaos(db::Database& base, QWidget* pai = nullptr);
JanelaGrade* JanelaCodigosUnidadesOrcamentarias(db::Database& base, QWidget* pai = nullptr);
JanelaGrade* JanelaCodigosUnidadesGestoras(db::Database& base, QWidget* pai = nullptr);

// The menus (and side-bar groups) of the registration windows.
enum class Grupo { Cadastros, Relacionamentos };

// The windows of the menu, by their menu entries, in order; each opens modally through ExibeModal.
struct EntradaDeCadastro {
    QString menu;
    QString barraLateral;  // "" when the side bar has no button for it
    std::function<QDialog*(db::Database&, QWidget*)> cria;
    Grupo grupo = Grupo::Cadastros;  // the menu and side-bar group it belongs to
};
const std::vector<EntradaDeCadastro>& EntradasDeCadastro();

}  // namespace simce::gui
