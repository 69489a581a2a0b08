// SPDX-License-Identifier: Proprietary
// The manager of a budget unit (CarregaGestor), for the files that name who settled or paid.
#pragma once

#include <string>
#include <string_view>

#include "engine/Layout.h"

namespace simce::layouts {

struct Gestor {
    std::string cpf, nome, ingresso, vinculo, nomeacao;
};

// The first manager of a unit code, all empty when the unit has none. The managers are read in one
// query the first time a run asks and kept in the run's store.
const Gestor& GestorDe(engine::LayoutContext& c, std::string_view codlo);

}  // namespace simce::layouts
