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

// The senders' row as a clerk's database holds it: CPFs, the CRC and CNPJs with their punctuation,
// wider than the characters the court's file takes of them.
inline void ResponsaveisCompletos(TestDatabase& base) {
    base.insertRows("TCMCE_RESP",
                    {"CODIGO", "GESTOR_CPF", "GESTOR_NOME", "GESTOR_CARGO", "CONT_CPF", "CONT_NOME",
                     "CONT_CRC", "EMP_CNPJ", "EMP_NOME", "INF_CPF", "INF_NOME", "INF_CNPJ", "INF_EMPRESA"},
                    {{1, "066.237.383-98", "ANA GESTORA", "00", "123.456.789-09", "CARLOS CONTADOR",
                      "CE-012345/O-7", "29.309.006/0001-27", "CONTABIL LTDA", "987.654.321-00", "IVO TI",
                      "07.526.557/0001-00", "INFO LTDA"}});
}

}  // namespace simce::test
