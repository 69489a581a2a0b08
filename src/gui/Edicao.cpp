// SPDX-License-Identifier: Proprietary
#include "gui/Edicao.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace simce::gui {

namespace {

// Kinds of control as the switches see them. tipoDe tries its casts in a fixed order, so a widget
// that matches more than one kind gets the first.
enum class Tipo {
    Outro,
    EditVinculado,
    EditMascara,
    Edit,
    MemoVinculado,
    Memo,
    ComboVinculado,
    Lookup,
    DataNumero,
    Check,
    GrupoRadio,
    Grade,
    Botao,
    BotaoRapido,
};

// Any value set on the property counts, even false or 0; only a property never set gives an
// invalid QVariant.
bool temPropriedade(const QWidget* w, const char* nome) {
    return w->property(nome).isValid();
}

// A part of another control (a drop-down's popup list, a spin box's editor, a grid's headers, a tab
// bar's scroll arrows) follows its owner: the switches never touch it on its own.
bool parteDeOutroControle(const QWidget* w, const QWidget* janela) {
    // The walk starts at the parent, so a control is never counted as a part of itself. It stops
    // at the window or at the top of the tree, so owners outside the window are ignored.
    for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTabBar*>(p))
            return true;
    return false;
}

// Order matters here: a QLineEdit inside a combo or spin box is Outro before "campo" is checked,
// and a combo with both "lookup" and "campo" is a Lookup. A group box without radio buttons and an
// unbound combo are left alone.
Tipo tipoDe(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        // The line edit inside a combo or spin box belongs to its owner.
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            return Tipo::Outro;
        if (temPropriedade(w, "campo")) return Tipo::EditVinculado;
        if (!e->inputMask().isEmpty()) return Tipo::EditMascara;
        return Tipo::Edit;
    }
    if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w))
        return temPropriedade(w, "campo") ? Tipo::MemoVinculado : Tipo::Memo;
    if (qobject_cast<const QComboBox*>(w)) {
        if (temPropriedade(w, "lookup")) return Tipo::Lookup;
        if (temPropriedade(w, "campo")) return Tipo::ComboVinculado;
        return Tipo::Outro;
    }
    if (qobject_cast<const QAbstractSpinBox*>(w)) return Tipo::DataNumero;
    if (qobject_cast<const QCheckBox*>(w)) return Tipo::Check;
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (!g->findChildren<QRadioButton*>().isEmpty()) return Tipo::GrupoRadio;
        return Tipo::Outro;
    }
    if (qobject_cast<const QAbstractItemView*>(w)) return Tipo::Grade;
    if (qobject_cast<const QPushButton*>(w)) return Tipo::Botao;
    if (qobject_cast<const QToolButton*>(w)) return Tipo::BotaoRapido;
    return Tipo::Outro;
}

// Item views paint their rows on the viewport, so the colour is set there as well as on the view
// itself.
void fundo(QWidget* w, const QColor& cor) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Base, cor);
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        palette.setColor(QPalette::Base, cor);
        view->viewport()->setPalette(palette);
    }
    w->setPalette(palette);
}

void estado(QWidget* w, bool habilitado, const QColor& cor) {
    w->setEnabled(habilitado);
    fundo(w, cor);
}

// findChildren visits every descendant, not just direct children. For example, an unbound edit
// tagged 55 is enabled and white while browsing and grey and disabled while editing; an untagged
// one is the reverse.
void aplica(QWidget* janela, bool editando) {
    const QColor branco = Qt::white;
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (parteDeOutroControle(w, janela)) continue;
        const int tag = Tag(w);
        const bool t55 = tag == kTagEdicao, t66 = tag == kTagNuncaEditavel, t99 = tag == kTagNavegacao;
        switch (tipoDe(w)) {
            case Tipo::EditVinculado:
            case Tipo::MemoVinculado:
                if (editando) {
                    const bool bloqueado = t66 || t55;
                    estado(w, !bloqueado, bloqueado ? kCinzaEdicao : branco);
                } else {
                    estado(w, t55, t55 ? branco : kCinzaEdicao);
                }
                break;
            case Tipo::Edit:
                // Tagged 55: typed only while browsing (the list's search text).
                if (editando)
                    estado(w, !(t66 || t55), (t66 || t55) ? kCinzaEdicao : branco);
                else
                    estado(w, t55, t55 ? branco : kCinzaEdicao);
                break;
            // A masked edit reacts only to tag 55, so one tagged 66 is still enabled while
            // editing.
            case Tipo::EditMascara:
                if (editando)
                    estado(w, !t55, t55 ? kCinzaEdicao : branco);
                else
                    estado(w, t55, t55 ? branco : kCinzaEdicao);
                break;
            case Tipo::ComboVinculado:
                // A drop-down that edits a field is set while editing, as the field's edit is.
                if (editando) {
                    const bool bloqueado = t66 || t55;
                    estado(w, !bloqueado, bloqueado ? kCinzaEdicao : branco);
                } else {
                    estado(w, t55, t55 ? branco : kCinzaEdicao);
                }
                break;
            case Tipo::Memo:
            case Tipo::Lookup:
            case Tipo::DataNumero:
                // These kinds ignore tags entirely: enabled and white only while editing.
                estado(w, editando, editando ? branco : kCinzaEdicao);
                break;
            case Tipo::Check:
                // Only the enabled state changes; the check box keeps its own colours.
                w->setEnabled(editando);
                break;
            case Tipo::GrupoRadio:
                // A radio group follows tag 55 alone: untagged groups are editable, and groups
                // tagged 55 are usable only while browsing.
                w->setEnabled(editando ? !t55 : t55);
                break;
            case Tipo::Grade:
                // Grids are usable only while browsing. A grid tagged 99 keeps the navigation
                // background in both states.
                estado(w, !editando, t99 ? kFundoGradeNavegacao : (editando ? kCinzaEdicao : branco));
                break;
            case Tipo::Botao:
                // While editing, only buttons tagged 55 (save, cancel) are enabled. While
                // browsing, every button except those tagged 55 or 66 is enabled.
                if (editando)
                    w->setEnabled(!t66 && t55);
                else
                    w->setEnabled(!(t66 || t55));
                break;
            case Tipo::BotaoRapido:
                // Tagged 55: a field's lookup, which only fills the field while editing.
                w->setEnabled(editando ? (t99 || t55) : !t55);
                break;
            case Tipo::Outro:
                break;
        }
    }
}

}  // namespace

