// SPDX-License-Identifier: Proprietary
// The parent mode: the scale databases, the measurements (each a child process, run and floor in
// turn) and the table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "bench/Bench.h"
#include "bench/Report.h"
#include "options/Options.h"
#include "platform/Platform.h"

namespace simce::bench {

using options::NumberList;
using options::Options;

namespace fs = std::filesystem;

namespace {

// One child process's figures (start flag, exit code, output, wall and CPU seconds, peak resident
// bytes), together with the report parsed from its output.
struct Sample {
    platform::ProgramRun process;
    ChildReport report;
};

// Every measurement of one kind of run on one database. reference is the month: 12 for December, 0
// for budget, or the heavy month. measureSeries fills runs, floors and bares one round at a time,
// so index i in each of them comes from the same round; only December series get validations.
struct Series {
    int scale = 0;
    int reference = 0;
    std::string name;  // the heavy month's cases; empty: December or budget
    std::vector<Sample> runs;
    std::vector<Sample> floors;
    std::vector<Sample> bares;        // the bare-client floor
    std::vector<Sample> validations;  // December: the pass of "simce validar" over the run's files
};

// Divisor from bytes to MiB.
constexpr double kMiB = 1024.0 * 1024.0;

// Only month 0 reads as "budget"; every other month prints "December". Heavy series carry a name,
// so seriesName does not come here for them.
const char* referenceName(int reference) {
    return reference == 0 ? "budget" : "December";
}

std::string seriesName(const struct Series& s);

// Fixed-point text with the given number of decimals, for example fixed(1.5, 2) gives "1.50".
std::string fixed(double value, int decimals) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}

// Names this program in the running executable's folder, adding ".exe" when the bare name is not
// an executable file; a wrong path shows up later, when measure fails to start it.
fs::path selfProgram() {
    fs::path self = platform::executableFolder() / "simce-bench";
    if (!platform::isExecutableFile(self)) self += ".exe";
    return self;
}

// Runs one child and returns its figures, parsing the report from the captured output. It throws
// when the child could not start or ended with a non-zero status, so a single failing child stops
// the whole benchmark and main exits with 1.
Sample measure(const fs::path& self, const std::vector<std::string>& args) {
    Sample s;
    s.process = platform::runProgram(self, args);
    if (!s.process.started) throw std::runtime_error("could not start " + platform::pathToUtf8(self));
    if (s.process.exitCode != 0) {
        // args.front() is the child word, which names the mode that failed.
        throw std::runtime_error("simce-bench " + args.front() + " ended with status " +
                                 std::to_string(s.process.exitCode));
    }
    s.report = ParseReport(s.process.output);
    return s;
}

// The database of a scale, created when missing, by a child process: the parent must stay small,
// since on Linux a started program's peak memory cannot read below its parent's.
fs::path scaleDatabase(const fs::path& self, const fs::path& out, int scale, std::uint64_t seed, int year,
                       bool fresh) {
    // The name holds scale, seed and year, so changing any of them builds a new database instead
    // of reusing one made with other figures: scale 10, seed 1, year 2026 gives
    // scale10-seed1-2026.fdb.
    const fs::path file = out / ("scale" + std::to_string(scale) + "-seed" + std::to_string(seed) + "-" +
                                 std::to_string(year) + ".fdb");
    std::error_code ec;
    // A failed removal is ignored through ec; if the file is still there, the existence test below
    // reuses it.
    if (fresh) fs::remove(file, ec);
    if (fs::exists(file)) {
        std::cerr << "scale " << scale << ": reusing " << platform::pathToUtf8(file) << "\n";
        return file;
    }
    std::cerr << "scale " << scale << ": creating " << platform::pathToUtf8(file) << "\n";
    // The create child reports its row count in records; the log line below prints it.
    const Sample created =
        measure(self, {"create", "--db", platform::pathToUtf8(file), "--scale", std::to_string(scale),
                       "--seed", std::to_string(seed), "--year", std::to_string(year)});
    std::cerr << "scale " << scale << ": " << created.report.records << " rows in "
              << fixed(created.process.wallSeconds, 1) << " s wall, " << fixed(created.process.cpuSeconds, 1)
              << " s CPU, peak " << fixed(double(created.process.peakResidentBytes) / kMiB, 0) << " MiB\n";
    return file;
}

template <class F>
std::vector<double> collect(const std::vector<Sample>& samples, F field) {
    std::vector<double> values;
    for (const Sample& s : samples)
        values.push_back(field(s));
    return values;
}

template <class F>
double median(const std::vector<Sample>& samples, F field) {
    return Median(collect(samples, field));
}

// "min-max" of the values, or "" when there are none, which the tables show as "[]": {1.2, 0.9,
// 1.5} with 2 decimals gives "0.90-1.50".
std::string range(const std::vector<double>& values, int decimals) {
    if (values.empty()) return "";
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return fixed(*lo, decimals) + "-" + fixed(*hi, decimals);
}

// Field accessors passed as function pointers to the paired helpers and as callables to median and
// collect.
double wall(const Sample& s) {
    return s.process.wallSeconds;
}
double cpu(const Sample& s) {
    return s.process.cpuSeconds;
}
double peakMiB(const Sample& s) {
    return static_cast<double>(s.process.peakResidentBytes) / kMiB;
}

std::string seriesName(const Series& s) {
    return s.name.empty() ? referenceName(s.reference) : s.name;
}

// The run's wall time over its floor's, pair by pair (the two were measured one after the other),
// so that a drift of the machine's speed moves both sides of each ratio.
double pairedRatio(const std::vector<Sample>& runs, const std::vector<Sample>& floors,
                   double (*field)(const Sample&)) {
    // Uses only the pairs present in both vectors and skips any pair whose floor figure is not
    // positive, which avoids a division by zero. For runs 2.0, 2.2, 1.9 against floors 1.0, 1.1,
    // 1.0 the ratios are 2.0, 2.0, 1.9 and the median is 2.0; this can differ from the ratio of
    // the two medians.
    std::vector<double> ratios;
    for (std::size_t i = 0; i < runs.size() && i < floors.size(); ++i) {
        const double f = field(floors[i]);
        if (f > 0) ratios.push_back(field(runs[i]) / f);
    }
    return Median(ratios);
}

double pairedRatio(const Series& s, double (*field)(const Sample&)) {
    return pairedRatio(s.runs, s.floors, field);
}

// The pairwise difference run - floor of a figure, as a median.
double pairedDifference(const std::vector<Sample>& runs, const std::vector<Sample>& floors,
                        double (*field)(const Sample&)) {
    // Differences are not guarded and can be negative: peaks of 120 and 100 MiB give 20.
    std::vector<double> differences;
    for (std::size_t i = 0; i < runs.size() && i < floors.size(); ++i)
        differences.push_back(field(runs[i]) - field(floors[i]));
    return Median(differences);
}

double pairedDifference(const Series& s, double (*field)(const Sample&)) {
    return pairedDifference(s.runs, s.floors, field);
}

// Prints, in the order of `all`, the time table, the volume and memory table, the peak-memory
// lines against scale, the validation table, and then a per-layout breakdown of each series.
void printTable(std::ostream& out, const std::vector<Series>& all) {
    // The row label: the series name left-aligned in 14 characters and the scale right-aligned in
    // 6, matching the header's first two columns.
    auto label = [&](const Series& s) {
        std::ostringstream l;
        l << std::left << std::setw(14) << seriesName(s) << std::right << std::setw(6) << s.scale;
        return l.str();
    };
    out << "\nTime. Medians of the child processes' figures; wall min-max in brackets. Floor: the run's own\n"
           "queries through the same database layer, every row fetched and discarded. Bare: the same\n"
           "queries through the Firebird client's own interface, rows left in its buffer. Ratios are the\n"
           "medians of the ratios of the measurements taken one after the other.\n\n";
    out << std::left << std::setw(14) << "run" << std::right << std::setw(6) << "scale"
        << " |" << std::setw(8) << "run s" << std::setw(14) << "[min-max]" << std::setw(9) << "floor s"
        << std::setw(14) << "[min-max]" << std::setw(8) << "bare s" << std::setw(14) << "[min-max]"
        << std::setw(10) << "run/floor" << std::setw(9) << "run/bare"
        << " |" << std::setw(7) << "run CPU" << std::setw(7) << "floor" << std::setw(7) << "bare"
        << std::setw(10) << "run/floor" << std::setw(9) << "run/bare"
        << "\n";
    for (const Series& s : all) {
        // The ratio columns come from the pairs, not from the medians printed beside them, so
        // run/floor need not equal run s divided by floor s.
        out << label(s) << " |" << std::setw(8) << fixed(median(s.runs, wall), 2) << std::setw(14)
            << ("[" + range(collect(s.runs, wall), 2) + "]") << std::setw(9)
            << fixed(median(s.floors, wall), 2) << std::setw(14)
            << ("[" + range(collect(s.floors, wall), 2) + "]") << std::setw(8)
            << fixed(median(s.bares, wall), 2) << std::setw(14)
            << ("[" + range(collect(s.bares, wall), 2) + "]") << std::setw(10)
            << fixed(pairedRatio(s, wall), 2) << std::setw(9) << fixed(pairedRatio(s.runs, s.bares, wall), 2)
            << " |" << std::setw(7) << fixed(median(s.runs, cpu), 2) << std::setw(7)
            << fixed(median(s.floors, cpu), 2) << std::setw(7) << fixed(median(s.bares, cpu), 2)
            << std::setw(10) << fixed(pairedRatio(s, cpu), 2) << std::setw(9)
            << fixed(pairedRatio(s.runs, s.bares, cpu), 2) << "\n";
    }

    out << "\nVolume and memory. Peak: the child process's peak resident memory, the embedded database\n"
           "engine's caches included; own: run minus floor (or bare), what the run adds to the same\n"
           "database work.\n\n";
    out << std::left << std::setw(14) << "run" << std::right << std::setw(6) << "scale"
        << " |" << std::setw(10) << "records" << std::setw(10) << "out MiB" << std::setw(10) << "rows"
        << std::setw(9) << "queries" << std::setw(10) << "findings"
        << " |" << std::setw(10) << "run MiB" << std::setw(11) << "floor MiB" << std::setw(10) << "bare MiB"
        << std::setw(11) << "own/floor" << std::setw(10) << "own/bare"
        << "\n";
    for (const Series& s : all) {
        // Records and sizes are medians truncated to whole numbers; queries and findings are taken
        // from the first run alone.
        out << label(s) << " |" << std::setw(10)
            << static_cast<long long>(
                   median(s.runs, [](const Sample& x) { return double(x.report.records); }))
            << std::setw(10)
            << fixed(median(s.runs, [](const Sample& x) { return double(x.report.bytes) / kMiB; }), 1)
            << std::setw(10)
            << static_cast<long long>(
                   median(s.floors, [](const Sample& x) { return double(x.report.records); }))
            << std::setw(9) << s.runs.front().report.queries << std::setw(10)
            << s.runs.front().report.findings << " |" << std::setw(10) << fixed(median(s.runs, peakMiB), 1)
            << std::setw(11) << fixed(median(s.floors, peakMiB), 1) << std::setw(10)
            << fixed(median(s.bares, peakMiB), 1) << std::setw(11) << fixed(pairedDifference(s, peakMiB), 1)
            << std::setw(10) << fixed(pairedDifference(s.runs, s.bares, peakMiB), 1) << "\n";
    }

    // Peak memory against scale, per kind of run.
    for (int reference : {12, 0}) {
        // For December and then budget, finds the series with the smallest and the largest scale;
        // named heavy series are skipped. With a single scale first equals last and no line is
        // printed. For peaks of 80 MiB at scale 1 and 120 MiB at scale 30 the line ends
        // "(+50.0%)".
        const Series* first = nullptr;
        const Series* last = nullptr;
        for (const Series& s : all) {
            if (s.reference != reference || !s.name.empty()) continue;
            if (!first || s.scale < first->scale) first = &s;
            if (!last || s.scale > last->scale) last = &s;
        }
        if (!first || first == last) continue;
        const double a = median(first->runs, peakMiB);
        const double b = median(last->runs, peakMiB);
        out << "Peak memory of the " << referenceName(reference) << " run, scale " << first->scale << " -> "
            << last->scale << ": " << fixed(a, 1) << " -> " << fixed(b, 1) << " MiB (" << (b >= a ? "+" : "")
            << fixed((b / a - 1) * 100, 1) << "%)\n";
    }

    out << "\nValidation of the December files, as \"simce validar\" reads them (every line against its layout,\n"
           "then the files against each other), against the December run that wrote them. Wall and CPU of\n"
           "the child processes (attach and start included on the run's side), medians.\n\n";
    out << std::setw(6) << "scale"
        << " |" << std::setw(10) << "lines" << std::setw(10) << "in MiB" << std::setw(10) << "findings"
        << " |" << std::setw(12) << "validate s" << std::setw(16) << "[min-max]" << std::setw(8) << "CPU s"
        << std::setw(8) << "MiB"
        << " |" << std::setw(8) << "run s" << std::setw(18) << "validate/run"
        << "\n";
    for (const Series& s : all) {
        // Only December series were validated.
        if (s.validations.empty()) continue;
        const double v = median(s.validations, wall);
        const double r = median(s.runs, wall);
        // Lines, input size and findings come from the first validation; the ratio falls back to 0
        // when the run median is 0.
        out << std::setw(6) << s.scale << " |" << std::setw(10) << s.validations.front().report.records
            << std::setw(10) << fixed(double(s.validations.front().report.bytes) / kMiB, 1) << std::setw(10)
            << s.validations.front().report.findings << " |" << std::setw(12) << fixed(v, 2) << std::setw(16)
            << ("[" + range(collect(s.validations, wall), 2) + "]") << std::setw(8)
            << fixed(median(s.validations, cpu), 2) << std::setw(8)
            << fixed(median(s.validations, peakMiB), 1) << " |" << std::setw(8) << fixed(r, 2)
            << std::setw(18) << fixed(r > 0 ? v / r : 0, 2) << "\n";
    }

    for (const Series& s : all) {
        // Per layout: medians of the time from the layout's start to its final status (run), and of
        // the time its queries took in the floor.
        std::map<int, std::vector<double>> runSeconds, floorSeconds, bareSeconds, records;
        for (const Sample& x : s.runs)
            for (const auto& [code, f] : x.report.layouts) {
                runSeconds[code].push_back(f.seconds);
                records[code].push_back(double(f.count));
            }
        for (const Sample& x : s.floors)
            for (const auto& [code, f] : x.report.layouts)
                floorSeconds[code].push_back(f.seconds);
        for (const Sample& x : s.bares)
            for (const auto& [code, f] : x.report.layouts)
                bareSeconds[code].push_back(f.seconds);
        struct Line {
            int code;
            double run, floor, bare, records;
        };
        std::vector<Line> lines;
        // One line per layout seen in the runs; a code reported only by the floors is dropped, and
        // floorSeconds[code] or bareSeconds[code] creates an empty list for a code they never
        // reported.
        for (const auto& [code, values] : runSeconds)
            lines.push_back({code, Median(values), Median(floorSeconds[code]), Median(bareSeconds[code]),
                             Median(records[code])});
        // Slowest layout first; at most the first ten are printed.
        std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.run > b.run; });
        // Generation is the report's own seconds rather than the process's wall time; the share
        // column is each layout's run time as a percentage of it.
        const double generation = median(s.runs, [](const Sample& x) { return x.report.seconds; });
        const double replay = median(s.floors, [](const Sample& x) { return x.report.seconds; });
        out << "\n"
            << seriesName(s) << ", scale " << s.scale << ": generation " << fixed(generation, 2)
            << " s, its queries replayed " << fixed(replay, 2) << " s (" << s.runs.front().report.findings
            << " findings, outcome " << s.runs.front().report.outcome << "); top ten layouts by run time\n";
        out << std::setw(8) << "layout" << std::setw(10) << "records" << std::setw(9) << "run s"
            << std::setw(9) << "floor s" << std::setw(9) << "bare s" << std::setw(11) << "run/floor"
            << std::setw(10) << "run/bare" << std::setw(9) << "share"
            << "\n";
        for (std::size_t i = 0; i < lines.size() && i < 10; ++i) {
            const Line& l = lines[i];
            out << std::setw(8) << l.code << std::setw(10) << static_cast<long long>(l.records)
                << std::setw(9) << fixed(l.run, 3) << std::setw(9) << fixed(l.floor, 3) << std::setw(9)
                << fixed(l.bare, 3) << std::setw(11)
                << (l.floor > 0 ? fixed(l.run / l.floor, 2) : std::string("-")) << std::setw(10)
                << (l.bare > 0 ? fixed(l.run / l.bare, 2) : std::string("-")) << std::setw(8)
                << fixed(generation > 0 ? 100 * l.run / generation : 0, 1) << "%\n";
        }
        // The balance and revenue document layouts, wherever they rank.
        bool header = false;
        for (const Line& l : lines) {
            // Layouts 301-304 and 401-404 are listed in run-time order, even when they already
            // appear in the top ten; the header is printed only if at least one of them is
            // present.
            if (!((l.code >= 301 && l.code <= 304) || (l.code >= 401 && l.code <= 404))) continue;
            if (!header) out << "  .BAL and .DCR layouts:\n";
            header = true;
            out << std::setw(8) << l.code << std::setw(10) << static_cast<long long>(l.records)
                << std::setw(9) << fixed(l.run, 3) << std::setw(9) << fixed(l.floor, 3) << std::setw(11)
                << (l.floor > 0 ? fixed(l.run / l.floor, 2) : std::string("-")) << std::setw(8)
                << fixed(generation > 0 ? 100 * l.run / generation : 0, 1) << "%\n";
        }
    }
}

