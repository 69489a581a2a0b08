// SPDX-License-Identifier: Proprietary
// The findings of a run (ESCREVE_ERRO, VerificaTamanho), their counters, filters and sorting.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datapacket/DataPacket.h"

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
    // to; errors count, warnings do not.
    const LogRow& add(std::string_view tipo, const Finding& finding, Kind kind, std::string_view linha);

    int errorCount() const { return errorCount_; }
    // "..." before any error, then the count followed by " Erro Encontrado." or " Erros Encontrados.".
    std::string errorLabel() const;
    const std::vector<std::string>& filesWithFindings() const { return files_; }
    const std::vector<LogRow>& rows() const { return rows_; }

    datapacket::DataPacket toDataPacket() const;
    static std::vector<LogRow> fromDataPacket(const datapacket::DataPacket& packet);

  private:
    std::vector<LogRow> rows_;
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

enum class LogColumn { Status, Tipo, Seq, Id, Erro, Corrigir, Solucao, Linha };
// Stable sort of row indexes by one column.
void SortLog(const std::vector<LogRow>& rows, std::vector<std::size_t>& indexes, LogColumn column,
             bool ascending);

// Column widths after a run with errors: the longest text of the column x 8 pixels, or the title
// length x 10 when the title is longer.
int LogColumnWidth(const std::vector<LogRow>& rows, LogColumn column, std::string_view title);

}  // namespace simce::engine
