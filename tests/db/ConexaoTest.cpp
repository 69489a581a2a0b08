// SPDX-License-Identifier: Proprietary
// The connection step: the exercise's database found from the host settings, validated, tested
// and opened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "db/Conexao.h"
#include "db/ScratchDatabase.h"

namespace simce::db {
namespace {

// Tests the connection step. ParametrosDaConexao builds connection parameters from HostSettings
// and ConnectionSettings. ProblemaNoCaminhoDaBase decides whether a database path may be used, and
// TestaBaseDados makes a trial connection. AbreBaseDoExercicio reads Zunk.ini in the program
// folder and opens the year's database. serverHost gives settings for a remote server. The
// ConnectionStep fixture lays out a program folder and a database root in a temporary folder, and
// creates the database file only when a test asks for it.
config::HostSettings serverHost() {
    config::HostSettings h;
    h.ano = "2016";
    h.servidor = "srv/3050";
    h.soServidor = "LINUX";
    h.caminhoBaseDados = "C:\\DADOS\\ZUNK_8\\";
    return h;
}

TEST(ParametrosDaConexao, ServerPathAndAccountFromTheSettings) {
    config::ConnectionSettings account;
    account.user = "USUARIO";
    account.password = "segredo";
    account.role = "PAPEL";
    account.charset = "UTF8";
    const ConnectionParams p = ParametrosDaConexao(serverHost(), account);
    // The database string is the server, a colon and the root, followed by the year's ARQ folder
    // and the file named with the year. The parts added after the root are joined with forward
    // slashes even after a backslash root.
    EXPECT_EQ(p.database, "srv/3050:C:\\DADOS\\ZUNK_8\\ARQ2016/ZUNK2016.FDB");
    EXPECT_EQ(p.user, "USUARIO");
    EXPECT_EQ(p.password, "segredo");
    EXPECT_EQ(p.role, "PAPEL");
    EXPECT_EQ(p.charset, "UTF8");
    EXPECT_TRUE(p.waitOnLocks);

    account.charset.clear();
    // An empty charset in the account falls back to WIN1252.
    EXPECT_EQ(ParametrosDaConexao(serverHost(), account).charset, "WIN1252");
}

TEST(ProblemaNoCaminhoDaBase, LocationsThatMustNotBeUsed) {
    struct Case {
        std::string servidor;
        std::string root;
        std::string database;
        bool usable;
    };
    // The local cases use a real absolute path, because without a server a relative root is
    // refused.
    const std::string local = (std::filesystem::temp_directory_path() / "ZUNK_8").string() + "/";
    // With a server, the root is accepted as written unless it climbs with .., is blank or is
    // empty. Without a server, the root must be an absolute local path, and .. anywhere in the
    // database path is refused, even after a usable root.
    const Case cases[] = {
        {"srv/3050", "C:\\DADOS\\", "srv/3050:C:\\DADOS\\ARQ2016/ZUNK2016.FDB", true},
        {"srv/3050", "/srv/dados/", "srv/3050:/srv/dados/ARQ2016/ZUNK2016.FDB", true},
        {"srv", "dados/", "srv:dados/ARQ2016/ZUNK2016.FDB", true},  // the server resolves its own paths
        {"srv/3050", "C:\\DADOS\\..\\OUTRO\\", "srv/3050:C:\\DADOS\\..\\OUTRO\\ARQ2016/ZUNK2016.FDB", false},
        {"srv/3050", "  ", "srv/3050:  ARQ2016/ZUNK2016.FDB", false},
        {"srv/3050", "", "srv/3050:ARQ2016/ZUNK2016.FDB", false},
        {"", local, local + "ARQ2016/ZUNK2016.FDB", true},
        {"", local + "../", local + "../ARQ2016/ZUNK2016.FDB", false},
        {"", local, local + "ARQ2016/../ZUNK2016.FDB", false},
        {"", "dados/", "dados/ARQ2016/ZUNK2016.FDB", false},  // relative without a server
        {"", "", "ARQ2016/ZUNK2016.FDB", false},
    };
    for (const auto& c : cases) {
        config::HostSettings h;
        h.servidor = c.servidor;
        h.caminhoBaseDados = c.root;
        EXPECT_EQ(ProblemaNoCaminhoDaBase(h, c.database).empty(), c.usable) << c.database;
    }
}

// An installation in a temporary folder: the program's folder with its Zunk.ini, and the
// exercise's database under the database root.
class ConnectionStep : public ::testing::Test {
  protected:
    // Only the year and the root are set; account_ keeps its default-constructed values in every
    // test.
    void SetUp() override {
        program_ = folder_.path() / "programa";
        root_ = folder_.path() / "ZUNK_8";
        std::filesystem::create_directories(program_);
        std::filesystem::create_directories(root_ / "ARQ2016");
        host_.ano = "2016";
        // The root ends in a slash, matching how writeZunkIni stores it.
        host_.caminhoBaseDados = root_.string() + "/";
    }

