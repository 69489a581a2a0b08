// SPDX-License-Identifier: Proprietary
#include "gui/Icones.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace simce::gui {

namespace {

// One picture drawn at the sizes the lists and buttons use.
QIcon desenha(const std::function<void(QPainter&, qreal)>& pinta) {
    QIcon icon;
    // QIcon offers whichever of these five pixmaps best fits the size a view asks for.
    for (int lado : {16, 20, 24, 32, 48}) {
        QPixmap pixmap(lado, lado);
        // A new QPixmap's pixels are undefined, so it is cleared to let the corners outside the
        // shape show through.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Each drawing works in fractions of `lado`, so one recipe serves every size. For example,
        // the circle's inset of 0.06 is about 1 pixel at 16 and about 3 pixels at 48.
        pinta(p, lado);
        // Painting is ended before the pixmap is given to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void circulo(QPainter& p, qreal lado, const QColor& cor) {
    // The outline width `lado / 16` is 1 pixel at 16 and 3 at 48. `darker(140)` dims the fill
    // colour by a factor of 1.4 for the rim.
    p.setPen(QPen(cor.darker(140), lado / 16));
    p.setBrush(cor);
    p.drawEllipse(QRectF(lado * 0.06, lado * 0.06, lado * 0.88, lado * 0.88));
}

// The white stroke for the marks drawn inside the shapes is `lado / 8` wide, 2 pixels at 16. Round
// caps and joins keep line ends and corners soft at small sizes.
QPen traco(qreal lado, const QColor& cor = Qt::white) {
    QPen pen(cor, lado / 8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void triangulo(QPainter& p, qreal lado, const QColor& cor) {
    QPainterPath path;
    // The apex is at the top centre and the base runs near the bottom, leaving a small margin for
    // the outline.
    path.moveTo(lado * 0.5, lado * 0.06);
    path.lineTo(lado * 0.96, lado * 0.92);
    path.lineTo(lado * 0.04, lado * 0.92);
    path.closeSubpath();
    p.setPen(QPen(cor.darker(150), lado / 16));
    p.setBrush(cor);
    p.drawPath(path);
    p.setPen(traco(lado, Qt::black));
    p.drawLine(QPointF(lado * 0.5, lado * 0.36), QPointF(lado * 0.5, lado * 0.62));
    // With the round-cap pen of `traco`, this point draws as a round dot as wide as the bar above
    // it.
    p.drawPoint(QPointF(lado * 0.5, lado * 0.78));
}

void xis(QPainter& p, qreal lado) {
    p.setPen(traco(lado));
    p.drawLine(QPointF(lado * 0.33, lado * 0.33), QPointF(lado * 0.67, lado * 0.67));
    p.drawLine(QPointF(lado * 0.67, lado * 0.33), QPointF(lado * 0.33, lado * 0.67));
}

}  // namespace

QIcon IconeStatus(engine::FileStatus status) {
    // Each status has its own colour and mark, so the list can tell them apart at 16 pixels.
    switch (status) {
        case engine::FileStatus::Erro:
            // This is the same picture as `IconeErro`.
            return desenha([](QPainter& p, qreal l) {
                circulo(p, l, QColor(200, 40, 40));
                xis(p, l);
            });
        case engine::FileStatus::Sucesso:
            return desenha([](QPainter& p, qreal l) {
                circulo(p, l, QColor(40, 150, 60));
                p.setPen(traco(l));
                // The check mark's short stroke runs down to (0.44, 0.68), and its long stroke
                // rises from there to the upper right.
                p.drawPolyline(QPolygonF(
                    {QPointF(l * 0.28, l * 0.52), QPointF(l * 0.44, l * 0.68), QPointF(l * 0.72, l * 0.34)}));
            });
        case engine::FileStatus::Preenchendo:
            return desenha([](QPainter& p, qreal l) {
                circulo(p, l, QColor(40, 110, 200));
                p.setPen(traco(l));
                // Two hands of a clock: one points up from the centre and the other points
                // down-right.
                p.drawLine(QPointF(l * 0.5, l * 0.24), QPointF(l * 0.5, l * 0.52));
                p.drawLine(QPointF(l * 0.5, l * 0.52), QPointF(l * 0.7, l * 0.62));
            });
        case engine::FileStatus::SemInformacao:
            return desenha([](QPainter& p, qreal l) {
                circulo(p, l, QColor(150, 150, 150));
                p.setPen(traco(l));
                p.drawLine(QPointF(l * 0.3, l * 0.5), QPointF(l * 0.7, l * 0.5));
            });
        case engine::FileStatus::NaoGerado:
            // This uses an orange triangle, darker than the yellow of `IconeAdvertencia`, so the
            // two stay distinct.
            return desenha([](QPainter& p, qreal l) { triangulo(p, l, QColor(240, 170, 30)); });
    }
    // A value outside the listed cases gives an empty icon.
    return {};
}

QIcon IconeErro() {
    return desenha([](QPainter& p, qreal l) {
        circulo(p, l, QColor(200, 40, 40));
        xis(p, l);
    });
}

QIcon IconeAdvertencia() {
    return desenha([](QPainter& p, qreal l) { triangulo(p, l, QColor(245, 200, 40)); });
}

QIcon IconeGeracao() {
    return desenha([](QPainter& p, qreal l) {
        // A sheet with lines of text and a folded corner.
        QPainterPath folha;
        // The outline cuts the top-right corner from (0.62, 0.06) to (0.82, 0.26) to suggest a
        // fold.
        folha.moveTo(l * 0.2, l * 0.06);
        folha.lineTo(l * 0.62, l * 0.06);
        folha.lineTo(l * 0.82, l * 0.26);
        folha.lineTo(l * 0.82, l * 0.94);
        folha.lineTo(l * 0.2, l * 0.94);
        folha.closeSubpath();
        p.setPen(QPen(QColor(40, 80, 80), l / 20));
        p.setBrush(Qt::white);
        p.drawPath(folha);
        p.setPen(QPen(QColor(0, 128, 128), l / 14));
        for (qreal y : {0.40, 0.55, 0.70, 0.85})
            p.drawLine(QPointF(l * 0.3, l * y), QPointF(l * 0.72, l * y));
    });
}

QIcon IconePasta() {
    return desenha([](QPainter& p, qreal l) {
        p.setPen(QPen(QColor(150, 110, 20), l / 20));
        p.setBrush(QColor(240, 200, 90));
        // The tab is drawn first and the body second, so the body covers the tab's lower half.
        p.drawRoundedRect(QRectF(l * 0.06, l * 0.22, l * 0.4, l * 0.2), l * 0.05, l * 0.05);
        p.drawRoundedRect(QRectF(l * 0.06, l * 0.3, l * 0.88, l * 0.58), l * 0.06, l * 0.06);
    });
}

QIcon IconePesquisa() {
    return desenha([](QPainter& p, qreal l) {
        p.setPen(QPen(QColor(40, 60, 90), l / 9));
        p.setBrush(QColor(210, 230, 250));
        p.drawEllipse(QRectF(l * 0.1, l * 0.1, l * 0.55, l * 0.55));
        QPen cabo(QColor(40, 60, 90), l / 6);
        cabo.setCapStyle(Qt::RoundCap);
        p.setPen(cabo);
        // The handle starts at the lens's lower-right rim. Its pen, `l / 6`, is thicker than the
        // lens's `l / 9`.
        p.drawLine(QPointF(l * 0.6, l * 0.6), QPointF(l * 0.9, l * 0.9));
    });
}

// This returns a single pixmap at the requested size, unlike the multi-size icons above.
QPixmap FiguraAguarde(int lado) {
    QPixmap pixmap(lado, lado);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // An hourglass.
    const qreal l = lado;
    p.setPen(QPen(QColor(60, 60, 60), l / 24));
    p.setBrush(QColor(0, 128, 128));
    p.drawRect(QRectF(l * 0.22, l * 0.06, l * 0.56, l * 0.06));
    p.drawRect(QRectF(l * 0.22, l * 0.88, l * 0.56, l * 0.06));
    QPainterPath vidro;
    vidro.moveTo(l * 0.28, l * 0.12);
    vidro.lineTo(l * 0.72, l * 0.12);
    // The neck at mid height narrows to 0.48–0.52, so the two bulbs meet at a thin waist.
    vidro.lineTo(l * 0.52, l * 0.5);
    vidro.lineTo(l * 0.72, l * 0.88);
    vidro.lineTo(l * 0.28, l * 0.88);
    vidro.lineTo(l * 0.48, l * 0.5);
    vidro.closeSubpath();
    p.setBrush(QColor(230, 240, 240));
    p.drawPath(vidro);
    QPainterPath areia;
    areia.moveTo(l * 0.36, l * 0.86);
    areia.lineTo(l * 0.64, l * 0.86);
    areia.lineTo(l * 0.5, l * 0.66);
    areia.closeSubpath();
    // The sand has no outline, so it reads as filling the lower bulb rather than as a separate
    // shape.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 180, 80));
    p.drawPath(areia);
    return pixmap;
}

}  // namespace simce::gui
