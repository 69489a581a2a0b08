// SPDX-License-Identifier: Proprietary
// "simce gerar" end to end on a small fixture: exit statuses, files, side files, settings, findings,
// the zip, refusals, usage errors, Ctrl+C and SIGTERM.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "GerarFixture.h"
#include "cli/GerarCommand.h"
#include "config/Settings.h"
#include "engine/SideTables.h"
#include "engine/ZipArchive.h"
#include "platform/Platform.h"
#include "support/TestSupport.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// posix_spawn below passes this process's environment to the child, so the spawned program sees
// the same variables as the test.
extern char** environ;
#endif

using namespace simce;
namespace fs = std::filesystem;
using simce::test::GerarTest;

namespace {

TEST_F(GerarTest, ASuccessfulRunWritesItsFilesSideFilesAndSettings) {
    const int status = gerar(standard({"--arquivos", "101"}));
    EXPECT_EQ(status, cli::kExitOk) << stderrText.str();
    const std::string text = stdoutText.str();
    // rfind with a start position of 0 only matches at the very beginning, so this checks that the
    // success message opens the standard output rather than merely appearing in it.
    EXPECT_EQ(text.rfind("Arquivos Gerados Com Sucesso!", 0), 0u) << text;
    EXPECT_NE(text.find("GE202601.BAS"), std::string::npos);
    EXPECT_NE(text.find("101-GESTORES"), std::string::npos);
    EXPECT_NE(text.find("Quant. de Erros: ..."), std::string::npos);
    // The expected line comes from the single manager the fixture inserts: its DT_INICIO
    // '02.01.2025' appears as 20250102, and the record ends in CR LF.
    EXPECT_EQ(
        test::ReadFile(out() / "GE202601.BAS"),
        "\"101\",\"057\",202600,12,\"01\",\"03\",\"12345678909\",\"1\",\"2\",\"045/2025\",20250102,202501,"
        "\"JOSE DA SILVA\",0,\"05\",1\r\n");
    // The four side files land in the --home folder, not in the output folder.
    EXPECT_TRUE(fs::exists(home() / engine::kOficioFile));
    EXPECT_TRUE(fs::exists(home() / engine::kEntidadeFile));
    EXPECT_TRUE(fs::exists(home() / engine::kEtiquetaFile));
    EXPECT_TRUE(fs::exists(home() / engine::kLogErrosFile));
    // The choices are written back as the window writes them.
    auto settings = config::ModuleSettings::load(settingsFile());
    // The unidade is stored as given on the command line, "57", without a leading zero.
    EXPECT_EQ(settings.unidade, "57");
    EXPECT_EQ(settings.empresa, "1");
    EXPECT_EQ(settings.referencia, 1);
    EXPECT_EQ(settings.responsavelEnvio, 0);
    EXPECT_EQ(settings.caminho, saida().string());
    EXPECT_TRUE(settings.check("Consolidar"));
    EXPECT_FALSE(settings.check("ORC"));
}

TEST_F(GerarTest, OptionsNotGivenComeFromTheSettingsFile) {
    test::WriteFile(
        settingsFile(),
        "[TCMCE]\r\nUNIDADE=057\r\nEMPRESA=1\r\nREFERENCIA=1\r\nRESPONSAVELENVIO=0\r\nTIPOENVIO=0\r\n"
        "CheckConsolidar=1\r\nCAMINHO=" +
            saida().string() + "\r\nCAMINHOFOLHA=/folha/\r\n");
    // Only --arquivos is passed, so the municipality, entity, reference, consolidation and output
    // folder must all be read from the file written above.
    EXPECT_EQ(gerar({"--arquivos", "101"}), cli::kExitOk) << stderrText.str();
    EXPECT_TRUE(fs::exists(out() / "GE202601.BAS"));
    // CAMINHOFOLHA is no command option, so it survives only if the run's write-back keeps keys it
    // does not set.
    EXPECT_EQ(config::ModuleSettings::load(settingsFile()).caminhoFolha, "/folha/")
        << "the payroll folder is kept";
}

TEST_F(GerarTest, FindingsGiveStatusOneAndAnRfc4180File) {
    // This adds manager 2 with a NULL NUMEXP, which is what produces the single finding.
    addManagerWithoutAppointment();
    const fs::path csv = dir.path() / "achados.csv";
    EXPECT_EQ(gerar(standard({"--arquivos", "101", "--findings", csv.string()})), cli::kExitFindings);
    EXPECT_NE(stdoutText.str().find("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"),
              std::string::npos);
    EXPECT_NE(stdoutText.str().find("1 Erro Encontrado."), std::string::npos);
    const std::string text = test::ReadFile(csv);
    const std::string line =
        "\"101\",\"057\",202600,12,\"01\",\"03\",\"98765432100\",\"1\",\"2\",\"          \",20250102,202501,"
        "\"ANA  A DA SAUDE\",0,\"05\",0";  // the comma goes and the quote becomes a space
    // The LINHA column holds the generated record, which contains quotes, so the CSV wraps it in
    // quotes and doubles every inner quote, as RFC 4180 requires.
    std::string quotedLine = "\"";
    for (char c : line)
        quotedLine += c == '"' ? std::string("\"\"") : std::string(1, c);
    quotedLine += "\"";
    EXPECT_EQ(text,
              "STATUS,TIPO,SEQ,ID,ERRO,CORRIGIR,SOLUCAO,LINHA\r\n"
              "ERRO,101 - GESTORES,10,NOMEAÇÃO OU POSSE,O NUMERO DO EXPEDIENTE DE NOMEAÇÃO OU POSSE DO CPF "
              "98765432100 NÃO FOI INFORMADO,CAMPO VAZIO,INFORME NO MENU CADASTRO > GESTORES E ORDENADORES," +
                  quotedLine + "\r\n");
}

TEST_F(GerarTest, ARefusedRunExitsWithTwoAndWritesNothing) {
    // Entity 2 in place of the fixture's 1 is what triggers the refusal, and it comes before any
    // file is written.
    std::vector<std::string> args = {"--municipio",      "57",      "--entidade",         "2",
                                     "--referencia",     "01",      "--responsabilidade", "PR",
                                     "--nao-consolidar", "--saida", saida().string()};
    EXPECT_EQ(gerar(args), cli::kExitStopped);
    EXPECT_NE(stderrText.str().find("A Entidade Selecionada não é do Tipo \"PREFEITURA\""),
              std::string::npos);
    EXPECT_FALSE(fs::exists(out() / "GE202601.BAS"));
}

TEST_F(GerarTest, AMissingDatabaseEndsWithItsMessage) {
    // Year 2025 has no exercise database under "dados" (SetUp creates only the 2026 one), so the
    // run cannot find its database.
    fs::remove(home() / "Zunk.ini");
    test::WriteFile(home() / "Zunk.ini",
                    "[ZUNK]\r\nAno=2025\r\nCaminho_Base_Dados=" + (dir.path() / "dados").string() + "/\r\n");
    EXPECT_EQ(gerar(standard()), cli::kExitStopped);
    EXPECT_NE(stderrText.str().find("Base de Dados do sistema não encontrada !!! O Sistema será finalizado."),
              std::string::npos);
}

// Every case must print the usage line on its own, because gerar() empties the standard error
// before each call.
TEST_F(GerarTest, UsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"--nao-existe"},
        {"--referencia", "13"},
        {"--referencia", "1"},
        {"--responsabilidade", "XX"},
        {"--tipo", "Z"},
        {"--consolidar", "--nao-consolidar"},
        {"--referencia", "01", "--grupos", "ORC"},  // the budget group has no place in a monthly run
        {"--referencia", "00", "--grupos", "XYZ"},
        {"--referencia", "01", "--arquivos", "200"},  // a budget file in a monthly run
        {"--referencia", "01", "--arquivos", "100"},
        {"sobrando"},
        {"--saida"},
    };
    for (const auto& c : cases) {
        // The first argument identifies the failing case in the report.
        EXPECT_EQ(gerar(c), cli::kExitUsage) << c.front();
        EXPECT_NE(stderrText.str().find("uso: simce gerar"), std::string::npos);
    }
}

