// SPDX-License-Identifier: Proprietary
// The findings of a run (ESCREVE_ERRO, VerificaTamanho), their counters, filters and sorting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datapacket/DataPacket.h"
#include "platform/Platform.h"

namespace simce::engine {

inline constexpr std::string_view kStatusErro = "ERRO";
inline constexpr std::string_view kStatusAdvertencia = "ADVERTENCIA";

// One finding of a record or of a file, as a layout states it. Call sites name the fields:
//   c.error({.coluna = 5, .id = "CÓDIGO DO ORGÃO", .erro = ..., .valor = kCampoVazio, .solucao = ...});
struct Finding {
    int coluna = 0;       // the field's number in the record; 0 for the file as a whole
    std::string id;       // the field or item
    std::string erro;     // what is wrong
    std::string valor;    // the value found, or the kind of problem ("CAMPO VAZIO")
    std::string solucao;  // what to do, and where
};

struct LogRow {
    int seq = 0;           // SEQ, the layout's finding number (ColunaARQ)
    std::string status;    // "ERRO" or "ADVERTENCIA"
    std::string tipo;      // code + " - " + description
    std::string id;        // label of the field or item
    std::string erro;      // the message
    std::string solucao;   // what to do and where
    std::string corrigir;  // the current value or the kind of problem
    std::string linha;     // the record line the finding belongs to
};

// A logged finding as the log keeps it: views of texts the log owns, valid until the log is cleared,
// reset or destroyed.
struct LogRowView {
    int seq = 0;
    std::string_view status, tipo, id, erro, solucao, corrigir, linha;
    LogRow toRow() const;
};

// Findings kept compactly: every distinct text once (the status, the file, the field and its messages
// repeat across findings, and findings of one record share its line), in blocks that never move, and
// per finding its number and the indexes of its seven texts.
class LogTable {
  public:
    LogTable() = default;
    LogTable(LogTable&&) noexcept = default;
    LogTable& operator=(LogTable&&) noexcept = default;
    LogTable(const LogTable&) = delete;
    LogTable& operator=(const LogTable&) = delete;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    LogRowView operator[](std::size_t index) const;
    void push_back(const LogRow& row);
    void push_back(const LogRowView& row);
    void clear();
    std::vector<LogRow> toRows() const;

    // What the table holds on the heap, from its containers' capacities: its blocks of text, the
    // text index, the lookup slots and the findings.
    std::size_t bytesHeld() const;

    class const_iterator {
      public:
        using value_type = LogRowView;
        using difference_type = std::ptrdiff_t;
        const_iterator(const LogTable* table, std::size_t index) : table_(table), index_(index) {}
        LogRowView operator*() const { return (*table_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

      private:
        const LogTable* table_;
        std::size_t index_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

  private:
    struct Text {
        const char* data;
        std::uint32_t size;
        std::uint32_t hash;
    };
    struct Entry {
        std::int32_t seq;
        std::uint32_t text[7];  // status, tipo, id, erro, solucao, corrigir, linha
    };
    std::uint32_t intern(std::string_view text);
    std::string_view textAt(std::uint32_t index) const {
        const Text& t = texts_[index];
        return {t.data, t.size};
    }
    const char* store(std::string_view text);
    void growSlots();

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockBytes_ = 0;  // allocated in blocks_
    char* free_ = nullptr;        // the unused end of the current block
    std::size_t freeSize_ = 0;
    std::vector<Text> texts_;
    std::vector<std::uint32_t> slots_;  // open addressing: 0 empty, else text index + 1
    std::vector<Entry> entries_;
};

// Field sizes of the log (in characters); longer texts are cut.
struct LogFieldSizes {
    static constexpr int status = 11, tipo = 60, id = 60, erro = 256, solucao = 256, corrigir = 256;
};

class ValidationLog {
  public:
    static constexpr std::size_t kMaxFilesWithFindings = 600;

    void reset();

    enum class Kind { Erro, Advertencia };

    // Logs a finding of a file (`tipo` = code + " - " + description) with the record line it belongs
    // to; errors count, warnings do not. The row returned is the finding as logged, valid until the
    // next add.
    const LogRow& add(std::string_view tipo, const Finding& finding, Kind kind, std::string_view linha);

    int errorCount() const { return errorCount_; }
    // "..." before any error, then the count followed by " Erro Encontrado." or " Erros Encontrados.".
    std::string errorLabel() const;
    const std::vector<std::string>& filesWithFindings() const { return files_; }
    // The findings as the log keeps them; rows() copies them out.
    const LogTable& table() const { return rows_; }
    std::size_t size() const { return rows_.size(); }
    std::vector<LogRow> rows() const { return rows_.toRows(); }
    // The heap bytes the log holds: its table (LogTable::bytesHeld), the list of files and the row
    // of the last finding.
    std::size_t bytesHeld() const;

    datapacket::DataPacket toDataPacket() const;
    // Writes the log file (the same bytes as toDataPacket().save()) row by row, without the document
    // in memory; the old file stays whole when the write fails.
    platform::FileOutcome save(const std::filesystem::path& file) const;
    static std::vector<LogRow> fromDataPacket(const datapacket::DataPacket& packet);

  private:
    LogTable rows_;
    LogRow last_;  // the finding just logged, its strings reused from one finding to the next
    std::vector<std::string> files_;
    int errorCount_ = 0;
};

// The minimum-length check: nothing when the value without spaces has 5 or more characters,
// otherwise the finding to log as an error.
std::optional<Finding> VerificaTamanho(int colunaArq, std::string_view id, std::string_view value,
                                       std::string_view solucao);

// ---- log tab: filters and sorting ----
enum class StatusFilter { Erros, Advertencias, Todos, Vazio };
inline constexpr std::string_view kFiltroTodosArquivos = "TODOS";
// The items of the "Filtrar por: " box, in order, and the filter of each.
extern const char* const kStatusFilterItems[4];

// Row indexes that a filter shows, in log order. `file` "TODOS" (or empty) shows every file.
std::vector<std::size_t> FilterLog(const std::vector<LogRow>& rows, StatusFilter status,
                                   std::string_view file);
std::vector<std::size_t> FilterLog(const LogTable& rows, StatusFilter status, std::string_view file);

enum class LogColumn { Status, Tipo, Seq, Id, Erro, Corrigir, Solucao, Linha };
// Stable sort of row indexes by one column.
void SortLog(const std::vector<LogRow>& rows, std::vector<std::size_t>& indexes, LogColumn column,
             bool ascending);
void SortLog(const LogTable& rows, std::vector<std::size_t>& indexes, LogColumn column, bool ascending);

// Column widths after a run with errors: the longest text of the column x 8 pixels, or the title
// length x 10 when the title is longer.
int LogColumnWidth(const std::vector<LogRow>& rows, LogColumn column, std::string_view title);
int LogColumnWidth(const LogTable& rows, LogColumn column, std::string_view title);

}  // namespace simce::engine
