// SPDX-License-Identifier: Proprietary
// simce-bench: a generation run measured against what the database alone costs for the same
// queries. The parent mode starts every measurement as a child process of its own, so that each
// has its own peak memory and CPU time:
//   simce-bench [--scales 1,10,30] [--repeats N] [--large-repeats N] [--out DIR] [--fresh]
//   simce-bench run --db FILE --home DIR --reference RR [--layouts 601,606] [--record FILE]
//   simce-bench floor --db FILE --queries FILE
//   simce-bench bare --db FILE --queries FILE
//   simce-bench plan --db FILE --queries FILE [--layouts 604,609,611] [--repeats N]
//   simce-bench create --db FILE --scale N --seed S --year YYYY [--heavy-month M [--heavy-count N]
//                      [--heavy-findings]]
//   simce-bench balancete --db FILE [--repeats N] [--year YYYY] [--month M]
//   simce-bench validate --dir FOLDER --month AAAAMM
#pragma once

#include <string>
#include <vector>

namespace simce::bench {

// The generation run of one reference (12 = December, 0 = budget) on a database file: prints its
// report (Report.h) on standard output and, with --record, writes every query it opened. With
// --layouts only those layouts of the reference's groups run.
int RunChild(const std::vector<std::string>& args);
// The floor: the recorded queries replayed through the database layer, every row fetched and
// discarded.
int FloorChild(const std::vector<std::string>& args);
// The bare-client floor: the recorded queries through the Firebird client's own interface, every
// row fetched into the client's buffer and discarded (no database layer, no value conversion).
int BareFloorChild(const std::vector<std::string>& args);
// The plans of the recorded queries of some layouts, as the engine explains them, and how long each
// takes to fetch (median of N), through the client's own interface.
int PlanChild(const std::vector<std::string>& args);
// Creates the development database of a scale (its rows are the report's records).
int CreateChild(const std::vector<std::string>& args);
// The expense balance table against the line-by-line yardstick on one database: times, ratio and
// whether the figures are identical (exit status 1 when they are not).
int BalanceteChild(const std::vector<std::string>& args);
// The pass of "simce validar" over a month's files written by a run (its lines are the report's
// records, its findings the report's findings).
int ValidateChild(const std::vector<std::string>& args);
// Creates or reuses the databases, measures and prints the table.
int RunParent(const std::vector<std::string>& args);

}  // namespace simce::bench
