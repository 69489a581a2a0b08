// SPDX-License-Identifier: Proprietary
// Helpers shared by the tests that need an embedded database (the file helpers are in Files.h,
// included here).
//
//   simce::test::FreshDatabase db;                   // empty development schema, no rows
//   simce::test::TestDatabase demo(path);            // an existing file, same helpers
//   db.insert("TABEMPRESA", {{"EMPRESA", 1}, {"NOME", "PREFEITURA"}, {"TIPO", 1}});
//   EXPECT_EQ(db.scalar("SELECT NOME FROM TABEMPRESA"), "PREFEITURA");
//
// FreshDatabase is fast: the schema is created once into a template file, kept in the system's
// temporary folder under a name derived from the schema scripts and shared by the test
// processes, and every FreshDatabase copies that file. Tests using it carry the CTest label "db".
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/Database.h"
#include "support/Files.h"

namespace simce::test {

// Connection parameters for an embedded database file (UTF-8 path, WIN1252 connection).
db::ConnectionParams EmbeddedParams(const std::filesystem::path& file);

// The exercise database's place in a host folder tree, where the connection step looks for it:
// <root>/ARQ<year>/ZUNK<year>.FDB.
std::filesystem::path ExerciseDatabasePath(const std::filesystem::path& root, int year);

// An open embedded database with helpers to fill and read it.
class TestDatabase {
  public:
    // Attaches to an existing file.
    explicit TestDatabase(const std::filesystem::path& file);
    virtual ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    db::Database& database();
    const std::filesystem::path& file() const { return file_; }

    // One row, in a transaction of its own. Integers, text, Decimal{units, scale}, double,
    // Date{y, m, d} and db::Null are accepted as values.
    void insert(std::string_view table, std::initializer_list<std::pair<std::string_view, db::Param>> values);
    // Several rows with the same columns, in one transaction.
    void insertRows(std::string_view table, const std::vector<std::string>& columns,
                    const std::vector<std::vector<db::Param>>& rows);
    // One statement without result rows, in a transaction of its own.
    void execute(std::string_view sql);
    // The first column of the first row as text (Row::text), or "" when there is no row.
    std::string scalar(std::string_view sql);
    std::int64_t count(std::string_view table);

    // Detaches (for example to copy the file or to open it another way) and attaches again.
    void close();
    void reopen();

  protected:
    TestDatabase() = default;
    std::filesystem::path file_;

  private:
    std::unique_ptr<db::Database> database_;
};

// A new database with the development schema and no rows.
class FreshDatabase : public TestDatabase {
  public:
    // In a temporary folder of its own, removed at the end.
    FreshDatabase();
    // At `file` (its folders are created; the file must not exist). The file is left in place.
    explicit FreshDatabase(const std::filesystem::path& file);
    ~FreshDatabase() override;

  private:
    std::unique_ptr<TempDir> dir_;
};

}  // namespace simce::test
