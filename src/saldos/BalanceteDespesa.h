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
// The table comes from six set-based queries, whatever the number of lines: the entities' allocation
// records with their full keys, the allocation changes summed per record, the commitments, the
// settlements and the payments as they are (each read once, with no join), then the lines. The
// program adds every movement up under the full key of its allocation record (a settlement or payment
// through its commitment's record). Entities and dates are bound. Amounts are whole cents, so every
// figure and balance is exact.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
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
// The allocation records with their keys, then the four sources of movements, read in this order
// before the lines.
extern const std::array<std::string_view, 5> kConsultasMovimentos;

// The figures of the lines while the movement queries are read, and the table's rows built from
// the rows of the line query. Columns are read by position; the full key is the line query's eleven
// key columns, in the same order in the records query.
class QuadroEmMontagem {
  public:
    QuadroEmMontagem(const Date& dataIni, const Date& dataFim);
    // Not copied: it keeps pointers into its own maps (a move keeps them valid).
    QuadroEmMontagem(const QuadroEmMontagem&) = delete;
    QuadroEmMontagem& operator=(const QuadroEmMontagem&) = delete;
    QuadroEmMontagem(QuadroEmMontagem&&) = default;
    QuadroEmMontagem& operator=(QuadroEmMontagem&&) = default;
    // A row of the query `fonte` (an index into kConsultasMovimentos), read in their order.
    void somaMovimentos(std::size_t fonte, const db::Row& row);
    // The table's row of a row of the line query.
    LinhaBalancete linha(const db::Row& row) const;

  private:
    struct Registro {
        std::string chave;
        bool orcamentario = false;  // EXTRA = 'N'
    };
    // The figures added up per full key, made at the first line from those per record.
    const std::unordered_map<std::string, std::array<std::int64_t, kMedidas>>& porChave() const;

    std::string referencia_;
    Date dataIni_;
    Date dataFim_;
    std::unordered_map<std::int64_t, Registro> registros_;
    std::unordered_map<std::int64_t, std::array<std::int64_t, kMedidas>> porFicha_;
    // Each commitment's allocation record's figures in porFicha_ (node-based: they do not move).
    std::unordered_map<std::int64_t, std::array<std::int64_t, kMedidas>*> figurasDoEmpenho_;
    mutable std::optional<std::unordered_map<std::string, std::array<std::int64_t, kMedidas>>> porChave_;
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
