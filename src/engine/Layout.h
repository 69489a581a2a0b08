// SPDX-License-Identifier: Proprietary
// A layout is a value: its code, its query, its empty-result rule and what turns one row into a
// record and its findings. The engine owns the common sequence (gate, query, empty rule, records and
// checks, cover-letter row, finish).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"
#include "engine/RecordWriter.h"
#include "engine/RunStore.h"
#include "engine/RunValues.h"
#include "engine/ValidationLog.h"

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
    // Query fragments of the layout's own, by name (a date condition chosen by the reference); their
    // text may hold named run values in turn.
    QueryFragments fragments = nullptr;
    EmptyRule empty = EmptyRule::NoFile;
    std::string_view mandatorySolucao{};        // for EmptyRule::Mandatory
    void (*onEmpty)(LayoutContext&) = nullptr;  // for EmptyRule::Custom
    // Once before the first row (prepare lookups); may be null.
    void (*start)(LayoutContext&) = nullptr;
    // One result row: build the record(s) and log the row's findings.
    void (*row)(LayoutContext&, const db::Row&) = nullptr;
    // After the last row: the cover-letter rows. Null means one row (order 1, amount 0, no remark).
    void (*finish)(LayoutContext&) = nullptr;
};

// A layout's query for a run: its text (chosen by queryFor where set) with the run values and the
// layout's fragments expanded.
BoundQuery LayoutQuery(const Layout& layout, const RunValues& values);

// The layouts a run may call, by code.
using LayoutSet = std::map<int, const Layout*>;

// The finding of a mandatory file that found nothing.
inline constexpr std::string_view kArquivoObrigatorioId = "ARQUIVO OBRIGATÓRIO";
inline constexpr std::string_view kArquivoObrigatorioErro =
    "ARQUIVO OBRIGATÓRIO E NÃO ESTA PRESENTE NESTA GERAÇÃO.";
inline constexpr std::string_view kArquivoObrigatorioValor = "SEM REGISTRO";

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
    // Findings logged after this show no line: for checks of the file as a whole, made once every
    // record is written. An open record is written first, and findings already logged keep theirs.
    void clearLastLine();

    // An error finding; the file's status becomes "0". fatal() also stops the run after this file.
    void error(Finding finding);
    void fatal(Finding finding);
    // A warning finding: does not count as an error and leaves the file's status alone.
    void warning(Finding finding);

    // A cover-letter row of the current file (ESCREVE_OFICIO).
    void oficio(int ordem, double valor, std::string_view obs);

    // The three running totals and the record sequence (0 and 1 when reading starts).
    double& total(int index);
    int& sequence();
    long recordsRead() const;

    // An entry of the run's store, kept until the run ends: totals one file leaves for another,
    // lookups read once per run.
    template <class T>
    T& store() {
        return runStore().get<T>();
    }
    // An entry of the current file's store, dropped when the file ends.
    template <class T>
    T& scratch() {
        return fileStore().get<T>();
    }

    // A query of the layout's own on the run's read transaction, shown in the SQL log like the
    // layout's main query. Prepare statements in start() and keep them in scratch().
    db::Cursor open(db::Statement& statement, const std::vector<db::Param>& params);
    db::Database& database();

  private:
    friend class GenerationRun;
    explicit LayoutContext(GenerationRun& run) : run_(run) {}
    RunStore& runStore();
    RunStore& fileStore();
    GenerationRun& run_;
};

}  // namespace simce::engine
