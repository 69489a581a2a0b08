// SPDX-License-Identifier: Proprietary
// What a measured child process tells the benchmark about itself (on its standard output), and
// the medians the benchmark prints.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace simce::bench {

struct LayoutFigure {
    double seconds = 0;
    std::int64_t count = 0;  // run: records written; floor: rows fetched
};

struct ChildReport {
    std::string outcome;        // run: how the generation ended; floor: "floor"
    std::int64_t records = 0;   // run: records written; floor: rows fetched
    std::int64_t bytes = 0;     // run: bytes written
    std::int64_t queries = 0;   // queries opened
    std::int64_t findings = 0;  // run: findings logged
    double seconds = 0;         // the generation (or replay) alone, after the database is open
    std::map<int, LayoutFigure> layouts;
};

std::string FormatReport(const ChildReport& report);
// Throws std::runtime_error on a line it does not know.
ChildReport ParseReport(std::string_view text);

// The median (the mean of the two middle values for an even count); 0 for no values.
double Median(std::vector<double> values);

}  // namespace simce::bench