// The run, its floor and its bare floor on one database, after a warm-up run that records the
// queries: measured n times in turn, the order rotated every time (run floor bare, floor bare
// run, bare run floor, ...), so that a drift of the machine's speed weighs on all three alike.
void measureSeries(Series& s, const fs::path& self, const std::vector<std::string>& runArgs,
                   const std::string& db, const std::string& queries, int n) {
    // The warm-up is the run with "--record" added; floor and bare then replay that queries file
    // against the same database.
    std::vector<std::string> recordArgs = runArgs;
    recordArgs.insert(recordArgs.end(), {"--record", queries});
    const std::vector<std::string> floorArgs = {"floor", "--db", db, "--queries", queries};
    const std::vector<std::string> bareArgs = {"bare", "--db", db, "--queries", queries};

    // A first run, not counted: it records the queries and warms the file cache.
    const Sample warm = measure(self, recordArgs);
    std::cerr << seriesName(s) << ", scale " << s.scale << ": warm-up run "
              << fixed(warm.process.wallSeconds, 2) << " s, " << warm.report.records << " records, "
              << warm.report.queries << " queries, " << warm.report.findings << " findings, outcome "
              << warm.report.outcome << "\n";
    // Each round adds exactly one sample to each of the three vectors, so they grow together and
    // the paired ratios can match them by index; (i + k) % 3 moves the starting kind by one each
    // round.
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) {
            switch ((i + k) % 3) {
                case 0:
                    s.runs.push_back(measure(self, runArgs));
                    break;
                case 1:
                    s.floors.push_back(measure(self, floorArgs));
                    break;
                default:
                    s.bares.push_back(measure(self, bareArgs));
                    break;
            }
        }
        // back() of each vector is never empty here, since the inner loop has just added to all
        // three.
        std::cerr << "  " << i + 1 << "/" << n << ": run " << fixed(s.runs.back().process.wallSeconds, 2)
                  << " s, floor " << fixed(s.floors.back().process.wallSeconds, 2) << " s, bare "
                  << fixed(s.bares.back().process.wallSeconds, 2) << " s\n";
    }
}

