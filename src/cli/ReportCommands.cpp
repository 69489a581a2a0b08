// SPDX-License-Identifier: Proprietary
#include "cli/ReportCommands.h"

#include <QGuiApplication>

#include <clocale>
#include <cstdio>
#include <memory>
#include <optional>

#include "cli/Failure.h"
#include "cli/GerarCommand.h"
#include "cli/Home.h"
#include "cli/Terminal.h"
#include "config/Settings.h"
#include "db/Conexao.h"
#include "options/Options.h"
#include "platform/Platform.h"
#include "reports/ArquivosDaGeracao.h"
#include "reports/Cabecalho.h"
#include "reports/RelatorioErros.h"
#include "reports/RelatorioEtiquetas.h"
#include "reports/RelatorioOficio.h"

namespace simce::cli {

namespace fs = std::filesystem;

namespace {

// Painting text needs an application object; the reports only go to PDF, so no display is used.
void garanteAplicacao() {
    if (QCoreApplication::instance()) return;
    // Qt's notes about the environment (no runtime folder, a painter that did not start) are not the
    // command's output; the command reports its own failures.
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
        if (tipo == QtCriticalMsg || tipo == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(texto));
    });
    static int argc = 3;
    static char nome[] = "simce";
    static char opcao[] = "-platform";
    static char plataforma[] = "offscreen";
    static char* argv[] = {nome, opcao, plataforma, nullptr};
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
    // The side files keep amounts with "." whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    // The application object set the locale from the environment again; the database client, not
    // called yet, needs the UTF-8 character locale for file names.
    platform::useUtf8CharacterLocale();
}

struct Pedido {
    fs::path pdf;
};

// Parses --pdf FILE [--home DIR]; nothing when the usage was printed (help or error).
std::optional<Pedido> leOpcoes(const std::string& verb, const std::vector<std::string>& args,
                               std::ostream& out, std::ostream& err, int& status) {
    try {
        const options::Options options(args, {"pdf", "home"}, {"help"});
        if (options.flag("help")) {
            out << RelatorioUsage();
            status = kExitRelatorioOk;
            return std::nullopt;
        }
        auto pdf = options.value("pdf");
        if (!pdf || pdf->empty()) throw options::UsageError("informe o arquivo de saída com --pdf FILE");
        if (auto home = options.value("home")) config::SetProgramFolder(HomeFromOption(*home));
        return Pedido{platform::pathFromUtf8(*pdf)};
    } catch (const CommandFailure& e) {
        err << "simce " << verb << ": " << e.what() << "\n";
        status = kExitFalhaRelatorio;
        return std::nullopt;
    } catch (const options::UsageError& e) {
        err << "simce " << verb << ": " << e.what() << "\n" << RelatorioUsage();
        status = kExitUsage;
        return std::nullopt;
    }
}

// The CADCLI header, through the connection step of start-up.
std::optional<reports::Cabecalho> leCabecalho(std::ostream& err) {
    try {
        db::Database database = db::AbreBaseDoExercicio(config::ProgramFolder());
        return reports::LeCabecalho(database);
    } catch (...) {
        err << ForTerminal(DescribeConnectionFailure(std::current_exception())) << "\n";
    }
    return std::nullopt;
}

// Saves the PDF and says which run its side file (`arquivo`) belongs to: the side files outlive
// the run that wrote them.
int salva(const reports::Relatorio& relatorio, const fs::path& pdf, const std::string& arquivo,
          std::ostream& out, std::ostream& err) {
    const platform::FileOutcome gravado = reports::SalvaPdf(relatorio, pdf);
    if (!gravado) {
        err << ForTerminal(gravado.error) << "\n";
        return kExitFalhaRelatorio;
    }
    out << ForTerminal(reports::DescreveGeracao(reports::IdentificaGeracao(config::ProgramFolder(), arquivo)))
        << "PDF gravado em " << platform::pathToUtf8(pdf) << "\n";
    return kExitRelatorioOk;
}

// Whether the last run concluded; when it did not, says so on `err`. The side files of a run that
// stopped, failed, was killed or is still under way are not whole.
bool concluida(std::ostream& err) {
    if (reports::GeracaoConcluida(config::ProgramFolder())) return true;
    err << reports::kAvisoGeracaoNaoConcluida << "\n";
    return false;
}

// A report of a run that did not conclude was written with the notice, and is not a good one.
int statusDoRelatorio(int salvo, bool concluida) {
    return salvo == kExitRelatorioOk && !concluida ? kExitSemDados : salvo;
}

