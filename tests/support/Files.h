// SPDX-License-Identifier: Proprietary
// The file helpers every test uses: a temporary folder, and reading and writing a whole file.
// Standard C++ and the platform module only, so that the tests of the base modules can use them.
//
//   simce::test::TempDir dir;                        // removed with its content at the end
//   simce::test::WriteFile(dir / "Zunk.ini", "[ZUNK]\r\n");
//   EXPECT_EQ(simce::test::ReadFile(dir / "Zunk.ini"), "[ZUNK]\r\n");
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace simce::test {

// A new, empty folder under the system's temporary folder; removed with everything in it when
// the object is destroyed.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A path inside the folder; `name` is UTF-8.
    std::filesystem::path operator/(std::string_view name) const;

  private:
    std::filesystem::path path_;
};

// The whole content of a file as bytes ("" when it cannot be read).
std::string ReadFile(const std::filesystem::path& file);

// Replaces the file's content with `bytes` exactly (no line-end translation); throws when the
// file cannot be written, so that a test never goes on with a fixture that is not there.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// How many entries (files, folders, links) a folder holds, not counting those of its subfolders.
int EntriesIn(const std::filesystem::path& folder);

// The lines of `bytes` split at CR LF (a last line without a break counts too). A bare CR or LF
// is not a break: it is dropped and counted in `bareBreaks`.
std::vector<std::string> CrLfLines(const std::string& bytes, int* bareBreaks = nullptr);

// Where two long texts first differ, with a little of each around it: for the message of a
// comparison of whole files.
std::string FirstDifference(const std::string& a, const std::string& b);

}  // namespace simce::test
