// SPDX-License-Identifier: Proprietary
// simce-bench: see Bench.h.
#include <exception>
#include <iostream>

#include "bench/Bench.h"
#include "options/Options.h"
#include "platform/Platform.h"

namespace {

// The help text printed for --help and, after the message, for every usage error; it lists only
// the parent mode's options, since the child words are passed by the parent itself.
const char* kUsage =
    "usage: simce-bench [--scales 1,10,30] [--repeats N] [--large-repeats N] [--out DIR] [--seed S]\n"
    "                   [--year YYYY] [--balance-scale N] [--heavy N] [--heavy-month M] [--heavy-repeats N]\n"
    "                   [--fresh]\n"
    "  Creates (or reuses) the synthetic municipality of each scale under DIR (default out/bench),\n"
    "  then measures a December monthly run of every group and a budget run against their floor,\n"
    "  the same queries through the database layer with every row fetched and discarded, and their\n"
    "  bare floor, the same queries through the Firebird client's own interface. Each figure is the\n"
    "  median of N runs (default 7; --large-repeats for scales of 30 and more).\n"
    "  Then the heavy month: scale 1 with N more commitments (default 100000; 0 skips it) in month M\n"
    "  (default 3), each settled and paid once, without and with a missing supplier document on every\n"
    "  other one; 601, 606 and 612 against both floors (--heavy-repeats runs, default --large-repeats).\n"
    "  Then times the expense balance table of scale N (default 8, about 5,000 budget lines; 0 skips\n"
    "  it) against its line-by-line queries and checks that the figures are identical.\n"
    "  The December files of each scale are then validated as simce validar does, N times.\n"
    "  --fresh creates the databases again.\n";

}  // namespace

// Dispatches on the first word: a child word (run, floor, plan, bare, validate, create, balancete)
// runs that mode on the words after it; anything else, including no words at all, runs the parent
// mode on every word. The parent starts this same program with these words, so each measurement
// has a process of its own.
int main(int argc, char** argv) {
    // Before the first database call: the client fixes its file-name conversion then.
    simce::platform::useUtf8CharacterLocale();
    // The program name is dropped, so args[0] is the first word the user typed and an empty vector
    // means no arguments.
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        // Help is recognised only as the first word; "--help" later on goes to the chosen mode's
        // own option parsing.
        if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
            std::cout << kUsage;
            return 0;
        }
        // The child word is cut off, so each child mode parses only its own options.
        if (!args.empty() && args[0] == "run") return simce::bench::RunChild({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "floor")
            return simce::bench::FloorChild({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "plan")
            return simce::bench::PlanChild({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "bare")
            return simce::bench::BareFloorChild({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "validate")
            return simce::bench::ValidateChild({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "create")
            return simce::bench::CreateChild({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "balancete")
            return simce::bench::BalanceteChild({args.begin() + 1, args.end()});
        // A mistyped child word ends up here too and is parsed as a parent argument.
        return simce::bench::RunParent(args);
    } catch (const simce::options::UsageError& e) {
        // A usage error prints the message and then the whole usage text, and exits with the usage
        // status, so a caller can tell a bad command line from a failed measurement.
        std::cerr << "simce-bench: " << e.what() << "\n" << kUsage;
        return simce::options::kExitUsage;
    } catch (const std::exception& e) {
        // Any other failure, such as a child that did not start or ended with a non-zero status,
        // exits with 1 and no usage text.
        std::cerr << "simce-bench: " << e.what() << "\n";
        return 1;
    }
}
