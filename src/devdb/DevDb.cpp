// SPDX-License-Identifier: Proprietary
#include "devdb/DevDb.h"

#include <chrono>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "db/Database.h"
#include "devdb/FolhaDemo.h"
#include "devdb/Loader.h"
#include "devdb/Municipio.h"
#include "devdb/SchemaScripts.h"
#include "devdb/ScriptRunner.h"
#include "options/Options.h"
#include "platform/Platform.h"

namespace simce::devdb {
namespace {

// These bounds are shared by validate and by the parsing of --year and --scale in RunDevdbCommand.
constexpr int kMinYear = 1900;
constexpr int kMaxYear = 2999;
constexpr int kMaxScale = 1000;

// The check runs again here because CreateDevelopmentDatabase can be called without the command
// line; a bad value throws std::invalid_argument before any file is touched.
void validate(const DevDbOptions& options) {
    if (options.year < kMinYear || options.year > kMaxYear) {
        throw std::invalid_argument("Ano do exercício inválido: " + std::to_string(options.year) +
                                    " (use quatro dígitos, de " + std::to_string(kMinYear) + " a " +
                                    std::to_string(kMaxYear) + ")");
    }
    // Scale 0 is valid: without demo it means the schema alone.
    if (options.scale < 0 || options.scale > kMaxScale) {
        throw std::invalid_argument("Escala inválida: " + std::to_string(options.scale) + " (use de 0 a " +
                                    std::to_string(kMaxScale) + ")");
    }
}

// Returns the first column of the first row, or 0 when the query yields no row; it uses a
// transaction of its own, committed before returning.
std::int64_t count(db::Database& database, const char* sql) {
    db::Transaction transaction(database, true);
    db::Statement statement(database, sql);
    db::Cursor cursor = statement.open(transaction);
    const std::int64_t n = cursor.next() ? cursor.row().integer(0) : 0;
    transaction.commit();
    return n;
}

// Index selectivity is computed when an index is created, on empty tables here: after the load
// it must be computed again, or the optimizer plans the queries as if the tables were empty.
void refreshIndexStatistics(db::Database& database) {
    // The names are collected first, and the cursor, statement and transaction end with the block
    // before any SET STATISTICS runs.
    std::vector<std::string> indexes;
    {
        db::Transaction transaction(database, true);
        // Only user indexes: a null system flag counts as 0, as in the counts of
        // CreateDevelopmentDatabase.
        db::Statement statement(database, R"sql(SELECT TRIM(RDB$INDEX_NAME)
FROM RDB$INDICES
WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0)sql");
        db::Cursor cursor = statement.open(transaction);
        while (cursor.next())
            indexes.push_back(cursor.row().text(0));
    }
    for (const std::string& index : indexes) {
        // A name is no parameter: it goes in quoted, its own quotes doubled.
        std::string quoted;
        // An index named IX"A goes into the statement as "IX""A".
        for (char c : index)
            quoted += c == '"' ? std::string(2, c) : std::string(1, c);
        database.executeImmediate(R"sql(SET STATISTICS INDEX ")sql" + quoted + '"');
    }
}

}  // namespace

// Runs the scripts in the order SchemaScripts gives and adds up the statement counts RunScript
// returns.
int CreateSchema(db::Database& database) {
    int statements = 0;
    for (const SchemaScript& script : SchemaScripts())
        statements += RunScript(database, script.text, script.name);
    return statements;
}

DevDbSummary CreateDevelopmentDatabase(const std::filesystem::path& file, const DevDbOptions& options,
                                       std::ostream* progress) {
    validate(options);
    // The error_code forms do not throw: an error from exists counts as the file not being there,
    // and one from create_directories is only left in ec.
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        throw std::runtime_error("O arquivo já existe: " + platform::pathToUtf8(file));
    }
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    // The start of the whole creation, used only by the closing progress line.
    const auto started = std::chrono::steady_clock::now();
    // Built under a name of its own in the same folder and given the final name only when complete:
    // a creation that is stopped (killed, a full disk) never leaves a database without its tables
    // under the name asked for.
    std::filesystem::path building = file;
    // The suffix is the steady clock's tick count, e.g. base.fdb.criando-123456789, so the file
    // being built sits beside the target under a different name.
    building += platform::pathFromUtf8(
        ".criando-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    db::ConnectionParams params;
    params.database = platform::pathToUtf8(building);
    params.user = "SYSDBA";  // embedded creation: the owner of the objects; nobody logs in with it
    DevDbSummary summary;
    try {
        db::Database database = db::Database::create(params, "WIN1252", 8192);
        if (progress != nullptr)
            *progress << "Criando o esquema em " << platform::pathToUtf8(file) << std::endl;
        // Its statement count is not kept; the summary counts come from the system tables next.
        CreateSchema(database);
        // Tables are the non-system relations without a view definition (RDB$VIEW_BLR null); views
        // are those with one.
        summary.tables = static_cast<int>(count(database, R"sql(SELECT COUNT(*)
FROM RDB$RELATIONS
WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL)sql"));
        summary.views = static_cast<int>(count(database, R"sql(SELECT COUNT(*)
FROM RDB$RELATIONS
WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NOT NULL)sql"));
        summary.procedures = static_cast<int>(count(database, R"sql(SELECT COUNT(*)
FROM RDB$PROCEDURES
WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0)sql"));
        // Data is generated only when asked for; demo with scale 0 leaves Municipio its own
        // factor, and any scale above 0 sets the volume.
        if (options.demo || options.scale > 0) {
            if (progress != nullptr) {
                *progress << "Gerando "
                          << (options.demo ? "o município de demonstração" : "o município sintético");
                if (options.scale > 0) *progress << " (escala " << options.scale << ")";
                *progress << ", semente " << options.seed << ", exercício " << options.year << std::endl;
            }
            Loader loader(database, progress);
            Municipio municipio(loader, options);
            municipio.generate();
            // rows counts only the rows the generator inserted through the loader, not the schema.
            summary.rows = loader.rows();
            // This runs after generate, whose last step commits the final batch, so the statistics
            // are computed over every row.
            refreshIndexStatistics(database);
        }
        // The database is closed before the rename, so no connection still holds the file under
        // its temporary name.
        database.close();
        // A failed rename throws, and the catch removes the temporary file; nothing is ever
        // written under the target name.
        if (platform::FileOutcome renamed = platform::renameWithoutReplacing(building, file); !renamed)
            throw std::runtime_error(renamed.error);
    } catch (...) {
        std::filesystem::remove(building, ec);  // never leave a half-made database behind
        throw;
    }
    if (progress != nullptr) {
        // Milliseconds divided by 1000.0 give seconds with three decimals: 2345 ms prints as
        // 2.345.
        const auto seconds =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                .count() /
            1000.0;
        *progress << "Concluído em " << seconds << " s" << std::endl;
    }
    return summary;
}

// The adjacent literals join at compile time up to the first "+", where std::to_string(kMaxScale)
// makes the rest one std::string.
std::string DevdbUsage() {
    return "uso: simce devdb create CAMINHO [--demo] [--scale N] [--seed S] [--year AAAA]\n"
           "Cria uma base Firebird de desenvolvimento (local) em CAMINHO; o arquivo não pode existir.\n"
           "Sem --demo nem --scale, cria só o esquema.\n"
           "  --demo       município de demonstração, com pendências que a geração aponta\n"
           "  --scale N    município sintético de volume proporcional a N (1 = cidade pequena, até " +
           std::to_string(kMaxScale) +
           ")\n"
           "  --seed S     semente dos dados (padrão 1): a mesma semente gera os mesmos dados\n"
           "  --year AAAA  exercício (padrão 2026)\n"
           "Saída: 0 criada, 1 falha (o arquivo já existe, a base não pôde ser criada), 64 uso incorreto.\n"
           "uso: simce devdb folha CAMINHO --mes MM --pasta DIR [--year AAAA]\n"
           "Grava em DIR os nove arquivos .CPF do mês a partir das tabelas SIM951 a SIM959 da base.\n";
}

int RunDevdbCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Every usage error writes its message and the whole usage text to err and returns
    // options::kExitUsage (64).
    auto usage = [&](const std::string& message) {
        err << message << "\n" << DevdbUsage();
        return options::kExitUsage;
    };
    if (args.empty()) return usage("Falta a ação de \"devdb\".");
    // Help goes to out; the result is 1 when out cannot be flushed.
    const auto help = [&] {
        out << DevdbUsage();
        return out.flush() ? 0 : 1;
    };
    if (args[0] == "--help" || args[0] == "-h") return help();
    // "folha" hands the remaining words to RunFolhaDemoCommand unchanged, with its own options and
    // exit codes.
    if (args[0] == "folha") return RunFolhaDemoCommand({args.begin() + 1, args.end()}, out, err);
    if (args[0] != "create") return usage("Ação desconhecida de \"devdb\": " + args[0]);

    DevDbOptions wanted;
    std::string path;
    try {
        // scale, seed and year take a value, and demo and help are flags; a malformed command line
        // arrives as options::UsageError, caught below.
        const options::Options given({args.begin() + 1, args.end()}, {"scale", "seed", "year"},
                                     {"demo", "help"}, args.size());
        if (given.flag("help")) return help();
        wanted.demo = given.flag("demo");
        if (auto value = given.value("scale")) {
            auto scale = options::WholeNumber<int>(*value);
            // Values WholeNumber does not accept, and values above kMaxScale, become usage errors
            // (64) here rather than the std::invalid_argument validate would throw.
            if (!scale || *scale > kMaxScale)
                return usage("Escala inválida: \"" + *value + "\" (um número inteiro de 0 a " +
                             std::to_string(kMaxScale) + ").");
            wanted.scale = *scale;
        }
        if (auto value = given.value("seed")) {
            auto seed = options::WholeNumber<std::uint64_t>(*value);
            if (!seed) return usage("Semente inválida: \"" + *value + "\" (um número inteiro).");
            wanted.seed = *seed;
        }
        if (auto value = given.value("year")) {
            // Exactly four characters are required before the number is read, so "26" and "02026"
            // fail; the value must also lie from 1900 to 2999.
            auto year = value->size() == 4 ? options::WholeNumber<int>(*value) : std::nullopt;
            if (!year || *year < kMinYear || *year > kMaxYear)
                return usage("Ano inválido: \"" + *value + "\" (quatro dígitos).");
            wanted.year = *year;
        }
        const auto& words = given.positional();
        // Only one path is accepted; the message names the first two.
        if (words.size() > 1)
            return usage("Mais de um caminho: \"" + words[0] + "\" e \"" + words[1] + "\".");
        if (!words.empty()) path = words.front();
    } catch (const options::UsageError& e) {
        return usage(e.what());
    }
    // A missing path is a usage error too, reported only after every option has been checked.
    if (path.empty()) return usage("Falta o caminho do arquivo da base.");

    const std::filesystem::path file = platform::pathFromUtf8(path);
    std::error_code ec;
    // The path is checked here as well, so an existing file gets its own hint and exit 1 without
    // entering the creation.
    if (std::filesystem::exists(file, ec)) {
        err << "O arquivo já existe: " << path << " (apague-o ou escolha outro caminho)." << std::endl;
        return 1;
    }
    try {
        // Progress lines go to err, leaving out for the single summary line.
        const DevDbSummary s = CreateDevelopmentDatabase(file, wanted, &err);
        out << "Base de desenvolvimento criada em " << path << ": " << s.tables << " tabelas, " << s.views
            << " visões, " << s.procedures << " procedimentos, " << s.rows << " linhas." << std::endl;
        return 0;
    } catch (const std::exception& e) {
        err << "Não foi possível criar a base de desenvolvimento em " << path << ": " << e.what()
            << std::endl;
        return 1;
    }
}

}  // namespace simce::devdb
