// SPDX-License-Identifier: Proprietary
// Every query text of the module, with its run values filled as the generation run fills them,
// must prepare against the development schema: this catches unknown or ambiguous columns,
// type errors in UNION and GROUP BY, and names the data layer cannot translate.
#include <gtest/gtest.h>

#include "QueryFiles.h"
#include "db/Database.h"
#include "layouts/Layouts.h"
#include "support/TestSupport.h"

namespace simce::devdb {
namespace {

using testing_support::FillPlaceholders;
using testing_support::RunValues;

TEST(Queries, EveryQueryPreparesOnTheSchema) {
    test::FreshDatabase database;
    const auto files = testing_support::LoadQueryFiles();
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::string sql = FillPlaceholders(file.text, RunValues{});
        try {
            db::Statement statement(database.database(), sql);
        } catch (const db::DbError& e) {
            ADD_FAILURE() << file.name << ": " << e.what() << "\n" << sql;
        }
    }
}

TEST(QueryFiles, HoldOnlyQueriesOfLayoutsNotWrittenYet) {
    // A layout's own query is prepared by the layout tests; a copy here would go stale.
    for (const auto& file : testing_support::LoadQueryFiles()) {
        const std::string prefix = file.name.substr(0, 3);
        if (prefix.find_first_not_of("0123456789") != std::string::npos) continue;
        EXPECT_EQ(layouts::All().count(std::stoi(prefix)), 0u)
            << file.name << " copies the query of a layout that exists; remove the file";
    }
}

TEST(QueryFiles, EveryPlaceholderIsKnown) {
    // A misspelt placeholder would otherwise reach the database as text.
    for (const auto& file : testing_support::LoadQueryFiles()) {
        EXPECT_NO_THROW(FillPlaceholders(file.text, RunValues{})) << file.name;
    }
    EXPECT_THROW(FillPlaceholders("SELECT * FROM X WHERE A IN ({ENTIDADE})", RunValues{}),
                 std::runtime_error);
}

}  // namespace
}  // namespace simce::devdb
