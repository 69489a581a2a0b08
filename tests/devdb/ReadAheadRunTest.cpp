// SPDX-License-Identifier: Proprietary
// A month's run whose main queries are long enough for their cursors to fetch ahead on a thread of
// their own writes the same files, byte for byte, and the same findings as a run that fetches every
// row when it asks for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>

#include "db/Database.h"
#include "devdb/DevDb.h"
#include "engine/GenerationRun.h"
#include "layouts/Layouts.h"
#include "platform/Platform.h"
#include "support/TestSupport.h"

namespace simce::devdb {
namespace {

namespace fs = std::filesystem;

class Findings : public engine::RunObserver {
  public:
    void finding(const engine::LogRow& row, int) override {
        texts.push_back(row.tipo + "|" + row.id + "|" + row.erro + "|" + row.corrigir + "|" + row.linha);
    }
    std::vector<std::string> texts;
};

std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[platform::pathToUtf8(fs::relative(entry.path(), folder))] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

struct Outcome {
    engine::RunOutcome outcome = engine::RunOutcome::Refused;
    std::vector<std::string> findings;
    std::map<std::string, std::string> files;
};

Outcome runDecember(const fs::path& file, const fs::path& home, bool readAhead) {
    db::ConnectionParams params;
    params.database = platform::pathToUtf8(file);
    db::Database database = db::Database::attach(params);
    database.setReadAhead(readAhead);
    Findings observer;
    engine::GenerationRun run(database, layouts::All(), observer);
    run.setBatchNumberSource([] { return 1L; });
    engine::RunRequest request;
    request.municipio = "057";
    request.entidade = "1";
    request.referencia = 12;
    request.responsabilidade = 0;  // prefeitura, consolidated
    request.tipoEnvio = 0;
    request.consolidar = true;
    request.pastaSaida = platform::pathToUtf8(home / "saida");
    request.programFolder = home;
    request.selection.setReference(12);
    fs::create_directories(home / "saida");
    Outcome o;
    o.outcome = run.run(request).outcome;
    o.findings = std::move(observer.texts);
    o.files = filesUnder(home / "saida");
    return o;
}

TEST(ReadAhead, MonthRunWritesTheSameFilesAndFindingsAsRowByRow) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one processor: cursors never read ahead";
    test::TempDir dir;
    const fs::path file = dir / "LEITURA.FDB";
    // December with 3,000 more commitments, every other one to a supplier without a document, so that
    // 601, 606 and 612 go well past the rows after which a cursor reads ahead, and findings come on
    // the way.
    CreateDevelopmentDatabase(file, {.scale = 1,
                                     .seed = 7,
                                     .year = 2026,
                                     .mesCheio = 12,
                                     .empenhosMesCheio = 3000,
                                     .achadosMesCheio = true});
    const Outcome ahead = runDecember(file, dir / "adiante", true);
    const Outcome byRow = runDecember(file, dir / "linha", false);
    EXPECT_EQ(ahead.outcome, byRow.outcome);
    EXPECT_EQ(ahead.findings, byRow.findings);
    EXPECT_GE(ahead.findings.size(), 1500u);
    ASSERT_EQ(ahead.files.size(), byRow.files.size());
    for (const auto& [name, bytes] : byRow.files) {
        const auto it = ahead.files.find(name);
        ASSERT_NE(it, ahead.files.end()) << name;
        EXPECT_TRUE(it->second == bytes) << name << " differs";
    }
    // 601 holds a record per commitment of the month.
    const auto commitments = std::find_if(byRow.files.begin(), byRow.files.end(), [](const auto& f) {
        return f.first.find("NE202612.DCD") != std::string::npos;
    });
    ASSERT_NE(commitments, byRow.files.end());
    EXPECT_GT(std::count(commitments->second.begin(), commitments->second.end(), '\n'), 3000);
}

}  // namespace
}  // namespace simce::devdb