Date hoje() {
    const std::tm local = platform::localTime();
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace

const char* RelatorioUsage() {
    return "uso: simce oficio|etiquetas|erros --pdf ARQUIVO [--home PASTA]\n"
           "Grava em PDF o ofício (oficio), as etiquetas (etiquetas) ou o relatório de erros (erros) da\n"
           "última geração, a partir dos arquivos que ela deixou na pasta do programa (--home PASTA;\n"
           "padrão: a variável SIMCE_HOME, senão a pasta do simce).\n"
           "A última geração precisa ter sido concluída: de uma geração interrompida o ofício não é impresso,\n"
           "e as etiquetas e os erros saem com o aviso de que ela não foi concluída.\n"
           "Saída: 0 gravado, 1 nada a imprimir ou geração não concluída, 2 falha (base de dados ou arquivo),\n"
           "64 uso incorreto.\n";
}

int RunOficio(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int status = kExitRelatorioOk;
    auto pedido = leOpcoes("oficio", args, out, err, status);
    if (!pedido) return status;
    garanteAplicacao();
    const fs::path home = config::ProgramFolder();
    auto linhas = reports::LeOficio(home);
    if (!linhas || linhas->empty()) {
        err << "Nenhuma Informação encontrada para Impressão do Ofício (" << engine::kOficioFile << " em "
            << platform::pathToUtf8(home) << ").\n";
        if (linhas) concluida(err);
        return kExitSemDados;
    }
    // The cover letter is sent to the court: never one of a run that did not conclude.
    if (!reports::GeracaoConcluida(home)) {
        err << reports::kOficioDeGeracaoNaoConcluida << "\n";
        return kExitSemDados;
    }
    auto cabecalho = leCabecalho(err);
    if (!cabecalho) return kExitFalhaRelatorio;
    reports::DadosOficio dados;
    dados.cabecalho = *cabecalho;
    dados.tribunal = reports::LeTribunal(
        config::ModuleSettingsFile(config::HostSettings::load(config::HostSettingsFile())));
    dados.linhas = std::move(*linhas);
    dados.entidades = reports::LeEntidades(home);
    dados.data = hoje();
    return salva(reports::RelatorioOficio(std::move(dados)), pedido->pdf, engine::kOficioFile, out, err);
}

int RunEtiquetas(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int status = kExitRelatorioOk;
    auto pedido = leOpcoes("etiquetas", args, out, err, status);
    if (!pedido) return status;
    garanteAplicacao();
    auto etiqueta = reports::LeEtiqueta(config::ProgramFolder());
    if (!etiqueta) {
        err << reports::kSemEtiqueta << "\n";
        if (fs::exists(config::ProgramFolder() / engine::kEtiquetaFile)) concluida(err);
        return kExitSemDados;
    }
    reports::RelatorioEtiquetas relatorio(std::move(*etiqueta));
    const bool completa = concluida(err);
    if (!completa) relatorio.defineAviso(reports::kAvisoGeracaoNaoConcluida);
    return statusDoRelatorio(salva(relatorio, pedido->pdf, engine::kEtiquetaFile, out, err), completa);
}

int RunErros(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int status = kExitRelatorioOk;
    auto pedido = leOpcoes("erros", args, out, err, status);
    if (!pedido) return status;
    garanteAplicacao();
    const fs::path home = config::ProgramFolder();
    std::string problema;
    auto linhas = reports::LeLogErros(home, &problema);
    if (!problema.empty()) {
        err << "Não foi possível ler os erros da última geração: " << problema << ".\n";
        return kExitFalhaRelatorio;
    }
    if (!linhas || linhas->empty()) {
        err << "Nenhum erro registrado pela última geração (" << engine::kLogErrosFile << " em "
            << platform::pathToUtf8(home) << ").\n";
        if (linhas) concluida(err);
        return kExitSemDados;
    }
    auto cabecalho = leCabecalho(err);
    if (!cabecalho) return kExitFalhaRelatorio;
    reports::RelatorioErros relatorio(*cabecalho, std::move(*linhas));
    const bool completa = concluida(err);
    if (!completa) relatorio.defineAviso(reports::kAvisoGeracaoNaoConcluida);
    return statusDoRelatorio(salva(relatorio, pedido->pdf, engine::kLogErrosFile, out, err), completa);
}

}  // namespace simce::cli
