// SPDX-License-Identifier: Proprietary
// The import of a month's nine payroll files into SIM951 to SIM959.
//
// Each file is read and checked whole before the database is touched. Then, in one transaction, the
// month's rows of the municipalities the file names (field 2; for an empty file, the module's own
// municipality) are deleted and the file's rows inserted: a file is stored whole or not at all, and
// the rows of other municipalities and months stay. A missing file leaves its table alone and the
// import goes on; a file that cannot be stored stops the import, leaving the files before it stored.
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
    NaoProcessado,  // not reached: an earlier file stopped the import
    Ausente,        // no such file in the folder
    JaImportado,    // the month is already there and replacing was not asked for; nothing changed
    Gravado,        // stored whole
    Rejeitado,      // lines that cannot be stored, or a file that cannot be read; nothing changed
    ErroNaBase,     // the database refused; the transaction was rolled back, nothing changed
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

    bool falhou() const {
        return situacao == Situacao::JaImportado || situacao == Situacao::Rejeitado ||
               situacao == Situacao::ErroNaBase;
    }
};

inline constexpr std::size_t kMaxRejeicoesListadas = 50;

struct ResultadoImportacao {
    std::array<ResultadoArquivo, 9> arquivos;
    int presentes() const;  // files found in the folder
    // At least one file was found and every file found was stored.
    bool sucesso() const;
};

// What the import reports while it works. Called on the importing thread.
class ObservadorImportacao {
  public:
    virtual ~ObservadorImportacao() = default;
    virtual void arquivoIniciado(std::size_t /*indice*/, const ArquivoFolha& /*arquivo*/) {}
    // Lines read or rows stored so far, now and then during a long file.
    virtual void andamento(std::size_t /*indice*/, long /*linhas*/) {}
    // The file's outcome, once it is final (a success only after the commit).
    virtual void arquivoConcluido(std::size_t /*indice*/, const ResultadoArquivo& /*resultado*/) {}
};

// A file's content read and checked, ready to store.
struct ArquivoLido {
    std::vector<std::vector<std::string>> registros;  // cleaned items, one per column
    std::vector<long> linhas;                         // the line number of each record
    long linhasLidas = 0;
    std::vector<Rejeicao> rejeicoes;
    long totalRejeicoes = 0;
};

// Reads a file's bytes (Windows-1252, CR LF or LF): blank lines skipped, each line split and cleaned,
// and rejected when it has fewer items than the table has columns, when its municipality code is not
// made of digits, when it is of another month or another record type, or when an item is longer than
// its column takes (`larguras`, by column; 0 for no limit; may be empty).
ArquivoLido LeArquivoFolha(std::string_view bytes, const ArquivoFolha& arquivo, int ano, int mes,
                           std::span<const int> larguras = {});

// The import. Throws std::invalid_argument for a year or month out of range; database errors of a
// file end up in its result, never as an exception.
ResultadoImportacao ImportaFolha(db::Database& database, const PedidoImportacao& pedido,
                                 ObservadorImportacao& observador);

// A file's outcome in one line for the user, e.g. "AP202601.CPF: 154 registros gravados".
std::string DescreveResultado(const ResultadoArquivo& resultado);

}  // namespace simce::folha
