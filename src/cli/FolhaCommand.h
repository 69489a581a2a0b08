// SPDX-License-Identifier: Proprietary
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace simce::cli {

// "simce folha importar --mes MM [--pasta DIR] [--substituir] [--home DIR]": the import of the month's
// nine payroll files. Exit status: 0 every file found was stored, 1 a file found was not stored,
// 2 nothing could be imported (no file of the month, a folder or year that cannot be used, the
// database), 64 usage error.
int RunFolha(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

const char* FolhaUsage();

}  // namespace simce::cli
