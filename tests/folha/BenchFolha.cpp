// SPDX-License-Identifier: Proprietary
// Not a test: the payroll import of a month of N agents (default 10,000) against its floor, a bulk
// insert of the same rows, already split, through one prepared statement and one transaction per
// file. Prints the median of five runs of each and their ratio.
//
//   bench_folha [AGENTES]
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "folha/ArquivosFolha.h"
#include "folha/ImportaFolha.h"
#include "funcoes/Funcoes.h"
#include "platform/Platform.h"
#include "support/TestSupport.h"

using namespace simce;
namespace fs = std::filesystem;

namespace {

// Lines per file for n agents: every agent in 951 and four remuneration items each in 959.
long linhasDe(int codigo, long n) {
    // Most codes scale with n but never drop below one line, so a tiny run still writes every
    // file, while 954, 955 and 958 have fixed counts. With n = 10,000 that gives 100 lines each
    // for 952 and 953, 1,000 for 956, 500 for 957, and 40,000 for any code not listed.
    switch (codigo) {
        case 951:
            return n;
        case 952:
        case 953:
            return std::max(1L, n / 100);
        case 954:
            return 60;
        case 955:
            return 5;
        case 956:
            return std::max(1L, n / 10);
        case 957:
            return std::max(1L, n / 20);
        case 958:
            return 40;
        default:
            return n * 4;
    }
}

// Tests run in order, so the first match wins: "DTREFEDOCU" gets 202601 before the wider "DT"
// prefix can give it a full date, and a "DT…" column that also contains "CPF" still gets a date.
// Text values are quoted, numbers and dates are not, and k makes names, addresses and CPF differ
// from row to row. Any column not matched gets the quoted "1".
std::string valorDe(std::string_view coluna, long k) {
    if (coluna == "CDTCMCE") return "\"057\"";
    if (coluna == "DTREFEDOCU") return "202601";
    if (coluna.find("NOME") == 0) return "\"AGENTE NUMERO " + std::to_string(k) + " DA SILVA\"";
    if (coluna.find("ENDERE") == 0)
        return "\"Rua " + std::to_string(k % 500) + ", " + std::to_string(k) + ", Centro\"";
    if (coluna.find("DT") == 0 || coluna.find("DATA") == 0) return "20260115";
    if (coluna.find("CPF") != std::string_view::npos)
        return "\"" + PreencheZeros(std::to_string(k), 11) + "\"";
    if (coluna.find("VL") == 0 || coluna.find("TT") == 0 || coluna.find("VAL_") == 0) return "1234.56";
    return "\"1\"";
}

// Each line starts with the quoted file code, which fills column 0, so the loop adds values only
// from column 1 on. Binary mode keeps the "\r\n" line ends byte for byte on every platform.
void escreveMes(const fs::path& pasta, long n) {
    fs::create_directories(pasta);
    for (const folha::ArquivoFolha& a : folha::ArquivosFolha()) {
        std::ofstream out(pasta / folha::NomeDoArquivo(a, 2026, 1), std::ios::binary);
        const long linhas = linhasDe(a.codigo, n);
        for (long k = 0; k < linhas; ++k) {
            std::string linha = "\"" + std::to_string(a.codigo) + "\"";
            for (std::size_t i = 1; i < a.colunas.size(); ++i)
                linha += "," + valorDe(a.colunas[i], k);
            out << linha << "\r\n";
        }
    }
}

double segundos(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The vector is taken by value, so sorting leaves the caller's copy alone. With five runs this
// returns index 2, the true middle. With an even count it returns the upper of the two middle
// values, and it needs at least one value.
double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // std::atol gives 0 for text that is not a number, which writes every fixed-count file but no
    // 951 lines.
    const long agentes = argc > 1 ? std::atol(argv[1]) : 10000;
    test::TempDir dir;
    escreveMes(dir.path() / "folha", agentes);
    test::FreshDatabase base(dir.path() / "bench.fdb");

    // The floor's rows: the same files read by the import's own reader, outside the timing.
    // The import keeps a file as read and splits its lines again while it stores them; the floor gets
    // them already split.
    std::vector<std::vector<std::vector<std::string>>> lidos;
    long total = 0;
    const auto inicioLeitura = std::chrono::steady_clock::now();
    // The files are read once, in ArquivosFolha order, so index f of lidos later lines up with the
    // same file's table. This read is timed separately and is not part of either measured path.
    for (const folha::ArquivoFolha& a : folha::ArquivosFolha()) {
        platform::FileRead r = platform::readRegularFile(
            folha::CaminhoDoArquivo(dir.path() / "folha", a, 2026, 1), 512u * 1024u * 1024u);
        const folha::ArquivoLido lido = folha::LeArquivoFolha(std::move(r.bytes), a, 2026, 1);
        total += static_cast<long>(lido.registros());
        auto& registros = lidos.emplace_back();
        for (std::size_t k = 0; k < lido.registros(); ++k)
            registros.push_back(lido.registro(k));
    }
    const double leitura = segundos(std::chrono::steady_clock::now() - inicioLeitura);

    std::vector<double> importacao, piso;
    // Each round runs the import, empties every table, times the floor, and empties the tables
    // again, so both paths start from empty tables in every round.
    for (int vez = 0; vez < 5; ++vez) {
        folha::ObservadorImportacao calado;
        auto inicio = std::chrono::steady_clock::now();
        const folha::ResultadoImportacao r =
            folha::ImportaFolha(base.database(), {dir.path() / "folha", 2026, 1, true, "057"}, calado);
        importacao.push_back(segundos(std::chrono::steady_clock::now() - inicio));
        // A failed import stops the program with status 1 before any floor time is taken.
        if (!r.sucesso()) {
            std::cerr << "a importação falhou\n";
            return 1;
        }
        for (const folha::ArquivoFolha& a : folha::ArquivosFolha())
            base.execute("DELETE FROM " + std::string(a.tabela));

        inicio = std::chrono::steady_clock::now();
        for (std::size_t f = 0; f < lidos.size(); ++f) {
            const folha::ArquivoFolha& a = folha::ArquivosFolha()[f];
            // There is one placeholder per column, so three columns give "VALUES (?, ?, ?)". The
            // statement is prepared once per file inside that file's transaction. Each record is
            // then bound by zero-based column index and executed, and the file commits once.
            std::string sql = "INSERT INTO " + std::string(a.tabela) + " VALUES (";
            for (std::size_t i = 0; i < a.colunas.size(); ++i)
                sql += i == 0 ? "?" : ", ?";
            sql += ")";
            db::Transaction t(base.database());
            db::Statement insere(base.database(), sql);
            for (const auto& registro : lidos[f]) {
                for (std::size_t i = 0; i < registro.size(); ++i)
                    insere.bind(static_cast<int>(i), registro[i]);
                insere.execute(t);
            }
            t.commit();
        }
        piso.push_back(segundos(std::chrono::steady_clock::now() - inicio));
        for (const folha::ArquivoFolha& a : folha::ArquivosFolha())
            base.execute("DELETE FROM " + std::string(a.tabela));
    }
    // The ratio is import over floor: 3.0 s against 2.5 s gives 1.2, printed as within 1,5.
    const double i = mediana(importacao), p = mediana(piso);
    std::cout << agentes << " agentes, " << total << " linhas nos nove arquivos\n"
              << "importação (ler, conferir, substituir o mês, gravar): " << i << " s\n"
              << "piso (só as inserções de linhas já divididas, uma transação por arquivo): " << p << " s\n"
              << "  ler, conferir e dividir os arquivos, fora da base: " << leitura << " s\n"
              << "razão: " << i / p << (i / p <= 1.5 ? " (dentro de 1,5)" : " (ACIMA de 1,5)") << "\n";
    return 0;
}
