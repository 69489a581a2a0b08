// SPDX-License-Identifier: Proprietary
// The status list of a run: one row per file the run touched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simce::engine {

// StatusArquivo codes; also the index of the row's icon.
enum class FileStatus : char {
    Erro = '0',           // "Dados incorretos"
    Sucesso = '1',        // "Com Sucesso"
    Preenchendo = '2',    // "Sendo Preenchido"
    SemInformacao = '3',  // "Nenhuma Informação"
    NaoGerado = '4',      // "Advertência ou Não Gerado por este Módulo"
};

const char* FileStatusLegend(FileStatus status);

struct StatusRow {
    std::string fileName;         // caption
    std::string codeDescription;  // "101-GESTORES"
    std::string lines;            // line count, or "-" for status 3
    std::string date;             // dd/mm/yyyy
    std::string size;             // "1,5 Kb"
    std::string path;             // full path
    FileStatus status = FileStatus::Preenchendo;
    bool hasDetails() const { return !lines.empty() && lines != "-"; }
};

// "1,5 Kb": the size in bytes / 1024 with two decimals, "," as decimal separator, trailing zeros of
// the decimals dropped.
std::string FormataTamanhoKb(std::uintmax_t bytes);

}  // namespace simce::engine
