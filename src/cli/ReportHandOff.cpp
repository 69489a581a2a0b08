// SPDX-License-Identifier: Proprietary
#include "cli/ReportHandOff.h"

#include <iostream>

#include "platform/Platform.h"

namespace simce::cli {

bool IsReportVerb(const std::string& verb) {
    return verb == "oficio" || verb == "etiquetas" || verb == "erros";
}

int HandOffReport(const std::string& verb, const std::vector<std::string>& args, std::ostream& err,
                  const std::filesystem::path& folder) {
    // executableFileName supplies the platform's file name for the program, so the existence check
    // and the run use the same path.
    const std::filesystem::path program = folder / platform::executableFileName(kProgramaRelatorios);
    if (!platform::isExecutableFile(program)) {
        err << "simce " << verb
            << ": o programa dos relatórios não foi encontrado: " << platform::pathToUtf8(program)
            << " (ele é instalado junto de simce).\n";
        return kExitFalhaRelatorio;
    }
    // The verb goes first, so the report program sees the same words as simce did: "simce oficio
    // --pdf a.pdf" runs it with {"oficio", "--pdf", "a.pdf"}.
    std::vector<std::string> arguments{verb};
    arguments.insert(arguments.end(), args.begin(), args.end());
    // What this program wrote so far comes before what the report program writes.
    std::cout.flush();
    std::cerr.flush();
    // An empty result means the program could not be started; otherwise its exit status is passed
    // on unchanged, so statuses such as kExitSemDados come from the report program itself.
    const std::optional<int> status = platform::runAndWait(program, arguments);
    if (!status) {
        err << "simce " << verb << ": não foi possível executar " << platform::pathToUtf8(program) << ".\n";
        return kExitFalhaRelatorio;
    }
    return *status;
}

}  // namespace simce::cli
