// SPDX-License-Identifier: Proprietary
// The program's folder, the per-user copy of the host settings and case-blind file names.
#include <gtest/gtest.h>

#include <cstdlib>

#include "config/Settings.h"
#include "platform/Platform.h"
#include "support/Files.h"

namespace simce::config {
namespace {

namespace fs = std::filesystem;

const char* const kHostFile =
    "[ZUNK]\r\nAno=2016\r\nTERMINAL_SERVICES= S \r\nCaminho_Base_Dados=C:\\BASE\\\r\n";

struct Folders {
    test::TempDir dir;
    fs::path program = dir.path() / "programa";
    fs::path appData = dir.path() / "appdata";
    fs::path perUser = appData / "Quorvan" / "ZUNK_8";

    Folders() { fs::create_directories(program); }
    std::string appDataText() const { return platform::pathToUtf8(appData); }
};

TEST(LocalizaIni, WithoutPerUserModeTheProgramFolder) {
    Folders f;
    test::WriteFile(f.program / "Zunk.ini", "[ZUNK]\r\nTERMINAL_SERVICES=N\r\n");
    EXPECT_EQ(LocalizaIni("ZUNK.INI", false, f.program, f.appDataText()), f.program);
    EXPECT_FALSE(fs::exists(f.perUser));
    // A per-user mode with no APPDATA has nowhere to put the copy.
    test::WriteFile(f.program / "Zunk.ini", kHostFile);
    EXPECT_EQ(LocalizaIni("ZUNK.INI", false, f.program, ""), f.program);
    EXPECT_EQ(LocalizaIni("ZUNK.INI", false, f.program, "   "), f.program);
    // Only a trimmed "S" turns the mode on.
    test::WriteFile(f.program / "Zunk.ini", "[ZUNK]\r\nTERMINAL_SERVICES=SIM\r\n");
    EXPECT_EQ(LocalizaIni("ZUNK.INI", false, f.program, f.appDataText()), f.program);
}

TEST(LocalizaIni, FirstLookupCopiesThenTheCopyIsUsedAndNeverOverwritten) {
    Folders f;
    test::WriteFile(f.program / "Zunk.ini", kHostFile);  // the installation spells it this way

    const fs::path found = LocalizaIni("ZUNK.INI", false, f.program, f.appDataText());
    EXPECT_EQ(fs::weakly_canonical(found), fs::weakly_canonical(f.perUser));
    const fs::path copy = f.perUser / "ZUNK.INI";
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(test::ReadFile(copy), kHostFile);
#ifndef _WIN32
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
#endif

    // The user's copy now differs; later lookups, forced or not, keep it and read it.
    test::WriteFile(copy, "[ZUNK]\r\nAno=2017\r\nTERMINAL_SERVICES=S\r\n");
    for (bool force : {false, true}) {
        const fs::path again = LocalizaIni("ZUNK.INI", force, f.program, f.appDataText());
        EXPECT_EQ(fs::weakly_canonical(again), fs::weakly_canonical(f.perUser)) << force;
        EXPECT_EQ(HostSettings::load(LocalizaArquivo(again, "zunk.ini")).ano, "2017") << force;
    }
}

TEST(LocalizaIni, AFolderThatCannotBeMadeFallsBackToTheProgramFolder) {
    Folders f;
    test::WriteFile(f.program / "ZUNK.INI", kHostFile);
    test::WriteFile(f.dir.path() / "arquivo", "x");  // a file where a folder would have to be
    const std::string appData = platform::pathToUtf8(f.dir.path() / "arquivo" / "sub");
    EXPECT_EQ(LocalizaIni("ZUNK.INI", false, f.program, appData), f.program);
    EXPECT_EQ(LocalizaIni("ZUNK.INI", true, f.program, appData), f.program);
}

TEST(LocalizaIni, ACopyThatFailsFallsBackToTheProgramFolder) {
    Folders f;
    test::WriteFile(f.program / "ZUNK.INI", kHostFile);
    // Another file asked for that the program folder does not have.
    EXPECT_EQ(LocalizaIni("OUTRO.INI", false, f.program, f.appDataText()), f.program);
    EXPECT_FALSE(fs::exists(f.perUser / "OUTRO.INI"));
}

TEST(LocalizaArquivo, FindsTheFileWhateverTheCaseOfItsName) {
    test::TempDir dir;
    test::WriteFile(dir.path() / "Zunk.ini", "x");
    EXPECT_EQ(LocalizaArquivo(dir.path(), "ZUNK.INI"), dir.path() / "Zunk.ini");
    EXPECT_EQ(LocalizaArquivo(dir.path(), "zunk.ini"), dir.path() / "Zunk.ini");
    EXPECT_EQ(LocalizaArquivo(dir.path(), "Zunk.ini"), dir.path() / "Zunk.ini");
    EXPECT_EQ(LocalizaArquivo(dir.path(), "outro.ini"), dir.path() / "outro.ini");
    EXPECT_EQ(LocalizaArquivo(dir.path() / "nao_existe", "a.ini"), dir.path() / "nao_existe" / "a.ini");
}

TEST(ProgramFolder, ChosenThenSimceHomeThenExecutableFolder) {
    const fs::path exe = fs::path("/opt/simce/bin");
    EXPECT_EQ(ResolveProgramFolder(fs::absolute("casa"), "/outra", exe), fs::absolute("casa"));
    EXPECT_EQ(ResolveProgramFolder("relativa", std::nullopt, exe), fs::absolute("relativa"));
    EXPECT_EQ(ResolveProgramFolder({}, platform::pathToUtf8(fs::absolute("home")), exe),
              fs::absolute("home"));
    EXPECT_EQ(ResolveProgramFolder({}, "  ", exe), exe);
    EXPECT_EQ(ResolveProgramFolder({}, std::nullopt, exe), exe);

    test::TempDir dir;
    SetProgramFolder(dir.path());
    EXPECT_EQ(ProgramFolder(), dir.path());
    // The host settings file as every later read sees it (no per-user mode here).
    test::WriteFile(dir.path() / "ZUNK.INI", "[ZUNK]\r\nAno=2016\r\nTERMINAL_SERVICES=N\r\n");
    EXPECT_EQ(HostSettingsFile(), dir.path() / "ZUNK.INI");
    EXPECT_EQ(HostSettings::load(HostSettingsFile()).ano, "2016");
    SetProgramFolder({});
    if (std::getenv("SIMCE_HOME") == nullptr) {
        EXPECT_EQ(ProgramFolder(), platform::executableFolder());
    }
}

}  // namespace
}  // namespace simce::config
