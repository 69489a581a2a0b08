// SPDX-License-Identifier: Proprietary
// The connection step of start-up, failing every way it can: each failure reaches the user as the
// message that says why, and "não encontrada" only when the database is not there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "db/ScratchDatabase.h"
#include "erros/Erros.h"
#include "funcoes/Funcoes.h"
#include "platform/Platform.h"

namespace simce::erros {
namespace {

namespace fs = std::filesystem;
using db::ErroNaConexao;
using db::testing::embeddedParams;
using ::testing::HasSubstr;
using ::testing::Not;
using Motivo = ErroNaConexao::Motivo;

// As the programs' main() do before the first database call: the client fixes the conversion of
// file names at its first use.
const bool kUtf8Locale = platform::useUtf8CharacterLocale();

// Another process holding the database, as a second run does.
class OutroProcesso {
  public:
    explicit OutroProcesso(const fs::path& database) : marker_(database.string() + ".aberta") {
        if (!platform::startProgram(SIMCE_AJUDANTE_DE_INICIO,
                                    {"segura", database.string(), marker_.string()}))
            throw std::runtime_error("the helper did not start");
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(marker_) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!fs::exists(marker_)) throw std::runtime_error("the helper did not open the database");
    }
    ~OutroProcesso() {
        std::error_code ignored;
        fs::remove(marker_, ignored);
        // The helper detaches and ends within a moment.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

  private:
    fs::path marker_;
};

// An installation in a temporary folder: the program's folder with its Zunk.ini, and the
// exercise's database under the database root (`pasta`, a folder of that name under the temporary
// folder, holds the root).
struct Instalacao {
    explicit Instalacao(const fs::path& pasta = "ZUNK") {
        program = folder.path() / "programa";
        root = folder.path() / pasta / "ZUNK_8";
        fs::create_directories(program);
        fs::create_directories(root / "ARQ2016");
        database = root / "ARQ2016" / "ZUNK2016.FDB";
    }

    void createDatabase() {
        db::Database created = db::Database::create(embeddedParams(database));
        created.executeImmediate("CREATE TABLE CADCLI (MEXER VARCHAR(4))");
    }

    void writeZunkIni(const std::string& year, const std::string& extra = {}) {
        // Windows-1252 on disk, as every settings file.
        test::WriteFile(program / "Zunk.ini", "[ZUNK]\r\nAno=" + year + "\r\nCaminho_Base_Dados=" +
                                                  ToWindows1252(platform::pathToUtf8(root)) + "/\r\n" +
                                                  extra);
    }

    // The failure of the connection step, or nothing when the database opened.
    std::optional<ErroNaConexao> falha() const {
        try {
            db::AbreBaseDoExercicio(program);
        } catch (const ErroNaConexao& e) {
            return e;
        }
        return std::nullopt;
    }

