// SPDX-License-Identifier: Proprietary
// Files of every kind a reader may be handed by name: the table the readers of platform, config and
// datapacket are tested over.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/Platform.h"
#include "support/Files.h"

namespace simce::test {

enum class FileKind { Regular, LinkToRegular, Fifo, LinkToDevZero, Directory, TooLarge, Missing };

struct FileKindCase {
    const char* name;
    FileKind kind;
    platform::ReadProblem problem;  // what reading it must report
};

inline constexpr FileKindCase kFileKinds[] = {
    {"regular file", FileKind::Regular, platform::ReadProblem::None},
    {"link to a regular file", FileKind::LinkToRegular, platform::ReadProblem::None},
    {"FIFO", FileKind::Fifo, platform::ReadProblem::NotRegular},
    {"link to /dev/zero", FileKind::LinkToDevZero, platform::ReadProblem::NotRegular},
    {"folder", FileKind::Directory, platform::ReadProblem::NotRegular},
    {"over the size limit", FileKind::TooLarge, platform::ReadProblem::TooLarge},
    {"missing", FileKind::Missing, platform::ReadProblem::Missing},
};

// Makes `path` a file of `kind`; the regular kinds (and the target of the link) hold `content`.
inline void makeFileOfKind(const std::filesystem::path& path, FileKind kind, const std::string& content) {
    namespace fs = std::filesystem;
    const auto write = [&](const fs::path& file) { WriteFile(file, content); };
    switch (kind) {
        case FileKind::Regular:
            write(path);
            break;
        case FileKind::LinkToRegular: {
            const fs::path target = path.parent_path() / ("alvo-de-" + path.filename().string());
            write(target);
            fs::create_symlink(target, path);
            break;
        }
        case FileKind::Fifo:
            if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
            break;
        case FileKind::LinkToDevZero:
            fs::create_symlink("/dev/zero", path);
            break;
        case FileKind::Directory:
            fs::create_directory(path);
            break;
        case FileKind::TooLarge:
            // Sparse: no disk space is used for the hole.
            write(path);
            fs::resize_file(path, platform::kMaxFileBytes + 1);
            break;
        case FileKind::Missing:
            break;
    }
}

}  // namespace simce::test
