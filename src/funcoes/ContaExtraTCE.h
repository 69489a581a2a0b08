// SPDX-License-Identifier: Proprietary
// The court's code of an extra-budget account. Some accounts of the accounting plan are reported
// under fixed codes of the court whatever code is stored for them.
#pragma once

#include <string>
#include <string_view>

namespace simce {

// `code`: the court code stored for the account; `state`: the state whose court receives the files
// ("CE"); `year`: the year of the unpaid commitments, empty when the layout has none.
// Callers keep the digits of the result and fill them to the layout's width.
std::string ContaExtraTCE(std::string_view code, std::string_view state, std::string_view year);

}  // namespace simce
