// SPDX-License-Identifier: Proprietary
// Connection failures that only a real server can show: a wrong password, a missing file on the
// server. Skipped when no test server was started (tools/fbserver).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "db/Database.h"
#include "db/ScratchDatabase.h"
#include "erros/Erros.h"

namespace simce::db {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::TestTarget;

class ServerConnect : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string whyNot;
        target_ = TestTarget::server(whyNot);
        if (!target_) GTEST_SKIP() << whyNot;
    }
    std::unique_ptr<TestTarget> target_;
};

TEST_F(ServerConnect, DatabaseCreatedThroughTheServerIsReachedByTcp) {
    const auto file = target_->newFile("REMOTO.FDB");
    Database::create(target_->params(file)).close();
    Database db = Database::attach(target_->params(file));
    Transaction t(db, true);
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
    params.password = "Errada" + params.password;  // the wrong one, which must not leak either
    try {
        Database::attach(params);
        FAIL() << "a wrong password was accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.primaryCode(), 335544472);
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
    const auto file = target_->newFile("NAO_EXISTE.FDB");
    try {
        Database::attach(target_->params(file));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.primaryCode(), 335544344);
        EXPECT_EQ(e.sqlCode(), -902);
    }
}

}  // namespace
}  // namespace simce::db
