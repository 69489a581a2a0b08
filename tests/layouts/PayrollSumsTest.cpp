// SPDX-License-Identifier: Proprietary
// The ten payroll sums that the settlements file (612) leaves in the run for the payroll sheets file
// (958): each must equal, to the cent, the payroll values 612 wrote for its type, and a run that
// does not generate 612 must find them at zero whatever an earlier run left.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/GenerationRun.h"
#include "funcoes/Funcoes.h"
#include "layouts/EntreArquivos.h"
#include "layouts/Layouts.h"
#include "support/RunRequests.h"
#include "support/TestSupport.h"

using namespace simce;
namespace fs = std::filesystem;

namespace {

// The payroll types of the fixture: the nine codes, a code outside them (counted only in the total),
// and three ways of having no payroll type at all.
const std::vector<std::string> kTipos = {"AN", "AC", "AD", "IN", "IC", "ID",    "PN",
                                         "PC", "PD", "XX", "",   "00", "<null>"};
constexpr int kPorTipo = 17;

// Whole cents of "1234.56".
std::int64_t centsOf(const std::string& text) {
    const auto dot = text.find('.');
    EXPECT_NE(dot, std::string::npos) << text;
    EXPECT_EQ(text.size() - dot, 3u) << text;
    return std::stoll(text.substr(0, dot)) * 100 + std::stoll(text.substr(dot + 1));
}

std::vector<std::string> split(const std::string& text, const std::string& sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + sep.size();
    }
}

class PayrollSums : public ::testing::Test {
  protected:
    test::TempDir dir;
    test::FreshDatabase db;
    engine::RunObserver observer;
    // Expected sums in cents, worked out from the amounts the fixture inserts: [0] every payroll
    // type, [1..9] the nine codes.
    std::array<std::int64_t, 10> expected{};
    std::int64_t expectedTotal = 0;

    void SetUp() override {
        db.execute(
            "INSERT INTO CADCLI (CGC, MEXER, CLNT1, CID, PRE, TCECE_REC) VALUES ('07.123.456/0001-89', "
            "'2026', "
            "'PREFEITURA', 'SANTA LUZIA', 'PREFEITO', '0102')");
        db.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODMUNTCE) VALUES (1, 'PREFEITURA', 1, 57)");
        db.execute(
            "INSERT INTO CONDIA_TCE (ID, EMPRESA, DTLAN, IE, BALCO, VALOR) VALUES (1, 1, '01.01.2026', 1, "
            "'211110000', 1000)");
        db.execute(
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, CODLO) VALUES (1, 1, '02', "
            "'02', "
            "'01', 'N', '020201')");
        db.execute("INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FOLHA DE PAGAMENTO')");
        db.execute(
            "INSERT INTO TCMCE_GEST (CODIGO, CODLO, CPF, NOME, TIPO) VALUES (1, '020201', '12345678909', "
            "'GESTOR DA UNIDADE', '1')");

        std::vector<std::vector<db::Param>> despes, liquidacao;
        int n = 0;
        for (std::size_t t = 0; t < kTipos.size(); ++t) {
            for (int k = 0; k < kPorTipo; ++k, ++n) {
                // Amounts with every pattern of cents, and now and then millions, so that adding
                // them as binary fractions would drift.
                std::int64_t cents = 1 + (static_cast<std::int64_t>(n) * 7919) % 250000;
                if (n % 11 == 0) cents += 987654321;
                if (k % 5 == 0) cents = 10 + k;  // 0.10, 0.15: not exact in binary
                const int pkemp = 1000 + n;
                despes.push_back({pkemp, 1, n + 1, Date{2026, 1, 2}, Decimal{100000000000, 2}, 1});
                const std::string& tipo = kTipos[t];
                const db::Param tipoParam = tipo == "<null>" ? db::Param(db::Null) : db::Param(tipo);
                liquidacao.push_back({pkemp, 1, Date{2026, 1, 1 + n % 31}, Decimal{cents, 2}, tipoParam});
                expectedTotal += cents;
                if (tipo == "" || tipo == "00" || tipo == "<null>") continue;
                expected[0] += cents;
                if (t < 9) expected[t + 1] += cents;
            }
        }
        db.insertRows("DESPES", {"PKEMP", "FICHA", "NEMPG", "DATAE", "VADEM", "CODIF"}, despes);
        db.insertRows("LIQUIDACAO", {"PKEMP", "NUMSUB", "DATAE", "VADEM", "TCMCE_TIPOFOLHA"}, liquidacao);
    }

    engine::RunRequest request(int referencia, bool with612) {
        engine::RunRequest r = test::StandardRequest(dir.path(), referencia);
        if (with612)
            test::TickOnly(r, {"612"});
        else
            test::TickOnly(r, {});
        return r;
    }
};

