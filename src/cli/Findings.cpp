// SPDX-License-Identifier: Proprietary
#include "cli/Findings.h"

#include <fstream>
#include <system_error>

#include "cli/Terminal.h"

namespace simce::cli {

namespace fs = std::filesystem;

namespace {

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

void PrintFindings(std::ostream& out, const std::vector<engine::LogRow>& findings) {
    if (findings.empty()) return;
    constexpr std::size_t shown = 40;
    out << "\nAchados (" << findings.size() << "):\n";
    for (std::size_t i = 0; i < findings.size() && i < shown; ++i) {
        const auto& f = findings[i];
        out << "  " << ForTerminal(f.status) << "  " << ForTerminal(f.tipo) << "  campo " << f.seq << "  "
            << ForTerminal(f.id) << "\n"
            << "      " << ForTerminal(f.erro) << " [" << ForTerminal(f.corrigir) << "]\n";
        if (!f.solucao.empty()) out << "      Solução: " << ForTerminal(f.solucao) << "\n";
    }
    if (findings.size() > shown)
        out << "  ... e mais " << findings.size() - shown << " (a lista completa: --findings ARQUIVO)\n";
}

bool WriteFindings(const fs::path& file, const std::vector<engine::LogRow>& rows) {
    fs::path partial = file;
    partial += ".parcial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << "STATUS,TIPO,SEQ,ID,ERRO,CORRIGIR,SOLUCAO,LINHA\r\n";
        for (const auto& r : rows) {
            out << csvField(r.status) << ',' << csvField(r.tipo) << ',' << r.seq << ',' << csvField(r.id)
                << ',' << csvField(r.erro) << ',' << csvField(r.corrigir) << ',' << csvField(r.solucao) << ','
                << csvField(r.linha) << "\r\n";
        }
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(partial, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(partial, file, ec);
    if (!ec) return true;
    fs::remove(partial, ec);
    return false;
}

bool FindingsFolderExists(const fs::path& file) {
    const fs::path folder = file.parent_path();
    std::error_code ec;
    return folder.empty() || fs::is_directory(folder, ec);
}

}  // namespace simce::cli
