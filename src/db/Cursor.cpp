// SPDX-License-Identifier: Proprietary
// The forward-only cursor over an open statement and its current row.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <thread>

#include "db/StatementCore.h"

namespace simce::db {

using namespace Firebird;

// ---- Reading ahead ----
//
// A cursor fetches on the caller's thread at first. Once it has given kRowsBeforeReadAhead rows, it
// is a long one (a layout's main query, say), and a thread of its own goes on fetching the following
// rows in batches while the caller works on the rows already fetched: the database's work and the
// caller's overlap on a second processor. The rows come in the same order, and an error of the
// server comes after the rows fetched before it, as it would on the caller's thread. Calls on the
// attachment stay one at a time (Connection::api).

namespace {

// next() counts the rows it fetches on the caller's thread; when the count reaches exactly this
// number and the connection allows reading ahead, startReadAhead runs. A cursor that ends sooner
// never starts a thread.
constexpr std::size_t kRowsBeforeReadAhead = 256;
// Each batch holds this many bytes divided by the row length, kept between 1 and kMaxRowsPerBatch
// rows. A 100-byte row gives 2621, cut to 1024; a 300000-byte row gives 0, raised to 1.
constexpr std::size_t kBatchBytes = 256 * 1024;
constexpr std::size_t kMaxRowsPerBatch = 1024;
// The number of buffers that move between free, ready and reading. It bounds the memory at
// kBatches times one batch, and it bounds how far the thread can run ahead of the caller.
constexpr std::size_t kBatches = 4;

}  // namespace

// State shared by the fetching thread and the caller. mutex guards free, ready, done and error,
// and changed wakes either side. stop is atomic so the thread can read it while polling for the
// api lock without holding mutex.
struct Cursor::Impl::ReadAhead {
    struct Batch {
        std::vector<unsigned char> bytes;
        std::size_t rows = 0;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Batch> free;   // batches the thread may fill
    std::deque<Batch> ready;   // fetched, in order
    bool done = false;         // no batch will follow those in ready
    std::exception_ptr error;  // why, when the fetching failed
    std::atomic<bool> stop{false};
    std::thread thread;

    // reading and next are touched only on the caller's thread. next is the index, within reading,
    // of the row that nextAhead hands out next.
    Batch reading;  // the batch the caller is on
    std::size_t next = 0;

    void fetch(IResultSet* resultSet, std::recursive_mutex& api, unsigned rowLength);
};

// Loops: it takes a free batch, fills it under the attachment's lock until the batch is full, the
// rows end or the server fails, then publishes it. It returns after the end or a failure, or as
// soon as stop is seen.
void Cursor::Impl::ReadAhead::fetch(IResultSet* resultSet, std::recursive_mutex& api, unsigned rowLength) {
    try {
        detail::Status status;
        for (;;) {
            Batch batch;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stop.load() || !free.empty(); });
                if (stop) return;
                batch = std::move(free.back());
                free.pop_back();
            }
            // A batch coming back from the caller still holds its old row count.
            batch.rows = 0;
            // The buffer size is rows times rowLength, so this division is exact.
            const std::size_t capacity = batch.bytes.size() / rowLength;
            bool end = false;
            std::exception_ptr failed;
            {
                detail::ApiLock call(api, std::defer_lock);
                // The caller may be closing the cursor, and waiting for this thread, while it holds the
                // lock: wait for it by trying now and then, looking at stop in between.
                while (!call.try_lock()) {
                    if (stop) return;
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                }
                // stop may have been set while the lock was being tried. Checking it again keeps
                // this thread from fetching after the caller has asked it to end.
                if (stop) return;
                while (batch.rows < capacity) {
                    const int result =
                        resultSet->fetchNext(status.get(), batch.bytes.data() + batch.rows * rowLength);
                    if (status.failed()) {
                        failed = std::make_exception_ptr(detail::serverError(status.operator->()));
                        break;
                    }
                    // Any result other than RESULT_OK without a failed status means there are no
                    // more rows.
                    if (result != IStatus::RESULT_OK) {
                        end = true;
                        break;
                    }
                    ++batch.rows;
                }
            }
            {
                std::lock_guard lock(mutex);
                // The rows fetched before a failure are queued before done and error are set, so
                // the caller reads them first and meets the error only after them. A batch with no
                // rows is not queued.
                if (batch.rows > 0) ready.push_back(std::move(batch));
                if (end || failed) {
                    done = true;
                    error = failed;
                }
            }
            changed.notify_all();
            if (end || failed) return;
        }
    } catch (...) {
        {
            std::lock_guard lock(mutex);
            done = true;
            error = std::current_exception();
        }
        changed.notify_all();
    }
}

