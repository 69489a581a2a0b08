// SPDX-License-Identifier: Proprietary
#include "QueryFiles.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "support/Files.h"

namespace simce::devdb::testing_support {
namespace {

// The folder comes from a macro, so it is fixed when the tests are compiled; every loader below
// reads from it.
const std::filesystem::path kFolder = SIMCE_DEVDB_QUERIES_DIR;

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The next search starts after the inserted value, so a value that contains the placeholder is
    // not replaced again and cannot loop forever.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

}  // namespace

QueryFile LoadQueryFile(const std::string& name) {
    // Checking first turns a missing or non-regular file into a runtime_error that names it.
    if (!std::filesystem::is_regular_file(kFolder / name))
        throw std::runtime_error("query file not found: " + name);
    return {name, test::ReadFile(kFolder / name)};
}

std::vector<std::string> QueryFileNames() {
    std::vector<std::string> names;
    // A missing folder makes the iterator throw. Only ".sql" files are kept, and the directory
    // order is unspecified, hence the sort below.
    for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
        if (entry.path().extension() == ".sql") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<QueryFile> LoadQueryFiles() {
    std::vector<QueryFile> files;
    for (const std::string& name : QueryFileNames())
        files.push_back(LoadQueryFile(name));
    return files;
}

// Placeholders are swapped in a fixed order on a copy, so the caller's text is untouched.
std::string FillPlaceholders(const std::string& text, const RunValues& v) {
    std::string sql = text;
    replaceAll(sql, "{ENTIDADES}", v.entidades);
    replaceAll(sql, "{EMPRESA}", v.entidades);
    replaceAll(sql, "{DATA_INI}", v.dataIni);
    replaceAll(sql, "{DATA_FIM}", v.dataFim);
    replaceAll(sql, "{DTINI}", v.dataIni);
    replaceAll(sql, "{DTFIM}", v.dataFim);
    replaceAll(sql, "{ORGAO_REC}", v.orgaoRec);
    replaceAll(sql, "{UNIDADE_REC}", v.unidadeRec);
    replaceAll(sql, "{MUNICIPIO_ORG}", v.municipio);
    replaceAll(sql, "{MUNICIPIO}", v.municipio);
    replaceAll(sql, "{REFERENCIA}", v.referencia);
    replaceAll(sql, "{ANO}", v.ano);
    replaceAll(sql, "{MES}", v.mes);
    // Each budget-line column becomes a placeholder such as "{L.FUNCAO}", which is filled with
    // "04" by default.
    for (const auto& [column, value] : v.linha)
        replaceAll(sql, "{L." + column + "}", value);
    // Any '{' still present fails the fill. For example, "{ENTIDADE}" is not "{ENTIDADES}", so it
    // throws "placeholder left unfilled: {ENTIDADE}".
    const std::size_t open = sql.find('{');
    if (open != std::string::npos) {
        throw std::runtime_error("placeholder left unfilled: " +
                                 sql.substr(open, sql.find('}', open) - open + 1));
    }
    // One statement per file: a trailing ";" (not part of the statement) is dropped.
    while (!sql.empty() &&
           (sql.back() == '\n' || sql.back() == '\r' || sql.back() == ' ' || sql.back() == ';')) {
        // For example, "SELECT 1;\r\n" ends as "SELECT 1". Tabs are not trimmed.
        sql.pop_back();
    }
    return sql;
}

}  // namespace simce::devdb::testing_support
