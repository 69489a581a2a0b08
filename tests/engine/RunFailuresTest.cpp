// SPDX-License-Identifier: Proprietary
// A run that cannot write what it must says so and leaves nothing that passes for a good file: no
// layout file cut short under its own name, no side file of an earlier run, no archive that lost
// the old one, nothing packed from outside the run.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>

#include "devdb/ScriptRunner.h"
#include "engine/GenerationRun.h"
#include "engine/SideTables.h"
#include "platform/Platform.h"
#include "support/TestSupport.h"

using namespace simce;
using namespace simce::engine;
namespace fs = std::filesystem;

namespace {

void nameRow(LayoutContext& c, const db::Row& row) {
    c.record().text(row.text("NOME"), 40);
}
const Layout kNames{
    .code = 101,
    .query = R"sql(SELECT NOME FROM TABEMPRESA WHERE EMPRESA IN ({ENTIDADES}) ORDER BY EMPRESA)sql",
    .row = nameRow};
const Layout kMoreNames{.code = 109, .query = kNames.query, .row = nameRow};

// Takes `budget` bytes, then fails as a full disk does.
class FullDiskSink : public ByteSink {
  public:
    FullDiskSink(const fs::path& file, std::size_t budget) : path_(file), file_(file), budget_(budget) {}
    void write(std::string_view bytes) override {
        if (bytes.size() > budget_) throw WriteError(path_, "No space left on device");
        budget_ -= bytes.size();
        file_.write(bytes);
    }
    void close() override { file_.close(); }

  private:
    fs::path path_;
    FileSink file_;
    std::size_t budget_;
};

class Silent : public RunObserver {
  public:
    std::vector<std::string> messages;
    bool answer = true;
    void message(MessageKind, std::string_view, std::string_view text) override {
        messages.emplace_back(text);
    }
    bool ask(std::string_view, std::string_view) override { return answer; }
};

std::vector<std::string> zipEntries(const fs::path& archive) {
    std::vector<std::string> names;
    int code = 0;
    zip_t* zip = zip_open(archive.string().c_str(), ZIP_RDONLY, &code);
    if (zip == nullptr) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        names.emplace_back(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0));
    zip_discard(zip);
    return names;
}

class RunFailures : public ::testing::Test {
  protected:
    void SetUp() override {
        devdb::RunScript(db.database(), test::ReadFile(SIMCE_GOLDEN_BASE_SQL), "base.sql");
        fs::create_directories(home());
        fs::create_directories(dir.path() / "saida");
        request.municipio = "57";
        request.entidade = "1";
        request.referencia = 1;
        request.responsabilidade = 0;
        request.tipoEnvio = 0;
        request.consolidar = true;
        request.pastaSaida = (dir.path() / "saida").string();
        request.programFolder = home();
        request.selection.setReference(1);
        for (const auto& spec : SimFileCatalog::instance().rows())
            request.selection.setItem(spec.code, spec.code == "101" || spec.code == "109");
    }
    void TearDown() override { platform::testing::failWritesAt(platform::testing::WriteStep::None); }

    fs::path home() const { return dir.path() / "home"; }
    fs::path out() const { return dir.path() / "saida" / "PAAAA"; }
    RunResult run(GenerationRun& generation) { return generation.run(request); }

    test::FreshDatabase db;
    test::TempDir dir;
    RunRequest request;
    Silent observer;
    LayoutSet layouts{{101, &kNames}, {109, &kMoreNames}};
};

TEST_F(RunFailures, AFileThatCannotBeWrittenWhollyIsNotLeftUnderItsName) {
    {
        GenerationRun first(db.database(), layouts, observer);
        ASSERT_EQ(run(first).outcome, RunOutcome::Success);
        ASSERT_TRUE(fs::exists(out() / "GE202601.BAS"));
    }
    // The disk fills up in the middle of the second record of GE.
    GenerationRun second(db.database(), layouts, observer);
    second.setSinkFactory([](const fs::path& file) -> std::unique_ptr<ByteSink> {
        return std::make_unique<FullDiskSink>(file, 60);
    });
    const RunResult result = run(second);
    EXPECT_EQ(result.outcome, RunOutcome::Failed);
    EXPECT_FALSE(fs::exists(out() / "GE202601.BAS")) << "neither this run's part nor the earlier run's file";
    EXPECT_FALSE(fs::exists(out() / "GE202601.BAS.tmp"));
    ASSERT_EQ(second.statusRows().size(), 1u) << "the run stops at the failed file";
    EXPECT_EQ(second.statusRows()[0].status, FileStatus::Erro);
    EXPECT_EQ(second.statusRows()[0].path, "");
    ASSERT_EQ(second.log().rows().size(), 1u);
    EXPECT_EQ(second.log().rows()[0].id, "GRAVAÇÃO DO ARQUIVO");
}

