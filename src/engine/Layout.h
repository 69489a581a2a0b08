// SPDX-License-Identifier: Proprietary
// A layout is a value: its code, its query, its empty-result rule and what turns one row into a
// record and its findings. The engine owns the common sequence (gate, query, empty rule, records and
// checks, cover-letter row, finish).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "db/Database.h"
#include "engine/RecordWriter.h"
#include "engine/RunValues.h"

namespace simce::engine {

class LayoutContext;

enum class EmptyRule {
    NoFile,     // status "3": the empty file is removed
    Mandatory,  // the "ARQUIVO OBRIGATÓRIO" finding with the layout's solution; status "0"
    Custom,     // the layout's onEmpty decides
};

struct Layout {
    int code = 0;
    // Query text with named run values ({ENTIDADES}, {DATA_INI}, ...). Ignored when queryFor is set.
    std::string_view query{};
    // Chooses the query text (from constants) when it depends on the run, e.g. on the reference.
    std::string_view (*queryFor)(const RunValues&) = nullptr;
    EmptyRule empty = EmptyRule::NoFile;
    std::string_view mandatorySolucao{};        // for EmptyRule::Mandatory
    void (*onEmpty)(LayoutContext&) = nullptr;  // for EmptyRule::Custom
    // Once before the first row (prepare lookups); may be null.
    void (*start)(LayoutContext&) = nullptr;
    // One result row: build the record(s) and log the row's findings.
    void (*row)(LayoutContext&, const db::Row&) = nullptr;
    // After the last row: the cover-letter rows. Null means ESCREVE_OFICIO(1, 0, "").
    void (*finish)(LayoutContext&) = nullptr;
};

// The layouts a run may call, by code.
using LayoutSet = std::map<int, const Layout*>;

// The manager of a unit as CarregaGestor finds it (all empty when the unit has none).
struct Gestor {
    std::string cpf, nome, ingresso, vinculo, nomeacao;
};

// The payroll types of 612's sums, in the order of folha612[1] to folha612[9].
inline constexpr std::array<std::string_view, 9> kTiposFolha612 = {"AN", "AC", "AD", "IN", "IC",
                                                                   "ID", "PN", "PC", "PD"};

// The index in folha612 of a payroll type (1 to 9), or -1 for a text that is none of the nine
// (compared exactly: "an" and " AN" are not payroll types).
constexpr int IndiceTipoFolha612(std::string_view tipo) {
    for (std::size_t i = 0; i < kTiposFolha612.size(); ++i)
        if (kTiposFolha612[i] == tipo) return static_cast<int>(i) + 1;
    return -1;
}

// Totals that one layout leaves for another in the same run; reset at the start of every run.
struct CrossFileTotals {
    bool has301 = false;
    double receitaMes301 = 0;  // 301's month revenue, checked by 401
    // Set when 612 read settlements in this run; without them the ten sums stay at zero.
    bool has612 = false;
    // 612's payroll sums, checked by 958: [0] over every payroll type, [1..9] per type in the order
    // of kTiposFolha612. Whole cents: each is the exact sum of the amounts 612 wrote.
    std::array<double, 10> folha612{};
};

class GenerationRun;

// What a layout's functions see while the layout runs.
class LayoutContext {
  public:
    const RunValues& values() const;
    std::string_view code() const;
    std::string_view description() const;
    std::string_view fileName() const;

    // Starts a new record with the common fields: layout code and municipality (text 3 each) and,
    // for record(), the exercise year followed by "00".
    Record& record();
    Record& recordWithoutYear();
    // Starts a record with the layout code alone, for records that carry neither municipality nor
    // exercise.
    Record& recordCodeOnly();
    // Writes the current record now. A record still open when the row function returns is written
    // then. Findings logged while building a record carry that record's line.
    void emit();

    // ESCREVE_ERRO followed by StatusArquivo "0"; fatal() also stops the run after this file.
    void error(int colunaArq, std::string_view id, std::string_view erro, std::string_view valorCampo,
               std::string_view solucao);
    void fatal(int colunaArq, std::string_view id, std::string_view erro, std::string_view valorCampo,
               std::string_view solucao);
    // A warning finding: does not count as an error and leaves the file's status alone.
    void warning(int colunaArq, std::string_view id, std::string_view erro, std::string_view valorCampo,
                 std::string_view solucao);
    // VerificaTamanho: an error when the value without spaces is shorter than 5 characters.
    void verificaTamanho(int colunaArq, std::string_view id, std::string_view value,
                         std::string_view solucao);

    // ESCREVE_OFICIO(ORDEM, VALOR, OBS) for the current file.
    void oficio(int ordem, double valor, std::string_view obs);

    // The three running totals and the record sequence (0 and 1 when reading starts).
    double& total(int index);
    int& sequence();
    long recordsRead() const;

    // CarregaGestor: the first manager of a unit code, looked up once per code and run.
    const Gestor& gestor(std::string_view codlo);

    CrossFileTotals& crossFile();

    // For layouts that need a query of their own: the run's connection and read transaction. Prepare
    // statements in start() and keep them in the layout's scratch state.
    db::Database& database();
    db::Transaction& transaction();
    // Scratch state of the current layout, destroyed when the layout ends.
    template <class T>
    T& scratch() {
        if (!scratch_) scratch_ = std::make_shared<T>();
        return *std::static_pointer_cast<T>(scratch_);
    }

  private:
    friend class GenerationRun;
    explicit LayoutContext(GenerationRun& run) : run_(run) {}
    GenerationRun& run_;
    std::shared_ptr<void> scratch_;
};

}  // namespace simce::engine
