// SPDX-License-Identifier: Proprietary
#include "devdb/Loader.h"

#include <ostream>
#include <stdexcept>

namespace simce::devdb {
namespace {

// Table T with columns A and B gives INSERT INTO T (A, B) VALUES (?, ?); names go in unquoted, as
// given.
std::string insertSql(std::string_view table, std::initializer_list<std::string_view> columns) {
    std::string sql = "INSERT INTO " + std::string(table) + " (";
    std::string marks;
    bool first = true;
    for (std::string_view column : columns) {
        if (!first) {
            sql += ", ";
            marks += ", ";
        }
        sql += column;
        marks += "?";
        first = false;
    }
    return sql + ") VALUES (" + marks + ")";
}

}  // namespace

Loader::Loader(db::Database& database, std::ostream* progress) : database_(database), progress_(progress) {}

// A transaction is started on first use and again after each commit, which resets it.
db::Transaction& Loader::transaction() {
    if (!transaction_) transaction_.emplace(database_);
    return *transaction_;
}

// rows_ counts every row ever inserted, pending_ only those since the last commit, so the 20000th
// pending row commits and the next row opens a new transaction.
void Loader::counted() {
    ++rows_;
    if (++pending_ >= kCommitEvery) commit();
}

// With no open transaction only the pending count is cleared, so a second call in a row does
// nothing more.
void Loader::commit() {
    if (transaction_) {
        transaction_->commit();
        transaction_.reset();
    }
    pending_ = 0;
}

// Elapsed time is measured from the Loader's construction, not from the previous report.
void Loader::report(std::string_view what, std::int64_t count) {
    if (progress_ == nullptr) return;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
    *progress_ << "  " << what << ": " << count << " linhas (" << elapsed.count() / 1000.0 << " s)"
               << std::endl;
}

TableWriter::TableWriter(Loader& loader, std::string_view table,
                         std::initializer_list<std::string_view> columns)
    : loader_(loader),
      table_(table),
      columns_(columns.size()),
      statement_(loader.database(), insertSql(table, columns)) {}

void TableWriter::add(std::initializer_list<db::Param> values) {
    // The count is checked before anything is bound; a mismatch throws std::logic_error naming the
    // table.
    if (values.size() != columns_) {
        throw std::logic_error("TableWriter(" + table_ + "): " + std::to_string(values.size()) +
                               " valores para " + std::to_string(columns_) + " colunas");
    }
    int index = 0;
    for (const db::Param& value : values)
        statement_.bind(index++, value);
    // Executes in the loader's current transaction, which counted may then commit.
    statement_.execute(loader_.transaction());
    ++rows_;
    loader_.counted();
}

}  // namespace simce::devdb