TEST_F(GerarTest, ZipReplacesTheArchiveOfAnEarlierRun) {
    EXPECT_EQ(gerar(standard({"--arquivos", "101", "--zip"})), cli::kExitOk) << stderrText.str();
    const fs::path archive = out() / "057202601P000001.zip";
    ASSERT_TRUE(fs::exists(archive));
    // With --zip the loose .BAS file does not stay beside the archive.
    EXPECT_FALSE(fs::exists(out() / "GE202601.BAS"));
    EXPECT_EQ(gerar(standard({"--arquivos", "101", "--zip"})), cli::kExitOk);
    // The second run finds the first run's archive and says it replaces it.
    EXPECT_NE(stderrText.str().find("Substituir Arquivo Existente"), std::string::npos);
    EXPECT_TRUE(fs::exists(archive));
    EXPECT_FALSE(fs::exists(out() / "GE202601.BAS"));
}

TEST_F(GerarTest, AnArchiveThatCannotBeWrittenExitsWithTwoAndKeepsTheFiles) {
    const fs::path archive = out() / "057202601P000001.zip";
    // A non-empty folder under the archive's path cannot be replaced by a file, so the archive
    // write is bound to fail.
    fs::create_directories(archive / "ocupado");  // a folder has the archive's name
    EXPECT_EQ(gerar(standard({"--arquivos", "101", "--zip"})), cli::kExitStopped);
    EXPECT_NE(stderrText.str().find("o arquivo compactado não foi gravado"), std::string::npos)
        << stderrText.str();
    EXPECT_TRUE(fs::exists(out() / "GE202601.BAS")) << "the files stay when they were not packed";
    EXPECT_TRUE(fs::is_directory(archive / "ocupado"));
}

