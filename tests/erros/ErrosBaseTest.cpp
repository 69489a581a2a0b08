// SPDX-License-Identifier: Proprietary
// Real failures of an embedded database, translated: each gives the user's message, and rolling
// the transaction back loses nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "db/ScratchDatabase.h"
#include "erros/Erros.h"

namespace simce::erros {
namespace {

using db::testing::embeddedParams;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Action = UserMessage::Action;

// Fixture around a real embedded database holding a GESTOR table with two rows, so each test
// raises a genuine server error and can then check through contents() that the rows are exactly as
// SetUp left them.
class RealErrors : public ::testing::Test {
  protected:
    // The table and its rows are written through the creating attachment with executeImmediate;
    // the tests then work only through db_, a second attachment made with params().
    void SetUp() override {
        file_ = folder_.path() / "ERROS.FDB";
        db::Database created = db::Database::create(embeddedParams(file_));
        created.executeImmediate("CREATE TABLE GESTOR (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10))");
        created.executeImmediate("INSERT INTO GESTOR VALUES (1, 'ANA')");
        created.executeImmediate("INSERT INTO GESTOR VALUES (2, 'BETO')");
        db_ = std::make_unique<db::Database>(db::Database::attach(params()));
    }

    // Embedded parameters for file_ with waitOnLocks off, so that in the lock-conflict test an
    // update of a row another transaction already changed raises a DbError instead of blocking
    // behind it.
    db::ConnectionParams params() const {
        db::ConnectionParams p = embeddedParams(file_);
        p.waitOnLocks = false;
        return p;
    }

    // Renders the table as "ID=NOME;" per row in ID order, read in a transaction of its own; right
    // after SetUp it gives "1=ANA;2=BETO;", the value every later comparison uses.
    std::string contents() {
        db::Transaction t(*db_, true);
        db::Cursor c = db::Statement(*db_, "SELECT ID, NOME FROM GESTOR ORDER BY ID").open(t);
        std::string all;
        while (c.next())
            all += c.row().text("ID") + "=" + c.row().text("NOME") + ";";
        return all;
    }

    // Runs `work` in a transaction that already holds another change; returns the error it raised.
    db::DbError failingWrite(const std::function<void(db::Transaction&)>& work) {
        // The update of row 2 gives the transaction a change made before the failing statement, so
        // the later contents() check proves the rollback also drops that change: row 2 must still
        // read BETO, not ALTERADO.
        db::Transaction t(*db_);
        t.execute("UPDATE GESTOR SET NOME = 'ALTERADO' WHERE ID = 2");
        try {
            work(t);
        } catch (const db::DbError& e) {
            // The rollback happens inside the catch, so the error is returned only after every
            // change of t has been undone.
            t.rollback();
            return e;
        }
        // A work that does not throw marks the test failed but still has to return a DbError; this
        // Usage error's texts match none of the expected messages.
        ADD_FAILURE() << "no error";
        return db::DbError(db::ErrorKind::Usage, "no error");
    }

