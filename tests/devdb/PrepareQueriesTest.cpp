// SPDX-License-Identifier: Proprietary
// Every query text of the module, with its run values filled as the generation run fills them,
// must prepare against the development schema: this catches unknown or ambiguous columns,
// type errors in UNION and GROUP BY, and names the data layer cannot translate.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>

#include "QueryFiles.h"
#include "db/Database.h"
#include "support/TestSupport.h"

namespace simce::devdb {
namespace {

using testing_support::FillPlaceholders;
using testing_support::LoadQueryFile;
using testing_support::QueryFileNames;
using testing_support::RunValues;

class PrepareQuery : public testing::TestWithParam<std::string> {
  protected:
    static void SetUpTestSuite() { database_ = std::make_unique<test::FreshDatabase>(); }
    static void TearDownTestSuite() { database_.reset(); }
    static std::unique_ptr<test::FreshDatabase> database_;
};

std::unique_ptr<test::FreshDatabase> PrepareQuery::database_;

TEST_P(PrepareQuery, PreparesOnTheSchema) {
    const std::string sql = FillPlaceholders(LoadQueryFile(GetParam()).text, RunValues{});
    try {
        db::Statement statement(database_->database(), sql);
        SUCCEED();
    } catch (const db::DbError& e) {
        FAIL() << GetParam() << ": " << e.what() << "\n" << sql;
    }
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(0, info.param.size() - 4);  // without ".sql"
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Queries, PrepareQuery, testing::ValuesIn(QueryFileNames()), testName);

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
