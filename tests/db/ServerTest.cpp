// SPDX-License-Identifier: Proprietary
// Connection failures that only a real server can show: a wrong password, a missing file on the
// server. Skipped when no test server was started (tools/fbserver).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "db/Conexao.h"
#include "db/Database.h"
#include "db/ScratchDatabase.h"
#include "erros/Erros.h"

namespace simce::db {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::TestTarget;

// Fixture for the tests that need the test server. Each test gets its own TestTarget, and the
// destructor of that TestTarget removes every file that newFile handed out during the test.
class ServerConnect : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string whyNot;
        target_ = TestTarget::server(whyNot);
        // With no usable account, the macro fails the test when SIMCE_REQUIRE_SERVER is 1 and
        // skips it otherwise. Either way it returns from SetUp and gtest does not run the body, so
        // the bodies can dereference target_ and account() without checks.
        if (!target_) SIMCE_SKIP_WITHOUT_SERVER(whyNot);
    }
    std::unique_ptr<TestTarget> target_;
};

TEST_F(ServerConnect, DatabaseCreatedThroughTheServerIsReachedByTcp) {
    const auto file = target_->newFile("REMOTO.FDB");
    // The database is created through the server and closed at once. The attach below is then a
    // connection of its own, and it is that connection whose protocol and user are checked.
    Database::create(target_->params(file)).close();
    Database db = Database::attach(target_->params(file));
    Transaction t(db, true);
    // The monitoring row of the current connection gives its protocol and user. A TCP protocol
    // shows the file was reached through the server and not embedded, and the user must be the
    // account's.
    Cursor c =
        Statement(db,
                  "SELECT TRIM(MON$REMOTE_PROTOCOL) AS PROTO, CURRENT_USER AS USUARIO FROM MON$ATTACHMENTS "
                  "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")
            .open(t);
    ASSERT_TRUE(c.next());
    EXPECT_THAT(c.row().text("PROTO"), HasSubstr("TCP"));
    EXPECT_EQ(c.row().text("USUARIO"), target_->account()->user);
}

TEST_F(ServerConnect, WrongPasswordIsRefusedAndNeverShown) {
    const auto file = target_->newFile("SENHA.FDB");
    Database::create(target_->params(file)).close();
    ConnectionParams params = target_->params(file);
    // The prefix makes the wrong password contain the real one. Both strings in the loop below are
    // therefore secrets, and both are searched for in every text the error carries.
    params.password = "Errada" + params.password;  // the wrong one, which must not leak either
    try {
        Database::attach(params);
        FAIL() << "a wrong password was accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.primaryCode(), 335544472);
        // Each secret is looked for in four places: the exception text, the server's own text,
        // every argument and the translated user message.
        for (const std::string& secret : {params.password, target_->account()->password}) {
            EXPECT_THAT(e.what(), Not(HasSubstr(secret)));
            EXPECT_THAT(e.serverText(), Not(HasSubstr(secret)));
            for (const auto& a : e.arguments())
                EXPECT_THAT(a, Not(HasSubstr(secret)));
            const erros::UserMessage m = erros::TraduzErro(e);
            EXPECT_THAT(m.text, Not(HasSubstr(secret)));
            EXPECT_THAT(m.text, ::testing::StartsWith(
                                    "Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o "
                                    "Administrador"));
        }
    }
}

TEST_F(ServerConnect, MissingFileOnTheServer) {
    // newFile only makes a unique name in the server's folder; no file is created under it. The
    // attach must therefore fail, and the later removal of the absent file is ignored.
    const auto file = target_->newFile("NAO_EXISTE.FDB");
    try {
        Database::attach(target_->params(file));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.primaryCode(), 335544344);
        EXPECT_EQ(e.sqlCode(), -902);
    }
}

TEST_F(ServerConnect, ConnectionStepInServerMode) {
    // An installation whose database root is a folder of the server.
    const std::filesystem::path root =
        std::filesystem::path(target_->account()->folder) / testing::uniqueName("zunk8-");
    std::filesystem::create_directories(root / "ARQ2016");
    // The server runs as its own user: it must be able to create the file in the folder.
    std::filesystem::permissions(root, std::filesystem::perms::all);
    std::filesystem::permissions(root / "ARQ2016", std::filesystem::perms::all);
    // Cleanup removes the whole root, including the database created below, even when an assertion
    // leaves the test early. The root is not one of target_'s files, so TestTarget would not
    // remove it.
    struct Cleanup {
        std::filesystem::path root;
        ~Cleanup() {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        }
    } cleanup{root};

    config::HostSettings host;
    host.ano = "2016";
    host.servidor = target_->account()->host;
    host.soServidor = "LINUX";
    host.caminhoBaseDados = root.string() + "/";
    config::ConnectionSettings account;
    account.user = target_->account()->user;
    account.password = target_->account()->password;

    const ConnectionParams params = ParametrosDaConexao(host, account);
    // The path is built from the server prefix, the root, the folder "ARQ" plus the year and the
    // file "ZUNK" plus the year. For example, ano "2016" gives host:root/ARQ2016/ZUNK2016.FDB.
    EXPECT_EQ(params.database, host.servidor + ":" + root.string() + "/ARQ2016/ZUNK2016.FDB");
    // Before the file exists, the connection check reports failure.
    EXPECT_FALSE(TestaBaseDados("ZUNK2016.FDB", "D", host, account));
    // Through a server the disk cannot be looked at: the server's words tell a missing file.
    try {
        Database::attach(params);
        ADD_FAILURE() << "attached to a database that does not exist";
    } catch (const DbError& e) {
        EXPECT_TRUE(BaseAusente(e, params.database, true)) << e.what();
    }
    {
        // The inner scope closes the created database before TestaBaseDados attaches on its own.
        // The single CADCLI row, with BLOQBANCO 'N', is the one the lock reader reads at the end.
        Database created = Database::create(params);
        created.executeImmediate(
            "CREATE TABLE CADCLI (BLOQBANCO CHAR(1), BLOQNOME VARCHAR(30), BLOQMSG VARCHAR(100))");
        created.executeImmediate("INSERT INTO CADCLI VALUES ('N', '', '')");
    }
    EXPECT_TRUE(TestaBaseDados("ZUNK2016.FDB", "D", host, account));

    config::ConnectionSettings wrong = account;
    wrong.password += "x";
    // The same existing file with a wrong password also fails the check.
    EXPECT_FALSE(TestaBaseDados("ZUNK2016.FDB", "D", host, wrong));
    // A refused login is no missing file.
    try {
        ConnectionParams refused = params;
        refused.password += "x";
        Database::attach(refused);
        ADD_FAILURE() << "attached with a wrong password";
    } catch (const DbError& e) {
        EXPECT_FALSE(BaseAusente(e, params.database, true)) << e.what();
    }

    // LeitorBloqueioDaBase returns a callable, and the trailing () invokes it at once to read the
    // lock row of the database.
    const auto lock = erros::LeitorBloqueioDaBase(host, account)();
    ASSERT_TRUE(lock.has_value());
    EXPECT_EQ(lock->bloqBanco, "N");
}

}  // namespace
}  // namespace simce::db
