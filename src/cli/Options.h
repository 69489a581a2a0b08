// SPDX-License-Identifier: Proprietary
// A small parser for "--name value" and "--flag" options.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace simce::cli {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Options {
  public:
    // `valued` are the options that take a value, `flags` those that do not. Anything else, a
    // repeated option or a missing value is a UsageError. Words that are not options are positional.
    Options(const std::vector<std::string>& args, const std::set<std::string>& valued,
            const std::set<std::string>& flags);

    std::optional<std::string> value(const std::string& name) const;
    bool flag(const std::string& name) const { return flags_.count(name) > 0; }
    const std::vector<std::string>& positional() const { return positional_; }

  private:
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
    std::vector<std::string> positional_;
};

// Splits "a,b,c" (blanks around items ignored, empty items dropped).
std::vector<std::string> SplitList(const std::string& text);

}  // namespace simce::cli
