// SPDX-License-Identifier: Proprietary
// What the layout families share: small text helpers, the checks several layouts make, and the texts
// of their findings, each defined once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Layout.h"

namespace simce::layouts {

// The integer value of a code in decimal ("0012" -> "12"), or nothing when the trimmed text is not
// made of digits only (an empty text included).
std::optional<std::string> IntegerText(std::string_view text);

// The value of a finding about a field left empty.
inline constexpr std::string_view kCampoVazio = "CAMPO VAZIO";

// Where the user maps the accounting codes to the court's codes.
inline constexpr std::string_view kSolucaoOrgao = "INFORME NO MENU RELACIONAMENTOS > ORGÃOS ";
inline constexpr std::string_view kSolucaoUnidade = "INFORME NO MENU RELACIONAMENTOS > UNIDADE ORÇAMENTÁRIA ";
inline constexpr std::string_view kSolucaoUnidadeGestora =
    "INFORME NO MENU RELACIONAMENTOS > UNIDADE GESTORA ";
inline constexpr std::string_view kSolucaoContaBancaria = "INFORME NO MENU RELACIONAMENTOS > CONTA BANCARIA";
inline constexpr std::string_view kSolucaoFonte = "INFORME NO MENU RELACIONAMENTOS > FONTE DE RECURSO ";

// An organ, a budget unit or a source of funds without its court code. The caller logs the finding
// as an error or, where nothing can run after it, as fatal.
engine::Finding OrgaoNaoParametrizado(int coluna, std::string_view solucao = kSolucaoOrgao);
engine::Finding UnidadeNaoParametrizada(int coluna, std::string_view solucao = kSolucaoUnidade);
engine::Finding FonteNaoParametrizada(int coluna);
// A managing-unit code that is blank or not a number.
engine::Finding UnidadeGestoraNaoParametrizada(int coluna, std::string_view ug);

// The entity letter of the balance files: "C" when the sender is the prefeitura, "G" otherwise.
char LetraEntidadeBalancete(const engine::RunValues& values);

// The date condition of the asset files ({PERIODO_PAT}): every movement up to the end of January for
// reference 01, the movements of the month otherwise. For Layout::fragments.
std::optional<std::string_view> FragmentoPeriodoPat(std::string_view name, const engine::RunValues& values);

}  // namespace simce::layouts
