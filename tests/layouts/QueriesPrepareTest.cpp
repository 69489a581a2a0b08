// SPDX-License-Identifier: Proprietary
// Every layout's query, for every reference, expanded as a run expands it and prepared against a fresh
// development database: a typo or a column the schema lacks shows here, not in a user's run.
#include <gtest/gtest.h>

#include "db/Database.h"
#include "engine/RunValues.h"
#include "layouts/Layouts.h"
#include "support/TestSupport.h"

using namespace simce;

TEST(LayoutQueries, EveryLayoutQueryPreparesForEveryReference) {
    test::FreshDatabase fresh;
    db::Database& database = fresh.database();

    ASSERT_FALSE(layouts::All().empty());
    for (const auto& [code, layout] : layouts::All()) {
        ASSERT_EQ(code, layout->code);
        ASSERT_TRUE(layout->row) << code;
        for (int reference = 0; reference <= 12; ++reference) {
            engine::RunValues v;
            v.exercicio = "2026";
            v.ano = 2026;
            v.municipio = "057";
            v.entidades = {1, 2, 5};
            v.orgaoRec = "01";
            v.unidadeRec = "02";
            v.setReferencia(reference, 2026);
            const engine::BoundQuery q = engine::LayoutQuery(*layout, v);
            try {
                db::Statement statement(database, q.sql);
                EXPECT_EQ(statement.parameterCount(), static_cast<int>(q.params.size())) << code;
            } catch (const db::DbError& e) {
                ADD_FAILURE() << "layout " << code << ", reference " << reference << ": " << e.what() << "\n"
                              << q.sql;
            }
            if (!layout->queryFor && !layout->fragments) break;  // the same text for every reference
        }
    }
}
