// SPDX-License-Identifier: Proprietary
// simce: the command line of the module.
#include <iostream>
#include <string>
#include <vector>

#include "cli/GerarCommand.h"
#include "devdb/DevDb.h"
#ifdef SIMCE_COM_RELATORIOS
#include "cli/ReportCommands.h"
#endif

namespace {

const char* kUsage =
    "uso: simce <comando> [opções]\n"
    "comandos:\n"
    "  gerar     gera os arquivos do SIM (simce gerar --help)\n"
    "  devdb     cria a base de desenvolvimento (simce devdb create PATH [--demo] [--scale N])\n"
#ifdef SIMCE_COM_RELATORIOS
    "  oficio    grava o ofício da última geração em PDF (simce oficio --pdf FILE [--home DIR])\n"
    "  etiquetas grava as etiquetas da última geração em PDF (simce etiquetas --pdf FILE [--home DIR])\n"
    "  erros     grava o relatório de erros da última geração em PDF (simce erros --pdf FILE [--home DIR])\n"
#endif
    ;

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? std::cerr : std::cout) << kUsage;
        return args.empty() ? simce::cli::kExitUsage : 0;
    }
    const std::string verb = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (verb == "gerar") return simce::cli::RunGerar(rest, std::cout, std::cerr);
    if (verb == "devdb") return simce::devdb::RunDevdbCommand(rest, std::cout, std::cerr);
#ifdef SIMCE_COM_RELATORIOS
    if (verb == "oficio") return simce::cli::RunOficio(rest, std::cout, std::cerr);
    if (verb == "etiquetas") return simce::cli::RunEtiquetas(rest, std::cout, std::cerr);
    if (verb == "erros") return simce::cli::RunErros(rest, std::cout, std::cerr);
#endif
    std::cerr << "simce: comando desconhecido: " << verb << "\n" << kUsage;
    return simce::cli::kExitUsage;
}
