// SPDX-License-Identifier: Proprietary
// The forward-only cursor over an open statement and its current row.
#include "db/StatementCore.h"

namespace simce::db {

using namespace Firebird;

// ---- Cursor::Impl ----

Cursor::Impl::~Impl() {
    closeResultSet();
    if (core && core->openCursor == this) core->openCursor = nullptr;
}

void Cursor::Impl::closeResultSet() {
    onRow = false;
    pending = false;
    if (resultSet) {
        resultSet->close(status.get());
        if (status.failed()) resultSet->release();
        resultSet = nullptr;
    }
    if (transaction) {
        transaction->release();
        transaction = nullptr;
    }
    if (owner) {
        auto& list = owner->cursors;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        owner = nullptr;
    }
}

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
        if (core->folded.count(name) != 0) message += " (há mais de uma coluna com esse nome)";
        throw DbError(ErrorKind::MissingColumn, message, {std::string(name), core->label});
    }
    return index;
}

void Transaction::Impl::abandonCursors() {
    for (Cursor::Impl* c : std::vector<Cursor::Impl*>(cursors))
        c->abandon("a transação da consulta terminou");
    cursors.clear();
}

// ---- Cursor ----

Cursor::Cursor(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    impl_->row.cursor_ = this;
    impl_->row.data_ = impl_.get();
}

Cursor::Cursor(Cursor&& other) noexcept : impl_(std::move(other.impl_)) {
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
    if (c.singleRow) {
        c.onRow = c.pending;
        c.pending = false;
        return c.onRow;
    }
    if (!c.resultSet) {
        c.onRow = false;
        return false;
    }
    const int result = c.resultSet->fetchNext(c.status.get(), c.buffer.data());
    if (c.status.failed()) {
        c.onRow = false;
        throw detail::serverError(c.status.operator->());
    }
    if (result == IStatus::RESULT_OK) {
        c.onRow = true;
        c.asked = 0;
        return true;
    }
    c.closeResultSet();
    return false;
}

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
            return c.subType == 1 ? ColumnKind::Text : ColumnKind::Blob;
        default:
            return ColumnKind::Other;
    }
}

int Cursor::columnIndex(std::string_view name) const {
    return impl_ ? impl_->core->columnIndex(name) : -1;
}

int Cursor::requireColumn(std::string_view name) const {
    if (!impl_) throw DbError(ErrorKind::Usage, "Cursor vazio");
    return impl_->requireColumn(name);
}

// ---- Row ----

namespace {
const Cursor::Impl& impl(const void* data) {
    return *static_cast<const Cursor::Impl*>(data);
}
}  // namespace

bool Row::isNull(int index) const {
    const auto& c = impl(data_);
    return c.isNull(c.column(index));
}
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
