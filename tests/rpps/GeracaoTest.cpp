// SPDX-License-Identifier: Proprietary
// End to end: rows saved through the registers appear in the next run's pension-scheme files, and a
// committee deleted afterwards takes its members out of the member file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "devdb/ScriptRunner.h"
#include "engine/GenerationRun.h"
#include "layouts/Layouts.h"
#include "rpps/Cadastro.h"
#include "support/RunRequests.h"
#include "support/TestSupport.h"

using namespace simce;
using namespace simce::rpps;
namespace fs = std::filesystem;

namespace {

// Runs the whole generation over the golden base that SetUp loads: rows saved through Cadastro are
// read by engine::GenerationRun, and each test compares the text of the files written under
// dir/saida/PAAAA. gera can run more than once on the same directory, so a second run shows what a
// later deletion removes, and arquivo returns the marker "(sem arquivo)" for a file the run did
// not write.
class RppsGeracao : public ::testing::Test {
  protected:
    void SetUp() override {
        // The golden base script fills the fresh database with the data the standard request
        // generates from.
        devdb::RunScript(base.database(), test::ReadFile(SIMCE_GOLDEN_BASE_SQL), "base.sql");
    }

    // The January run of the prefeitura, consolidated (entities 1 and 3), ticking the eight files.
    engine::RunResult gera() {
        engine::RunRequest r = test::StandardRequest(dir.path(), 1);
        test::TickOnly(r, {"965", "966", "967", "968", "969", "970", "971", "972"});
        // Each call builds a new GenerationRun over every layout, sharing the fixture's observer.
        engine::GenerationRun run(base.database(), layouts::All(), observer);
        return run.run(r);
    }

    std::string arquivo(const std::string& nome) const {
        const fs::path p = dir.path() / "saida" / "PAAAA" / nome;
        // A missing file gives the marker rather than an empty string, so an empty file and no
        // file can be told apart.
        return fs::exists(p) ? test::ReadFile(p) : std::string("(sem arquivo)");
    }

    Cadastro cadastro(int codigo) { return Cadastro(base.database(), *TabelaDoCodigo(codigo)); }

    test::TempDir dir;
    test::FreshDatabase base;
    engine::RunObserver observer;
};

TEST_F(RppsGeracao, SavedRowsAreWrittenByTheNextRun) {
    ASSERT_EQ(cadastro(970).grava({{"NUM_INSTR_LEGAL", "101"},
                                   {"FUNCAO", "1"},
                                   {"TIPO", "L"},
                                   {"DATA_PUBL", "15/01/2026"},
                                   {"EMENTA", "Institui o comitê"}}),
              std::nullopt);
    ASSERT_EQ(cadastro(965).grava({{"ENTIDADE", "1"},
                                   {"COD_COMITE", "3"},
                                   {"CPF_GESTOR", "123.456.789-09"},
                                   {"DATA_CRIACAO", "16/01/2026"},
                                   {"DATA_REF", "31/01/2026"},
                                   {"NUM_INSTR_LEGAL", "101"}}),
              std::nullopt);
    ASSERT_EQ(cadastro(966).grava({{"COD_COMITE", "3"},
                                   {"COD_MEMBRO", "1"},
                                   {"CPF", "529.982.247-25"},
                                   {"NOME", "Ana d'Ávila"},
                                   {"EMAIL", "ana@prev.br"},
                                   {"DATA_ADMISSAO", "16/01/2026"},
                                   {"DATA_REF", "31/01/2026"},
                                   {"NUM_INSTR_LEGAL", "101"}}),
              std::nullopt);

    engine::RunResult result = gera();
    EXPECT_EQ(result.outcome, engine::RunOutcome::Success) << result.message;
    // Each record is one CRLF-terminated line of comma-separated fields, with texts quoted and
    // numbers bare; the ementa is upper-cased and loses its accent (INSTITUI O COMITE).
    EXPECT_EQ(
        arquivo("LR202601.RPP"),
        "\"970\",\"057\",202600,\"01\",\"02\",\"101\",20260115,\"1\",\"INSTITUI O COMITE\",\"L\",\"          \",0\r\n");
    EXPECT_EQ(
        arquivo("CI202601.RPP"),
        "\"965\",\"057\",\"12345678909\",20260116,\"03\",\"101\",20260115,\"L\",0,\"               \",0,"
        "202601\r\n");
    // The member line carries the manager's and the member's CPFs without punctuation, the name
    // without its apostrophe and accent (ANA D AVILA), and an empty text field written as 255
    // blanks.
    const std::string membro =
        "\"966\",\"057\",\"12345678909\",20260116,\"03\",\"52998224725\",\"ANA D AVILA\",\"" +
        std::string(255, ' ') +
        "\",\"ANA@PREV.BR\",\"           \",20260116,0,\"101\","
        "20260115,\"L\",0,202601\r\n";
    EXPECT_EQ(arquivo("MI202601.RPP"), membro);
    // No investment was saved, so that file is not written at all.
    EXPECT_EQ(arquivo("IN202601.RPP"), "(sem arquivo)");

    // The committee is deleted; its member stays in its table but is no longer written.
    Cadastro comites = cadastro(965);
    comites.exclui(comites.lista().at(0));
    EXPECT_EQ(base.count("RPPS_COMITE_MEMBROS"), 1);
    result = gera();
    EXPECT_EQ(result.outcome, engine::RunOutcome::Success) << result.message;
    // With the committee gone, its member row still exists but neither the committee file nor the
    // member file is written, while the legislation file still is.
    EXPECT_EQ(arquivo("CI202601.RPP"), "(sem arquivo)");
    EXPECT_EQ(arquivo("MI202601.RPP"), "(sem arquivo)");
    EXPECT_NE(arquivo("LR202601.RPP"), "(sem arquivo)");
}

}  // namespace
