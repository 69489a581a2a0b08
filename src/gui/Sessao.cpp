// SPDX-License-Identifier: Proprietary
#include "gui/Sessao.h"

#include <stdexcept>

#include "config/Settings.h"
#include "db/Conexao.h"

namespace simce::gui {

Sessao::Sessao(std::filesystem::path pastaPrograma, std::string usuario)
    : pastaPrograma_(std::move(pastaPrograma)), usuario_(std::move(usuario)) {}

void Sessao::conecta() {
    // The old connection is dropped first. If opening throws, base_ stays empty and base() throws
    // logic_error.
    base_.reset();
    base_.emplace(db::AbreBaseDoExercicio(pastaPrograma_));
}

bool Sessao::conectada() const {
    return base_.has_value() && base_->isOpen();
}

bool Sessao::reconecta() {
    // Refused while any run holds the connection. Close errors are swallowed, and then conecta
    // replaces the connection.
    if (ocupada()) return false;
    if (base_) {
        try {
            base_->close();
        } catch (...) {
            // A broken connection may not close cleanly; it is replaced anyway.
        }
    }
    conecta();
    return true;
}

db::Database& Sessao::base() {
    if (!base_) throw std::logic_error("a conexão com a base de dados não foi aberta");
    return *base_;
}

std::filesystem::path Sessao::arquivoParametros() const {
    // The host settings are loaded again on every call.
    return config::ModuleSettingsFile(config::HostSettings::load(config::HostSettingsFile()));
}

}  // namespace simce::gui
