// SPDX-License-Identifier: Proprietary
#include <exception>

#include "db/Conexao.h"
#include "erros/Erros.h"

namespace simce::erros {

// The settings are copied into the returned reader, so it can be called later and any number of
// times; each call opens its own connection and transaction.
LeitorBloqueio LeitorBloqueioDaBase(const config::HostSettings& host,
                                    const config::ConnectionSettings& account) {
    return [host, account]() -> std::optional<Bloqueio> {
        try {
            const db::ConnectionParams params = db::ParametrosDaConexao(host, account);
            // A problem with the database path gives no answer at all, without trying to connect.
            if (!db::ProblemaNoCaminhoDaBase(host, params.database).empty()) return std::nullopt;
            db::Database database = db::Database::attach(params);
            db::Transaction transaction(database, true);
            db::Cursor cursor =
                db::Statement(database, R"sql(SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI)sql")
                    .open(transaction);
            Bloqueio b;
            // Only the first row of CADCLI is read. With no rows, the result is a Bloqueio with
            // its fields left at their defaults.
            if (cursor.next()) {
                const db::Row& row = cursor.row();
                b.bloqBanco = row.text("BLOQBANCO");
                b.bloqNome = row.text("BLOQNOME");
                b.bloqMsg = row.text("BLOQMSG");
            }
            return b;
        } catch (const std::exception&) {
            return std::nullopt;  // the caller goes on as if the error were not handled here
        }
    };
}

}  // namespace simce::erros
