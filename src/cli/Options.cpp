// SPDX-License-Identifier: Proprietary
#include "cli/Options.h"

#include "funcoes/Funcoes.h"

namespace simce::cli {

// Arguments are parsed in one pass. Words not starting with "--" are positional, and
// "--name=value" carries its value inline.
Options::Options(const std::vector<std::string>& args, const std::set<std::string>& valued,
                 const std::set<std::string>& flags) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            positional_.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2);
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so "--saida=a=b" gives the name "saida" and the value "a=b".
        if (auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (valued.count(name)) {
            if (values_.count(name)) throw UsageError("opção repetida: --" + name);
            if (inlineValue) {
                values_[name] = *inlineValue;
            } else {
                // The next word becomes the value even when it starts with "--".
                if (i + 1 >= args.size()) throw UsageError("falta o valor de --" + name);
                values_[name] = args[++i];
            }
        } else if (flags.count(name) && !inlineValue) {
            if (flags_.count(name)) throw UsageError("opção repetida: --" + name);
            flags_.insert(name);
        } else {
            throw UsageError("opção desconhecida: " + arg);
        }
    }
}

std::optional<std::string> Options::value(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// The loop runs while start <= size, so a trailing comma yields one last empty item, which is
// dropped. An empty text gives an empty list. Example: " BAS, ,ORC," gives {"BAS", "ORC"}.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string item = Trim(text.substr(start, comma - start));
        if (!item.empty()) out.push_back(item);
        start = comma + 1;
    }
    return out;
}

}  // namespace simce::cli
