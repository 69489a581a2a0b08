// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include <set>

#include "funcoes/Funcoes.h"
#include "support/Files.h"

namespace simce {
namespace {

namespace fs = std::filesystem;

// Lists every entry of the folder, folders and links included, so a test sees exactly what
// ApagaArquivos left behind.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// Only LF ends a line, and text after the last LF counts as one more line: "a\r\nb" gives 2,
// "\n\n" gives 2 and "" gives 0.
TEST(ContaLinhas, LineEndsAndTheLastLine) {
    test::TempDir dir;
    const std::pair<std::string, long> cases[] = {
        {"", 0},           {"a", 1},  {"a\n", 1},  {"a\r\n", 1}, {"a\r\nb", 2}, {"a\nb\n", 2},
        {"a\r\nb\r\n", 2}, {"\n", 1}, {"\n\n", 2}, {"a\rb", 1},  // a lone CR does not end a line
    };
    int i = 0;
    for (const auto& [content, lines] : cases) {
        const fs::path file = dir.path() / ("f" + std::to_string(i++) + ".txt");
        test::WriteFile(file, content);
        EXPECT_EQ(ContaLinhas(file), lines) << testing::PrintToString(content);
    }
    // A missing file counts 0 lines rather than failing.
    EXPECT_EQ(ContaLinhas(dir.path() / "missing.txt"), 0);
    EXPECT_EQ(ContaLinhas(dir.path()), 0);  // a folder is no text file
}

TEST(ContaLinhas, LongFileAcrossReadBuffers) {
    test::TempDir dir;
    std::string content;
    for (int i = 0; i < 100000; ++i)
        content += "\"101\",\"072\",201601\r\n";
    content += "last";
    test::WriteFile(dir.path() / "big.txt", content);
    EXPECT_EQ(ContaLinhas(dir.path() / "big.txt"), 100001);
}

TEST(ApagaArquivos, DeletesMatchingOrdinaryFilesOnly) {
    test::TempDir dir;
    const fs::path d = dir.path();
    for (const char* name :
         {"GE201601.BAS", "ge201602.bas", "NE201601.DCD", ".oculto.BAS", "keep.TXT", "GE2016.BAK"})
        test::WriteFile(d / name, "x");
    fs::create_directory(d / "pasta.BAS");
    std::error_code ec;
    // Making a link can fail where the system does not allow it, so the link is expected to
    // survive only when it was made.
    fs::create_symlink(d / "keep.TXT", d / "link.BAS", ec);
    const bool haveLink = !ec;

    EXPECT_EQ(ApagaArquivos(d / "*.BAS"), 2);  // both spellings of the extension
    std::set<std::string> expected = {"NE201601.DCD", ".oculto.BAS", "keep.TXT", "GE2016.BAK", "pasta.BAS"};
    if (haveLink) expected.insert("link.BAS");
    EXPECT_EQ(namesIn(d), expected);

    // Each "?" takes one character, so six of them match "201601".
    EXPECT_EQ(ApagaArquivos(d / "NE??????.DCD"), 1);
    EXPECT_EQ(ApagaArquivos(d / "GE?.BAK"), 0);   // "?" is exactly one character
    EXPECT_EQ(ApagaArquivos(d / "keep.txt"), 1);  // no wildcard: that file
    EXPECT_EQ(ApagaArquivos(d / "nothing*.xyz"), 0);
    // A folder that does not exist yields 0 deletions, not an error.
    EXPECT_EQ(ApagaArquivos(d / "missing" / "*.*"), 0);
}

// "*.*" also takes a name with no dot and a name with non-ASCII letters.
TEST(ApagaArquivos, StarDotStarTakesFilesWithoutExtension) {
    test::TempDir dir;
    for (const char* name : {"SEMEXT", "A.B", "ação.txt"})
        test::WriteFile(dir.path() / name, "x");
    EXPECT_EQ(ApagaArquivos(dir.path() / "*.*"), 3);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace simce
