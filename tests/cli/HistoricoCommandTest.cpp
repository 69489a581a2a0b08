// SPDX-License-Identifier: Proprietary
// After "simce gerar": the consistency pass's warnings (and the setting that turns it off), and the
// delivery history of two packages of one month as "simce historico" shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "GerarFixture.h"
#include "cli/GerarCommand.h"
#include "cli/HistoricoCommand.h"
#include "engine/HistoricoEnvios.h"
#include "support/TestSupport.h"

using namespace simce;
namespace fs = std::filesystem;
using simce::test::GerarTest;

namespace {

class HistoricoTest : public GerarTest {
  protected:
    int historico(std::vector<std::string> args) {
        stdoutText.str("");
        stderrText.str("");
        std::vector<std::string> all = {"--home", home().string()};
        all.insert(all.end(), args.begin(), args.end());
        return cli::RunHistorico(all, stdoutText, stderrText);
    }
    void trocaCpfDoGestor(const std::string& cpf) {
        database->reopen();
        database->execute("UPDATE TCMCE_GEST SET CPF = '" + cpf + "' WHERE CODIGO = 1");
        database->close();
    }
};

TEST_F(HistoricoTest, TheRunsFilesAreCheckedAgainAndTheSettingTurnsItOff) {
    // A CPF whose check digits are wrong: the writer of 101 copies it, the pass reports it.
    trocaCpfDoGestor("12345678900");
    EXPECT_EQ(gerar(standard({"--arquivos", "101", "--zip"})), cli::kExitOk) << stdoutText.str();
    const std::string text = stdoutText.str();
    EXPECT_NE(text.find("ADVERTENCIA  101 - GESTORES"), std::string::npos) << text;
    EXPECT_NE(text.find("GE202601.BAS, linha 1, campo 7"), std::string::npos) << text;
    EXPECT_NE(text.find("Quant. de Erros: ..."), std::string::npos) << "warnings are no errors";
    EXPECT_TRUE(fs::exists(out() / "057202601P000001.zip")) << "warnings never block the archive";

    // CONFERIR_APOS_GERAR=0 in TCMCEPARAM.ini: no pass; the key survives the run's own write.
    std::string ini = test::ReadFile(settingsFile());
    ini += "CONFERIR_APOS_GERAR=0\r\n";
    test::WriteFile(settingsFile(), ini);
    EXPECT_EQ(gerar(standard({"--arquivos", "101"})), cli::kExitOk);
    EXPECT_EQ(stdoutText.str().find("ADVERTENCIA"), std::string::npos) << stdoutText.str();
    EXPECT_NE(test::ReadFile(settingsFile()).find("CONFERIR_APOS_GERAR=0"), std::string::npos);
}

TEST_F(HistoricoTest, TwoPackagesOfOneMonthAndTheirDifference) {
    EXPECT_EQ(historico({}), cli::kExitOk);
    EXPECT_NE(stdoutText.str().find("Nenhum envio registrado"), std::string::npos) << stdoutText.str();

    EXPECT_EQ(gerar(standard({"--arquivos", "101", "--zip"})), cli::kExitOk) << stdoutText.str();
    const fs::path archive = out() / "057202601P000001.zip";
    const std::string sha1 = engine::Sha256DoArquivo(archive);
    addManagerWithoutAppointment();
    trocaCpfDoGestor("52998224725");
    // The new manager has no appointment act: an error finding, no archive, nothing recorded.
    EXPECT_EQ(gerar(standard({"--arquivos", "101", "--zip"})), cli::kExitFindings);
    database->reopen();
    database->execute("UPDATE TCMCE_GEST SET NUMEXP = '046/2025' WHERE CODIGO = 2");
    database->close();
    EXPECT_EQ(gerar(standard({"--arquivos", "101", "--zip"})), cli::kExitOk) << stdoutText.str();
    const std::string sha2 = engine::Sha256DoArquivo(archive);

    ASSERT_EQ(historico({}), cli::kExitOk) << stderrText.str();
    const std::string text = stdoutText.str();
    EXPECT_NE(text.find(engine::ArquivoHistorico(settingsFile().parent_path()).string()), std::string::npos);
    EXPECT_NE(text.find("202601  "), std::string::npos) << text;
    EXPECT_NE(text.find("X - Padrão  057202601P000001.zip  1 arquivo(s), 1 linha(s)"), std::string::npos)
        << text;
    EXPECT_NE(text.find("X - Padrão  057202601P000001.zip  1 arquivo(s), 2 linha(s)"), std::string::npos)
        << text;
    EXPECT_NE(text.find("SHA-256 " + sha1), std::string::npos) << text;
    EXPECT_NE(text.find("SHA-256 " + sha2), std::string::npos) << text;
    // The manager's CPF changed on line 1, the new manager is line 2.
    EXPECT_NE(text.find("GE202601.BAS: 1 linha(s) incluída(s), 0 removida(s), 1 alterada(s) (1 -> 2 linhas)\n"
                        "      alterada: linha 1 (era a linha 1)\n"
                        "      incluída: linha 2\n"),
              std::string::npos)
        << text;

    EXPECT_EQ(historico({"--mes", "02"}), cli::kExitOk);
    EXPECT_NE(stdoutText.str().find("Nenhum envio registrado deste mês"), std::string::npos);
    EXPECT_EQ(historico({"--mes", "2"}), cli::kExitUsage);
    EXPECT_EQ(historico({"--mes", "13"}), cli::kExitUsage);

    test::WriteFile(engine::ArquivoHistorico(settingsFile().parent_path()), "<HISTORICO_ENVIOS><ENVIO");
    EXPECT_EQ(historico({}), cli::kExitStopped);
    EXPECT_NE(stderrText.str().find("não pode ser lido"), std::string::npos) << stderrText.str();
}

// A --home that is not there is an error, not an empty history of a folder nobody asked about.
TEST(Historico, AMissingHomeFolderIsAnError) {
    test::TempDir dir;
    test::WriteFile(dir / "arquivo", "x");
    for (const fs::path& home : {dir / "nao-existe", dir / "arquivo"}) {
        std::ostringstream out, err;
        EXPECT_EQ(cli::RunHistorico({"--home", home.string()}, out, err), cli::kExitStopped) << home;
        EXPECT_NE(err.str().find("a pasta de --home não existe"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(home.string()), std::string::npos) << err.str();
        EXPECT_EQ(out.str().find("Nenhum envio registrado"), std::string::npos) << out.str();
    }
}

}  // namespace
