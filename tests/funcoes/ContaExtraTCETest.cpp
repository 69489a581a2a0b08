// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include "funcoes/ContaExtraTCE.h"

namespace simce {
namespace {

// One row: the code given, the year passed with it, and the code expected back.
struct Case {
    const char* code;
    const char* year;
    const char* expected;
};

// Codes that begin with "3211" become "10000" followed by the year, codes that begin with "3237"
// become 199999999 whatever the year, eight whole codes map to fixed values, and anything else
// comes back unchanged.
TEST(ContaExtraTCE, RulesForCeara) {
    const Case cases[] = {
        // unpaid commitments of earlier years: "10000" + year
        {"321100000", "2015", "100002015"},
        {"321100000", "", "10000"},
        {"321299999", "2014", "100002014"},
        {"3211", "2013", "100002013"},  // exactly the four characters
        {"3213", "2015", "3213"},
        {"321", "2015", "321"},  // shorter than the prefix
        {"323700001", "2015", "199999999"},
        {"3237", "", "199999999"},
        // the fixed table
        {"113810800", "", "100010000"},
        {"113810900", "", "100020000"},
        {"218810111", "2015", "100030000"},
        {"218810102", "", "100040000"},
        {"113211300", "", "100050000"},
        {"218810108", "", "100060000"},
        {"218810104", "", "100070000"},
        {"218920700", "", "100080000"},
        // only the whole code matches the table
        {"2188101110", "", "2188101110"},
        {"21881011", "", "21881011"},
        {" 218810111", "", " 218810111"},
        {"", "2015", ""},
        {"112100000", "2015", "112100000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContaExtraTCE(c.code, "CE", c.year), c.expected) << c.code;
}

// The rules apply only to the state "CE" exactly: lower case, an empty state or a trailing blank
// leave the code as given.
TEST(ContaExtraTCE, OtherStatesKeepTheCode) {
    for (const char* state : {"PI", "ce", "", "CE "}) {
        EXPECT_EQ(ContaExtraTCE("321100000", state, "2015"), "321100000") << state;
        EXPECT_EQ(ContaExtraTCE("218810111", state, ""), "218810111") << state;
    }
}

}  // namespace
}  // namespace simce
