// SPDX-License-Identifier: Proprietary
// The module's query texts kept as test data (queries/*.sql, one statement per file, named by
// layout code or window) and the filling of their run-value placeholders.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace simce::devdb::testing_support {

struct QueryFile {
    std::string name;  // file name, e.g. "601-commitments.sql"
    std::string text;
};

// Every queries/*.sql file, ordered by name.
std::vector<QueryFile> LoadQueryFiles();
std::vector<std::string> QueryFileNames();
QueryFile LoadQueryFile(const std::string& name);

// The run values as the generation run inserts them: entity list unquoted, dates as quoted
// 'dd.mm.yyyy' literals, revenue organ and unit as quoted strings, municipality code, year-month
// and year unquoted, and the budget line of the expense-balance measures.
struct RunValues {
    std::string entidades = "1,2,5";
    std::string dataIni = "'01.03.2026'";
    std::string dataFim = "'31.03.2026'";
    std::string orgaoRec = "'01'";
    std::string unidadeRec = "'02'";
    std::string municipio = "057";
    std::string referencia = "202603";
    std::string ano = "2026";
    std::string mes = "03";
    std::map<std::string, std::string> linha = {
        {"EMPRESA", "1"},     {"FUNCAO", "04"}, {"SUBFUNCAO", "122"},     {"PROGRAMA", "0002"},
        {"PROJATIV", "2003"}, {"ACAO", "2003"}, {"CATEC", "3.3.90.30.00"}};
};

// Replaces every placeholder; throws std::runtime_error naming one that is left.
std::string FillPlaceholders(const std::string& text, const RunValues& values);

}  // namespace simce::devdb::testing_support
