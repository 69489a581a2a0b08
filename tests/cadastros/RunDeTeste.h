// SPDX-License-Identifier: Proprietary
// What the end-to-end tests of the registration data need around a generation run: an observer that
// keeps the run's messages and answers no, and the text of the file a run wrote, found by its prefix.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/RunObserver.h"
#include "support/Files.h"

namespace simce::test {

class Silencioso : public engine::RunObserver {
  public:
    std::string mensagens;
    void message(engine::MessageKind, std::string_view, std::string_view texto) override {
        mensagens += std::string(texto) + "\n";
    }
    bool ask(std::string_view, std::string_view) override { return false; }
};

// The text of the first file of `pasta` whose name begins with `prefixo`; empty when there is none.
inline std::string arquivoQueComeca(const std::filesystem::path& pasta, const std::string& prefixo) {
    for (const auto& e : std::filesystem::directory_iterator(pasta))
        if (e.path().filename().string().rfind(prefixo, 0) == 0) return ReadFile(e.path());
    return {};
}

}  // namespace simce::test
