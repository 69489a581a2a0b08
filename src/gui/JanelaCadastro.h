// SPDX-License-Identifier: Proprietary
// The base of every registration window with a list and a record: the tabs " Cadastro " and
// " Visualizar ", browsing and editing (BloqueiaEdicao / HabilitaEdicao), "&Inserir", "&Alterar",
// "&Excluir", "&Ok", "&Cancelar", "&Voltar", Enter and Up/Down between the fields, the list's search
// and count, sorting by a click on a column title, and "&Ok" saving through cadastros::Cadastro (one
// transaction; a refused or failed save keeps the input and stays in editing).
//
// A window is a description, its data side and its form:
//
//   auto* janela = new JanelaCadastro(std::make_unique<cadastros::Gestores>(base), kDescricao);
//   QWidget* form = janela->formulario();        // the " Cadastro " tab's area
//   auto* nome = new QLineEdit(form);
//   nome->setProperty("campo", "NOME");          // bound to the record's field NOME
//   ... lay the controls out on `form`; QComboBox items carry the stored code as their data.
//
// Controls with the property "campo" are filled from the record and read back into it; only a
// control whose value differs from what it showed is read back, so that a value the user did not
// touch is never written (whatever a mask or a format did to it on the screen). A line edit takes
// as many characters as its column holds (the database's own width) and never fewer than the value
// it shows; a masked edit whose mask cannot show the stored value shows it whole without the mask.
// A memo with the property "tamanho" takes no more characters than that. A window with
// rules of its own subclasses this one and overrides the hooks below.
#pragma once

#include <QDialog>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cadastros/Cadastro.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace simce::gui {

struct DescricaoDaJanela {
    QString titulo;                // the caption
    QString nome;                  // the object name
    std::vector<QString> colunas;  // the list's column titles in its query's order; "" hides a column
    QString topicoAjuda;
    bool insere = true;              // "&Inserir"
    bool exclui = true;              // "&Excluir"
    bool setasNavegam = true;        // Up and Down move between the fields (else they keep their meaning)
    bool enterNoMemoAvanca = false;  // Enter in a memo moves on too (it never starts a new line)
};

// The colours of the registration lists (rows, current row, titles).
QString EstiloDaLista();
// The background of the field that has the focus.
inline constexpr const char* kEstiloFoco =
    "QLineEdit:focus, QComboBox:focus, QPlainTextEdit:focus { background: rgb(255,255,204); }";

class JanelaCadastro : public QDialog {
    Q_OBJECT
  public:
    JanelaCadastro(std::unique_ptr<cadastros::Cadastro> cadastro, DescricaoDaJanela descricao,
                   QWidget* pai = nullptr);
    ~JanelaCadastro() override;

    QWidget* formulario() const { return formulario_; }
    cadastros::Cadastro& cadastro() const { return *cadastro_; }
    bool editando() const { return editando_; }
    const std::optional<cadastros::Registro>& registro() const { return registro_; }

    // The list: searched again with the search line, sorted by a column (again: the other way).
    void pesquisa();
    void ordenaPor(int coluna);
    // Loads the record of a list row and shows the " Cadastro " tab.
    void abreLinha(int linha);
    // The record becomes this one (the form shows it); browsing state.
    void mostra(std::optional<cadastros::Registro> registro);

    void inserir();
    void alterar();
    void excluir();
    // Saves; true when saved. An update another user's change got in the way of offers to read the
    // row again with the user's changes applied over it (recarregaComAlteracoes).
    bool ok();
    // Back to browsing: a new record is dropped, a changed one shows the row as stored now.
    void cancelar();
    // Whether the form holds anything typed since editing started.
    bool temAlteracoes();
    // Reads the row again (the list too) and applies the user's changes over it; still editing.
    void recarregaComAlteracoes();
    // Esc, the window's close button and "Voltar": while editing with changes, asks "Deseja gravar
    // as alterações?" (Sim saves and the window closes only if it was saved, Não discards, Cancelar
    // goes on editing).
    void reject() override;

    QTabWidget* abas() const { return abas_; }
    QTableWidget* grade() const { return grade_; }
    QLineEdit* textoPesquisa() const { return textoPesquisa_; }
    QRadioButton* porCodigo() const { return porCodigo_; }
    QLabel* contagem() const { return contagem_; }
    QPushButton* botao(const QString& texto) const;

  protected:
    // The record being shown or edited, for a window that reads controls of its own into it.
    std::optional<cadastros::Registro>& registroAtual() { return registro_; }
    // The control focused when editing starts.
    virtual QWidget* primeiroCampo() const { return nullptr; }
    // The record's values into the form and back. The base fills every control with "campo".
    virtual void preencheFormulario();
    virtual void leFormulario();
    // After the record was read or cleared (to show names beside codes, say).
    virtual void aposMostrar() {}
    // A new record's values before editing starts.
    virtual void preparaNovo(cadastros::Registro&) {}

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

  private:
    // Ends editing before the window closes (the question of reject); true when it may close.
    bool concluiEdicao();
    bool largurasFeitas_ = false;
    std::optional<cadastros::Registro> inicial_;  // the record as editing started
    void estadoDeNavegacao();
    void estadoDeEdicao();
    void mostraErroAoGravar(std::exception_ptr erro);
    void instalaNavegacao();
    // Enter, Down and Up: the focus to the next (previous) field of the form, in the form's order.
    void vaiAoCampo(QWidget* atual, bool avanca);

    std::unique_ptr<cadastros::Cadastro> cadastro_;
    DescricaoDaJanela descricao_;
    std::optional<cadastros::Registro> registro_;
    cadastros::Linhas linhas_;
    cadastros::Ordem ordem_;
    bool editando_ = false;
    bool mostrada_ = false;

    QTabWidget* abas_;
    QWidget* formulario_;
    QTableWidget* grade_;
    QLineEdit* textoPesquisa_;
    QRadioButton* porCodigo_;
    QLabel* contagem_;
    std::vector<QPushButton*> botoes_;
};

// The record's value of a control with "campo", and back (line edits, masked dates, combo boxes by
// their items' data, plain text edits, labels).
// A form's line edit bound to field `campo` (property "campo", object name "edt" + campo), cut at
// `tamanho` characters when given; the date form has the mask "99/99/9999".
QLineEdit* CampoDeTexto(QWidget* pai, const char* campo, int tamanho = 0);
QLineEdit* CampoDeData(QWidget* pai, const char* campo);

QString ValorDoControle(const QWidget* controle);
void DefineControle(QWidget* controle, const QString& valor);

}  // namespace simce::gui
