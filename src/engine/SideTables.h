// SPDX-License-Identifier: Proprietary
// The tables a run leaves in the program's folder for the cover letter, the entity list and the disk
// labels ("DOC_OFICIO.XML", "DOC_ENTIDADE.XML", "DOC_ETIQUETA.XML"), and the error log file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "datapacket/DataPacket.h"

namespace simce::engine {

inline constexpr const char* kLogErrosFile = "LOG_ERROS.XML";
inline constexpr const char* kOficioFile = "DOC_OFICIO.XML";
inline constexpr const char* kEntidadeFile = "DOC_ENTIDADE.XML";
inline constexpr const char* kEtiquetaFile = "DOC_ETIQUETA.XML";
// Whether the run that left the four files above ended normally (SituacaoDaGeracao).
inline constexpr const char* kSituacaoFile = "DOC_GERACAO.XML";
// The lock file a run holds in the program folder and in its output folder while it runs.
inline constexpr const char* kTravaGeracaoFile = ".simce-geracao.lock";

struct OficioRow {
    std::string codigo;     // layout code
    int ordem = 1;          // 1 for the file row, 2 and up for further rows of the file
    std::string tipo;       // extension: last three characters of the file name
    std::string arquivo;    // file name
    std::string descricao;  // layout description
    long linhas = 0;        // records the layout read
    double valor = 0;       // control amount, rounded to four decimals
    std::string obs;        // note printed beside the amount
};

struct EntidadeRow {
    std::string codigo;  // two digits, or "AA" for the consolidated row
    std::string nome;
    std::string lote;
};

struct EtiquetaRow {
    std::string lista, municipio, entidade, disco, backup, prefeito;
};

datapacket::DataPacket OficioPacket(const std::vector<OficioRow>& rows);
// Rows ordered by CODIGO, then ORDEM (the table's index).
std::vector<OficioRow> OficioRows(const datapacket::DataPacket& packet);
datapacket::DataPacket EntidadePacket(const std::vector<EntidadeRow>& rows);
std::vector<EntidadeRow> EntidadeRows(const datapacket::DataPacket& packet);
datapacket::DataPacket EtiquetaPacket(const std::vector<EtiquetaRow>& rows);
std::vector<EtiquetaRow> EtiquetaRows(const datapacket::DataPacket& packet);

// What a run records of itself in "DOC_GERACAO.XML": under way from its start (before the other side
// files are emptied), concluded only once it ended normally (with or without findings), interrupted
// when it stopped or failed. A run killed on its way leaves "under way", so only a concluded run's
// side files are whole.
enum class SituacaoGeracao { EmAndamento, Concluida, Interrompida };
datapacket::DataPacket SituacaoPacket(SituacaoGeracao situacao);
// The state a packet records; nothing when it records none that this program writes.
std::optional<SituacaoGeracao> SituacaoDoPacket(const datapacket::DataPacket& packet);
// The state the side files of a program folder record; nothing when "DOC_GERACAO.XML" is missing or
// unreadable (side files that do not say they are whole).
std::optional<SituacaoGeracao> SituacaoDaGeracao(const std::filesystem::path& programFolder);

// Deletes the side files of a program folder (when the generation window is shown), unless a run
// holds the folder.
void ApagaArquivosDaGeracao(const std::filesystem::path& programFolder);

}  // namespace simce::engine
