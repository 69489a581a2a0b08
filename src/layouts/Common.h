// SPDX-License-Identifier: Proprietary
// Small helpers shared by the layout families.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace simce::layouts {

// The integer value of a code in decimal ("0012" -> "12"), or nothing when the trimmed text is not
// made of digits only (an empty text included).
std::optional<std::string> IntegerText(std::string_view text);

}  // namespace simce::layouts