    void createDatabase() {
        // The file is created at the path the steps below look for. CADCLI gives
        // AbreBaseDoExercicio's test a table to count.
        Database db = Database::create(testing::embeddedParams(root_ / "ARQ2016" / "ZUNK2016.FDB"));
        db.executeImmediate("CREATE TABLE CADCLI (MEXER VARCHAR(4))");
    }

    void writeZunkIni(const std::string& year) {
        test::WriteFile(program_ / "Zunk.ini",
                        "[ZUNK]\r\nAno=" + year + "\r\nCaminho_Base_Dados=" + root_.string() + "/\r\n");
    }

    test::TempDir folder_;
    std::filesystem::path program_;
    std::filesystem::path root_;
    config::HostSettings host_;
    config::ConnectionSettings account_;
};

TEST_F(ConnectionStep, TestaBaseDadosOpensAndClosesATrialConnection) {
    // A missing file gives false, not an exception.
    EXPECT_FALSE(TestaBaseDados("ZUNK2016.FDB", "D", host_, account_));  // not created yet
    createDatabase();
    EXPECT_TRUE(TestaBaseDados("ZUNK2016.FDB", "D", host_, account_));  // "D" reads as "B"
    EXPECT_TRUE(TestaBaseDados("ZUNK2016.FDB", "B", host_, account_));
    EXPECT_FALSE(TestaBaseDados("ZUNK2017.FDB", "D", host_, account_));
    // The trial connection was closed: the file can be opened exclusively by a new connection.
    Database again = Database::attach(testing::embeddedParams(root_ / "ARQ2016" / "ZUNK2016.FDB"));
    EXPECT_TRUE(again.isOpen());
}

// Each refusal here comes back as false: a root that climbs with .., a charset the connection
// refuses, and a server that does not answer.
TEST_F(ConnectionStep, TestaBaseDadosNeverThrowsAndRefusesUnsafeLocations) {
    createDatabase();
    config::HostSettings viaParent = host_;
    viaParent.caminhoBaseDados = root_.string() + "/ARQ2016/../";  // reaches the same file
    EXPECT_FALSE(TestaBaseDados("ZUNK2016.FDB", "D", viaParent, account_));

    config::ConnectionSettings badCharset;
    badCharset.charset = "NONE";
    EXPECT_FALSE(TestaBaseDados("ZUNK2016.FDB", "D", host_, badCharset));

    config::HostSettings down = host_;
    down.servidor = "localhost/1";  // nothing listens there
    EXPECT_FALSE(TestaBaseDados("ZUNK2016.FDB", "D", down, account_));
}

TEST_F(ConnectionStep, AbreBaseDoExercicioOpensTheDatabaseOfTheYear) {
    createDatabase();
    writeZunkIni("2016");
    // Year and root come from Zunk.ini in the program folder, and the connection uses the default
    // WIN1252 charset.
    Database db = AbreBaseDoExercicio(program_);
    ASSERT_TRUE(db.isOpen());
    EXPECT_EQ(db.charset(), "WIN1252");
    Transaction t(db, true);
    Cursor c = Statement(db, "SELECT COUNT(*) FROM CADCLI").open(t);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.row().integer(0), 0);
}

TEST_F(ConnectionStep, AbreBaseDoExercicioWithoutTheDatabaseEndsWithTheMessage) {
    createDatabase();
    // A year with no database and an empty year both end in DatabaseNotFound, carrying the fixed
    // message shown to the user.
    for (const std::string year : {"2017", ""}) {
        writeZunkIni(year);
        try {
            AbreBaseDoExercicio(program_);
            ADD_FAILURE() << "opened a database for year '" << year << "'";
        } catch (const DatabaseNotFound& e) {
            EXPECT_STREQ(e.what(), "Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
        }
    }
    EXPECT_EQ(kCaptionErroNaBase, "Erro na Base de Dados");
}

}  // namespace
}  // namespace simce::db
