// SPDX-License-Identifier: Proprietary
// "--name value" options and "--flag" switches of simce-bench.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace simce::bench {

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Options {
  public:
    // Throws UsageError for an unknown option, a value missing or a stray word.
    Options(const std::vector<std::string>& args, std::set<std::string> valued,
            std::set<std::string> flags = {});

    std::optional<std::string> value(const std::string& name) const;
    std::string required(const std::string& name) const;
    // A whole number between low and high; `fallback` when the option is absent.
    int number(const std::string& name, int low, int high, std::optional<int> fallback = std::nullopt) const;
    bool flag(const std::string& name) const { return flags_.count(name) != 0; }

  private:
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
};

// "1,10,30" -> {1, 10, 30}; every item between low and high.
std::vector<int> NumberList(const std::string& text, int low, int high);

}  // namespace simce::bench
