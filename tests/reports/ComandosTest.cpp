// SPDX-License-Identifier: Proprietary
// "simce oficio", "simce etiquetas" and "simce erros" on a demo home: before any run, after a
// monthly run, and with the database or the PDF file out of reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "PdfTexto.h"
#include "cli/GerarCommand.h"
#include "cli/ReportCommands.h"
#include "config/Settings.h"
#include "db/Conexao.h"
#include "engine/GenerationRun.h"
#include "engine/SideTables.h"
#include "gui/CasaDemo.h"
#include "layouts/Layouts.h"
#include "platform/Platform.h"
#include "reports/ArquivosDaGeracao.h"
#include "reports/RelatorioEtiquetas.h"
#include "support/Files.h"

namespace simce::cli {
namespace {

namespace fs = std::filesystem;
using reports::testing::Junta;
using reports::testing::PaginasDoPdf;

// The exit status of a command together with what it wrote to each of its two streams.
struct Saida {
    int status;
    std::string out, err;
};

// Runs a command with string streams in place of standard output and error, so the test can read
// both.
Saida roda(int (*verbo)(const std::vector<std::string>&, std::ostream&, std::ostream&),
           std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = verbo(args, out, err);
    return {status, out.str(), err.str()};
}

// A scratch folder of its own for each test; only the run of the reports needs the demo database.
class ComandosDeRelatorio : public ::testing::Test {
  protected:
    // Clears the program folder setting after each test so the next one does not start with it.
    void TearDown() override { config::SetProgramFolder({}); }

    std::string home() const { return raiz_.string(); }
    std::string pdf(const char* nome) const { return (raiz_ / nome).string(); }

