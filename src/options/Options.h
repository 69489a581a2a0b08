// SPDX-License-Identifier: Proprietary
// The command-line options of every program of the project (simce and its verbs, simce-relatorios,
// simce-bench): "--name value", "--name=value", "--flag" and positional words. Plain C++, so that
// each front end, the development database and the benchmark share one set of rules and texts.
#pragma once

#include <charconv>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace simce::options {

// A command line that breaks the rules; the program prints the text and its usage, and exits 64.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The exit status of a usage error.
inline constexpr int kExitUsage = 64;

class Options {
  public:
    // `valued` are the options that take a value, `flags` those that do not. An unknown option, a
    // repeated one, a missing value, a value given to a flag, or more than `positionalLimit` words
    // that are not options is a UsageError. A value may start with "--" ("--saida --zip" gives the
    // folder "--zip"): the option before it asked for a value.
    Options(const std::vector<std::string>& args, const std::set<std::string>& valued,
            const std::set<std::string>& flags = {}, std::size_t positionalLimit = 0);

    std::optional<std::string> value(const std::string& name) const;
    bool flag(const std::string& name) const { return flags_.count(name) > 0; }
    const std::vector<std::string>& positional() const { return positional_; }

    // The value of an option that must be given.
    std::string required(const std::string& name) const;
    // A whole number from low to high (digits only); `fallback` when the option is absent.
    int number(const std::string& name, int low, int high, std::optional<int> fallback = std::nullopt) const;

  private:
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
    std::vector<std::string> positional_;
};

// A whole number written with digits only (no sign, no blanks) that fits T; nothing otherwise.
template <typename T>
std::optional<T> WholeNumber(std::string_view text) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Splits "a,b,c": blanks around items are ignored and empty items dropped.
std::vector<std::string> SplitList(std::string_view text);

// "1,10,30" -> {1, 10, 30}: every item a whole number from low to high, none empty.
std::vector<int> NumberList(std::string_view text, int low, int high);

}  // namespace simce::options
