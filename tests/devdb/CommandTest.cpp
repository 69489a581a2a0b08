// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "db/Database.h"
#include "devdb/DevDb.h"
#include "platform/Platform.h"
#include "support/TestSupport.h"

namespace simce::devdb {
namespace {

// As the programs' main() do before the first database call: the client fixes the conversion of
// file names at its first use.
const bool kUtf8Locale = platform::useUtf8CharacterLocale();

// The exit code of RunDevdbCommand and the text it wrote to each of its two streams.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// The command writes to in-memory streams, so each test can read exactly what went to standard
// output and what went to the error stream.
Outcome run(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunDevdbCommand(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(DevdbCommand, UsageErrorsReturn64WithTheUsageAndCreateNothing) {
    test::TempDir dir;
    const std::string path = platform::pathToUtf8(dir / "X.FDB");
    // Every case is a usage error. They cover: no arguments, a subcommand other than create, a
    // missing or extra path, an option without a value, and non-numeric, negative or out-of-range
    // values. Among those are a scale above 1000, a 23-digit seed, a 2- or 5-digit year and year
    // 1776. A leading space and --demo with a value are rejected too.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"drop", path},
        {"create"},
        {"create", "--demo"},
        {"create", path, platform::pathToUtf8(dir / "Y.FDB")},
        {"create", path, "--scale"},
        {"create", path, "--scale", "abc"},
        {"create", path, "--scale", "-1"},
        {"create", path, "--scale", "1001"},
        {"create", path, "--scale", " 5"},
        {"create", path, "--seed", "x"},
        {"create", path, "--seed", "-3"},
        {"create", path, "--seed", "99999999999999999999999"},
        {"create", path, "--year", "26"},
        {"create", path, "--year", "20266"},
        {"create", path, "--year", "abcd"},
        {"create", path, "--year", "1776"},
        {"create", path, "--demo=1"},
        {"create", path, "--bogus"},
    };
    for (const auto& args : cases) {
        // The joined arguments label each failure with the case that produced it.
        std::string joined;
        for (const auto& a : args)
            joined += a + " ";
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 64) << joined;
        EXPECT_NE(o.err.find("uso: simce devdb create CAMINHO"), std::string::npos) << joined;
        EXPECT_TRUE(o.out.empty()) << joined;
    }
    // Neither path may exist afterwards, including for the cases where the path is valid and only
    // an option is wrong.
    EXPECT_FALSE(std::filesystem::exists(dir / "X.FDB"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Y.FDB"));
}

TEST(DevdbCommand, HelpGoesToStandardOutputAndCreatesNothing) {
    test::TempDir dir;
    const std::string path = platform::pathToUtf8(dir / "X.FDB");
    // Help gives code 0 and exactly the usage text on standard output. It wins even when valid
    // create arguments come before it.
    const std::vector<std::vector<std::string>> cases = {
        {"--help"}, {"-h"}, {"create", "--help"}, {"create", path, "--demo", "--help"}};
    for (const auto& args : cases) {
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 0) << args.back();
        EXPECT_EQ(o.out, DevdbUsage());
        EXPECT_TRUE(o.err.empty()) << o.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "X.FDB"));
}

TEST(DevdbCommand, AnExistingFileIsAFailureAndIsLeftAlone) {
    test::TempDir dir;
    const auto file = dir / "EXISTE.FDB";
    test::WriteFile(file, "not a database");
    const Outcome o = run({"create", platform::pathToUtf8(file), "--demo"});
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("já existe"), std::string::npos) << o.err;
    EXPECT_TRUE(o.out.empty());
    // The content is compared in full, so any overwrite or truncation of the existing file would
    // show.
    EXPECT_EQ(test::ReadFile(file), "not a database");
}

TEST(DevdbCommand, AFileThatCannotBeCreatedIsAFailureWithTheReason) {
    test::TempDir dir;
    test::WriteFile(dir / "ARQUIVO", "x");
    // The parent "folder" is a file: nothing can be created under it.
    const std::string path = platform::pathToUtf8(dir / "ARQUIVO" / "BASE.FDB");
    const Outcome o = run({"create", path});
    // The code is 1, not the usage code 64, because the arguments are valid and only the creation
    // fails.
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("Não foi possível criar a base de desenvolvimento"), std::string::npos) << o.err;
    EXPECT_TRUE(o.out.empty());
}

TEST(DevdbCommand, CreatesAndOpensADatabaseUnderAFolderWithANonAsciiName) {
    // The locale was set during static initialisation, before any database call. Without UTF-8,
    // the non-ASCII folder name could not be passed on, so the test stops here.
    ASSERT_TRUE(kUtf8Locale);
    test::TempDir dir;
    // The folder "São" does not exist yet, so create must make it.
    const std::filesystem::path file = dir / "São" / "BASE.FDB";
    const std::string path = platform::pathToUtf8(file);
    const Outcome o = run({"create", path});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    db::ConnectionParams params;
    params.database = path;
    db::Database database = db::Database::attach(params);
    db::Transaction t(database, true);
    db::Cursor c = db::Statement(database, "SELECT COUNT(*) FROM RDB$RELATIONS").open(t);
    ASSERT_TRUE(c.next());
    // RDB$RELATIONS also lists the system relations and the 3 views, so a count above 76 shows the
    // schema was built in the file reached through the UTF-8 path.
    EXPECT_GT(c.row().integer(0), 76);
}

