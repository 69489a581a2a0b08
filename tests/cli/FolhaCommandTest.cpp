// SPDX-License-Identifier: Proprietary
// "simce folha importar": the month's files into the exercise database of a home folder, the folder
// remembered, and the exit status of each outcome.
#include <gtest/gtest.h>

#include "GerarFixture.h"
#include "cli/FolhaCommand.h"
#include "folha/ArquivosFolha.h"

namespace simce::test {
namespace {

// The GerarTest fixture is extended to write a month of payroll files, to run "importar" against
// its home folder, and to read back what SIM958 holds.
class FolhaCommandTest : public GerarTest {
  protected:
    fs::path pasta() const { return dir.path() / "folha"; }

    // One valid line per file, in the folder of the files.
    void escreveMes(std::string_view marca = "1") {
        // Each line is built from the file's column list. Column 0 is the file's code in quotes,
        // column 1 is "057", DTREFEDOCU is 202601 without quotes, and every other column is the
        // mark in quotes. For code 958 the line starts "958","057", and the mark shows later which
        // import's rows are stored.
        fs::create_directories(pasta());
        for (const folha::ArquivoFolha& a : folha::ArquivosFolha()) {
            std::string linha;
            for (std::size_t i = 0; i < a.colunas.size(); ++i) {
                if (i > 0) linha += ',';
                if (i == 0) {
                    linha += "\"" + std::to_string(a.codigo) + "\"";
                } else if (i == 1) {
                    linha += "\"057\"";
                } else if (a.colunas[i] == "DTREFEDOCU") {
                    linha += "202601";
                } else {
                    linha += "\"" + std::string(marca) + "\"";
                }
            }
            // The file name comes from NomeDoArquivo for 2026 and month 1, for example
            // FP202601.CPF. Each file holds one CRLF-terminated line.
            test::WriteFile(pasta() / folha::NomeDoArquivo(a, 2026, 1), linha + "\r\n");
        }
    }
    // Both captured streams are cleared first, so each assertion sees only this call's output.
    // Every call gets "importar --home <home>" put in front of its arguments.
    int folha(std::vector<std::string> args) {
        stdoutText.str("");
        stderrText.str("");
        std::vector<std::string> all = {"importar", "--home", home().string()};
        all.insert(all.end(), args.begin(), args.end());
        return cli::RunFolha(all, stdoutText, stderrText);
    }
    std::string tipos() {
        // The database is reopened only for the query and closed again afterwards, leaving it
        // closed as it is while the commands run.
        database->reopen();
        // LIST joins every stored TPFOPAGAME. With one row per import the result is "A" or "B",
        // which tells which month's import is present.
        std::string t = database->scalar("SELECT LIST(TPFOPAGAME) FROM SIM958");
        database->close();
        return t;
    }
};

// The first import passes --pasta and the folder must be written to the settings file as
// CAMINHOFOLHA. The later calls omit --pasta and still find the files.
TEST_F(FolhaCommandTest, ImportsTheMonthAndRemembersTheFolder) {
    escreveMes("A");
    EXPECT_EQ(folha({"--mes", "01", "--pasta", pasta().string()}), cli::kExitOk) << stderrText.str();
    EXPECT_NE(stdoutText.str().find("FP202601.CPF: 1 linhas lidas, 1 registros gravados"), std::string::npos)
        << stdoutText.str();
    EXPECT_NE(stdoutText.str().find("Fim da Importação do(s) Arquivo(s)!"), std::string::npos);
    EXPECT_EQ(tipos(), "A");
    EXPECT_NE(ReadFile(settingsFile()).find("CAMINHOFOLHA=" + pasta().string()), std::string::npos);

    // The month is there: without --substituir nothing changes and the status says so.
    escreveMes("B");
    // "1" without a leading zero is accepted the same as "01". A month that is already imported
    // gives kExitFindings and leaves the rows as they were.
    EXPECT_EQ(folha({"--mes", "1"}), cli::kExitFindings) << stderrText.str();
    EXPECT_NE(stdoutText.str().find("o mês já foi importado"), std::string::npos) << stdoutText.str();
    EXPECT_EQ(tipos(), "A");
    EXPECT_EQ(folha({"--mes", "1", "--substituir"}), cli::kExitOk) << stderrText.str();
    EXPECT_EQ(tipos(), "B");
}

TEST_F(FolhaCommandTest, ARejectedLineIsNamedAndTheStatusIsNotZero) {
    escreveMes();
    // FP202601.CPF is replaced by a line of three items, which must be reported against SIM958
    // with its line number and item count.
    test::WriteFile(pasta() / "FP202601.CPF", "\"958\",\"057\",1\r\n");
    EXPECT_EQ(folha({"--mes", "01", "--pasta", pasta().string()}), cli::kExitFindings);
    EXPECT_NE(stdoutText.str().find("Erro ao importar arquivo. SIM958"), std::string::npos)
        << stdoutText.str();
    EXPECT_NE(stdoutText.str().find("linha 1: a linha tem 3 itens"), std::string::npos) << stdoutText.str();
}

// A bad fourth file: every file is listed with its outcome, nothing of the month changes, and the
// end says so instead of the end message of a clean import.
TEST_F(FolhaCommandTest, ABadFourthFileImportsNothingAndListsEveryFile) {
    escreveMes("A");
    ASSERT_EQ(folha({"--mes", "01", "--pasta", pasta().string()}), cli::kExitOk) << stdoutText.str();
    escreveMes("B");
    // Only the IR file is bad. The AP and AF lines are expected to be checked but not written, and
    // SIM958 must still hold the earlier "A".
    test::WriteFile(pasta() / "IR202601.CPF", "\"954\",\"057\",1\r\n");
    EXPECT_EQ(folha({"--mes", "01", "--substituir"}), cli::kExitFindings);
    const std::string saida = stdoutText.str();
    for (const folha::ArquivoFolha& a : folha::ArquivosFolha())
        EXPECT_NE(saida.find(folha::NomeDoArquivo(a, 2026, 1)), std::string::npos) << a.nome << "\n" << saida;
    EXPECT_NE(saida.find("AP202601.CPF: 1 linhas lidas e conferidas; nada foi gravado"), std::string::npos)
        << saida;
    EXPECT_NE(saida.find("AF202601.CPF: 1 linhas lidas e conferidas; nada foi gravado"), std::string::npos)
        << saida;
    EXPECT_NE(saida.find("Nada foi importado: o arquivo IR202601.CPF foi recusado"), std::string::npos)
        << saida;
    // No "Fim da Importação" message may appear when a file was refused.
    EXPECT_EQ(saida.find("Fim da Importação"), std::string::npos) << saida;
    EXPECT_EQ(tipos(), "A");
}

// The payroll program of some municipalities ends its lines with CR alone and quotes nothing.
TEST_F(FolhaCommandTest, AFileWhoseLinesEndInCrAloneIsStoredLineByLine) {
    escreveMes();
    std::string folhas;
    for (int k = 1; k <= 13; ++k)
        folhas +=
            "958,057,20260101,02,01,202601,S" + std::to_string(k) + ",20260125,202601,100.00,0,0,0,0,0,0,0\r";
    // All 13 lines end in CR alone, and each must become one SIM958 row rather than one line in
    // total.
    test::WriteFile(pasta() / "FP202601.CPF", folhas);
    EXPECT_EQ(folha({"--mes", "01", "--pasta", pasta().string()}), cli::kExitOk) << stdoutText.str();
    EXPECT_NE(stdoutText.str().find("FP202601.CPF: 13 linhas lidas, 13 registros gravados"),
              std::string::npos)
        << stdoutText.str();
    database->reopen();
    EXPECT_EQ(database->scalar("SELECT COUNT(*) FROM SIM958"), "13");
    database->close();
}

TEST_F(FolhaCommandTest, NothingToImportAndUsageErrors) {
    // A --pasta that does not exist and a folder without any .CPF file both give kExitStopped. A
    // missing --mes, month 13 and an unknown subcommand give kExitUsage.
    EXPECT_EQ(folha({"--mes", "01", "--pasta", (dir.path() / "nao-existe").string()}), cli::kExitStopped);
    EXPECT_NE(stderrText.str().find("Diretório informado não existe"), std::string::npos);
    fs::create_directories(pasta());
    EXPECT_EQ(folha({"--mes", "01", "--pasta", pasta().string()}), cli::kExitStopped);
    EXPECT_NE(stdoutText.str().find("Nenhum arquivo .CPF"), std::string::npos) << stdoutText.str();
    EXPECT_EQ(folha({"--pasta", pasta().string()}), cli::kExitUsage);
    EXPECT_EQ(folha({"--mes", "13", "--pasta", pasta().string()}), cli::kExitUsage);
    stdoutText.str("");
    EXPECT_EQ(cli::RunFolha({"exportar", "--mes", "01"}, stdoutText, stderrText), cli::kExitUsage);
}

TEST_F(FolhaCommandTest, AYearThatIsNotFourDigitsStopsBeforeAnything) {
    escreveMes();
    // The settings give a year that is not four digits. The command must stop with kExitStopped
    // and say so on standard error.
    test::WriteFile(home() / "Zunk.ini", "[ZUNK]\r\nAno=26 OR 1=1\r\n");
    EXPECT_EQ(folha({"--mes", "01", "--pasta", pasta().string()}), cli::kExitStopped);
    EXPECT_NE(stderrText.str().find("quatro dígitos"), std::string::npos) << stderrText.str();
}

}  // namespace
}  // namespace simce::test