void Cursor::Impl::startReadAhead() {
    // hardware_concurrency gives 0 when it is unknown, so reading ahead is also skipped then.
    if (std::thread::hardware_concurrency() < 2) return;
    // At least 1, so that an output length of 0 cannot divide by zero below.
    const unsigned rowLength = std::max(1u, core->outputLength);
    const std::size_t rows = std::clamp<std::size_t>(kBatchBytes / rowLength, 1, kMaxRowsPerBatch);
    auto a = std::make_unique<ReadAhead>();
    a->free.resize(kBatches);
    for (ReadAhead::Batch& b : a->free)
        b.bytes.assign(rows * rowLength, 0);
    try {
        // The thread gets a raw pointer to the ReadAhead. The object outlives the thread because
        // stopReadAhead joins it before resetting ahead.
        a->thread =
            std::thread(&ReadAhead::fetch, a.get(), resultSet, std::ref(core->connection->api), rowLength);
    } catch (const std::system_error&) {
        // When thread creation fails, the buffers are dropped and ahead stays null, so next()
        // keeps fetching on the caller's thread.
        return;  // no thread to spare: the caller's thread goes on fetching
    }
    ahead = std::move(a);
}

// Sets stop under the mutex, so a thread between its wait predicate and its sleep cannot miss the
// notification. It then joins the thread before the result set can be closed.
void Cursor::Impl::stopReadAhead() {
    if (!ahead) return;
    {
        std::lock_guard lock(ahead->mutex);
        ahead->stop = true;
    }
    ahead->changed.notify_all();
    if (ahead->thread.joinable()) ahead->thread.join();
    ahead.reset();
}

// When the current batch is used up, it goes back to free (the empty initial batch does not), and
// the caller waits for the next ready batch or the end. At the end, any stored error becomes
// failed and is rethrown, both now and by every later next().
bool Cursor::Impl::nextAhead() {
    ReadAhead& a = *ahead;
    if (a.next >= a.reading.rows) {
        std::unique_lock lock(a.mutex);
        if (!a.reading.bytes.empty()) {
            a.free.push_back(std::move(a.reading));
            a.reading = {};
            a.changed.notify_all();
        }
        a.changed.wait(lock, [&] { return !a.ready.empty() || a.done; });
        if (a.ready.empty()) {
            const std::exception_ptr error = a.error;
            // The mutex is released before closeResultSet, because stopReadAhead locks the same
            // non-recursive mutex.
            lock.unlock();
            closeResultSet();
            if (error) {
                failed = error;
                std::rethrow_exception(error);
            }
            return false;
        }
        a.reading = std::move(a.ready.front());
        a.ready.pop_front();
        a.next = 0;
    }
    // current points into the batch's bytes. It stays valid only until the next call returns that
    // batch to the free list for the thread to overwrite.
    current = a.reading.bytes.data() + a.next * core->outputLength;
    ++a.next;
    onRow = true;
    // A new row restarts requireColumn's walk through askedInOrder.
    asked = 0;
    return true;
}

// ---- Cursor::Impl ----

Cursor::Impl::Impl() = default;

Cursor::Impl::~Impl() {
    closeResultSet();
    // Clears the statement's pointer to this cursor, so the statement is not left pointing at
    // freed memory.
    if (core && core->openCursor == this) core->openCursor = nullptr;
}

// Every step checks its own state, so a second call only clears the flags. Read-ahead is stopped
// first, so that no thread still uses the result set when it is closed.
void Cursor::Impl::closeResultSet() {
    onRow = false;
    pending = false;
    stopReadAhead();
    detail::ApiLock call;
    if (resultSet && core) call = detail::ApiLock(core->connection->api);
    if (resultSet) {
        resultSet->close(status.get());
        // A successful close releases the client object; only after a failure must it be released
        // here.
        if (status.failed()) resultSet->release();
        resultSet = nullptr;
    }
    if (transaction) {
        transaction->release();
        transaction = nullptr;
    }
    if (owner) {
        auto& list = owner->cursors;
        // Leaves the owning transaction's list, so that abandonCursors will not touch this cursor
        // later.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        owner = nullptr;
    }
}

