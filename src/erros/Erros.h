// SPDX-License-Identifier: Proprietary
// Translation of database and interface errors into the messages the user sees, as pure
// functions: an error in, caption + text + icon + what the caller should do next out. Showing the
// message (a box, the terminal) is the front end's job.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <exception>

#include "config/Settings.h"
#include "db/Conexao.h"
#include "db/Database.h"

namespace simce::erros {

struct UserMessage {
    enum class Icon { Information, Warning, Error };
    enum class Action {
        None,
        Reconnect,  // close the connection and run the connection step again
        RollBack,   // roll the current transaction back; the window stays open for a retry
    };

    std::string caption;
    std::string text;  // line breaks are "\r"
    Icon icon = Icon::Information;
    Action action = Action::None;

    bool operator==(const UserMessage&) const = default;
};

inline constexpr std::string_view kCaptionAtencao = "Atenção";
inline constexpr std::string_view kCaptionErro = "Erro";
inline constexpr std::string_view kCaptionEstrutura = "ERRO DE ESTRUTURA";

// The message of a server error code of the code table, or nothing for a code outside it.
// `serverText` is appended where the table says so.
std::optional<std::string> MensagemDoCodigo(std::int64_t code, std::string_view serverText);

// Any error of the database layer. A server error is looked up in the code table by its first
// code, then in the mapping of this layer's codes onto the data-layer messages (missing table or
// column, NULL in a required column, lock conflicts), then in the code table by its later codes; a
// code found nowhere gets a generic message with the server's text. Lock conflicts ask for a
// rollback. A column missing from a result is the data-set message "<data set>: Field '<name>' not
// found"; a conversion error is the conversion message; a misuse of the layer is an internal error.
UserMessage TraduzErro(const db::DbError& error);

// A message text of the data layer or of any other failure: the data-set error table, then the
// rules for other exceptions (missing table or column, broken connection, anything else).
UserMessage TraduzMensagem(std::string_view message);

// Any exception that stopped an operation, for the front ends: the standard library's own failures
// (memory exhausted, a file or folder the system refused) say in Portuguese what happened and what to
// do, with the original text kept after it for support; a database error goes through TraduzErro,
// and any other text through TraduzMensagem.
UserMessage TraduzExcecao(const std::exception& error);

// A value that could not be converted (a date or number typed or read wrongly).
UserMessage ErroDeConversao(std::string_view message);

// An internal failure of the program (an unexpected exception, a broken invariant). Always shown.
UserMessage ErroInterno(std::string_view message);

// ---- the connection step of start-up ----

// The message of a failed connection step, caption "Erro na Base de Dados": "Base de Dados do
// sistema não encontrada !!! ..." only when the database file is not there; otherwise the real
// reason: a place the settings must not name, a database in use by another program, a file that is
// no database, a file name or connection character set that cannot be used, or the translation of
// any other database error.
UserMessage MensagemDaConexao(const db::ErroNaConexao& falha);
// The same for whatever the step threw (an ErroNaConexao, a DbError, anything else), for the front
// ends' handlers.
UserMessage MensagemDaConexao(std::exception_ptr falha);

// ---- failures while saving a record ----

// The lock columns of CADCLI, as read through a separate connection.
struct Bloqueio {
    std::string bloqBanco;
    std::string bloqNome;
    std::string bloqMsg;
};
// Reads the lock columns; nothing when the separate connection or the query failed.
using LeitorBloqueio = std::function<std::optional<Bloqueio>()>;

// The messages for a failed save (each independent rule may add one; never empty). A deadlock
// asks for a rollback and keeps the window open instead of ending the program.
std::vector<UserMessage> TrataErroGravacao(std::string_view message, const LeitorBloqueio& leitor);
// The same for an error of the database layer: its codes choose the rules as well as its text
// (duplicate key, foreign key, NULL in a required column, lock conflict, unknown column).
std::vector<UserMessage> TrataErroGravacao(const db::DbError& error, const LeitorBloqueio& leitor);

// The real reader: a separate connection to the exercise's database with the parameters of the
// connection step, closed again at once.
LeitorBloqueio LeitorBloqueioDaBase(const config::HostSettings& host,
                                    const config::ConnectionSettings& account);

}  // namespace simce::erros
