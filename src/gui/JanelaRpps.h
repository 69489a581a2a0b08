// SPDX-License-Identifier: Proprietary
// The pension scheme's windows: the manual list ("RPPS Manual", an MDI child) and one registration
// window for any of the eight registers, built from the register's description in rpps (editors,
// masks, drop-down lists, lookups, checks and messages). Nothing here is written per register but
// its object name and the bank-account search's title.
//
// A registration window shows the header, "Incluir", "Excluir", "Alterar", the editors, "Confirmar"
// and "Fechar", and the grid of every row. Browsing: the editors show the grid's current row and
// cannot be typed in. Editing (Incluir, Alterar): the editors and their search buttons are enabled,
// the grid and the three top buttons are not, and "Fechar" reads "Cancelar". Saving and deleting go
// through rpps::Cadastro, each in one transaction; a refused or failed save keeps what was typed.
#pragma once

#include <QDialog>
#include <QWidget>

#include <map>
#include <optional>
#include <string>

#include "rpps/Cadastro.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace simce::db {
class Database;
}

namespace simce::gui {

class JanelaRpps : public QDialog {
    Q_OBJECT
  public:
    // The window of the register that feeds layout `codigo` (965 to 972).
    JanelaRpps(db::Database& base, const rpps::Tabela& tabela, QWidget* pai = nullptr);

    const rpps::Tabela& tabela() const { return cadastro_.tabela(); }
    bool editando() const { return editando_; }

    void incluir();
    void alterar();
    void excluir();
    // Saves; true when saved. An update another user's change got in the way of offers to read the
    // rows again with the user's changes applied over the row (recarregaComAlteracoes).
    bool confirmar();
    // Closes while browsing; cancels the insert or change while editing (the rows read again).
    void fechar();
    // Whether an editor holds anything typed since editing started.
    bool temAlteracoes() const;
    // Reads the rows again and applies the editors the user changed over the row; still editing.
    void recarregaComAlteracoes();

    // Leaving an editor: its lookup (a code not found opens the search) and, in the member windows,
    // the CPF check. The window calls it when an editor loses the focus while editing.
    void saiDoEditor(const QString& coluna);
    // The search window of an editor with a lookup; the row picked goes into the editor.
    void pesquisa(const QString& coluna);

    // The editor of a column (a QLineEdit or, for a drop-down list, a QComboBox) and the text shown
    // beside it (lookups that find a name or an account); null when there is none.
    QWidget* editor(const QString& coluna) const;
    QLabel* descricao(const QString& coluna) const;
    // The editor's text as the register reads it (a drop-down list: the code).
    QString texto(const QString& coluna) const;
    void defineTexto(const QString& coluna, const QString& texto);

    QTableWidget* grade() const { return grade_; }
    QPushButton* botao(const QString& texto) const;

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    // Escape leaves an insert or change (asking "Deseja gravar as alterações?" when something was
    // typed); the window's close button asks the same and then closes.
    void reject() override;
    void closeEvent(QCloseEvent* evento) override;

  private:
    bool concluiEdicao();
    void preencheGrade();
    int linhaDaChave(const rpps::Registro& registro) const;
    // Puts a stored value in its editor whole (see mostraLinha).
    void mostraValor(const rpps::Campo& campo, const QString& valor);
    void recarrega(int linhaAtual);
    void mostraLinha(int linha);
    void limpa();
    void estadoDeNavegacao();
    void estadoDeEdicao();
    rpps::Registro leEditores() const;
    void mostraAchado(const rpps::Campo& campo, const std::optional<rpps::Achado>& achado);
    bool confereCpf();

    db::Database& base_;
    rpps::Cadastro cadastro_;
    std::vector<rpps::Registro> linhas_;
    std::optional<rpps::Registro> original_;  // the row being changed; nothing for a new one
    std::map<QString, QString> mostrados_;    // each editor's text as the row or blank form was shown
    bool editando_ = false;
    bool mostrada_ = false;
    bool saindo_ = false;  // a lookup or check of leaving an editor is showing a window

    std::map<QString, QWidget*> editores_;
    std::map<QString, QLabel*> descricoes_;
    std::vector<QWidget*> ordem_;  // the editors in the window's order
    QTableWidget* grade_;
    std::vector<QPushButton*> botoes_;
};

// The list of items ("RPPS Manual"): a double click opens the register of the item's code.
class JanelaListaRpps : public QWidget {
    Q_OBJECT
  public:
    explicit JanelaListaRpps(db::Database& base, QWidget* pai = nullptr);

    QTreeWidget* arvore() const { return arvore_; }
    // The double click on the current item: its register's window, shown modally and freed when it
    // closes, or the item's message.
    void abreItem();

  private:
    db::Database& base_;
    QTreeWidget* arvore_;
};

// The object names of the registration windows, by their register's code.
QString NomeDaJanelaRpps(int codigo);

}  // namespace simce::gui
