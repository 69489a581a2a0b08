// SPDX-License-Identifier: Proprietary
// The bare-client floor: the recorded queries sent through the Firebird client's own interface,
// nothing of the database layer on the way. The same texts (named parameters turned into markers
// and converted to the connection's character set, as the layer sends them), the same bound
// values, each text prepared once, every row fetched into the client's message buffer and left
// there: no column lookup, no conversion to the program's values.
#include <firebird/Interface.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>

#include "bench/Bench.h"
#include "bench/QueryLog.h"
#include "bench/Report.h"
#include "db/SqlText.h"
#include "db/TextCodec.h"
#include "options/Options.h"
#include "platform/Platform.h"

namespace simce::bench {

using namespace Firebird;

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed time in seconds as a double, read from the steady clock so that changes to the system
// clock cannot skew a measurement.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Character set id declared for every text parameter in the input metadata. It goes with the
// WIN1252 connection character set that attach asks for and with the Win1252 conversion of the
// texts.
constexpr unsigned kWin1252 = 53;

// One status object for every call; a failed call becomes an exception with the client's text.
class Checked {
  public:
    // Takes the master's status object and wraps it; the util interface is kept only to format
    // error texts in check.
    explicit Checked(IMaster* master)
        : status_(master->getStatus()), wrapper_(status_), util_(master->getUtilInterface()) {}
    // The wrapper only refers to the status object, so the status object is disposed here, once,
    // when the Checked goes away.
    ~Checked() { status_->dispose(); }
    Checked(const Checked&) = delete;
    Checked& operator=(const Checked&) = delete;

    // Clears the wrapper before it is handed to a client call. Each call is therefore written as
    // st() followed by st.check(), and check sees only what was recorded since the latest st().
    CheckStatusWrapper* operator()() {
        wrapper_.init();
        return &wrapper_;
    }
    // Does nothing unless the errors bit is set. Otherwise it formats the status vector into at
    // most 1024 bytes and throws that text as a runtime_error.
    void check() {
        if ((wrapper_.getState() & IStatus::STATE_ERRORS) == 0) return;
        char text[1024];
        util_->formatStatus(text, sizeof text, &wrapper_);
        throw std::runtime_error(std::string("Firebird: ") + text);
    }

