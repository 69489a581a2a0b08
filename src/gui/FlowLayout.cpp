// SPDX-License-Identifier: Proprietary
#include "gui/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace simce::gui {

// The spacings are kept as given and used as they stand by `sizeHint` and `dispoe`: `espacoH` goes
// between items of a row and `espacoV` between rows.
FlowLayout::FlowLayout(QWidget* pai, int espacoH, int espacoV)
    : QLayout(pai), espacoH_(espacoH), espacoV_(espacoV) {}

// The layout owns every item passed to `addItem`. `takeAt(0)` removes from the front until it
// returns nullptr on an empty list, and each item is deleted as it comes out.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    itens_.append(item);
}

int FlowLayout::count() const {
    return static_cast<int>(itens_.size());
}

QLayoutItem* FlowLayout::itemAt(int indice) const {
    return indice >= 0 && indice < itens_.size() ? itens_.at(indice) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int indice) {
    return indice >= 0 && indice < itens_.size() ? itens_.takeAt(indice) : nullptr;
}

// No direction is reported as expanding, so the layout claims no spare space from its parent
// beyond what its size hints ask.
Qt::Orientations FlowLayout::expandingDirections() const {
    return {};
}

bool FlowLayout::hasHeightForWidth() const {
    return true;
}

// The items are measured in a rectangle of the asked width at the origin. The zero height does not
// matter, because only the width decides where rows wrap.
int FlowLayout::heightForWidth(int largura) const {
    return dispoe(QRect(0, 0, largura, 0), false);
}

QSize FlowLayout::minimumSize() const {
    // As narrow as the widest item: everything else goes to further rows.
    QSize tamanho;
    for (const QLayoutItem* item : itens_)
        tamanho = tamanho.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return tamanho + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // One row.
    int largura = 0;
    int altura = 0;
    for (const QLayoutItem* item : itens_) {
        if (item->isEmpty()) continue;
        largura += (largura > 0 ? espacoH_ : 0) + item->sizeHint().width();
        altura = std::max(altura, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(largura + m.left() + m.right(), altura + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& area) {
    QLayout::setGeometry(area);
    // This call places the items. `heightForWidth` uses the same code with `aplica` false, so the
    // measured height always matches the placement.
    dispoe(area, true);
}

int FlowLayout::dispoe(const QRect& area, bool aplica) const {
    const QMargins m = contentsMargins();
    const QRect util = area.marginsRemoved(m);
    int x = util.x();
    int y = util.y();
    int alturaDaLinha = 0;
    for (QLayoutItem* item : itens_) {
        if (item->isEmpty()) continue;
        // An item wider than the usable width is narrowed to it, so a lone item never runs past
        // the right edge. Its height stays its own.
        const QSize tamanho = item->sizeHint().boundedTo(QSize(util.width(), QWIDGETSIZE_MAX));
        // A row wraps only when it already holds an item, so the first item of a row is always
        // placed there. `right() + 1` is the first pixel past the edge. Example: with x 0 and
        // width 100, an item of width 40 at x 60 ends at 100 and fits; at width 41 it goes to the
        // next row.
        if (x > util.x() && x + tamanho.width() > util.right() + 1) {
            x = util.x();
            y += alturaDaLinha + espacoV_;
            alturaDaLinha = 0;
        }
        if (aplica) item->setGeometry(QRect(QPoint(x, y), tamanho));
        x += tamanho.width() + espacoH_;
        alturaDaLinha = std::max(alturaDaLinha, tamanho.height());
    }
    // The top margin is already in `y`. Example: area y 0, margins 5, two rows of height 20 and
    // `espacoV_` 4 gives 29 + 20 + 5 = 54.
    return y + alturaDaLinha - area.y() + m.bottom();
}

}  // namespace simce::gui
