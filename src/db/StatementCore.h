// SPDX-License-Identifier: Proprietary
// Private to the database layer: what a prepared statement knows once (its client object, result
// columns and parameter names) and the state of an open cursor. The statement, the cursor and the
// value conversions are separate sources over these two structures.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/Database.h"
#include "db/FbClient.h"

namespace simce::db {
namespace detail {

// ASCII case-insensitive ordering that accepts std::string_view keys without copying them.
struct CaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            const int ca = std::toupper(static_cast<unsigned char>(a[i]));
            const int cb = std::toupper(static_cast<unsigned char>(b[i]));
            if (ca != cb) return ca < cb;
        }
        return a.size() < b.size();
    }
};

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
        return std::hash<std::string_view>{}(name);
    }
};

inline bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    return !CaseLess{}(a, b) && !CaseLess{}(b, a);
}

inline constexpr int kAmbiguous = -2;

struct Column {
    std::string name;  // alias as the server reports it, UTF-8
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// What a prepared statement knows once: its client object, parameter names and result columns.
struct StatementCore {
    std::shared_ptr<Connection> connection;
    Firebird::IStatement* statement = nullptr;
    unsigned type = 0;
    Firebird::IMessageMetadata* input = nullptr;
    Firebird::IMessageMetadata* output = nullptr;
    unsigned outputLength = 0;
    std::vector<std::string> names;  // per marker; empty for "?"
    std::string sql;                 // as given, UTF-8
    std::string label;               // first table of the query, for messages
    std::vector<Column> columns;
    std::map<std::string, int, std::less<>> exact;
    std::map<std::string, int, CaseLess> folded;  // kAmbiguous when several columns fold alike
    // Every name asked for and its answer: layouts ask for the same names on every row, and the
    // columns do not change once the statement is prepared.
    mutable std::unordered_map<std::string, int, NameHash, std::equal_to<>> resolved;
    Cursor::Impl* openCursor = nullptr;

    ~StatementCore() {
        if (connection) {
            auto& list = connection->statements;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
        release();
    }

    void release();

    bool isSelect() const {
        return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    }

    int columnIndex(std::string_view name) const {
        if (auto it = resolved.find(name); it != resolved.end()) return it->second;
        int index = -1;
        if (auto it = exact.find(name); it != exact.end())
            index = it->second;
        else if (auto f = folded.find(name); f != folded.end() && f->second >= 0)
            index = f->second;
        resolved.emplace(std::string(name), index);
        return index;
    }
};

}  // namespace detail

// The state of an open cursor and the typed reading of its current row. The row values are read
// from the cursor's buffer as the statement's columns describe them (ValueConversion.cpp).
struct Cursor::Impl {
    std::shared_ptr<detail::StatementCore> core;
    Firebird::ITransaction* transaction = nullptr;  // a reference of our own, for reading BLOBs
    Transaction::Impl* owner = nullptr;             // the transaction the cursor was opened in, while it runs
    Firebird::IResultSet* resultSet = nullptr;
    std::vector<unsigned char> buffer;
    // The current row: in buffer, or in a batch the reading thread fetched (ReadAhead).
    const unsigned char* current = nullptr;
    detail::Status status;
    // Rows fetched on the caller's thread. A cursor that goes past a few hundred rows goes on
    // fetching on a thread of its own, a batch of rows ahead of the caller (Cursor.cpp).
    std::size_t fetched = 0;
    struct ReadAhead;
    std::unique_ptr<ReadAhead> ahead;
    Row row;
    bool onRow = false;
    bool singleRow = false;  // the output of a statement that is not a query (RETURNING, procedures)
    bool pending = false;
    std::string abandoned;      // why the cursor was ended from outside, if it was
    std::exception_ptr failed;  // the error that ended the fetching, if one did

    Impl();
    ~Impl();

    void closeResultSet();
    void startReadAhead();
    // Ends the reading thread, if there is one; it may be called with the connection's api lock held.
    void stopReadAhead();
    bool nextAhead();
    // The cursor can no longer be read: a later next() says why instead of ending quietly.
    void abandon(std::string why);

    const detail::Column& column(int index) const;
    int requireColumn(std::string_view name) const;

    // The names asked for on the current row, in the order asked, with their columns. A layout
    // asks for the same names in the same order on every row, so the name at the same place on the
    // row before is tried first: one comparison instead of a lookup.
    mutable std::vector<std::pair<std::string, int>> askedInOrder;
    mutable std::size_t asked = 0;

    bool isNull(const detail::Column& c) const {
        short indicator = 0;
        std::memcpy(&indicator, current + c.nullOffset, sizeof indicator);
        return indicator != 0;
    }

    template <typename T>
    T raw(const detail::Column& c) const {
        T v;
        std::memcpy(&v, current + c.offset, sizeof v);
        return v;
    }

    std::int64_t scaledUnits(const detail::Column& c) const {
        switch (c.type) {
            case SQL_SHORT:
                return raw<std::int16_t>(c);
            case SQL_LONG:
                return raw<std::int32_t>(c);
            default:
                return raw<std::int64_t>(c);
        }
    }

    std::string_view bytes(const detail::Column& c) const {
        const auto* p = reinterpret_cast<const char*>(current + c.offset);
        if (c.type == SQL_VARYING) {
            std::uint16_t length = 0;
            std::memcpy(&length, p, sizeof length);
            return {p + 2, length};
        }
        return {p, c.length};
    }

    bool isTextual(const detail::Column& c) const {
        return c.type == SQL_VARYING || c.type == SQL_TEXT || (c.type == SQL_BLOB && c.subType == 1);
    }

    std::string blob(const detail::Column& c) const;
    // The value as text, in UTF-8.
    std::string text(const detail::Column& c) const;
    std::int64_t integer(const detail::Column& c) const;
    double number(const detail::Column& c) const;
    Decimal decimal(const detail::Column& c) const;
    Date date(const detail::Column& c) const;

    DbError conversion(const detail::Column& c, std::string_view wanted) const;
    DbError conversion(const detail::Column& c, std::string_view wanted, std::string_view value) const;
};

}  // namespace simce::db
