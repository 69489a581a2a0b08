// SPDX-License-Identifier: Proprietary
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace simce::cli {

// "simce validar PASTA|ZIP [--mes AAAAMM] [--anteriores PASTA|ZIP] [--findings FILE]": checks a
// month's SIM files line by line and against each other. Exit status as "simce gerar": 0 without
// error findings, 1 with error findings, 2 when the input or the findings file could not be used,
// 64 usage error.
int RunValidar(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

const char* ValidarUsage();

}  // namespace simce::cli