TEST(DevdbCommand, CreatesTheSchemaAndSummarisesIt) {
    test::TempDir dir;
    const std::string path = platform::pathToUtf8(dir / "sub" / "ESQUEMA.FDB");
    // The folder "sub" does not exist yet, and the year is given in the --year=VALUE form.
    const Outcome o = run({"create", path, "--year=2025"});
    ASSERT_EQ(o.code, 0) << o.err;
    // 50 host tables read by the queries, 22 of the module, the 2 court-plan tables and the 2
    // tables behind the settlement views; 3 views; 3 procedures. No data without --demo/--scale.
    EXPECT_EQ(o.out, "Base de desenvolvimento criada em " + path +
                         ": 76 tabelas, 3 visões, 3 procedimentos, 0 linhas.\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "sub" / "ESQUEMA.FDB"));
}

// Records, at every line of progress, whether a file is under the final name: a creation stopped at
// any point (killed, a full disk) leaves nothing there.
class WatchingStream : public std::stringbuf {
  public:
    // Watches one path: seen gains one entry each time the stream is flushed.
    explicit WatchingStream(std::filesystem::path file) : file_(std::move(file)) {}
    std::vector<bool> seen;

  protected:
    // An ostream calls sync on its buffer when it is flushed, for example by std::endl. Each call
    // records whether the final file exists at that moment.
    int sync() override {
        seen.push_back(std::filesystem::exists(file_));
        return std::stringbuf::sync();
    }

  private:
    std::filesystem::path file_;
};

TEST(DevdbCommand, TheDatabaseIsBuiltUnderAnotherNameAndNamedWhenComplete) {
    test::TempDir dir;
    const auto file = dir / "BASE.FDB";
    WatchingStream watching(file);
    std::ostream progress(&watching);
    // The function is called directly with the watched stream, so every flush of a progress line
    // passes through sync above.
    const DevDbSummary s = CreateDevelopmentDatabase(file, {.year = 2026}, &progress);
    EXPECT_EQ(s.tables, 76);
    // At least two flushes are needed: one made while the database is being built and the closing
    // one.
    ASSERT_GE(watching.seen.size(), 2u) << watching.str();
    // Every line but the last ("Concluído") was written while the database was being built.
    for (std::size_t i = 0; i + 1 < watching.seen.size(); ++i)
        EXPECT_FALSE(watching.seen[i]) << "line " << i << " of\n" << watching.str();
    // By the last flush the database is under its final name.
    EXPECT_TRUE(watching.seen.back());
    EXPECT_NE(watching.str().find("Criando o esquema em " + platform::pathToUtf8(file)), std::string::npos);
    // Only the final file may remain in the folder, so nothing written under the building name is
    // left behind.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"BASE.FDB"}) << "no file of the building left";
}

TEST(DevdbCommand, TheYearOptionSetsTheExercise) {
    test::TempDir dir;
    const auto file = dir / "ZUNK2025.FDB";
    const Outcome o = run({"create", platform::pathToUtf8(file), "--demo", "--year", "2025", "--seed=5"});
    ASSERT_EQ(o.code, 0) << o.err;
    test::TestDatabase db(file);
    EXPECT_EQ(db.scalar("SELECT MEXER FROM CADCLI"), "2025");
    // Movements of the exercise only (the opening balances of assets bought in earlier years
    // aside, and the commitments of the year before paid in this one, restos a pagar, which keep
    // their own exercise's date; their cancellations are this exercise's).
    EXPECT_NE(db.scalar("SELECT COUNT(*) FROM DESPES WHERE ANO_RESTO = '2024' AND PKEMPA IS NULL AND "
                        "EXTRACT(YEAR FROM DATAE) = 2024"),
              "0");
    // Each query counts rows dated outside 2025, and every count must be 0. In DESPES, the restos
    // a pagar of 2024 are excluded.
    for (const char* sql : {"SELECT COUNT(*) FROM DESPES WHERE EXTRACT(YEAR FROM DATAE) <> 2025 AND NOT "
                            "(ANO_RESTO = '2024' AND PKEMPA IS NULL AND EXTRACT(YEAR FROM DATAE) = 2024)",
                            "SELECT COUNT(*) FROM VIEWLIQ WHERE EXTRACT(YEAR FROM DATAE) <> 2025",
                            "SELECT COUNT(*) FROM DESSUB WHERE EXTRACT(YEAR FROM DTPAG) <> 2025",
                            "SELECT COUNT(*) FROM RECEIT WHERE EXTRACT(YEAR FROM DTLAN) <> 2025",
                            "SELECT COUNT(*) FROM DESALD WHERE EXTRACT(YEAR FROM DTLAN) <> 2025"}) {
        EXPECT_EQ(db.scalar(sql), "0") << sql;
    }
    // The table must hold rows, or the zero counts above would prove nothing.
    EXPECT_NE(db.scalar("SELECT COUNT(*) FROM DESPES"), "0");
    // The summary counts what the generator inserted.
    std::int64_t rows = 0;
    for (const char* t : {"DESPES", "LIQUIDACAO", "DESSUB"})
        rows += db.count(t);
    EXPECT_NE(o.out.find(" linhas."), std::string::npos);
    // The summary's last number follows its final ", ". For example, "..., 3 procedimentos, 1234
    // linhas.\n" gives 1234, since stoll stops at the space. It must exceed the rows of these
    // three tables because other tables, such as CADCLI, also have rows.
    EXPECT_GT(std::stoll(o.out.substr(o.out.rfind(", ") + 2)), rows);
}

TEST(DevdbCommand, BadOptionsOfTheFunctionAreRejectedBeforeAnyFileIsMade) {
    test::TempDir dir;
    const auto file = dir / "NAO.FDB";
    // Option errors are thrown as invalid_argument before anything is written, so the target path
    // must still be absent afterwards.
    EXPECT_THROW(CreateDevelopmentDatabase(file, {.year = 99}), std::invalid_argument);
    EXPECT_THROW(CreateDevelopmentDatabase(file, {.scale = -1}), std::invalid_argument);
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace simce::devdb