    test::TempDir folder;
    fs::path program;
    fs::path root;
    fs::path database;
    std::optional<OutroProcesso> outro;
};

TEST(Inicio, EveryFailureSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(Instalacao&)> prepare;
        Motivo motivo;
        const char* says;  // part of the message's text
    };
    const Case cases[] = {
        {"database missing", [](Instalacao& t) { t.writeZunkIni("2016"); }, Motivo::NaoEncontrada,
         "Base de Dados do sistema não encontrada !!! O Sistema será finalizado."},
        {"database of another year", [](Instalacao& t) { t.createDatabase(), t.writeZunkIni("2017"); },
         Motivo::NaoEncontrada, "Base de Dados do sistema não encontrada !!! O Sistema será finalizado."},
        {"no year", [](Instalacao& t) { t.createDatabase(), t.writeZunkIni(""); }, Motivo::NaoEncontrada,
         "Base de Dados do sistema não encontrada !!! O Sistema será finalizado."},
        {"folder of the year missing",
         [](Instalacao& t) {
             fs::remove(t.root / "ARQ2016");
             t.writeZunkIni("2016");
         },
         Motivo::NaoEncontrada, "Base de Dados do sistema não encontrada !!! O Sistema será finalizado."},
        {"short file that is no database",
         [](Instalacao& t) {
             test::WriteFile(t.database, "isto não é uma base");
             t.writeZunkIni("2016");
         },
         Motivo::Banco, "não é uma base de dados válida"},
        {"long file that is no database",
         [](Instalacao& t) {
             test::WriteFile(t.database, std::string(64 * 1024, 'x'));
             t.writeZunkIni("2016");
         },
         Motivo::Banco, "não é uma base de dados válida"},
        {"folder under the database's name",
         [](Instalacao& t) {
             fs::create_directory(t.database);
             t.writeZunkIni("2016");
         },
         Motivo::Banco, "não é uma base de dados válida"},
        {"database in use by another program",
         [](Instalacao& t) {
             t.createDatabase();
             t.writeZunkIni("2016");
             t.outro.emplace(t.database);
         },
         Motivo::Banco, "em uso por outro programa"},
        {"character set the connection cannot use",
         [](Instalacao& t) {
             t.createDatabase();
             t.writeZunkIni("2016");
             test::WriteFile(t.program / "SIMCE.ini", "[CONEXAO]\r\nCharSet=KOI8R\r\n");
         },
         Motivo::Banco, "Conjunto de caracteres da conexão não suportado: KOI8R"},
        {"path with a parent folder",
         [](Instalacao& t) {
             t.createDatabase();
             test::WriteFile(t.program / "Zunk.ini", "[ZUNK]\r\nAno=2016\r\nCaminho_Base_Dados=" +
                                                         t.root.string() + "/ARQ2016/../\r\n");
         },
         Motivo::CaminhoInvalido, "\"..\""},
        {"server that does not answer",
         [](Instalacao& t) {
             t.createDatabase();
             t.writeZunkIni("2016",
                            "Servidor=localhost/1\r\nDiretorio_Servidor=" + t.root.string() + "/\r\n");
         },
         Motivo::Banco, "Unable to complete network request to host"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Instalacao t;
        c.prepare(t);
        const std::optional<ErroNaConexao> e = t.falha();
        t.outro.reset();
        ASSERT_TRUE(e.has_value()) << "the database opened";
        EXPECT_EQ(e->motivo(), c.motivo) << e->what();
        const UserMessage m = MensagemDaConexao(*e);
        EXPECT_EQ(m.caption, "Erro na Base de Dados");
        EXPECT_EQ(m.icon, UserMessage::Icon::Error);
        EXPECT_EQ(m.action, UserMessage::Action::None);
        EXPECT_THAT(m.text, HasSubstr(c.says));
        if (c.motivo != Motivo::NaoEncontrada) {
            EXPECT_THAT(m.text, Not(HasSubstr("não encontrada")));
        }
        // Whatever the front end catches, it gets the same message.
        EXPECT_EQ(MensagemDaConexao(std::make_exception_ptr(*e)), m);
    }
}

TEST(Inicio, OneAttachKeptWhileAnotherProgramWaitsForIt) {
    Instalacao t;
    t.createDatabase();
    t.writeZunkIni("2016");
    db::Database aberta = db::AbreBaseDoExercicio(t.program);
    ASSERT_TRUE(aberta.isOpen());
    // The step's attachment is the one kept: another program cannot take the database now, and this
    // one goes on working.
    const platform::ProgramRun outro =
        platform::runProgram(SIMCE_AJUDANTE_DE_INICIO, {"abre", t.program.string()});
    EXPECT_EQ(outro.exitCode, 2);
    EXPECT_THAT(outro.output, HasSubstr("em uso por outro programa"));
    db::Transaction leitura(aberta, true);
    db::Cursor c = db::Statement(aberta, "SELECT COUNT(*) FROM CADCLI").open(leitura);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.row().integer(0), 0);
}

TEST(Inicio, ADatabaseUnderAFolderWithANonAsciiName) {
    ASSERT_TRUE(kUtf8Locale);
    Instalacao t(platform::pathFromUtf8("São João"));
    t.createDatabase();
    t.writeZunkIni("2016");
    // A program that sets the UTF-8 character locale opens it; one that does not gets the reason,
    // never "não encontrada".
    const platform::ProgramRun comLocale =
        platform::runProgram(SIMCE_AJUDANTE_DE_INICIO, {"abre", t.program.string()});
    EXPECT_EQ(comLocale.exitCode, 0) << comLocale.output;
    EXPECT_EQ(comLocale.output, "aberta");
    const platform::ProgramRun semLocale =
        platform::runProgram(SIMCE_AJUDANTE_DE_INICIO, {"abre", t.program.string(), "--sem-locale"});
    EXPECT_EQ(semLocale.exitCode, 2);
    EXPECT_THAT(semLocale.output, HasSubstr("caracteres que não puderam ser convertidos"));
    EXPECT_THAT(semLocale.output, Not(HasSubstr("não encontrada")));
    // And so does this process, whose locale the fixture set.
    db::Database aberta = db::AbreBaseDoExercicio(t.program);
    EXPECT_TRUE(aberta.isOpen());
}

TEST(MensagemDaConexao, WhatElseAFrontEndMayCatch) {
    const UserMessage interno = MensagemDaConexao(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_EQ(interno.caption, "Erro na Base de Dados");
    EXPECT_THAT(interno.text, HasSubstr("x"));
    const UserMessage banco = MensagemDaConexao(std::make_exception_ptr(db::DbError(
        "I/O error during \"lock\" operation", {335544344, 335545107}, -902, {"lock", "/x.fdb"})));
    EXPECT_THAT(banco.text, HasSubstr("em uso por outro programa"));
    EXPECT_EQ(MensagemDaConexao(std::make_exception_ptr(42)).caption, "Erro na Base de Dados");
}

}  // namespace
}  // namespace simce::erros
