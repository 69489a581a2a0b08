// SPDX-License-Identifier: Proprietary
// The command line as a program: what it prints of database text, its top level, its failures
// (a removed current folder, a closed standard output, a findings folder that does not exist, a
// file that is not a database), the hand-off of the report verbs, and its progress lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "GerarFixture.h"
#include "cli/Failure.h"
#include "cli/GerarCommand.h"
#include "cli/ReportHandOff.h"
#include "cli/Terminal.h"
#include "db/Conexao.h"
#include "engine/SideTables.h"
#include "funcoes/Funcoes.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

using namespace simce;
namespace fs = std::filesystem;
using simce::test::GerarTest;

namespace {

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ForTerminal, ControlCharactersAreShownNeverSent) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"JOSE DA SILVA", "JOSE DA SILVA"},
        {"linha um\rlinha dois\r\nlinha três", "linha um\nlinha dois\nlinha três"},
        {"tab\tand\nnew line", "tab\tand\nnew line"},
        {"\x1b[2J\x1b]0;titulo\x07", "^[[2J^[]0;titulo^G"},
        {std::string("nul\0byte", 8), "nul^@byte"},
        {"back\bspace\x7f", "back^Hspace^?"},
        {"csi \xc2\x9b"
         "31m, nbsp \xc2\xa0, ç",
         "csi ?31m, nbsp \xc2\xa0, ç"},
    };
    for (const auto& [in, expected] : cases)
        EXPECT_EQ(cli::ForTerminal(in), expected) << in;
}

TEST(GuardedMain, EveryEscapingExceptionBecomesAMessageAndAStatus) {
    struct Case {
        const char* name;
        std::function<int()> command;
        int status;
        std::string text;  // expected in the message; empty: no message at all
    };
    const std::vector<Case> cases = {
        {"a status", [] { return 1; }, 1, ""},
        {"a database error", []() -> int { throw db::DatabaseNotFound(); }, 2, "simce: "},
        {"another error", []() -> int { throw std::runtime_error("algo falhou"); }, 2, "algo falhou"},
        {"a filesystem error",
         []() -> int {
             throw fs::filesystem_error("absolute", fs::path("x"),
                                        std::make_error_code(std::errc::no_such_file_or_directory));
         },
         2, "simce: "},
        {"not an exception", []() -> int { throw 42; }, 2, "simce: Erro desconhecido."},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        EXPECT_EQ(cli::GuardedMain("simce", c.command, err, 2), c.status) << c.name;
        if (c.text.empty())
            EXPECT_EQ(err.str(), "") << c.name;
        else
            EXPECT_TRUE(has(err.str(), c.text)) << c.name << ": " << err.str();
    }
}

TEST_F(GerarTest, DatabaseControlCharactersNeverReachTheTerminal) {
    database->reopen();
    database->execute(
        "INSERT INTO TCMCE_GEST (CODIGO, CODLO, CPF, NOME, INGRESSO, VINCULO, NUMEXP, DT_INICIO, CARGO, "
        "TIPO) "
        "VALUES (2, '020103', '987' || ASCII_CHAR(27) || '[2J00', 'ANA' || ASCII_CHAR(27) || '[2J', '1', "
        "'2', NULL, "
        "'02.01.2025', "
        "'5', '0')");
    database->close();
    const fs::path csv = dir.path() / "achados.csv";
    EXPECT_EQ(gerar(standard({"--arquivos", "101", "--findings", csv.string()})), cli::kExitFindings);
    EXPECT_FALSE(has(stdoutText.str(), "\x1b")) << stdoutText.str();
    EXPECT_FALSE(has(stderrText.str(), "\x1b")) << stderrText.str();
    EXPECT_TRUE(has(stdoutText.str() + stderrText.str(), "^[")) << stdoutText.str() << stderrText.str();
}

TEST_F(GerarTest, FindingsIntoAMissingFolderFailBeforeTheRun) {
    const fs::path csv = dir.path() / "nao-existe" / "achados.csv";
    EXPECT_EQ(gerar(standard({"--arquivos", "101", "--findings", csv.string()})), cli::kExitStopped);
    EXPECT_TRUE(has(stderrText.str(), "a pasta do arquivo de --findings não existe")) << stderrText.str();
    EXPECT_FALSE(fs::exists(out() / "GE202601.BAS")) << "nothing runs";
    EXPECT_FALSE(fs::exists(csv));
}