    // Owns the temporary folder holding ERROS.FDB; members are destroyed in reverse order of
    // declaration, so db_ goes before the folder.
    test::TempDir folder_;
    std::filesystem::path file_;
    // Held by pointer because the attachment can only be made in SetUp, after the file exists.
    std::unique_ptr<db::Database> db_;
};

// Lock reader that always reports no lock, for the failed-save translations in these tests.
const LeitorBloqueio kSemLeitor = [] { return std::optional<Bloqueio>(); };

// Each case goes through failingWrite and must give both the TraduzErro text and the first
// TrataErroGravacao text, and must leave the table unchanged.
TEST_F(RealErrors, WriteFailuresGiveTheirMessagesAndLoseNothing) {
    struct Case {
        const char* name;
        std::function<void(db::Transaction&)> work;
        std::string message;      // TraduzErro, start of the text
        std::string saveMessage;  // TrataErroGravacao, start of the first text
    };
    // The cases break a real rule: ID 1 already exists, ID is NOT NULL, NOME holds at most 10
    // characters while 11 are written, and neither CPF nor TCMCE_GEST exists.
    const Case cases[] = {
        {"duplicate key", [](db::Transaction& t) { t.execute("INSERT INTO GESTOR VALUES (1, 'X')"); },
         "Chave Primária já existente. Regitro não pode ser duplicado",
         "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe..."},
        {"null in a required column",
         [](db::Transaction& t) {
             t.execute("INSERT INTO GESTOR (ID, NOME) VALUES (?, ?)", {db::Null, std::string("X")});
         },
         "O Campo 'ID' deve ser preenchido!!", "Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!"},
        {"text longer than the column",
         [](db::Transaction& t) {
             t.execute("UPDATE GESTOR SET NOME = ? WHERE ID = 1", {std::string(11, 'x')});
         },
         "Expressão numérica inválida ou string truncada. Contate Suporte", "Ocorreram Problemas...\r"},
        {"unknown column", [](db::Transaction& t) { t.execute("UPDATE GESTOR SET CPF = '1'"); },
         "O Campo \"CPF\" não foi encontrado na tabela !! ",
         "Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados..."},
        {"unknown table", [](db::Transaction& t) { t.execute("DELETE FROM TCMCE_GEST"); },
         "A Tabela \"TCMCE_GEST\" não foi encontrada no banco de dados !! ", "Ocorreram Problemas...\r"},
    };
    // Captured once: every case, run in turn on the same database, must restore exactly this text.
    const std::string before = contents();
    ASSERT_EQ(before, "1=ANA;2=BETO;");
    for (const auto& c : cases) {
        const db::DbError e = failingWrite(c.work);
        EXPECT_THAT(TraduzErro(e).text, StartsWith(c.message)) << c.name << ": " << e.what();
        const auto save = TrataErroGravacao(e, kSemLeitor);
        ASSERT_FALSE(save.empty()) << c.name;
        EXPECT_THAT(save[0].text, StartsWith(c.saveMessage)) << c.name;
        EXPECT_EQ(contents(), before) << c.name;
    }
}

// first holds an uncommitted update of row 1; other is a second attachment with the same no-wait
// parameters, so its update of that row fails at once.
TEST_F(RealErrors, LockConflictAsksForARollbackAndTheOtherChangeSurvives) {
    db::Transaction first(*db_);
    first.execute("UPDATE GESTOR SET NOME = 'PRIMEIRO' WHERE ID = 1");
    db::Database other = db::Database::attach(params());
    db::DbError error(db::ErrorKind::Usage, "no error");
    {
        db::Transaction second(other);
        try {
            second.execute("UPDATE GESTOR SET NOME = 'SEGUNDO' WHERE ID = 1");
            FAIL() << "no lock conflict";
        } catch (const db::DbError& e) {
            error = e;
        }
        // The lock conflict asks for a rollback in both translations, and the save translation
        // gives exactly one message.
        const UserMessage m = TraduzErro(error);
        EXPECT_THAT(m.text, StartsWith("Acesso ao registro foi negado."));
        EXPECT_EQ(m.action, Action::RollBack);
        const auto save = TrataErroGravacao(error, kSemLeitor);
        ASSERT_EQ(save.size(), 1u);
        EXPECT_EQ(save[0].action, Action::RollBack);
        // second is rolled back before first commits; the final contents show that first's change
        // survives the other transaction's failure.
        second.rollback();
    }
    first.commit();
    EXPECT_EQ(contents(), "1=PRIMEIRO;2=BETO;");
}

// The query selects only ID, so asking the row for CPF makes the database layer itself raise the
// error, which names the table GESTOR and uses the structure-error caption.
TEST_F(RealErrors, ColumnMissingFromAResultNamesTheTable) {
    db::Transaction t(*db_, true);
    db::Cursor c = db::Statement(*db_, "SELECT ID FROM GESTOR").open(t);
    ASSERT_TRUE(c.next());
    try {
        (void)c.row().text("CPF");
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        const UserMessage m = TraduzErro(e);
        EXPECT_THAT(m.text, StartsWith("O Campo \"CPF\" não foi encontrado na tabela GESTOR!! "));
        EXPECT_EQ(m.caption, "ERRO DE ESTRUTURA");
    }
}

// Both failures happen at attach: a file that does not exist, then a server that does not answer.
TEST(RealConnectionErrors, MissingDatabaseAndServerDown) {
    test::TempDir folder;
    try {
        db::Database::attach(embeddedParams(folder.path() / "NAO_HA.FDB"));
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        // Not in the code table: the generic message with the server's text.
        const UserMessage m = TraduzErro(e);
        // With no table entry for the code, the message carries the code and the server's text,
        // which names the missing file.
        EXPECT_THAT(m.text, HasSubstr("335544344"));
        EXPECT_THAT(m.text, HasSubstr("NAO_HA.FDB"));
    }
    db::ConnectionParams down;
    // A server address on localhost where nothing answers; the message is the table's network text
    // followed by the client's.
    down.database = "localhost/1:/dados/ZUNK2016.FDB";
    try {
        db::Database::attach(down);
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_THAT(
            TraduzErro(e).text,
            StartsWith("O servidor de rede selecionado no SetupServer não foi encontrado Unable to complete "
                       "network request to host \"localhost\""));
    }
}

// The reader of the lock columns through a separate connection found from the host settings.
TEST(LockReader, ReadsCadcliThroughASeparateConnection) {
    // An installation root with the year folder ARQ2016, at first without any database inside it.
    test::TempDir folder;
    const auto root = folder.path() / "ZUNK_8";
    std::filesystem::create_directories(root / "ARQ2016");
    config::HostSettings host;
    host.ano = "2016";
    host.caminhoBaseDados = root.string() + "/";
    const config::ConnectionSettings account;
    // With no database file the reader gives nothing rather than throwing.
    EXPECT_FALSE(LeitorBloqueioDaBase(host, account)().has_value());  // no database yet

    {
        // The database at the place the host settings point to, ARQ2016/ZUNK2016.FDB under the
        // root, with one CADCLI row holding the lock columns; the block closes it before the
        // reader connects.
        db::Database db = db::Database::create(embeddedParams(root / "ARQ2016" / "ZUNK2016.FDB"));
        db.executeImmediate(
            "CREATE TABLE CADCLI (BLOQBANCO CHAR(1), BLOQNOME VARCHAR(30), BLOQMSG VARCHAR(100))");
        db.executeImmediate("INSERT INTO CADCLI VALUES ('S', 'JOÃO', 'Fechamento do exercício')");
    }
    // The reader opens its own connection and returns the three columns unchanged, accented text
    // included.
    const auto b = LeitorBloqueioDaBase(host, account)();
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->bloqBanco, "S");
    EXPECT_EQ(b->bloqNome, "JOÃO");
    EXPECT_EQ(b->bloqMsg, "Fechamento do exercício");

    // A message with the lock marker makes TrataErroGravacao call the reader and put the user and
    // the lock message before the original error.
    const auto m = TrataErroGravacao("Operação não permitida, banco de dados bloqueado!",
                                     LeitorBloqueioDaBase(host, account));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_THAT(m[0].text,
                HasSubstr("Usuário responsável pelo bloqueio: JOÃO\rMensagem do usuário: Fechamento do "
                          "exercício\r\rErro:Operação não permitida, banco de dados bloqueado!"));
}

}  // namespace
}  // namespace simce::erros