    // temp_ is declared before raiz_ and so is built first, since raiz_ reads its path.
    test::TempDir temp_;
    const fs::path raiz_ = temp_.path();
};

bool tem(const std::string& texto, const std::string& trecho) {
    return texto.find(trecho) != std::string::npos;
}

TEST_F(ComandosDeRelatorio, UsageErrors) {
    // A missing --pdf, a --pdf with no value and a stray extra argument are all usage errors.
    EXPECT_EQ(roda(RunOficio, {"--home", home()}).status, kExitUsage);
    EXPECT_EQ(roda(RunEtiquetas, {"--pdf"}).status, kExitUsage);
    EXPECT_EQ(roda(RunErros, {"--pdf", "x.pdf", "sobra"}).status, kExitUsage);
    const Saida ajuda = roda(RunOficio, {"--help"});
    // --help exits with the success code and prints the usage line on standard output.
    EXPECT_EQ(ajuda.status, kExitRelatorioOk);
    EXPECT_TRUE(tem(ajuda.out, "uso: simce oficio|etiquetas|erros --pdf ARQUIVO [--home PASTA]"));
}

TEST_F(ComandosDeRelatorio, NothingToPrintBeforeARun) {
    // A home where no run has left its files.
    const fs::path vazia = raiz_ / "sem-geracao";
    fs::create_directories(vazia);
    // Each of the three commands reports kExitSemDados in a home where no run left its files.
    const Saida oficio = roda(RunOficio, {"--pdf", pdf("antes-oficio.pdf"), "--home", vazia.string()});
    EXPECT_EQ(oficio.status, kExitSemDados) << oficio.err;
    const Saida etiquetas =
        roda(RunEtiquetas, {"--pdf", pdf("antes-etiquetas.pdf"), "--home", vazia.string()});
    EXPECT_EQ(etiquetas.status, kExitSemDados);
    EXPECT_TRUE(tem(etiquetas.err, "Nenhuma Informação encontrada para Impressão da Etiqueta."))
        << etiquetas.err;
    EXPECT_EQ(roda(RunErros, {"--pdf", pdf("antes-erros.pdf"), "--home", vazia.string()}).status,
              kExitSemDados);
    // Nothing to print leaves no PDF behind.
    EXPECT_FALSE(fs::exists(pdf("antes-oficio.pdf")));
}

// A findings log that is there but cannot be read is an error that names it, never "no findings".
TEST_F(ComandosDeRelatorio, AnUnreadableFindingsLogIsNotANoFindingsRun) {
    const fs::path pasta = raiz_ / "log-ilegivel";
    fs::create_directories(pasta);
    const fs::path log = pasta / engine::kLogErrosFile;
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        const char* motivo;
    };
    const std::vector<Caso> casos = {
        {"not a findings log", [&] { test::WriteFile(log, "isto não é XML"); }, "não é um registro de erros"},
        // Past the size the reports read (a sparse file: nothing is written).
        {"too large",
         [&] {
             test::WriteFile(log, "");
             // resize_file extends the file without writing data, to one byte past kMaxFileBytes.
             fs::resize_file(log, platform::kMaxFileBytes + 1);
         },
         "grande demais"},
    };
    for (const Caso& caso : casos) {
        caso.prepara();
        const Saida erros = roda(RunErros, {"--pdf", pdf("ilegivel.pdf"), "--home", pasta.string()});
        // Both cases exit with the failure code, name the reason on stderr, never claim there are
        // no findings, and write no PDF.
        EXPECT_EQ(erros.status, kExitFalhaRelatorio) << caso.nome << ": " << erros.err;
        EXPECT_TRUE(tem(erros.err, caso.motivo)) << caso.nome << ": " << erros.err;
        EXPECT_FALSE(tem(erros.err, "Nenhum erro registrado")) << caso.nome;
        EXPECT_FALSE(fs::exists(pdf("ilegivel.pdf"))) << caso.nome;
    }
}

TEST_F(ComandosDeRelatorio, ReportsOfTheLastRun) {
    // Builds a demo home, with its database, in the test's own folder.
    const gui::teste::CasaDemo casa(raiz_);
    std::ostringstream out, err;
    const int gerar =
        RunGerar({"--home", home(), "--municipio", "057", "--entidade", "1", "--referencia", "01",
                  "--responsabilidade", "PR", "--consolidar", "--saida", casa.saida().string()},
                 out, err);
    // The run must end with kExitFindings; the findings it logs are what the error report prints
    // below.
    ASSERT_EQ(gerar, kExitFindings) << out.str() << err.str();

    const Saida oficio = roda(RunOficio, {"--pdf", pdf("oficio.pdf"), "--home", home()});
    ASSERT_EQ(oficio.status, kExitRelatorioOk) << oficio.err;
    // Standard output names the written PDF and, below, tells which run the letter belongs to.
    EXPECT_TRUE(tem(oficio.out, pdf("oficio.pdf")));
    // Which run the letter belongs to.
    EXPECT_TRUE(
        tem(oficio.out,
            "Geração: período 01/2026; entidades: AA - PREFEITURA MUNICIPAL DE SANTA LUZIA DO NORTE, 01 - "))
        << oficio.out;
    EXPECT_TRUE(tem(oficio.out, "DOC_OFICIO.XML gravado em ")) << oficio.out;
    // The text of all pages joined into one string, so fragments can be searched whatever page
    // they fall on.
    const std::string carta = Junta(PaginasDoPdf(pdf("oficio.pdf")));
    for (const char* trecho :
         {"1ª. VIA", "SENHOR PRESIDENTE,", "documentação do município de Santa Luzia do Norte",
          "GE202601.BAS GESTORES", "Unidades Administrativas Munícipais Representadas",
          "PREFEITURA MUNICIPAL DE SANTA LUZIA DO NORTE", "José Carvalho Prefeito", "Fortaleza - CE"})
        EXPECT_TRUE(tem(carta, trecho)) << trecho << "\n" << carta;

    ASSERT_EQ(roda(RunEtiquetas, {"--pdf", pdf("etiquetas.pdf"), "--home", home()}).status, kExitRelatorioOk);
    const std::string rotulos = Junta(PaginasDoPdf(pdf("etiquetas.pdf")));
    for (const char* trecho :
         {"ETIQUETAS A SEREM COLADAS NOS DISCOS", "arquivos contidos no disco", "GE.BAS",
          "Janeiro/2026 Disco ORIGINAL 1/1", "Janeiro/2026 Disco BACKUP 1/1", "Ass.: José Carvalho"})
        EXPECT_TRUE(tem(rotulos, trecho)) << trecho << "\n" << rotulos;

    ASSERT_EQ(roda(RunErros, {"--pdf", pdf("erros.pdf"), "--home", home()}).status, kExitRelatorioOk);
    const std::string erros = Junta(PaginasDoPdf(pdf("erros.pdf")));
    for (const char* trecho :
         {"Exercício: 2026", "RELATORIO DE ERROS - EXPORTAÇÃO SIM",
          "PREFEITURA MUNICIPAL DE SANTA LUZIA DO NORTE",
          "Endereço: Praça Padre Cícero, 100 - Centro - CNPJ: 72.031.269/0001-46", "Tipo: 101 - GESTORES",
          "Campo:", "Valor do Campo:", "Solução:", "Página 1 de "})
        EXPECT_TRUE(tem(erros, trecho)) << trecho << "\n" << erros.substr(0, 2000);

    // A PDF that cannot be written.
    const Saida falha =
        roda(RunEtiquetas, {"--pdf", (raiz_ / "nao-existe" / "e.pdf").string(), "--home", home()});
    EXPECT_EQ(falha.status, kExitFalhaRelatorio);
    // The error quotes the path it could not write, and standard output must not claim a PDF was
    // written.
    EXPECT_TRUE(
        tem(falha.err, "Não foi possível gravar \"" + (raiz_ / "nao-existe" / "e.pdf").string() + "\": "))
        << falha.err;
    EXPECT_FALSE(tem(falha.out, "PDF gravado")) << falha.out;
}

// Cancels the run at its first finding: it stops after the file being written.
class CancelaNoPrimeiroAchado : public engine::RunObserver {
  public:
    engine::GenerationRun* execucao = nullptr;
    // execucao must be set before the run begins, since this dereferences it on the first finding.
    void finding(const engine::LogRow&, int) override { execucao->cancel(); }
};

// A run that did not conclude: its cover letter is refused, its labels and findings print with the
// notice on the page and exit 1, and the findings it logged before it stopped are there.
TEST_F(ComandosDeRelatorio, ReportsOfARunThatDidNotConclude) {
    const gui::teste::CasaDemo casa(raiz_);
    {
        engine::RunRequest pedido;
        pedido.municipio = "057";
        pedido.entidade = "1";
        pedido.referencia = 1;
        pedido.responsabilidade = 0;
        pedido.tipoEnvio = 0;
        pedido.consolidar = true;
        pedido.pastaSaida = casa.saida().string();
        pedido.programFolder = raiz_;
        pedido.selection.setReference(1);
        db::Database base = db::AbreBaseDoExercicio(raiz_);
        CancelaNoPrimeiroAchado observador;
        engine::GenerationRun execucao(base, layouts::All(), observador);
        // The pointer is set after construction because the observer is handed to the run's
        // constructor before the run exists.
        observador.execucao = &execucao;
        // The run must end as Stopped with at least one finding logged.
        ASSERT_EQ(execucao.run(pedido).outcome, engine::RunOutcome::Stopped);
        ASSERT_GT(execucao.log().errorCount(), 0);
    }
    ASSERT_EQ(engine::SituacaoDaGeracao(raiz_), engine::SituacaoGeracao::Interrompida);
    // The letter's data is there, so refusing it below comes from the run's state and not from
    // missing data.
    ASSERT_TRUE(reports::LeOficio(raiz_) && !reports::LeOficio(raiz_)->empty())
        << "the letter of the files written";

    const Saida oficio = roda(RunOficio, {"--pdf", pdf("oficio.pdf"), "--home", home()});
    // The cover letter is refused with kExitSemDados and its fixed message, and no PDF is written.
    EXPECT_EQ(oficio.status, kExitSemDados);
    EXPECT_TRUE(tem(oficio.err, reports::kOficioDeGeracaoNaoConcluida)) << oficio.err;
    EXPECT_FALSE(fs::exists(pdf("oficio.pdf")));

    // The findings the run logged before it stopped, under the notice.
    const Saida erros = roda(RunErros, {"--pdf", pdf("erros.pdf"), "--home", home()});
    // The error report is written but exits with kExitSemDados, with the notice on stderr and on
    // the pages.
    EXPECT_EQ(erros.status, kExitSemDados) << erros.err;
    EXPECT_TRUE(tem(erros.err, reports::kAvisoGeracaoNaoConcluida)) << erros.err;
    const std::string paginas = Junta(PaginasDoPdf(pdf("erros.pdf")));
    for (const char* trecho :
         {"ATENÇÃO: a geração que deixou estes dados não foi", "Tipo: 101 - GESTORES", "Solução:"})
        EXPECT_TRUE(tem(paginas, trecho)) << trecho << "\n" << paginas.substr(0, 2000);

    // The run stopped before its labels.
    const Saida semEtiqueta = roda(RunEtiquetas, {"--pdf", pdf("etiquetas.pdf"), "--home", home()});
    // No labels file was written, so the command says there are no labels and adds the notice.
    EXPECT_EQ(semEtiqueta.status, kExitSemDados);
    EXPECT_TRUE(tem(semEtiqueta.err, reports::kSemEtiqueta)) << semEtiqueta.err;
    EXPECT_TRUE(tem(semEtiqueta.err, reports::kAvisoGeracaoNaoConcluida)) << semEtiqueta.err;
    // A run killed after its labels, while zipping: the labels print with the notice.
    ASSERT_TRUE(
        engine::EtiquetaPacket({{"GE.BAS", "Município de X", "PREFEITURA", "Janeiro/2026 Disco ORIGINAL 1/1",
                                 "Janeiro/2026 Disco BACKUP 1/1", "Ass.: Fulano"}})
            .save(raiz_ / engine::kEtiquetaFile));
    ASSERT_TRUE(
        engine::SituacaoPacket(engine::SituacaoGeracao::EmAndamento).save(raiz_ / engine::kSituacaoFile));
    const Saida etiquetas = roda(RunEtiquetas, {"--pdf", pdf("etiquetas.pdf"), "--home", home()});
    // The labels print with the notice on the page, yet the command still exits with
    // kExitSemDados.
    EXPECT_EQ(etiquetas.status, kExitSemDados) << etiquetas.err;
    const std::string rotulos = Junta(PaginasDoPdf(pdf("etiquetas.pdf")));
    for (const char* trecho :
         {"ATENÇÃO: a geração que deixou estes dados não foi", "Janeiro/2026 Disco ORIGINAL 1/1"})
        EXPECT_TRUE(tem(rotulos, trecho)) << trecho << "\n" << rotulos;
}

TEST_F(ComandosDeRelatorio, TheHeaderNeedsTheDatabase) {
    // Side files of a run, but a home whose settings lead to no database.
    const fs::path outra = raiz_ / "sem-base";
    fs::create_directories(outra);
    ASSERT_TRUE(engine::OficioPacket({{"101", 1, "BAS", "GE202601.BAS", "GESTORES", 3, 0, ""}})
                    .save(outra / engine::kOficioFile));
    ASSERT_TRUE(
        engine::SituacaoPacket(engine::SituacaoGeracao::Concluida).save(outra / engine::kSituacaoFile));
    // The settings file, with CRLF line endings, points the database path at a dados folder that
    // does not exist.
    test::WriteFile(outra / "Zunk.ini",
                    "[ZUNK]\r\nAno=2026\r\nCaminho_Base_Dados=" + (outra / "dados").string() + "/\r\n");
    const Saida oficio = roda(RunOficio, {"--pdf", pdf("sem-base.pdf"), "--home", outra.string()});
    // Without the database the letter's header cannot be built: the command fails with that
    // message and writes no PDF.
    EXPECT_EQ(oficio.status, kExitFalhaRelatorio);
    EXPECT_TRUE(tem(oficio.err, "Erro na Base de Dados: Base de Dados do sistema não encontrada !!!"))
        << oficio.err;
    EXPECT_FALSE(fs::exists(pdf("sem-base.pdf")));
}

}  // namespace
}  // namespace simce::cli
