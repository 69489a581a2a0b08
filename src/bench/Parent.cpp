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

struct Sample {
    platform::ProgramRun process;
    ChildReport report;
};

struct Series {
    int scale = 0;
    int reference = 0;
    std::vector<Sample> runs;
    std::vector<Sample> floors;
    std::vector<Sample> validations;  // December: the pass of "simce validar" over the run's files
};

constexpr double kMiB = 1024.0 * 1024.0;

const char* referenceName(int reference) {
    return reference == 0 ? "budget" : "December";
}

std::string fixed(double value, int decimals) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}

fs::path selfProgram() {
    fs::path self = platform::executableFolder() / "simce-bench";
    if (!platform::isExecutableFile(self)) self += ".exe";
    return self;
}

Sample measure(const fs::path& self, const std::vector<std::string>& args) {
    Sample s;
    s.process = platform::runProgram(self, args);
    if (!s.process.started) throw std::runtime_error("could not start " + platform::pathToUtf8(self));
    if (s.process.exitCode != 0) {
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
    const fs::path file = out / ("scale" + std::to_string(scale) + "-seed" + std::to_string(seed) + "-" +
                                 std::to_string(year) + ".fdb");
    std::error_code ec;
    if (fresh) fs::remove(file, ec);
    if (fs::exists(file)) {
        std::cerr << "scale " << scale << ": reusing " << platform::pathToUtf8(file) << "\n";
        return file;
    }
    std::cerr << "scale " << scale << ": creating " << platform::pathToUtf8(file) << "\n";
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

std::string range(const std::vector<double>& values, int decimals) {
    if (values.empty()) return "";
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return fixed(*lo, decimals) + "-" + fixed(*hi, decimals);
}

double wall(const Sample& s) {
    return s.process.wallSeconds;
}
double cpu(const Sample& s) {
    return s.process.cpuSeconds;
}
double peakMiB(const Sample& s) {
    return static_cast<double>(s.process.peakResidentBytes) / kMiB;
}

// The run's wall time over its floor's, pair by pair (the two were measured one after the other),
// so that a drift of the machine's speed moves both sides of each ratio.
double pairedRatio(const Series& s, double (*field)(const Sample&)) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < s.runs.size() && i < s.floors.size(); ++i) {
        const double f = field(s.floors[i]);
        if (f > 0) ratios.push_back(field(s.runs[i]) / f);
    }
    return Median(ratios);
}

// The pairwise difference run - floor of a figure, as a median.
double pairedDifference(const Series& s, double (*field)(const Sample&)) {
    std::vector<double> differences;
    for (std::size_t i = 0; i < s.runs.size() && i < s.floors.size(); ++i)
        differences.push_back(field(s.runs[i]) - field(s.floors[i]));
    return Median(differences);
}

