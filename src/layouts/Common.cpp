// SPDX-License-Identifier: Proprietary
#include "layouts/Common.h"

#include <algorithm>
#include <charconv>

#include "funcoes/Funcoes.h"

namespace simce::layouts {

// Returns the number without leading zeros, or nullopt for a blank, non-digit or over-long text.
std::optional<std::string> IntegerText(std::string_view text) {
    const std::string trimmed = Trim(text);
    // At most 18 digits, so any accepted value fits in a signed 64-bit integer.
    if (trimmed.empty() || trimmed.size() > 18) return std::nullopt;
    for (char c : trimmed)
        if (c < '0' || c > '9') return std::nullopt;
    const auto first = trimmed.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : trimmed.substr(first);
}

namespace {

// Only ASCII letters and digits count, whatever the locale; accented letters do not.
bool AsciiAlnum(char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

}  // namespace

namespace escrito {

// Returns the content of the quoted field CampoTexto would write at this width, without the
// quotes. Checks use this to judge a value as it will appear in the file.
std::string Texto(std::string_view value, int width) {
    std::string field = CampoTexto(value, width);
    return field.substr(1, field.size() - 2);  // always between two quotes
}

// True when width is at least 5 and the first five characters after leading spaces are all ASCII
// letters or digits. For example, "  AB12C" is true and "AB 12" is false.
bool ComecaComCinco(std::string_view value, int width) {
    if (width < 5) return false;
    const std::size_t inicio = std::min(value.find_first_not_of(' '), value.size());
    const std::string_view cinco = value.substr(inicio, 5);
    return cinco.size() == 5 &&
           std::all_of(cinco.begin(), cinco.end(), [](char ch) { return AsciiAlnum(ch); });
}

// A value whose first non-space character is an ASCII letter or digit is never empty, so the field
// need not be built. With width 0, or any other start, the written form decides.
bool TextoVazio(std::string_view value, int width) {
    if (width > 0) {
        const std::size_t inicio = value.find_first_not_of(' ');
        if (inicio != std::string_view::npos && AsciiAlnum(value[inicio])) return false;
    }
    return EstaVazio(Texto(value, width));
}

std::string Zeros(int width, std::string_view value) {
    // ZerosEsquerda keeps the first `width` characters of the cleaned value and puts zeros in front;
    // CampoTexto then drops what is not a SIM character.
    return Texto(SubTexto(Trim(LimpaTexto(value)), 1, width), width);
}

}  // namespace escrito

// A value starting with five alphanumerics is never flagged. Otherwise engine::VerificaTamanho
// judges the written form, and a finding gets the id suffix.
void VerificaTamanhoTexto(engine::LayoutContext& c, int coluna, std::string_view id, std::string_view value,
                          int width, std::string_view solucao, std::string_view idSufixo) {
    if (escrito::ComecaComCinco(value, width)) return;
    auto finding = engine::VerificaTamanho(coluna, id, escrito::Texto(value, width), solucao);
    if (!finding) return;
    finding->id += idSufixo;
    // The texts of VerificaTamanho for the value as read.
    finding->valor = TiraEspacos(value).empty()
                         ? std::string("CAMPO COM TAMANHO INVÁLIDO")
                         : "CAMPO COM TAMANHO INVÁLIDO. VALOR DO CAMPO: \"" + std::string(value) + "\" ";
    c.error(std::move(*finding));
}

// Returns the date as AAAAMMDD when it can be written. Otherwise it records a non-fatal error for
// the given column, with the date as displayed, and returns an empty field.
std::string DataEscrita(engine::LayoutContext& c, const Date& date, const CampoData& campo) {
    if (DataGravavel(date)) return DataAAAAMMDD(date);
    c.error({.coluna = campo.coluna,
             .id = campo.id,
             .erro = std::string(kDataInvalida),
             .valor = date.toDisplay(),
             .solucao = std::string(campo.solucao)});
    return {};
}

// Joins the ANO column and MES padded to two. For example, "2024" and "3" give "202403".
std::string MesDe(const db::Row& row) {
    const std::string ano = row.text("ANO");
    const std::string mes = ZerosEsquerda(2, row.text("MES"));
    if (ano.empty()) return ano + mes;  // no date: "00", as the field has always been
    int year = 0;
    const auto [end, ec] = std::from_chars(ano.data(), ano.data() + ano.size(), year);
    // The year must be all digits and between 1000 and 9999. Any other year, such as "24", gives
    // an empty field.
    if (ec != std::errc() || end != ano.data() + ano.size() || year < 1000 || year > 9999) return {};
    return ano + mes;
}

engine::Finding OrgaoNaoParametrizado(int coluna, std::string_view solucao) {
    return {.coluna = coluna,
            .id = "CÓDIGO DO ORGÃO",
            .erro = "O CÓDIGO DO ORGÃO PRECISA SER PARAMETRIZADO",
            .valor = std::string(kCampoVazio),
            .solucao = std::string(solucao)};
}

engine::Finding UnidadeNaoParametrizada(int coluna, std::string_view solucao) {
    return {.coluna = coluna,
            .id = "CÓDIGO DA UNIDADE ORÇAMENTÁRIA",
            .erro = "O CÓDIGO DA UNIDADE ORÇAMENTÁRIA PRECISA SER PARAMETRIZADO",
            .valor = std::string(kCampoVazio),
            .solucao = std::string(solucao)};
}

engine::Finding FonteNaoParametrizada(int coluna) {
    return {.coluna = coluna,
            .id = "ESPECIFICAÇÃO DA FONTE",
            .erro = "O CÓDIGO DA FONTE DE RECURSO PRECISA SER PARAMETRIZADO",
            .valor = std::string(kCampoVazio),
            .solucao = std::string(kSolucaoFonte)};
}

// A blank code is shown with the empty-field marker, and any other rejected code as "VALOR
// INVÁLIDO: " followed by the code.
engine::Finding UnidadeGestoraNaoParametrizada(int coluna, std::string_view ug) {
    return {.coluna = coluna,
            .id = "CÓDIGO DA UNIDADE GESTORA",
            .erro = "O CÓDIGO DA UNIDADE GESTORA PRECISA SER PARAMETRIZADO",
            .valor = EstaVazio(ug) ? std::string(kCampoVazio) : "VALOR INVÁLIDO: " + std::string(ug),
            .solucao = std::string(kSolucaoUnidadeGestora)};
}

// Digits only, not empty and not all zeros. For example, "0012" is valid, but "000" and "12-A" are
// not.
bool ChequeValido(std::string_view cheque) {
    return !cheque.empty() && cheque.find_first_not_of("0123456789") == std::string_view::npos &&
           cheque.find_first_not_of('0') != std::string_view::npos;
}

// 'C' for responsibility PR, 'G' for every other.
char LetraEntidadeBalancete(const engine::RunValues& values) {
    return values.responsabilidade == engine::Responsabilidade::PR ? 'C' : 'G';
}

// Month 1 takes every movement up to DATA_FIM, and any other month only the movements inside the
// month. Unlike fragments106, a reference of 0 gets the month range.
std::optional<std::string_view> FragmentoPeriodoPat(std::string_view name, const engine::RunValues& values) {
    if (name != "PERIODO_PAT") return std::nullopt;
    return values.referencia == 1 ? R"sql( AND (M.DATA_MOV <={DATA_FIM}) )sql"
                                  : R"sql( AND (M.DATA_MOV >={DATA_INI} AND M.DATA_MOV <={DATA_FIM}) )sql";
}

}  // namespace simce::layouts
