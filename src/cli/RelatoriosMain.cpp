// SPDX-License-Identifier: Proprietary
// simce-relatorios: "simce oficio|etiquetas|erros", which simce hands over to this program because
// drawing the reports needs Qt. Run as "simce-relatorios <verb> [options]".
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Failure.h"
#include "cli/GerarCommand.h"
#include "cli/ReportCommands.h"
#include "platform/Platform.h"

namespace {

int dispatch(const std::vector<std::string>& args) {
    using namespace simce::cli;
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "oficio") return RunOficio(rest, std::cout, std::cerr);
    if (args[0] == "etiquetas") return RunEtiquetas(rest, std::cout, std::cerr);
    if (args[0] == "erros") return RunErros(rest, std::cout, std::cerr);
    std::cerr << "simce-relatorios: comando desconhecido: " << args[0] << "\n";
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace simce;
    // Before the first database call: the client fixes its file-name conversion then.
    platform::useUtf8CharacterLocale();
    platform::ignoreBrokenPipe();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << "uso: simce-relatorios oficio|etiquetas|erros --pdf ARQUIVO [--home PASTA]\n";
        return cli::kExitUsage;
    }
    const int status = cli::GuardedMain(
        "simce " + args[0], [&] { return dispatch(args); }, std::cerr, cli::kExitFalhaRelatorio);
    if (!std::cout.flush() && status == cli::kExitRelatorioOk) {
        std::cerr << "simce " << args[0] << ": não foi possível escrever na saída padrão.\n";
        return cli::kExitFalhaRelatorio;
    }
    return status;
}