void printTable(std::ostream& out, const std::vector<Series>& all) {
    auto label = [&](const Series& s) {
        std::ostringstream l;
        l << std::left << std::setw(9) << referenceName(s.reference) << std::right << std::setw(6) << s.scale;
        return l.str();
    };
    out << "\nTime. Medians of the child processes' figures; wall min-max in brackets. Floor: the run's own\n"
           "queries through the same database layer, every row fetched and discarded. Ratios are the\n"
           "medians of the run/floor ratios of the pairs measured one after the other.\n\n";
    out << std::left << std::setw(9) << "run" << std::right << std::setw(6) << "scale"
        << " |" << std::setw(8) << "run s" << std::setw(16) << "[min-max]" << std::setw(9) << "floor s"
        << std::setw(16) << "[min-max]" << std::setw(7) << "ratio"
        << " |" << std::setw(10) << "run CPU s" << std::setw(12) << "floor CPU s" << std::setw(7) << "ratio"
        << "\n";
    for (const Series& s : all) {
        out << label(s) << " |" << std::setw(8) << fixed(median(s.runs, wall), 2) << std::setw(16)
            << ("[" + range(collect(s.runs, wall), 2) + "]") << std::setw(9)
            << fixed(median(s.floors, wall), 2) << std::setw(16)
            << ("[" + range(collect(s.floors, wall), 2) + "]") << std::setw(7)
            << fixed(pairedRatio(s, wall), 2) << " |" << std::setw(10) << fixed(median(s.runs, cpu), 2)
            << std::setw(12) << fixed(median(s.floors, cpu), 2) << std::setw(7)
            << fixed(pairedRatio(s, cpu), 2) << "\n";
    }

    out << "\nVolume and memory. Peak: the child process's peak resident memory, the embedded database\n"
           "engine's caches included; own: run minus floor, what the run adds to the same database work.\n\n";
    out << std::left << std::setw(9) << "run" << std::right << std::setw(6) << "scale"
        << " |" << std::setw(10) << "records" << std::setw(10) << "out MiB" << std::setw(10) << "rows"
        << std::setw(9) << "queries"
        << " |" << std::setw(10) << "run MiB" << std::setw(11) << "floor MiB" << std::setw(10) << "own MiB"
        << "\n";
    for (const Series& s : all) {
        out << label(s) << " |" << std::setw(10)
            << static_cast<long long>(
                   median(s.runs, [](const Sample& x) { return double(x.report.records); }))
            << std::setw(10)
            << fixed(median(s.runs, [](const Sample& x) { return double(x.report.bytes) / kMiB; }), 1)
            << std::setw(10)
            << static_cast<long long>(
                   median(s.floors, [](const Sample& x) { return double(x.report.records); }))
            << std::setw(9) << s.runs.front().report.queries << " |" << std::setw(10)
            << fixed(median(s.runs, peakMiB), 1) << std::setw(11) << fixed(median(s.floors, peakMiB), 1)
            << std::setw(10) << fixed(pairedDifference(s, peakMiB), 1) << "\n";
    }

    // Peak memory against scale, per kind of run.
    for (int reference : {12, 0}) {
        const Series* first = nullptr;
        const Series* last = nullptr;
        for (const Series& s : all) {
            if (s.reference != reference) continue;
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
        if (s.validations.empty()) continue;
        const double v = median(s.validations, wall);
        const double r = median(s.runs, wall);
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
        std::map<int, std::vector<double>> runSeconds, floorSeconds, records;
        for (const Sample& x : s.runs)
            for (const auto& [code, f] : x.report.layouts) {
                runSeconds[code].push_back(f.seconds);
                records[code].push_back(double(f.count));
            }
        for (const Sample& x : s.floors)
            for (const auto& [code, f] : x.report.layouts)
                floorSeconds[code].push_back(f.seconds);
        struct Line {
            int code;
            double run, floor, records;
        };
        std::vector<Line> lines;
        for (const auto& [code, values] : runSeconds)
            lines.push_back({code, Median(values), Median(floorSeconds[code]), Median(records[code])});
        std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.run > b.run; });
        const double generation = median(s.runs, [](const Sample& x) { return x.report.seconds; });
        const double replay = median(s.floors, [](const Sample& x) { return x.report.seconds; });
        out << "\n"
            << referenceName(s.reference) << ", scale " << s.scale << ": generation " << fixed(generation, 2)
            << " s, its queries replayed " << fixed(replay, 2) << " s (" << s.runs.front().report.findings
            << " findings, outcome " << s.runs.front().report.outcome << "); top ten layouts by run time\n";
        out << std::setw(8) << "layout" << std::setw(10) << "records" << std::setw(9) << "run s"
            << std::setw(9) << "floor s" << std::setw(11) << "run/floor" << std::setw(9) << "share"
            << "\n";
        for (std::size_t i = 0; i < lines.size() && i < 10; ++i) {
            const Line& l = lines[i];
            out << std::setw(8) << l.code << std::setw(10) << static_cast<long long>(l.records)
                << std::setw(9) << fixed(l.run, 3) << std::setw(9) << fixed(l.floor, 3) << std::setw(11)
                << (l.floor > 0 ? fixed(l.run / l.floor, 2) : std::string("-")) << std::setw(8)
                << fixed(generation > 0 ? 100 * l.run / generation : 0, 1) << "%\n";
        }
        // The balance and revenue document layouts, wherever they rank.
        bool header = false;
        for (const Line& l : lines) {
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

}  // namespace

int RunParent(const std::vector<std::string>& args) {
    const Options options(
        args, {"scales", "repeats", "large-repeats", "out", "seed", "year", "balance-scale"}, {"fresh"});
    const std::vector<int> scales = NumberList(options.value("scales").value_or("1,10,30"), 1, 1000);
    const int repeats = options.number("repeats", 1, 100, 7);
    const int largeRepeats = options.number("large-repeats", 1, 100, repeats);
    const int year = options.number("year", 2000, 2099, 2026);
    const auto seed = static_cast<std::uint64_t>(options.number("seed", 0, 1'000'000'000, 1));
    const fs::path out = fs::absolute(platform::pathFromUtf8(options.value("out").value_or("out/bench")));
    fs::create_directories(out);
    // Scale 8 has about 5,000 budget lines; 0 leaves the expense balance out.
    const int balanceScale = options.number("balance-scale", 0, 1000, 8);
    const fs::path self = selfProgram();
    const std::string home = platform::pathToUtf8(out / "home");

    std::vector<Series> all;
    for (int scale : scales) {
        const std::string db =
            platform::pathToUtf8(scaleDatabase(self, out, scale, seed, year, options.flag("fresh")));
        const int n = scale >= 30 ? largeRepeats : repeats;
        for (int reference : {12, 0}) {
            Series s;
            s.scale = scale;
            s.reference = reference;
            const std::string ref =
                reference < 10 ? "0" + std::to_string(reference) : std::to_string(reference);
            const std::string queries =
                platform::pathToUtf8(out / ("queries-scale" + std::to_string(scale) + "-" + ref + ".txt"));
            const std::vector<std::string> runArgs = {"run", "--db", db, "--home", home, "--reference", ref};
            std::vector<std::string> recordArgs = runArgs;
            recordArgs.insert(recordArgs.end(), {"--record", queries});
            const std::vector<std::string> floorArgs = {"floor", "--db", db, "--queries", queries};

            // A first run, not counted: it records the queries and warms the file cache.
            const Sample warm = measure(self, recordArgs);
            std::cerr << "scale " << scale << ", " << referenceName(reference) << ": warm-up run "
                      << fixed(warm.process.wallSeconds, 2) << " s, " << warm.report.records << " records, "
                      << warm.report.queries << " queries, outcome " << warm.report.outcome << "\n";
            // Run and floor in turn, the order swapped every pair (run floor, floor run, ...), so that
            // a drift of the machine's speed weighs on both sides alike.
            for (int i = 0; i < n; ++i) {
                if (i % 2 == 0) {
                    s.runs.push_back(measure(self, runArgs));
                    s.floors.push_back(measure(self, floorArgs));
                } else {
                    s.floors.push_back(measure(self, floorArgs));
                    s.runs.push_back(measure(self, runArgs));
                }
                std::cerr << "  " << i + 1 << "/" << n << ": run "
                          << fixed(s.runs.back().process.wallSeconds, 2) << " s, floor "
                          << fixed(s.floors.back().process.wallSeconds, 2) << " s\n";
            }
            // The December files of this scale, validated as "simce validar" does, before the next scale
            // writes over them.
            if (reference == 12) {
                const std::vector<std::string> validateArgs = {
                    "validate", "--dir",
                    platform::pathToUtf8(platform::pathFromUtf8(home) / "saida" / "PAAAA"), "--month",
                    std::to_string(year) + "12"};
                for (int i = 0; i < n; ++i)
                    s.validations.push_back(measure(self, validateArgs));
                std::cerr << "  validation of the December files: " << fixed(median(s.validations, wall), 2)
                          << " s\n";
            }
            all.push_back(std::move(s));
        }
    }
    std::cout << "simce-bench: December run of every group and budget run, prefeitura consolidated, exercise "
              << year << ", seed " << seed << "; " << repeats << " runs and floors each";
    if (largeRepeats != repeats) std::cout << " (" << largeRepeats << " from scale 30 on)";
    std::cout << ", in turn.\n";
    printTable(std::cout, all);
    if (balanceScale > 0) {
        const std::string db =
            platform::pathToUtf8(scaleDatabase(self, out, balanceScale, seed, year, options.flag("fresh")));
        const platform::ProgramRun balance = platform::runProgram(
            self,
            {"balancete", "--db", db, "--repeats", std::to_string(repeats), "--year", std::to_string(year)});
        std::cout << "\nExpense balance table, scale " << balanceScale
                  << ", December: set-based against the line-by-line queries\n"
                  << balance.output;
        if (!balance.started || balance.exitCode != 0) {
            std::cerr << "simce-bench balancete: the figures differ or the measurement failed\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace simce::bench
