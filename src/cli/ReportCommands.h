// SPDX-License-Identifier: Proprietary
// "simce oficio", "simce etiquetas" and "simce erros": the printed reports of the last run, from
// the tables it left in the home folder, saved as PDF. They run in simce-relatorios (see
// ReportHandOff.h).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/ReportHandOff.h"

namespace simce::cli {

// `args` are the words after the verb: --pdf ARQUIVO [--home PASTA].
int RunOficio(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunEtiquetas(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunErros(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage text of the three verbs.
const char* RelatorioUsage();

}  // namespace simce::cli
