// SPDX-License-Identifier: Proprietary
// Finding, testing and opening the database of the exercise from the host settings.
#pragma once

#include <filesystem>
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
// and tells whether that worked. Never throws.
bool TestaBaseDados(std::string_view fileName, std::string_view code, const config::HostSettings& host,
                    const config::ConnectionSettings& account);

// The connection step of start-up: reads the year from "Zunk.ini" in the program's folder, tests
// the database and opens it. Throws DatabaseNotFound when it cannot be reached.
inline constexpr std::string_view kCaptionErroNaBase = "Erro na Base de Dados";
struct DatabaseNotFound : std::runtime_error {
    DatabaseNotFound();  // what() = "Base de Dados do sistema não encontrada !!! O Sistema será finalizado."
};
Database AbreBaseDoExercicio(const std::filesystem::path& programFolder);

}  // namespace simce::db