// Another run holding the program folder or the output folder: refused with exit 2, a message that
// names the folder, and nothing of the other run's touched.
TEST_F(GerarTest, ARunRefusesFoldersAnotherRunHolds) {
    fs::create_directories(out());
    struct Case {
        const char* what;
        fs::path folder;
    };
    // The same check runs once with the lock in the program folder and once with it in the output
    // folder.
    for (const Case& c : {Case{"program folder", home()}, Case{"output folder", out()}}) {
        SCOPED_TRACE(c.what);
        // The other run's files are written again on each pass, so each case checks its own
        // copies.
        test::WriteFile(home() / engine::kOficioFile, "the other run's cover letter");
        test::WriteFile(out() / "GE202601.BAS", "the other run's file");
        // The lock lives only for this pass of the loop, so the run after the loop finds both
        // folders free.
        const platform::ExclusiveLock other(c.folder / engine::kTravaGeracaoFile, 0);
        ASSERT_TRUE(other.held()) << other.error();
        EXPECT_EQ(gerar(standard({"--arquivos", "101", "--zip"})), cli::kExitStopped);
        const std::string said = stdoutText.str() + stderrText.str();
        EXPECT_NE(said.find("Outra geração está em andamento usando a pasta " + c.folder.string()),
                  std::string::npos)
            << said;
        EXPECT_EQ(test::ReadFile(out() / "GE202601.BAS"), "the other run's file");
        EXPECT_FALSE(fs::exists(out() / "057202601P000001.zip"));
        // The cover letter lives in the program folder, so it is checked only when that folder is
        // the one held.
        if (c.folder == home()) {
            EXPECT_EQ(test::ReadFile(home() / engine::kOficioFile), "the other run's cover letter");
        }
    }
    // Free again: the run goes through.
    EXPECT_EQ(gerar(standard({"--arquivos", "101"})), cli::kExitOk) << stdoutText.str() << stderrText.str();
}

#ifndef _WIN32
// Enough managers that a run of 101 is still busy when a signal arrives.
void AddManyManagers(test::FreshDatabase& database) {
    // SetUp leaves the database closed, so it is reopened for the insert and closed again so the
    // command can open it.
    database.reopen();
    std::vector<std::vector<db::Param>> rows;
    // Codes 10 to 3999 give 3990 rows, which stay clear of the fixture's codes 1 and 2; with
    // manager 1 that makes the 3991 lines checked below.
    for (int i = 10; i < 4000; ++i)
        rows.push_back({std::int64_t{i}, std::string("020103"), std::string("12345678909"),
                        std::string("GESTOR NUMERO ") + std::to_string(i), std::string("045/2025"),
                        std::string("1")});
    database.insertRows("TCMCE_GEST", {"CODIGO", "CODLO", "CPF", "NOME", "NUMEXP", "TIPO"}, rows);
    database.close();
}

