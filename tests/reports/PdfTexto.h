// SPDX-License-Identifier: Proprietary
// The text of a PDF as poppler's pdftotext reads it, page by page, for checking printed reports.
#pragma once

#include <QProcess>
#include <QStringList>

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

inline std::string Junta(const std::vector<std::string>& pages) {
    std::string all;
    for (const auto& p : pages)
        all += p + "\n";
    return all;
}

}  // namespace simce::reports::testing
