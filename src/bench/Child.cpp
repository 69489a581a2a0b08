// SPDX-License-Identifier: Proprietary
// The two measured modes. Each runs in a process of its own started by the parent.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

#include "bench/Bench.h"
#include "bench/QueryLog.h"
#include "bench/Report.h"
#include "db/Database.h"
#include "devdb/DevDb.h"
#include "engine/GenerationRun.h"
#include "engine/RecordWriter.h"
#include "layouts/Layouts.h"
#include "options/Options.h"
#include "platform/Platform.h"
#include "validacao/Validacao.h"

namespace simce::bench {

using options::Options;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Connection parameters shared by the run, with the WIN1252 character set set explicitly.
db::ConnectionParams embedded(const std::string& file) {
    db::ConnectionParams params;
    params.database = file;
    // Embedded access checks no password; the name only becomes CURRENT_USER.
    params.user = "SYSDBA";
    params.charset = "WIN1252";
    return params;
}

// The layout code at the start of a status row's "601-NOTAS DE EMPENHO".
int layoutCode(const std::string& codeDescription) {
    // Accumulates the leading digits and stops at the first non-digit: "601-NOTAS DE EMPENHO"
    // gives 601, and a text starting with a non-digit gives 0.
    int code = 0;
    for (char c : codeDescription) {
        if (c < '0' || c > '9') break;
        code = code * 10 + (c - '0');
    }
    return code;
}

// The whole text must be digits: "1234" gives 1234, while "1.234" gives 0. An empty text also
// gives 0, so nothing is added to the layout's count.
std::int64_t lineCount(const std::string& lines) {
    std::int64_t n = 0;
    for (char c : lines) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Times each layout from its "being filled" row to its final status, counts what it wrote, and
// records the queries when asked to.
class MeasuringObserver : public engine::RunObserver {
  public:
    // Record may be null, in which case queries are counted but not written.
    explicit MeasuringObserver(std::ostream* record) : record_(record) {}

    // A "being filled" row starts the clock for its layout. A later row with another status for
    // the same layout adds the elapsed time and clears current_, so a second final row is not
    // counted again. NaoGerado rows and rows for any other layout are ignored.
    void statusRow(std::size_t, const engine::StatusRow& row) override {
        const int code = layoutCode(row.codeDescription);
        if (row.status == engine::FileStatus::Preenchendo) {
            current_ = code;
            start_ = Clock::now();
            return;
        }
        if (row.status == engine::FileStatus::NaoGerado || code != current_) return;
        LayoutFigure& figure = report_.layouts[code];
        figure.seconds += secondsSince(start_);
        if (row.hasDetails()) {
            figure.count += lineCount(row.lines);
            std::error_code ec;
            // A file whose size cannot be read adds no bytes instead of ending the measurement.
            const auto size = fs::file_size(platform::pathFromUtf8(row.path), ec);
            if (!ec) report_.bytes += static_cast<std::int64_t>(size);
        }
        current_ = 0;
    }

    void finding(const engine::LogRow&, int) override { ++report_.findings; }

    // Each query is tagged with the layout being filled at that moment, or 0 between layouts.
    void queryOpened(std::string_view sql, const std::vector<db::Param>& params) override {
        ++report_.queries;
        if (record_) WriteQuery(*record_, RecordedQuery{current_, std::string(sql), params});
    }

    // Only the latest message is kept; RunChild prints it when the run fails.
    void message(engine::MessageKind, std::string_view caption, std::string_view text) override {
        lastMessage_ = std::string(caption) + ": " + std::string(text);
    }

    ChildReport& report() { return report_; }
    const std::string& lastMessage() const { return lastMessage_; }

  private:
    std::ostream* record_;
    ChildReport report_;
    int current_ = 0;
    Clock::time_point start_;
    std::string lastMessage_;
};

}  // namespace

// Runs one generation with a fixed request (consolidated prefeitura, output under home/saida) and
// times only run.run. It prints the observer's report and returns 0 for the three outcomes treated
// as normal, 1 otherwise.
int RunChild(const std::vector<std::string>& args) {
    const Options options(args, {"db", "home", "reference", "record", "layouts", "sink"}, {"no-read-ahead"});
    const std::string file = options.required("db");
    const fs::path home = platform::pathFromUtf8(options.required("home"));
    const int reference = options.number("reference", 0, 12);

    std::optional<std::ofstream> record;
    if (auto path = options.value("record")) {
        record.emplace(platform::pathFromUtf8(*path), std::ios::binary | std::ios::trunc);
        if (!*record) throw std::runtime_error("cannot write " + *path);
    }

    engine::RunRequest request;
    request.municipio = "057";
    request.entidade = "1";
    request.referencia = reference;
    request.responsabilidade = 0;  // prefeitura, consolidated
    request.tipoEnvio = 0;
    request.consolidar = true;
    request.pastaSaida = platform::pathToUtf8(home / "saida");
    request.programFolder = home;
    request.selection.setReference(reference);
    // With --layouts, every known layout not in the list is deselected.
    if (auto only = options.value("layouts")) {
        const std::vector<int> wanted = options::NumberList(*only, 100, 999);
        for (const auto& [code, layout] : layouts::All()) {
            if (std::find(wanted.begin(), wanted.end(), code) == wanted.end())
                request.selection.setItem(std::to_string(code), false);
        }
    }
    fs::create_directories(home / "saida");

    MeasuringObserver observer(record ? &*record : nullptr);
    db::Database database = db::Database::attach(embedded(file));
    // Read-ahead is switched off only when --no-read-ahead is given.
    if (options.flag("no-read-ahead")) database.setReadAhead(false);
    engine::GenerationRun run(database, layouts::All(), observer);
    // A constant batch number keeps runs comparable.
    run.setBatchNumberSource([] { return 1L; });
    // Without --sink the run keeps its own sink factory; with it, each file sink uses the chosen
    // flush policy.
    if (auto sink = options.value("sink")) {
        if (*sink != "every-write" && *sink != "at-close")
            throw options::UsageError("--sink must be every-write or at-close");
        const engine::FlushPolicy policy =
            *sink == "at-close" ? engine::FlushPolicy::AtClose : engine::FlushPolicy::EveryWrite;
        run.setSinkFactory(
            [policy](const fs::path& path) { return std::make_unique<engine::FileSink>(path, policy); });
    }
    const auto start = Clock::now();
    const engine::RunResult result = run.run(request);
    ChildReport& report = observer.report();
    report.seconds = secondsSince(start);
    report.outcome = std::string(engine::RunOutcomeName(result.outcome));
    // The report's records are the sum of the line counts the observer collected per layout.
    for (const auto& [code, figure] : report.layouts)
        report.records += figure.count;
    if (record) record->close();

    std::cout << FormatReport(report) << std::flush;
    switch (result.outcome) {
        case engine::RunOutcome::Success:
        case engine::RunOutcome::NothingToExport:
        case engine::RunOutcome::WithErrors:
            return 0;
        default:
            std::cerr << "simce-bench run: the generation ended " << report.outcome << ": "
                      << observer.lastMessage();
            // Appends the exception's text when the run carried one that derives from
            // std::exception.
            if (result.error) {
                try {
                    std::rethrow_exception(result.error);
                } catch (const std::exception& e) {
                    std::cerr << " (" << e.what() << ")";
                }
            }
            std::cerr << "\n";
            return 1;
    }
}

// Times one validation pass. Records are the lines of every validated file, bytes come from the
// sizes of those files in the folder (unreadable sizes are skipped), and findings are the number
// of findings.
int ValidateChild(const std::vector<std::string>& args) {
    const Options options(args, {"dir", "month"});
    const fs::path folder = platform::pathFromUtf8(options.required("dir"));
    validacao::OpcoesValidacao opcoes;
    opcoes.periodo = validacao::Periodo::de(options.required("month"));
    // An AAAAMM that Periodo::de cannot read leaves periodo empty and is a usage error.
    if (!opcoes.periodo) throw options::UsageError("--month must be AAAAMM");
    const auto start = Clock::now();
    const validacao::ResultadoValidacao r = validacao::Valida(folder, opcoes);
    ChildReport report;
    report.seconds = secondsSince(start);
    report.outcome = "validated";
    for (const auto& a : r.arquivos) {
        report.records += a.linhas;
        std::error_code ec;
        const auto size = fs::file_size(folder / platform::pathFromUtf8(a.nome), ec);
        if (!ec) report.bytes += static_cast<std::int64_t>(size);
    }
    report.findings = static_cast<std::int64_t>(r.achados.size());
    std::cout << FormatReport(report) << std::flush;
    return 0;
}

int CreateChild(const std::vector<std::string>& args) {
    const Options options(args, {"db", "scale", "seed", "year", "heavy-month", "heavy-count"},
                          {"heavy-findings"});
    const fs::path file = platform::pathFromUtf8(options.required("db"));
    devdb::DevDbOptions dev;
    dev.scale = options.number("scale", 1, 1000);
    dev.seed = static_cast<std::uint64_t>(options.number("seed", 0, 1'000'000'000));
    dev.year = options.number("year", 2000, 2099);
    dev.mesCheio = options.number("heavy-month", 0, 12, 0);
    // When --heavy-count is absent, the options' own default count stands.
    dev.empenhosMesCheio = options.number("heavy-count", 1, 10'000'000, dev.empenhosMesCheio);
    dev.achadosMesCheio = options.flag("heavy-findings");
    // Written under another name and renamed at the end: a file with the final name is complete.
    fs::path partial = file;
    partial += ".partial";
    std::error_code ec;
    // A partial file left by an earlier attempt is removed first; the error when there is none is
    // ignored.
    fs::remove(partial, ec);
    const auto start = Clock::now();
    const devdb::DevDbSummary summary = devdb::CreateDevelopmentDatabase(partial, dev, &std::cerr);
    fs::rename(partial, file);
    ChildReport report;
    report.outcome = "created";
    report.records = summary.rows;
    report.seconds = secondsSince(start);
    std::cout << FormatReport(report) << std::flush;
    return 0;
}

}  // namespace simce::bench
