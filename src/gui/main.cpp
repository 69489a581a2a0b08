// SPDX-License-Identifier: Proprietary
// simce-gui: the desktop program. Start-up: the application object with its error handler and
// Portuguese texts, the program's folder (--home DIR, else SIMCE_HOME, else the executable's
// folder), the connection step (or the "Erro na Base de Dados" box and a non-zero exit), then the
// main window. An exception that escapes all of this ends the program with its message (a box, and
// the text on standard error) and a non-zero exit.
#include <QMessageBox>

#include <clocale>
#include <exception>
#include <iostream>
#include <string_view>

#include "SimceVersion.h"
#include "config/Settings.h"
#include "db/Conexao.h"
#include "erros/Erros.h"
#include "gui/Aplicacao.h"
#include "gui/JanelaPrincipal.h"
#include "gui/Mensagens.h"
#include "gui/Sessao.h"
#include "platform/Platform.h"

using namespace simce;

namespace {

int executa(int argc, char** argv) {
    gui::Aplicacao app(argc, argv);
    // Qt sets the locale from the environment; the database client needs a UTF-8 character locale
    // before its first call, when it fixes how it converts file names.
    platform::useUtf8CharacterLocale();
    app.setApplicationName(QStringLiteral("simce-gui"));
    // The side files keep amounts with "." whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    app.carregaTraducoes();

    const gui::OpcoesDoPrograma opcoes = gui::LeOpcoes(QCoreApplication::arguments());
    if (opcoes.erro) {
        std::cerr << "simce-gui: " << opcoes.erro->toStdString() << "\n"
                  << "uso: simce-gui [--home DIR] [parâmetro] [usuário]\n";
        return 64;
    }
    try {
        if (!opcoes.home.isEmpty())
            config::SetProgramFolder(
                std::filesystem::absolute(platform::pathFromUtf8(opcoes.home.toStdString())));

        gui::Sessao sessao(config::ProgramFolder(), opcoes.usuario.toStdString());
        if (!gui::ConectaNoInicio(sessao)) return 1;

        gui::JanelaPrincipal janela(sessao);
        app.setReconexao([&sessao, &janela] {
            try {
                if (sessao.reconecta()) janela.atualizaDados();
            } catch (...) {
                // The connection step failed again: its message, then the program ends, as at
                // start-up.
                gui::MostraMensagem(&janela, erros::MensagemDaConexao(std::current_exception()));
                QCoreApplication::exit(1);
            }
        });
        janela.showMaximized();
        return app.exec();
    } catch (...) {
        const erros::UserMessage mensagem = gui::MensagemDaExcecao(std::current_exception());
        std::cerr << "simce-gui: " << mensagem.caption << ": " << mensagem.text << "\n";
        gui::MostraMensagem(nullptr, mensagem);
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Before the application object, which needs a display.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "simce-gui " << kVersion << "\n";
        return std::cout.flush() ? 0 : 1;
    }
    try {
        return executa(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "simce-gui: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "simce-gui: erro desconhecido.\n";
    }
    return 1;
}
