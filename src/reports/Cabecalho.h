// SPDX-License-Identifier: Proprietary
// The values the printed reports take from the accounting database (the CADCLI header) and from
// the module's settings (the court's addressee block of the cover letter).
#pragma once

#include <filesystem>
#include <string>

namespace simce::db {
class Database;
}

namespace simce::reports {

// The single row of CADCLI, as the reports print it.
struct Cabecalho {
    std::string exercicio;  // MEXER
    std::string entidade;   // CLNT1
    std::string cidade;     // CID
    std::string prefeito;   // PRE
    std::string cnpj;       // CGC
    std::string endereco;   // ENDERE
};

// Reads the header in a read-only transaction of its own; empty values when CADCLI has no row.
Cabecalho LeCabecalho(db::Database& database);

// The addressee of the cover letter. The accounting database does not hold it, so it comes from
// section TCMCE of "TCMCEPARAM.ini": PRESIDENTE_TCM (the court president's name; blank prints a
// line to fill in by hand), ENDERECO_TCM (street; blank by default) and CIDADE_TCM (default
// "Fortaleza - CE", the court's seat).
struct Tribunal {
    std::string presidente;
    std::string endereco;
    std::string cidade = "Fortaleza - CE";
};

inline constexpr const char* kChavePresidente = "PRESIDENTE_TCM";
inline constexpr const char* kChaveEnderecoTribunal = "ENDERECO_TCM";
inline constexpr const char* kChaveCidadeTribunal = "CIDADE_TCM";

// Reads the addressee from a module settings file; a missing file or key keeps the default.
Tribunal LeTribunal(const std::filesystem::path& moduleSettingsFile);

}  // namespace simce::reports