// Starts `simce gerar` with `args`, sends `signalNumber` as soon as its standard error announces
// 101, and waits for it. Returns the wait status; `seen` gets what it wrote on standard error.
int RunAndSignalAtFirstFile(std::vector<std::string> args, int signalNumber, std::string& seen) {
    int errPipe[2];
    if (pipe(errPipe) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard error goes into the pipe so progress can be watched, and its standard
    // output is dropped.
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // args is taken by value, so data() gives the non-const char* that argv needs.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, SIMCE_PROGRAM, &actions, nullptr, argv.data(), environ);
    // The parent closes its write end so that read() returns 0 once the child exits; otherwise the
    // reads below would block forever.
    close(errPipe[1]);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        close(errPipe[0]);
        return -1;
    }
    char buffer[256];
    ssize_t n = 0;
    // Reading stops as soon as the 101 announcement has arrived, or at end of file if the child
    // ends first.
    while (seen.find("101 - GESTORES") == std::string::npos &&
           (n = read(errPipe[0], buffer, sizeof buffer)) > 0)
        seen.append(buffer, static_cast<std::size_t>(n));
    kill(pid, signalNumber);
    // The rest of the output is drained to end of file so the cancellation message is captured and
    // the child never blocks on a full pipe.
    while ((n = read(errPipe[0], buffer, sizeof buffer)) > 0)
        seen.append(buffer, static_cast<std::size_t>(n));
    close(errPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST_F(GerarTest, CtrlCAndSigtermFinishTheCurrentFileAndExitWithTwo) {
    AddManyManagers(*database);
    for (int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signalNumber == SIGINT ? "SIGINT" : "SIGTERM");
        // The output folder is emptied so a GE file left by the previous signal cannot pass the
        // count below.
        fs::remove_all(out());
        // The program is spawned directly, so argv[0], the subcommand and --home are added here
        // rather than by gerar().
        std::vector<std::string> args = {SIMCE_PROGRAM, "gerar", "--home", home().string()};
        for (const auto& a : standard({"--arquivos", "101,109"}))
            args.push_back(a);
        std::string seen;
        const int status = RunAndSignalAtFirstFile(args, signalNumber, seen);
        ASSERT_TRUE(WIFEXITED(status)) << seen;
        EXPECT_EQ(WEXITSTATUS(status), cli::kExitStopped) << seen;
        EXPECT_NE(seen.find("Operação Cancelada. Verifique os Erros ocorridos."), std::string::npos) << seen;
        // The file that was being written is whole: every manager has its line.
        const std::string ge = test::ReadFile(out() / "GE202601.BAS");
        // 3991 line ends, one per manager: 3990 added rows plus the fixture's manager 1.
        EXPECT_EQ(std::count(ge.begin(), ge.end(), '\n'), 3991);
        // The run stops after the current file, so this later file never appears.
        EXPECT_FALSE(fs::exists(out() / "OD202601.BAS"));
    }
}

// A run killed outright (kill -9) leaves side files that say it did not conclude, and no lock: the
// next run goes through and removes the part the killed run was writing.
TEST_F(GerarTest, AKilledRunLeavesNoLockAndSideFilesThatSaySo) {
    AddManyManagers(*database);
    std::vector<std::string> args = {SIMCE_PROGRAM, "gerar", "--home", home().string()};
    for (const auto& a : standard({"--arquivos", "101,109"}))
        args.push_back(a);
    std::string seen;
    const int status = RunAndSignalAtFirstFile(args, SIGKILL, seen);
    // SIGKILL cannot be caught, so the child ends by the signal and not through an exit status.
    ASSERT_TRUE(WIFSIGNALED(status)) << seen;

    // The side files still report the killed run as in progress.
    EXPECT_EQ(engine::SituacaoDaGeracao(home()), engine::SituacaoGeracao::EmAndamento);
    // The killed run's lock does not hold up this run, which also marks the generation as
    // concluded.
    EXPECT_EQ(gerar(standard({"--arquivos", "101"})), cli::kExitOk) << stdoutText.str() << stderrText.str();
    EXPECT_EQ(engine::SituacaoDaGeracao(home()), engine::SituacaoGeracao::Concluida);
    // No partial .tmp file from the killed run remains in the output folder.
    for (const auto& entry : fs::directory_iterator(out()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}
#endif

}  // namespace
