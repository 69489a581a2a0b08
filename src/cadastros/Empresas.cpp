// SPDX-License-Identifier: Proprietary
#include "cadastros/Empresas.h"

#include <array>

#include "funcoes/Funcoes.h"

namespace simce::cadastros {

namespace {

constexpr std::string_view kConsulta = R"sql(SELECT E.EMPRESA, E.NOME, E.CODMUNTCE
FROM TABEMPRESA E)sql";

constexpr std::array<Coluna, 3> kColunas = {{
    {"EMPRESA", "E.EMPRESA"},
    {"NOME", "E.NOME"},
    {"CODMUNTCE", "E.CODMUNTCE"},
}};

}  // namespace

const DefinicaoDeLista& Empresas::lista() {
    // A function-local static, built on the first call and shared by every Empresas. Its key and
    // name columns are E.EMPRESA and E.NOME.
    static const DefinicaoDeLista definicao{kConsulta, kColunas, "E.EMPRESA", "E.NOME"};
    return definicao;
}

std::vector<Empresa> Empresas::pesquisa(const Pesquisa& pesquisa, const Ordem& ordem) const {
    const ConsultaDeLista consulta = MontaConsulta(lista(), pesquisa, ordem);
    // Passing true opens the read-only transaction. It ends when the function returns, after every
    // row has been read.
    db::Transaction transacao(base_, true);
    db::Statement comando(base_, consulta.sql);
    for (std::size_t i = 0; i < consulta.parametros.size(); ++i)
        comando.bind(static_cast<int>(i), consulta.parametros[i]);
    db::Cursor cursor = comando.open(transacao);
    // Columns are found by name, so the order of the SELECT list can change without breaking the
    // reading. A missing column fails here, before any row is read.
    const int empresa = cursor.requireColumn("EMPRESA");
    const int nome = cursor.requireColumn("NOME");
    const int codmuntce = cursor.requireColumn("CODMUNTCE");
    std::vector<Empresa> out;
    while (cursor.next()) {
        const db::Row& r = cursor.row();
        out.push_back({Trim(r.text(empresa)), Trim(r.text(nome)), Trim(r.text(codmuntce))});
    }
    return out;
}

}  // namespace simce::cadastros
