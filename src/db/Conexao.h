// SPDX-License-Identifier: Proprietary
// Finding, testing and opening the database of the exercise from the host settings.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "config/Settings.h"
#include "db/Database.h"

namespace simce::db {

// The connection parameters of the exercise database from the host and connection settings:
// CaminhoSistema("B") + "ZUNK" + year + ".FDB".
ConnectionParams ParametrosDaConexao(const config::HostSettings& host,
                                     const config::ConnectionSettings& account);

// Why a database location computed from the host settings must not be used, or empty when it may:
// the settings file chooses where the account's credentials are sent, so the database root must
// not be blank, the path must have no ".." segment and, without a server, must be absolute.
std::string ProblemaNoCaminhoDaBase(const config::HostSettings& host, std::string_view database);

// Opens a trial connection to folder-of(code with "D" replaced by "B") + fileName, closes it again
// and tells whether that worked. Never throws. The connection step itself does not use it: a trial
// connection closed again leaves a moment in which another program can take the database.
bool TestaBaseDados(std::string_view fileName, std::string_view code, const config::HostSettings& host,
                    const config::ConnectionSettings& account);

inline constexpr std::string_view kCaptionErroNaBase = "Erro na Base de Dados";
inline constexpr std::string_view kBaseNaoEncontrada =
    "Base de Dados do sistema não encontrada !!! O Sistema será finalizado.";

// Every failure of the connection step. erros::MensagemDaConexao turns it into the user's message.
class ErroNaConexao : public std::runtime_error {
  public:
    enum class Motivo {
        NaoEncontrada,    // the settings name no year, or the database file is not there
        CaminhoInvalido,  // the settings point at a place that must not be used; detalhe() says why
        Banco,            // the database could not be opened: erroDoBanco() says why (in use by
                          // another program, no database, a character set, the server, ...)
    };

    ErroNaConexao();                       // NaoEncontrada; what() = kBaseNaoEncontrada
    explicit ErroNaConexao(DbError erro);  // Banco; what() = the error's text
    static ErroNaConexao caminhoInvalido(std::string detalhe);

    Motivo motivo() const { return motivo_; }
    const std::string& detalhe() const { return detalhe_; }
    // The error of the attach; null unless motivo() is Banco.
    const DbError* erroDoBanco() const { return erro_ ? &*erro_ : nullptr; }

  private:
    ErroNaConexao(Motivo motivo, std::string texto, std::string detalhe);
    Motivo motivo_;
    std::string detalhe_;
    std::optional<DbError> erro_;
};

// The former name, from when a missing database was the only failure the step reported.
using DatabaseNotFound = ErroNaConexao;

// Whether a failed attach to `database` (a local path or server:path) means that the file is not
// there. A local path is checked on the disk; through a server, the server's own words decide.
bool BaseAusente(const DbError& error, std::string_view database, bool viaServidor);

// The connection step of start-up: reads the year from "Zunk.ini" in the program's folder and
// opens the exercise's database with one attach, which the caller keeps. Throws ErroNaConexao for
// every failure, the database's own errors included.
Database AbreBaseDoExercicio(const std::filesystem::path& programFolder);

}  // namespace simce::db
