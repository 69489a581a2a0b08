// SPDX-License-Identifier: Proprietary
#include "cli/FolhaCommand.h"

#include <optional>
#include <system_error>

#include "cli/Failure.h"
#include "cli/GerarCommand.h"
#include "cli/Home.h"
#include "cli/Terminal.h"
#include "config/Settings.h"
#include "db/Conexao.h"
#include "folha/ConfiguracaoFolha.h"
#include "folha/ImportaFolha.h"
#include "options/Options.h"
#include "platform/Platform.h"

namespace simce::cli {

namespace fs = std::filesystem;
using options::UsageError;

namespace {

// Progress on standard error; each file's outcome on standard output once it is final, and the
// outcome of the month after them.
class ObservadorTerminal : public folha::ObservadorImportacao {
  public:
    // Holds references only, so both streams must outlive the observer.
    ObservadorTerminal(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
    void arquivoIniciado(std::size_t indice, const folha::ArquivoFolha& arquivo) override {
        // The index is zero-based and shown one-based, out of the nine payroll files.
        err_ << "[" << indice + 1 << "/9] conferindo " << ForTerminal(std::string(arquivo.rotulo)) << "\n";
    }
    void andamento(std::size_t, long linhas) override {
        // Counts of zero are not printed. Once gravacaoIniciada has run, the counts are reported
        // as records written instead of lines read.
        if (linhas > 0) err_ << "      " << linhas << (gravando_ ? " registros gravados\n" : " linhas\n");
    }
    void aguardandoOutraImportacao() override {
        err_ << "Outra importação da folha está gravando nesta base de dados; aguardando que termine...\n";
    }
    void gravacaoIniciada() override {
        // Set once and never cleared, so every later progress line is labelled as writing.
        gravando_ = true;
        err_ << "Todos os arquivos conferidos; gravando o mês...\n";
    }
    void arquivoConcluido(std::size_t, const folha::ResultadoArquivo& resultado) override {
        // Goes to out, unlike all other notices, so a redirected standard output keeps only the
        // outcomes.
        out_ << ForTerminal(folha::DescreveResultado(resultado)) << "\n";
    }

  private:
    std::ostream& out_;
    std::ostream& err_;
    bool gravando_ = false;
};

}  // namespace

const char* FolhaUsage() {
    return "uso: simce folha importar --mes MM [--pasta DIR] [--substituir] [--home DIR]\n"
           "Importa os nove arquivos .CPF do mês (AP, DS, RA, IR, ER, CR, SR, FP e AF + ano + mês) da pasta\n"
           "(--pasta, ou a última pasta usada, CAMINHOFOLHA de TCMCEPARAM.ini) para as tabelas SIM951 a SIM959.\n"
           "Todos os arquivos são conferidos antes de gravar: o mês é gravado inteiro ou, se algum arquivo\n"
           "for recusado, nada é gravado. --substituir troca o mês já importado dos municípios do arquivo\n"
           "(sem ela, um arquivo cujo mês já está na base não é importado e os outros são).\n"
           "Saída: 0 todos os arquivos encontrados foram gravados, 1 algum arquivo foi recusado (nada foi\n"
           "gravado) ou já estava importado, 2 nada foi importado (pasta, ano, base, nenhum arquivo).\n";
}

// Runs in a fixed order: options, then the settings file, then the folder, then remembering it,
// then the database, then the import, then the report. Each stage that fails writes its reason on
// err and returns at once.
int RunFolha(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int mes = 0;
    bool substituir = false;
    std::optional<std::string> pastaDada;
    try {
        const options::Options options(args, {"mes", "pasta", "home"}, {"substituir", "help"}, 1);
        if (options.flag("help")) {
            out << FolhaUsage();
            // A failed write of the help text gives kExitStopped instead of success.
            return out.flush() ? kExitOk : kExitStopped;
        }
        if (options.positional().empty() || options.positional()[0] != "importar")
            throw UsageError(options.positional().empty()
                                 ? "informe o comando: importar"
                                 : "comando desconhecido: " + options.positional()[0]);
        // The month must lie between 1 and 12.
        mes = options.number("mes", 1, 12);
        substituir = options.flag("substituir");
        pastaDada = options.value("pasta");
        // An empty --pasta is refused instead of falling back to the remembered folder.
        if (pastaDada && pastaDada->empty()) throw UsageError("informe a pasta de --pasta");
        // Applied before ProgramFolder is read below, so --home decides which settings and
        // database are used.
        if (auto home = options.value("home")) config::SetProgramFolder(HomeFromOption(*home));
    } catch (const UsageError& e) {
        err << "simce folha: " << e.what() << "\n" << FolhaUsage();
        return kExitUsage;
    } catch (const CommandFailure& e) {
        err << "simce folha: " << e.what() << "\n";
        return kExitStopped;
    }

    const fs::path home = config::ProgramFolder();
    const folha::ConfiguracaoFolha configuracao = folha::LeConfiguracaoFolha(home);
    // A year of 0 means the settings gave no usable year; erroAno says why.
    if (configuracao.ano == 0) {
        err << "simce folha: " << ForTerminal(configuracao.erroAno) << "\n";
        return kExitStopped;
    }
    // --pasta wins over the folder remembered in the settings.
    const std::string pasta = pastaDada ? *pastaDada : configuracao.pastaFolha;
    if (pasta.empty()) {
        err << "simce folha: informe a pasta dos arquivos com --pasta (nenhuma importação anterior a guardou).\n";
        return kExitUsage;
    }
    std::error_code ec;
    // The error_code overload reports a folder that cannot be checked as absent, without throwing.
    if (!fs::is_directory(platform::pathFromUtf8(pasta), ec)) {
        err << "simce folha: " << folha::kDiretorioNaoExiste << " (" << ForTerminal(pasta) << ")\n";
        return kExitStopped;
    }
    // Only a folder given on the command line, and only after it was found to exist, is
    // remembered.
    if (pastaDada) {
        // The folder is remembered as the window remembers it; a settings file that cannot be written
        // does not stop the import.
        if (const std::string erro = folha::GravaPastaFolha(configuracao.arquivoConfiguracao, pasta);
            !erro.empty())
            err << "simce folha: a pasta não foi guardada em TCMCEPARAM.ini: " << ForTerminal(erro) << "\n";
    }

    // Held in an optional so that it can be built inside the try and still be used after it.
    std::optional<db::Database> database;
    try {
        database.emplace(db::AbreBaseDoExercicio(home));
    } catch (...) {
        err << ForTerminal(DescribeConnectionFailure(std::current_exception())) << "\n";
        return kExitStopped;
    }

    ObservadorTerminal observador(out, err);
    folha::ResultadoImportacao resultado;
    try {
        resultado = folha::ImportaFolha(
            *database,
            {platform::pathFromUtf8(pasta), configuracao.ano, mes, substituir, configuracao.municipio},
            observador);
    } catch (...) {
        err << "simce folha: " << ForTerminal(DescribeFailure(std::current_exception())) << "\n";
        return kExitStopped;
    }
    int status = kExitOk;
    if (resultado.presentes() == 0) {
        // The six characters after the first two of the first file's name for this year and month.
        out << "Nenhum arquivo .CPF de "
            << folha::NomeDoArquivo(folha::ArquivosFolha()[0], configuracao.ano, mes).substr(2, 6)
            << " encontrado em " << ForTerminal(pasta) << ".\n";
        status = kExitStopped;
    } else {
        out << ForTerminal(folha::ResumoDaImportacao(resultado)) << "\n";
        // A general error outranks refused files. Example: any erro gives kExitStopped; otherwise
        // a refused or already-imported file gives kExitFindings.
        if (!resultado.erro.empty())
            status = kExitStopped;
        else if (!resultado.sucesso())
            status = kExitFindings;
    }
    // A standard output that cannot be flushed overrides whatever status the import reached.
    if (!out.flush()) {
        err << "simce folha: não foi possível escrever na saída padrão.\n";
        return kExitStopped;
    }
    return status;
}

}  // namespace simce::cli
