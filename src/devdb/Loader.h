// SPDX-License-Identifier: Proprietary
// Bulk insertion for the data generator: INSERT statements prepared once and executed per row,
// in large transactions that are committed every few tens of thousands of rows.
#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"

namespace simce::devdb {

class Loader {
  public:
    Loader(db::Database& database, std::ostream* progress);

    db::Database& database() { return database_; }
    db::Transaction& transaction();
    // Counts one inserted row; commits and starts a new transaction every kCommitEvery rows.
    void counted();
    // Commits what is pending (call once at the end).
    void commit();
    std::int64_t rows() const { return rows_; }
    // A progress line ("  <what>: <n> linhas (<seconds since the start> s)") when a progress
    // stream was given.
    void report(std::string_view what, std::int64_t count);

    static constexpr std::int64_t kCommitEvery = 20000;

  private:
    db::Database& database_;
    std::ostream* progress_;
    std::optional<db::Transaction> transaction_;
    std::int64_t pending_ = 0;
    std::int64_t rows_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

class TableWriter {
  public:
    TableWriter(Loader& loader, std::string_view table, std::initializer_list<std::string_view> columns);

    // One row; the values follow the column order given to the constructor.
    void add(std::initializer_list<db::Param> values);
    std::int64_t rows() const { return rows_; }
    const std::string& table() const { return table_; }

  private:
    Loader& loader_;
    std::string table_;
    std::size_t columns_;
    db::Statement statement_;
    std::int64_t rows_ = 0;
};

}  // namespace simce::devdb
