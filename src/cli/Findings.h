// SPDX-License-Identifier: Proprietary
// Findings on the command line: the list printed after a command and the --findings CSV, the same
// for every command that produces findings.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ValidationLog.h"

namespace simce::cli {

// Prints "Achados (N):" and the first findings (the complete list goes to --findings).
void PrintFindings(std::ostream& out, const std::vector<engine::LogRow>& findings);

// Writes the findings as CSV next to `file` and renames the result over it, so that a failed write
// leaves no cut file under the name asked for. False when any step failed.
bool WriteFindings(const std::filesystem::path& file, const std::vector<engine::LogRow>& rows);

// Whether the folder --findings writes into exists (checked before long work starts).
bool FindingsFolderExists(const std::filesystem::path& file);

}  // namespace simce::cli
