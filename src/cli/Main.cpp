// SPDX-License-Identifier: Proprietary
// simce: the command line of the module. It links no Qt library: the report verbs run in
// simce-relatorios, next to it (see ReportHandOff.h).
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Failure.h"
#include "cli/GerarCommand.h"
#include "cli/HistoricoCommand.h"
#include "cli/ReportHandOff.h"
#include "cli/ValidarCommand.h"
#include "devdb/DevDb.h"
#include "platform/Platform.h"

namespace {

const char* kUsage =
    "uso: simce <comando> [opções]\n"
    "comandos:\n"
    "  gerar     gera os arquivos do SIM (simce gerar --help)\n"
    "  validar   confere os arquivos do SIM de um mês (simce validar --help)\n"
    "  historico lista os envios gravados e o que mudou num novo envio (simce historico --help)\n"
    "  devdb     cria a base de desenvolvimento (simce devdb create PATH [--demo] [--scale N])\n"
    "  oficio    grava o ofício da última geração em PDF (simce oficio --pdf FILE [--home DIR])\n"
    "  etiquetas grava as etiquetas da última geração em PDF (simce etiquetas --pdf FILE [--home DIR])\n"
    "  erros     grava o relatório de erros da última geração em PDF (simce erros --pdf FILE [--home DIR])\n";

int dispatch(const std::vector<std::string>& args) {
    using namespace simce;
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? std::cerr : std::cout) << kUsage;
        return args.empty() ? cli::kExitUsage : cli::kExitOk;
    }
    const std::string& verb = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (verb == "gerar") return cli::RunGerar(rest, std::cout, std::cerr);
    if (verb == "validar") return cli::RunValidar(rest, std::cout, std::cerr);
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
