// SPDX-License-Identifier: Proprietary
// The synthetic municipality at scale 1, a small town: the volumes it is meant to have, and
// consistent data (no gaps: every unit has its court code and manager).
#include <gtest/gtest.h>

#include <string>

#include "devdb/DevDb.h"
#include "support/TestSupport.h"

namespace simce::devdb {
namespace {

std::int64_t number(test::TestDatabase& db, const std::string& sql) {
    return std::stoll(db.scalar(sql));
}

TEST(Scale, OneIsASmallTown) {
    test::TempDir dir;
    const DevDbSummary summary = CreateDevelopmentDatabase(dir / "ESCALA1.FDB", {.scale = 1});
    test::TestDatabase db(dir / "ESCALA1.FDB");
    // About 3,000 commitments, 6,000 settlements and 6,000 payments a year, 600 budget lines.
    const std::int64_t commitments = number(db,
                                            "SELECT COUNT(*) FROM DESPES P JOIN DESDIS D ON D.FICHA = "
                                            "P.FICHA WHERE D.EXTRA = 'N' AND P.VADEM > 0");
    const std::int64_t settlements = number(db, "SELECT COUNT(*) FROM VIEWLIQ");
    const std::int64_t payments = number(db, "SELECT COUNT(*) FROM DESSUB");
    const std::int64_t lines = number(db, "SELECT COUNT(*) FROM DESDIS WHERE EXTRA = 'N'");
    EXPECT_GE(commitments, 2500);
    EXPECT_LE(commitments, 3500);
    EXPECT_GE(settlements, 5000);
    EXPECT_LE(settlements, 7000);
    EXPECT_GE(payments, 5000);
    EXPECT_LE(payments, 7000);
    EXPECT_GE(lines, 500);
    EXPECT_LE(lines, 700);
    EXPECT_GT(summary.rows, commitments + settlements + payments);
    // Every month has its movements.
    EXPECT_EQ(number(db, "SELECT COUNT(DISTINCT EXTRACT(MONTH FROM DATAE)) FROM DESPES"), 12);
    EXPECT_EQ(number(db, "SELECT COUNT(DISTINCT EXTRACT(MONTH FROM DTLAN)) FROM RECEIT"), 12);
    // No gaps: court codes and managers filled, suppliers documented.
    EXPECT_EQ(number(db, "SELECT COUNT(*) FROM TABUNIDADE WHERE CODTCE IS NULL"), 0);
    EXPECT_EQ(number(db,
                     "SELECT COUNT(*) FROM TABUNIDADE U WHERE NOT EXISTS (SELECT 1 FROM TCMCE_GEST G WHERE "
                     "G.CODLO = U.CODLO)"),
              0);
    EXPECT_EQ(number(db, "SELECT COUNT(*) FROM TCMCE_GEST WHERE NUMEXP IS NULL"), 0);
    EXPECT_EQ(number(db, "SELECT COUNT(*) FROM DESFOR WHERE INSMF IS NULL"), 0);
    EXPECT_EQ(number(db, "SELECT COUNT(*) FROM DESCON WHERE ORGAO_TCE IS NULL"), 0);
    // Consistent movements.
    EXPECT_EQ(
        number(db,
               "SELECT COUNT(*) FROM VIEWLIQ L WHERE NOT EXISTS (SELECT 1 FROM DESPES P WHERE P.PKEMP = "
               "L.PKEMP)"),
        0);
    EXPECT_EQ(number(db,
                     "SELECT COUNT(*) FROM DESPES A WHERE A.PKEMPA IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
                     "DESPES P WHERE P.PKEMP = A.PKEMPA AND P.FICHA = A.FICHA)"),
              0);
    EXPECT_EQ(
        number(db,
               "SELECT COUNT(*) FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA WHERE D.EXTRA = 'N' AND "
               "P.SATUA < 0"),
        0);
    EXPECT_EQ(number(db, "SELECT COUNT(*) FROM SITUACAO('31.12.2026') WHERE APAGAR < 0"), 0);
}

}  // namespace
}  // namespace simce::devdb
