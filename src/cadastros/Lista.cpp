// SPDX-License-Identifier: Proprietary
#include "cadastros/Lista.h"

#include <stdexcept>

#include "funcoes/Funcoes.h"

namespace simce::cadastros {

namespace {

// Codes are INTEGER columns: nine digits always fit, and nothing else reaches the query.
constexpr std::size_t kMaxDigitosCodigo = 9;

std::int64_t codigoDigitado(const std::string& texto) {
    const std::string codigo = Trim(texto);
    bool valido = !codigo.empty() && codigo.size() <= kMaxDigitosCodigo;
    for (char c : codigo)
        valido = valido && c >= '0' && c <= '9';
    if (!valido)
        throw db::DbError(db::ErrorKind::Conversion, "\"" + texto + "\" não é um código válido", {texto});
    return std::stoll(codigo);
}

}  // namespace

ConsultaDeLista MontaConsulta(const DefinicaoDeLista& lista, const Pesquisa& pesquisa, const Ordem& ordem) {
    if (ordem.coluna >= lista.colunas.size())
        throw std::out_of_range("MontaConsulta: a lista não tem a coluna " + std::to_string(ordem.coluna));
    ConsultaDeLista consulta{std::string(lista.consulta), {}};
    if (!EstaVazio(pesquisa.texto)) {
        if (pesquisa.por == PesquisaPor::Codigo) {
            consulta.sql += "\nWHERE " + std::string(lista.codigo) + " = ?";
            consulta.parametros.emplace_back(codigoDigitado(pesquisa.texto));
        } else {
            // The server would take the pattern as text of the column's length and refuse a longer
            // search text; as text of the longest length the database layer binds, it never does.
            consulta.sql += "\nWHERE " + std::string(lista.descricao) + " LIKE CAST(? AS VARCHAR(32765))";
            consulta.parametros.emplace_back("%" + pesquisa.texto + "%");
        }
    }
    const std::string_view chave = lista.colunas[ordem.coluna].sql;
    consulta.sql += "\nORDER BY " + std::string(chave) + (ordem.decrescente ? " DESC" : "");
    if (chave != lista.codigo) consulta.sql += ", " + std::string(lista.codigo);
    return consulta;
}

}  // namespace simce::cadastros