// After this, next() throws a Usage error that names the reason given here.
void Cursor::Impl::abandon(std::string why) {
    closeResultSet();
    abandoned = std::move(why);
}

const detail::Column& Cursor::Impl::column(int index) const {
    if (!onRow) throw DbError(ErrorKind::Usage, "O cursor não está posicionado em uma linha");
    if (index < 0 || static_cast<std::size_t>(index) >= core->columns.size()) {
        throw DbError(ErrorKind::Usage, "Coluna de número " + std::to_string(index) +
                                            " inexistente (a consulta tem " +
                                            std::to_string(core->columns.size()) + ")");
    }
    return core->columns[static_cast<std::size_t>(index)];
}

// Caches the order in which names are asked for. When each row reads "A", "B", "C" in turn, the
// first row looks up and stores (A,0), (B,1), (C,2); later rows find each name at slot asked with
// one string comparison. A different name overwrites that slot.
int Cursor::Impl::requireColumn(std::string_view name) const {
    if (asked < askedInOrder.size() && askedInOrder[asked].first == name) return askedInOrder[asked++].second;
    const int index = core->columnIndex(name);
    if (index >= 0) {
        if (asked < askedInOrder.size())
            askedInOrder[asked] = {std::string(name), index};
        else
            askedInOrder.emplace_back(std::string(name), index);
        ++asked;
    }
    if (index < 0) {
        std::string message = "Coluna \"" + std::string(name) + "\" não encontrada no resultado da consulta";
        // A name present in folded but not found by columnIndex belongs to more than one column,
        // so the message says so.
        if (core->folded.count(name) != 0) message += " (há mais de uma coluna com esse nome)";
        throw DbError(ErrorKind::MissingColumn, message, {std::string(name), core->label});
    }
    return index;
}

void Transaction::Impl::abandonCursors() {
    // This iterates over a copy, because abandon removes the cursor from this same list through
    // closeResultSet.
    for (Cursor::Impl* c : std::vector<Cursor::Impl*>(cursors))
        c->abandon("a transação da consulta terminou");
    cursors.clear();
}

// ---- Cursor ----

Cursor::Cursor(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    // Row keeps two back pointers: data_ to the heap Impl, which moves do not change, and cursor_
    // to the Cursor, which the move operations update.
    impl_->row.cursor_ = this;
    impl_->row.data_ = impl_.get();
}

Cursor::Cursor(Cursor&& other) noexcept : impl_(std::move(other.impl_)) {
    // The moved-from Cursor has a null impl_, so its next() returns false, columnCount() returns 0
    // and row() throws.
    if (impl_) impl_->row.cursor_ = this;
}

Cursor& Cursor::operator=(Cursor&& other) noexcept {
    impl_ = std::move(other.impl_);
    if (impl_) impl_->row.cursor_ = this;
    return *this;
}

Cursor::~Cursor() = default;

bool Cursor::next() {
    if (!impl_) return false;
    Impl& c = *impl_;
    if (!c.abandoned.empty()) throw DbError(ErrorKind::Usage, "O cursor foi encerrado: " + c.abandoned);
    // A single-row cursor holds its one row in advance: pending says whether it exists. The first
    // next() shows it and every later call returns false.
    if (c.singleRow) {
        c.onRow = c.pending;
        c.pending = false;
        return c.onRow;
    }
    // A cursor whose fetching failed says so again, rather than seem to end.
    if (c.failed) std::rethrow_exception(c.failed);
    if (c.ahead) return c.nextAhead();
    if (!c.resultSet) {
        c.onRow = false;
        return false;
    }
    int result = 0;
    {
        detail::ApiLock call(c.core->connection->api);
        // The caller's thread fetches into the cursor's own buffer, under the attachment's lock.
        result = c.resultSet->fetchNext(c.status.get(), c.buffer.data());
    }
    if (c.status.failed()) {
        // The error is kept in failed before the result set is closed, so later calls rethrow it.
        c.failed = std::make_exception_ptr(detail::serverError(c.status.operator->()));
        c.closeResultSet();
        std::rethrow_exception(c.failed);
    }
    if (result == IStatus::RESULT_OK) {
        c.current = c.buffer.data();
        c.onRow = true;
        c.asked = 0;
        // The row just fetched stays in buffer; the thread started here fetches from the following
        // row on.
        if (++c.fetched == kRowsBeforeReadAhead && c.core->connection->readAhead) c.startReadAhead();
        return true;
    }
    // At the end the result set is closed at once, and a later call finds resultSet null and
    // returns false.
    c.closeResultSet();
    return false;
}

