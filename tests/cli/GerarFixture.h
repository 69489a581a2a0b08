// SPDX-License-Identifier: Proprietary
// The home of the "simce gerar" tests: a "Zunk.ini" that points at a fixture exercise database with
// one manager, and the options of a January run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/GerarCommand.h"
#include "devdb/ScriptRunner.h"
#include "support/TestSupport.h"

namespace simce::test {

namespace fs = std::filesystem;

// A home folder whose "Zunk.ini" points at a fixture exercise database with two managers.
class GerarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(home());
        fs::create_directories(saida());
        // Ano=2026 must match the year given to ExerciseDatabasePath below, or the command will
        // not find the database; the database path ends with a slash.
        test::WriteFile(home() / "Zunk.ini", "[ZUNK]\r\nAno=2026\r\nServidor=\r\nCaminho_Base_Dados=" +
                                                 (dir.path() / "dados").string() + "/\r\n");
        database =
            std::make_unique<test::FreshDatabase>(test::ExerciseDatabasePath(dir.path() / "dados", 2026));
        // The base schema from base.sql is loaded first; the rows below add the data a run of 101
        // reads.
        devdb::RunScript(database->database(), test::ReadFile(SIMCE_GOLDEN_BASE_SQL), "base.sql");
        database->execute("INSERT INTO TABPODER (PODER, CODTCE, NOME) VALUES ('02', '02', 'SAUDE')");
        database->execute(
            "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODTCE, CODLO) VALUES ('02', '01', '03', "
            "'SECRETARIA DE SAUDE', '0012', '020103')");
        database->execute(
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, DOTAC) VALUES (1, 1, '02', "
            "'01', "
            "'03', 'N', 10)");
        // Manager 1 has every field filled, so a run of 101 with only this row has no findings.
        database->execute(
            "INSERT INTO TCMCE_GEST (CODIGO, CODLO, CPF, NOME, INGRESSO, VINCULO, NUMEXP, DT_INICIO, CARGO, "
            "TIPO) "
            "VALUES (1, '020103', '12345678909', 'JOSE DA SILVA', '1', '2', '045/2025', '02.01.2025', '5', "
            "'1')");
        // The database is closed so the command under test can open it; helpers reopen it before
        // any change.
        database->close();
    }

    fs::path home() const { return dir.path() / "home"; }
    fs::path saida() const { return dir.path() / "saida"; }
    // The generated files go into this PAAAA subfolder of the --saida folder.
    fs::path out() const { return saida() / "PAAAA"; }
    // The module settings live beside the exercise database, in its ARQ2026 folder.
    fs::path settingsFile() const { return dir.path() / "dados" / "ARQ2026" / "TCMCEPARAM.ini"; }

    int gerar(std::vector<std::string> args) {
        // Both captures are emptied first, so each check sees only the output of the latest call.
        stdoutText.str("");
        stderrText.str("");
        std::vector<std::string> all = {"--home", home().string()};
        all.insert(all.end(), args.begin(), args.end());
        return cli::RunGerar(all, stdoutText, stderrText);
    }
    // The extra options come after the standard ones, so a test can add --arquivos, --zip or
    // --findings to a full January run.
    std::vector<std::string> standard(std::vector<std::string> extra = {}) {
        std::vector<std::string> a = {"--municipio",  "57",      "--entidade",         "1",
                                      "--referencia", "01",      "--responsabilidade", "PR",
                                      "--consolidar", "--saida", saida().string()};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }

    void addManagerWithoutAppointment() {
        database->reopen();
        // The NULL NUMEXP gives exactly one error finding, and the comma and quotes in the name
        // exercise how the record line is rewritten and then quoted in the CSV.
        database->execute(
            "INSERT INTO TCMCE_GEST (CODIGO, CODLO, CPF, NOME, INGRESSO, VINCULO, NUMEXP, DT_INICIO, CARGO, "
            "TIPO) "
            "VALUES (2, '020103', '98765432100', 'ANA, \"A DA SAUDE\"', '1', '2', NULL, '02.01.2025', '5', "
            "'0')");
        database->close();
    }

    // The temporary folder holds home, saida and dados.
    test::TempDir dir;
    std::unique_ptr<test::FreshDatabase> database;
    // gerar() fills these with the command's standard output and standard error.
    std::ostringstream stdoutText, stderrText;
};

}  // namespace simce::test