TEST_F(RunFailures, SideFilesThatCannotBeWrittenFailTheRun) {
    using platform::testing::WriteStep;
    for (WriteStep step : {WriteStep::Create, WriteStep::Write, WriteStep::Flush, WriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        platform::testing::failWritesAt(step);
        GenerationRun generation(db.database(), layouts, observer);
        const RunResult result = run(generation);
        platform::testing::failWritesAt(WriteStep::None);
        EXPECT_EQ(result.outcome, RunOutcome::Failed);
        ASSERT_TRUE(result.error);
        try {
            std::rethrow_exception(result.error);
        } catch (const SideFileError& e) {
            EXPECT_NE(std::string(e.what()).find("LOG_ERROS.XML"), std::string::npos) << e.what();
        }
    }
}

TEST_F(RunFailures, SettingsThatCannotBeSavedFailTheRun) {
    request.settingsFile = dir.path() / "TCMCEPARAM.ini";
    fs::create_directories(request.settingsFile);  // a folder where the file should be
    GenerationRun generation(db.database(), layouts, observer);
    const RunResult result = run(generation);
    EXPECT_EQ(result.outcome, RunOutcome::Failed);
    EXPECT_FALSE(fs::exists(out() / "GE202601.BAS"));
}

// A run that writes nothing leaves empty side files, never the earlier run's (the entity list is
// the new run's own once it got that far).
TEST_F(RunFailures, SideFilesOfAnEarlierRunAreEmptiedWhenARunStarts) {
    struct Case {
        const char* what;
        void (*spoil)(RunRequest&);
        std::vector<const char*> empty;
    };
    const std::vector<const char*> all = {kEtiquetaFile, kOficioFile, kEntidadeFile, kLogErrosFile};
    const Case cases[] = {
        {"refused: no municipality", [](RunRequest& r) { r.municipio = ""; }, all},
        {"refused: output folder missing", [](RunRequest& r) { r.pastaSaida += "/nao/existe"; }, all},
        {"nothing ticked",
         [](RunRequest& r) {
             r.selection.setItem("101", false);
             r.selection.setItem("109", false);
         },
         {kEtiquetaFile, kOficioFile, kLogErrosFile}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunRequest good = request;
        {
            GenerationRun first(db.database(), layouts, observer);
            ASSERT_EQ(first.run(good).outcome, RunOutcome::Success);
        }
        auto packet = [&](const char* name) { return datapacket::DataPacket::load(home() / name); };
        ASSERT_FALSE(EtiquetaRows(*packet(kEtiquetaFile)).empty());
        ASSERT_FALSE(OficioRows(*packet(kOficioFile)).empty());

        RunRequest spoilt = request;
        c.spoil(spoilt);
        GenerationRun second(db.database(), layouts, observer);
        second.run(spoilt);
        for (const char* name : c.empty) {
            auto p = packet(name);
            ASSERT_TRUE(p) << name;
            EXPECT_TRUE(p->rows().empty()) << name;
        }
    }
}

TEST_F(RunFailures, AnArchiveThatCannotBeWrittenKeepsTheOldOneAndTheFilesAndSaysSo) {
    struct Case {
        const char* what;
        void (*block)(const fs::path& archive);
        bool oldArchive;
    };
    const Case cases[] = {
        {"the archive's name is a folder", [](const fs::path& a) { fs::create_directories(a / "x"); }, false},
        {"the new archive cannot be made",
         [](const fs::path& a) {
             std::ofstream(a) << "old archive";
             fs::create_directories(fs::path(a.string() + ".tmp") / "x");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(out());
        fs::create_directories(out());
        const fs::path archive = out() / "057202601P000001.zip";
        c.block(archive);
        request.zipar = true;
        GenerationRun generation(db.database(), layouts, observer);
        const RunResult result = run(generation);
        EXPECT_EQ(result.outcome, RunOutcome::Success);
        EXPECT_FALSE(result.archiveError.empty());
        EXPECT_TRUE(fs::exists(out() / "GE202601.BAS")) << "unzipped files stay";
        if (c.oldArchive) {
            EXPECT_EQ(test::ReadFile(archive), "old archive");
        }
        fs::remove_all(fs::path(archive.string() + ".tmp"));
    }
}

TEST_F(RunFailures, TheArchivePacksRegularDocumentsOnlyNeverWhatALinkPointsTo) {
    fs::create_directories(out());
    std::ofstream(out() / "carta.doc") << "a letter kept beside the files";
    std::ofstream(dir.path() / "segredo") << "not part of the run";
    fs::create_symlink(dir.path() / "segredo", out() / "x.doc");
    request.zipar = true;
    GenerationRun generation(db.database(), layouts, observer);
    const RunResult result = run(generation);
    ASSERT_EQ(result.outcome, RunOutcome::Success);
    EXPECT_EQ(result.archiveError, "");
    const auto names = zipEntries(out() / "057202601P000001.zip");
    EXPECT_EQ(names, (std::vector<std::string>{"GE202601.BAS", "OD202601.BAS", "carta.doc"}));
}

}  // namespace
