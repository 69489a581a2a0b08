// SPDX-License-Identifier: Proprietary
#include "reports/Cabecalho.h"

#include "config/Settings.h"
#include "db/Database.h"
#include "funcoes/Funcoes.h"

namespace simce::reports {

Cabecalho LeCabecalho(db::Database& database) {
    // Only the first row is read and any others are ignored. Every column is trimmed, and with no
    // row every field stays empty.
    db::Transaction transaction(database, true);
    db::Statement statement(database, R"sql(SELECT MEXER, CLNT1, CID, PRE, CGC, ENDERE FROM CADCLI)sql");
    db::Cursor cursor = statement.open(transaction);
    Cabecalho header;
    if (cursor.next()) {
        const db::Row& row = cursor.row();
        header.exercicio = Trim(row.text("MEXER"));
        header.entidade = Trim(row.text("CLNT1"));
        header.cidade = Trim(row.text("CID"));
        header.prefeito = Trim(row.text("PRE"));
        header.cnpj = Trim(row.text("CGC"));
        header.endereco = Trim(row.text("ENDERE"));
    }
    return header;
}

Tribunal LeTribunal(const std::filesystem::path& moduleSettingsFile) {
    Tribunal tribunal;
    config::IniFile ini;
    // The outcome of load is not checked, so an absent or unreadable file just leaves the
    // defaults.
    ini.load(moduleSettingsFile);
    // The president and street fall back to the struct's defaults. The city is read without a
    // default and replaced only when non-blank, so a blank CIDADE_TCM still keeps the default
    // city.
    tribunal.presidente = Trim(ini.value("TCMCE", kChavePresidente, tribunal.presidente));
    tribunal.endereco = Trim(ini.value("TCMCE", kChaveEnderecoTribunal, tribunal.endereco));
    const std::string cidade = Trim(ini.value("TCMCE", kChaveCidadeTribunal));
    if (!cidade.empty()) tribunal.cidade = cidade;
    return tribunal;
}

}  // namespace simce::reports