// The database of the heavy month (scale 1 and a month of `count` more commitments), with or
// without a missing supplier document on every other one; created by a child when missing.
fs::path heavyDatabase(const fs::path& self, const fs::path& out, int month, int count, bool findings,
                       std::uint64_t seed, int year, bool fresh) {
    // The name holds count, month, the findings variant, seed and year; the scale is always 1, so
    // it is not part of the name.
    const fs::path file = out / ("heavy" + std::to_string(count) + "-month" + std::to_string(month) +
                                 (findings ? "-findings" : "") + "-seed" + std::to_string(seed) + "-" +
                                 std::to_string(year) + ".fdb");
    std::error_code ec;
    if (fresh) fs::remove(file, ec);
    if (fs::exists(file)) {
        std::cerr << "heavy month: reusing " << platform::pathToUtf8(file) << "\n";
        return file;
    }
    std::cerr << "heavy month: creating " << platform::pathToUtf8(file) << "\n";
    // The create child gets the same seed and year as the scale databases, plus the heavy-month
    // settings.
    std::vector<std::string> args = {"create",
                                     "--db",
                                     platform::pathToUtf8(file),
                                     "--scale",
                                     "1",
                                     "--seed",
                                     std::to_string(seed),
                                     "--year",
                                     std::to_string(year),
                                     "--heavy-month",
                                     std::to_string(month),
                                     "--heavy-count",
                                     std::to_string(count)};
    // Only the findings variant passes this switch to the create child.
    if (findings) args.push_back("--heavy-findings");
    const Sample created = measure(self, args);
    std::cerr << "heavy month: " << created.report.records << " rows in "
              << fixed(created.process.wallSeconds, 1) << " s wall, peak "
              << fixed(double(created.process.peakResidentBytes) / kMiB, 0) << " MiB\n";
    return file;
}

