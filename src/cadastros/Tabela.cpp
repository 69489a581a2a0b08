// SPDX-License-Identifier: Proprietary
#include "cadastros/Tabela.h"

#include <string>

namespace simce::cadastros {

namespace {

// "A = ? AND B = ?" over the key, bound to the key as read.
void ondeAChave(const DefinicaoDeTabela& t, const Registro& r, std::string& sql, std::vector<db::Param>& ps) {
    // The separator is empty before the first key field and " AND " before each one after it.
    const char* e = "";
    for (std::size_t i = 0; i < t.campos.size(); ++i) {
        if (!t.campos[i].chave) continue;
        sql += e + std::string(t.campos[i].nome) + " = ?";
        // Bound to the value as read, so a key the user edited still finds the stored row.
        ps.push_back(ParametroDe(t.campos[i], r.originais()[i]));
        e = " AND ";
    }
    // An empty parameter list after the loop ends with a logic_error naming the table, instead of
    // running a statement with nothing after WHERE.
    if (ps.empty()) throw std::logic_error("a tabela " + std::string(t.tabela) + " não tem chave");
}

}  // namespace

// Builds the same message, status code and table argument as the database's own conflict error, so
// the error translation shows a conflict found by a zero row count just like one reported by the
// server.
db::DbError ErroDeConflito(std::string_view tabela) {
    return db::DbError("update conflicts with concurrent update", {kCodigoConflito}, -913,
                       {std::string(tabela)});
}

// Uses the current values of the written fields only. Example: fields A (written), B (not
// written), C (written) give "INSERT INTO T (A, C) VALUES (?, ?)".
void Insere(db::Transaction& transacao, const DefinicaoDeTabela& t, const Registro& r) {
    std::string colunas, marcas;
    std::vector<db::Param> ps;
    for (std::size_t i = 0; i < t.campos.size(); ++i) {
        if (!t.campos[i].gravado) continue;
        colunas += (ps.empty() ? "" : ", ") + std::string(t.campos[i].nome);
        marcas += ps.empty() ? "?" : ", ?";
        ps.push_back(ParametroDe(t.campos[i], r.valores()[i]));
    }
    transacao.execute("INSERT INTO " + std::string(t.tabela) + " (" + colunas + ") VALUES (" + marcas + ")",
                      ps);
}

// Placeholders appear in this order: SET values, then the key, then the old values. The parameters
// are assembled in that same order: ps, then the key from ondeAChave, then psAntes.
void Altera(db::Transaction& transacao, const DefinicaoDeTabela& t, const Registro& r) {
    std::string sets, antes;
    std::vector<db::Param> ps, psAntes;
    for (std::size_t i = 0; i < t.campos.size(); ++i) {
        if (!t.campos[i].gravado || !r.alterado(i)) continue;
        sets += (ps.empty() ? "" : ", ") + std::string(t.campos[i].nome) + " = ?";
        ps.push_back(ParametroDe(t.campos[i], r.valores()[i]));
        // A blank as read may be stored as NULL or as blanks: both are the value the user saw.
        const db::Param velho = ParametroDe(t.campos[i], r.originais()[i]);
        const std::string coluna(t.campos[i].nome);
        // A value read that converts to an empty parameter cannot be compared with "=". Example: a
        // blank text column NOME adds "AND (NOME IS NULL OR TRIM(NOME) = '')"; a blank numeric
        // column adds only IS NULL.
        if (std::holds_alternative<std::monostate>(velho)) {
            antes += t.campos[i].tipo == TipoCampo::Texto
                         ? " AND (" + coluna + " IS NULL OR TRIM(" + coluna + ") = '')"
                         : " AND " + coluna + " IS NULL";
        } else {
            antes += " AND " + coluna + " = ?";
            psAntes.push_back(velho);
        }
    }
    // With no changed written field no statement runs, so an unchanged row can never report a
    // conflict.
    if (ps.empty()) return;
    std::string sql = "UPDATE " + std::string(t.tabela) + " SET " + sets + " WHERE ";
    ondeAChave(t, r, sql, ps);
    sql += antes;
    // The old-value parameters go last because their conditions were appended after the key's.
    ps.insert(ps.end(), psAntes.begin(), psAntes.end());
    // Zero rows means the key no longer exists or a changed column no longer holds the value read.
    if (transacao.execute(sql, ps) == 0) throw ErroDeConflito(t.tabela);
}

// Only the key is compared, so a row changed by someone else since it was read is still deleted.
void Exclui(db::Transaction& transacao, const DefinicaoDeTabela& t, const Registro& r) {
    std::string sql = "DELETE FROM " + std::string(t.tabela) + " WHERE ";
    std::vector<db::Param> ps;
    ondeAChave(t, r, sql, ps);
    if (transacao.execute(sql, ps) == 0) throw ErroDeConflito(t.tabela);
}

// A new record is inserted, and a record that was read is updated only in its changed columns.
void Grava(db::Transaction& transacao, const DefinicaoDeTabela& t, const Registro& r) {
    if (r.novo())
        Insere(transacao, t, r);
    else
        Altera(transacao, t, r);
}

Larguras LeLarguras(db::Database& base, std::string_view tabela) {
    // 14 is CHAR, 37 VARCHAR; a column without a character length (an old database) has one byte a
    // character in the module's WIN1252 databases.
    constexpr std::string_view kLarguras = R"sql(SELECT TRIM(RF.RDB$FIELD_NAME) AS COLUNA,
  COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) AS LARGURA
FROM RDB$RELATION_FIELDS RF
JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
WHERE RF.RDB$RELATION_NAME = ? AND F.RDB$FIELD_TYPE IN (14, 37))sql";
    // The true argument opens the read-only transaction the declaration describes, separate from
    // any transaction the caller holds.
    db::Transaction transacao(base, true);
    db::Statement comando(base, kLarguras);
    // The table name is bound as a parameter and compared with the stored relation name as given.
    comando.bind(0, std::string(tabela));
    db::Cursor cursor = comando.open(transacao);
    Larguras out;
    while (cursor.next())
        out[cursor.row().text(0)] = static_cast<int>(cursor.row().integer(1));
    return out;
}

}  // namespace simce::cadastros
