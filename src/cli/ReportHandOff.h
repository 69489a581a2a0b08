// SPDX-License-Identifier: Proprietary
// "simce oficio", "simce etiquetas" and "simce erros" are drawn with Qt; simce itself links no Qt
// library, so it hands these verbs to the program simce-relatorios in its own folder, as git hands
// its subcommands to git-<verb>.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace simce::cli {

// Exit statuses of the report verbs.
inline constexpr int kExitRelatorioOk = 0;
inline constexpr int kExitSemDados = 1;        // the last run left nothing to print, or did not conclude
                                               // (the PDF, when written, says so; no cover letter)
inline constexpr int kExitFalhaRelatorio = 2;  // the database or the PDF file could not be used,
                                               // or the report program is missing
// (usage errors give 64)

// The report program's name, without the ".exe" of Windows.
inline constexpr const char* kProgramaRelatorios = "simce-relatorios";

// Whether `verb` is one of the report verbs.
bool IsReportVerb(const std::string& verb);

// Runs "<folder>/simce-relatorios <verb> <args...>" (no shell; standard streams shared) and gives
// its exit status. When the program is missing or cannot be started, says so on `err` and gives
// kExitFalhaRelatorio.
int HandOffReport(const std::string& verb, const std::vector<std::string>& args, std::ostream& err,
                  const std::filesystem::path& folder);

}  // namespace simce::cli
