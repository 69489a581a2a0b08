// SPDX-License-Identifier: Proprietary
#include "cli/Home.h"

#include <system_error>

#include "platform/Platform.h"

namespace simce::cli {

// absolute() needs the current folder only for a relative path. If that lookup fails, the failure
// becomes a CommandFailure with the error's text.
std::filesystem::path HomeFromOption(const std::string& utf8) {
    const std::filesystem::path given = platform::pathFromUtf8(utf8);
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(given, ec);
    if (ec)
        throw CommandFailure("não foi possível usar a pasta \"" + utf8 +
                             "\" de --home: " + "a pasta atual não está mais disponível (" + ec.message() +
                             "); informe o caminho completo.");
    return absolute;
}

}  // namespace simce::cli
