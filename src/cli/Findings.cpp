// SPDX-License-Identifier: Proprietary
#include "cli/Findings.h"

#include <system_error>

#include "cli/Terminal.h"

namespace simce::cli {

namespace fs = std::filesystem;

namespace {

// Text without a comma, quote or line break is written as it is. Otherwise it is quoted and inner
// quotes are doubled: a"b becomes "a""b".
void appendCsvField(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// total may exceed the rows given (the third overload), so the count and the remainder come from
// total. Example: 40 rows and a total of 100 list 40 and end with "... e mais 60". A total of 0
// prints nothing, not even the heading.
template <typename Rows>
void printFirst(std::ostream& out, const Rows& findings, std::size_t total) {
    if (total == 0) return;
    out << "\nAchados (" << total << "):\n";
    for (std::size_t i = 0; i < findings.size() && i < kFindingsShown; ++i) {
        const auto& f = findings[i];
        out << "  " << ForTerminal(f.status) << "  " << ForTerminal(f.tipo) << "  campo " << f.seq << "  "
            << ForTerminal(f.id) << "\n"
            << "      " << ForTerminal(f.erro) << " [" << ForTerminal(f.corrigir) << "]\n";
        // The Solução line appears only for findings that have one.
        if (!f.solucao.empty()) out << "      Solução: " << ForTerminal(f.solucao) << "\n";
    }
    if (total > kFindingsShown)
        out << "  ... e mais " << total - kFindingsShown << " (a lista completa: --findings ARQUIVO)\n";
}

// Works for any row container whose elements FindingsCsv::add accepts. Its result is only
// finish()'s result.
template <typename Rows>
bool writeAll(const fs::path& file, const Rows& rows) {
    FindingsCsv csv(file);
    for (const auto& r : rows)
        csv.add(r);
    return csv.finish();
}

}  // namespace

void PrintFindings(std::ostream& out, const std::vector<engine::LogRow>& findings) {
    printFirst(out, findings, findings.size());
}

void PrintFindings(std::ostream& out, const engine::LogTable& findings) {
    printFirst(out, findings, findings.size());
}

void PrintFindings(std::ostream& out, const std::vector<engine::LogRow>& first, std::size_t total) {
    printFirst(out, first, total);
}

FindingsCsv::FindingsCsv(const fs::path& file) : file_(file) {
    // The header goes out when the writer is created, so even an empty run produces a file with a
    // header once finish() succeeds.
    file_.write("STATUS,TIPO,SEQ,ID,ERRO,CORRIGIR,SOLUCAO,LINHA\r\n");
}

// line_ is reused across calls to avoid a new allocation per row. SEQ is written as a bare number,
// and every text column goes through the CSV quoting.
void FindingsCsv::add(const engine::LogRowView& r) {
    line_.clear();
    for (std::string_view text : {r.status, r.tipo}) {
        appendCsvField(line_, text);
        line_ += ',';
    }
    line_ += std::to_string(r.seq);
    for (std::string_view text : {r.id, r.erro, r.corrigir, r.solucao, r.linha}) {
        line_ += ',';
        appendCsvField(line_, text);
    }
    line_ += "\r\n";
    file_.write(line_);
}

void FindingsCsv::add(const engine::LogRow& r) {
    // The view's fields are given in its own member order; the CSV column order comes from the
    // other overload, not from this one.
    add(engine::LogRowView{r.seq, r.status, r.tipo, r.id, r.erro, r.solucao, r.corrigir, r.linha});
}

bool FindingsCsv::finish() {
    return file_.commit().ok();
}

bool WriteFindings(const fs::path& file, const std::vector<engine::LogRow>& rows) {
    return writeAll(file, rows);
}

bool WriteFindings(const fs::path& file, const engine::LogTable& rows) {
    return writeAll(file, rows);
}

// A bare file name has no parent and counts as present (the current folder). An error while
// checking counts as a missing folder.
bool FindingsFolderExists(const fs::path& file) {
    const fs::path folder = file.parent_path();
    std::error_code ec;
    return folder.empty() || fs::is_directory(folder, ec);
}

}  // namespace simce::cli
