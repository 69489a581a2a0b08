// SPDX-License-Identifier: Proprietary
// A thin RAII layer over the Firebird 3 client library: attach (embedded file or host/port:path),
// read-committed transactions, prepared statements with bound parameters, and a forward-only cursor
// that streams rows. Text is UTF-8 on this side of the layer; the connection's character set is
// converted here.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "funcoes/Date.h"
#include "funcoes/Decimal.h"

namespace simce::db {

// What went wrong, for the error translation. Server errors carry the status vector; the other
// kinds are raised by this layer itself.
enum class ErrorKind {
    Server,         // the server or client library reported an error (see gdsCodes())
    MissingColumn,  // a column asked for by name is not in the result
    Conversion,     // a value could not be read as the type asked for
    Usage,          // misuse of the layer (closed cursor, unknown parameter name, ...)
};

class DbError : public std::runtime_error {
  public:
    DbError(ErrorKind kind, std::string message);
    // An error of this layer with the names it concerns (MissingColumn: the column, then the name of
    // the data set, which is the first table of the query or empty).
    DbError(ErrorKind kind, std::string message, std::vector<std::string> arguments);
    DbError(std::string message, std::vector<std::int64_t> gdsCodes, int sqlCode,
            std::vector<std::string> arguments);

    ErrorKind kind() const { return kind_; }
    // The gds codes of the status vector in order (e.g. 335544665); empty for errors of this layer.
    const std::vector<std::int64_t>& gdsCodes() const { return gdsCodes_; }
    std::int64_t primaryCode() const { return gdsCodes_.empty() ? 0 : gdsCodes_.front(); }
    bool hasCode(std::int64_t code) const;
    int sqlCode() const { return sqlCode_; }
    // The string arguments of the status vector (constraint, table, key value, ...).
    const std::vector<std::string>& arguments() const { return arguments_; }
    // The server's message text (one line per status cluster, joined with "\n").
    const std::string& serverText() const { return serverText_; }

  private:
    ErrorKind kind_;
    std::vector<std::int64_t> gdsCodes_;
    int sqlCode_ = 0;
    std::vector<std::string> arguments_;
    std::string serverText_;
};

struct ConnectionParams {
    std::string database;  // a file path (embedded) or host[/port]:path (server)
    std::string user;      // from settings; never logged
    std::string password;  // from settings; never logged or shown
    std::string role;
    std::string charset = "WIN1252";
    bool waitOnLocks = true;
};

// A bound parameter value. std::monostate is NULL.
using Param = std::variant<std::monostate, std::string, std::int64_t, Decimal, double, Date>;
inline constexpr std::monostate Null{};

class Transaction;
class Statement;

class Database {
  public:
    static Database attach(const ConnectionParams& params);
    // Creates a new database file (dialect 3, the given default character set).
    static Database create(const ConnectionParams& params, std::string_view defaultCharset = "WIN1252",
                           int pageSize = 8192);

    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    ~Database();

    bool isOpen() const;
    void close();
    const std::string& charset() const;

    // Runs one statement without result rows (DDL or DML) in a transaction of its own.
    void executeImmediate(std::string_view sql);

    // A cursor that has given a few hundred rows goes on fetching on a thread of its own, ahead of
    // its reader, where the machine has two or more processors (on by default). Off, every row is
    // fetched when next() asks for it. Cursors opened afterwards follow the setting.
    void setReadAhead(bool on);

    struct Impl;
    Impl& impl() const { return *impl_; }

  private:
    explicit Database(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Tables a read-write transaction reserves for its own writes from its start (protected write):
// another transaction reserving one of them waits for this one to end, and writers without a
// reservation are refused; readers go on reading what is committed.
struct TableReservation {
    std::vector<std::string> tables;  // names as the catalogue holds them (upper case)
    // How long the start waits for a reservation another transaction holds: -1 as long as it takes,
    // 0 not at all (the lock-conflict error at once), else up to that many seconds (then the lock
    // time-out error).
    int waitSeconds = -1;
};

// Read-committed, waiting on locks (as the connection asks). Rolls back in its destructor unless
// committed or rolled back before.
class Transaction {
  public:
    explicit Transaction(Database& database, bool readOnly = false);
    // Read-write, with the tables of `reservation` reserved before it begins.
    Transaction(Database& database, const TableReservation& reservation);
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) noexcept;
    ~Transaction();

    void commit();
    void rollback();
    bool isActive() const;
    Database& database() const;

    // Prepares, binds positionally and runs one statement; returns the number of rows it touched.
    std::int64_t execute(std::string_view sql, const std::vector<Param>& params = {});

    struct Impl;
    Impl& impl() const { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

class Row;

// What a result column holds, by the type the server declares for it.
enum class ColumnKind { Text, Integer, Decimal, Float, Date, Time, Timestamp, Boolean, Blob, Other };

// Forward-only cursor over the rows of an open statement. Rows come one at a time, in the
// statement's order; a long cursor may fetch them ahead of next() (Database::setReadAhead).
class Cursor {
  public:
    Cursor(Cursor&&) noexcept;
    Cursor& operator=(Cursor&&) noexcept;
    ~Cursor();

    // Moves to the next row; false at the end.
    bool next();
    // The current row; valid until the next call of next().
    const Row& row() const;

    int columnCount() const;
    // Name or alias of a column as the server reports it.
    const std::string& columnName(int index) const;
    // The declared kind of a column (known before the first row): an integer type with a scale is
    // Decimal, a text BLOB is Text.
    ColumnKind columnKind(int index) const;
    // Index of a column by name: an exact match first, else the single case-insensitive match;
    // -1 when absent.
    int columnIndex(std::string_view name) const;
    // As columnIndex, but a missing column raises DbError(MissingColumn) naming it.
    int requireColumn(std::string_view name) const;
    // Whether a thread of its own fetches this cursor's rows ahead of next() (Database::setReadAhead).
    bool readsAhead() const;

    struct Impl;

  private:
    friend class Statement;
    explicit Cursor(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Values of the current row, by index or by column name. NULL reads as empty text, 0 or the empty
// date; isNull tells it apart. A value that cannot be read as asked raises DbError(Conversion)
// naming the column and the value.
class Row {
  public:
    bool isNull(int index) const;
    bool isNull(std::string_view column) const;
    // Any column as text: text as stored (converted to UTF-8), integers in decimal, NUMERIC with
    // "." and its scale's decimals, dates as dd/mm/yyyy, BLOB text whole.
    std::string text(int index) const;
    std::string text(std::string_view column) const;
    std::int64_t integer(int index) const;
    std::int64_t integer(std::string_view column) const;
    double number(int index) const;
    double number(std::string_view column) const;
    Decimal decimal(int index) const;
    Decimal decimal(std::string_view column) const;
    Date date(int index) const;
    Date date(std::string_view column) const;

    const Cursor& cursor() const { return *cursor_; }

  private:
    friend class Cursor;
    const Cursor* cursor_ = nullptr;
    const void* data_ = nullptr;  // owned by the cursor
};

// A statement prepared once on a database and run in any of its transactions. Named parameters
// (":TIPO") are accepted as well as "?" markers; a name that occurs several times is bound once.
class Statement {
  public:
    Statement(Database& database, std::string_view sql);
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();

    int parameterCount() const;
    void bind(int index, const Param& value);              // 0-based position of a marker
    void bind(std::string_view name, const Param& value);  // every occurrence of ":name"
    void clearBindings();

    Cursor open(Transaction& transaction);
    std::int64_t execute(Transaction& transaction);

    const std::string& sql() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace simce::db