// A missing property gives 0, and a value that does not convert to a number also gives 0 through
// toInt.
int Tag(const QWidget* controle) {
    const QVariant tag = controle->property("tag");
    return tag.isValid() ? tag.toInt() : 0;
}

void HabilitaEdicao(QWidget* janela) {
    aplica(janela, true);
}

void BloqueiaEdicao(QWidget* janela) {
    aplica(janela, false);
}

namespace {

// The filter is parented to its target, so it is destroyed with it. A key from the list, pressed
// with no Ctrl, Alt or Shift, runs the action and is consumed.
class FiltroDeTecla : public QObject {
  public:
    FiltroDeTecla(QWidget* alvo, std::vector<int> teclas, std::function<void()> acao)
        : QObject(alvo), teclas_(std::move(teclas)), acao_(std::move(acao)) {
        alvo->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return QObject::eventFilter(objeto, evento);
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        // Any of these modifiers lets the key pass, so Shift+Enter or Ctrl+F2 reach the control as
        // usual.
        if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) ||
            std::find(teclas_.begin(), teclas_.end(), tecla->key()) == teclas_.end())
            return QObject::eventFilter(objeto, evento);
        acao_();
        return true;
    }

  private:
    std::vector<int> teclas_;
    std::function<void()> acao_;
};

// True when the text holds only mask literals and blanks, such as "  /  /    " for a date mask, so
// nothing has been typed yet.
bool mascaraVazia(const QLineEdit* e) {
    const QString t = e->text();
    return std::none_of(t.begin(), t.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

class FiltroDeMascara : public QObject {
  public:
    explicit FiltroDeMascara(QLineEdit* alvo) : QObject(alvo), alvo_(alvo) { alvo->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // Only left clicks on an enabled, writable, masked field that is still empty are taken.
        // Any other click reaches the line edit unchanged.
        if (objeto == alvo_ && evento->type() == QEvent::MouseButtonPress && alvo_->isEnabled() &&
            !alvo_->isReadOnly() && !alvo_->inputMask().isEmpty() && mascaraVazia(alvo_) &&
            static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
            alvo_->setFocus(Qt::MouseFocusReason);
            alvo_->deselect();
            alvo_->setCursorPosition(0);
            // Consuming the press stops QLineEdit from placing the cursor where the click landed,
            // which would start typing in the middle of the mask.
            return true;
        }
        return QObject::eventFilter(objeto, evento);
    }

  private:
    QLineEdit* alvo_;
};

}  // namespace

void AoTeclarEnter(QWidget* controle, std::function<void()> acao) {
    // The filter is never deleted here; it belongs to `controle` as its QObject parent.
    new FiltroDeTecla(controle, {Qt::Key_Return, Qt::Key_Enter}, std::move(acao));
}

void LigaPesquisa(QWidget* campo, QAbstractButton* botao) {
    // The filter lives as long as `campo`. The QPointer makes F2 do nothing if the button has
    // already been destroyed.
    QPointer<QAbstractButton> alvo(botao);
    new FiltroDeTecla(campo, {Qt::Key_F2}, [alvo] {
        if (alvo && alvo->isEnabled()) alvo->click();
    });
}

// The filter is owned by `campo` and works for every click, so a mask set after this call is
// honoured too.
void ComecaNoInicioDaMascara(QLineEdit* campo) {
    new FiltroDeMascara(campo);
}

}  // namespace simce::gui
