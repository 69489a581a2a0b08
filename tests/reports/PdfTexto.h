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

inline std::string Junta(const std::vector<std::string>& pages) {
    std::string all;
    for (const auto& p : pages)
        all += p + "\n";
    return all;
}

}  // namespace simce::reports::testing
