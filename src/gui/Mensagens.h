// SPDX-License-Identifier: Proprietary
// Message boxes: CaixaMensagem with its captions by kind, the boxes of the error translation, and
// the text conventions of the program's messages ("\r" breaks a line).
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "erros/Erros.h"

namespace simce::gui {

// The task-bar title, also the caption of message boxes of no particular kind.
inline constexpr const char* kTituloAplicacao = "TCM-CE [2012]";

// A message text of the program as a box shows it: "\r\n" and "\r" become line breaks.
QString TextoDaTela(std::string_view texto);

// A UTF-8 text of the program's core as Qt holds it.
inline QString q(std::string_view texto) {
    return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

enum class TipoMensagem { Aviso, Erro, Informacao, Confirmacao, Outro };

// The caption of a box of a kind when none is given: "Atenção", "Erro", "Informação",
// "Confirmação", or the application title.
QString TituloPorTipo(TipoMensagem tipo);

// The icon of a box: the kind's, except that a box captioned "Erro..." shows the error icon (caption
// and icon never disagree).
QMessageBox::Icon IconeDaCaixa(TipoMensagem tipo, const QString& titulo);

// A modal message box. `legendas` rename the buttons in their order in the box (Yes, No, OK,
// Cancel, Abort, Retry, Ignore, Yes to All, No to All, Help), each cut to 20 characters; the
// button `padrao` gets the focus. The help context of the original has no help topic here and is
// not used. Returns the button pressed.
QMessageBox::StandardButton CaixaMensagem(QWidget* pai, const QString& mensagem, TipoMensagem tipo,
                                          QMessageBox::StandardButtons botoes, const QString& titulo = {},
                                          const QStringList& legendas = {},
                                          QMessageBox::StandardButton padrao = QMessageBox::NoButton);

// Short forms of the boxes every window shows.
void Informa(QWidget* pai, std::string_view texto, std::string_view titulo = "Atenção");
void Avisa(QWidget* pai, std::string_view texto, std::string_view titulo = "Atenção");
bool Confirma(QWidget* pai, std::string_view texto, std::string_view titulo = "Confirmação");

// Asks "Deseja gravar as alterações?" (Sim / Não / Cancelar) before a window drops what was typed:
// Sim calls `grava`, Não calls `descarta`. True when the window may go on (saved, or discarded);
// false to go back to editing (Cancelar, or a save that failed).
bool GravaOuDescarta(QWidget* pai, const std::function<bool()>& grava, const std::function<void()>& descarta);

// A translated message in a box with its caption and icon.
void MostraMensagem(QWidget* pai, const erros::UserMessage& mensagem);

// The user's message for an exception: database errors through TraduzErro, other exceptions
// through TraduzMensagem, anything else as an internal error.
erros::UserMessage MensagemDaExcecao(std::exception_ptr erro);

}  // namespace simce::gui
