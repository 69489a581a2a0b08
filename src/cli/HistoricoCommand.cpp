// SPDX-License-Identifier: Proprietary
#include "cli/HistoricoCommand.h"

#include <map>
#include <optional>

#include "cli/Failure.h"
#include "cli/GerarCommand.h"
#include "cli/Home.h"
#include "cli/Terminal.h"
#include "config/Settings.h"
#include "engine/HistoricoEnvios.h"
#include "options/Options.h"
#include "platform/Platform.h"

namespace simce::cli {

namespace fs = std::filesystem;
using engine::DiferencaArquivo;
using engine::DiferencaLinha;
using engine::Envio;
using options::UsageError;

namespace {

// Lines listed per file; the counts always cover them all.
constexpr std::size_t kLinhasListadas = 50;

// Prints one line per package, with its file count and totalLinhas(), then its SHA-256 on an
// indented second line.
void mostraEnvio(std::ostream& out, const Envio& e) {
    out << e.mes << "  " << ForTerminal(e.data) << "  " << ForTerminal(e.tipoEnvio) << "  "
        << ForTerminal(e.arquivo) << "  " << e.arquivos.size() << " arquivo(s), " << e.totalLinhas()
        << " linha(s)\n"
        << "        SHA-256 " << ForTerminal(e.sha256) << "\n";
}

// Takes the differences from ComparaEnvios. A file added or removed shows only its line count. A
// changed file shows its counts, then up to kLinhasListadas line entries unless it was marked too
// different.
void mostraDiferenca(std::ostream& out, const Envio& antes, const Envio& depois) {
    out << "\nNovo envio de " << depois.mes << " (" << ForTerminal(depois.arquivo) << ", "
        << ForTerminal(depois.data) << ") comparado ao envio de " << ForTerminal(antes.data) << ":\n";
    const std::vector<DiferencaArquivo> diferencas = engine::ComparaEnvios(antes, depois);
    // With no difference the function returns here, so the unchanged-file count below is never
    // printed.
    if (diferencas.empty()) {
        out << "  Os arquivos são os mesmos do envio anterior.\n";
        return;
    }
    for (const DiferencaArquivo& d : diferencas) {
        out << "  " << ForTerminal(d.nome) << ": ";
        if (d.situacao == DiferencaArquivo::Situacao::Novo) {
            out << "arquivo incluído, " << d.linhasDepois << " linha(s)\n";
            continue;
        }
        if (d.situacao == DiferencaArquivo::Situacao::Removido) {
            out << "arquivo retirado, tinha " << d.linhasAntes << " linha(s)\n";
            continue;
        }
        out << d.incluidas << " linha(s) incluída(s), " << d.removidas << " removida(s), " << d.alteradas
            << " alterada(s) (" << d.linhasAntes << " -> " << d.linhasDepois << " linhas)\n";
        if (d.demais) {
            out << "      diferente demais para comparar linha a linha\n";
            continue;
        }
        // Only the first kLinhasListadas entries are listed, but the counts printed above cover
        // every line.
        for (std::size_t i = 0; i < d.linhas.size() && i < kLinhasListadas; ++i) {
            const DiferencaLinha& l = d.linhas[i];
            switch (l.tipo) {
                case DiferencaLinha::Tipo::Alterada:
                    out << "      alterada: linha " << l.depois << " (era a linha " << l.antes << ")\n";
                    break;
                case DiferencaLinha::Tipo::Incluida:
                    out << "      incluída: linha " << l.depois << "\n";
                    break;
                case DiferencaLinha::Tipo::Removida:
                    out << "      removida: linha " << l.antes << " do envio anterior\n";
                    break;
            }
        }
        // Example: 73 entries print 50 lines, then "... e mais 23".
        if (d.linhas.size() > kLinhasListadas)
            out << "      ... e mais " << d.linhas.size() - kLinhasListadas << "\n";
    }
    // Counts the files of the new package that have no entry in `diferencas`. Removed files appear
    // only in `diferencas`, so they never add to this count.
    std::size_t iguais = 0;
    for (const auto& a : depois.arquivos) {
        bool diferente = false;
        for (const auto& d : diferencas)
            diferente = diferente || d.nome == a.nome;
        if (!diferente) ++iguais;
    }
    if (iguais > 0) out << "  Os demais " << iguais << " arquivo(s) não mudaram.\n";
}

}  // namespace

const char* HistoricoUsage() {
    return "uso: simce historico [--mes MM] [--home DIR]\n"
           "Lista os arquivos compactados gravados pela geração (mês, tipo de envio, data, SHA-256,\n"
           "arquivos e linhas) e, para um novo envio de um mês já enviado, os arquivos e as linhas\n"
           "incluídos, removidos ou alterados desde o envio anterior.\n";
}

// Runs in order: options, the history file path, reading it, the month filter, the package list,
// then the differences.
int RunHistorico(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<int> mes;
    fs::path historico;
    try {
        const options::Options options(args, {"mes", "home"}, {"help"});
        if (options.flag("help")) {
            out << HistoricoUsage();
            return out.flush() ? kExitOk : kExitStopped;
        }
        if (auto m = options.value("mes")) {
            // Two digits from 01 to 12, so "1", "00" and "13" are all refused.
            const auto n = m->size() == 2 ? options::WholeNumber<int>(*m) : std::nullopt;
            if (!n || *n < 1 || *n > 12) throw UsageError("--mes deve ser 01 a 12");
            mes = *n;
        }
        if (auto home = options.value("home")) {
            const fs::path pasta = HomeFromOption(*home);
            // A folder that is not there has no history to show: saying "no package recorded" would
            // pass for an answer about the right folder.
            std::error_code ec;
            // With the error_code overload, a failed check gives false instead of throwing.
            if (!fs::is_directory(pasta, ec))
                throw CommandFailure("a pasta de --home não existe ou não é uma pasta: " +
                                     platform::pathToUtf8(pasta));
            config::SetProgramFolder(pasta);
        }
        const config::HostSettings host = config::HostSettings::load(config::HostSettingsFile());
        // The history file is looked up in the folder of the module settings file.
        historico = engine::ArquivoHistorico(config::ModuleSettingsFile(host).parent_path());
    } catch (const UsageError& e) {
        err << "simce historico: " << e.what() << "\n" << HistoricoUsage();
        return kExitUsage;
    } catch (const CommandFailure& e) {
        err << "simce historico: " << e.what() << "\n";
        return kExitStopped;
    }

    std::vector<Envio> envios;
    // A history that cannot be read ends with status 2 and the reader's message.
    if (const platform::FileOutcome lido = engine::LeHistorico(historico, envios); !lido) {
        err << "simce historico: " << ForTerminal(lido.error) << "\n";
        return kExitStopped;
    }
    // Without --mes every package passes. Otherwise `e.mes` must have six characters, and those
    // after the fourth must equal the zero-padded month. Example: month 3 gives "03".
    auto doMes = [&](const Envio& e) {
        return !mes ||
               (e.mes.size() == 6 && e.mes.substr(4) == (*mes < 10 ? "0" : "") + std::to_string(*mes));
    };
    // Counting first lets an empty selection print the single "none recorded" line instead of an
    // empty heading.
    std::size_t listados = 0;
    for (const Envio& e : envios)
        if (doMes(e)) ++listados;
    if (listados == 0) {
        out << "Nenhum envio registrado" << (mes ? " deste mês" : "") << " em "
            << ForTerminal(platform::pathToUtf8(historico)) << "\n";
        return out.flush() ? kExitOk : kExitStopped;
    }
    out << "Envios registrados em " << ForTerminal(platform::pathToUtf8(historico)) << ":\n";
    for (const Envio& e : envios)
        if (doMes(e)) mostraEnvio(out, e);
    // A new package of a month already sent has the archive name of the earlier one.
    std::map<std::string, const Envio*> anterior;
    for (const Envio& e : envios) {
        auto it = anterior.find(e.arquivo);
        if (it != anterior.end() && doMes(e)) mostraDiferenca(out, *it->second, e);
        anterior[e.arquivo] = &e;
    }
    if (!out.flush()) {
        err << "simce historico: não foi possível escrever na saída padrão.\n";
        return kExitStopped;
    }
    return kExitOk;
}

}  // namespace simce::cli
