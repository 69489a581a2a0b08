// SPDX-License-Identifier: Proprietary
// A small municipality for the registration tests: three powers, their organs and units, of which
// one unit (01.01.02) and power 03 own no budget allocation.
#pragma once

#include "support/TestSupport.h"

namespace simce::test {

inline void UnidadesComDotacao(TestDatabase& base) {
    base.insertRows(
        "TABEMPRESA", {"EMPRESA", "NOME", "TIPO", "CODMUNTCE"},
        {{1, "PREFEITURA MUNICIPAL", 1, 57}, {2, "CÂMARA MUNICIPAL", 2, 57}, {3, "SEM DOTAÇÃO", 3, 57}});
    base.insertRows(
        "TABPODER", {"PODER", "CODTCE", "NOME"},
        {{"01", "1", "PODER EXECUTIVO"}, {"02", "2", "PODER LEGISLATIVO"}, {"03", "3", "SEM DOTAÇÃO"}});
    base.insertRows("TABORGAO", {"PODER", "ORGAO", "CODTCE", "NOME"},
                    {{"01", "01", "5", "SECRETARIA DE ADMINISTRAÇÃO"},
                     {"01", "02", "06", "SECRETARIA DE SAÚDE"},
                     {"02", "01", "01", "CÂMARA"},
                     {"03", "01", "01", "NADA"}});
    base.insertRows("TABUNIDADE", {"PODER", "ORGAO", "UNIDADE", "NOME", "CODTCE", "CODLO"},
                    {{"01", "01", "01", "GABINETE", "101", "010101"},
                     {"01", "01", "02", "SEM DOTAÇÃO", "102", "010102"},
                     {"01", "02", "01", "FUNDO DE SAÚDE", "201", "010201"},
                     {"02", "01", "01", "CÂMARA MUNICIPAL", "301", "020101"},
                     {"03", "01", "01", "NADA", "401", "030101"}});
    base.insertRows("DESDIS", {"FICHA", "EMPRESA", "PODER", "ORGAO", "UNIDADE", "EXTRA"},
                    {{1, 1, "01", "01", "01", "N"},
                     {2, 1, "01", "01", "01", "N"},
                     {3, 1, "01", "02", "01", "N"},
                     {4, 2, "02", "01", "01", "N"},
                     {5, 1, "01", "01", "02", "S"},
                     {6, 3, "03", "01", "01", "S"}});
}

}  // namespace simce::test
