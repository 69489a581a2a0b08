// SPDX-License-Identifier: Proprietary
// The expense balance table: for every budget line of the chosen entities its allocation, the twenty
// movement figures of the reference month and of the exercise up to the month's end, and the two
// balances derived from them. The court's expense balance file (302) is written from it.
//
// A budget line is one combination of organ, unit, entity, function, subfunction, programme,
// project/activity, action, economic category, source group and source specification over the
// budget allocation records (DESDIS, EXTRA = 'N') whose category and project/activity are
// registered. Every movement counts for the line of its own allocation record's full key, so lines
// that differ only in organ, unit or source never share a figure.
//
// The table comes from five set-based queries, whatever the number of lines: the lines, then one
// per source of movements (allocation changes, commitments, settlements, payments), each grouped by
// the full key and summing every figure of that source with conditional sums. Entities and dates are
// bound. Amounts are whole cents, so every figure and balance is exact.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/Database.h"
#include "funcoes/Date.h"

namespace simce::saldos {

// The twenty movement figures, in the order of the table's columns. Annulments, reallocations out
// and reversals are stored negative in the database and kept here as positive magnitudes.
enum Medida : std::size_t {
    SuplementadoMes,      // VLRSUPLEMENTADO_MES
    Suplementado,         // VLRSUPLEMENTADO
    AnulacaoDotacaoMes,   // VLRANULACAODOTAC_MES
    AnulacaoDotacao,      // VLRANULACAODOTAC
    SubtraidoMes,         // VLRSUBTRAIDO_MES
    Subtraido,            // VLRSUBTRAIDO
    AcrescimoMes,         // VLRACRESCIMO_MES
    Acrescimo,            // VLRACRESCIMO
    EmpenhoMes,           // VLREMPENHO_MES
    Empenho,              // VLREMPENHO
    AnulacaoEmpenhoMes,   // VLRANULACAOEMP_MES
    AnulacaoEmpenho,      // VLRANULACAOEMP
    LiquidadoMes,         // VLRLIQ_MES
    Liquidado,            // VLRLIQ
    EstornoLiquidadoMes,  // VLRESTORNOLIQ_MES
    EstornoLiquidado,     // VLRESTORNOLIQ
    PagoMes,              // VLRPAGO_MES
    Pago,                 // VLRPAGO
    EstornoPagoMes,       // VLRESTORNOPAG_MES
    EstornoPago,          // VLRESTORNOPAG
    kMedidas
};

// One row of the table. Codes are the texts of the budget line as the database gives them (a null
// code reads as empty).
struct LinhaBalancete {
    std::string orgao;
    std::string unidade;
    std::int64_t empresa = 0;
    std::string funcao;
    std::string subfuncao;
    std::string programa;
    std::string projtip;   // first character of the project/activity code (its type)
    std::string projativ;  // characters 2 to 4 of the project/activity code (its number)
    std::string acao;
    std::string catec;
    std::string referencia;  // yyyymm of the reference month
    std::string tipo = "C";
    std::string grupoFonte;  // "1" or "2"
    std::string especFonte;  // court code of the source

    std::int64_t orcamento = 0;  // VLRORCAMENTO, the initial allocation
    std::array<std::int64_t, kMedidas> medidas{};

    // VLRSALDODOTAC: allocation + supplemented + reallocated in - annulled - reallocated out, to date.
    std::int64_t saldoDotacao() const;
    // VLREMPPAGAR: (committed - annulled commitments) - (paid - reversed payments), to date.
    std::int64_t empenhadoAPagar() const;
    // The 23 amounts of the table, VLRORCAMENTO to VLRESTORNOPAG, in the table's column order (the
    // two balances in their places), in cents.
    std::array<std::int64_t, 23> valores() const;

    bool operator==(const LinhaBalancete&) const = default;
};

// The query texts, with the named values {ENTIDADES}, {DATA_INI} and {DATA_FIM}. The lines come in
// the table's order: organ, unit, entity, function, subfunction, programme, project/activity,
// action, economic category, then source group and specification.
extern const std::string_view kConsultaLinhas;
// The four sources of movements, each grouped by the line's full key.
extern const std::array<std::string_view, 4> kConsultasMovimentos;

// The figures of the lines while the movement queries are read, and the table's rows built from
// the rows of the line query. The columns are read by position: the full key first (the line
// query's eleven key columns, in the same order in every query), then the sums.
class QuadroEmMontagem {
  public:
    explicit QuadroEmMontagem(const Date& dataIni);
    // A row of the movement query `fonte` (an index into kConsultasMovimentos).
    void somaMovimentos(std::size_t fonte, const db::Row& row);
    // The table's row of a row of the line query.
    LinhaBalancete linha(const db::Row& row) const;

  private:
    std::string referencia_;
    std::unordered_map<std::string, std::array<std::int64_t, kMedidas>> movimentos_;
};

// A query of the table ready to prepare: "?" markers and the values to bind in order.
struct ConsultaLigada {
    std::string sql;
    std::vector<db::Param> params;
};

// One of the texts above with the entities and the two dates bound.
ConsultaLigada Liga(std::string_view texto, const std::vector<std::int64_t>& entidades, const Date& dataIni,
                    const Date& dataFim);

// The whole table of the entities for the month from dataIni to dataFim, in the table's order, read in
// the given transaction. No entity gives no line.
std::vector<LinhaBalancete> GeraQuadro(db::Database& database, db::Transaction& transaction,
                                       const std::vector<std::int64_t>& entidades, const Date& dataIni,
                                       const Date& dataFim);

}  // namespace simce::saldos
