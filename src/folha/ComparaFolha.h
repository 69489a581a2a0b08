// SPDX-License-Identifier: Proprietary
// The stand-alone check of a month's payroll sheets (a 958 "FP" payroll file) against the
// settlements the accounting database marks as payroll, and the copy of the payroll file into the
// month's folder of the output directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"
#include "funcoes/Date.h"

namespace simce::folha {

// ---- the settlements marked as payroll ----

struct LiquidacaoFolha {
    std::string catec;
    std::string tipo;
    std::string orgao;  // CODIGO_ORG
    std::int64_t empresa = 0;
    Date data;  // of the commitment
    std::int64_t empenho = 0;
    std::string parcela;  // always "000"
    Date dataLiquidacao;
    int ano = 0;
    int mes = 0;
    std::int64_t centavos = 0;  // VADEM
};

// The period the list covers: January from its second day, every other month whole.
Date PrimeiroDiaDaComparacao(int ano, int mes);
Date UltimoDiaDaComparacao(int ano, int mes);

// The settlements of the month, for the organs of the municipality `municipio` (digits, the module's
// UNIDADE). Throws std::invalid_argument when the code is not made of 1 to 9 digits.
std::vector<LiquidacaoFolha> LiquidacoesDaFolha(db::Database& database, int ano, int mes,
                                                std::string_view municipio);

// A row of the payroll configuration (TCMCE_FOLHA) the settlement list joins: a commitment's
// category equal to `catec` and the first two characters of its payroll mark
// (DESPES.TCMCE_TIPOFOLHA) equal to `tipo`.
struct PadraoDaFolha {
    std::string catec;
    std::string tipo;
    std::string tipoFolha;
};

// The configured rows, in category order.
std::vector<PadraoDaFolha> PadroesDaFolha(db::Database& database);

// Why the settlement list of a month is empty, for the user: the period, the municipality, the rule
// of the selection and the patterns and kinds it looked for.
std::string PorQueNenhumaLiquidacao(const std::vector<PadraoDaFolha>& padroes, int ano, int mes,
                                    std::string_view municipio);

// ---- the payroll file ----

struct FolhaDoArquivo {
    std::string arquivo;        // item 1, quotes removed
    std::string municipio;      // item 2
    std::string orgao;          // item 4
    std::string unidade;        // item 5
    std::string referencia;     // item 6 (yyyymm) as mm/yyyy
    std::string tipo;           // item 7
    Date data;                  // item 8 (yyyymmdd)
    std::int64_t centavos = 0;  // item 10
};

struct LinhaRecusada {
    long linha = 0;
    std::string motivo;
};

struct ArquivoDaFolha {
    std::vector<FolhaDoArquivo> folhas;
    std::vector<LinhaRecusada> recusadas;
};

// Reads the lines of a 958 payroll file (Windows-1252; lines ending at CR LF, LF or CR), split at
// every comma; only the first ten items are looked at, so a line costs no more than those whatever its
// length. Blank lines are skipped; a line too short, or whose date or amount cannot be read, is
// listed with its number and left out.
ArquivoDaFolha LeArquivoDaFolha(std::string_view bytes);

// ---- the verdict ----

enum class Conferencia {
    Indefinida,  // one of the lists is empty
    Conferem,
    NaoConferem,
};

Conferencia ConfereTotais(const std::vector<LiquidacaoFolha>& liquidacoes,
                          const std::vector<FolhaDoArquivo>& folhas);
std::int64_t TotalCentavos(const std::vector<LiquidacaoFolha>& liquidacoes);
std::int64_t TotalCentavos(const std::vector<FolhaDoArquivo>& folhas);

inline constexpr std::string_view kValoresConferem = "Os Valores Conferem";
inline constexpr std::string_view kValoresNaoConferem =
    "Valores não Conferem - Analise com Atenção para Localizar as Diferênças";
// The list of this check is chosen by the payroll categories of "Relacionamento das Tabelas", while
// the run checks the file against layout 612: the two can disagree.
inline constexpr std::string_view kAvisoDaConferencia =
    "Esta conferência seleciona as liquidações pelas categorias configuradas em \"Relacionamento das "
    "Tabelas\"; a geração confere o arquivo 958 com o 612 e pode chegar a outro resultado.";

// ---- the copy ----

// The default destination: the output folder, the month's two digits and the file's name.
std::filesystem::path DestinoDaCopia(const std::filesystem::path& pastaSaida, int mes,
                                     const std::filesystem::path& origem);

// Copies `origem` (a regular file; a FIFO or device is refused, never waited on) to `destino`,
// creating the destination's folder (one level). The copy is written under a temporary name in the
// destination's folder and renamed over `destino` only when whole: an earlier copy stays as it was
// when the copy fails (a full disk), and whatever `destino` is (a symbolic link) is replaced, never
// written through. Returns the message for the user; `ok` tells whether it was copied.
struct ResultadoCopia {
    bool ok = false;
    std::string mensagem;
};
ResultadoCopia CopiaArquivo(const std::filesystem::path& origem, const std::filesystem::path& destino);

inline constexpr std::string_view kOrigemNaoEncontrada = "Arquivo de Origem Não Encontrado!";
inline constexpr std::string_view kArquivoCopiado = "Arquivo Copiado Com Sucesso!";

}  // namespace simce::folha
