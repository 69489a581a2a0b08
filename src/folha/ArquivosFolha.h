// SPDX-License-Identifier: Proprietary
// The nine monthly payroll files the payroll system writes and the tables that hold them: the order
// of the import, the two-letter names, the tables and their columns in file order.
#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace simce::folha {

struct ArquivoFolha {
    int codigo = 0;                             // the layout, 951 to 959
    std::string_view nome;                      // "AP", "DS", ...
    std::string_view tabela;                    // "SIM951", ...
    std::string_view rotulo;                    // the import window's label
    std::span<const std::string_view> colunas;  // in file order
    // The column stored as read (commas and blanks kept), or -1.
    int colunaComoLida = -1;

    int indiceDe(std::string_view coluna) const;  // -1 when absent
};

// The nine files in the order of the import.
const std::array<ArquivoFolha, 9>& ArquivosFolha();
// The file of a layout code, or null.
const ArquivoFolha* ArquivoFolhaDe(int codigo);

// The file's name for a month: name + year (four digits) + month (two digits) + ".CPF",
// e.g. "AP202601.CPF".
std::string NomeDoArquivo(const ArquivoFolha& arquivo, int ano, int mes);

// The month's file in a folder. The folder may be given with or without its final separator.
std::filesystem::path CaminhoDoArquivo(const std::filesystem::path& pasta, const ArquivoFolha& arquivo,
                                       int ano, int mes);

// "Janeiro" ... "Dezembro" with their numbers, as the month lists show them: "01 - Janeiro".
const std::array<std::string_view, 12>& ItensDoMes();

}  // namespace simce::folha
