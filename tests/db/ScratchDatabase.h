// SPDX-License-Identifier: Proprietary
// A fresh embedded database in a temporary folder, removed again at the end of the test.
#pragma once

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "db/Database.h"

namespace simce::db::testing {

class ScratchFolder {
  public:
    ScratchFolder() {
        std::random_device random;
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("simce-db-test-" + std::to_string(stamp) + "-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Embedded connection parameters for a file of the scratch folder. The embedded engine checks no
// password, so none is given.
inline ConnectionParams embeddedParams(const std::filesystem::path& file, std::string charset = "WIN1252") {
    ConnectionParams params;
    params.database = file.string();
    params.charset = std::move(charset);
    return params;
}

}  // namespace simce::db::testing
