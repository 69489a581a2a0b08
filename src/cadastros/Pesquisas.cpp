// SPDX-License-Identifier: Proprietary
#include "cadastros/Pesquisas.h"

#include "funcoes/Funcoes.h"

namespace simce::cadastros {

// DISTINCT because the DESDIS join gives one row per allocation. Only allocations whose EXTRA is
// 'N' count.
Linhas UnidadesGestoras(db::Database& base) {
    return LeLinhas(base, R"sql(SELECT DISTINCT U.PODER, U.ORGAO, U.UNIDADE, U.NOME, U.CODLO
FROM TABUNIDADE U
INNER JOIN DESDIS D ON D.PODER = U.PODER AND D.ORGAO = U.ORGAO AND D.UNIDADE = U.UNIDADE
WHERE D.EXTRA = 'N'
ORDER BY U.PODER, U.ORGAO, U.UNIDADE, U.NOME)sql");
}

// The organ-level version of the same filter. PODERTCE and CODTCE are the pair that
// Obras::CodigoDaUnidade takes.
Linhas UnidadesOrcamentarias(db::Database& base) {
    return LeLinhas(base, R"sql(SELECT DISTINCT O.PODER, O.ORGAO, P.CODTCE AS PODERTCE, O.CODTCE, O.NOME
FROM TABORGAO O
INNER JOIN TABPODER P ON P.PODER = O.PODER
INNER JOIN DESDIS D ON D.PODER = O.PODER AND D.ORGAO = O.ORGAO
WHERE D.EXTRA = 'N'
ORDER BY O.PODER, O.ORGAO)sql");
}

Linhas Liquidacoes(db::Database& base, const FiltroDeLiquidacoes& filtro) {
    std::string sql(R"sql(SELECT S.NEMPG, V.DATAE, V.PKEMP, V.NUMSUB, S.VADEM, D.NOME, D.INSMF
FROM VIEWLIQ V
INNER JOIN DESPES S ON S.PKEMP = V.PKEMP
INNER JOIN DESFOR D ON S.CODIF = D.CODIF
WHERE S.ELEMENTO LIKE '14')sql");
    // Each filter appends its clause and its parameters in the same step, so the placeholders and
    // ps stay in the same order whichever filters are set.
    std::vector<db::Param> ps;
    // Validated before std::stoll, since 1 to 9 digits cannot overflow. " 12a" raises DbError
    // before any query runs.
    if (const std::string empenho = Trim(filtro.empenho); !empenho.empty()) {
        bool valido = empenho.size() <= 9;
        for (char c : empenho)
            valido = valido && c >= '0' && c <= '9';
        if (!valido)
            throw db::DbError(db::ErrorKind::Conversion,
                              "\"" + filtro.empenho + "\" não é um número de empenho válido",
                              {filtro.empenho});
        sql += R"sql( AND S.NEMPG = ?)sql";
        ps.emplace_back(std::stoll(empenho));
    }
    // The emptiness test uses the trimmed name, but the untrimmed name is bound between "%" signs:
    // "silva" becomes "%silva%".
    if (!Trim(filtro.nome).empty()) {
        sql += R"sql( AND D.NOME LIKE CAST(? AS VARCHAR(32765)))sql";
        ps.emplace_back("%" + filtro.nome + "%");
    }
    // One date alone filters nothing. Both bounds are inclusive.
    if (filtro.de && filtro.ate) {
        sql += R"sql( AND V.DATAE >= ? AND V.DATAE <= ?)sql";
        ps.emplace_back(*filtro.de);
        ps.emplace_back(*filtro.ate);
    }
    sql += R"sql(
ORDER BY S.NEMPG, V.PKEMP, V.NUMSUB)sql";
    return LeLinhas(base, sql, ps);
}

// Every space becomes "_" before the trim, so the open positions of a mask such as "3.1.  .  "
// survive as "3.1.__.__".
std::string PadraoDaCategoria(std::string_view mascara) {
    std::string padrao(mascara);
    for (char& c : padrao)
        if (c == ' ') c = '_';
    return Trim(padrao);
}

Linhas CategoriasEconomicas(db::Database& base, std::string_view padrao, std::string_view nome) {
    std::string sql(R"sql(SELECT CATEC, NOME FROM TABCATEC WHERE CATEC LIKE CAST(? AS VARCHAR(32765)))sql");
    // The "%" makes the pattern a prefix, so an empty pattern lists every category.
    std::vector<db::Param> ps{std::string(padrao) + "%"};
    if (!nome.empty()) {
        sql += R"sql( AND NOME LIKE CAST(? AS VARCHAR(32765)))sql";
        ps.emplace_back("%" + std::string(nome) + "%");
    }
    sql += R"sql( ORDER BY CATEC)sql";
    return LeLinhas(base, sql, ps);
}

TipoDeColuna TipoDaColuna(db::ColumnKind tipo) {
    switch (tipo) {
        case db::ColumnKind::Integer:
        case db::ColumnKind::Decimal:
        case db::ColumnKind::Float:
            return TipoDeColuna::Numero;
        case db::ColumnKind::Date:
        case db::ColumnKind::Timestamp:
            return TipoDeColuna::Data;
        // Any other column kind is compared, sorted and filtered as text.
        default:
            return TipoDeColuna::Texto;
    }
}

// Read inside a read-only transaction of its own, with each parameter bound by its 0-based
// position.
LinhasTipadas LeLinhasTipadas(db::Database& base, std::string_view sql,
                              const std::vector<db::Param>& parametros) {
    db::Transaction transacao(base, true);
    db::Statement comando(base, sql);
    for (std::size_t i = 0; i < parametros.size(); ++i)
        comando.bind(static_cast<int>(i), parametros[i]);
    db::Cursor cursor = comando.open(transacao);
    LinhasTipadas out;
    // The names and kinds are taken before any row, so an empty result still has one type per
    // column.
    for (int c = 0; c < cursor.columnCount(); ++c) {
        out.linhas.colunas.push_back(cursor.columnName(c));
        out.tipos.push_back(TipoDaColuna(cursor.columnKind(c)));
    }
    while (cursor.next()) {
        std::vector<std::string> linha;
        for (int c = 0; c < cursor.columnCount(); ++c)
            linha.push_back(Trim(cursor.row().text(c)));
        out.linhas.valores.push_back(std::move(linha));
    }
    return out;
}

}  // namespace simce::cadastros
