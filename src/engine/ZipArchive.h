// SPDX-License-Identifier: Proprietary
// The optional zip archive of a run.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace simce::engine {

// Writes a new archive holding the given files under their plain names (replacing nothing: the
// archive must not exist). Returns false and leaves no archive behind when anything fails.
bool WriteZipArchive(const std::filesystem::path& archive, const std::vector<std::filesystem::path>& files,
                     std::string* error = nullptr);

// True when the archive opens and holds every given file under its plain name, with the file's size
// and CRC-32.
bool ZipArchiveHolds(const std::filesystem::path& archive, const std::vector<std::filesystem::path>& files);

}  // namespace simce::engine
