// SPDX-License-Identifier: Proprietary
#include "gui/BarraLateral.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace simce::gui {

// A scroll area wraps a content widget whose vertical layout holds each group's title button and
// content widget, in pairs, above a final stretch.
BarraLateral::BarraLateral(QWidget* pai) : QWidget(pai) {
    setObjectName(QStringLiteral("barraLateral"));
    // Without WA_StyledBackground, a plain QWidget does not paint the style sheet's background.
    setAttribute(Qt::WA_StyledBackground, true);
    // The button rules match the dynamic property "papel", which adicionaGrupo sets to "grupo" on
    // titles and adicionaBotao sets to "botao" on buttons.
    setStyleSheet(QStringLiteral(
        "#barraLateral, #barraLateralConteudo { background: rgb(214,226,226); }"
        "QToolButton[papel=\"grupo\"] { color: white; font-weight: bold; text-align: left; padding: 6px;"
        " border: 1px solid rgb(0,80,80);"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(0,150,150), stop:1 rgb(0,96,96)); }"
        "QToolButton[papel=\"botao\"] { padding: 6px; border: none; color: rgb(0,60,60); }"
        "QToolButton[papel=\"botao\"]:hover { background: rgb(192,220,192); }"));
    // The groups scroll inside the bar: an open group taller than the screen never raises the main
    // window's minimum height (which would take a maximised window out of its state and push the
    // status bar off the screen).
    rolagem_ = new QScrollArea(this);
    rolagem_->setObjectName(QStringLiteral("barraLateralRolagem"));
    rolagem_->setFrameShape(QFrame::NoFrame);
    // A resizable widget follows the viewport's width; with the horizontal bar turned off, only
    // vertical scrolling remains.
    rolagem_->setWidgetResizable(true);
    rolagem_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* conteudo = new QWidget(rolagem_);
    conteudo->setObjectName(QStringLiteral("barraLateralConteudo"));
    conteudo->setAttribute(Qt::WA_StyledBackground, true);
    layout_ = new QVBoxLayout(conteudo);
    layout_->setContentsMargins(4, 4, 4, 4);
    layout_->setSpacing(2);
    // The stretch is kept as the last item, and groups are inserted before it, so they pack at the
    // top of the bar.
    layout_->addStretch();
    rolagem_->setWidget(conteudo);
    auto* externo = new QVBoxLayout(this);
    externo->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(rolagem_);
    // Wide enough for the buttons and, when the groups scroll, the scroll bar beside them.
    setMinimumWidth(170 + rolagem_->verticalScrollBar()->sizeHint().width());
}

int BarraLateral::adicionaGrupo(const QString& titulo) {
    // The index is the size before push_back, so groups are numbered 0, 1, 2 in the order they are
    // added. The lambda below keeps the value, so it matches the group's position in grupos_.
    const int indice = static_cast<int>(grupos_.size());
    QWidget* conteudoDaBarra = rolagem_->widget();
    auto* botao = new QToolButton(conteudoDaBarra);
    botao->setText(titulo);
    botao->setProperty("papel", "grupo");
    botao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The checked state of the title is the record of which group is open; grupoAberto reads it.
    botao->setCheckable(true);
    auto* conteudo = new QWidget(conteudoDaBarra);
    auto* layout = new QVBoxLayout(conteudo);
    layout->setContentsMargins(2, 4, 2, 4);
    // New groups start closed, which keeps every group closed until one is opened.
    conteudo->setVisible(false);
    // Before the stretch at the end.
    layout_->insertWidget(layout_->count() - 1, botao);
    layout_->insertWidget(layout_->count() - 1, conteudo);
    grupos_.push_back({botao, conteudo, layout});
    connect(botao, &QToolButton::clicked, this,
            [this, indice](bool aberto) { abreGrupo(aberto ? indice : -1); });
    return indice;
}

QToolButton* BarraLateral::adicionaBotao(int grupo, const QString& texto, const QString& dica,
                                         const QIcon& icone) {
    // at() throws std::out_of_range for a group index that was never returned by adicionaGrupo.
    Grupo& g = grupos_.at(static_cast<std::size_t>(grupo));
    auto* botao = new QToolButton(g.conteudo);
    botao->setText(texto);
    botao->setToolTip(dica);
    botao->setIcon(icone);
    botao->setIconSize(QSize(32, 32));
    botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    botao->setProperty("papel", "botao");
    botao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    g.layout->addWidget(botao);
    return botao;
}

void BarraLateral::abreGrupo(int grupo) {
    // Both visibility and check state are set for every group, so at most one title stays checked.
    // An index outside 0..grupos()-1, such as -1, closes all of them.
    for (int i = 0; i < grupos(); ++i) {
        Grupo& g = grupos_[static_cast<std::size_t>(i)];
        g.conteudo->setVisible(i == grupo);
        g.titulo->setChecked(i == grupo);
    }
}

int BarraLateral::grupoAberto() const {
    for (int i = 0; i < grupos(); ++i)
        if (grupos_[static_cast<std::size_t>(i)].titulo->isChecked()) return i;
    return -1;
}

bool BarraLateral::grupoVisivel(int grupo) const {
    // isVisibleTo measures visibility relative to the bar, so the answer does not depend on
    // whether the bar itself is on screen.
    return grupos_.at(static_cast<std::size_t>(grupo)).conteudo->isVisibleTo(const_cast<BarraLateral*>(this));
}

QString BarraLateral::tituloDoGrupo(int grupo) const {
    return grupos_.at(static_cast<std::size_t>(grupo)).titulo->text();
}

QList<QToolButton*> BarraLateral::botoes(int grupo) const {
    const Grupo& g = grupos_.at(static_cast<std::size_t>(grupo));
    QList<QToolButton*> out;
    for (int i = 0; i < g.layout->count(); ++i) {
        // Layout items that are not QToolButtons give a null cast and are skipped, so only the
        // buttons come out, in layout order.
        if (auto* botao = qobject_cast<QToolButton*>(g.layout->itemAt(i)->widget())) out.push_back(botao);
    }
    return out;
}

}  // namespace simce::gui
