// SPDX-License-Identifier: Proprietary
// The managers of the units are read in one query per run; each unit code must still find the
// manager a query by that code would find first.
#include <gtest/gtest.h>

#include <filesystem>

#include "devdb/ScriptRunner.h"
#include "engine/GenerationRun.h"
#include "layouts/Gestores.h"
#include "support/RunRequests.h"
#include "support/TestSupport.h"

using namespace simce;
using namespace simce::engine;
using simce::layouts::Gestor;
namespace fs = std::filesystem;

namespace {

// One record per looked-up code: the code, then the manager's fields.
void gestorRow(LayoutContext& c, const db::Row& row) {
    const std::string codlo = row.text("CODLO");
    const Gestor& g = layouts::GestorDe(c, codlo);
    c.recordCodeOnly()
        .quoted(codlo)
        .quoted(g.cpf)
        .quoted(g.nome)
        .quoted(g.ingresso)
        .quoted(g.vinculo)
        .quoted(g.nomeacao);
}

const Layout kGestores{.code = 101, .query = "SELECT CODLO FROM CHAVES ORDER BY ORDEM", .row = gestorRow};

class QueryCounter : public RunObserver {
  public:
    int gestorQueries = 0;
    void queryOpened(std::string_view sql, const std::vector<db::Param>&) override {
        if (sql.find("TCMCE_GEST") != std::string_view::npos) ++gestorQueries;
    }
};

std::string line(const std::string& codlo, const Gestor& g) {
    auto q = [](const std::string& s) { return "\"" + s + "\""; };
    return "\"101\"," + q(codlo) + "," + q(g.cpf) + "," + q(g.nome) + "," + q(g.ingresso) + "," +
           q(g.vinculo) + "," + q(g.nomeacao);
}

TEST(GestorLookup, OneQueryFindsForEveryCodeTheManagerALookupByCodeFindsFirst) {
    test::FreshDatabase db;
    devdb::RunScript(db.database(), test::ReadFile(SIMCE_GOLDEN_BASE_SQL), "base.sql");
    db.execute("DELETE FROM TCMCE_GEST");
    db.execute("CREATE TABLE CHAVES (ORDEM INTEGER, CODLO VARCHAR(8))");
    // Two managers of one unit, codes stored with blanks around them or in lower case, a manager
    // without unit and one with an empty unit code, and a unit whose first manager was deleted.
    const std::vector<std::string> columns = {"CODLO", "CPF", "NOME", "INGRESSO", "VINCULO", "NOMEACAO"};
    db.insertRows("TCMCE_GEST", columns,
                  {{std::string("0101"), std::string("11111111111"), std::string("ANA PRIMEIRA"),
                    std::string("1"), std::string("2"), std::string("001/2026")},
                   {std::string("0101"), std::string("22222222222"), std::string("BRUNO SEGUNDO"),
                    std::string("1"), std::string("1"), std::string("002/2026")},
                   {std::string("0102  "), std::string("33333333333"), std::string("CARLA BRANCOS"), db::Null,
                    db::Null, db::Null},
                   {db::Null, std::string("44444444444"), std::string("SEM UNIDADE"), std::string("1"),
                    std::string("1"), std::string("003/2026")},
                   {std::string(""), std::string("55555555555"), std::string("CODIGO VAZIO"),
                    std::string("2"), std::string("2"), std::string("004/2026")},
                   {std::string(" 0103"), std::string("66666666666"), std::string("BRANCO ANTES"),
                    std::string("1"), std::string("1"), std::string("005/2026")},
                   {std::string("ab01"), std::string("77777777777"), std::string("MINUSCULA"),
                    std::string("1"), std::string("1"), std::string("006/2026")},
                   {std::string("0104"), std::string("88888888888"), std::string("APAGADO"), std::string("1"),
                    std::string("1"), std::string("007/2026")},
                   {std::string("0104"), std::string("99999999999"), std::string("MANTIDO"), std::string("1"),
                    std::string("1"), std::string("008/2026")}});
    db.execute("DELETE FROM TCMCE_GEST WHERE NOME = 'APAGADO'");
    db.insert("TCMCE_GEST", {{"CODLO", "0104"}, {"CPF", "10101010101"}, {"NOME", "DEPOIS"}});
    const std::vector<std::string> keys = {"0101", "0101 ", "0102", "0102  ", "",     " ",
                                           "0103", " 0103", "AB01", "ab01",   "9999", "0104"};
    std::vector<std::vector<db::Param>> chaves;
    for (std::size_t i = 0; i < keys.size(); ++i)
        chaves.push_back({static_cast<std::int64_t>(i), keys[i]});
    db.insertRows("CHAVES", {"ORDEM", "CODLO"}, chaves);

    // What a query by each code finds first.
    std::vector<std::string> expected;
    {
        db::Transaction t(db.database(), true);
        db::Statement byCode(db.database(), "SELECT * FROM TCMCE_GEST WHERE CODLO =:TIPO");
        for (const std::string& key : keys) {
            byCode.bind("TIPO", key);
            db::Cursor c = byCode.open(t);
            Gestor g;
            if (c.next()) {
                g.cpf = c.row().text("CPF");
                g.nome = c.row().text("NOME");
                g.ingresso = c.row().text("INGRESSO");
                g.vinculo = c.row().text("VINCULO");
                g.nomeacao = c.row().text("NOMEACAO");
            }
            expected.push_back(line(key, g));
        }
    }
    // The same by hand for the cases that matter: the first of two managers, blanks at the end of
    // either side ignored, blanks in front and case not, no manager for an unknown code.
    EXPECT_EQ(expected[0], line("0101", {"11111111111", "ANA PRIMEIRA", "1", "2", "001/2026"}));
    EXPECT_EQ(expected[1], line("0101 ", {"11111111111", "ANA PRIMEIRA", "1", "2", "001/2026"}));
    EXPECT_EQ(expected[2], line("0102", {"33333333333", "CARLA BRANCOS", "", "", ""}));
    EXPECT_EQ(expected[4], line("", {"55555555555", "CODIGO VAZIO", "2", "2", "004/2026"}));
    EXPECT_EQ(expected[6], line("0103", {}));
    EXPECT_EQ(expected[8], line("AB01", {}));
    EXPECT_EQ(expected[10], line("9999", {}));

    test::TempDir dir;
    RunRequest request = test::StandardRequest(dir.path());
    test::TickOnly(request, {"101"});

    QueryCounter counter;
    GenerationRun run(db.database(), LayoutSet{{101, &kGestores}}, counter);
    const RunResult result = run.run(request);
    ASSERT_EQ(result.outcome, RunOutcome::Success) << result.message;
    ASSERT_EQ(run.statusRows().size(), 1u);

    int bareBreaks = 0;
    EXPECT_EQ(test::CrLfLines(test::ReadFile(run.statusRows()[0].path), &bareBreaks), expected);
    EXPECT_EQ(bareBreaks, 0);
    EXPECT_EQ(counter.gestorQueries, 1);
}

}  // namespace
