// SPDX-License-Identifier: Proprietary
// The built-in catalogue of the SIM layouts (SimFileCatalog), the file groups, and the gate decision.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace simce::engine {

// Responsibility of a run: who sends the files.
enum class Responsabilidade { PR, CA, UG };
// Send type; X is the standard send, with no filter on the layouts.
enum class TipoEnvio { X, O, M, E, A };

std::string_view ResponsabilidadeSigla(Responsabilidade r);  // "PR", "CA", "UG"
std::string_view TipoEnvioLetra(TipoEnvio t);                // "X", "O", ...
// The entries of the generation window's lists, in order.
extern const std::array<const char*, 3> kResponsabilidadeItens;  // "PR - Prefeitura", ...
extern const std::array<const char*, 5> kTipoEnvioItens;         // "X - Padrão", ...
extern const std::array<const char*, 13> kReferenciaItens;       // "00 - Gerar Orçamento", ...

// One row of the catalogue after cleaning: the stored text is ten "|"-separated fields.
struct SimFileSpec {
    std::string code;                 // "101"
    std::string fileName;             // "GE.BAS"
    std::array<std::string, 3> who;   // "PR", "CA", "UG" or "--"
    std::array<std::string, 4> send;  // "O", "M", "E", "A" or "-"
    std::string description;          // "GESTORES"

    std::string extension() const;      // "BAS"
    std::string checkListText() const;  // "GE.BAS 101-GESTORES"
    std::string whoSet() const;         // fields 3-5 joined with ","
    std::string typeSet() const;        // fields 6-9 joined with ","
    // Whether a run of this responsibility and send type includes the layout.
    bool allows(Responsabilidade r, TipoEnvio t) const;
};

// Cleans one stored row: spaces removed from fields 1 to 9, trailing spaces from field 10.
// Nothing when the text does not have ten fields.
std::optional<SimFileSpec> ParseCatalogRow(std::string_view text);

// The 79 stored rows, in catalogue order.
std::span<const char* const> CatalogRows();

class SimFileCatalog {
  public:
    static const SimFileCatalog& instance();
    const std::vector<SimFileSpec>& rows() const { return rows_; }
    // The row of a layout code, or nothing.
    const SimFileSpec* find(std::string_view code) const;

  private:
    SimFileCatalog();
    std::vector<SimFileSpec> rows_;
};

// The file groups (extensions) with the captions of their boxes, in the window's order.
struct FileGroup {
    std::string_view extension;  // "ORC"
    std::string_view caption;    // "Orçamento (.ORC)"
};
std::span<const FileGroup> FileGroups();
const FileGroup* FindGroup(std::string_view extension);

// File name of a layout for a period: the first two characters of the catalogue name, the period
// text, then the rest of the name from its dot (GE.BAS, 201601 -> GE201601.BAS).
std::string LayoutFileName(const SimFileSpec& spec, std::string_view periodText);

}  // namespace simce::engine
