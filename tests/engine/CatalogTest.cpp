// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include <set>

#include "engine/Catalog.h"
#include "engine/GenerationRun.h"

using namespace simce::engine;

// Every catalogue row is checked, both through the singleton and through CatalogRows. Codes and
// file names must be unique. A code is three characters. A file name is six characters with the
// dot at index 2, as in "GE.BAS". Its extension must map to a group, and the description is
// non-empty with no trailing space.
TEST(Catalog, HoldsTheSeventyNineLayoutsWithUniqueCodesAndNames) {
    const auto& rows = SimFileCatalog::instance().rows();
    ASSERT_EQ(rows.size(), 79u);
    ASSERT_EQ(CatalogRows().size(), 79u);
    std::set<std::string> codes, names;
    for (const auto& spec : rows) {
        EXPECT_TRUE(codes.insert(spec.code).second) << spec.code;
        EXPECT_TRUE(names.insert(spec.fileName).second) << spec.fileName;
        EXPECT_EQ(spec.code.size(), 3u);
        EXPECT_EQ(spec.fileName.size(), 6u) << spec.fileName;
        EXPECT_EQ(spec.fileName[2], '.');
        EXPECT_NE(FindGroup(spec.extension()), nullptr) << spec.fileName;
        // Who-set slots hold PR, CA, UG in that order or "--"; send slots O, M, E, A or "-".
        const char* who[] = {"PR", "CA", "UG"};
        const char* send[] = {"O", "M", "E", "A"};
        // Slot position matters: slot i may hold only its own value or the placeholder, so "CA" in
        // the first who slot fails.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(spec.who[i] == who[i] || spec.who[i] == "--") << spec.code;
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(spec.send[i] == send[i] || spec.send[i] == "-") << spec.code;
        EXPECT_FALSE(spec.description.empty());
        EXPECT_NE(spec.description.back(), ' ');
    }
}

// A stored row is split on '|' into code, file name, three who slots, four send slots and
// description, with padding trimmed. whoSet and typeSet join the slots with commas, and
// checkListText joins the file name, code, '-' and description. A row cut short gives an empty
// result.
TEST(Catalog, ParsesTheStoredRowFormat) {
    auto spec = ParseCatalogRow("101 |GE.BAS  |PR|CA|--|O|-|E|A|GESTORES  ");
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->code, "101");
    EXPECT_EQ(spec->fileName, "GE.BAS");
    EXPECT_EQ(spec->whoSet(), "PR,CA,--");
    EXPECT_EQ(spec->typeSet(), "O,-,E,A");
    EXPECT_EQ(spec->description, "GESTORES");
    EXPECT_EQ(spec->checkListText(), "GE.BAS 101-GESTORES");
    EXPECT_FALSE(ParseCatalogRow("101 |GE.BAS|PR"));
}

TEST(Catalog, EveryRowIsCalledByTheDriverInItsGroupAndNothingElse) {
    std::set<std::string> called;
    // References 0 and 1 between them must call every catalogue row. Each called code must have a
    // row whose extension matches its group, and the count of distinct called codes must equal the
    // row count, so no row is left uncalled.
    for (int reference : {0, 1}) {
        for (const auto& group : GenerationRun::DriverOrder(reference)) {
            for (int code : group.codes) {
                const SimFileSpec* spec = SimFileCatalog::instance().find(std::to_string(code));
                ASSERT_NE(spec, nullptr) << "driver calls " << code << " which has no catalogue row";
                EXPECT_EQ(spec->extension(), group.extension) << code;
                called.insert(spec->code);
            }
        }
    }
    EXPECT_EQ(called.size(), SimFileCatalog::instance().rows().size());
    // The balance-sheet codes without a row are not called.
    for (const auto& group : GenerationRun::DriverOrder(3))
        for (int code : group.codes)
            EXPECT_FALSE(code >= 305 && code <= 308);
}

// allows checks the row's who slots against the responsibility and its send slots against the send
// type. In these cases TipoEnvio::X passes whatever the send slots hold, so only the
// responsibility decides, for example 103 with CA against 103 with PR.
TEST(Catalog, GateDecisionFollowsResponsibilityAndSendType) {
    struct Case {
        const char* code;
        Responsabilidade who;
        TipoEnvio type;
        bool runs;
    };
    const Case cases[] = {
        {"103", Responsabilidade::CA, TipoEnvio::X, false},  // 103 is sent by the prefeitura only
        {"103", Responsabilidade::PR, TipoEnvio::X, true},
        {"101", Responsabilidade::UG, TipoEnvio::X, false},
        {"601", Responsabilidade::UG, TipoEnvio::M, true},
        {"606", Responsabilidade::PR, TipoEnvio::M, false},  // send types "-,-,E,-"
        {"606", Responsabilidade::PR, TipoEnvio::E, true},
        {"200", Responsabilidade::PR, TipoEnvio::O, true},
        {"200", Responsabilidade::PR, TipoEnvio::A, false},
        {"999", Responsabilidade::CA, TipoEnvio::X, true},
    };
    for (const Case& c : cases) {
        const SimFileSpec* spec = SimFileCatalog::instance().find(c.code);
        ASSERT_NE(spec, nullptr);
        EXPECT_EQ(spec->allows(c.who, c.type), c.runs) << c.code;
    }
    // Send type M runs exactly the rows whose send fields hold M.
    for (const auto& spec : SimFileCatalog::instance().rows())
        EXPECT_EQ(spec.allows(Responsabilidade::PR, TipoEnvio::M), spec.send[1] == "M" && spec.who[0] == "PR")
            << spec.code;
}

// The period goes between the two-letter prefix and the extension: "GE.BAS" with "201601" gives
// "GE201601.BAS".
TEST(Catalog, FileNamesCarryThePeriod) {
    const SimFileSpec* ge = SimFileCatalog::instance().find("101");
    const SimFileSpec* dorc = SimFileCatalog::instance().find("200");
    ASSERT_TRUE(ge && dorc);
    EXPECT_EQ(LayoutFileName(*ge, "201601"), "GE201601.BAS");
    EXPECT_EQ(LayoutFileName(*dorc, "201601"), "DO201601.ORC");
}
