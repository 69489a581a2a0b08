// SPDX-License-Identifier: Proprietary
// The court's code tables (extra-budgetary accounts, sources of funds): lists of code and
// description kept as client-dataset XML files in the exercise's data folder, and their fixed-width
// text form (code in characters 1-20, description in 21-270, CR LF). The data file is only ever
// replaced whole, through a temporary file and a rename; a data file this program cannot read (the
// binary form of the client dataset, or anything else) is reported by name and kept as it is until
// the caller says to replace it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace simce::tabelas {

inline constexpr int kLarguraCodigo = 20;
inline constexpr int kLarguraDescricao = 250;
inline constexpr int kLarguraLinha = kLarguraCodigo + kLarguraDescricao;

struct Lista {
    std::string_view nome;     // as the callers name it: "EXTRA_ORC", "FONTE_RECURSO"
    std::string_view arquivo;  // the data file in the data folder
};
inline constexpr Lista kExtraOrcamentaria{"EXTRA_ORC", "TCMCE_EXTRA_ORC.XML"};
inline constexpr Lista kFonteRecurso{"FONTE_RECURSO", "TCMCE_FONTE_RECURSO.XML"};

// The list of a name; nothing for a name the program does not know.
std::optional<Lista> ListaDeNome(std::string_view nome);
std::filesystem::path ArquivoDeDados(const std::filesystem::path& pasta, const Lista& lista);
// The text file: the data file's name with its last three characters replaced by "TXT".
std::filesystem::path ArquivoTexto(const std::filesystem::path& pasta, const Lista& lista);

struct Codigo {
    std::string codigo;
    std::string descricao;
    bool operator==(const Codigo&) const = default;
};

enum class EstadoDoArquivo {
    Ausente,   // no file of that name
    Lido,      // read whole
    Ilegivel,  // there is a file, but not one this program reads; `motivo` says why
};

struct Leitura {
    EstadoDoArquivo estado = EstadoDoArquivo::Ausente;
    std::vector<Codigo> codigos;
    std::string motivo;
};

// Reads a data file. Rows keep their order; codes and descriptions are trimmed of blanks.
Leitura LeTabela(const std::filesystem::path& arquivo);
// The data file's content for these rows (two columns, text 20 and text 250; longer values cut).
std::string TabelaXml(const std::vector<Codigo>& codigos);
// Replaces the data file whole (temporary file and rename); the old one stays on failure.
platform::FileOutcome GravaTabela(const std::filesystem::path& arquivo, const std::vector<Codigo>& codigos);

// ---- the text form ----

struct LinhaRecusada {
    int linha = 0;  // from 1
    std::string motivo;
};

struct TextoLido {
    std::vector<Codigo> codigos;
    std::vector<LinhaRecusada> recusadas;
    int linhas = 0;  // lines of the file, blank ones included
};

// Reads the text form. The bytes are UTF-8 when they are valid UTF-8 as a whole, else Windows-1252;
// lines end with LF or CR LF, the last one may have none. A blank line is skipped; the rest of a
// line past character 270 is ignored. A line is refused and named when it has a tab or another
// control character (the columns would be shifted, or the file is not text), a description but no
// code, a code with a blank inside it or a separator (";", ",", "|": a CSV line), or a code an
// earlier line already has.
TextoLido LeTexto(std::string_view bytes);
// The text form of the rows in Windows-1252: each line 270 characters (code and description filled
// with blanks or cut), ended by CR LF.
std::string EscreveTexto(const std::vector<Codigo>& codigos);

// ---- search ----

// Whether the description contains the text, whatever the case ("restos" finds "Restos a Pagar").
// A blank text matches every row. The text is only compared, never interpreted.
bool DescricaoContem(const Codigo& codigo, std::string_view texto);

// The rows of the text form of a list: the rows given, in code order, then each extra code that is
// not already a code of the rows (in the order given, each once).
std::vector<Codigo> LinhasParaTexto(std::vector<Codigo> linhas, const std::vector<Codigo>& extras);

// ---- import ----

enum class ResultadoDaImportacao {
    Importado,       // the data file now holds the lines of the text file
    TextoAusente,    // no text file of that name
    DadosAusentes,   // no data file to replace
    DadosIlegiveis,  // the data file is not one this program reads, and replacing it was not allowed
    NadaAImportar,   // a line of the text file was refused (`recusadas`), or it has none: nothing changed
    FalhaAoLer,      // the text file could not be read
    FalhaAoGravar,   // the data file could not be written: it keeps its earlier content
};

struct Importacao {
    ResultadoDaImportacao resultado = ResultadoDaImportacao::Importado;
    int importados = 0;
    std::vector<LinhaRecusada> recusadas;
    std::string motivo;  // why, in words, when not Importado
};

// Replaces the table of the data file with the lines of the text file when every line can be read,
// or changes nothing and says why (with every refused line). `substituiIlegivel` allows replacing a data file
// that LeTabela cannot read.
Importacao Importa(const std::filesystem::path& texto, const std::filesystem::path& dados,
                   bool substituiIlegivel = false);

}  // namespace simce::tabelas
