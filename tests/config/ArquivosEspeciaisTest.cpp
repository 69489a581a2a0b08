// SPDX-License-Identifier: Proprietary
// Settings files that are no regular file, settings written twice in a file, and settings writes
// that fail.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "config/Settings.h"
#include "platform/FileKinds.h"
#include "platform/Platform.h"
#include "support/Files.h"

namespace simce::config {
namespace {

namespace fs = std::filesystem;

// Runs the same load for each entry of test::kFileKinds; the expected result depends only on the
// entry's problem: None reads the value, Missing loads as empty without error, and any other
// problem fails with the file name in the message.
TEST(IniFile, OnlyRegularFilesAreRead) {
    for (const auto& c : test::kFileKinds) {
        SCOPED_TRACE(c.name);
        // A fresh temporary folder for each kind keeps a file left by one case from changing the
        // next.
        test::TempDir dir;
        test::makeFileOfKind(dir.path() / "SIMCE.ini", c.kind, "[CONEXAO]\r\nUsuario=ana\r\n");
        // ConnectionSettings::load takes a lookup for environment variables; this one answers
        // none, so the user name can only come from the file.
        const auto noEnvironment = [](const std::string&) { return std::optional<std::string>(); };
        // Neither a FIFO nor /dev/zero may hold the reader: it runs apart and is given a few seconds.
        auto pending = std::async(std::launch::async, [&] {
            IniFile ini;
            const platform::FileOutcome outcome = ini.load(dir.path() / "SIMCE.ini");
            return std::make_pair(outcome, ini.value("CONEXAO", "Usuario", "-"));
        });
        // Ten seconds is the limit the read must meet; a load that blocks on the special file
        // fails this assertion.
        ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        const auto [outcome, usuario] = pending.get();
        const bool read = c.problem == platform::ReadProblem::None;
        const bool missing = c.problem == platform::ReadProblem::Missing;
        // A missing file counts as success, so the outcome is ok for both None and Missing; the
        // error text is printed only when the check fails.
        EXPECT_EQ(outcome.ok(), read || missing) << outcome.error;
        // "-" is the fallback, so it proves the key was not read; only a regular file yields
        // "ana".
        EXPECT_EQ(usuario, read ? "ana" : "-");
        // Any failure other than a missing file must name the file in its message.
        if (!read && !missing) {
            EXPECT_NE(outcome.error.find("SIMCE.ini"), std::string::npos) << outcome.error;
        }
        // The account reader goes on with the defaults.
        EXPECT_EQ(ConnectionSettings::load(dir.path(), noEnvironment).user, read ? "ana" : "");
    }
}

// Section and key names match without regard to case, and blanks inside the brackets are ignored;
// the first occurrence wins and a later copy of a section is not merged into the first.
TEST(IniFile, TheFirstOfARepeatedSectionOrKeyWins) {
    struct Case {
        const char* name;
        const char* text;
        const char* section;
        const char* key;
        const char* expected;  // "-" when the key must read as absent
    };
    // For example, "key only in the repeated section" expects "-" for DLL because DLL appears only
    // under the second [ZUNK], which lookups never reach.
    const Case cases[] = {
        {"repeated key", "[ZUNK]\r\nAno=2016\r\nAno=2017\r\n", "ZUNK", "Ano", "2016"},
        {"repeated key in another case", "[ZUNK]\r\nANO=2016\r\nano=2017\r\n", "zunk", "Ano", "2016"},
        {"repeated empty key", "[ZUNK]\r\nAno=\r\nAno=2017\r\n", "ZUNK", "Ano", ""},
        {"repeated section", "[ZUNK]\r\nAno=2016\r\n[X]\r\nA=1\r\n[ZUNK]\r\nAno=2017\r\n", "ZUNK", "Ano",
         "2016"},
        {"repeated section in another case", "[ZUNK]\r\nAno=2016\r\n[zunk]\r\nAno=2017\r\n", "ZUNK", "Ano",
         "2016"},
        {"repeated section with blanks", "[ZUNK]\r\nAno=2016\r\n[ ZUNK ]\r\nAno=2017\r\n", "ZUNK", "Ano",
         "2016"},
        {"key only in the repeated section", "[ZUNK]\r\nAno=2016\r\n[ZUNK]\r\nDLL=x.dll\r\n", "ZUNK", "DLL",
         "-"},
        {"other sections are unaffected", "[ZUNK]\r\nAno=2016\r\n[ZUNK]\r\nA=1\r\n[X]\r\nA=2\r\n", "X", "A",
         "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        test::WriteFile(dir.path() / "x.ini", c.text);
        IniFile ini;
        ASSERT_TRUE(ini.load(dir.path() / "x.ini"));
        EXPECT_EQ(ini.value(c.section, c.key, "-"), c.expected);
        // has() must agree with value(): a key is present exactly when it does not read as the "-"
        // fallback, including the empty value in "repeated empty key".
        EXPECT_EQ(ini.has(c.section, c.key), std::string(c.expected) != "-");
        // Saved untouched and read again, the file reads the same.
        ASSERT_TRUE(ini.save(dir.path() / "x.ini"));
        // A fresh IniFile reads the saved bytes, so the first-wins rule must also hold for the
        // save's own output.
        IniFile again;
        ASSERT_TRUE(again.load(dir.path() / "x.ini"));
        EXPECT_EQ(again.value(c.section, c.key, "-"), c.expected);
    }
}

// setInt on a repeated key rewrites only its first line; the duplicate line, the later [TCMCE]
// section and its keys stay, and the expected bytes show the save putting two empty lines before
// the repeated header.
TEST(IniFile, WritingARepeatedKeyChangesTheFirstAndKeepsTheRest) {
    test::TempDir dir;
    const fs::path file = dir.path() / "x.ini";
    test::WriteFile(file,
                    "[TCMCE]\r\nREFERENCIA=1\r\nREFERENCIA=2\r\n[TCMCE]\r\nREFERENCIA=3\r\nOUTRA=x\r\n");
    IniFile ini;
    ASSERT_TRUE(ini.load(file));
    ini.setInt("TCMCE", "REFERENCIA", 7);
    ASSERT_TRUE(ini.save(file));
    EXPECT_EQ(test::ReadFile(file),
              "[TCMCE]\r\nREFERENCIA=7\r\nREFERENCIA=2\r\n\r\n\r\n[TCMCE]\r\nREFERENCIA=3\r\nOUTRA=x\r\n");
    IniFile again;
    ASSERT_TRUE(again.load(file));
    // Reading back gives 7, not 2 or 3, by the first-wins rule.
    EXPECT_EQ(again.intValue("TCMCE", "REFERENCIA", -1), 7);
}

// A settings file whose keys the user set elsewhere, which no failed save may lose.
constexpr const char* kParametros =
    "[TCMCE]\r\nBLOCO_NOTAS=C:\\Windows\\notepad.exe\r\nCAMINHOFOLHA=C:\\FOLHA\\\r\nCheckORC=0\r\nREFERENCIA="
    "3\r\n";

// For each of the three saves and each of four write steps, forces a failure at that step, then
// checks that the file is byte for byte the original and that the folder holds only that one
// entry.
TEST(ModuleSettings, AFailedSaveLeavesTheFileAndSaysWhy) {
    using platform::testing::WriteStep;
    using Save = platform::FileOutcome (ModuleSettings::*)(const fs::path&) const;
    // Each save is a pointer to a const member function, so one loop can call every save the same
    // way through (s.*save)(file).
    const std::pair<const char*, Save> saves[] = {
        {"generation keys", &ModuleSettings::saveGenerationKeys},
        {"editor", &ModuleSettings::saveBlocoNotas},
        {"payroll folder", &ModuleSettings::saveCaminhoFolha},
    };
    for (const auto& [name, save] : saves) {
        // The steps run in the order Create, Write, Flush, Rename; the trace shows each step as
        // its integer value.
        for (WriteStep step : {WriteStep::Create, WriteStep::Write, WriteStep::Flush, WriteStep::Rename}) {
            SCOPED_TRACE(std::string(name) + " failing at step " + std::to_string(static_cast<int>(step)));
            test::TempDir dir;
            const fs::path file = dir.path() / "TCMCEPARAM.ini";
            test::WriteFile(file, kParametros);
            ModuleSettings s = ModuleSettings::load(file);
            // Every field the three saves could write is changed, so whichever save runs has new
            // content to write.
            s.referencia = 5;
            s.blocoNotas = "/usr/bin/editor";
            s.caminhoFolha = "/folha/";
            s.setCheck("ORC", true);
            // failWritesAt sets a switch that later writes obey; it is reset to None right after
            // the call so writes in later cases and tests succeed.
            platform::testing::failWritesAt(step);
            const platform::FileOutcome outcome = (s.*save)(file);
            platform::testing::failWritesAt(WriteStep::None);
            EXPECT_FALSE(outcome.ok());
            EXPECT_NE(outcome.error.find("TCMCEPARAM.ini"), std::string::npos) << outcome.error;
            EXPECT_EQ(test::ReadFile(file), kParametros);
            // One entry means no temporary or leftover file stays beside the settings file.
            EXPECT_EQ(test::EntriesIn(dir.path()), 1);
        }
    }
}

// Regular and missing files are skipped; for every other kind a save must fail, name the file and
// leave the entry with the same type.
TEST(ModuleSettings, ASettingsFileThatIsNoRegularFileIsNeverReplaced) {
    for (const auto& c : test::kFileKinds) {
        if (c.problem == platform::ReadProblem::None || c.problem == platform::ReadProblem::Missing) continue;
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path file = dir.path() / "TCMCEPARAM.ini";
        test::makeFileOfKind(file, c.kind, kParametros);
        // symlink_status looks at a link itself rather than its target, so a link replaced by a
        // regular file would show as a changed type.
        const fs::file_type type = fs::symlink_status(file).type();
        ModuleSettings s;
        s.referencia = 5;
        const platform::FileOutcome outcome = s.saveGenerationKeys(file);
        EXPECT_FALSE(outcome.ok());
        EXPECT_NE(outcome.error.find("TCMCEPARAM.ini"), std::string::npos) << outcome.error;
        EXPECT_EQ(fs::symlink_status(file).type(), type) << "replaced";
        // A TooLarge file must keep its kMaxFileBytes + 1 bytes, so the save neither truncated nor
        // rewrote it.
        if (c.kind == test::FileKind::TooLarge) {
            EXPECT_EQ(fs::file_size(file), platform::kMaxFileBytes + 1);
        }
    }
}

// A successful save writes REFERENCIA but keeps the keys it did not touch and the file's
// permission bits, and leaves no extra entry in the folder.
TEST(ModuleSettings, ASuccessfulSaveReplacesTheFileWhole) {
    test::TempDir dir;
    const fs::path file = dir.path() / "TCMCEPARAM.ini";
    test::WriteFile(file, kParametros);
    // Owner read/write plus group read is an uncommon set, so the check after the save shows the
    // permissions carried over to the replacement file.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ModuleSettings s = ModuleSettings::load(file);
    s.referencia = 5;
    ASSERT_TRUE(s.saveGenerationKeys(file).ok());
    const ModuleSettings again = ModuleSettings::load(file);
    EXPECT_EQ(again.referencia, 5);
    EXPECT_EQ(again.blocoNotas, "C:\\Windows\\notepad.exe");
    EXPECT_EQ(again.caminhoFolha, "C:\\FOLHA\\");
    // CheckORC=0 from kParametros still reads false after the save.
    EXPECT_FALSE(again.check("ORC"));
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(test::EntriesIn(dir.path()), 1);
}

}  // namespace
}  // namespace simce::config
