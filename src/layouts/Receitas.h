// SPDX-License-Identifier: Proprietary
// What the revenue files (.BAL and .DCR) share.
#pragma once

#include <string_view>

#include "engine/Layout.h"

namespace simce::layouts {

// The organ and unit of a revenue record are not known: the entity has no budget unit with its
// court code (301), or the municipality's revenue organ and unit are not four digits (402, 404).
// `valor` is the kind of the finding.
engine::Finding OrgaoUnidadeReceitaNaoParametrizados(std::string_view valor);

// The municipality's revenue organ and unit (CADCLI.TCECE_REC) fill the organ and unit fields of the
// annulment and revenue-deduction files and of the pension-scheme files: a value that is not two
// codes of two digits gives the finding above. As a layout's start.
void VerificaOrgaoUnidadeReceita(engine::LayoutContext& c);

// Where the user corrects the dates of a revenue entry (entry and receipt dates).
inline constexpr std::string_view kSolucaoDataReceita =
    "CORRIJA A DATA DESTE LANÇAMENTO DE RECEITA NO MODULO \"CONTAS\".";

}  // namespace simce::layouts
