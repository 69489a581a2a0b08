// SPDX-License-Identifier: Proprietary
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace simce::cli {

// Exit statuses of "simce gerar".
inline constexpr int kExitOk = 0;        // finished without error findings
inline constexpr int kExitFindings = 1;  // finished with error findings
inline constexpr int kExitStopped = 2;   // refused by a check, stopped, or a database/write error
inline constexpr int kExitUsage = 64;

// "simce gerar [options]": one generation run. `args` are the words after "gerar".
int RunGerar(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage text of the verb.
const char* GerarUsage();

}  // namespace simce::cli
