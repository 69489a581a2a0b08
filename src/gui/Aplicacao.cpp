// SPDX-License-Identifier: Proprietary
#include "gui/Aplicacao.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "db/Conexao.h"
#include "erros/Erros.h"
#include "gui/Aguarde.h"
#include "gui/Mensagens.h"
#include "gui/Sessao.h"

namespace simce::gui {

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

Aplicacao::~Aplicacao() = default;

Aplicacao* Aplicacao::instancia() {
    return qobject_cast<Aplicacao*>(QCoreApplication::instance());
}

bool Aplicacao::notify(QObject* receptor, QEvent* evento) {
    try {
        return QApplication::notify(receptor, evento);
    } catch (...) {
        trataErro(std::current_exception());
        return false;
    }
}

void Aplicacao::trataErro(std::exception_ptr erro) {
    const erros::UserMessage mensagem = MensagemDaExcecao(erro);
    ++tratando_;
    struct Sai {
        int& n;
        ~Sai() { --n; }
    } sai{tratando_};
    MostraMensagem(activeWindow(), mensagem);
    // A failure of the reconnection itself is shown, but does not start another reconnection.
    if (tratando_ > 1) return;
    try {
        if (mensagem.action == erros::UserMessage::Action::Reconnect && reconexao_) reconexao_();
        if (mensagem.action == erros::UserMessage::Action::RollBack && desfazer_) desfazer_();
    } catch (...) {
        trataErro(std::current_exception());
    }
}

namespace {

// Texts of Qt's own dialogs that its Portuguese translation file does not cover (the file types
// of the file dialog).
class TraducoesComplementares : public QTranslator {
  public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char* = nullptr,
                      int = -1) const override {
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0 &&
            qstrcmp(contexto, "QFileIconProvider") != 0 && qstrcmp(contexto, "QFileSystemModel") != 0)
            return {};
        static const struct {
            const char* ingles;
            const char* portugues;
        } kTextos[] = {{"Folder", "Pasta"},    {"File Folder", "Pasta"},  {"Drive", "Unidade"},
                       {"File", "Arquivo"},    {"%1 File", "Arquivo %1"}, {"Unknown", "Desconhecido"},
                       {"Shortcut", "Atalho"}, {"Alias", "Atalho"}};
        for (const auto& t : kTextos)
            if (qstrcmp(texto, t.ingles) == 0) return QString::fromUtf8(t.portugues);
        return {};
    }
};

}  // namespace

bool Aplicacao::carregaTraducoes() {
    if (traducao_) return true;
    // Dates, month names and numbers of Qt's own dialogs (the file dialog of "Salvar PDF", the
    // print preview) in Portuguese whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto* traducao = new QTranslator(this);
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    installTranslator(traducao);
    installTranslator(new TraducoesComplementares(this));
    traducao_ = traducao;
    return true;
}

bool ConectaNoInicio(Sessao& sessao) {
    Aguarde aguarde;
    aguarde.setTexto(QStringLiteral("Conectando à Base de Dados..."));
    aguarde.mostra();
    erros::UserMessage mensagem;
    try {
        sessao.conecta();
        return true;
    } catch (...) {
        // "Not found" only when the file is missing; otherwise the real reason (in use, no
        // database, a file name that cannot be converted).
        mensagem = erros::MensagemDaConexao(std::current_exception());
    }
    aguarde.hide();
    MostraMensagem(nullptr, mensagem);
    return false;
}

OpcoesDoPrograma LeOpcoes(const QStringList& argumentos) {
    OpcoesDoPrograma opcoes;
    QStringList posicionais;
    for (int i = 1; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        if (a == QStringLiteral("--home")) {
            if (i + 1 >= argumentos.size()) {
                opcoes.erro = QStringLiteral("falta o valor de --home");
                return opcoes;
            }
            opcoes.home = argumentos[++i];
        } else if (a.startsWith(QStringLiteral("--home="))) {
            opcoes.home = a.mid(7);
        } else if (a.startsWith(QStringLiteral("--"))) {
            opcoes.erro = QStringLiteral("opção desconhecida: ") + a;
            return opcoes;
        } else {
            posicionais << a;
        }
    }
    if (posicionais.size() >= 2) opcoes.usuario = posicionais[1];
    return opcoes;
}

}  // namespace simce::gui
