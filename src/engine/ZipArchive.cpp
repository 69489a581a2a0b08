// SPDX-License-Identifier: Proprietary
#include "engine/ZipArchive.h"

#include <zip.h>

#include <array>
#include <cstdint>
#include <fstream>

#include "platform/Platform.h"

namespace simce::engine {

namespace fs = std::filesystem;

namespace {

// The table is filled once, on first use, and C++ makes that initialization run only once even
// across threads. `ok` reports only whether the file opened; an empty file gives a CRC of 0.
std::uint32_t fileCrc32(const fs::path& file, bool& ok) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::ifstream in(file, std::ios::binary);
    ok = static_cast<bool>(in);
    // The register starts with all bits set and the result is inverted, as CRC-32 requires, so the
    // value can be compared with the CRC stored in a zip entry.
    std::uint32_t crc = 0xFFFFFFFFu;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        // gcount covers the last, partial read, which also sets the stream's failure state and so
        // ends the loop.
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            crc = table[(crc ^ static_cast<unsigned char>(buffer[i])) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace

bool WriteZipArchive(const fs::path& archive, const std::vector<fs::path>& files, std::string* error) {
    // The lambda is used only after zip_open has created the archive, so the half-written file is
    // removed. An error in the removal itself is ignored.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        std::error_code ec;
        fs::remove(archive, ec);
        return false;
    };
    std::error_code ec;
    // When the existence check itself fails, the code is ignored and the archive is taken as
    // absent.
    if (fs::exists(archive, ec)) {
        if (error) *error = "o arquivo já existe";
        return false;
    }
    int code = 0;
    // ZIP_EXCL makes the open fail if a file with that name appears between the check above and
    // this call.
    zip_t* zip = zip_open(platform::pathToUtf8(archive).c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (zip == nullptr) {
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        std::string why = zip_error_strerror(&err);
        zip_error_fini(&err);
        if (error) *error = why;
        // Nothing was created yet, so there is nothing to remove.
        return false;
    }
    for (const fs::path& file : files) {
        // Start 0 and length -1 take the whole file. libzip reads the data when the archive is
        // closed, so a file that cannot be read fails at zip_close.
        zip_source_t* source = zip_source_file(zip, platform::pathToUtf8(file).c_str(), 0, -1);
        if (source == nullptr) {
            std::string why = zip_strerror(zip);
            zip_discard(zip);
            return fail(why);
        }
        const std::string name = platform::pathToUtf8(file.filename());
        // Only the file name is stored, so two paths with the same name collide, and
        // ZIP_FL_OVERWRITE lets the later one replace the earlier entry.
        zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE);
        if (index < 0) {
            std::string why = zip_strerror(zip);
            // A source that zip_file_add rejected still belongs to the caller and must be freed
            // here.
            zip_source_free(source);
            zip_discard(zip);
            return fail(why);
        }
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    // The archive is written by zip_close. When it fails, the handle stays open, so it is
    // discarded before the partial file is removed.
    if (zip_close(zip) != 0) {
        std::string why = zip_strerror(zip);
        zip_discard(zip);
        return fail(why);
    }
    return true;
}

bool ZipArchiveHolds(const fs::path& archive, const std::vector<fs::path>& files) {
    int code = 0;
    // ZIP_CHECKCONS asks libzip to check the archive's consistency as it opens, so a damaged
    // archive fails here.
    zip_t* zip = zip_open(platform::pathToUtf8(archive).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (zip == nullptr) return false;
    bool holds = true;
    for (const fs::path& file : files) {
        zip_stat_t st;
        zip_stat_init(&st);
        const std::string name = platform::pathToUtf8(file.filename());
        std::error_code ec;
        const auto size = fs::file_size(file, ec);
        bool readable = false;
        // The CRC is computed only when the file's size could be read.
        const std::uint32_t crc = ec ? 0 : fileCrc32(file, readable);
        // The first mismatch, or a file that cannot be read, ends the check. An empty list of
        // files holds as soon as the archive opens.
        if (ec || !readable || zip_stat(zip, name.c_str(), 0, &st) != 0 || st.size != size || st.crc != crc) {
            holds = false;
            break;
        }
    }
    zip_discard(zip);
    return holds;
}

}  // namespace simce::engine
