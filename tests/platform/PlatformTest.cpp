// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "funcoes/PastaTemporaria.h"
#include "platform/Platform.h"

namespace simce::platform {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

TEST(Platform, ExecutableFolderHoldsThisTest) {
    const fs::path folder = executableFolder();
    EXPECT_TRUE(folder.is_absolute());
    bool found = false;
    for (const auto& e : fs::directory_iterator(folder))
        found = found || e.path().stem() == "test_platform";
    EXPECT_TRUE(found) << folder;
}

TEST(Platform, EnvironmentMatchesTheProcessEnvironment) {
    for (const char* name : {"PATH", "HOME", "SIMCE_HOME", "APPDATA"}) {
        const char* expected = std::getenv(name);
        const auto value = environment(name);
        ASSERT_EQ(value.has_value(), expected != nullptr) << name;
        if (expected) {
            EXPECT_EQ(*value, expected) << name;
        }
    }
    EXPECT_FALSE(environment("SIMCE_VARIAVEL_QUE_NAO_EXISTE_7f3a").has_value());
}

TEST(Platform, Utf8PathsRoundTripAndNameRealFiles) {
    const std::string name = "São João – ação €.txt";
    EXPECT_EQ(pathToUtf8(pathFromUtf8(name)), name);
    EXPECT_EQ(pathToUtf8(pathFromUtf8("pasta/" + name).filename()), name);

    test::PastaTemporaria dir;
    writeFile(dir.path() / pathFromUtf8(name), "x");
    int seen = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        seen += pathToUtf8(e.path().filename()) == name;
    EXPECT_EQ(seen, 1);

    std::FILE* f = openFile(dir.path() / pathFromUtf8(name), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fgetc(f), 'x');
    std::fclose(f);
    EXPECT_EQ(openFile(dir.path() / "nao" / "existe.txt", "wb"), nullptr);
}

TEST(Platform, RestrictToOwner) {
    test::PastaTemporaria dir;
    const fs::path file = dir.path() / "LOG_ERROS.XML";
    writeFile(file, "<x/>");
    EXPECT_TRUE(restrictToOwner(file));
#ifndef _WIN32
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
#endif
    EXPECT_FALSE(restrictToOwner(dir.path() / "nao_existe.xml"));
}

#ifndef _WIN32
TEST(Platform, ExecutableFiles) {
    test::PastaTemporaria dir;
    const fs::path plain = dir.path() / "texto.txt";
    writeFile(plain, "x");
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                    fs::perm_options::replace);
    EXPECT_FALSE(isExecutableFile(plain));
    fs::permissions(plain, fs::perms::owner_exec, fs::perm_options::add);
    EXPECT_TRUE(isExecutableFile(plain));
    EXPECT_FALSE(isExecutableFile(dir.path()));
    EXPECT_FALSE(isExecutableFile(dir.path() / "nao_existe"));
}

// The arguments reach the program one by one, with no shell reading them on the way.
TEST(Platform, StartProgramPassesArgumentsVerbatim) {
    test::PastaTemporaria dir;
    const fs::path script = dir.path() / "eco";
    writeFile(script,
              "#!/bin/sh\n"
              "out=\"$1\"; shift\n"
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\n"
              "mv \"$out.tmp\" \"$out\"\n");
    fs::permissions(script, fs::perms::owner_all, fs::perm_options::replace);
    const fs::path out = dir.path() / "saida.txt";
    const std::vector<std::string> args = {"com espaço", "\"aspas\"", "$HOME", "a;b",
                                           "$(false)",   "*",         "",      "C:\\Arquivos\\GE201601.BAS"};
    std::vector<std::string> all = {pathToUtf8(out)};
    all.insert(all.end(), args.begin(), args.end());
    ASSERT_TRUE(startProgram(script, all));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(out)) << "the program did not run";
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    EXPECT_EQ(lines, args);
}

TEST(Platform, StartProgramRefusesWhatItCannotRunSafely) {
    test::PastaTemporaria dir;
    const fs::path plain = dir.path() / "texto.txt";
    writeFile(plain, "x");
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    EXPECT_FALSE(startProgram(plain, {}));                      // not executable
    EXPECT_FALSE(startProgram(dir.path() / "nao_existe", {}));  // missing
    EXPECT_FALSE(startProgram("sh", {"-c", "true"}));           // relative: no search path
    EXPECT_FALSE(startProgram(dir.path(), {}));                 // a folder
}
#endif

TEST(Platform, LocalTimeAndTerminal) {
    const std::tm now = localTime();
    EXPECT_GE(now.tm_year + 1900, 2024);
    EXPECT_GE(now.tm_mon, 0);
    EXPECT_LE(now.tm_mon, 11);
    EXPECT_GE(now.tm_mday, 1);
    EXPECT_LE(now.tm_mday, 31);
    EXPECT_FALSE(isTerminal(99));  // no such stream
}

}  // namespace
}  // namespace simce::platform
