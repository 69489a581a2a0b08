// SPDX-License-Identifier: Proprietary
#include "gui/Mensagens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>

#include <array>

#include "db/Conexao.h"
#include "db/Database.h"

namespace simce::gui {

// "\r\n" is replaced first, so a CR LF pair becomes one line break rather than two. Lone CRs then
// become line breaks: the "\r\r" in kEditorNaoDefinido gives an empty line.
QString TextoDaTela(std::string_view texto) {
    QString q = QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    q.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return q;
}

// Outro, and any kind not listed, takes the application's title.
QString TituloPorTipo(TipoMensagem tipo) {
    switch (tipo) {
        case TipoMensagem::Aviso:
            return QStringLiteral("Atenção");
        case TipoMensagem::Erro:
            return QStringLiteral("Erro");
        case TipoMensagem::Informacao:
            return QStringLiteral("Informação");
        case TipoMensagem::Confirmacao:
            return QStringLiteral("Confirmação");
        case TipoMensagem::Outro:
            break;
    }
    return QString::fromUtf8(kTituloAplicacao);
}

// The pattern matches titles that start, after any spaces, with the word "erro" in any case. "Erro
// ao gravar" matches; "Errors" does not, because the word boundary fails there. Confirmations keep
// the question icon.
QMessageBox::Icon IconeDaCaixa(TipoMensagem tipo, const QString& titulo) {
    // A box captioned as an error shows the error icon, whatever kind its caller gave it.
    static const QRegularExpression kTituloDeErro(
        QStringLiteral("^\\s*erro\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    if (tipo != TipoMensagem::Confirmacao && kTituloDeErro.match(titulo).hasMatch())
        return QMessageBox::Critical;
    switch (tipo) {
        case TipoMensagem::Aviso:
            return QMessageBox::Warning;
        case TipoMensagem::Erro:
            return QMessageBox::Critical;
        case TipoMensagem::Informacao:
            return QMessageBox::Information;
        case TipoMensagem::Confirmacao:
            return QMessageBox::Question;
        case TipoMensagem::Outro:
            break;
    }
    return QMessageBox::NoIcon;
}

// An empty title is replaced by the kind's title. Captions go to the chosen buttons in kOrdem
// order, whatever order the flags were given in. Extra captions are ignored, and each caption is
// cut to 20 characters.
QMessageBox::StandardButton CaixaMensagem(QWidget* pai, const QString& mensagem, TipoMensagem tipo,
                                          QMessageBox::StandardButtons botoes, const QString& titulo,
                                          const QStringList& legendas, QMessageBox::StandardButton padrao) {
    QMessageBox box(pai);
    box.setIcon(IconeDaCaixa(tipo, titulo));
    box.setWindowTitle(titulo.isEmpty() ? TituloPorTipo(tipo) : titulo);
    box.setText(mensagem);
    box.setStandardButtons(botoes);
    // The order in which the buttons of a message dialog are laid out, which is the order of the
    // captions given.
    static constexpr std::array kOrdem = {QMessageBox::Yes,    QMessageBox::No,       QMessageBox::Ok,
                                          QMessageBox::Cancel, QMessageBox::Abort,    QMessageBox::Retry,
                                          QMessageBox::Ignore, QMessageBox::YesToAll, QMessageBox::NoToAll,
                                          QMessageBox::Help};
    int proxima = 0;
    for (QMessageBox::StandardButton b : kOrdem) {
        if (!(botoes & b)) continue;
        // Example: Yes|No|Cancel with captions {"Gravar", "Sair"} gives Yes "Gravar" and No
        // "Sair". Cancel keeps its standard text.
        if (proxima < legendas.size()) box.button(b)->setText(legendas[proxima].left(20));
        ++proxima;
    }
    // A default button that is not among the chosen buttons is ignored, leaving the box's own
    // choice.
    if (padrao != QMessageBox::NoButton && box.button(padrao)) box.setDefaultButton(padrao);
    QApplication::beep();
    // Raises and activates the parent's window, so the modal box is not opened behind it.
    if (QWidget* janela = pai ? pai->window() : nullptr) {
        janela->raise();
        janela->activateWindow();
    }
    box.exec();
    QAbstractButton* clicado = box.clickedButton();
    // Gives NoButton when the box records no clicked button.
    return clicado ? box.standardButton(clicado) : QMessageBox::NoButton;
}

void Informa(QWidget* pai, std::string_view texto, std::string_view titulo) {
    CaixaMensagem(pai, TextoDaTela(texto), TipoMensagem::Informacao, QMessageBox::Ok, TextoDaTela(titulo));
}

void Avisa(QWidget* pai, std::string_view texto, std::string_view titulo) {
    CaixaMensagem(pai, TextoDaTela(texto), TipoMensagem::Aviso, QMessageBox::Ok, TextoDaTela(titulo));
}

// The default is No, and anything but Yes counts as false.
bool Confirma(QWidget* pai, std::string_view texto, std::string_view titulo) {
    return CaixaMensagem(pai, TextoDaTela(texto), TipoMensagem::Confirmacao,
                         QMessageBox::Yes | QMessageBox::No, TextoDaTela(titulo), {},
                         QMessageBox::No) == QMessageBox::Yes;
}

// Yes returns what grava returns, so a failed save reports false. No runs descarta and returns
// true. Cancel, or closing the box, runs neither and returns false.
bool GravaOuDescarta(QWidget* pai, const std::function<bool()>& grava,
                     const std::function<void()>& descarta) {
    switch (CaixaMensagem(pai, QStringLiteral("Deseja gravar as alterações?"), TipoMensagem::Confirmacao,
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, {}, {},
                          QMessageBox::Yes)) {
        case QMessageBox::Yes:
            return grava();
        case QMessageBox::No:
            descarta();
            return true;
        default:
            return false;
    }
}

void MostraMensagem(QWidget* pai, const erros::UserMessage& mensagem) {
    // Information is the starting value, so an icon not among the cases is shown as information.
    TipoMensagem tipo = TipoMensagem::Informacao;
    switch (mensagem.icon) {
        case erros::UserMessage::Icon::Information:
            tipo = TipoMensagem::Informacao;
            break;
        case erros::UserMessage::Icon::Warning:
            tipo = TipoMensagem::Aviso;
            break;
        case erros::UserMessage::Icon::Error:
            tipo = TipoMensagem::Erro;
            break;
    }
    CaixaMensagem(pai, TextoDaTela(mensagem.text), tipo, QMessageBox::Ok, TextoDaTela(mensagem.caption));
}

// Catch clauses are tried in order. The connection error is therefore tested before the general
// DbError, and both before std::exception. Anything else becomes an internal error.
erros::UserMessage MensagemDaExcecao(std::exception_ptr erro) {
    try {
        std::rethrow_exception(erro);
    } catch (const db::ErroNaConexao&) {
        return erros::MensagemDaConexao(erro);
    } catch (const db::DbError& e) {
        return erros::TraduzErro(e);
    } catch (const std::exception& e) {
        return erros::TraduzExcecao(e);
    } catch (...) {
        return erros::ErroInterno("exceção desconhecida");
    }
}

}  // namespace simce::gui
