// SPDX-License-Identifier: Proprietary
#include "options/Options.h"

namespace simce::options {

namespace {

// The text of an inclusive range for the messages: range(1, 12) gives "1 a 12".
std::string range(int low, int high) {
    return std::to_string(low) + " a " + std::to_string(high);
}

// Space and every control character count as blank. The cast to unsigned char keeps bytes above
// 127, such as those of UTF-8 letters, from counting as blank, since a plain char would make them
// negative.
bool blank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

Options::Options(const std::vector<std::string>& args, const std::set<std::string>& valued,
                 const std::set<std::string>& flags, std::size_t positionalLimit) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only a word that starts with "--" is an option, so "-x" and a lone "-" are positional. A
        // bare "--" gives an empty name, which is unknown unless one of the sets holds it.
        if (arg.rfind("--", 0) != 0) {
            if (positional_.size() >= positionalLimit) throw UsageError("argumento inesperado: " + arg);
            positional_.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2);
        std::optional<std::string> inlineValue;
        // The split is at the first '=': "--saida=a=b" gives the name "saida" and the value "a=b",
        // and "--saida=" gives an empty value.
        if (auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // A name in both sets is treated as valued, because this test comes first.
        if (valued.count(name)) {
            if (values_.count(name)) throw UsageError("opção repetida: --" + name);
            if (inlineValue) {
                values_[name] = *inlineValue;
            } else {
                if (i + 1 >= args.size()) throw UsageError("falta o valor de --" + name);
                // The next word is taken whatever it is, even one that starts with "--". The ++i
                // makes the loop skip it.
                values_[name] = args[++i];
            }
        } else if (flags.count(name)) {
            // "--flag=" is refused as well, since an empty inline value is still a value.
            if (inlineValue) throw UsageError("a opção --" + name + " não recebe valor");
            if (flags_.count(name)) throw UsageError("opção repetida: --" + name);
            flags_.insert(name);
        } else {
            throw UsageError("opção desconhecida: --" + name);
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
    if (!v) throw UsageError("falta a opção --" + name);
    return *v;
}

// An absent option gives `fallback`, or a UsageError when there is none. A given value must be
// digits only and lie within low..high. With 1..12, "07" gives 7, while "-1", " 7", "7x" and "13"
// all fail.
int Options::number(const std::string& name, int low, int high, std::optional<int> fallback) const {
    auto v = value(name);
    if (!v) {
        if (fallback) return *fallback;
        throw UsageError("falta a opção --" + name);
    }
    auto n = WholeNumber<int>(*v);
    if (!n || *n < low || *n > high)
        throw UsageError("--" + name + " deve ser um número inteiro de " + range(low, high));
    return *n;
}

std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The `<=` runs the loop once more after a trailing comma, and that empty item is dropped. An
    // empty text runs once and gives {}, and " a ,, b," gives {"a", "b"}.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        std::string_view item = text.substr(start, comma - start);
        while (!item.empty() && blank(item.front()))
            item.remove_prefix(1);
        while (!item.empty() && blank(item.back()))
            item.remove_suffix(1);
        if (!item.empty()) out.emplace_back(item);
        start = comma + 1;
    }
    return out;
}

std::vector<int> NumberList(std::string_view text, int low, int high) {
    std::vector<int> out;
    std::size_t start = 0;
    // Unlike SplitList, this trims no blanks and skips no items. An empty text, "1,,2", "1," and
    // "1, 2" all fail, because WholeNumber rejects an empty item and one that starts with a blank.
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view item =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        auto n = WholeNumber<int>(item);
        if (!n || *n < low || *n > high)
            throw UsageError("\"" + std::string(item) + "\" não é um número inteiro de " + range(low, high));
        out.push_back(*n);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

}  // namespace simce::options
