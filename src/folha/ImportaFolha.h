// SPDX-License-Identifier: Proprietary
// The import of a month's nine payroll files into SIM951 to SIM959.
//
// All the month's files are read and checked whole before the database is touched. When every file
// found is sound, one transaction replaces, file by file, the month's rows of the municipalities the
// file names (field 2; for an empty file, the module's own municipality) with the file's rows, and
// commits once: the month is stored whole or not at all, and the rows of other municipalities and
// months stay. A file refused (a line that cannot be stored, a file that cannot be read, a row the
// database refuses) leaves every table as it was; every file is reported with its outcome. A missing
// file leaves its table alone.
//
// The transaction reserves the nine tables from its start, so that two imports into one database
// (two users, or the window and the command line) run one after the other: the second waits for the
// first to end and then replaces what the first stored, instead of both storing the month.
//
// Memory: a file is kept as read (its bytes, and where each record's line begins) and its items are
// split again when they are stored, so that a file takes little more than its own size; a line is
// split into at most a few items more than its table has columns.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"
#include "folha/ArquivosFolha.h"

namespace simce::folha {

struct PedidoImportacao {
    std::filesystem::path pasta;  // the folder of the month's files
    int ano = 0;                  // the exercise, four digits
    int mes = 0;                  // 1 to 12
    // Replace the month's rows already imported; otherwise a file whose month is there is skipped.
    bool substituir = true;
    // The module's municipality code (UNIDADE of TCMCEPARAM.ini): the rows an empty file replaces.
    std::string municipio;
};

// A line that cannot be stored, with its number in the file (from 1).
struct Rejeicao {
    long linha = 0;
    std::string motivo;
};

enum class Situacao {
    NaoProcessado,  // not reached
    Ausente,        // no such file in the folder
    Conferido,      // read and checked, not stored yet (reported while the other files are checked)
    JaImportado,    // the month is already there and replacing was not asked for; nothing changed
    Gravado,        // stored whole, with the rest of the month
    NaoGravado,     // sound, but nothing of the month was stored: another file was refused, or the
                    // transaction failed (ResultadoImportacao::erro)
    Rejeitado,      // lines that cannot be stored, or a file that cannot be read; nothing changed
    ErroNaBase,     // the database refused the file's rows; the month was rolled back, nothing changed
};

struct ResultadoArquivo {
    const ArquivoFolha* arquivo = nullptr;
    std::filesystem::path caminho;
    Situacao situacao = Situacao::NaoProcessado;
    long linhasLidas = 0;  // lines with a record (blank lines are skipped)
    long registrosGravados = 0;
    long registrosSubstituidos = 0;       // earlier rows of the month deleted
    std::vector<std::string> municipios;  // the municipality codes the file names
    std::vector<Rejeicao> rejeicoes;      // the first kMaxRejeicoesListadas, in line order
    long totalRejeicoes = 0;
    std::string erro;  // for Rejeitado without lines and for ErroNaBase: what went wrong

    // The file itself was refused (its lines, its reading or the database).
    bool recusado() const { return situacao == Situacao::Rejeitado || situacao == Situacao::ErroNaBase; }
    bool falhou() const {
        return situacao == Situacao::JaImportado || situacao == Situacao::NaoGravado || recusado();
    }
};

inline constexpr std::size_t kMaxRejeicoesListadas = 50;

// How long an import waits for another import of the same database to end before it gives up.
inline constexpr int kEsperaPorOutraImportacaoSegundos = 300;

struct ResultadoImportacao {
    std::array<ResultadoArquivo, 9> arquivos;
    // What stopped the month as a whole (waiting for another import, the commit); empty otherwise.
    std::string erro;

    int presentes() const;  // files found in the folder
    int recusados() const;  // files refused
    // At least one file was found and every file found was stored.
    bool sucesso() const;
};

// What the import reports while it works. Called on the importing thread.
class ObservadorImportacao {
  public:
    virtual ~ObservadorImportacao() = default;
    // A file is being read and checked.
    virtual void arquivoIniciado(std::size_t /*indice*/, const ArquivoFolha& /*arquivo*/) {}
    // Lines read and checked, or rows stored, so far, now and then during a long file.
    virtual void andamento(std::size_t /*indice*/, long /*linhas*/) {}
    // A file read and checked: Ausente, Conferido or Rejeitado; not final.
    virtual void arquivoConferido(std::size_t /*indice*/, const ResultadoArquivo& /*resultado*/) {}
    // Another import of this database holds the tables: this one waits for it to end.
    virtual void aguardandoOutraImportacao() {}
    // Storing begins (every file found is sound).
    virtual void gravacaoIniciada() {}
    // The file's outcome, once it is final (a success only after the commit); for all nine files,
    // in order, at the end.
    virtual void arquivoConcluido(std::size_t /*indice*/, const ResultadoArquivo& /*resultado*/) {}
};

// Where a record's line is in the bytes of its file.
struct LinhaDoRegistro {
    std::size_t inicio = 0;
    std::uint32_t tamanho = 0;
    std::uint32_t numero = 0;  // from 1
};

// A file's content read and checked, ready to store.
class ArquivoLido {
  public:
    ArquivoLido() = default;
    ArquivoLido(const ArquivoFolha& arquivo, std::string bytes)
        : arquivo_(&arquivo), bytes_(std::move(bytes)) {}

    long linhasLidas = 0;
    std::vector<Rejeicao> rejeicoes;
    long totalRejeicoes = 0;
    std::vector<LinhaDoRegistro> linhas;   // the lines with a record, in file order
    std::vector<std::int64_t> municipios;  // the municipality codes of the records, ascending

    std::size_t registros() const { return linhas.size(); }
    // The cleaned items of a record, one per column, as the check read them.
    std::vector<std::string> registro(std::size_t k) const;
    void registro(std::size_t k, std::vector<std::string>& valores) const;
    std::string_view conteudo() const { return bytes_; }

  private:
    const ArquivoFolha* arquivo_ = nullptr;
    std::string bytes_;
};

// Items a line may have beyond its table's columns (ignored); a line with more is refused.
inline constexpr std::size_t kItensAlemDasColunas = 8;

// Reads a file's bytes (Windows-1252; lines ending at CR LF, LF or CR): blank lines skipped, each line
// split and cleaned, and rejected when it has fewer items than the table has columns (or more than
// kItensAlemDasColunas beyond them), when its municipality code is not made of digits, when it is of
// another month or another record type, or when an item is longer than its column takes
// (`larguras`, by column; 0 for no limit; may be empty).
ArquivoLido LeArquivoFolha(std::string bytes, const ArquivoFolha& arquivo, int ano, int mes,
                           std::span<const int> larguras = {});

// The import. Throws std::invalid_argument for a year or month out of range; database errors end up
// in the result, never as an exception.
ResultadoImportacao ImportaFolha(db::Database& database, const PedidoImportacao& pedido,
                                 ObservadorImportacao& observador);

// A file's outcome in one line for the user, e.g. "AP202601.CPF: 154 linhas lidas, 154 registros
// gravados"; a refused file adds its lines and reasons, one a line.
std::string DescreveResultado(const ResultadoArquivo& resultado);

// The outcome of the whole import in a few words: the end message of a clean import, or what was
// not imported and why.
std::string ResumoDaImportacao(const ResultadoImportacao& resultado);

}  // namespace simce::folha
