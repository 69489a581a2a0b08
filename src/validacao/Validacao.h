// SPDX-License-Identifier: Proprietary
// The validation of a month's SIM files, written by this program or by any other: every line against
// its layout's schema, then the files against each other (commitments of 601, cheques of 605 against
// their payment in 604, 401 against 301, 958 against 612, the agents of 959 against the sheets of 958).
// Files are read line by line, from a folder or straight out of a zip archive (nothing is extracted),
// so memory does not grow with a file's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GenerationRun.h"
#include "engine/ValidationLog.h"
#include "validacao/Registro.h"

namespace simce::validacao {

// The input cannot be read at all (a missing folder, a damaged archive, no SIM file in it).
class ErroDeEntrada : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Lines of a byte stream, with the line end each one had. A line longer than kMaxLinha is cut there
// (and marked), the rest of it skipped, so that a file without line ends never fills the memory.
class LeitorLinhas {
  public:
    static constexpr std::size_t kMaxLinha = 1 << 20;
    // Reads up to n bytes into the buffer: the count, 0 at the end, negative on a read error.
    using Leitura = std::function<long long(char*, std::size_t)>;
    enum class Fim { CrLf, Lf, Cr, Nenhum };
    struct Linha {
        std::string texto;
        Fim fim = Fim::Nenhum;
        bool cortada = false;
    };

    explicit LeitorLinhas(Leitura leitura);
    // The next line; false at the end of the data or after a read error.
    bool proxima(Linha& linha);
    bool falhou() const { return falhou_; }

  private:
    bool enche();
    Leitura leitura_;
    std::vector<char> buffer_;
    std::size_t inicio_ = 0, fim_ = 0;
    bool acabou_ = false, falhou_ = false;
};

// What `simce validar` reads of one file at most: far above the largest real month (a few hundred
// thousand lines), low enough that a file of nothing but line ends, or an archive that expands a
// thousandfold, ends in seconds. The lines past either are not validated, and the file says so.
inline constexpr long kMaxLinhasPorArquivo = 5'000'000;
inline constexpr std::uint64_t kMaxBytesPorArquivo = 2'000'000'000;  // 2 GB, uncompressed
// The findings listed per file; the others are only counted.
inline constexpr std::size_t kMaxAchadosPorArquivo = 200;

struct OpcoesValidacao {
    // The month to validate; by default the latest month of the files found.
    std::optional<Periodo> periodo;
    // Folders or archives of earlier months, where commitments of earlier months are looked up.
    std::vector<std::filesystem::path> anteriores;
    // Only these files (plain names, upper case) are the month's; other files of the month are left out.
    std::optional<std::set<std::string>> arquivos;
    // The layouts a generation run went through: a check between files is left out when the file it
    // checks against is of a layout not among them. Unset: every check is made.
    std::optional<std::set<std::string>> layoutsDaGeracao;
    // After a generation: a commitment of an earlier month whose 601 was not found (in the input or in
    // `anteriores`) is not looked for, and an earlier archive that cannot be read is left out.
    bool aposGeracao = false;
    // When set, each finding goes here as it is found and is not kept in the result (a long list
    // written as it comes costs no memory).
    std::function<void(const engine::LogRow&)> aoAchar;
    // The caps above (smaller in tests).
    long maxLinhas = kMaxLinhasPorArquivo;
    std::uint64_t maxBytes = kMaxBytesPorArquivo;
};

struct ArquivoValidado {
    std::string nome;    // "NE202601.DCD"
    std::string codigo;  // "601", empty for a file of no known layout
    long linhas = 0;
};

struct ResultadoValidacao {
    Periodo periodo;
    std::vector<ArquivoValidado> arquivos;
    // The findings listed (at most kMaxAchadosPorArquivo per file, then one that counts the rest);
    // empty when OpcoesValidacao::aoAchar took them.
    std::vector<engine::LogRow> achados;
    long totalAchados = 0;  // every finding listed, kept or handed over
    int outrosMeses = 0;    // files of other months found and not validated
    int erros() const { return totalErros; }
    int totalErros = 0;
};

// Validates the month's files of a folder or a zip archive. `progresso` hears each file's name as it
// is read. Throws ErroDeEntrada when the input cannot be read.
ResultadoValidacao Valida(const std::filesystem::path& entrada, const OpcoesValidacao& opcoes,
                          const std::function<void(const std::string&)>& progresso = {});

// The same pass over a generation run's files, as GenerationRun::setConsistencyPass takes it: the
// month's files the run wrote; earlier months' files of the output folder, and the folder's archives of
// the same municipality and entity, as earlier months (months found in neither are not asked for); the
// checks between files limited to the layouts the run went through. Its findings come back as warnings; a run
// of no month (the budget) or whose files cannot be read gives none.
std::vector<engine::LogRow> ConfereGeracao(const engine::ConsistencyInput& entrada);

}  // namespace simce::validacao