TEST_F(GerarTest, FindingsThatCannotBeWrittenAreAFailure) {
    // The name is taken by a folder: the file cannot be put there, whatever the run did.
    const fs::path csv = dir.path() / "achados.csv";
    fs::create_directories(csv / "dentro");
    EXPECT_EQ(gerar(standard({"--arquivos", "101", "--findings", csv.string()})), cli::kExitStopped);
    EXPECT_TRUE(has(stderrText.str(), "não foi possível gravar " + csv.string())) << stderrText.str();
    EXPECT_TRUE(fs::exists(out() / "GE202601.BAS")) << "the run itself went through";
    EXPECT_FALSE(fs::exists(dir.path() / "achados.csv.parcial"));
}

TEST_F(GerarTest, AStandardOutputThatFailsIsAFailure) {
    // A stream that refuses every write, as a full disk or a closed pipe does.
    struct Refusing : std::streambuf {
        int overflow(int) override { return traits_type::eof(); }
    } refusing;
    std::ostream broken(&refusing);
    std::ostringstream err;
    const int status = cli::RunGerar(
        [&] {
            std::vector<std::string> all = {"--home", home().string()};
            for (const auto& a : standard({"--arquivos", "101"}))
                all.push_back(a);
            return all;
        }(),
        broken, err);
    EXPECT_EQ(status, cli::kExitStopped);
    EXPECT_TRUE(has(err.str(), "não foi possível escrever o resumo da geração na saída padrão")) << err.str();
}

TEST_F(GerarTest, TheReportProgramIsMissing) {
    test::TempDir empty;
    std::ostringstream err;
    EXPECT_EQ(cli::HandOffReport("oficio", {"--pdf", "x.pdf"}, err, empty.path()), cli::kExitFalhaRelatorio);
    EXPECT_TRUE(has(err.str(), "simce oficio: o programa dos relatórios não foi encontrado: " +
                                   (empty.path() / cli::kProgramaRelatorios).string()))
        << err.str();
    // A file of that name that cannot be run is no better.
    test::WriteFile(empty.path() / cli::kProgramaRelatorios, "#!/bin/sh\nexit 0\n");
    err.str("");
    EXPECT_EQ(cli::HandOffReport("erros", {}, err, empty.path()), cli::kExitFalhaRelatorio);
    EXPECT_TRUE(has(err.str(), "não foi encontrado")) << err.str();
}

#ifndef _WIN32
struct Ran {
    bool exited = false;
    int status = -1;  // the exit status, or the signal that ended the program
    std::string out, err;
};

struct Launch {
    std::vector<std::string> args;              // after the program's name
    bool inRemovedFolder = false;               // started in a current folder that no longer exists
    bool closedOutput = false;                  // standard output is a pipe nobody reads any more
    std::vector<std::string> environment = {};  // "NAME=value" set in the program's environment
    rlim_t fileSizeLimit = 0;  // when not 0: no file can grow past it, as on a disk that is full
};

