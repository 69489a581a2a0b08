// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include "engine/FileStatusList.h"
#include "engine/SideTables.h"
#include "engine/ZipArchive.h"
#include "support/TestSupport.h"

using namespace simce::engine;
namespace fs = std::filesystem;

// Two files, one of them 100000 bytes, are archived. ZipArchiveHolds must then notice a content
// change of the same size, a file missing from the archive, and an archive that does not exist. A
// second WriteZipArchive over an existing archive must fail.
TEST(ZipArchive, HoldsExactlyTheFilesItWasGivenAndNoticesChanges) {
    simce::test::TempDir dir;
    const fs::path a = dir.path() / "GE202601.BAS", b = dir.path() / "NE202601.DCD";
    simce::test::WriteFile(a, "\"101\",\"057\"\r\n");
    simce::test::WriteFile(b, std::string(100000, 'x'));
    const fs::path zip = dir.path() / "057202601P000001.zip";
    std::string error;
    // On failure the error out-parameter is printed with the assertion.
    ASSERT_TRUE(WriteZipArchive(zip, {a, b}, &error)) << error;
    EXPECT_TRUE(ZipArchiveHolds(zip, {a, b}));
    EXPECT_FALSE(WriteZipArchive(zip, {a}, &error)) << "an existing archive is never replaced here";
    // The new content has the same length as the old, so only a comparison of content, not of
    // size, can tell the difference.
    simce::test::WriteFile(b, std::string(100000, 'y'));
    EXPECT_FALSE(ZipArchiveHolds(zip, {a, b})) << "same size, other content";
    const fs::path c = dir.path() / "XC202601.BAS";
    simce::test::WriteFile(c, "1");
    EXPECT_FALSE(ZipArchiveHolds(zip, {a, c})) << "a file that is not in the archive";
    EXPECT_FALSE(ZipArchiveHolds(dir.path() / "none.zip", {a}));
}

// Writing an archive that names a file which does not exist must fail and leave nothing at the
// target path. The error argument is omitted here, so it is optional.
TEST(ZipArchive, AMissingFileLeavesNoArchive) {
    simce::test::TempDir dir;
    const fs::path zip = dir.path() / "x.zip";
    EXPECT_FALSE(WriteZipArchive(zip, {dir.path() / "missing.BAS"}));
    EXPECT_FALSE(fs::exists(zip));
}

// The size is divided by 1024 and printed with a decimal comma, at most two decimals and no
// trailing zeros: 1536 gives 1,5; 1000/1024 = 0.977 gives 0,98; 1048586/1024 = 1024.0098 gives
// 1024,01.
TEST(FileStatusList, SizeInKilobytes) {
    struct Case {
        std::uintmax_t bytes;
        const char* text;
    };
    const Case cases[] = {
        {1536, "1,5 Kb"}, {2048, "2 Kb"}, {0, "0 Kb"}, {1000, "0,98 Kb"}, {1024 * 1024 + 10, "1024,01 Kb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormataTamanhoKb(c.bytes), c.text) << c.bytes;
}

// Rows are given out of order and travel through OficioPacket, XML and OficioRows. They come back
// sorted by code and then by order: "101", then "612" order 1, then "612" order 2. Every field
// survives, including the double value and the accented description.
TEST(SideTables, CoverLetterRowsComeBackInCodeAndOrderSequence) {
    std::vector<OficioRow> rows = {
        {"612", 2, "DCD", "LQ202601.DCD", "LIQUIDAÇÕES", 10, 20.5, "Folha"},
        {"101", 1, "BAS", "GE202601.BAS", "GESTORES", 3, 0, ""},
        {"612", 1, "DCD", "LQ202601.DCD", "LIQUIDAÇÕES", 10, 1234.5678, "Total"},
    };
    auto packet = simce::datapacket::DataPacket::fromXml(OficioPacket(rows).toXml());
    ASSERT_TRUE(packet);
    auto back = OficioRows(*packet);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].codigo, "101");
    EXPECT_EQ(back[1].codigo, "612");
    EXPECT_EQ(back[1].ordem, 1);
    EXPECT_DOUBLE_EQ(back[1].valor, 1234.5678);
    EXPECT_EQ(back[1].obs, "Total");
    EXPECT_EQ(back[2].ordem, 2);
    EXPECT_EQ(back[2].descricao, "LIQUIDAÇÕES");
    EXPECT_EQ(back[2].linhas, 10);

    // The label packet makes the same round trip; the list text must come back with its inner run
    // of spaces unchanged.
    auto labels = simce::datapacket::DataPacket::fromXml(
        EtiquetaPacket({{"GE.BAS   NE.DCD", "Município de X", "PREFEITURA", "Janeiro/2026", "b", "Ass.: Y"}})
            .toXml());
    ASSERT_TRUE(labels);
    ASSERT_EQ(EtiquetaRows(*labels).size(), 1u);
    EXPECT_EQ(EtiquetaRows(*labels)[0].lista, "GE.BAS   NE.DCD");
}