  private:
    IStatus* status_;
    CheckStatusWrapper wrapper_;
    IUtil* util_;
};

// One prepared statement for each distinct recorded text. Row is sized to the output message and
// is overwritten by every fetch. Select decides whether an execution opens a cursor or calls
// execute.
struct Prepared {
    IStatement* statement = nullptr;
    IMessageMetadata* output = nullptr;
    std::vector<unsigned char> row;
    bool select = true;
    unsigned inputs = 0;
};

// The input message of one execution: each value as its own type (text as VARCHAR in the
// connection's character set), as the database layer describes it.
struct Input {
    IMessageMetadata* metadata = nullptr;
    std::vector<unsigned char> buffer;
    // Only the metadata needs releasing; the buffer is a plain vector.
    ~Input() {
        if (metadata) metadata->release();
    }
};

// Works in two passes. The first describes every parameter to a metadata builder, keeping
// converted texts in texts. The second writes each value and its null indicator at the offsets the
// finished metadata gives. For example, the string "abc" becomes VARCHAR(3): a 2-byte length of 3
// followed by the three bytes.
void buildInput(IMaster* master, Checked& st, const std::vector<db::Param>& params, Input& in) {
    IUtil* util = master->getUtilInterface();
    std::vector<std::string> texts(params.size());
    IMetadataBuilder* builder = master->getMetadataBuilder(st(), static_cast<unsigned>(params.size()));
    st.check();
    for (unsigned i = 0; i < params.size(); ++i) {
        const db::Param& p = params[i];
        // These defaults stand for a null value (monostate or an empty Date): it is described as
        // VARCHAR(1) and later marked null.
        unsigned type = SQL_VARYING;
        unsigned length = 1;
        int scale = 0;
        unsigned charset = kWin1252;
        if (const auto* s = std::get_if<std::string>(&p)) {
            texts[i] = db::detail::fromUtf8(*s, db::detail::Codec::Win1252);
            // Declared at least 1 byte long, so an empty string still has a valid VARCHAR
            // description; its written length prefix is 0.
            length = std::max<unsigned>(1, static_cast<unsigned>(texts[i].size()));
        } else if (std::holds_alternative<std::int64_t>(p)) {
            type = SQL_INT64, length = 8, charset = 0;
        } else if (const auto* d = std::get_if<Decimal>(&p)) {
            // A Decimal travels as a scaled INT64: with scale 2 and units 12345 it is declared
            // with scale -2 and means 123.45.
            type = SQL_INT64, length = 8, scale = -d->scale, charset = 0;
        } else if (std::holds_alternative<double>(p)) {
            type = SQL_DOUBLE, length = 8, charset = 0;
        } else if (std::holds_alternative<Date>(p) && !std::get<Date>(p).isEmpty()) {
            type = SQL_TYPE_DATE, length = 4, charset = 0;
        }
        // OR-ing 1 into the type makes every field nullable, so every field has the null indicator
        // that the second pass writes.
        builder->setType(st(), i, type | 1);
        st.check();
        builder->setLength(st(), i, length);
        st.check();
        builder->setScale(st(), i, scale);
        st.check();
        builder->setCharSet(st(), i, charset);
        st.check();
    }
    // The builder is released before the check, so an error in getMetadata does not leave it
    // unreleased.
    in.metadata = builder->getMetadata(st());
    builder->release();
    st.check();
    // The buffer starts zeroed, so a null field holds zero bytes under its -1 indicator.
    in.buffer.assign(in.metadata->getMessageLength(st()), 0);
    st.check();
    for (unsigned i = 0; i < params.size(); ++i) {
        unsigned char* at = in.buffer.data() + in.metadata->getOffset(st(), i);
        st.check();
        short indicator = 0;
        const db::Param& p = params[i];
        if (std::holds_alternative<std::monostate>(p) ||
            (std::holds_alternative<Date>(p) && std::get<Date>(p).isEmpty())) {
            indicator = -1;
        } else if (std::holds_alternative<std::string>(p)) {
            // The VARCHAR layout is a 2-byte length followed by the bytes, matching the length
            // declared in the first pass.
            const auto length = static_cast<std::uint16_t>(texts[i].size());
            std::memcpy(at, &length, sizeof length);
            std::memcpy(at + 2, texts[i].data(), texts[i].size());
        } else if (const auto* n = std::get_if<std::int64_t>(&p)) {
            std::memcpy(at, n, sizeof *n);
        } else if (const auto* d = std::get_if<Decimal>(&p)) {
            std::memcpy(at, &d->units, sizeof d->units);
        } else if (const auto* x = std::get_if<double>(&p)) {
            std::memcpy(at, x, sizeof *x);
        } else if (const auto* t = std::get_if<Date>(&p)) {
            // Converts the calendar date into the engine's date encoding through the client's util
            // interface.
            const ISC_DATE date =
                util->encodeDate(static_cast<unsigned>(t->year), static_cast<unsigned>(t->month),
                                 static_cast<unsigned>(t->day));
            std::memcpy(at, &date, sizeof date);
        }
        // Written for every field: 0 for a present value, -1 for null.
        std::memcpy(in.buffer.data() + in.metadata->getNullOffset(st(), i), &indicator, sizeof indicator);
        st.check();
    }
}

// Attaches with the same parameters as the database layer's.
IAttachment* attach(IMaster* master, Checked& st, const std::string& file) {
    // The parameter block asks the engine to read the file name as UTF-8, sets the user, sets the
    // WIN1252 connection character set and selects SQL dialect 3.
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(st(), IXpbBuilder::DPB, nullptr, 0);
    st.check();
    dpb->insertTag(st(), isc_dpb_utf8_filename);
    dpb->insertString(st(), isc_dpb_user_name, "SYSDBA");
    dpb->insertString(st(), isc_dpb_lc_ctype, "WIN1252");
    dpb->insertInt(st(), isc_dpb_sql_dialect, 3);
    st.check();
    IAttachment* attachment = master->getDispatcher()->attachDatabase(
        st(), file.c_str(), dpb->getBufferLength(st()), dpb->getBuffer(st()));
    st.check();
    // Disposed only after attachDatabase, because the buffer passed to it belongs to the builder.
    dpb->dispose();
    return attachment;
}

}  // namespace