// One write per record against a buffered file synced when it is finished: the same run in
// turn with each sink, the order swapped every pair.
struct WriteComparison {
    // Samples of the two sinks; both vectors reach n entries, and entry i of each comes from the
    // same pair.
    std::vector<Sample> everyWrite, atClose;
};

WriteComparison compareSinks(const fs::path& self, const std::vector<std::string>& runArgs, int n) {
    WriteComparison w;
    std::vector<std::string> every = runArgs, atClose = runArgs;
    every.insert(every.end(), {"--sink", "every-write"});
    atClose.insert(atClose.end(), {"--sink", "at-close"});
    // Even pairs start with one write per record and odd pairs with the buffered sink, so neither
    // sink always runs second.
    for (int i = 0; i < n; ++i) {
        if (i % 2 == 0) {
            w.everyWrite.push_back(measure(self, every));
            w.atClose.push_back(measure(self, atClose));
        } else {
            w.atClose.push_back(measure(self, atClose));
            w.everyWrite.push_back(measure(self, every));
        }
        std::cerr << "  sinks " << i + 1 << "/" << n << ": every write "
                  << fixed(w.everyWrite.back().process.wallSeconds, 2) << " s, at close "
                  << fixed(w.atClose.back().process.wallSeconds, 2) << " s\n";
    }
    return w;
}