// The reference stays valid across moves of the Cursor, since Row lives in Impl; its values change
// at every next().
const Row& Cursor::row() const {
    if (!impl_) throw DbError(ErrorKind::Usage, "Cursor vazio");
    return impl_->row;
}

int Cursor::columnCount() const {
    return impl_ ? static_cast<int>(impl_->core->columns.size()) : 0;
}

const std::string& Cursor::columnName(int index) const {
    if (!impl_ || index < 0 || static_cast<std::size_t>(index) >= impl_->core->columns.size()) {
        throw DbError(ErrorKind::Usage, "Coluna de número " + std::to_string(index) + " inexistente");
    }
    return impl_->core->columns[static_cast<std::size_t>(index)].name;
}

ColumnKind Cursor::columnKind(int index) const {
    if (!impl_ || index < 0 || static_cast<std::size_t>(index) >= impl_->core->columns.size()) {
        throw DbError(ErrorKind::Usage, "Coluna de número " + std::to_string(index) + " inexistente");
    }
    const detail::Column& c = impl_->core->columns[static_cast<std::size_t>(index)];
    switch (c.type) {
        case SQL_VARYING:
        case SQL_TEXT:
            return ColumnKind::Text;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            // Integer storage with a nonzero scale holds fixed-point numbers: NUMERIC(15,2) is
            // SQL_INT64 with scale -2.
            return c.scale != 0 ? ColumnKind::Decimal : ColumnKind::Integer;
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return ColumnKind::Float;
        case SQL_TYPE_DATE:
            return ColumnKind::Date;
        case SQL_TYPE_TIME:
            return ColumnKind::Time;
        case SQL_TIMESTAMP:
            return ColumnKind::Timestamp;
        case SQL_BOOLEAN:
            return ColumnKind::Boolean;
        case SQL_BLOB:
            // Blob subtype 1 is text; every other subtype is binary.
            return c.subType == 1 ? ColumnKind::Text : ColumnKind::Blob;
        default:
            return ColumnKind::Other;
    }
}

int Cursor::columnIndex(std::string_view name) const {
    return impl_ ? impl_->core->columnIndex(name) : -1;
}

// True only from the start of read-ahead until the result set closes, since closeResultSet resets
// ahead.
bool Cursor::readsAhead() const {
    return impl_ && impl_->ahead != nullptr;
}

int Cursor::requireColumn(std::string_view name) const {
    if (!impl_) throw DbError(ErrorKind::Usage, "Cursor vazio");
    return impl_->requireColumn(name);
}

// ---- Row ----

namespace {
// Row stores its Impl as an untyped pointer; this casts it back.
const Cursor::Impl& impl(const void* data) {
    return *static_cast<const Cursor::Impl*>(data);
}
}  // namespace

bool Row::isNull(int index) const {
    const auto& c = impl(data_);
    return c.isNull(c.column(index));
}
// The name overloads resolve the index first, so a missing column is reported even off a row. The
// index overload then checks the position and range.
bool Row::isNull(std::string_view column) const {
    return isNull(impl(data_).requireColumn(column));
}

std::string Row::text(int index) const {
    const auto& c = impl(data_);
    return c.text(c.column(index));
}
std::string Row::text(std::string_view column) const {
    return text(impl(data_).requireColumn(column));
}

std::int64_t Row::integer(int index) const {
    const auto& c = impl(data_);
    return c.integer(c.column(index));
}
std::int64_t Row::integer(std::string_view column) const {
    return integer(impl(data_).requireColumn(column));
}

double Row::number(int index) const {
    const auto& c = impl(data_);
    return c.number(c.column(index));
}
double Row::number(std::string_view column) const {
    return number(impl(data_).requireColumn(column));
}

Decimal Row::decimal(int index) const {
    const auto& c = impl(data_);
    return c.decimal(c.column(index));
}
Decimal Row::decimal(std::string_view column) const {
    return decimal(impl(data_).requireColumn(column));
}

Date Row::date(int index) const {
    const auto& c = impl(data_);
    return c.date(c.column(index));
}
Date Row::date(std::string_view column) const {
    return date(impl(data_).requireColumn(column));
}

}  // namespace simce::db