TEST_F(PayrollSums, EqualToTheCentThePayrollValuesOfTheSettlementsFile) {
    engine::GenerationRun run(db.database(), layouts::All(), observer);
    const engine::RunRequest r = request(1, true);
    const engine::RunResult result = run.run(r);
    ASSERT_EQ(result.outcome, engine::RunOutcome::Success) << result.message;

    // The sums by type of the payroll values (fields 15 and 17) of the file as written.
    std::array<std::int64_t, 10> fromFile{};
    std::int64_t fileTotal = 0;
    int lines = 0;
    for (const std::string& line : split(test::ReadFile(run.outputFolder() / "LQ202601.DCD"), "\r\n")) {
        if (line.empty()) continue;
        ++lines;
        const auto fields = split(line, ",");
        ASSERT_EQ(fields.size(), 17u) << line;
        fileTotal += centsOf(fields[12]);
        const std::string tipo = fields[14].substr(1, fields[14].size() - 2);
        if (tipo.empty()) {
            EXPECT_EQ(fields[16], "0.00") << line;
            continue;
        }
        EXPECT_EQ(fields[16], fields[12]) << line;
        fromFile[0] += centsOf(fields[16]);
        if (const int i = layouts::IndiceTipoFolha612(tipo); i > 0) fromFile[i] += centsOf(fields[16]);
    }
    ASSERT_EQ(lines, static_cast<int>(kTipos.size()) * kPorTipo);
    // The file itself holds what the fixture settled, so the comparison below is not vacuous.
    ASSERT_EQ(fromFile, expected);
    ASSERT_EQ(fileTotal, expectedTotal);

    const layouts::Folha612* folha = run.store().find<layouts::Folha612>();
    ASSERT_NE(folha, nullptr);
    EXPECT_TRUE(folha->lida);
    for (std::size_t i = 0; i < folha->somas.size(); ++i) {
        const double fromFileValue = static_cast<double>(fromFile[i]) / 100.0;
        EXPECT_EQ(std::llround(folha->somas[i] * 100.0), fromFile[i]) << "sum " << i;
        // 958 compares the sums as Brazilian two-decimal texts.
        EXPECT_EQ(ValorMascara("##0,00", folha->somas[i]), ValorMascara("##0,00", fromFileValue))
            << "sum " << i;
    }

    // The cover letter's payroll row is the sum over every payroll type; its total row the file's.
    ASSERT_EQ(run.oficioRows().size(), 2u);
    EXPECT_EQ(run.oficioRows()[0].obs, "Total");
    EXPECT_EQ(FormataValor(run.oficioRows()[0].valor, 2), FormataValor(Decimal{fileTotal, 2}, 2));
    EXPECT_EQ(run.oficioRows()[1].obs, "Folha");
    EXPECT_EQ(FormataValor(run.oficioRows()[1].valor, 2), FormataValor(Decimal{fromFile[0], 2}, 2));
}

// The sums belong to the run: a later run of the same generation object that does not generate 612,
// or generates it for a month without settlements, finds them at zero.
TEST_F(PayrollSums, StartAtZeroInEveryRun) {
    struct Case {
        const char* what;
        int referencia;
        bool with612;
    };
    for (const Case& c :
         {Case{"612 not ticked", 1, false}, Case{"612 for a month without settlements", 2, true}}) {
        engine::GenerationRun run(db.database(), layouts::All(), observer);
        const engine::RunRequest first = request(1, true);
        ASSERT_EQ(run.run(first).outcome, engine::RunOutcome::Success);
        const layouts::Folha612* first612 = run.store().find<layouts::Folha612>();
        ASSERT_NE(first612, nullptr) << c.what;
        ASSERT_NE(first612->somas[0], 0.0) << c.what;

        const engine::RunRequest second = request(c.referencia, c.with612);
        run.run(second);
        EXPECT_EQ(run.store().find<layouts::Folha612>(), nullptr) << c.what << ": no sums of an earlier run";
    }
}

TEST(PayrollTypes, IndexInTheSumsIsTheOrderOfTheNineCodes) {
    const char* codes[] = {"AN", "AC", "AD", "IN", "IC", "ID", "PN", "PC", "PD"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(layouts::IndiceTipoFolha612(codes[i]), i + 1) << codes[i];
    for (const char* other : {"", "00", "XX", "an", " AN", "AN ", "ANX", "A"})
        EXPECT_EQ(layouts::IndiceTipoFolha612(other), -1) << '"' << other << '"';
}

}  // namespace
