// SPDX-License-Identifier: Proprietary
// The schema scripts of the development database (db/*.sql), embedded at build time.
#pragma once

#include <string>
#include <vector>

namespace simce::devdb {

struct SchemaScript {
    std::string name;  // file name, e.g. "01-host-tables.sql"
    std::string text;  // the whole script
};

// In file-name order, which is the order they must run in.
std::vector<SchemaScript> SchemaScripts();

}  // namespace simce::devdb
