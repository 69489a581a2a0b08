// SPDX-License-Identifier: Proprietary
// What the layout families share: small text helpers, the checks several layouts make, and the texts
// of their findings, each defined once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Layout.h"
#include "funcoes/Date.h"

namespace simce::layouts {

// The integer value of a code in decimal ("0012" -> "12"), or nothing when the trimmed text is not
// made of digits only (an empty text included).
std::optional<std::string> IntegerText(std::string_view text);

// The value of a finding about a field left empty.
inline constexpr std::string_view kCampoVazio = "CAMPO VAZIO";

// Where the user maps the accounting codes to the court's codes.
inline constexpr std::string_view kSolucaoOrgao = "INFORME NO MENU RELACIONAMENTOS > ORGÃOS ";
inline constexpr std::string_view kSolucaoUnidade = "INFORME NO MENU RELACIONAMENTOS > UNIDADE ORÇAMENTÁRIA ";
inline constexpr std::string_view kSolucaoUnidadeGestora =
    "INFORME NO MENU RELACIONAMENTOS > UNIDADE GESTORA ";
inline constexpr std::string_view kSolucaoContaBancaria = "INFORME NO MENU RELACIONAMENTOS > CONTA BANCARIA";
inline constexpr std::string_view kSolucaoFonte = "INFORME NO MENU RELACIONAMENTOS > FONTE DE RECURSO ";

// An organ, a budget unit or a source of funds without its court code. The caller logs the finding
// as an error or, where nothing can run after it, as fatal.
engine::Finding OrgaoNaoParametrizado(int coluna, std::string_view solucao = kSolucaoOrgao);
engine::Finding UnidadeNaoParametrizada(int coluna, std::string_view solucao = kSolucaoUnidade);
engine::Finding FonteNaoParametrizada(int coluna);
// A managing-unit code that is blank or not a number.
engine::Finding UnidadeGestoraNaoParametrizada(int coluna, std::string_view ug);

// ---- checks on the value as written ----
//
// A check of emptiness or size judges what the record builder writes, not the value as read: the
// field functions drop characters (symbols, hyphens, letters of a digits field), and a value made
// only of them reaches the file as blanks or filler, however full it looked.
namespace escrito {
// A "text n" field (CampoTexto) without its quotes: `width` blanks when nothing of the value is kept.
std::string Texto(std::string_view value, int width);
// What of the value reaches a "zeros n, then text n" field, before the zero fill: blank when the
// field would hold filler only.
std::string Zeros(int width, std::string_view value);
// EstaVazio(Texto(value, width)), without building the field when the value's first character other
// than a space is a letter or digit: the field always keeps it.
bool TextoVazio(std::string_view value, int width);
// Whether the value begins, after its spaces, with five letters or digits and the field holds five
// characters: its "text n" field then begins with them, long enough for VerificaTamanho.
bool ComecaComCinco(std::string_view value, int width);
}  // namespace escrito

// VerificaTamanho of a value written as "text n": the characters that reach the field decide. The
// finding keeps its texts and names the value as read, which is what the user finds in the
// registration ("CAMPO COM TAMANHO INVÁLIDO" alone when that value is blank).
// The finding's id is `id` followed by `idSufixo`, joined only when there is a finding.
void VerificaTamanhoTexto(engine::LayoutContext& c, int coluna, std::string_view id, std::string_view value,
                          int width, std::string_view solucao, std::string_view idSufixo = {});

// ---- dates ----

// The finding of a date that cannot be written.
inline constexpr std::string_view kDataInvalida = "DATA INVÁLIDA: O ANO PRECISA ESTAR ENTRE 1000 E 9999";

// Where a date field is and where the user corrects it.
struct CampoData {
    int coluna = 0;
    std::string id;
    std::string_view solucao;
};

// The text of a date field: DataAAAAMMDD, or an empty field and an error finding (valor: the date as
// read) when the date is not DataGravavel. A date written twice in a record is converted once, so
// that it gives one finding.
std::string DataEscrita(engine::LayoutContext& c, const Date& date, const CampoData& campo);

// The month field of a date selected as ANO and MES: the year bare immediately followed by the month
// as zeros 2 (six digits). Empty when ANO holds a year outside 1000-9999: the date it comes from
// gives the finding where that date is written, and for the dates of the run's period it cannot
// happen.
std::string MesDe(const db::Row& row);

// A cheque number identifies a payment when it is made of digits and is not zero. Judged on the text,
// so that a number of any length counts.
bool ChequeValido(std::string_view cheque);

// The entity letter of the balance files: "C" when the sender is the prefeitura, "G" otherwise.
char LetraEntidadeBalancete(const engine::RunValues& values);

// The date condition of the asset files ({PERIODO_PAT}): every movement up to the end of January for
// reference 01, the movements of the month otherwise. For Layout::fragments.
std::optional<std::string_view> FragmentoPeriodoPat(std::string_view name, const engine::RunValues& values);

}  // namespace simce::layouts
