// SPDX-License-Identifier: Proprietary
// The month's nine payroll files as the payroll system writes them, from the SIM951 to SIM959 rows
// of a development database: what the payroll import of the demo reads.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "db/Database.h"

namespace simce::devdb {

// Writes AP, DS, RA, IR, ER, CR, SR, FP and AF + year + month + ".CPF" into `pasta` (created when
// missing): one line per row of the month, in the table's column order, every item between quotes
// but the month, Windows-1252 with CR LF. Returns the number of lines written.
long EscreveArquivosFolha(db::Database& database, int ano, int mes, const std::filesystem::path& pasta);

// "simce devdb folha CAMINHO --mes MM --pasta DIR [--year AAAA]".
int RunFolhaDemoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace simce::devdb
