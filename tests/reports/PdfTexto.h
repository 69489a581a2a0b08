// SPDX-License-Identifier: Proprietary
// The text of a PDF as poppler's pdftotext reads it, page by page, for checking printed reports.
#pragma once

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace simce::reports::testing {

// The pages of a PDF, each with its whitespace runs collapsed to one space (so a phrase that the
// report wrapped still reads as one). Empty when pdftotext fails.
inline std::vector<std::string> PaginasDoPdf(const std::filesystem::path& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    const std::string raw = process.readAllStandardOutput().toStdString();
    std::vector<std::string> pages;
    std::string page;
    bool space = false;
    for (char c : raw) {
        if (c == '\f') {
            pages.push_back(page);
            page.clear();
            space = false;
            continue;
        }
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            space = !page.empty();
            continue;
        }
        if (space) page += ' ';
        space = false;
        page += c;
    }
    if (!page.empty()) pages.push_back(page);
    return pages;
}

// One word of a PDF page as pdftotext -bbox places it, in points from the page's top left corner.
struct PalavraNoPdf {
    int pagina = 0;  // from 1
    double larguraPagina = 0, alturaPagina = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string texto;
};

// Every word of a PDF with its box. Empty when pdftotext fails.
inline std::vector<PalavraNoPdf> PalavrasDoPdf(const std::filesystem::path& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    const QString xml = QString::fromUtf8(process.readAllStandardOutput());
    auto atributo = [](const QString& linha, const QString& nome) {
        const QString chave = nome + QStringLiteral("=\"");
        const qsizetype inicio = linha.indexOf(chave);
        if (inicio < 0) return 0.0;
        const qsizetype de = inicio + chave.size();
        return linha.mid(de, linha.indexOf(QLatin1Char('"'), de) - de).toDouble();
    };
    std::vector<PalavraNoPdf> palavras;
    int pagina = 0;
    double largura = 0, altura = 0;
    for (const QString& bruta : xml.split(QLatin1Char('\n'))) {
        const QString linha = bruta.trimmed();
        if (linha.startsWith(QStringLiteral("<page "))) {
            ++pagina;
            largura = atributo(linha, QStringLiteral("width"));
            altura = atributo(linha, QStringLiteral("height"));
        } else if (linha.startsWith(QStringLiteral("<word "))) {
            PalavraNoPdf p{pagina,
                           largura,
                           altura,
                           atributo(linha, QStringLiteral("xMin")),
                           atributo(linha, QStringLiteral("yMin")),
                           atributo(linha, QStringLiteral("xMax")),
                           atributo(linha, QStringLiteral("yMax")),
                           {}};
            const qsizetype fim = linha.indexOf(QLatin1Char('>'));
            p.texto = linha.mid(fim + 1, linha.lastIndexOf(QLatin1Char('<')) - fim - 1).toStdString();
            palavras.push_back(std::move(p));
        }
    }
    return palavras;
}

// The pages of a PDF as grey images at `dpi` dots per inch (poppler's pdftoppm). Empty when it fails.
inline std::vector<QImage> ImagensDoPdf(const std::filesystem::path& pdf, int dpi) {
    QTemporaryDir pasta;
    if (!pasta.isValid()) return {};
    QProcess process;
    process.start(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
         QString::fromStdString(pdf.string()), pasta.filePath(QStringLiteral("pagina"))});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    std::vector<QImage> paginas;
    const QStringList arquivos =
        QDir(pasta.path()).entryList({QStringLiteral("pagina*.png")}, QDir::Files, QDir::Name);
    for (const QString& arquivo : arquivos)
        paginas.push_back(QImage(pasta.filePath(arquivo)).convertToFormat(QImage::Format_Grayscale8));
    return paginas;
}

// The distance, in millimetres, from the page's edges to the nearest ink of a page image (anything
// darker than near-white); a blank page gives the larger half-side.
inline double TintaMaisPertoDaBorda(const QImage& pagina, int dpi) {
    int menor = std::max(pagina.width(), pagina.height()) / 2;
    for (int y = 0; y < pagina.height(); ++y) {
        const uchar* linha = pagina.constScanLine(y);
        for (int x = 0; x < pagina.width(); ++x) {
            if (linha[x] >= 240) continue;
            menor = std::min({menor, x, y, pagina.width() - 1 - x, pagina.height() - 1 - y});
        }
    }
    return menor * 25.4 / dpi;
}

inline std::string Junta(const std::vector<std::string>& pages) {
    std::string all;
    for (const auto& p : pages)
        all += p + "\n";
    return all;
}

}  // namespace simce::reports::testing
