// SPDX-License-Identifier: Proprietary
// Totals that one layout leaves in the run's store for a layout of a later group to check.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace simce::engine {
class LayoutContext;
}

namespace simce::layouts {

// 301's revenue of the month, checked by 401.
struct ReceitaMes301 {
    bool lida = false;  // 301 ran in this run
    double valor = 0;
};

// The payroll types of 612's sums, in the order of the sums 1 to 9.
inline constexpr std::array<std::string_view, 9> kTiposFolha612 = {"AN", "AC", "AD", "IN", "IC",
                                                                   "ID", "PN", "PC", "PD"};

// The index of a payroll type among 612's sums (1 to 9), or -1 for a text that is none of the nine
// (compared exactly: "an" and " AN" are not payroll types).
constexpr int IndiceTipoFolha612(std::string_view tipo) {
    for (std::size_t i = 0; i < kTiposFolha612.size(); ++i)
        if (kTiposFolha612[i] == tipo) return static_cast<int>(i) + 1;
    return -1;
}

// 612's payroll sums, checked by 958: [0] over every payroll type, [1..9] per type in the order of
// kTiposFolha612. Each is the exact sum, to the cent, of the amounts 612 wrote.
struct Folha612 {
    bool lida = false;  // 612 read settlements in this run; otherwise the sums stay at zero
    std::array<double, 10> somas{};
};

// 612's payroll sums computed with 612's own query and the run's values, for a run in which 612 read
// nothing: the same figures 612 would have left. `lida` stays false.
Folha612 SomasFolha612(engine::LayoutContext& c);

}  // namespace simce::layouts
