// SPDX-License-Identifier: Proprietary
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace simce::cli {

// "simce historico [--mes MM] [--home DIR]": lists the packages recorded in the exercise's delivery
// history and, for each new package of a month already sent, the files and lines added, removed or
// changed since the earlier one. Exit status 0, 2 when the history cannot be read, 64 usage error.
int RunHistorico(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

const char* HistoricoUsage();

}  // namespace simce::cli
