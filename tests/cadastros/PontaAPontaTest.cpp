// SPDX-License-Identifier: Proprietary
// What the registration windows save is what a generation run writes: managers (101, 109), the
// senders (999) and the managing units' court codes, saved through cadastros and read by the run.
#include <gtest/gtest.h>

#include <filesystem>

#include "Fixture.h"
#include "RunDeTeste.h"
#include "cadastros/Gestores.h"
#include "cadastros/Mapeamentos.h"
#include "cadastros/Responsaveis.h"
#include "engine/GenerationRun.h"
#include "layouts/Layouts.h"
#include "support/RunRequests.h"

using namespace simce;
using namespace simce::cadastros;
namespace fs = std::filesystem;

namespace {

using test::arquivoQueComeca;
using test::Silencioso;

// The court code is saved through the unit grid, a manager and the responsible record are saved
// through their own classes, and then a run with 101, 109 and 999 ticked must write those values
// into the files whose names start with GE, OD and RC.
TEST(PontaAPonta, WhatTheWindowsSaveIsWhatTheRunWrites) {
    test::TempDir dir;
    test::FreshDatabase base(dir / "ZUNK2026.FDB");
    test::UnidadesComDotacao(base);
    base.insert("CADCLI", {{"CGC", "07.123.456/0001-89"}, {"MEXER", "2026"}, {"CLNT1", "MUNICÍPIO"}});
    // The run refuses an exercise without the opening entry of the balance sheet.
    base.execute(
        "INSERT INTO CONDIA_TCE (ID, EMPRESA, DTLAN, IE, BALCO, HISTO, VALOR) VALUES (1, 1, '01.01.2026', 1, "
        "'211110000', 'ABERTURA', 1000.00)");

    // The managing unit's court code, as the grid saves it.
    CodigosDeUnidadesGestoras grade(base.database());
    // Index 0 assumes UnidadesComDotacao inserted at least one unit. The "11" given to it is the
    // first field the GE line is expected to hold.
    std::vector<Registro> unidades = grade.le();
    unidades[0].define("CODTCE", "11");
    grade.grava(unidades);

    Gestores gestores(base.database());
    Registro g = gestores.novo();
    // The GE line is expected to hold the CPF without its punctuation, and DT_INICIO "01/01/2025"
    // both as 20250101 and as 202501.
    g.define("CODLO", "010101");
    g.define("CPF", "123.456.789-01");
    g.define("NOME", "MARIA DAS DORES");
    g.define("INGRESSO", "E");
    g.define("VINCULO", "L");
    g.define("NUMEXP", "EXP42");
    g.define("DT_INICIO", "01/01/2025");
    g.define("CARGO", "00");
    g.define("TIPO", "1");
    gestores.grava(g);

    Responsaveis responsaveis(base.database());
    Registro r = responsaveis.garanteRegistro();
    // The responsible record gets its CPF already without punctuation. RC must hold it exactly as
    // it was saved.
    r.define("GESTOR_CPF", "12345678901");
    r.define("GESTOR_NOME", "MARIA DAS DORES");
    r.define("GESTOR_CARGO", "00");
    // The accented name is expected in RC as "JOSE CONTADOR", so the accent is dropped when the
    // file is written.
    r.define("CONT_NOME", "JOSÉ CONTADOR");
    responsaveis.grava(r);

    engine::RunRequest pedido = test::StandardRequest(dir.path());
    // Only these three items are ticked, so the output holds just the files they produce.
    test::TickOnly(pedido, {"101", "109", "999"});
    // The messages are collected so that they can be printed when the output folder is missing.
    Silencioso observador;
    engine::GenerationRun run(base.database(), layouts::All(), observador);
    run.run(pedido);
    // The assert comes first because arquivoQueComeca walks the folder with
    // std::filesystem::directory_iterator, which throws on a folder that does not exist.
    ASSERT_TRUE(fs::exists(dir.path() / "saida" / "PAAAA")) << observador.mensagens;
    const fs::path saida = dir.path() / "saida" / "PAAAA";
    const std::string ge = arquivoQueComeca(saida, "GE");
    EXPECT_NE(
        ge.find("11,\"01\",\"01\",\"12345678901\",\"E\",\"L\",\"EXP42\",20250101,202501,\"MARIA DAS DORES\""),
        std::string::npos)
        << ge;
    EXPECT_NE(arquivoQueComeca(saida, "OD").find("MARIA DAS DORES"), std::string::npos);
    const std::string rc = arquivoQueComeca(saida, "RC");
    EXPECT_NE(rc.find("\"12345678901\",\"MARIA DAS DORES\",\"00\""), std::string::npos) << rc;
    EXPECT_NE(rc.find("\"JOSE CONTADOR\""), std::string::npos) << rc;
}

}  // namespace
