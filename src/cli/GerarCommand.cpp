// SPDX-License-Identifier: Proprietary
#include "cli/GerarCommand.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "cli/Failure.h"
#include "cli/Options.h"
#include "cli/Terminal.h"
#include "config/Settings.h"
#include "db/Conexao.h"
#include "engine/GenerationRun.h"
#include "funcoes/Funcoes.h"
#include "layouts/Layouts.h"
#include "platform/Platform.h"

namespace simce::cli {

namespace fs = std::filesystem;
using engine::FileGroups;
using engine::RunOutcome;

namespace {

std::atomic<engine::GenerationRun*> gActiveRun{nullptr};

extern "C" void onInterrupt(int) {
    if (engine::GenerationRun* run = gActiveRun.load()) run->cancel();
}

template <std::size_t N>
int indexOfPrefix(const std::array<const char*, N>& items, const std::string& prefix) {
    for (std::size_t i = 0; i < N; ++i)
        if (std::string_view(items[i]).substr(0, prefix.size()) == prefix) return static_cast<int>(i);
    return -1;
}

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

bool writeFindings(const fs::path& file, const std::vector<engine::LogRow>& rows) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << "STATUS,TIPO,SEQ,ID,ERRO,CORRIGIR,SOLUCAO,LINHA\r\n";
    for (const auto& r : rows) {
        out << csvField(r.status) << ',' << csvField(r.tipo) << ',' << r.seq << ',' << csvField(r.id) << ','
            << csvField(r.erro) << ',' << csvField(r.corrigir) << ',' << csvField(r.solucao) << ','
            << csvField(r.linha) << "\r\n";
    }
    out.flush();
    return static_cast<bool>(out);
}

std::string padRight(std::string_view text, int width) {
    const int length = Comprimento(text);
    return std::string(text) + std::string(static_cast<std::size_t>(std::max(0, width - length)), ' ');
}

void printSummary(std::ostream& out, const engine::GenerationRun& run, const engine::RunResult& result,
                  const std::string& failure) {
    out << ForTerminal(failure.empty() ? result.message : failure) << "\n";
    if (!run.statusRows().empty()) {
        out << "\n"
            << padRight("Arquivo Gerado", 16) << padRight("Descrição do Arquivo", 52) << padRight("Linhas", 9)
            << padRight("Tamanho", 12) << "Situação\n";
        for (const auto& row : run.statusRows()) {
            out << padRight(row.fileName, 16) << padRight(SubTexto(row.codeDescription, 1, 50), 52)
                << padRight(row.lines, 9) << padRight(row.size, 12) << engine::FileStatusLegend(row.status)
                << "\n";
        }
    }
    const auto& findings = run.log().rows();
    if (!findings.empty()) {
        constexpr std::size_t shown = 40;
        out << "\nAchados (" << findings.size() << "):\n";
        for (std::size_t i = 0; i < findings.size() && i < shown; ++i) {
            const auto& f = findings[i];
            out << "  " << f.status << "  " << f.tipo << "  campo " << f.seq << "  " << f.id << "\n"
                << "      " << ForTerminal(f.erro) << " [" << f.corrigir << "]\n";
            if (!f.solucao.empty()) out << "      Solução: " << ForTerminal(f.solucao) << "\n";
        }
        if (findings.size() > shown)
            out << "  ... e mais " << findings.size() - shown << " (a lista completa: --findings ARQUIVO)\n";
    }
    out << "\nQuant. de Erros: " << run.log().errorLabel() << "\n";
    if (!run.outputFolder().empty())
        out << "Arquivos em: " << platform::pathToUtf8(run.outputFolder()) << "\n";
}

}  // namespace

const char* GerarUsage() {
    return "uso: simce gerar [--home DIR] [--municipio NNN] [--entidade N] [--referencia RR]\n"
           "                  [--responsabilidade PR|CA|UG] [--tipo X|O|M|E|A] [--consolidar | "
           "--nao-consolidar]\n"
           "                  [--saida DIR] [--zip] [--grupos BAS,ORC,...] [--arquivos 101,601,...]\n"
           "                  [--findings FILE]\n"
           "Opções não informadas são lidas de TCMCEPARAM.ini, como a janela de geração faz.\n";
}

