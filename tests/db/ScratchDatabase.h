// SPDX-License-Identifier: Proprietary
// Where the database tests create their databases: an embedded file in a temporary folder, or a
// file created through the test server of tools/fbserver (so that the server's user owns it).
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "db/Database.h"
#include "support/Files.h"

namespace simce::db::testing {

inline std::string uniqueName(std::string_view prefix) {
    std::random_device random;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    return std::string(prefix) + std::to_string(stamp) + "-" + std::to_string(random());
}

// Embedded connection parameters for a file. The embedded engine checks no password, so none is
// given.
inline ConnectionParams embeddedParams(const std::filesystem::path& file, std::string charset = "WIN1252") {
    ConnectionParams params;
    params.database = file.string();
    params.charset = std::move(charset);
    return params;
}

// The account of the test server, from the file named by SIMCE_TEST_SERVER_ENV (KEY=VALUE lines,
// written by tools/fbserver start).
struct ServerAccount {
    std::string host;    // "localhost/3050"
    std::string folder;  // where the server may create databases
    std::string user;
    std::string password;

    static std::optional<ServerAccount> load(std::string& whyNot) {
        const char* file = std::getenv("SIMCE_TEST_SERVER_ENV");
        if (!file || !*file) {
            whyNot =
                "no test server: SIMCE_TEST_SERVER_ENV is not set (run tools/fbserver start as root and "
                "export the variable it prints, or use tools/test)";
            return std::nullopt;
        }
        if (!std::filesystem::is_regular_file(file)) {
            whyNot = std::string("no test server: cannot read ") + file;
            return std::nullopt;
        }
        std::istringstream in(test::ReadFile(file));
        std::map<std::string, std::string> values;
        for (std::string line; std::getline(in, line);) {
            const auto eq = line.find('=');
            if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
        }
        ServerAccount a{values["SIMCE_TEST_SERVER_HOST"], values["SIMCE_TEST_SERVER_DIR"],
                        values["SIMCE_TEST_SERVER_USER"], values["SIMCE_TEST_SERVER_PASSWORD"]};
        if (a.host.empty() || a.folder.empty() || a.user.empty() || a.password.empty()) {
            whyNot = std::string("no test server: incomplete account in ") + file;
            return std::nullopt;
        }
        return a;
    }
};

// Whether a missing test server fails the server tests instead of skipping them: tools/test asks
// for it under CI (SIMCE_REQUIRE_SERVER=1), where a skipped server test would hide that the server
// path was never tested.
inline bool serverRequired() {
    const char* v = std::getenv("SIMCE_REQUIRE_SERVER");
    return v != nullptr && std::string_view(v) == "1";
}

// In SetUp: skips the test without a server, or fails it when the server is required.
#define SIMCE_SKIP_WITHOUT_SERVER(why)                               \
    do {                                                             \
        if (::simce::db::testing::serverRequired()) FAIL() << (why); \
        GTEST_SKIP() << (why);                                       \
    } while (false)

// A place for test databases, embedded or through the server; removes its files at the end.
class TestTarget {
  public:
    static std::unique_ptr<TestTarget> embedded() {
        auto t = std::unique_ptr<TestTarget>(new TestTarget);
        t->scratch_ = std::make_unique<test::TempDir>();
        t->folder_ = t->scratch_->path();
        return t;
    }

    // Nothing (and the reason) when no test server was started.
    static std::unique_ptr<TestTarget> server(std::string& whyNot) {
        auto account = ServerAccount::load(whyNot);
        if (!account) return nullptr;
        auto t = std::unique_ptr<TestTarget>(new TestTarget);
        t->account_ = account;
        t->folder_ = account->folder;
        return t;
    }

    ~TestTarget() {
        std::error_code ignored;
        for (const auto& f : files_)
            std::filesystem::remove(f, ignored);
    }

    bool viaServer() const { return account_.has_value(); }
    const std::optional<ServerAccount>& account() const { return account_; }

    // A new, unique file name of this target.
    std::filesystem::path newFile(std::string_view name) {
        std::filesystem::path file = folder_ / (uniqueName("t") + "-" + std::string(name));
        files_.push_back(file);
        return file;
    }

    ConnectionParams params(const std::filesystem::path& file, std::string charset = "WIN1252") const {
        ConnectionParams p = embeddedParams(file, std::move(charset));
        if (account_) {
            p.database = account_->host + ":" + file.string();
            p.user = account_->user;
            p.password = account_->password;
        }
        return p;
    }

  private:
    TestTarget() = default;
    std::unique_ptr<test::TempDir> scratch_;
    std::optional<ServerAccount> account_;
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> files_;
};

}  // namespace simce::db::testing
