// SPDX-License-Identifier: Proprietary
#include "funcoes/ContaExtraTCE.h"

#include <array>
#include <utility>

namespace simce {

namespace {

// Stored code -> the court's fixed code.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kFixedCodes = {{
    {"113810800", "100010000"},
    {"113810900", "100020000"},
    {"218810111", "100030000"},
    {"218810102", "100040000"},
    {"113211300", "100050000"},
    {"218810108", "100060000"},
    {"218810104", "100070000"},
    {"218920700", "100080000"},
}};

}  // namespace

std::string ContaExtraTCE(std::string_view code, std::string_view state, std::string_view year) {
    if (state != "CE") return std::string(code);
    // The rules run in order and a later one replaces the result of an earlier one. The prefixes
    // are ASCII digits, so comparing bytes is comparing characters.
    std::string result(code);
    const std::string_view prefix = code.substr(0, 4);
    if (prefix == "3211" || prefix == "3212") result = "10000" + std::string(year);
    if (prefix == "3237") result = "199999999";
    for (const auto& [stored, court] : kFixedCodes)
        if (code == stored) result = court;
    return result;
}

}  // namespace simce
