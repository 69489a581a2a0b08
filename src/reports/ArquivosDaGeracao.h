// SPDX-License-Identifier: Proprietary
// Reading back the tables the last run left in the program's folder, for printing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/SideTables.h"
#include "engine/ValidationLog.h"

namespace simce::reports {

// The cover-letter rows of "DOC_OFICIO.XML" (ordered by CODIGO, then ORDEM); nothing when the
// file is missing or unreadable.
std::optional<std::vector<engine::OficioRow>> LeOficio(const std::filesystem::path& programFolder);
// The entity rows of "DOC_ENTIDADE.XML"; empty when the file is missing.
std::vector<engine::EntidadeRow> LeEntidades(const std::filesystem::path& programFolder);
// The label row of "DOC_ETIQUETA.XML"; nothing when the file is missing or has no row.
std::optional<engine::EtiquetaRow> LeEtiqueta(const std::filesystem::path& programFolder);
// The findings of "LOG_ERROS.XML"; nothing when the file is missing or unreadable.
// The findings of the last run, or nothing when it left no log. A log that is there but cannot be
// read (too large, unreadable, not a findings log) gives nothing as well, and says why in `problema`,
// so that it is never taken for a run without findings.
std::optional<std::vector<engine::LogRow>> LeLogErros(const std::filesystem::path& programFolder,
                                                      std::string* problema = nullptr);

// Whether the side files of a program folder are those of a run that concluded (engine::SituacaoGeracao):
// false for a run that stopped, failed, was killed or is still under way, and for side files that do
// not say.
bool GeracaoConcluida(const std::filesystem::path& programFolder);
// Printed on a report whose run did not conclude.
inline constexpr const char* kAvisoGeracaoNaoConcluida =
    "ATENÇÃO: a geração que deixou estes dados não foi concluída (foi interrompida, falhou ou ainda está em andamento). Eles estão incompletos: gere os arquivos novamente antes de usá-los.";
// Why the cover letter of such a run is not printed: it is sent to the court.
inline constexpr const char* kOficioDeGeracaoNaoConcluida =
    "O ofício não pode ser impresso: a última geração não foi concluída (foi interrompida, falhou ou ainda está em andamento) e o ofício dela está incompleto. Gere os arquivos novamente e imprima o ofício ao final da geração.";

// Which run the side files belong to, as far as they tell. They record neither when the run was
// made nor its choices: the period comes from the names of the files it generated (the cover
// letter's rows, else the label's disk line), the entities from "DOC_ENTIDADE.XML", and the date
// is when each file was last written.
struct IdentificacaoDaGeracao {
    struct Arquivo {
        std::string nome;       // e.g. "DOC_OFICIO.XML"
        std::string gravadoEm;  // "dd/mm/aaaa hh:mm:ss"; empty when the file is not there
    };
    std::string periodo;  // "01/2026" or "Janeiro/2026"; empty when no side file names it
    std::vector<engine::EntidadeRow> entidades;
    std::vector<Arquivo> arquivos;  // the files the above was read from, the report's own first
};

// `arquivoDoRelatorio` is the side file the report prints (engine::kOficioFile, ...).
IdentificacaoDaGeracao IdentificaGeracao(const std::filesystem::path& programFolder,
                                         const std::string& arquivoDoRelatorio);
// The lines that tell the user which run a report belongs to, each ending in a line break.
std::string DescreveGeracao(const IdentificacaoDaGeracao& geracao);

}  // namespace simce::reports
