// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include "engine/Selection.h"

using namespace simce::engine;

namespace {
// The groups that a monthly reference ticks and enables; ORC is not among them.
const char* kMonthly[] = {"BAS", "BAL", "DCR", "LCO", "DCD", "CRD", "CTR", "PAT", "CPF", "OSE", "OUT", "RPP"};
}

// Reference 3 disables and unticks ORC. Reference 0 leaves only ORC, CPF and BAS ticked and
// enabled, and items follow their groups: 601, which belongs to DCD as the next test shows, is
// disabled, while 200 stays ticked.
TEST(Selection, ReferenceChangeSetsTheGroups) {
    Selection s;
    s.setReference(3);
    EXPECT_FALSE(s.groupTicked("ORC"));
    EXPECT_FALSE(s.groupEnabled("ORC"));
    for (const char* g : kMonthly)
        EXPECT_TRUE(s.groupTicked(g) && s.groupEnabled(g)) << g;

    s.setReference(0);
    for (const char* g : {"ORC", "CPF", "BAS"})
        EXPECT_TRUE(s.groupTicked(g) && s.groupEnabled(g)) << g;
    for (const char* g : {"BAL", "DCR", "LCO", "DCD", "CRD", "CTR", "PAT", "OSE", "OUT", "RPP"})
        EXPECT_FALSE(s.groupTicked(g) || s.groupEnabled(g)) << g;
    // The check list follows: monthly files are disabled and unticked.
    EXPECT_FALSE(s.itemEnabled("601"));
    EXPECT_FALSE(s.itemTicked("601"));
    EXPECT_TRUE(s.itemTicked("200"));
}

// setMarcarTodos acts only on the groups the reference enables. For 5, false leaves no item
// ticked, and true ticks the monthly groups but not ORC. For 0, true ticks ORC, CPF and BAS, while
// DCD stays off.
TEST(Selection, MarcarTodosSetsTheGroupsOfTheReference) {
    Selection s;
    s.setReference(5);
    s.setMarcarTodos(false);
    for (const char* g : kMonthly)
        EXPECT_FALSE(s.groupTicked(g)) << g;
    EXPECT_EQ(s.tickedItemCount(), 0);
    s.setMarcarTodos(true);
    for (const char* g : kMonthly)
        EXPECT_TRUE(s.groupTicked(g)) << g;
    EXPECT_FALSE(s.groupTicked("ORC"));

    s.setReference(0);
    s.setMarcarTodos(false);
    EXPECT_FALSE(s.groupTicked("ORC"));
    s.setMarcarTodos(true);
    EXPECT_TRUE(s.groupTicked("ORC") && s.groupTicked("CPF") && s.groupTicked("BAS"));
    EXPECT_FALSE(s.groupTicked("DCD"));
}

// Unticking one item lowers the count by exactly one, and ticking DCD again re-ticks its item 601.
// Once DCD is unticked its item 602 is disabled, and under reference 1 ORC is disabled too.
TEST(Selection, CheckListFollowsItsGroupAndSingleItemsCanBeUnticked) {
    Selection s;
    s.setReference(1);
    const int all = s.tickedItemCount();
    s.setItem("601", false);
    EXPECT_FALSE(s.itemTicked("601"));
    EXPECT_EQ(s.tickedItemCount(), all - 1);
    // Ticking the group again re-ticks every item of the group.
    s.setGroup("DCD", true);
    EXPECT_TRUE(s.itemTicked("601"));
    s.setGroup("DCD", false);
    EXPECT_FALSE(s.itemEnabled("602"));
    s.setItem("602", true);  // a disabled item ignores clicks
    EXPECT_FALSE(s.itemTicked("602"));
    // A disabled box ignores clicks too.
    s.setGroup("ORC", true);
    EXPECT_FALSE(s.groupTicked("ORC"));
}