int RunGerar(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    engine::RunRequest request;
    std::optional<std::string> findingsFile;
    bool zipar = false;
    std::optional<std::string> grupos, arquivos;
    fs::path settingsFile;
    try {
        Options options(args,
                        {"home", "municipio", "entidade", "referencia", "responsabilidade", "tipo", "saida",
                         "grupos", "arquivos", "findings"},
                        {"consolidar", "nao-consolidar", "zip", "help"});
        if (options.flag("help")) {
            out << GerarUsage();
            return kExitOk;
        }
        if (!options.positional().empty())
            throw UsageError("argumento inesperado: " + options.positional().front());
        if (options.flag("consolidar") && options.flag("nao-consolidar"))
            throw UsageError("--consolidar e --nao-consolidar não podem ser usadas juntas");
        if (auto home = options.value("home"))
            config::SetProgramFolder(fs::absolute(platform::pathFromUtf8(*home)));
        findingsFile = options.value("findings");
        zipar = options.flag("zip");
        grupos = options.value("grupos");
        arquivos = options.value("arquivos");

        // The window's saved state, overridden by the options given.
        const config::HostSettings host = config::HostSettings::load(config::HostSettingsFile());
        settingsFile = config::ModuleSettingsFile(host);
        const config::ModuleSettings saved = config::ModuleSettings::load(settingsFile);
        request.municipio = options.value("municipio").value_or(saved.unidade);
        request.entidade = options.value("entidade").value_or(saved.empresa);
        request.referencia = saved.referencia;
        if (auto ref = options.value("referencia")) {
            if (ref->size() != 2 || SoNumeros(*ref) != *ref || std::stoi(*ref) > 12)
                throw UsageError("--referencia deve ser 00 a 12");
            request.referencia = std::stoi(*ref);
        }
        request.responsabilidade = saved.responsavelEnvio;
        if (auto resp = options.value("responsabilidade")) {
            request.responsabilidade = indexOfPrefix(engine::kResponsabilidadeItens, UpperCase(*resp) + " ");
            if (request.responsabilidade < 0) throw UsageError("--responsabilidade deve ser PR, CA ou UG");
        }
        request.tipoEnvio = saved.tipoEnvio;
        if (auto tipo = options.value("tipo")) {
            request.tipoEnvio =
                tipo->size() == 1 ? indexOfPrefix(engine::kTipoEnvioItens, UpperCase(*tipo) + " ") : -1;
            if (request.tipoEnvio < 0) throw UsageError("--tipo deve ser X, O, M, E ou A");
        }
        request.consolidar = options.flag("consolidar")       ? true
                             : options.flag("nao-consolidar") ? false
                                                              : saved.check("Consolidar");
        request.zipar = zipar;
        request.pastaSaida = options.value("saida").value_or(saved.caminho);

        // Group boxes and check list: the reference sets the boxes, then the options narrow them.
        engine::Selection& selection = request.selection;
        if (request.referencia >= 0 && request.referencia <= 12) {
            selection.setReference(request.referencia);
        } else {
            for (const auto& g : FileGroups())
                selection.restoreGroup(g.extension, saved.check(g.extension));
            selection.refreshCheckList();
        }
        if (grupos) {
            std::vector<std::string> wanted = SplitList(UpperCase(*grupos));
            for (const std::string& g : wanted) {
                if (!engine::FindGroup(g)) throw UsageError("grupo desconhecido: " + g);
                if (!selection.groupEnabled(g))
                    throw UsageError("o grupo " + g + " não se aplica à referência escolhida");
            }
            for (const auto& g : FileGroups())
                selection.setGroup(g.extension,
                                   std::find(wanted.begin(), wanted.end(), g.extension) != wanted.end());
        }
        if (arquivos) {
            std::vector<std::string> wanted = SplitList(*arquivos);
            for (const std::string& code : wanted) {
                if (!engine::SimFileCatalog::instance().find(code))
                    throw UsageError("arquivo desconhecido: " + code);
                if (!selection.itemEnabled(code))
                    throw UsageError("o arquivo " + code + " não pertence a um grupo marcado");
            }
            for (const auto& spec : engine::SimFileCatalog::instance().rows())
                selection.setItem(spec.code,
                                  std::find(wanted.begin(), wanted.end(), spec.code) != wanted.end());
        }

        // What the run writes back, as the window does.
        request.settingsFile = settingsFile;
        request.settings = saved;
        request.settings.caminho = request.pastaSaida;
        request.settings.unidade = request.municipio;
        request.settings.empresa = request.entidade;
        request.settings.referencia = request.referencia;
        request.settings.responsavelEnvio = request.responsabilidade;
        request.settings.tipoEnvio = request.tipoEnvio < 0 ? 0 : request.tipoEnvio;
        request.settings.setCheck("Consolidar", request.consolidar);
        for (const auto& g : FileGroups())
            request.settings.setCheck(g.extension, selection.groupTicked(g.extension));
        request.programFolder = config::ProgramFolder();
    } catch (const UsageError& e) {
        err << "simce gerar: " << e.what() << "\n" << GerarUsage();
        return kExitUsage;
    }

    std::optional<db::Database> database;
    try {
        database.emplace(db::AbreBaseDoExercicio(request.programFolder));
    } catch (const db::DatabaseNotFound& e) {
        err << "Erro na Base de Dados: " << e.what() << "\n";
        return kExitStopped;
    }

    TerminalObserver observer(err, platform::isTerminal(2), zipar);
    engine::GenerationRun run(*database, layouts::All(), observer);
    gActiveRun = &run;
    auto previous = std::signal(SIGINT, onInterrupt);
    engine::RunResult result = run.run(request);
    std::signal(SIGINT, previous);
    gActiveRun = nullptr;
    observer.finish();

    std::string failure;
    if (result.outcome == RunOutcome::Failed) failure = DescribeFailure(result.error);
    printSummary(out, run, result, failure);
    if (findingsFile && !writeFindings(platform::pathFromUtf8(*findingsFile), run.log().rows()))
        err << "Não foi possível gravar " << *findingsFile << "\n";

    switch (result.outcome) {
        case RunOutcome::Success:
        case RunOutcome::NothingToExport:
            return kExitOk;
        case RunOutcome::WithErrors:
            return kExitFindings;
        default:
            return kExitStopped;
    }
}

}  // namespace simce::cli
