// SPDX-License-Identifier: Proprietary
#include "cli/ValidarCommand.h"

#include <optional>

#include "cli/Findings.h"
#include "cli/GerarCommand.h"
#include "cli/Terminal.h"
#include "options/Options.h"
#include "platform/Platform.h"
#include "validacao/Validacao.h"

namespace simce::cli {

namespace fs = std::filesystem;
using options::UsageError;

const char* ValidarUsage() {
    return "uso: simce validar PASTA|ZIP [--mes AAAAMM] [--anteriores PASTA|ZIP] [--findings FILE]\n"
           "Confere os arquivos do SIM de um mês (de uma pasta ou de um arquivo compactado): cada linha\n"
           "contra o layout do arquivo e os arquivos entre si. Sem --mes, valida o mês mais recente\n"
           "encontrado; os empenhos de meses anteriores do exercício são procurados na mesma entrada e\n"
           "em --anteriores.\n";
}

int RunValidar(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    fs::path entrada;
    validacao::OpcoesValidacao opcoes;
    std::optional<fs::path> findingsFile;
    try {
        // Any parse error surfaces as UsageError, which the catch below reports with the usage
        // text and kExitUsage.
        const options::Options options(args, {"mes", "anteriores", "findings"}, {"help"}, 1);
        if (options.flag("help")) {
            out << ValidarUsage();
            // If the help text cannot be written out, the command ends with kExitStopped instead
            // of success.
            return out.flush() ? kExitOk : kExitStopped;
        }
        if (options.positional().size() != 1) throw UsageError("informe a pasta ou o arquivo compactado");
        entrada = platform::pathFromUtf8(options.positional()[0]);
        if (auto mes = options.value("mes")) {
            opcoes.periodo = validacao::Periodo::de(*mes);
            // An empty result from Periodo::de means the text was not a valid AAAAMM, and it is
            // reported as a usage error.
            if (!opcoes.periodo) throw UsageError("--mes deve ser AAAAMM");
        }
        if (auto anteriores = options.value("anteriores")) {
            // An explicitly empty value is rejected here, since it would otherwise become an empty
            // path.
            if (anteriores->empty()) throw UsageError("informe a pasta de --anteriores");
            opcoes.anteriores.push_back(platform::pathFromUtf8(*anteriores));
        }
        if (auto findings = options.value("findings")) {
            if (findings->empty()) throw UsageError("informe o arquivo de --findings");
            findingsFile = platform::pathFromUtf8(*findings);
        }
    } catch (const UsageError& e) {
        err << "simce validar: " << e.what() << "\n" << ValidarUsage();
        return kExitUsage;
    }
    // This check runs before validation, so a bad findings path stops the command before the whole
    // run instead of after it.
    if (findingsFile && !FindingsFolderExists(*findingsFile)) {
        err << "simce validar: a pasta do arquivo de --findings não existe: "
            << platform::pathToUtf8(findingsFile->parent_path()) << "\n";
        return kExitStopped;
    }

    // The findings go to the CSV as they are found; only the first ones are kept, for the summary.
    std::optional<FindingsCsv> csv;
    // The CSV is opened only when --findings was given. Both it and primeiros are captured by
    // reference by aoAchar, so they must outlive the call to Valida.
    if (findingsFile) csv.emplace(*findingsFile);
    std::vector<engine::LogRow> primeiros;
    opcoes.aoAchar = [&](const engine::LogRow& achado) {
        if (csv) csv->add(achado);
        // Only the first kFindingsShown findings stay in memory; the full count comes from
        // totalAchados and is passed to PrintFindings.
        if (primeiros.size() < kFindingsShown) primeiros.push_back(achado);
    };
    validacao::ResultadoValidacao resultado;
    try {
        // The callback is called with each file name and prints a progress line on the error
        // stream.
        resultado = validacao::Valida(entrada, opcoes, [&](const std::string& nome) {
            err << "Validando " << ForTerminal(nome) << "\n";
        });
    } catch (const validacao::ErroDeEntrada& e) {
        // Only ErroDeEntrada becomes exit status 2 here; other exceptions are not caught in this
        // function.
        err << "simce validar: " << ForTerminal(e.what()) << "\n";
        return kExitStopped;
    }

    long linhas = 0;
    for (const auto& a : resultado.arquivos)
        linhas += a.linhas;
    const int erros = resultado.erros();
    out << (erros == 0 ? "Arquivos Validados Sem Erros." : "Arquivos Validados Com Erros.") << "\n"
        << "Mês de referência: " << resultado.periodo.texto() << " - " << resultado.arquivos.size()
        << " arquivo(s), " << linhas << " linha(s)\n";
    if (resultado.outrosMeses > 0)
        out << resultado.outrosMeses
            << " arquivo(s) de outros meses não validado(s) (--mes AAAAMM escolhe o mês)\n";
    PrintFindings(out, primeiros, static_cast<std::size_t>(resultado.totalAchados));
    out << "\nQuant. de Erros: " << erros << "\n";
    // The status is kExitFindings when at least one error was found; either failure below
    // overrides it with kExitStopped.
    int status = erros == 0 ? kExitOk : kExitFindings;
    if (!out.flush()) {
        err << "simce validar: não foi possível escrever o resumo na saída padrão.\n";
        status = kExitStopped;
    }
    // finish() runs after the summary is printed, so a failed CSV write is reported last, and both
    // failure messages can appear together.
    if (csv && !csv->finish()) {
        err << "simce validar: não foi possível gravar " << platform::pathToUtf8(*findingsFile) << "\n";
        status = kExitStopped;
    }
    return status;
}

}  // namespace simce::cli
