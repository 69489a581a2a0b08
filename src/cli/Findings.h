// SPDX-License-Identifier: Proprietary
// Findings on the command line: the list printed after a command and the --findings CSV, the same
// for every command that produces findings.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ValidationLog.h"
#include "platform/Platform.h"

namespace simce::cli {

// Prints "Achados (N):" and the first findings (the complete list goes to --findings).
void PrintFindings(std::ostream& out, const std::vector<engine::LogRow>& findings);
void PrintFindings(std::ostream& out, const engine::LogTable& findings);
// The same from the first findings of `total` ones (findings that were not kept).
void PrintFindings(std::ostream& out, const std::vector<engine::LogRow>& first, std::size_t total);
// How many findings PrintFindings lists.
inline constexpr std::size_t kFindingsShown = 40;

// The --findings CSV written as findings come: each row goes to a temporary file beside `file`, which
// finish() renames over it, so that a failed write leaves no cut file under the name asked for.
class FindingsCsv {
  public:
    explicit FindingsCsv(const std::filesystem::path& file);
    void add(const engine::LogRowView& row);
    void add(const engine::LogRow& row);
    // False when any step failed.
    bool finish();

  private:
    platform::AtomicFileWriter file_;
    std::string line_;
};

// Writes the findings as CSV (FindingsCsv). False when any step failed.
bool WriteFindings(const std::filesystem::path& file, const std::vector<engine::LogRow>& rows);
bool WriteFindings(const std::filesystem::path& file, const engine::LogTable& rows);

// Whether the folder --findings writes into exists (checked before long work starts).
bool FindingsFolderExists(const std::filesystem::path& file);

}  // namespace simce::cli