// Reads the recorded queries and attaches, then replays every query in order in one transaction.
// Each distinct text is prepared only at its first occurrence, and its time and row count are
// added to that query's layout.
int BareFloorChild(const std::vector<std::string>& args) {
    const options::Options options(args, {"db", "queries"});
    const std::string file = options.required("db");
    const std::string queriesFile = options.required("queries");
    const std::vector<RecordedQuery> queries = ReadQueriesFile(queriesFile);

    IMaster* master = fb_get_master_interface();
    IUtil* util = master->getUtilInterface();
    Checked st(master);
    IAttachment* attachment = attach(master, st, file);

    ChildReport report;
    report.outcome = "bare";
    // The timed span covers starting the transaction, every prepare, execution and fetch, the
    // frees and the commit. Attaching, reading the queries file and detaching fall outside it.
    const auto start = Clock::now();
    {
        // Read committed with record versions, waiting on conflicts, read only.
        IXpbBuilder* tpb = util->getXpbBuilder(st(), IXpbBuilder::TPB, nullptr, 0);
        st.check();
        tpb->insertTag(st(), isc_tpb_read_committed);
        tpb->insertTag(st(), isc_tpb_rec_version);
        tpb->insertTag(st(), isc_tpb_wait);
        tpb->insertTag(st(), isc_tpb_read);
        st.check();
        ITransaction* transaction =
            attachment->startTransaction(st(), tpb->getBufferLength(st()), tpb->getBuffer(st()));
        st.check();
        tpb->dispose();

        // Keyed by the recorded text before translation, so repeats of one text reuse one
        // statement. std::less<> allows lookup without building a key.
        std::map<std::string, Prepared, std::less<>> prepared;
        for (const RecordedQuery& q : queries) {
            // The clock starts before the cache lookup, so the first occurrence of a text carries
            // its prepare time in its layout's figure.
            const auto queryStart = Clock::now();
            auto it = prepared.find(q.sql);
            if (it == prepared.end()) {
                Prepared p;
                std::string text = q.sql;
                // Named parameters become markers unless the text keeps its colons as written; the
                // text is then converted to Win1252, as the database layer sends it.
                if (!db::detail::keepsColonsAsWritten(text))
                    text = db::detail::translateNamedParameters(text).sql;
                text = db::detail::fromUtf8(text, db::detail::Codec::Win1252);
                p.statement = attachment->prepare(st(), transaction, static_cast<unsigned>(text.size()),
                                                  text.c_str(), 3, IStatement::PREPARE_PREFETCH_METADATA);
                st.check();
                const unsigned type = p.statement->getType(st());
                st.check();
                // Only select statements are run through a cursor; every other type is executed
                // once.
                p.select = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
                p.output = p.statement->getOutputMetadata(st());
                st.check();
                p.row.assign(p.output->getMessageLength(st()), 0);
                st.check();
                it = prepared.emplace(q.sql, std::move(p)).first;
            }
            Prepared& p = it->second;
            Input input;
            // The input message is rebuilt for every execution, including cached statements. With
            // no parameters, metadata stays null and the buffer empty, so nullptr is passed.
            if (!q.params.empty()) buildInput(master, st, q.params, input);
            std::int64_t rows = 0;
            if (p.select) {
                IResultSet* cursor = p.statement->openCursor(
                    st(), transaction, input.metadata, input.buffer.empty() ? nullptr : input.buffer.data(),
                    p.output, 0);
                st.check();
                // Every row lands in the same buffer and is never read. The loop stops on any
                // result other than RESULT_OK, and the check after it turns a failure into an
                // exception.
                while (cursor->fetchNext(st(), p.row.data()) == IStatus::RESULT_OK)
                    ++rows;
                st.check();
                cursor->close(st());
                st.check();
            } else {
                p.statement->execute(st(), transaction, input.metadata,
                                     input.buffer.empty() ? nullptr : input.buffer.data(), p.output,
                                     p.row.data());
                st.check();
                // A non-select execution is counted as one record.
                rows = 1;
            }
            // The map entry for a layout is created with zero figures on its first query.
            LayoutFigure& figure = report.layouts[q.layout];
            figure.seconds += secondsSince(queryStart);
            figure.count += rows;
            report.records += rows;
            ++report.queries;
        }
        // Output metadata and statements are released before the commit that ends the transaction
        // they were prepared in.
        for (auto& [sql, p] : prepared) {
            p.output->release();
            p.statement->free(st());
            st.check();
        }
        transaction->commit(st());
        st.check();
    }
    report.seconds = secondsSince(start);
    attachment->detach(st());
    st.check();
    std::cout << FormatReport(report) << std::flush;
    return 0;
}