void printSinks(std::ostream& out, const WriteComparison& w) {
    // Empty when the heavy month was skipped (--heavy 0), since RunParent then leaves the
    // comparison default-constructed.
    if (w.everyWrite.empty()) return;
    // Records and MiB are taken from the per-record runs only.
    const double records = median(w.everyWrite, [](const Sample& x) { return double(x.report.records); });
    const double mib = median(w.everyWrite, [](const Sample& x) { return double(x.report.bytes) / kMiB; });
    out << "\nWriting the layout files, heavy month without findings (" << static_cast<long long>(records)
        << " records, " << fixed(mib, 1)
        << " MiB): one write per record against a buffered file flushed and synced to the disk when it\n"
           "is finished. Medians; the ratio is the median of the pairs' ratios.\n\n";
    out << std::setw(22) << "sink" << std::setw(9) << "wall s" << std::setw(16) << "[min-max]" << std::setw(8)
        << "CPU s" << std::setw(12) << "generation"
        << "\n";
    auto line = [&](const char* name, const std::vector<Sample>& v) {
        out << std::setw(22) << name << std::setw(9) << fixed(median(v, wall), 2) << std::setw(16)
            << ("[" + range(collect(v, wall), 2) + "]") << std::setw(8) << fixed(median(v, cpu), 2)
            << std::setw(12) << fixed(median(v, [](const Sample& x) { return x.report.seconds; }), 2) << "\n";
    };
    line("one write per record", w.everyWrite);
    line("buffered, synced", w.atClose);
    // Buffered over per-record, pair by pair: a value below 1 means the buffered, synced sink was
    // faster.
    out << "  buffered / per record: wall " << fixed(pairedRatio(w.atClose, w.everyWrite, wall), 3)
        << ", CPU " << fixed(pairedRatio(w.atClose, w.everyWrite, cpu), 3) << "\n";
}

}  // namespace

