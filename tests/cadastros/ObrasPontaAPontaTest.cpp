// SPDX-License-Identifier: Proprietary
// A work and a per-diem saved through the registration windows' data side reach the next run's
// files: the work in OS.OSE (901, in the month of its accountability date) and in MO.OSE (902,
// for the commitment of the month on it), the per-diem in DA.OUT (805, its settlement paid in the month).
#include <gtest/gtest.h>

#include <filesystem>

#include "Fixture.h"
#include "RunDeTeste.h"
#include "cadastros/Obras.h"
#include "engine/GenerationRun.h"
#include "layouts/Layouts.h"
#include "support/RunRequests.h"

using namespace simce;
using namespace simce::cadastros;
namespace fs = std::filesystem;

namespace {

using test::arquivoQueComeca;
using test::Silencioso;

TEST(ObrasPontaAPonta, AWorkAndAPerDiemSavedAreInTheNextRunsFiles) {
    test::TempDir dir;
    // The database file lives in the temporary folder, which also receives the run's output below.
    test::FreshDatabase base(dir / "ZUNK2026.FDB");
    test::UnidadesComDotacao(base);
    base.insert("CADCLI", {{"CGC", "07.123.456/0001-89"}, {"MEXER", "2026"}, {"CLNT1", "MUNICÍPIO"}});
    // Posted through SQL text, with dates written as dd.mm.yyyy.
    base.execute(
        "INSERT INTO CONDIA_TCE (ID, EMPRESA, DTLAN, IE, BALCO, HISTO, VALOR) VALUES (1, 1, '01.01.2026', 1, "
        "'211110000', 'ABERTURA', 1000.00)");
    base.insertRows("DESFOR", {"CODIF", "INSMF", "NOME"}, {{600, "123.456.789-09", "ANA DIARISTA"}});
    // Commitment 6001 (element 14, no work) backs the per-diem. Commitment 6002 points at work 77
    // through CODOBRA, and its date 20260108 is expected in the MO line.
    base.insertRows("DESPES",
                    {"PKEMP", "FICHA", "NEMPG", "DATAE", "VADEM", "CATEC", "ELEMENTO", "CODIF", "CODOBRA"},
                    {{6001, 1, 601, Date{2026, 1, 5}, 450.0, "3.3.90.14.00", "14", 600, db::Null},
                     {6002, 1, 602, Date{2026, 1, 8}, 9000.0, "4.4.90.51.00", "51", 600, 77}});
    base.insertRows("LIQUIDACAO", {"PKEMP", "NUMSUB", "DATAE", "VADEM"},
                    {{6001, 1, Date{2026, 1, 10}, 450.0}});
    // Paid on 12 Jan 2026, within the month the per-diem's line reports.
    base.insertRows("DESSUB", {"PKEMP", "NUMSUB", "NUMLIQ", "DTPAG", "VADEM"},
                    {{6001, 1, 1, Date{2026, 1, 12}, 450.0}});
    base.insertRows("SUBORD", {"PKEMP", "NUMSUB", "ORDPGSEQ"}, {{6001, 1, 3}});

    Obras obras(base.database());
    Registro o = obras.novo();
    o.define("CODIGO_OBR", "77");
    o.define("DATA_INI_OBR", "02/01/2026");
    o.define("DATA_PRESTACAO_OBR", "20/01/2026");
    // unidade("0106") is dereferenced, so the seeded unit must be found. Its code ties the work to
    // organ "01" and unit "06" in the OS line.
    o.define("ORGAO_OBR", obras.unidade("0106")->codigo);
    o.define("DESCRICAO_OBR", "CONSTRUÇÃO DA ESCOLA MUNICIPAL");
    o.define("TIPO_EXEC_OBR", "D");
    // Typed with a thousands dot and a decimal comma; the file must carry 9000.00.
    o.define("VALOR_OBR", "9.000,00");
    o.define("NOME_ENGENHEIRO_OBR", "JOSÉ ENGENHEIRO");
    o.define("CPF_ENGENHEIRO_OBR", "11144477735");
    obras.grava(o);

    Diarias diarias(base.database());
    Registro d = diarias.novo();
    d.define("PKEMP", "6001");
    d.define("NUMSUB", "1");
    d.define("CPF", "12345678909");
    d.define("PORTARIA", "12/2026");
    d.define("DT_PORTARIA", "03/01/2026");
    d.define("MOTIVO", "Curso de capacitação");
    d.define("CIDADE", "Fortaleza");
    d.define("UF", "CE");
    d.define("DT_SAIDA", "06/01/2026");
    d.define("DT_CHEGADA", "07/01/2026");
    d.define("QTD", "2,5");
    d.define("VLR_UNI", "180,00");
    d.define("VLR_TOTAL", "450,00");
    diarias.grava(d);

    engine::RunRequest pedido = test::StandardRequest(dir.path());
    // Only these three layouts are ticked, so the run writes just the OS, MO and DA files checked
    // below.
    test::TickOnly(pedido, {"805", "901", "902"});
    Silencioso observador;
    engine::GenerationRun run(base.database(), layouts::All(), observador);
    run.run(pedido);
    const fs::path saida = dir.path() / "saida" / "PAAAA";
    // On failure, the observer's messages explain why no output folder was made.
    ASSERT_TRUE(fs::exists(saida)) << observador.mensagens;
    const std::string os = arquivoQueComeca(saida, "OS");
    // The work code 77 appears padded as "0077" and the start date as 20260102. The description is
    // written without its accents.
    EXPECT_NE(
        os.find(
            "\"901\",\"057\",20260102,\"O\",\"0077\",202600,\"01\",\"06\",\"CONSTRUCAO DA ESCOLA MUNICIPAL"),
        std::string::npos)
        << os;
    EXPECT_NE(os.find("9000.00"), std::string::npos) << os;
    const std::string mo = arquivoQueComeca(saida, "MO");
    // The MO line repeats the commitment date and key of 6002, then the work's start date, type
    // and padded code.
    EXPECT_NE(mo.find("\"902\",\"057\",202600,\"01\",\"06\",20260108,\"6002\",20260102,\"O\",\"0077\""),
              std::string::npos)
        << mo;
    const std::string da = arquivoQueComeca(saida, "DA");
    // The DA line has uppercase text without accents, dates as yyyymmdd, and numbers with a
    // decimal point: "2,5" becomes 2.5.
    EXPECT_NE(
        da.find("\"12345678909\",\"12/2026\",20260103,202601,\"CURSO DE CAPACITACAO\",\"FORTALEZA\",\"CE\","
                "20260106,20260107,2.5,180.00,450.00"),
        std::string::npos)
        << da;
}

}  // namespace