// Runs simce as a separate program; its output and error go to files read back at the end.
Ran launch(const fs::path& scratch, const Launch& l) {
    fs::create_directories(scratch);
    const fs::path outFile = scratch / "stdout.txt";
    const fs::path errFile = scratch / "stderr.txt";
    const fs::path gone = scratch / "removida";
    if (l.inRemovedFolder) fs::create_directories(gone);
    std::vector<std::string> args = {SIMCE_PROGRAM};
    args.insert(args.end(), l.args.begin(), l.args.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const int errFd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int outFd = -1;
    if (l.closedOutput) {
        int p[2];
        if (::pipe(p) != 0) return {};
        ::close(p[0]);  // like "| head -3" once head has gone
        outFd = p[1];
    } else {
        outFd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    const std::string goneText = gone.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        if (l.inRemovedFolder && (::chdir(goneText.c_str()) != 0 || ::rmdir(goneText.c_str()) != 0))
            _exit(126);
        for (const std::string& e : l.environment)
            ::putenv(const_cast<char*>(e.c_str()));
        if (l.fileSizeLimit != 0) {
            // A write past the limit fails with EFBIG instead of ending the program.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{l.fileSizeLimit, l.fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
        }
        ::execve(SIMCE_PROGRAM, argv.data(), environ);
        _exit(127);
    }
    ::close(outFd);
    ::close(errFd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Ran r;
    r.exited = WIFEXITED(status);
    r.status = r.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    if (!l.closedOutput) r.out = test::ReadFile(outFile);
    r.err = test::ReadFile(errFile);
    return r;
}

TEST_F(GerarTest, FailuresOfTheProgramEndWithAMessageAndANonZeroExit) {
    struct Case {
        const char* name;
        Launch launch;
        int status;
        std::string message;  // on standard error
    };
    std::vector<std::string> run = {"gerar", "--home", home().string()};
    for (const auto& a : standard({"--arquivos", "101"}))
        run.push_back(a);
    std::vector<std::string> relativeHome = standard({"--arquivos", "101"});
    relativeHome.insert(relativeHome.begin(), {"gerar", "--home", "../home"});
    const std::vector<Case> cases = {
        {"a relative --home after the current folder was removed",
         {relativeHome, true},
         cli::kExitStopped,
         "simce gerar: não foi possível usar a pasta \"../home\" de --home: a pasta atual não está mais "
         "disponível"},
        {"the summary into a pipe nobody reads",
         {run, false, true},
         cli::kExitStopped,
         "simce gerar: não foi possível escrever o resumo da geração na saída padrão."},
        {"the usage into a pipe nobody reads",
         {{"--help"}, false, true},
         cli::kExitStopped,
         "simce: não foi possível escrever na saída padrão."},
        {"an unknown verb", {{"nada"}}, cli::kExitUsage, "simce: comando desconhecido: nada"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const Ran r = launch(dir.path() / ("caso" + std::to_string(n++)), c.launch);
        ASSERT_TRUE(r.exited) << c.name << ": ended by signal " << r.status << "\n" << r.err;
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.err;
        EXPECT_TRUE(has(r.err, c.message)) << c.name << "\n" << r.err;
        EXPECT_FALSE(has(r.err, "terminate called")) << c.name;
    }
}

// The connection step of start-up, as simce gerar and the report verbs meet it: "não encontrada"
// only when the file is missing, the real reason otherwise, exit 2 and never an abort.
TEST_F(GerarTest, StartUpFailuresSayWhyTheDatabaseCouldNotBeOpened) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string message;  // on standard error
    };
    const fs::path file = test::ExerciseDatabasePath(dir.path() / "dados", 2026);
    const std::vector<Case> cases = {
        {"the file is missing", [&] { fs::remove(file); },
         "Erro na Base de Dados: Base de Dados do sistema não encontrada !!! O Sistema será finalizado."},
        {"the file is not a database", [&] { test::WriteFile(file, std::string(8192, 'x')); },
         "Erro na Base de Dados: O arquivo da Base de Dados do sistema não é uma base de dados válida."},
        {"the file is shorter than a database header", [&] { test::WriteFile(file, "x"); },
         "Erro na Base de Dados: O arquivo da Base de Dados do sistema não é uma base de dados válida."},
    };
    std::vector<std::string> gerarArgs = {"gerar", "--home", home().string()};
    for (const auto& a : standard({"--arquivos", "101"}))
        gerarArgs.push_back(a);
    // The cover letter's header comes from the database too; its side file is there, a concluded
    // run's.
    ASSERT_TRUE(engine::OficioPacket({{"101", 1, "BAS", "GE202601.BAS", "GESTORES", 3, 0, ""}})
                    .save(home() / engine::kOficioFile));
    ASSERT_TRUE(
        engine::SituacaoPacket(engine::SituacaoGeracao::Concluida).save(home() / engine::kSituacaoFile));
    std::vector<std::vector<std::string>> commands = {gerarArgs};
#ifdef SIMCE_COM_RELATORIOS
    commands.push_back({"oficio", "--pdf", (dir.path() / "oficio.pdf").string(), "--home", home().string()});
#endif
    int n = 0;
    for (const Case& c : cases) {
        c.prepare();
        for (const auto& command : commands) {
            const Ran r = launch(dir.path() / ("inicio" + std::to_string(n++)), {command});
            const std::string what = std::string(c.name) + ", simce " + command[0];
            ASSERT_TRUE(r.exited) << what << ": ended by signal " << r.status << "\n" << r.err;
            EXPECT_EQ(r.status, cli::kExitStopped) << what << "\n" << r.err;
            EXPECT_TRUE(has(r.err, c.message)) << what << "\n" << r.err;
            if (c.message.find("não encontrada") == std::string::npos) {
                EXPECT_FALSE(has(r.err, "não encontrada")) << what << "\n" << r.err;
            }
            EXPECT_FALSE(has(r.err, "terminate called")) << what;
        }
    }
    EXPECT_FALSE(fs::exists(dir.path() / "oficio.pdf"));
}

// A database under a folder whose name is not ASCII, created and used by the programs themselves
// in the C locale: the database client gets its file names as UTF-8 whatever the environment says.
TEST_F(GerarTest, ADatabaseUnderAFolderNamedWithAccentsOpens) {
    const fs::path raiz = dir.path() / "São João";
    const fs::path dados = raiz / "dados";
    const fs::path casa = raiz / "casa";
    const fs::path saida = raiz / "saída";
    fs::create_directories(dados / "ARQ2026");
    fs::create_directories(casa);
    fs::create_directories(saida);
    // Host settings are Windows-1252 text, as the host product writes them.
    test::WriteFile(
        casa / "Zunk.ini",
        ToWindows1252("[ZUNK]\r\nAno=2026\r\nServidor=\r\nCaminho_Base_Dados=" + dados.string() + "/\r\n"));
    const std::vector<std::string> cLocale = {"LC_ALL=C", "LANG=C"};

    const Ran criada = launch(dir.path() / "criar",
                              {{"devdb", "create", (dados / "ARQ2026" / "ZUNK2026.FDB").string(), "--demo"},
                               false,
                               false,
                               cLocale});
    ASSERT_TRUE(criada.exited) << criada.err;
    ASSERT_EQ(criada.status, 0) << criada.out << criada.err;

    const Ran gerada = launch(
        dir.path() / "gerar",
        {{"gerar", "--home", casa.string(), "--municipio", "057", "--entidade", "1", "--referencia", "01",
          "--responsabilidade", "PR", "--consolidar", "--saida", saida.string(), "--arquivos", "101"},
         false,
         false,
         cLocale});
    ASSERT_TRUE(gerada.exited) << gerada.err;
    EXPECT_NE(gerada.status, cli::kExitStopped) << gerada.out << gerada.err;
    EXPECT_LE(gerada.status, cli::kExitFindings) << gerada.out << gerada.err;
    EXPECT_FALSE(has(gerada.err, "Erro na Base de Dados")) << gerada.err;
    EXPECT_TRUE(fs::is_regular_file(saida / "PAAAA" / "GE202601.BAS")) << gerada.out << gerada.err;
}

#ifdef SIMCE_COM_RELATORIOS
TEST_F(GerarTest, TheReportVerbsRunInTheReportProgram) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool inRemovedFolder;
        int status;
        std::string out, err;
    };
    const fs::path semGeracao = dir.path() / "sem-geracao";
    fs::create_directories(semGeracao);
    const std::vector<Case> cases = {
        {"its help on standard output",
         {"oficio", "--help"},
         false,
         cli::kExitRelatorioOk,
         "uso: simce oficio|etiquetas|erros --pdf ARQUIVO [--home PASTA]",
         ""},
        {"its usage error",
         {"etiquetas", "--pdf"},
         false,
         cli::kExitUsage,
         "",
         "simce etiquetas: falta o valor de --pdf"},
        {"nothing to print",
         {"erros", "--pdf", (dir.path() / "e.pdf").string(), "--home", semGeracao.string()},
         false,
         cli::kExitSemDados,
         "",
         "Nenhum erro registrado pela última geração"},
        {"a relative --home after the current folder was removed",
         {"oficio", "--pdf", "/tmp/x.pdf", "--home", "../home"},
         true,
         cli::kExitFalhaRelatorio,
         "",
         "simce oficio: não foi possível usar a pasta \"../home\" de --home"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const Ran r = launch(dir.path() / ("relatorio" + std::to_string(n++)), {c.args, c.inRemovedFolder});
        ASSERT_TRUE(r.exited) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.err;
        EXPECT_TRUE(has(r.out, c.out)) << c.name << "\n" << r.out;
        EXPECT_TRUE(has(r.err, c.err)) << c.name << "\n" << r.err;
    }
}