// For each recorded query whose layout is listed (604, 609 and 611 by default), prepares it anew
// and prints the engine's plan. It then fetches all rows repeats times and prints the last row
// count and the median time.
int PlanChild(const std::vector<std::string>& args) {
    const options::Options options(args, {"db", "queries", "layouts", "repeats"});
    const std::string file = options.required("db");
    const std::string queriesFile = options.required("queries");
    const std::vector<int> layouts =
        options::NumberList(options.value("layouts").value_or("604,609,611"), 100, 999);
    const int repeats = options.number("repeats", 1, 100, 3);
    const std::vector<RecordedQuery> queries = ReadQueriesFile(queriesFile);

    IMaster* master = fb_get_master_interface();
    Checked st(master);
    IAttachment* attachment = attach(master, st, file);
    // An empty parameter block starts a transaction with the engine's default options.
    ITransaction* transaction = attachment->startTransaction(st(), 0, nullptr);
    st.check();
    for (const RecordedQuery& q : queries) {
        if (std::find(layouts.begin(), layouts.end(), q.layout) == layouts.end()) continue;
        std::string text = q.sql;
        if (!db::detail::keepsColonsAsWritten(text)) text = db::detail::translateNamedParameters(text).sql;
        text = db::detail::fromUtf8(text, db::detail::Codec::Win1252);
        IStatement* statement = attachment->prepare(st(), transaction, static_cast<unsigned>(text.size()),
                                                    text.c_str(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        st.check();
        // Passing true asks for the detailed form of the plan; a null result is printed as "(no
        // plan)".
        const char* plan = statement->getPlan(st(), true);
        st.check();
        std::cout << "layout " << q.layout << ": " << (plan ? plan : "(no plan)") << "\n";
        IMessageMetadata* output = statement->getOutputMetadata(st());
        st.check();
        std::vector<unsigned char> row(output->getMessageLength(st()));
        std::vector<double> times;
        std::int64_t rows = 0;
        for (int r = 0; r < repeats; ++r) {
            // The input is built before the clock starts, so only open, fetch and close are timed.
            Input input;
            if (!q.params.empty()) buildInput(master, st, q.params, input);
            const auto start = Clock::now();
            IResultSet* cursor =
                statement->openCursor(st(), transaction, input.metadata,
                                      input.buffer.empty() ? nullptr : input.buffer.data(), output, 0);
            st.check();
            // Reset on each repeat, so the printed count is that of the last repeat.
            rows = 0;
            while (cursor->fetchNext(st(), row.data()) == IStatus::RESULT_OK)
                ++rows;
            st.check();
            cursor->close(st());
            st.check();
            times.push_back(secondsSince(start));
        }
        std::cout << "  " << rows << " rows, " << Median(times) << " s (median of " << repeats << ")\n\n";
        output->release();
        statement->free(st());
        st.check();
    }
    transaction->commit(st());
    st.check();
    attachment->detach(st());
    st.check();
    return 0;
}

}  // namespace simce::bench
