// SPDX-License-Identifier: Proprietary
#include "bench/Report.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace simce::bench {

std::string FormatReport(const ChildReport& r) {
    std::ostringstream out;
    // Nine significant digits for the seconds written below. The integers are not affected.
    out.precision(9);
    out << "outcome " << r.outcome << '\n'
        << "records " << r.records << '\n'
        << "bytes " << r.bytes << '\n'
        << "queries " << r.queries << '\n'
        << "findings " << r.findings << '\n'
        << "seconds " << r.seconds << '\n';
    // One line per layout, in ascending code order because layouts is a std::map, as "layout
    // <code> <seconds> <count>".
    for (const auto& [code, figure] : r.layouts)
        out << "layout " << code << ' ' << figure.seconds << ' ' << figure.count << '\n';
    return out.str();
}

// Blank lines are skipped. A repeated scalar key keeps its last value, while layout lines for the
// same code add up: "layout 3 1.5 10" and "layout 3 0.5 2" give 2 seconds and 12 for code 3.
ChildReport ParseReport(std::string_view text) {
    ChildReport r;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string key;
        words >> key;
        bool ok = true;
        if (key == "outcome") {
            ok = static_cast<bool>(words >> r.outcome);
        } else if (key == "records") {
            ok = static_cast<bool>(words >> r.records);
        } else if (key == "bytes") {
            ok = static_cast<bool>(words >> r.bytes);
        } else if (key == "queries") {
            ok = static_cast<bool>(words >> r.queries);
        } else if (key == "findings") {
            ok = static_cast<bool>(words >> r.findings);
        } else if (key == "seconds") {
            ok = static_cast<bool>(words >> r.seconds);
        } else if (key == "layout") {
            int code = 0;
            LayoutFigure f;
            ok = static_cast<bool>(words >> code >> f.seconds >> f.count);
            LayoutFigure& sum = r.layouts[code];
            sum.seconds += f.seconds;
            sum.count += f.count;
        } else {
            ok = false;
        }
        if (!ok) throw std::runtime_error("unexpected line in the report of a measured process: " + line);
    }
    return r;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // {3, 1, 2} sorts to 1, 2, 3 and gives the middle value, 2. {4, 1, 3, 2} sorts to 1, 2, 3, 4
    // and gives (2 + 3) / 2 = 2.5.
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace simce::bench
