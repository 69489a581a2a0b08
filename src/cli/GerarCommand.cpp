// SPDX-License-Identifier: Proprietary
#include "cli/GerarCommand.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <system_error>

#include "cli/Failure.h"
#include "cli/Findings.h"
#include "cli/Home.h"
#include "cli/Terminal.h"
#include "config/Settings.h"
#include "db/Conexao.h"
#include "engine/GenerationRun.h"
#include "engine/RunRequestSettings.h"
#include "funcoes/Funcoes.h"
#include "layouts/Layouts.h"
#include "options/Options.h"
#include "platform/Platform.h"
#include "validacao/Validacao.h"

namespace simce::cli {

namespace fs = std::filesystem;
using engine::FileGroups;
using engine::RunOutcome;
using options::UsageError;

namespace {

// The run that a stop request cancels. It points at the run only while run.run() executes and is
// nullptr before and after, so a stop request outside that window does nothing.
std::atomic<engine::GenerationRun*> gActiveRun{nullptr};

// The stop handler reads this pointer, and being lock-free means that read never waits on a lock.
static_assert(std::atomic<engine::GenerationRun*>::is_always_lock_free);

// Ctrl+C or SIGTERM: the run stops after the current file.
void onStopRequest() {
    // The pointer is loaded once. A null pointer, before the run starts or after it ends, makes
    // the request a no-op.
    if (engine::GenerationRun* run = gActiveRun.load()) run->cancel();
}

// Returns the index of the first item whose text starts with `prefix`, or -1 when none does.
// Callers append a space to the code, so "PR " matches an item written as "PR ..." and a code
// cannot match the start of a longer word.
template <std::size_t N>
int indexOfPrefix(const std::array<const char*, N>& items, const std::string& prefix) {
    for (std::size_t i = 0; i < N; ++i)
        if (std::string_view(items[i]).substr(0, prefix.size()) == prefix) return static_cast<int>(i);
    return -1;
}

// Pads with blanks up to `width`, measured with Comprimento rather than the byte size. Example:
// width 16 and length 10 adds 6 blanks. Text already longer than `width` comes back unchanged,
// because the blank count is clamped at 0.
std::string padRight(std::string_view text, int width) {
    const int length = Comprimento(text);
    return std::string(text) + std::string(static_cast<std::size_t>(std::max(0, width - length)), ' ');
}

// A non-empty `failure` replaces the run's own message. The file table is printed only when the
// run produced status rows. The findings and the error count are always printed, and the output
// folder only when one was set.
void printSummary(std::ostream& out, const engine::GenerationRun& run, const engine::RunResult& result,
                  const std::string& failure) {
    out << ForTerminal(failure.empty() ? result.message : failure) << "\n";
    if (!run.statusRows().empty()) {
        out << "\n"
            << padRight("Arquivo Gerado", 16) << padRight("Descrição do Arquivo", 52) << padRight("Linhas", 9)
            << padRight("Tamanho", 12) << "Situação\n";
        for (const auto& row : run.statusRows()) {
            // The description is cut to 50 characters with SubTexto so it fits its 52-wide column
            // with two blanks to spare.
            out << padRight(ForTerminal(row.fileName), 16)
                << padRight(ForTerminal(SubTexto(row.codeDescription, 1, 50)), 52) << padRight(row.lines, 9)
                << padRight(row.size, 12) << engine::FileStatusLegend(row.status) << "\n";
        }
    }
    PrintFindings(out, run.log().table());
    out << "\nQuant. de Erros: " << run.log().errorLabel() << "\n";
    if (!run.outputFolder().empty())
        out << "Arquivos em: " << ForTerminal(platform::pathToUtf8(run.outputFolder())) << "\n";
}

}  // namespace

const char* GerarUsage() {
    return "uso: simce gerar [--home PASTA] [--municipio NNN] [--entidade N] [--referencia RR]\n"
           "                 [--responsabilidade PR|CA|UG] [--tipo X|O|M|E|A]\n"
           "                 [--consolidar | --nao-consolidar] [--saida PASTA] [--zip]\n"
           "                 [--grupos BAS,ORC,...] [--arquivos 101,601,...] [--findings ARQUIVO]\n"
           "Gera os arquivos do SIM de uma referência, como a janela de geração. As opções não informadas\n"
           "são lidas de TCMCEPARAM.ini, na pasta de dados do exercício, e a geração grava nele as escolhas.\n"
           "  --home PASTA           pasta do programa: a do Zunk.ini, onde ficam os arquivos auxiliares\n"
           "                         da geração (padrão: a variável SIMCE_HOME, senão a pasta do simce)\n"
           "  --municipio NNN        código do município\n"
           "  --entidade N           código da entidade contábil\n"
           "  --referencia RR        00 gera o orçamento; 01 a 12, o mês\n"
           "  --responsabilidade     PR Prefeitura, CA Câmara Municipal, UG Unidades Gestoras\n"
           "  --tipo                 tipo de envio: X Padrão, O Alterações Estruturais do Orçamento,\n"
           "                         M Mensal, E Motivos Específicos, A Reenvio por Atualização de Dados\n"
           "  --consolidar           consolida as entidades (só com PR); --nao-consolidar: não consolida\n"
           "  --saida PASTA          pasta de saída: os arquivos vão para PASTA/PAAAA/\n"
           "  --zip                  compacta os arquivos da geração\n"
           "  --grupos LISTA         só estes grupos da referência (BAS,ORC,BAL,...)\n"
           "  --arquivos LISTA       só estes arquivos dos grupos marcados (101,601,...)\n"
           "  --findings ARQUIVO     grava todos os apontamentos em CSV (também de uma geração interrompida)\n"
           "O progresso vai para a saída de erros; a mensagem final, os arquivos gerados, os apontamentos e\n"
           "a quantidade de erros, para a saída padrão.\n"
           "Uma geração por vez usa a pasta do programa e a pasta de saída: outra geração em andamento\n"
           "em uma delas recusa esta.\n"
           "Saída: 0 sem erros, 1 com erros apontados, 2 recusada ou interrompida (verificação, pasta em\n"
           "uso por outra geração, Ctrl+C, erro da base ou de gravação), 64 uso incorreto.\n";
}

// Everything that comes from the options is parsed in one try block. A UsageError ends with status
// 64 plus the usage text, and a CommandFailure ends with status 2. Then come the findings-folder
// check, the database connection, the run with the stop handler installed and the summary. Each
// later failure (archive, standard output, findings CSV) turns the status into 2.
int RunGerar(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    engine::RunRequest request;
    std::optional<fs::path> findingsFile;
    bool zipar = false;
    try {
        const options::Options options(args,
                                       {"home", "municipio", "entidade", "referencia", "responsabilidade",
                                        "tipo", "saida", "grupos", "arquivos", "findings"},
                                       {"consolidar", "nao-consolidar", "zip", "help"});
        // Help returns before any settings are loaded or any folder is set.
        if (options.flag("help")) {
            out << GerarUsage();
            // Status 2 when the usage text cannot be written, for example to a closed pipe.
            return out.flush() ? kExitOk : kExitStopped;
        }
        if (options.flag("consolidar") && options.flag("nao-consolidar"))
            throw UsageError("--consolidar e --nao-consolidar não podem ser usadas juntas");
        // This is set before the settings files are located and before ProgramFolder() is read at
        // the end of this block.
        if (auto home = options.value("home")) config::SetProgramFolder(HomeFromOption(*home));
        if (auto findings = options.value("findings")) {
            // "--findings=" gives an empty value, which is refused here.
            if (findings->empty()) throw UsageError("informe o arquivo de --findings");
            findingsFile = platform::pathFromUtf8(*findings);
        }
        zipar = options.flag("zip");

        // The window's saved state, overridden by the options given.
        const config::HostSettings host = config::HostSettings::load(config::HostSettingsFile());
        const fs::path settingsFile = config::ModuleSettingsFile(host);
        const config::ModuleSettings saved = config::ModuleSettings::load(settingsFile);
        // The request starts as the saved settings, and each option given overrides only its own
        // field.
        request = engine::RequestFromSettings(saved);
        if (auto municipio = options.value("municipio")) request.municipio = *municipio;
        if (auto entidade = options.value("entidade")) request.entidade = *entidade;
        if (auto ref = options.value("referencia")) {
            // Exactly two characters are required, so "7" is refused and "07" gives 7. A
            // non-number yields nullopt and the same error.
            const auto n = ref->size() == 2 ? options::WholeNumber<int>(*ref) : std::nullopt;
            if (!n || *n > 12) throw UsageError("--referencia deve ser 00 a 12");
            request.referencia = *n;
            // The reference sets the group boxes, as choosing it in the window does.
            request.selection.setReference(*n);
        }
        if (auto resp = options.value("responsabilidade")) {
            // Example: "pr" becomes "PR ", and the index of the matching item is stored as the
            // choice.
            request.responsabilidade = indexOfPrefix(engine::kResponsabilidadeItens, UpperCase(*resp) + " ");
            if (request.responsabilidade < 0) throw UsageError("--responsabilidade deve ser PR, CA ou UG");
        }
        if (auto tipo = options.value("tipo")) {
            request.tipoEnvio =
                tipo->size() == 1 ? indexOfPrefix(engine::kTipoEnvioItens, UpperCase(*tipo) + " ") : -1;
            if (request.tipoEnvio < 0) throw UsageError("--tipo deve ser X, O, M, E ou A");
        }
        // With neither flag the saved choice stays. Both flags together were refused above.
        if (options.flag("consolidar")) request.consolidar = true;
        if (options.flag("nao-consolidar")) request.consolidar = false;
        request.zipar = zipar;
        if (auto saida = options.value("saida")) request.pastaSaida = *saida;

        // The options narrow the group boxes and the check list the reference set.
        engine::Selection& selection = request.selection;
        if (auto grupos = options.value("grupos")) {
            // The list is uppercased, so "bas,orc" is accepted. SplitList drops blanks and empty
            // items.
            const std::vector<std::string> wanted = options::SplitList(UpperCase(*grupos));
            // Every name is checked before any box changes, and a single bad name throws, so no
            // group is changed.
            for (const std::string& g : wanted) {
                if (!engine::FindGroup(g)) throw UsageError("grupo desconhecido: " + g);
                if (!selection.groupEnabled(g))
                    throw UsageError("o grupo " + g + " não se aplica à referência escolhida");
            }
            // Every group box ends up on only if listed, so groups the reference had marked but
            // the list omits are cleared.
            for (const auto& g : FileGroups())
                selection.setGroup(g.extension,
                                   std::find(wanted.begin(), wanted.end(), g.extension) != wanted.end());
        }
        if (auto arquivos = options.value("arquivos")) {
            // File codes are not uppercased, unlike group names.
            const std::vector<std::string> wanted = options::SplitList(*arquivos);
            for (const std::string& code : wanted) {
                if (!engine::SimFileCatalog::instance().find(code))
                    throw UsageError("arquivo desconhecido: " + code);
                // itemEnabled is checked after --grupos took effect, so a file of a group just
                // cleared is refused.
                if (!selection.itemEnabled(code))
                    throw UsageError("o arquivo " + code + " não pertence a um grupo marcado");
            }
            // Every catalog item is switched off unless it is listed.
            for (const auto& spec : engine::SimFileCatalog::instance().rows())
                selection.setItem(spec.code,
                                  std::find(wanted.begin(), wanted.end(), spec.code) != wanted.end());
        }

        // What the run writes back, as the window does.
        request.settingsFile = settingsFile;
        // Built from the final request and the saved settings, so options not given keep their
        // saved values when written back.
        request.settings = engine::SettingsFromRequest(request, saved);
        request.programFolder = config::ProgramFolder();
    } catch (const UsageError& e) {
        err << "simce gerar: " << e.what() << "\n" << GerarUsage();
        return kExitUsage;
    } catch (const CommandFailure& e) {
        err << "simce gerar: " << e.what() << "\n";
        return kExitStopped;
    }
    // This is checked before the database is opened and the run starts, so a bad path fails at
    // once instead of after a whole run.
    if (findingsFile && !FindingsFolderExists(*findingsFile)) {
        err << "simce gerar: a pasta do arquivo de --findings não existe: "
            << platform::pathToUtf8(findingsFile->parent_path()) << "\n";
        return kExitStopped;
    }

    // Every failure of the connection step (a missing file, a lock, a refused login) ends here with
    // its message, never as an uncaught exception.
    std::optional<db::Database> database;
    try {
        // The program folder captured in the request, after any --home, chooses the database.
        database.emplace(db::AbreBaseDoExercicio(request.programFolder));
    } catch (...) {
        // The exception itself is passed on, so any failure type gets a message instead of
        // escaping the command.
        err << ForTerminal(DescribeConnectionFailure(std::current_exception())) << "\n";
        return kExitStopped;
    }

    // isTerminal(2) tells the observer whether standard error is a terminal.
    TerminalObserver observer(err, platform::isTerminal(2), zipar);
    engine::GenerationRun run(*database, layouts::All(), observer);
    run.setConsistencyPass(validacao::ConfereGeracao);
    engine::RunResult result;
    {
        // The pointer is set before the handler is installed and cleared after the run returns.
        // The handler object lives to the end of the block, so any request arriving after that
        // point finds nullptr.
        gActiveRun = &run;
        const platform::StopRequests stopRequests(onStopRequest);
        result = run.run(request);
        gActiveRun = nullptr;
    }
    // The progress display is finished only after the stop handler is removed and before the
    // summary goes to standard output.
    observer.finish();

    std::string failure;
    // A Failed outcome reports DescribeFailure of the stored error in place of the run's message.
    if (result.outcome == RunOutcome::Failed) failure = DescribeFailure(result.error);
    printSummary(out, run, result, failure);
    // Status 2 stays for any outcome other than the three named below.
    int status = kExitStopped;
    switch (result.outcome) {
        case RunOutcome::Success:
        case RunOutcome::NothingToExport:
            status = kExitOk;
            break;
        case RunOutcome::WithErrors:
            status = kExitFindings;
            break;
        default:
            break;
    }
    // A missing archive makes the status 2 even after a successful run.
    if (!result.archiveError.empty()) {
        err << "simce gerar: o arquivo compactado não foi gravado: " << ForTerminal(result.archiveError)
            << "\n";
        status = kExitStopped;
    }
    // A failed flush, for example when the reader of a pipe quit, makes the status 2.
    if (!out.flush()) {
        err << "simce gerar: não foi possível escrever o resumo da geração na saída padrão.\n";
        status = kExitStopped;
    }
    // The CSV is written last, also for a run that was stopped. Failing to write it makes the
    // status 2.
    if (findingsFile && !WriteFindings(*findingsFile, run.log().table())) {
        err << "simce gerar: não foi possível gravar " << platform::pathToUtf8(*findingsFile) << "\n";
        status = kExitStopped;
    }
    return status;
}

}  // namespace simce::cli
