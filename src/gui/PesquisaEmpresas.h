// SPDX-License-Identifier: Proprietary
// The pick list of accounting entities ("Pesquisa de Empresas") of the generation window: every
// entity by code, read through cadastros::Empresas, with a "Nome:" line that keeps the rows whose
// name contains the typed text (compared only, in any case).
#pragma once

#include <optional>

#include "cadastros/Empresas.h"
#include "gui/ListaDeEscolha.h"

namespace simce::gui {

using Empresa = cadastros::Empresa;

class PesquisaEmpresas : public ListaDeEscolha {
    Q_OBJECT
  public:
    explicit PesquisaEmpresas(db::Database& base, QWidget* pai = nullptr);

    // The current row after the dialog was accepted; nothing when the list shows no row.
    std::optional<Empresa> escolhida() const;
    QLineEdit* nome() const { return nome_; }

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    QLineEdit* nome_;
};

}  // namespace simce::gui
