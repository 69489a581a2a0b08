// SPDX-License-Identifier: Proprietary
// What the windows share for the life of the program: the program's folder, the user's name, and
// the one connection to the exercise's database.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include "db/Database.h"

namespace simce::gui {

class Sessao {
  public:
    Sessao(std::filesystem::path pastaPrograma, std::string usuario);

    const std::filesystem::path& pastaPrograma() const { return pastaPrograma_; }
    // The second command-line argument. It is shown in the status bar and used for nothing else:
    // nobody logs in to this program.
    const std::string& usuario() const { return usuario_; }

    // The connection step: finds the exercise's database from the host settings and opens it.
    // Throws db::DatabaseNotFound when it cannot be reached.
    void conecta();
    bool conectada() const;
    // Closes the connection and runs the connection step again. Refused (false) while a run uses
    // the connection.
    bool reconecta();
    db::Database& base();

    // "TCMCEPARAM.ini" in the data folder of the exercise.
    std::filesystem::path arquivoParametros() const;

    // A generation run holds the connection while it works.
    void ocupa() { ++emUso_; }
    void libera() { --emUso_; }
    bool ocupada() const { return emUso_ > 0; }

  private:
    std::filesystem::path pastaPrograma_;
    std::string usuario_;
    std::optional<db::Database> base_;
    std::atomic<int> emUso_{0};
};

}  // namespace simce::gui
