// SPDX-License-Identifier: Proprietary
#include "devdb/FolhaDemo.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "devdb/DevDb.h"
#include "funcoes/Funcoes.h"
#include "options/Options.h"
#include "platform/Platform.h"

namespace simce::devdb {

namespace {

// One file per table: nome is the file's prefix and sql selects the month's rows.
struct Tabela {
    std::string_view nome;  // two letters of the file
    std::string_view sql;
};

// The whole row in the table's order, which is the file's.
constexpr std::array<Tabela, 9> kTabelas = {{
    {"AP", R"sql(SELECT * FROM SIM951 WHERE DTREFEDOCU = ?)sql"},
    {"DS", R"sql(SELECT * FROM SIM952 WHERE DTREFEDOCU = ?)sql"},
    {"RA", R"sql(SELECT * FROM SIM953 WHERE DTREFEDOCU = ?)sql"},
    {"IR", R"sql(SELECT * FROM SIM954 WHERE DTREFEDOCU = ?)sql"},
    {"ER", R"sql(SELECT * FROM SIM955 WHERE DTREFEDOCU = ?)sql"},
    {"CR", R"sql(SELECT * FROM SIM956 WHERE DTREFEDOCU = ?)sql"},
    {"SR", R"sql(SELECT * FROM SIM957 WHERE DTREFEDOCU = ?)sql"},
    {"FP", R"sql(SELECT * FROM SIM958 WHERE DTREFEDOCU = ?)sql"},
    {"AF", R"sql(SELECT * FROM SIM959 WHERE DTREFEDOCU = ?)sql"},
}};

// Wraps a value in double quotes and doubles the quotes inside it: ab"c becomes "ab""c".
std::string item(const std::string& valor) {
    std::string out = "\"";
    for (char c : valor) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

long EscreveArquivosFolha(db::Database& database, int ano, int mes, const std::filesystem::path& pasta) {
    std::filesystem::create_directories(pasta);
    // The same reference text filters DTREFEDOCU in every query and names every file; it is built
    // from PreencheZeros with widths 4 and 2.
    const std::string referencia =
        PreencheZeros(std::to_string(ano), 4) + PreencheZeros(std::to_string(mes), 2);
    // One transaction holds all nine queries, while the statement and cursor are made anew for
    // each table.
    db::Transaction transaction(database, true);
    long linhas = 0;
    for (const Tabela& tabela : kTabelas) {
        db::Statement statement(database, tabela.sql);
        statement.bind(0, referencia);
        db::Cursor cursor = statement.open(transaction);
        // A table's whole text is built in memory before its file is written, so a table with no
        // row in the month still gets a file, which is empty.
        std::string texto;
        while (cursor.next()) {
            for (int i = 0; i < cursor.columnCount(); ++i) {
                if (i > 0) texto += ',';
                const std::string valor = cursor.row().text(i);
                // DTREFEDOCU, the month, goes in bare; every other column is quoted, whatever its
                // type.
                texto += cursor.columnName(i) == "DTREFEDOCU" ? valor : item(valor);
            }
            texto += "\r\n";
            // linhas counts the rows of all nine tables together.
            ++linhas;
        }
        const std::filesystem::path arquivo = pasta / (std::string(tabela.nome) + referencia + ".CPF");
        // A failed write throws at once: files of earlier tables stay written and later tables are
        // not attempted.
        if (const platform::FileOutcome gravado =
                platform::writeFileAtomically(arquivo, ToWindows1252(texto));
            !gravado)
            throw std::runtime_error(gravado.error);
    }
    return linhas;
}

int RunFolhaDemoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const char* uso =
        "Uso: simce devdb folha CAMINHO --mes MM --pasta DIR [--year AAAA]\n"
        "  Grava os nove arquivos .CPF do mês a partir das tabelas SIM951 a SIM959 da base.\n";
    std::string caminho, pasta;
    int mes = 0, ano = 2026;
    try {
        const options::Options given(args, {"mes", "pasta", "year"}, {}, 1);
        if (given.positional().empty()) throw options::UsageError("Falta o caminho do arquivo da base.");
        caminho = given.positional().front();
        mes = given.number("mes", 1, 12);
        ano = given.number("year", 1000, 9999, 2026);
        pasta = given.required("pasta");
    } catch (const options::UsageError& e) {
        // Any option error ends here with exit 64 and the command's own usage text.
        err << e.what() << "\n" << uso;
        return options::kExitUsage;
    }
    try {
        db::ConnectionParams params;
        // The path is passed as typed, without the pathFromUtf8 conversion that pasta gets.
        params.database = caminho;
        db::Database database = db::Database::attach(params);
        // Any std::exception from the attach or the writing ends in exit 1.
        const long linhas = EscreveArquivosFolha(database, ano, mes, platform::pathFromUtf8(pasta));
        out << "Arquivos da folha de " << PreencheZeros(std::to_string(mes), 2) << "/" << ano
            << " gravados em " << pasta << ": " << linhas << " linhas." << std::endl;
        return 0;
    } catch (const std::exception& e) {
        err << "Não foi possível gravar os arquivos da folha: " << e.what() << std::endl;
        return 1;
    }
}

}  // namespace simce::devdb
