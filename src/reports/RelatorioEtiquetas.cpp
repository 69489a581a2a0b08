// SPDX-License-Identifier: Proprietary
#include "reports/RelatorioEtiquetas.h"

#include <QPainter>

#include "funcoes/Funcoes.h"

namespace simce::reports {

// Keeps what SubTexto returns from position 1 for 255 characters, so a long list is cut instead of
// making the label box taller.
std::string ListaDaEtiqueta(const std::string& lista) {
    return SubTexto(lista, 1, 255);
}

QPageLayout RelatorioEtiquetas::pagina() const {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMargemMinima, kMargemMinima, kMargemMinima, kMargemMinima),
                       QPageLayout::Millimeter);
}

QString RelatorioEtiquetas::titulo() const {
    return QStringLiteral("Etiquetas");
}

// Builds, in order, the optional notice, the title, the instructions and two label boxes, one for
// the disk line and one for the backup line.
std::vector<Bloco> RelatorioEtiquetas::corpo(const Medidas& m) const {
    std::vector<Bloco> blocos;
    const QFont tituloFonte = m.fonte(13, true);
    const QFont normal = m.fonte(10);
    const QFont negrito = m.fonte(10, true);
    const qreal h = m.alturaLinha(normal);

    if (!aviso_.empty()) blocos.push_back(BlocoDeAviso(m, Q(aviso_)));
    {
        Bloco b;
        const qreal ht = m.alturaLinha(tituloFonte);
        // The title block reserves one body line under the title as spacing.
        b.altura = ht + h;
        b.pinta = [=](QPainter& p, const QRectF& area) {
            p.setFont(tituloFonte);
            p.drawText(QRectF(0, area.top(), area.width(), ht), Qt::AlignHCenter | Qt::AlignVCenter,
                       QStringLiteral("ETIQUETAS A SEREM COLADAS NOS DISCOS"));
        };
        blocos.push_back(std::move(b));
    }
    const QStringList instrucoes = {QStringLiteral(" - responsável deve assinar nos locais indicados "),
                                    QStringLiteral(" - recortar as etiquetas abaixo, nas bordas das linhas"),
                                    QStringLiteral(" - colar nos discos gerados, se for o caso")};
    {
        Bloco b;
        // One line per instruction plus a blank line after them.
        b.altura = h * (instrucoes.size() + 1);
        b.pinta = [=](QPainter& p, const QRectF& area) {
            p.setFont(normal);
            qreal y = area.top();
            for (const QString& t : instrucoes) {
                p.drawText(QRectF(0, y, area.width(), h), Qt::AlignLeft | Qt::AlignVCenter, t);
                y += h;
            }
        };
        blocos.push_back(std::move(b));
    }

    // A label is a box of 12 cm; both labels show the same content but for the disk line.
    const qreal largura = std::min(m.mm(120), m.largura());
    const qreal recuo = m.mm(4);
    const QString lista = Quebravel(Q(ListaDaEtiqueta(etiqueta_.lista)));
    // Measured once and shared, because both labels print the same list.
    const qreal alturaLista = m.alturaTexto(normal, largura - 2 * recuo, lista);
    // Two passes, original then backup; only the bold disk line differs between them.
    for (const std::string& disco : {etiqueta_.disco, etiqueta_.backup}) {
        Bloco b;
        const qreal assinatura = m.mm(12);
        // From the top: inset, heading line, 1 mm, list, 2 mm, municipality, entity and disk lines
        // (3h), 12 mm to sign on, mayor's line, inset.
        const qreal caixa = recuo + h + m.mm(1) + alturaLista + m.mm(2) + 3 * h + assinatura + h + recuo;
        // 10 mm more than the box: it starts 5 mm down, which leaves 5 mm below it.
        b.altura = caixa + m.mm(10);
        const QString texDisco = Q(disco);
        const QString municipio = Q(etiqueta_.municipio);
        const QString entidade = Q(etiqueta_.entidade);
        const QString prefeito = Q(etiqueta_.prefeito);
        b.pinta = [=](QPainter& p, const QRectF& area) {
            // Centres the box across the area.
            const qreal x = (area.width() - largura) / 2;
            const QRectF borda(x, area.top() + m.mm(5), largura, caixa);
            // The dashed border is where the label is cut out.
            p.setPen(QPen(Qt::black, m.mm(0.3), Qt::DashLine));
            p.drawRect(borda);
            p.setPen(QPen(Qt::black, m.mm(0.2)));
            const qreal xi = borda.left() + recuo;
            const qreal wi = borda.width() - 2 * recuo;
            qreal y = borda.top() + recuo;
            p.setFont(negrito);
            p.drawText(QRectF(xi, y, wi, h), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("arquivos contidos no disco"));
            y += h + m.mm(1);
            p.setFont(normal);
            p.drawText(QRectF(xi, y, wi, alturaLista), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                       lista);
            y += alturaLista + m.mm(2);
            p.drawText(QRectF(xi, y, wi, h), Qt::AlignLeft | Qt::AlignVCenter, municipio);
            y += h;
            p.drawText(QRectF(xi, y, wi, h), Qt::AlignLeft | Qt::AlignVCenter, entidade);
            y += h;
            p.setFont(negrito);
            p.drawText(QRectF(xi, y, wi, h), Qt::AlignLeft | Qt::AlignVCenter, texDisco);
            // The signature line is 12 mm under the disk line and 70% of the inner width, with the
            // mayor's name beneath it.
            y += h + assinatura;
            p.drawLine(QPointF(xi, y), QPointF(xi + wi * 0.7, y));
            p.setFont(normal);
            p.drawText(QRectF(xi, y + m.mm(0.5), wi, h), Qt::AlignLeft | Qt::AlignTop, prefeito);
        };
        blocos.push_back(std::move(b));
    }
    return blocos;
}

}  // namespace simce::reports
