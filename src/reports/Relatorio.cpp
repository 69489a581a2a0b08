// SPDX-License-Identifier: Proprietary
#include "reports/Relatorio.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "platform/Platform.h"

namespace simce::reports {

Medidas::Medidas(QPaintDevice& device)
    : device_(&device),
      dpi_(device.logicalDpiY() > 0 ? device.logicalDpiY() : 72),
      largura_(device.width()),
      altura_(device.height()) {}

qreal Medidas::mm(qreal milimetros) const {
    // At 300 dpi, mm(25.4) = 300 pixels and mm(2) ≈ 23.6.
    return milimetros * dpi_ / 25.4;
}

QFont Medidas::fonte(qreal pontos, bool negrito) const {
    QFont font(QStringLiteral("Arial"));
    // The sans-serif hint lets Qt pick another sans-serif face when Arial is not installed. Sizes
    // are in points, so they scale with the device's dpi.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pontos);
    font.setBold(negrito);
    return font;
}

qreal Medidas::alturaLinha(const QFont& fonte) const {
    // The metrics are bound to the device, so heights come out in that device's pixels, as do all
    // other Medidas values.
    return QFontMetricsF(fonte, device_).lineSpacing();
}

qreal Medidas::alturaTexto(const QFont& fonte, qreal largura, const QString& texto) const {
    // Empty text still takes one line, and wrapped text never measures less than one line. The
    // very tall box leaves wrapping bounded only by the width.
    if (texto.isEmpty()) return alturaLinha(fonte);
    const QRectF box =
        QFontMetricsF(fonte, device_)
            .boundingRect(QRectF(0, 0, largura, 1e7), Qt::TextWordWrap | Qt::TextExpandTabs, texto);
    return std::max(box.height(), alturaLinha(fonte));
}

QString Medidas::corta(const QFont& fonte, const QString& texto, qreal largura) const {
    return QFontMetricsF(fonte, device_).elidedText(texto, Qt::ElideRight, largura);
}

std::vector<Relatorio::Pagina> Relatorio::distribui(const std::vector<Bloco>& blocos,
                                                    const Medidas& medidas) const {
    // Blocks are placed in order. `usado` is the height taken on the current page, and
    // `disponivel` is the page height minus its full or short header and the footer.
    std::vector<Pagina> paginas;
    const qreal rodape = alturaRodape(medidas);
    qreal usado = 0;
    qreal disponivel = 0;
    auto abre = [&](bool completo) {
        paginas.push_back(Pagina{completo, {}});
        usado = 0;
        disponivel = medidas.altura() - alturaCabecalho(medidas, completo) - rodape;
    };
    for (std::size_t i = 0; i < blocos.size(); ++i) {
        const Bloco& bloco = blocos[i];
        const bool vazia = paginas.empty() || paginas.back().blocos.empty();
        // A novaPagina block opens a page only when the current one already holds something, so
        // consecutive novaPagina blocks never leave a blank page.
        if (paginas.empty() || (bloco.novaPagina && !vazia)) {
            abre(!bloco.semCabecalho);
        } else if (vazia) {
            // An empty page takes its header kind from the first block placed on it, and its free
            // height is recomputed to match.
            paginas.back().completo = !bloco.semCabecalho;
            disponivel = medidas.altura() - alturaCabecalho(medidas, paginas.back().completo) - rodape;
        }
        // A group that starts here moves whole to the next page when it does not fit on this one
        // but would fit on an empty page.
        const bool iniciaGrupo = bloco.grupo >= 0 && (i == 0 || blocos[i - 1].grupo != bloco.grupo);
        // Example: 1000 available and 700 used; a group of three 150-high blocks needs 450 > 300,
        // so it opens a new page if an empty one offers at least 450. A taller group stays and is
        // split block by block below.
        if (iniciaGrupo && !paginas.back().blocos.empty()) {
            qreal grupo = 0;
            for (std::size_t j = i; j < blocos.size() && blocos[j].grupo == bloco.grupo; ++j)
                grupo += blocos[j].altura;
            const qreal vaziaDisponivel =
                medidas.altura() - alturaCabecalho(medidas, !bloco.semCabecalho) - rodape;
            if (usado + grupo > disponivel && grupo <= vaziaDisponivel) abre(!bloco.semCabecalho);
        }
        // A block that does not fit moves to a new page unless the page is still empty. A block
        // taller than a whole page is placed anyway, since blocks are never split.
        if (usado + bloco.altura > disponivel && !paginas.back().blocos.empty()) abre(!bloco.semCabecalho);
        paginas.back().blocos.push_back(i);
        usado += bloco.altura;
    }
    // An empty report still has one page, with the full header, so imprime paints one page and the
    // total is 1.
    if (paginas.empty()) paginas.push_back(Pagina{});
    return paginas;
}

int Relatorio::contaPaginas(QPaintDevice& device) const {
    const Medidas medidas(device);
    // The blocks and their layout are recomputed on the given device; the count matches imprime
    // only on a device with the same measures.
    return static_cast<int>(distribui(corpo(medidas), medidas).size());
}

std::vector<std::vector<std::size_t>> Relatorio::distribuicao(QPaintDevice& device) const {
    const Medidas medidas(device);
    std::vector<std::vector<std::size_t>> out;
    for (const Pagina& p : distribui(corpo(medidas), medidas))
        out.push_back(p.blocos);
    return out;
}

bool Relatorio::imprime(QPagedPaintDevice& device) const {
    QPainter painter;
    // Nothing is laid out or drawn when painting cannot start. The whole layout is done before the
    // first page, so the total is known for "page n of m".
    if (!painter.begin(&device)) return false;
    const Medidas medidas(device);
    const std::vector<Bloco> blocos = corpo(medidas);
    const std::vector<Pagina> paginas = distribui(blocos, medidas);
    const int total = static_cast<int>(paginas.size());
    const qreal rodape = alturaRodape(medidas);
    for (int n = 0; n < total; ++n) {
        // A new page is asked for only between pages; after begin the device is already on its
        // first page.
        if (n > 0) device.newPage();
        const Pagina& p = paginas[static_cast<std::size_t>(n)];
        const qreal cabecalho = alturaCabecalho(medidas, p.completo);
        // Each header, block and footer is painted between save and restore, so a pen, font or
        // transform set by one part does not carry into the next.
        painter.save();
        pintaCabecalho(painter, medidas, QRectF(0, 0, medidas.largura(), cabecalho), n + 1, total,
                       p.completo);
        painter.restore();
        qreal y = cabecalho;
        for (std::size_t i : p.blocos) {
            const Bloco& bloco = blocos[i];
            // A block without `pinta` keeps its height as blank space.
            if (bloco.pinta) {
                painter.save();
                bloco.pinta(painter, QRectF(0, y, medidas.largura(), bloco.altura));
                painter.restore();
            }
            y += bloco.altura;
        }
        // The footer is painted only when the report gives it a height, and it is anchored to the
        // bottom of the page.
        if (rodape > 0) {
            painter.save();
            pintaRodape(painter, medidas, QRectF(0, medidas.altura() - rodape, medidas.largura(), rodape),
                        n + 1, total);
            painter.restore();
        }
    }
    return painter.end();
}

QString Quebravel(const QString& texto, int trecho) {
    QString out;
    out.reserve(texto.size());
    int seguidos = 0;
    // The run counts non-blank characters. When a character would make it exceed `trecho`, the
    // break goes before that character and the count restarts at 1. With trecho 3, "abcdefg"
    // becomes "abc", break, "def", break, "g".
    for (const QChar c : texto) {
        if (c.isSpace()) {
            seguidos = 0;
        } else if (++seguidos > trecho) {
            out += QChar(0x200B);
            seguidos = 1;
        }
        out += c;
    }
    return out;
}

Bloco BlocoDeAviso(const Medidas& m, const QString& texto) {
    const QFont fonte = m.fonte(10, true);
    const qreal folga = m.mm(2);
    const qreal alturaTexto = m.alturaTexto(fonte, m.largura() - 2 * folga, texto);
    Bloco b;
    // The framed box is the text plus the padding on both sides. A further 3 mm below the box
    // separates it from the next block.
    b.altura = alturaTexto + 2 * folga + m.mm(3);
    // The lambda holds copies of the font, sizes and `m`; that copy still points at the device it
    // was measured on.
    b.pinta = [=](QPainter& p, const QRectF& area) {
        const QRectF caixa(0, area.top(), area.width(), alturaTexto + 2 * folga);
        p.setPen(QPen(Qt::black, m.mm(0.5)));
        p.drawRect(caixa);
        p.setFont(fonte);
        p.drawText(caixa.adjusted(folga, folga, -folga, -folga),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto);
    };
    return b;
}

platform::FileOutcome SalvaPdf(const Relatorio& relatorio, const std::filesystem::path& arquivo) {
    const auto falha = [&](std::string_view motivo) {
        return platform::FileOutcome{"Não foi possível gravar \"" + platform::pathToUtf8(arquivo) +
                                     "\": " + std::string(motivo)};
    };
    // The pages are drawn in memory first and reach the disk through a temporary file and a rename:
    // a full disk or a failing device leaves no cut PDF under the name asked for, and a PDF that
    // was there stays whole.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        // The writer and buffer live only in this scope and are gone before the bytes are checked.
        // The PDF's pixel unit is 300 dpi, and that is what Medidas measures in.
        if (!buffer.open(QIODevice::WriteOnly)) return falha("não foi possível preparar o PDF");
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        // The layout is set before imprime so that the measured page size is that of pagina().
        writer.setPageLayout(relatorio.pagina());
        writer.setTitle(relatorio.titulo());
        writer.setCreator(QStringLiteral("SIM-CE"));
        // A report that cannot be drawn returns here, before anything reaches the disk.
        if (!relatorio.imprime(writer)) return falha("o relatório não pôde ser desenhado");
    }
    // A PDF that was finished ends with its end-of-file marker.
    if (!bytes.trimmed().endsWith("%%EOF")) return falha("o PDF ficou incompleto");
    // Only after the end-marker check are the bytes handed over, and the outcome of the atomic
    // write is returned unchanged.
    return platform::writeFileAtomically(
        arquivo, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace simce::reports
