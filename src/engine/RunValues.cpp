// SPDX-License-Identifier: Proprietary
#include "engine/RunValues.h"

#include <stdexcept>

#include "funcoes/Funcoes.h"

namespace simce::engine {

std::string RunValues::mesTexto() const {
    // Reference 0 reads as month 1, so the text is "01"; month 7 gives "07".
    return PreencheZeros(std::to_string(mes()), 2);
}

std::string RunValues::entidadesTexto() const {
    std::string out;
    // A comma goes before every entry but the first. An empty list gives an empty string, which
    // ExpandQuery refuses for {ENTIDADES}.
    for (std::int64_t e : entidades) {
        if (!out.empty()) out += ',';
        out += std::to_string(e);
    }
    return out;
}

std::string RunValues::referenciaTexto() const {
    // Any index outside kReferenciaItens, -1 included, yields an empty text instead of throwing.
    if (referencia < 0 || referencia >= static_cast<int>(kReferenciaItens.size())) return {};
    return kReferenciaItens[static_cast<std::size_t>(referencia)];
}

void RunValues::setReferencia(int reference, int year) {
    // referencia must be stored before mes() is called, because mes() reads it. Example: reference
    // 0 gives month 1, day 1 to UltimoDiaMes(1, year), and periodo is the four-digit year followed
    // by "01".
    referencia = reference;
    const int month = mes();
    dataIni = Date{year, month, 1};
    dataFim = Date{year, month, UltimoDiaMes(month, year)};
    periodo = PreencheZeros(std::to_string(year), 4) + mesTexto();
}

namespace {

// How a bound value is written into the text so that the server knows its type wherever it stands
// (a bare "?" in a select list or an arithmetic expression has no type).
std::string markerFor(const db::Param& p) {
    // Null and text share the VARCHAR(255) cast. Each alternative of db::Param needs an overload
    // here, or std::visit does not compile.
    struct Visitor {
        std::string operator()(std::monostate) const { return "CAST(? AS VARCHAR(255))"; }
        std::string operator()(const std::string&) const { return "CAST(? AS VARCHAR(255))"; }
        std::string operator()(std::int64_t) const { return "CAST(? AS BIGINT)"; }
        std::string operator()(const Decimal&) const { return "CAST(? AS NUMERIC(18,4))"; }
        std::string operator()(double) const { return "CAST(? AS DOUBLE PRECISION)"; }
        std::string operator()(const Date&) const { return "CAST(? AS DATE)"; }
    };
    return std::visit(Visitor{}, p);
}

}  // namespace

namespace {

// depth is 0 for the query text and grows by one per nested fragment, so levels 0 to 4 expand and
// a fifth nested fragment throws.
void expandInto(BoundQuery& out, std::string_view text, const RunValues& values,
                const std::map<std::string, db::Param, std::less<>>& extra, QueryFragments fragments,
                int depth) {
    // A fragment naming itself would recurse for ever.
    if (depth > 4) throw std::logic_error("query fragments nested too deep");
    size_t pos = 0;
    while (pos < text.size()) {
        // There is no escape for a literal brace: every '{' opens a name. A '}' with no '{' before
        // it is copied as text.
        size_t open = text.find('{', pos);
        if (open == std::string_view::npos) {
            out.sql.append(text.substr(pos));
            break;
        }
        size_t close = text.find('}', open);
        if (close == std::string_view::npos) throw std::logic_error("unterminated run value in query");
        out.sql.append(text.substr(pos, open - pos));
        // The name is taken exactly as written between the braces, with no trimming, so "{
        // DATA_INI }" is an unknown name.
        std::string_view name = text.substr(open + 1, close - open - 1);
        auto bind = [&](db::Param p) {
            out.sql += markerFor(p);
            out.params.push_back(std::move(p));
        };
        if (name == "ENTIDADES") {
            if (values.entidades.empty()) throw std::logic_error("empty entity list");
            // The list is written into the text as digits and commas instead of bound, so one name
            // can stand for any number of values.
            out.sql += values.entidadesTexto();
        } else if (name == "DATA_INI") {
            bind(values.dataIni);
        } else if (name == "DATA_FIM") {
            bind(values.dataFim);
        } else if (name == "ORGAO_REC") {
            bind(values.orgaoRec);
        } else if (name == "UNIDADE_REC") {
            bind(values.unidadeRec);
        } else if (name == "MUNICIPIO") {
            // The leading "0" gives stoll at least one digit, so a code with no digits binds 0. A
            // code longer than an int64 can hold throws std::out_of_range.
            bind(static_cast<std::int64_t>(std::stoll("0" + SoNumeros(values.municipio))));
        } else if (auto fragment = fragments ? fragments(name, values) : std::nullopt) {
            expandInto(out, *fragment, values, extra, fragments, depth + 1);
        } else if (auto it = extra.find(name); it != extra.end()) {
            bind(it->second);
        } else {
            throw std::logic_error("unknown run value {" + std::string(name) + "} in query");
        }
        // The scan resumes just past the closing brace, so the text of a name is never copied.
        pos = close + 1;
    }
}

}  // namespace

BoundQuery ExpandQuery(std::string_view text, const RunValues& values,
                       const std::map<std::string, db::Param, std::less<>>& extra, QueryFragments fragments) {
    BoundQuery out;
    out.sql.reserve(text.size() + 64);
    expandInto(out, text, values, extra, fragments, 0);
    return out;
}

std::string DescribeParams(const std::vector<db::Param>& params) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "NULL"; }
        std::string operator()(const std::string& t) const { return "'" + t + "'"; }
        std::string operator()(std::int64_t n) const { return std::to_string(n); }
        std::string operator()(const Decimal& d) const { return d.toString(); }
        // Doubles are shown with two decimals, so the log can show a value rounded from the one
        // bound.
        std::string operator()(double d) const { return FormataValor(d, 2); }
        std::string operator()(const Date& d) const { return d.toSqlLiteral(); }
    };
    std::string out;
    for (const auto& p : params) {
        if (!out.empty()) out += ", ";
        out += std::visit(Visitor{}, p);
    }
    return out;
}

}  // namespace simce::engine
