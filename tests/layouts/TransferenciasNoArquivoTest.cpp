// SPDX-License-Identifier: Proprietary
// The transfers file (807) in a run that zips: it has its cover-letter row, so it goes into the archive
// and is removed from the output folder like every other file of the run; an identifier cut to the
// court's width is a warning, which does not keep the run from zipping.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "devdb/ScriptRunner.h"
#include "engine/Catalog.h"
#include "engine/GenerationRun.h"
#include "engine/ZipArchive.h"
#include "layouts/Layouts.h"
#include "support/TestSupport.h"

using namespace simce;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh temporary folder and database; SetUp fills the database before every
// test, so no test sees rows written by another.
class TransferenciasNoArquivo : public ::testing::Test {
  protected:
    test::TempDir dir;
    test::FreshDatabase db;
    engine::RunObserver observer;

    void SetUp() override {
        // The golden base script runs first. The rows after it add, on ficha 41, a revenue line,
        // its unit, a bank account and one receipt dated March 2026, whose identifier is wider
        // than the court's field.
        devdb::RunScript(db.database(), test::ReadFile(SIMCE_GOLDEN_BASE_SQL), "base.sql");
        devdb::RunScript(
            db.database(),
            R"sql(INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, TOTOR) VALUES (41, '1722010100', 1, 'N', 5000.00);
INSERT INTO DESORC (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO) VALUES (41, 1, '02', '04', '01', '12');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME) VALUES ('02', '04', '01', 'Secretaria de Educacao');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO) VALUES ('5001', 1, '1', '1234-5', '12345-6', '111111901');
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, HISTO, VAREC, CONTA) VALUES (1234567, 41, '12.03.2026', '11.03.2026', 'Cota parte do ICMS', 800.00, '5001');
)sql",
            "setup");
    }

    // The folder where this run leaves its archive; the file checked at 318 must be gone from it.
    fs::path saida() const { return dir.path() / "saida" / "PAAAA"; }

    engine::RunRequest request() {
        engine::RunRequest r;
        r.municipio = "057";
        r.entidade = "1";
        r.referencia = 3;
        r.responsabilidade = 0;
        r.tipoEnvio = 0;
        r.consolidar = false;
        r.zipar = true;
        // The output folder is passed as text ending in a separator. It and the program folder are
        // made here, so the run is not the one creating them.
        r.pastaSaida = (dir.path() / "saida").string() + "/";
        r.programFolder = dir.path() / "home";
        fs::create_directories(dir.path() / "saida");
        fs::create_directories(r.programFolder);
        r.selection.setReference(3);
        // Every catalog row is set explicitly, and only 807 is ticked. That is why exactly one
        // cover-letter row and one log row are expected.
        for (const auto& spec : engine::SimFileCatalog::instance().rows())
            r.selection.setItem(spec.code, spec.code == "807");
        return r;
    }
};

TEST_F(TransferenciasNoArquivo, CutIdentifierWarnsAndTheFileIsZippedAndRemoved) {
    engine::GenerationRun run(db.database(), layouts::All(), observer);
    const engine::RunResult result = run.run(request());
    EXPECT_EQ(result.outcome, engine::RunOutcome::Success) << result.message;

    // The single log row is the cut-identifier warning; a warning still leaves the outcome at
    // Success, and zipping still happens.
    ASSERT_EQ(run.log().rows().size(), 1u);
    EXPECT_EQ(run.log().rows()[0].status, engine::kStatusAdvertencia);
    // The log's correction text carries the identifier in full ("EST1234567202603"), while the
    // file at 324 holds it one character shorter ("EST123456720260").
    EXPECT_EQ(run.log().rows()[0].corrigir, "EST1234567202603");

    ASSERT_EQ(run.oficioRows().size(), 1u);
    EXPECT_EQ(run.oficioRows()[0].codigo, "807");
    EXPECT_EQ(run.oficioRows()[0].arquivo, "TF202603.OUT");

    // The archive name is checked exactly as the run forms it; the file must be inside it and no
    // longer beside it.
    const fs::path archive = saida() / "057202603P000001.zip";
    ASSERT_TRUE(fs::exists(archive));
    EXPECT_FALSE(fs::exists(saida() / "TF202603.OUT")) << "a zipped file is removed";

    // The archived file, as the court's field table gives it.
    const fs::path esperado = dir.path() / "esperado" / "TF202603.OUT";
    fs::create_directories(esperado.parent_path());
    // The expected bytes are written in binary mode, so the CRLF ending reaches the disk unchanged
    // and can be compared with the archived file.
    std::ofstream(esperado, std::ios::binary)
        << "\"807\",\"057\",\"EST123456720260\",202603,\"172201010000\",\"12\",1,\"SECRETARIA DE EDUCACAO\","
           "\"COTA PARTE DO ICMS\",\"0001\",\"012345\",\"0000123456\",20260312,20260311,20260311,5000.00,800.00\r\n";
    EXPECT_TRUE(engine::ZipArchiveHolds(archive, {esperado}));
}

}  // namespace
