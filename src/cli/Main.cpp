// SPDX-License-Identifier: Proprietary
// simce: the command line of the module. It links no Qt library: the report verbs run in
// simce-relatorios, next to it (see ReportHandOff.h).
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "SimceVersion.h"
#include "cli/Failure.h"
#include "cli/FolhaCommand.h"
#include "cli/GerarCommand.h"
#include "cli/HistoricoCommand.h"
#include "cli/ReportHandOff.h"
#include "cli/ValidarCommand.h"
#include "devdb/DevDb.h"
#include "platform/Platform.h"

namespace {

// Each command prints its own options with "simce <comando> --help".
const char* kUsage =
    "uso: simce <comando> [opções]\n"
    "     simce <comando> --help    as opções do comando\n"
    "     simce --version           a versão do programa\n"
    "comandos:\n"
    "  gerar      gera os arquivos do SIM de uma referência\n"
    "  validar    confere os arquivos do SIM de um mês, numa pasta ou num arquivo zip\n"
    "  historico  lista os envios gravados e o que mudou num novo envio de um mês\n"
    "  folha      importa os arquivos .CPF da folha de pagamento de um mês\n"
    "  devdb      cria uma base de desenvolvimento: só o esquema, a demonstração ou um município sintético\n"
    "  oficio     grava em PDF o ofício da última geração\n"
    "  etiquetas  grava em PDF as etiquetas da última geração\n"
    "  erros      grava em PDF o relatório de erros da última geração\n";

int dispatch(const std::vector<std::string>& args) {
    using namespace simce;
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? std::cerr : std::cout) << kUsage;
        return args.empty() ? cli::kExitUsage : cli::kExitOk;
    }
    if (args[0] == "--version" || args[0] == "-V") {
        std::cout << "simce " << kVersion << "\n";
        return cli::kExitOk;
    }
    const std::string& verb = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (verb == "gerar") return cli::RunGerar(rest, std::cout, std::cerr);
    if (verb == "validar") return cli::RunValidar(rest, std::cout, std::cerr);
    if (verb == "folha") return cli::RunFolha(rest, std::cout, std::cerr);
    if (verb == "historico") return cli::RunHistorico(rest, std::cout, std::cerr);
    if (verb == "devdb") return devdb::RunDevdbCommand(rest, std::cout, std::cerr);
    if (cli::IsReportVerb(verb))
        return cli::HandOffReport(verb, rest, std::cerr, platform::executableFolder());
    std::cerr << "simce: comando desconhecido: " << verb << "\n" << kUsage;
    return cli::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace simce;
    // The database client fixes how it converts file names at its first call: a database under a
    // folder named with accents needs the UTF-8 character locale before that.
    platform::useUtf8CharacterLocale();
    // Output read by a program that stops reading ("simce gerar ... | head") is a write error the
    // command reports, not a silent end.
    platform::ignoreBrokenPipe();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = cli::GuardedMain(
        "simce", [&] { return dispatch(args); }, std::cerr, cli::kExitStopped);
    if (!std::cout.flush() && status == cli::kExitOk) {
        std::cerr << "simce: não foi possível escrever na saída padrão.\n";
        return cli::kExitStopped;
    }
    return status;
}
