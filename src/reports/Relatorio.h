// SPDX-License-Identifier: Proprietary
// What the printed reports share: measuring on the device that will print them, laying blocks out
// on pages (with groups kept together and "page n of m" known before the first page is painted),
// and saving a report as PDF.
#pragma once

#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"

class QPaintDevice;
class QPagedPaintDevice;
class QPainter;

namespace simce::reports {

// The smallest margin of every report, in millimetres: printers do not print the few millimetres
// along the edge of the sheet (some lose more than a centimetre), and text or rules there would be lost.
// Everything a report paints, rules included, stays inside it.
inline constexpr qreal kMargemMinima = 15;

// Sizes and fonts of one paint device, in its pixels.
class Medidas {
  public:
    explicit Medidas(QPaintDevice& device);

    qreal mm(qreal milimetros) const;
    // The printable area (inside the margins).
    qreal largura() const { return largura_; }
    qreal altura() const { return altura_; }
    QFont fonte(qreal pontos, bool negrito = false) const;
    qreal alturaLinha(const QFont& fonte) const;
    // Height of a text word-wrapped to a width.
    qreal alturaTexto(const QFont& fonte, qreal largura, const QString& texto) const;
    // The text cut with "…" to fit a width.
    QString corta(const QFont& fonte, const QString& texto, qreal largura) const;
    QPaintDevice& device() const { return *device_; }

  private:
    QPaintDevice* device_;
    qreal dpi_;
    qreal largura_;
    qreal altura_;
};

// A piece of a report laid out as a whole: measured first, then painted in a rectangle of its
// height and the page's width.
struct Bloco {
    qreal altura = 0;
    std::function<void(QPainter&, const QRectF&)> pinta;
    int grupo = -1;             // consecutive blocks of one group stay on one page when they fit on one
    bool novaPagina = false;    // the block starts a page
    bool semCabecalho = false;  // a page that starts with this block gets the short header
};

class Relatorio {
  public:
    virtual ~Relatorio() = default;

    virtual QPageLayout pagina() const = 0;
    virtual QString titulo() const = 0;

    // Lays the report out on the device (whose page layout should already be pagina()) and paints
    // every page. False when painting could not start (for example an unwritable PDF file).
    bool imprime(QPagedPaintDevice& device) const;
    // The number of pages the report takes on a device.
    int contaPaginas(QPaintDevice& device) const;
    // The blocks of each page (indexes into the report's blocks) on a device.
    std::vector<std::vector<std::size_t>> distribuicao(QPaintDevice& device) const;

  protected:
    virtual std::vector<Bloco> corpo(const Medidas& medidas) const = 0;
    // Heights and painting of the header and footer; `completo` is false on pages that start with
    // a block marked semCabecalho.
    virtual qreal alturaCabecalho(const Medidas&, bool /*completo*/) const { return 0; }
    virtual void pintaCabecalho(QPainter&, const Medidas&, const QRectF&, int /*pagina*/, int /*total*/,
                                bool /*completo*/) const {}
    virtual qreal alturaRodape(const Medidas&) const { return 0; }
    virtual void pintaRodape(QPainter&, const Medidas&, const QRectF&, int /*pagina*/, int /*total*/) const {}

  private:
    struct Pagina {
        bool completo = true;
        std::vector<std::size_t> blocos;
    };
    std::vector<Pagina> distribui(const std::vector<Bloco>& blocos, const Medidas& medidas) const;
};

// Saves a report as a PDF file (A4 page layout of the report, 300 dpi), written whole or not at
// all: the outcome's error names the file and says why it could not be written, and then no part
// of the PDF is under that name (a file that was there stays as it was).
platform::FileOutcome SalvaPdf(const Relatorio& relatorio, const std::filesystem::path& arquivo);

// A framed notice across the page, in bold, word-wrapped: what the reader must know before reading
// the rest (a run that did not conclude).
Bloco BlocoDeAviso(const Medidas& medidas, const QString& texto);

// A paragraph's opening tab as a first-line indent of a few blanks (a painted tab jumps to a far
// tab stop).
inline QString Recuo(QString texto) {
    return texto.replace(QLatin1Char('\t'), QStringLiteral("          "));
}

// The text with a break opportunity (a zero-width space) every `trecho` characters of a run without
// blanks, so that word wrapping never pushes a long value past the page's edge.
QString Quebravel(const QString& texto, int trecho = 24);

// UTF-8 text of the program to the text Qt paints.
inline QString Q(const std::string& texto) {
    return QString::fromStdString(texto);
}

}  // namespace simce::reports
