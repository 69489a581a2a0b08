// SPDX-License-Identifier: Proprietary
// "simce oficio", "simce etiquetas" and "simce erros": the printed reports of the last run, from
// the tables it left in the home folder, saved as PDF.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace simce::cli {

// Exit statuses of the report verbs.
inline constexpr int kExitRelatorioOk = 0;
inline constexpr int kExitSemDados = 1;        // the last run left nothing to print
inline constexpr int kExitFalhaRelatorio = 2;  // the database or the PDF file could not be used
// (usage errors give kExitUsage, 64)

// `args` are the words after the verb: --pdf FILE [--home DIR].
int RunOficio(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunEtiquetas(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunErros(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string RelatorioUsage(const std::string& verb);

}  // namespace simce::cli
