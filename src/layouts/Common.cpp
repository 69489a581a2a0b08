// SPDX-License-Identifier: Proprietary
#include "layouts/Common.h"

#include "funcoes/Funcoes.h"

namespace simce::layouts {

std::optional<std::string> IntegerText(std::string_view text) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed.size() > 18) return std::nullopt;
    for (char c : trimmed)
        if (c < '0' || c > '9') return std::nullopt;
    const auto first = trimmed.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : trimmed.substr(first);
}

}  // namespace simce::layouts
