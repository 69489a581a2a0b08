// SPDX-License-Identifier: Proprietary
// The application object: every exception that reaches the event loop is translated into the
// user's message and shown in a box with its caption and icon; the message may ask to reconnect
// (the connection step runs again) or to roll back (the window stays open for a retry).
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

class QTranslator;

namespace simce::gui {

class Aplicacao : public QApplication {
    Q_OBJECT
  public:
    Aplicacao(int& argc, char** argv);
    ~Aplicacao() override;

    bool notify(QObject* receptor, QEvent* evento) override;

    // Shows an exception as the handler does, and runs the action its message asks for.
    void trataErro(std::exception_ptr erro);

    // What "reconnect" and "roll back" do; unset, nothing is done.
    void setReconexao(std::function<void()> reconexao) { reconexao_ = std::move(reconexao); }
    void setDesfazer(std::function<void()> desfazer) { desfazer_ = std::move(desfazer); }

    // Loads the Portuguese translation of Qt's own texts (standard buttons and dialogs). False when
    // the translation is not installed.
    bool carregaTraducoes();

    static Aplicacao* instancia();

  private:
    std::function<void()> reconexao_;
    std::function<void()> desfazer_;
    QTranslator* traducao_ = nullptr;
    int tratando_ = 0;
};

class Sessao;

// The connection step of start-up, with the wait window while it runs. When the database cannot be
// reached (or opened), shows the error box "Erro na Base de Dados" with the connection step's
// text and returns false: the program then ends.
bool ConectaNoInicio(Sessao& sessao);

// The command line of the desktop program: [--home DIR] [first] [user name]. The host product
// passes the user's name as the second argument.
struct OpcoesDoPrograma {
    QString home;
    QString usuario;
    std::optional<QString> erro;  // a usage error
};
OpcoesDoPrograma LeOpcoes(const QStringList& argumentos);

}  // namespace simce::gui
