// SPDX-License-Identifier: Proprietary
// The layout file a run is generating; shared by the two halves of GenerationRun.
#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/GenerationRun.h"

namespace simce::engine {

struct GenerationRun::CurrentFile {
    const Layout* layout = nullptr;
    std::string code;
    std::string description;
    std::string tipo;  // code + " - " + description, as the log names the file
    std::string fileName;
    std::filesystem::path path;
    std::filesystem::path partial;  // where the file is written until it is whole
    FileStatus status = FileStatus::Preenchendo;
    std::unique_ptr<LayoutFile> file;
    std::size_t statusIndex = 0;
    std::string lastLine;
    long records = 0;
    std::array<double, 3> totals{};
    int sequence = 1;
    Record record;
    bool recordOpen = false;
    // Findings of the record being built, logged once its line is written.
    struct Pending {
        Finding finding;
        ValidationLog::Kind kind = ValidationLog::Kind::Erro;
    };
    std::vector<Pending> pending;
    bool oficioWritten = false;
    RunStore store;  // the layout's scratch entries
    std::chrono::steady_clock::time_point lastProgress;
};

}  // namespace simce::engine
