// SPDX-License-Identifier: Proprietary
#include "layouts/DcdShared.h"

#include "funcoes/Funcoes.h"

namespace simce::layouts {

std::string MesDe(const db::Row& row) {
    return row.text("ANO") + ZerosEsquerda(2, row.text("MES"));
}

std::int64_t Centavos(const Decimal& value) {
    std::int64_t units = value.units;
    int scale = value.scale;
    for (; scale < 2; ++scale)
        units *= 10;
    if (scale == 2) return units;
    std::int64_t divisor = 1;
    for (; scale > 2; --scale)
        divisor *= 10;
    std::int64_t quotient = units / divisor;
    const std::int64_t rest = units % divisor;
    if (rest * 2 >= divisor) ++quotient;
    if (rest * 2 <= -divisor) --quotient;
    return quotient;
}

}  // namespace simce::layouts