// simce etiquetas on a disk that fills up: the PDF cannot be written whole, so the command fails
// with the file's name and the reason, and the PDF that was there stays as it was. On a disk with
// room it says which run the labels belong to.
TEST_F(GerarTest, AReportThatCannotBeWrittenWholeIsAFailure) {
    engine::EtiquetaRow etiqueta;
    etiqueta.lista = "GE.BAS   CT.ORC";
    etiqueta.municipio = "Município de Santa Luzia do Norte";
    etiqueta.entidade = "PREFEITURA MUNICIPAL";
    etiqueta.disco = "Janeiro/2026       Disco ORIGINAL 1/1";
    etiqueta.backup = "Janeiro/2026       Disco BACKUP 1/1";
    etiqueta.prefeito = "Ass.: José Carvalho";
    ASSERT_TRUE(engine::EtiquetaPacket({etiqueta}).save(home() / engine::kEtiquetaFile));
    ASSERT_TRUE(
        engine::EntidadePacket({{"01", "PREFEITURA MUNICIPAL", "1"}}).save(home() / engine::kEntidadeFile));
    ASSERT_TRUE(
        engine::SituacaoPacket(engine::SituacaoGeracao::Concluida).save(home() / engine::kSituacaoFile));
    const fs::path pasta = dir.path() / "pdf";
    fs::create_directories(pasta);
    const fs::path pdf = pasta / "etiquetas.pdf";
    test::WriteFile(pdf, "o PDF anterior");
    const std::vector<std::string> args = {"etiquetas", "--pdf", pdf.string(), "--home", home().string()};

    const Ran cheio = launch(dir.path() / "disco-cheio", {args, false, false, {}, 4096});
    ASSERT_TRUE(cheio.exited) << "ended by signal " << cheio.status << "\n" << cheio.err;
    EXPECT_EQ(cheio.status, cli::kExitFalhaRelatorio) << cheio.out << cheio.err;
    EXPECT_TRUE(has(cheio.err, "Não foi possível gravar \"" + pdf.string() + "\": ")) << cheio.err;
    EXPECT_FALSE(has(cheio.out, "PDF gravado")) << cheio.out;
    EXPECT_EQ(test::ReadFile(pdf), "o PDF anterior");
    std::vector<std::string> nomes;
    for (const auto& entry : fs::directory_iterator(pasta))
        nomes.push_back(entry.path().filename().string());
    EXPECT_EQ(nomes, std::vector<std::string>{"etiquetas.pdf"}) << "no partial file is left behind";

    const Ran gravado = launch(dir.path() / "com-espaco", {args});
    ASSERT_TRUE(gravado.exited) << gravado.err;
    EXPECT_EQ(gravado.status, cli::kExitRelatorioOk) << gravado.err;
    EXPECT_TRUE(has(gravado.out, "PDF gravado em " + pdf.string())) << gravado.out;
    EXPECT_TRUE(has(gravado.out, "Geração: período Janeiro/2026; entidades: 01 - PREFEITURA MUNICIPAL"))
        << gravado.out;
    EXPECT_TRUE(has(gravado.out, "DOC_ETIQUETA.XML gravado em ")) << gravado.out;
    EXPECT_TRUE(has(gravado.out, "DOC_ENTIDADE.XML gravado em ")) << gravado.out;
    EXPECT_EQ(test::ReadFile(pdf).substr(0, 5), "%PDF-");
}
#endif
#endif

// The progress lines count the files the run handles: with --arquivos 101 that is one file, and no
// line names a file that is not generated. Disabled until the engine counts only the layouts that
// run (today its total is the ticked items while every layout of a ticked group adds one to the
// files done, which prints "[69/1]").
TEST_F(GerarTest, ProgressCountsOnlyTheFilesThatRun) {
    ASSERT_EQ(gerar(standard({"--arquivos", "101"})), cli::kExitOk) << stderrText.str();
    const std::regex line(R"(\[(\d+)/(\d+)\] (.*))");
    std::istringstream lines(stderrText.str());
    std::string text;
    int progressLines = 0;
    for (std::smatch m; std::getline(lines, text);) {
        if (!std::regex_match(text, m, line)) continue;
        ++progressLines;
        EXPECT_EQ(std::stoi(m[2]), 1) << text;
        EXPECT_LE(std::stoi(m[1]), 1) << text;
        // The layout, then the consistency pass over the run's files.
        EXPECT_TRUE(m[3] == "101 - GESTORES" || m[3] == "Conferindo os arquivos gerados") << text;
    }
    EXPECT_GT(progressLines, 0) << stderrText.str();
}

}  // namespace
