// SPDX-License-Identifier: Proprietary
// Private plumbing shared by the sources of the database layer: the client library's entry points,
// the status object, the connection shared by statements and cursors, and the Impl structures.
#pragma once

#include <firebird/Interface.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"
#include "db/TextCodec.h"

namespace simce::db::detail {

Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* provider();

// The status object of the client library, owned; reused for many calls (init() before each).
class Status {
  public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator->() { return &wrapper_; }
    Firebird::CheckStatusWrapper* get() {
        wrapper_.init();
        return &wrapper_;
    }
    bool failed() const;
    // Throws the DbError of the last call when it failed.
    void check();

  private:
    Firebird::IStatus* status_;
    Firebird::CheckStatusWrapper wrapper_;
};

// The DbError of a failed call: gds codes, SQLCODE, string arguments and the server's text.
DbError serverError(Firebird::IStatus* status);

struct StatementCore;
// Releases the client objects of a statement and of its open cursor, before the attachment goes:
// the client library must not be called with them once it is detached.
void abandonStatement(StatementCore& statement);

// The one attachment of a Database, shared by its transactions, statements and cursors so that
// none of them outlives the client objects it uses.
using ApiLock = std::unique_lock<std::recursive_mutex>;

struct Connection {
    Firebird::IAttachment* attachment = nullptr;
    std::string charset;  // upper case, e.g. "WIN1252"
    Codec codec = Codec::Win1252;
    unsigned charsetId = kCharsetWin1252;
    std::vector<unsigned char> tpbReadWrite;
    std::vector<unsigned char> tpbReadOnly;
    std::vector<Transaction::Impl*> active;  // transactions to roll back when closing
    std::vector<StatementCore*> statements;  // prepared statements to release when closing
    // Held around every call of the client library on this attachment. A cursor that reads ahead
    // fetches on a thread of its own (Cursor.cpp), so calls on the attachment come from two threads;
    // this keeps them one at a time. Recursive, since an entry point may call another.
    std::recursive_mutex api;
    bool readAhead = true;  // Database::setReadAhead

    ~Connection();
    bool isOpen() const { return attachment != nullptr; }
    void requireOpen() const;
    void close();

    std::string toUtf8(std::string_view bytes, unsigned columnCharset) const;
    std::string fromUtf8(std::string_view text) const { return detail::fromUtf8(text, codec); }
};

}  // namespace simce::db::detail

namespace simce::db {

struct Database::Impl {
    std::shared_ptr<detail::Connection> connection;
};

struct Transaction::Impl {
    Database* database = nullptr;
    std::shared_ptr<detail::Connection> connection;
    Firebird::ITransaction* transaction = nullptr;
    detail::Status status;

    std::vector<Cursor::Impl*> cursors;  // open cursors, ended with the transaction

    ~Impl();
    void requireActive() const;
    void end(bool commit);
    void forget();  // the connection rolled the transaction back on closing
    void abandonCursors();
};

}  // namespace simce::db
