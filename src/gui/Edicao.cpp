// SPDX-License-Identifier: Proprietary
#include "gui/Edicao.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

namespace simce::gui {

namespace {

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

bool temPropriedade(const QWidget* w, const char* nome) {
    return w->property(nome).isValid();
}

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

void aplica(QWidget* janela, bool editando) {
    const QColor branco = Qt::white;
    for (QWidget* w : janela->findChildren<QWidget*>()) {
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
                if (editando)
                    estado(w, !(t66 || t55), (t66 || t55) ? kCinzaEdicao : branco);
                else
                    estado(w, false, kCinzaEdicao);
                break;
            case Tipo::EditMascara:
                if (editando)
                    estado(w, !t55, t55 ? kCinzaEdicao : branco);
                else
                    estado(w, t55, t55 ? branco : kCinzaEdicao);
                break;
            case Tipo::ComboVinculado:
                // Editing leaves data-bound combo boxes as they are.
                if (!editando) estado(w, t55, t55 ? branco : kCinzaEdicao);
                break;
            case Tipo::Memo:
            case Tipo::Lookup:
            case Tipo::DataNumero:
                estado(w, editando, editando ? branco : kCinzaEdicao);
                break;
            case Tipo::Check:
                w->setEnabled(editando);
                break;
            case Tipo::GrupoRadio:
                w->setEnabled(editando ? !t55 : t55);
                break;
            case Tipo::Grade:
                estado(w, !editando, t99 ? kFundoGradeNavegacao : (editando ? kCinzaEdicao : branco));
                break;
            case Tipo::Botao:
                if (editando)
                    w->setEnabled(!t66 && t55);
                else
                    w->setEnabled(!(t66 || t55));
                break;
            case Tipo::BotaoRapido:
                w->setEnabled(editando ? t99 : true);
                break;
            case Tipo::Outro:
                break;
        }
    }
}

}  // namespace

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

}  // namespace simce::gui
