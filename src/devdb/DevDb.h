// SPDX-License-Identifier: Proprietary
// The development database: an embedded Firebird file with the schema of the accounting
// database (every table, view and procedure the module's queries use) and, on request, the data
// of a made-up municipality: the demo (small, with a few deliberate gaps that a generation run
// reports as findings) or a synthetic municipality whose volume grows with a scale factor.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace simce::db {
class Database;
}

namespace simce::devdb {

struct DevDbOptions {
    bool demo = false;       // the demo municipality, with its gaps (see Municipio.h)
    int scale = 0;           // volume factor; 1 is a small town. 0 with demo: the demo's own size
    std::uint64_t seed = 1;  // same seed, same options: the same data
    int year = 2026;         // the exercise
    // A heavy month for measuring (synthetic municipality only): `mesCheio` (1 to 12, 0 for none)
    // gets `empenhosMesCheio` more ordinary commitments of material, each settled once and paid in
    // the month. With `achadosMesCheio`, every other one is made to a supplier without CNPJ/CPF, so
    // that the commitments file reports one missing creditor document for each of them.
    int mesCheio = 0;
    int empenhosMesCheio = 100000;
    bool achadosMesCheio = false;
};

struct DevDbSummary {
    int tables = 0;
    int views = 0;
    int procedures = 0;
    std::int64_t rows = 0;  // rows inserted by the generator
};

// Creates the schema (all scripts) on an open, empty database. Returns the number of statements.
int CreateSchema(db::Database& database);

// Creates a new database file at `file` (which must not exist), with the schema and, when
// options.demo or options.scale ask for it, the data. Progress lines of long creations go to
// `progress` when given. Throws std::invalid_argument for bad options, std::runtime_error (or
// db::DbError) when the file cannot be created or filled; a half-made file is removed.
DevDbSummary CreateDevelopmentDatabase(const std::filesystem::path& file, const DevDbOptions& options,
                                       std::ostream* progress = nullptr);

// The "devdb" verb of the command line; `args` are the words after "devdb":
//   create PATH [--demo] [--scale N] [--seed S] [--year YYYY]
// Returns 0 on success (one summary line on `out`), 64 on a usage error (message and usage on
// `err`), 1 on a failure (message on `err`).
int RunDevdbCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage text of the verb.
std::string DevdbUsage();

}  // namespace simce::devdb
