// SPDX-License-Identifier: Proprietary
// A fresh empty folder under the system's temporary folder, removed with its content at the end
// of the test. Shared by the tests of funcoes, config and platform.
#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace simce::test {

class PastaTemporaria {
  public:
    PastaTemporaria() {
        std::random_device seed;
        std::mt19937_64 rng(seed());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto candidate =
                std::filesystem::temp_directory_path() / ("simce-test-" + std::to_string(rng()));
            std::error_code ec;
            if (std::filesystem::create_directory(candidate, ec)) {
                path_ = candidate;
                return;
            }
        }
        throw std::runtime_error("no temporary folder could be created");
    }
    ~PastaTemporaria() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace simce::test
