// SPDX-License-Identifier: Proprietary
// The persons responsible for generating and sending the remittance (TCMCE_RESP), one row with
// code 1, read by the control layout.
#pragma once

#include "cadastros/Cadastro.h"

namespace simce::cadastros {

class Responsaveis : public Cadastro {
  public:
    enum ColunaDaLista : std::size_t { ColunaCodigo, ColunaNome, ColunaCargo };

    explicit Responsaveis(db::Database& base);
    static const DescricaoDeCadastro& descricaoDeResponsaveis();

    // The single row, created (code 1, every other field empty) when the table has none.
    Registro garanteRegistro();
};

}  // namespace simce::cadastros
