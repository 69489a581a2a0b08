// SPDX-License-Identifier: Proprietary
// The expense balance table measured against the line-by-line yardstick (1 + 20 n queries) on one
// database: both are timed in this process after a warm-up, and their tables compared amount by
// amount. The yardstick is the tests' own (tests/saldos), compiled into the benchmark.
#include <chrono>
#include <iomanip>
#include <iostream>

#include "bench/Bench.h"
#include "bench/Report.h"
#include "db/Database.h"
#include "options/Options.h"
#include "platform/Platform.h"
#include "saldos/BalanceteDespesa.h"
#include "saldos/ReferenciaBalancete.h"

namespace simce::bench {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every entity but the chambers, as a consolidated prefeitura run has them.
std::vector<std::int64_t> entidadesDaPrefeitura(db::Database& database, db::Transaction& transaction) {
    std::vector<std::int64_t> entidades;
    db::Statement statement(database,
                            R"sql(SELECT EMPRESA FROM TABEMPRESA WHERE TIPO <> 2 ORDER BY EMPRESA)sql");
    db::Cursor cursor = statement.open(transaction);
    while (cursor.next())
        entidades.push_back(cursor.row().integer(0));
    return entidades;
}

}  // namespace

int BalanceteChild(const std::vector<std::string>& args) {
    const options::Options options(args, {"db", "repeats", "year", "month"});
    const std::string file = options.value("db").value_or("");
    if (file.empty()) throw options::UsageError("--db is required");
    const int repeats = options.number("repeats", 1, 100, 5);
    const int year = options.number("year", 2000, 2099, 2026);
    const int month = options.number("month", 1, 12, 12);
    const Date ini{year, month, 1};
    const Date fim =
        Date::fromSerial(Date{month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1}.serial() - 1);

    db::ConnectionParams params;
    params.database = file;
    params.user = "SYSDBA";
    db::Database database = db::Database::attach(params);
    db::Transaction transaction(database, true);
    const std::vector<std::int64_t> entidades = entidadesDaPrefeitura(database, transaction);

    // The first computation warms the page cache for both.
    std::vector<saldos::LinhaBalancete> conjunto =
        saldos::GeraQuadro(database, transaction, entidades, ini, fim);
    // Wall and processor time: on a machine shared with other work the processor time of this process
    // (the embedded engine runs in it) is the steadier figure.
    std::vector<double> tempos;
    std::vector<double> cpus;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        const double cpu = platform::ownCpuSeconds();
        conjunto = saldos::GeraQuadro(database, transaction, entidades, ini, fim);
        cpus.push_back(platform::ownCpuSeconds() - cpu);
        tempos.push_back(secondsSince(start));
    }
    const auto start = Clock::now();
    const double cpuInicio = platform::ownCpuSeconds();
    std::vector<saldos::LinhaBalancete> linhaALinha =
        saldos::referencia::QuadroLinhaALinha(database, transaction, entidades, ini, fim);
    const double cpuReferencia = platform::ownCpuSeconds() - cpuInicio;
    const double referencia = secondsSince(start);

    saldos::referencia::OrdenaPorChave(conjunto);
    saldos::referencia::OrdenaPorChave(linhaALinha);
    std::size_t diferentes = conjunto.size() > linhaALinha.size() ? conjunto.size() - linhaALinha.size()
                                                                  : linhaALinha.size() - conjunto.size();
    std::int64_t movimentado = 0;
    for (std::size_t i = 0; i < conjunto.size() && i < linhaALinha.size(); ++i) {
        if (!(conjunto[i] == linhaALinha[i])) ++diferentes;
        for (std::int64_t v : conjunto[i].medidas)
            movimentado += v;
    }
    const double mediana = Median(tempos);
    const double medianaCpu = Median(cpus);
    std::cout << std::fixed << std::setprecision(3) << "expense balance, " << year << "-"
              << (month < 10 ? "0" : "") << month << ", " << entidades.size()
              << " entities: " << conjunto.size() << " budget lines\n"
              << "  set-based  " << std::setw(9) << mediana << " s, CPU " << std::setw(7) << medianaCpu
              << " s  (median of " << repeats << ", " << 1 + saldos::kConsultasMovimentos.size()
              << " queries)\n"
              << "  per line   " << std::setw(9) << referencia << " s, CPU " << std::setw(7) << cpuReferencia
              << " s  (" << 1 + 20 * linhaALinha.size() << " queries)\n"
              << std::setprecision(1)
              << "  per line / set-based: " << (mediana > 0 ? referencia / mediana : 0) << " x by wall time, "
              << (medianaCpu > 0 ? cpuReferencia / medianaCpu : 0) << " x by CPU time\n"
              << "  figures: " << (diferentes == 0 ? "identical" : "DIFFERENT") << " (" << conjunto.size()
              << " lines x 23 amounts, " << diferentes << " lines differ; movements add up to "
              << EmReais(movimentado) << ")\n";
    return diferentes == 0 ? 0 : 1;
}

}  // namespace simce::bench
