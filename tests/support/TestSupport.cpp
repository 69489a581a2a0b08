// SPDX-License-Identifier: Proprietary
#include "support/TestSupport.h"

#include <mutex>
#include <stdexcept>
#include <system_error>

#include "devdb/DevDb.h"
#include "devdb/SchemaScripts.h"
#include "platform/Platform.h"

namespace simce::test {
namespace {

// FNV-1a of the schema scripts: names the cached template of this schema.
std::string schemaHash() {
    // Covers every script's name and text, so any change to the schema gives a new template name
    // and an outdated template is not picked up.
    std::uint64_t h = 1469598103934665603ULL;
    for (const devdb::SchemaScript& script : devdb::SchemaScripts()) {
        // The newline is hashed between name and text, so moving characters across that boundary
        // changes the hash.
        for (unsigned char c : script.name + '\n' + script.text) {
            h ^= c;
            h *= 1099511628211ULL;
        }
    }
    static const char* const hex = "0123456789abcdef";
    std::string out;
    // Sixteen hex digits, highest four bits first, from shift 60 down to 0.
    for (int i = 60; i >= 0; i -= 4)
        out.push_back(hex[(h >> i) & 0xF]);
    return out;
}

// The schema-only template, created once and shared by the test processes (CTest runs every
// test in a process of its own): it is made under a name of its own and then renamed into
// place, so a process never copies a half-written template.
const std::filesystem::path& templateFile() {
    static std::filesystem::path file;
    static std::once_flag once;
    // call_once builds the template at most once per process, even with several threads. Between
    // processes, the rename below is what keeps a half-written file out of place.
    std::call_once(once, [] {
        const std::filesystem::path cache = std::filesystem::temp_directory_path() / "simce-test-cache";
        std::filesystem::create_directories(cache);
        file = cache / ("esquema-" + schemaHash() + ".fdb");
        // A template left by an earlier process or run is used as it is.
        if (std::filesystem::exists(file)) return;
        TempDir work;
        const std::filesystem::path made = work / "ESQUEMA.FDB";
        devdb::CreateDevelopmentDatabase(made, devdb::DevDbOptions{});
        std::error_code ec;
        std::filesystem::rename(made, file, ec);
        // If the rename failed but the file is now there, another process placed it first and that
        // copy is used.
        if (ec && !std::filesystem::exists(file)) {
            // The cache cannot be written: keep this process's own copy.
            static TempDir own;
            // Static, so the folder lives until the process ends, as long as file points into it.
            // work, and the copy in it, goes when the lambda returns.
            file = own / "ESQUEMA.FDB";
            std::filesystem::copy_file(made, file);
        }
    });
    return file;
}

}  // namespace

db::ConnectionParams EmbeddedParams(const std::filesystem::path& file) {
    db::ConnectionParams params;
    params.database = platform::pathToUtf8(file);
    params.user = "SYSDBA";
    params.charset = "WIN1252";
    return params;
}

std::filesystem::path ExerciseDatabasePath(const std::filesystem::path& root, int year) {
    const std::string y = std::to_string(year);
    return root / ("ARQ" + y) / ("ZUNK" + y + ".FDB");
}

TestDatabase::TestDatabase(const std::filesystem::path& file) : file_(file) {
    reopen();
}

TestDatabase::~TestDatabase() {
    close();
}

db::Database& TestDatabase::database() {
    // Throws from close() until the next reopen().
    if (!database_) throw std::logic_error("TestDatabase: a base está fechada");
    return *database_;
}

void TestDatabase::close() {
    database_.reset();
}

void TestDatabase::reopen() {
    // Detaches first, so the old attachment ends before a new one is made on the same file.
    close();
    database_ = std::make_unique<db::Database>(db::Database::attach(EmbeddedParams(file_)));
}

// dir_ is set in the initializer list so the folder exists before file_ is built inside it.
FreshDatabase::FreshDatabase() : dir_(std::make_unique<TempDir>()) {
    file_ = *dir_ / "TESTE.FDB";
    // copy_file throws when the copy fails, so no database is attached to a missing file.
    std::filesystem::copy_file(templateFile(), file_);
    reopen();
}

FreshDatabase::FreshDatabase(const std::filesystem::path& file) {
    file_ = file;
    // Checked up front so an existing file is never overwritten or attached as if it were fresh.
    // dir_ stays null here, so nothing is removed at the end.
    if (std::filesystem::exists(file_)) {
        throw std::runtime_error("O arquivo já existe: " + platform::pathToUtf8(file_));
    }
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path());
    std::filesystem::copy_file(templateFile(), file_);
    reopen();
}

// Detach before the folder goes.
FreshDatabase::~FreshDatabase() {
    // The base destructor runs only after dir_ has been destroyed and its folder removed, so the
    // base's own close() would come too late.
    close();
}

void TestDatabase::insert(std::string_view table,
                          std::initializer_list<std::pair<std::string_view, db::Param>> values) {
    std::vector<std::string> columns;
    std::vector<db::Param> row;
    for (const auto& [column, value] : values) {
        columns.emplace_back(column);
        row.push_back(value);
    }
    // A single row goes through insertRows as a one-row batch, with the same statement and
    // transaction handling.
    insertRows(table, columns, {row});
}

void TestDatabase::insertRows(std::string_view table, const std::vector<std::string>& columns,
                              const std::vector<std::vector<db::Param>>& rows) {
    // Table and column names go into the SQL text as given, and only values go through ? markers.
    // Example: columns A and B give "INSERT INTO T (A, B) VALUES (?, ?)".
    std::string sql = "INSERT INTO " + std::string(table) + " (";
    std::string marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? ", " : "") + columns[i];
        marks += i ? ", ?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    // Prepared once and reused for every row with new binds.
    db::Statement statement(database(), sql);
    db::Transaction transaction(database());
    for (const auto& row : rows) {
        // A row of the wrong size throws before commit(), so no row of this call is committed
        // here.
        if (row.size() != columns.size())
            throw std::invalid_argument("insertRows: número de valores diferente do de colunas");
        for (std::size_t i = 0; i < row.size(); ++i)
            statement.bind(static_cast<int>(i), row[i]);
        statement.execute(transaction);
    }
    transaction.commit();
}

void TestDatabase::execute(std::string_view sql) {
    database().executeImmediate(sql);
}

std::string TestDatabase::scalar(std::string_view sql) {
    db::Statement statement(database(), sql);
    db::Transaction transaction(database(), true);
    db::Cursor cursor = statement.open(transaction);
    // The text is copied out while the cursor and transaction are still alive. A query with no row
    // gives "".
    std::string value = cursor.next() ? cursor.row().text(0) : std::string();
    return value;
}

std::int64_t TestDatabase::count(std::string_view table) {
    // std::stoll throws std::invalid_argument if scalar returns "".
    return std::stoll(scalar("SELECT COUNT(*) FROM " + std::string(table)));
}

}  // namespace simce::test