// Parses the options, then for each scale builds or reuses the database and measures the December
// series, with its validations, and then the budget series. Next it measures both heavy-month
// variants and the sink comparison, prints every table, and finally starts the expense-balance
// child. It returns 1 only when that last child fails; any other failure throws.
int RunParent(const std::vector<std::string>& args) {
    const Options options(args,
                          {"scales", "repeats", "large-repeats", "out", "seed", "year", "balance-scale",
                           "heavy", "heavy-month", "heavy-repeats"},
                          {"fresh"});
    // Default scales are 1, 10 and 30, each from 1 to 1000.
    const std::vector<int> scales = NumberList(options.value("scales").value_or("1,10,30"), 1, 1000);
    const int repeats = options.number("repeats", 1, 100, 7);
    // --large-repeats defaults to --repeats, and --heavy-repeats to --large-repeats.
    const int largeRepeats = options.number("large-repeats", 1, 100, repeats);
    const int year = options.number("year", 2000, 2099, 2026);
    // The seed is range-checked as an int from 0 to 1,000,000,000 and then widened.
    const auto seed = static_cast<std::uint64_t>(options.number("seed", 0, 1'000'000'000, 1));
    // Made absolute, so every path handed to a child names the same file whatever its working
    // directory.
    const fs::path out = fs::absolute(platform::pathFromUtf8(options.value("out").value_or("out/bench")));
    fs::create_directories(out);
    // Scale 8 has about 5,000 budget lines; 0 leaves the expense balance out.
    const int balanceScale = options.number("balance-scale", 0, 1000, 8);
    // The heavy month: commitments (each settled and paid once) added to one month of scale 1; 0
    // leaves it out.
    const int heavy = options.number("heavy", 0, 10'000'000, 100000);
    const int heavyMonth = options.number("heavy-month", 1, 12, 3);
    const int heavyRepeats = options.number("heavy-repeats", 1, 100, largeRepeats);
    const fs::path self = selfProgram();
    // One home folder for all runs; the December files land under home/saida/PAAAA, and the next
    // scale writes over them, which is why validation follows each December series at once.
    const std::string home = platform::pathToUtf8(out / "home");

    std::vector<Series> all;
    WriteComparison sinks;
    for (int scale : scales) {
        const std::string db =
            platform::pathToUtf8(scaleDatabase(self, out, scale, seed, year, options.flag("fresh")));
        // With --repeats 7 --large-repeats 3, scale 10 gets 7 rounds and scale 30 gets 3.
        const int n = scale >= 30 ? largeRepeats : repeats;
        for (int reference : {12, 0}) {
            Series s;
            s.scale = scale;
            s.reference = reference;
            // A two-digit month: 0 gives "00" and 12 gives "12".
            const std::string ref =
                reference < 10 ? "0" + std::to_string(reference) : std::to_string(reference);
            // One queries file per scale and month, written again by each warm-up run.
            const std::string queries =
                platform::pathToUtf8(out / ("queries-scale" + std::to_string(scale) + "-" + ref + ".txt"));
            measureSeries(s, self, {"run", "--db", db, "--home", home, "--reference", ref}, db, queries, n);
            // The December files of this scale, validated as "simce validar" does, before the next scale
            // writes over them.
            if (reference == 12) {
                // The month argument is year and month, for example 202612; the folder is the one
                // the December run just wrote.
                const std::vector<std::string> validateArgs = {
                    "validate", "--dir",
                    platform::pathToUtf8(platform::pathFromUtf8(home) / "saida" / "PAAAA"), "--month",
                    std::to_string(year) + "12"};
                // The n validations run after the whole series, not interleaved with it.
                for (int i = 0; i < n; ++i)
                    s.validations.push_back(measure(self, validateArgs));
                std::cerr << "  validation of the December files: " << fixed(median(s.validations, wall), 2)
                          << " s\n";
            }
            all.push_back(std::move(s));
        }
    }
    if (heavy > 0) {
        // 601, 606 and 612 of the heavy month, without and with a finding on every other commitment.
        for (bool findings : {false, true}) {
            const std::string db = platform::pathToUtf8(
                heavyDatabase(self, out, heavyMonth, heavy, findings, seed, year, options.flag("fresh")));
            Series s;
            s.scale = 1;
            s.reference = heavyMonth;
            s.name = findings ? "heavy+findings" : "heavy";
            // Same two-digit form: month 3 gives "03".
            const std::string ref = (heavyMonth < 10 ? "0" : "") + std::to_string(heavyMonth);
            // The file name tells the two variants apart but holds neither month nor count, so
            // each warm-up writes it again.
            const std::string queries = platform::pathToUtf8(
                out / ("queries-heavy" + std::string(findings ? "-findings" : "") + ".txt"));
            // --layouts limits the run to 601, 606 and 612.
            const std::vector<std::string> runArgs = {"run",         "--db", db,          "--home",     home,
                                                      "--reference", ref,    "--layouts", "601,606,612"};
            measureSeries(s, self, runArgs, db, queries, heavyRepeats);
            // Only the variant without findings is used for the sink comparison, with heavyRepeats
            // pairs.
            if (!findings) sinks = compareSinks(self, runArgs, heavyRepeats);
            all.push_back(std::move(s));
        }
    }
    std::cout << "simce-bench: December run of every group and budget run, prefeitura consolidated, exercise "
              << year << ", seed " << seed << "; " << repeats << " runs and floors each";
    if (largeRepeats != repeats) std::cout << " (" << largeRepeats << " from scale 30 on)";
    std::cout << ", in turn.";
    if (heavy > 0)
        std::cout << " Heavy month: scale 1 with " << heavy << " more commitments in month " << heavyMonth
                  << ", each settled and paid once (with findings: every other one to a supplier without\n"
                     "document); 601, 606 and 612 only, "
                  << heavyRepeats << " runs each.";
    std::cout << "\n";
    printTable(std::cout, all);
    printSinks(std::cout, sinks);
    // Started with runProgram rather than measure, so a non-zero status does not throw: the
    // child's output is printed first and the status is checked after it.
    if (balanceScale > 0) {
        const std::string db =
            platform::pathToUtf8(scaleDatabase(self, out, balanceScale, seed, year, options.flag("fresh")));
        const platform::ProgramRun balance = platform::runProgram(
            self,
            {"balancete", "--db", db, "--repeats", std::to_string(repeats), "--year", std::to_string(year)});
        std::cout << "\nExpense balance table, scale " << balanceScale
                  << ", December: set-based against the line-by-line queries\n"
                  << balance.output;
        // A child that could not start or ended with a non-zero status makes the whole program
        // exit with 1.
        if (!balance.started || balance.exitCode != 0) {
            std::cerr << "simce-bench balancete: the figures differ or the measurement failed\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace simce::bench
