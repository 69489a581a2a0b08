// SPDX-License-Identifier: Proprietary
#include "bench/Options.h"

#include <charconv>

namespace simce::bench {

namespace {

// Parses the entire text as a decimal int: "12" gives 12 and "-3" gives -3, while "", " 12",
// "12x", "+5" and a value too large for int all give nullopt.
std::optional<int> wholeNumber(const std::string& text) {
    int v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // All three tests are needed: ec rejects text without digits and out-of-range values, and ptr
    // rejects trailing characters such as the comma in "7,".
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

// Reads the words left to right, and each must begin with "--". A name in flags is a switch; a
// name in valued takes the next word as its value, even a word that begins with "--". When a
// valued option is repeated, the last value wins; a name in both sets counts as a flag.
Options::Options(const std::vector<std::string>& args, std::set<std::string> valued,
                 std::set<std::string> flags) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) throw UsageError("unexpected argument: " + arg);
        const std::string name = arg.substr(2);
        if (flags.count(name)) {
            flags_.insert(name);
        } else if (valued.count(name)) {
            if (i + 1 >= args.size()) throw UsageError("missing the value of " + arg);
            // The pre-increment steps past the value, so it is never parsed as an option.
            values_[name] = args[++i];
        } else {
            throw UsageError("unknown option: " + arg);
        }
    }
}

std::optional<std::string> Options::value(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Options::required(const std::string& name) const {
    auto v = value(name);
    if (!v) throw UsageError("--" + name + " is required");
    return *v;
}

// An absent option yields the fallback, which is not range-checked, or a "required" error; a
// present one must parse completely and lie in [low, high], both ends included, so "--repeats 0"
// with low 1 throws.
int Options::number(const std::string& name, int low, int high, std::optional<int> fallback) const {
    auto v = value(name);
    if (!v) {
        if (fallback) return *fallback;
        throw UsageError("--" + name + " is required");
    }
    auto n = wholeNumber(*v);
    if (!n || *n < low || *n > high)
        throw UsageError("--" + name + " must be a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high));
    return *n;
}

// Splits on every comma and range-checks each item; duplicates are kept in their order. An empty
// item throws, so "", "1,,2" and "1," are all rejected.
std::vector<int> NumberList(const std::string& text, int low, int high) {
    std::vector<int> out;
    std::size_t start = 0;
    // The <= lets a trailing comma yield a final empty item: for "1," the first pass takes "1",
    // start becomes 2 == size, and the empty item then throws instead of being dropped.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        auto n = wholeNumber(item);
        if (!n || *n < low || *n > high)
            throw UsageError("\"" + item + "\" is not a number from " + std::to_string(low) + " to " +
                             std::to_string(high));
        out.push_back(*n);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

}  // namespace simce::bench
