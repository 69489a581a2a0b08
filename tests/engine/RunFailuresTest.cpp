// SPDX-License-Identifier: Proprietary
// A run that cannot write what it must says so and leaves nothing that passes for a good file: no
// layout file cut short under its own name, no side file of an earlier run, no archive that lost
// the old one, nothing packed from outside the run.
#include <gtest/gtest.h>
#include <zip.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <thread>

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
    // Writes one field per row: the NOME column as quoted text of width 40, so both name layouts
    // produce one-field records.
    c.record().text(row.text("NOME"), 40);
}
// The {ENTIDADES} placeholder stays in the query text. ORDER BY EMPRESA fixes the row order, which
// the tests that count findings rely on.
const Layout kNames{
    .code = 101,
    .query = R"sql(SELECT NOME FROM TABEMPRESA WHERE EMPRESA IN ({ENTIDADES}) ORDER BY EMPRESA)sql",
    .row = nameRow};
// Shares the query and the row writer under code 109. A run with both 101 and 109 ticked therefore
// writes two layout files from the same rows, and the archive tests expect two .BAS entries.
const Layout kMoreNames{.code = 109, .query = kNames.query, .row = nameRow};

// Takes `budget` bytes, then fails as a full disk does.
class FullDiskSink : public ByteSink {
  public:
    // Wraps a real FileSink, so every byte that fits reaches the file at its real path. The path
    // is kept so that the thrown WriteError names the file the way the real sink does.
    FullDiskSink(const fs::path& file, std::size_t budget) : path_(file), file_(file), budget_(budget) {}
    void write(std::string_view bytes) override {
        // A chunk larger than what is left is refused whole, so none of it reaches the file. With
        // a budget of 60, the chunks that fit are written and the one that would cross the 60th
        // byte throws.
        if (bytes.size() > budget_) throw WriteError(path_, "No space left on device");
        budget_ -= bytes.size();
        file_.write(bytes);
    }
    // Forwards the close to the wrapped FileSink; closing never counts against the budget.
    void close() override { file_.close(); }

  private:
    fs::path path_;
    FileSink file_;
    std::size_t budget_;
};

// Names, each with an error finding.
const Layout kNamesWithError{
    .code = 101, .query = kNames.query, .row = [](LayoutContext& c, const db::Row& row) {
        c.record().text(row.text("NOME"), 40);
        // Every row of this layout logs one finding with id NOME. The later test expects two such
        // ids per run, one for each row the query returns.
        c.error({.coluna = 2, .id = "NOME", .erro = "ERRO DO TESTE", .valor = "V", .solucao = "S"});
    }};

// Collects message texts, answers every question with `answer` (yes unless a test changes it) and
// lets a test act in the middle of a run through its two hooks.
class Silent : public RunObserver {
  public:
    std::vector<std::string> messages;
    bool answer = true;
    std::function<void()> onAsk;
    std::function<void(std::size_t)> onStatus;
    void message(MessageKind, std::string_view, std::string_view text) override {
        messages.emplace_back(text);
    }
    bool ask(std::string_view, std::string_view) override {
        // The hook runs before the answer is returned, so a test can change the folder between the
        // question and the run's next step.
        if (onAsk) onAsk();
        return answer;
    }
    void statusRow(std::size_t index, const StatusRow&) override {
        // Called for each status row a run reports, with its index. Tests use it to cancel a run
        // or to hold it inside its first file.
        if (onStatus) onStatus(index);
    }
};

// The names of the files in a folder that end with ".tmp".
std::vector<std::string> temporaries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".tmp") names.push_back(e.path().filename().string());
    return names;
}

// Lists entry names in the archive's own order. An archive that cannot be opened gives an empty
// list, so a missing archive compares as no entries. zip_discard closes the archive without
// writing anything back.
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
        // Every test starts from the base script in a fresh database, with an empty program folder
        // and an empty output folder.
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
        // Every catalogue item is set explicitly, so exactly items 101 and 109 are ticked. These
        // are the two layouts in `layouts`.
        for (const auto& spec : SimFileCatalog::instance().rows())
            request.selection.setItem(spec.code, spec.code == "101" || spec.code == "109");
    }
    // Resets write-failure injection even when a test stops early, so later tests don't inherit
    // failing writes.
    void TearDown() override { platform::testing::failWritesAt(platform::testing::WriteStep::None); }

    fs::path home() const { return dir.path() / "home"; }
    // The layout files and the archive are expected in this PAAAA subfolder of pastaSaida.
    fs::path out() const { return dir.path() / "saida" / "PAAAA"; }
    RunResult run(GenerationRun& generation) { return generation.run(request); }

    test::FreshDatabase db;
    test::TempDir dir;
    RunRequest request;
    Silent observer;
    // Maps layout codes to their definitions. One test swaps in kNamesWithError for 101.
    LayoutSet layouts{{101, &kNames}, {109, &kMoreNames}};
};

TEST_F(RunFailures, AFileThatCannotBeWrittenWhollyIsNotLeftUnderItsName) {
    {
        GenerationRun first(db.database(), layouts, observer);
        // The first run succeeds and leaves a good GE file. The second run must remove it rather
        // than keep it.
        ASSERT_EQ(run(first).outcome, RunOutcome::Success);
        ASSERT_TRUE(fs::exists(out() / "GE202601.BAS"));
    }
    // The disk fills up in the middle of the second record of GE.
    GenerationRun second(db.database(), layouts, observer);
    second.setSinkFactory([](const fs::path& file) -> std::unique_ptr<ByteSink> {
        // Each file the run opens gets its own sink with a fresh 60-byte budget.
        return std::make_unique<FullDiskSink>(file, 60);
    });
    const RunResult result = run(second);
    EXPECT_EQ(result.outcome, RunOutcome::Failed);
    EXPECT_FALSE(fs::exists(out() / "GE202601.BAS")) << "neither this run's part nor the earlier run's file";
    EXPECT_EQ(temporaries(out()), std::vector<std::string>{}) << "nor the part it wrote";
    // The run writes no further files once GE fails.
    ASSERT_EQ(second.statusRows().size(), 1u) << "the run stops at the failed file";
    EXPECT_EQ(second.statusRows()[0].status, FileStatus::Erro);
    // A failed file shows no path, so nothing points to a file that was not written.
    EXPECT_EQ(second.statusRows()[0].path, "");
    ASSERT_EQ(second.log().rows().size(), 1u);
    EXPECT_EQ(second.log().rows()[0].id, "GRAVAÇÃO DO ARQUIVO");
}

TEST_F(RunFailures, SideFilesThatCannotBeWrittenFailTheRun) {
    using platform::testing::WriteStep;
    // Injects a failure at each step of writing a side file in turn: create, write, flush and
    // rename.
    for (WriteStep step : {WriteStep::Create, WriteStep::Write, WriteStep::Flush, WriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        platform::testing::failWritesAt(step);
        GenerationRun generation(db.database(), layouts, observer);
        const RunResult result = run(generation);
        // Turned off right after the run, so the checks below and the next iteration start with
        // working writes.
        platform::testing::failWritesAt(WriteStep::None);
        EXPECT_EQ(result.outcome, RunOutcome::Failed);
        ASSERT_TRUE(result.error);
        // Rethrown so its type can be checked. Any exception other than SideFileError leaves the
        // test body, and gtest reports that as a failure.
        try {
            std::rethrow_exception(result.error);
        } catch (const SideFileError& e) {
            // The first side file a run writes says that it is under way.
            EXPECT_NE(std::string(e.what()).find(kSituacaoFile), std::string::npos) << e.what();
        }
    }
}

TEST_F(RunFailures, SettingsThatCannotBeSavedFailTheRun) {
    request.settingsFile = dir.path() / "TCMCEPARAM.ini";
    fs::create_directories(request.settingsFile);  // a folder where the file should be
    GenerationRun generation(db.database(), layouts, observer);
    const RunResult result = run(generation);
    EXPECT_EQ(result.outcome, RunOutcome::Failed);
    // When settings cannot be saved, no layout file is written.
    EXPECT_FALSE(fs::exists(out() / "GE202601.BAS"));
}

// A run that writes nothing leaves empty side files, never the earlier run's (the entity list is
// the new run's own once it got that far).
TEST_F(RunFailures, SideFilesOfAnEarlierRunAreEmptiedWhenARunStarts) {
    struct Case {
        const char* what;
        // Spoils a copy of the request. `empty` lists the side files that must hold no rows after
        // the spoilt run.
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
        // A copy is used, so that `request` stays good for the next case.
        RunRequest good = request;
        {
            GenerationRun first(db.database(), layouts, observer);
            ASSERT_EQ(first.run(good).outcome, RunOutcome::Success);
        }
        // Loads a side file from the program folder; the result is null when it cannot be loaded.
        auto packet = [&](const char* name) { return datapacket::DataPacket::load(home() / name); };
        ASSERT_FALSE(EtiquetaRows(*packet(kEtiquetaFile)).empty());
        ASSERT_FALSE(OficioRows(*packet(kOficioFile)).empty());

        RunRequest spoilt = request;
        c.spoil(spoilt);
        GenerationRun second(db.database(), layouts, observer);
        // The spoilt run's outcome is not checked; only the side files it left matter here.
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
        // Puts an obstacle at the archive's path. `oldArchive` says whether a regular old archive
        // sits there and must survive.
        void (*block)(const fs::path& archive);
        bool oldArchive;
    };
    const Case cases[] = {
        {"the archive's name is a folder", [](const fs::path& a) { fs::create_directories(a / "x"); }, false},
        {"the new archive cannot be made", [](const fs::path& a) { std::ofstream(a) << "old archive"; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The output folder is rebuilt for each case, so the previous case's obstacle does not
        // carry over.
        fs::remove_all(out());
        fs::create_directories(out());
        const fs::path archive = out() / "057202601P000001.zip";
        c.block(archive);
        request.zipar = true;
        GenerationRun generation(db.database(), layouts, observer);
        // Asked whether to replace the old archive: a folder takes the new archive's temporary name.
        observer.onAsk = [&] {
            // The new archive is first made under the archive's name plus the run's temporary
            // suffix. A folder with a child at that name makes that step fail even after the user
            // agreed to replace.
            fs::create_directories(fs::path(archive.string() + generation.temporarySuffix()) / "x");
        };
        const RunResult result = run(generation);
        observer.onAsk = nullptr;
        // A failed archive does not fail the run. The outcome stays Success, and archiveError says
        // what went wrong.
        EXPECT_EQ(result.outcome, RunOutcome::Success);
        EXPECT_FALSE(result.archiveError.empty());
        EXPECT_TRUE(fs::exists(out() / "GE202601.BAS")) << "unzipped files stay";
        if (c.oldArchive) {
            EXPECT_EQ(test::ReadFile(archive), "old archive");
        }
        if (c.oldArchive) {
            fs::remove_all(fs::path(archive.string() + generation.temporarySuffix()));
        }
    }
}

TEST_F(RunFailures, TheArchivePacksRegularDocumentsOnlyNeverWhatALinkPointsTo) {
    fs::create_directories(out());
    std::ofstream(out() / "carta.doc") << "a letter kept beside the files";
    std::ofstream(dir.path() / "segredo") << "not part of the run";
    // The link has a document's extension but points outside the run. The expected entries leave
    // it out while keeping the regular carta.doc.
    fs::create_symlink(dir.path() / "segredo", out() / "x.doc");
    request.zipar = true;
    GenerationRun generation(db.database(), layouts, observer);
    const RunResult result = run(generation);
    ASSERT_EQ(result.outcome, RunOutcome::Success);
    EXPECT_EQ(result.archiveError, "");
    const auto names = zipEntries(out() / "057202601P000001.zip");
    // Only the run's layout files and the regular document are packed, in this order.
    EXPECT_EQ(names, (std::vector<std::string>{"GE202601.BAS", "OD202601.BAS", "carta.doc"}));
}

// What a run records of itself: concluded only when it ended normally; a run that stopped or failed
// says so and keeps the findings it logged.
TEST_F(RunFailures, SideFilesSayWhetherTheRunConcludedAndKeepWhatAStoppedRunLogged) {
    // Set before the cases, so every case runs with a layout that logs findings.
    layouts = {{101, &kNamesWithError}, {109, &kMoreNames}};
    struct Case {
        const char* what;
        std::function<void(GenerationRun&)> prepare;
        RunOutcome outcome;
        SituacaoGeracao situacao;
        std::vector<std::string> ids;  // of the findings in LOG_ERROS.XML
    };
    const std::vector<Case> cases = {
        {"ends with findings",
         [](GenerationRun&) {},
         RunOutcome::WithErrors,
         SituacaoGeracao::Concluida,
         {"NOME", "NOME"}},
        {"cancelled during the first file",
         [&](GenerationRun& g) { observer.onStatus = [&g](std::size_t) { g.cancel(); }; },
         RunOutcome::Stopped,
         SituacaoGeracao::Interrompida,
         {"NOME", "NOME"}},
        {"the disk fills up in the second file",
         [](GenerationRun& g) {
             g.setSinkFactory([](const fs::path& file) -> std::unique_ptr<ByteSink> {
                 // Files whose names start with "OD" get a 10-byte budget and the others 1000. GE
                 // is then written whole, and the write fails in the second file after its
                 // findings were logged.
                 const bool second = file.filename().string().rfind("OD", 0) == 0;
                 return std::make_unique<FullDiskSink>(file, second ? 10 : 1000);
             });
         },
         RunOutcome::Failed,
         SituacaoGeracao::Interrompida,
         {"NOME", "NOME", "GRAVAÇÃO DO ARQUIVO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GenerationRun generation(db.database(), layouts, observer);
        c.prepare(generation);
        EXPECT_EQ(run(generation).outcome, c.outcome);
        observer.onStatus = nullptr;
        // Read back from the side file in the program folder. A stopped or failed run reads
        // Interrompida, not Concluida.
        EXPECT_EQ(SituacaoDaGeracao(home()), c.situacao);
        const auto packet = datapacket::DataPacket::load(home() / kLogErrosFile);
        ASSERT_TRUE(packet);
        std::vector<std::string> ids;
        for (const LogRow& row : ValidationLog::fromDataPacket(*packet))
            ids.push_back(row.id);
        EXPECT_EQ(ids, c.ids);
    }
    // Side files that record nothing are not a concluded run's.
    fs::remove(home() / kSituacaoFile);
    EXPECT_EQ(SituacaoDaGeracao(home()), std::nullopt);
}

// A run holds its program folder and its output folder from start to end: a second run on either
// is refused with a message naming the folder, and never writes, renames or packs the first one's
// files.
TEST_F(RunFailures, TwoRunsOnOneFolderAtOnceAreKeptApart) {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false, release = false;
    // The first run waits in the middle of its first file until the other runs have been tried.
    Silent firstObserver;
    // Blocks only on its first call. Later calls see `started` and return at once, so the first
    // run finishes normally once released.
    firstObserver.onStatus = [&](std::size_t) {
        std::unique_lock lock(mutex);
        if (started) return;
        started = true;
        changed.notify_all();
        // Waiting releases the mutex, so the main thread can check `started` and later set
        // `release`.
        changed.wait(lock, [&] { return release; });
    };
    request.zipar = true;
    GenerationRun first(db.database(), layouts, firstObserver);
    RunResult firstResult;
    // The first run goes on a worker thread. The main thread waits until that run is held inside
    // its first file, so both folders are still claimed while the other runs are tried.
    std::thread worker([&] { firstResult = first.run(request); });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return started; });
    }

    struct Case {
        const char* what;
        fs::path programFolder;
        std::string pastaSaida;
        fs::path named;  // the folder the refusal names
    };
    const fs::path otherHome = dir.path() / "outra-casa";
    const fs::path otherOut = dir.path() / "outra-saida";
    fs::create_directories(otherHome);
    fs::create_directories(otherOut);
    const std::vector<Case> cases = {
        {"same output folder", otherHome, request.pastaSaida, out()},
        {"same program folder", home(), otherOut.string(), home()},
    };
    // A second attachment, as a second program has.
    test::TestDatabase secondAttachment(db.file());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunRequest second = request;
        second.programFolder = c.programFolder;
        second.pastaSaida = c.pastaSaida;
        Silent secondObserver;
        // Each refused run uses the second attachment, like a second program would, not the first
        // run's connection.
        GenerationRun other(secondAttachment.database(), layouts, secondObserver);
        const RunResult result = other.run(second);
        EXPECT_EQ(result.outcome, RunOutcome::Refused);
        // The refusal names the contested folder as UTF-8 text.
        EXPECT_NE(result.message.find("Outra geração está em andamento usando a pasta " +
                                      platform::pathToUtf8(c.named)),
                  std::string::npos)
            << result.message;
        // The refusal is reported to the observer exactly once and is the only message.
        EXPECT_EQ(secondObserver.messages, std::vector<std::string>{result.message});
        EXPECT_TRUE(other.statusRows().empty());
    }
    // The refused runs left the first one's side file alone: it is still under way.
    EXPECT_EQ(SituacaoDaGeracao(home()), SituacaoGeracao::EmAndamento);
    EXPECT_EQ(SituacaoDaGeracao(otherHome), SituacaoGeracao::Interrompida)
        << "a run refused at the output folder says so in its own program folder";
    {
        std::lock_guard lock(mutex);
        // `release` is set under the lock before notifying, so the waiting callback cannot miss
        // it. The join makes sure the first run's result is written before it is checked.
        release = true;
    }
    changed.notify_all();
    worker.join();
    EXPECT_EQ(firstResult.outcome, RunOutcome::Success) << firstResult.message;
    EXPECT_EQ(firstResult.archiveError, "");
    EXPECT_EQ(zipEntries(out() / "057202601P000001.zip"),
              (std::vector<std::string>{"GE202601.BAS", "OD202601.BAS"}));
    EXPECT_EQ(SituacaoDaGeracao(home()), SituacaoGeracao::Concluida);
    // Once the first run ended, its folders are free again.
    GenerationRun after(secondAttachment.database(), layouts, observer);
    // The same request now succeeds, so the folder claims were given up when the first run ended.
    EXPECT_EQ(after.run(request).outcome, RunOutcome::Success);
}

// A run's temporary files carry a name of its own, and what a run that died left of its temporary
// files is removed, never packed; other files of the folder stay.
TEST_F(RunFailures, TemporaryNamesAreTheRunsOwn) {
    fs::create_directories(out());
    // Seeds a leftover whose name follows the run-temporary pattern, and a user file that only
    // ends in .tmp.
    test::WriteFile(out() / "GE202601.BAS.4242-7.tmp", "a dead run's part");
    test::WriteFile(out() / "notas.tmp", "the user's own");
    std::vector<fs::path> partials;
    std::vector<std::string> suffixes;
    request.zipar = true;
    for (int i = 0; i < 2; ++i) {
        GenerationRun generation(db.database(), layouts, observer);
        // Records every path the run opens a sink for, which is the temporary name each layout
        // file is written under.
        generation.setSinkFactory([&](const fs::path& file) -> std::unique_ptr<ByteSink> {
            partials.push_back(file);
            return std::make_unique<FileSink>(file, FlushPolicy::AtClose);
        });
        ASSERT_EQ(run(generation).outcome, RunOutcome::Success);
        suffixes.push_back(generation.temporarySuffix());
        EXPECT_EQ(zipEntries(out() / "057202601P000001.zip"),
                  (std::vector<std::string>{"GE202601.BAS", "OD202601.BAS"}));
        EXPECT_EQ(temporaries(out()), std::vector<std::string>{"notas.tmp"});
    }
    // Two layout files per run over two runs gives four paths. partials[i / 2] pairs the first two
    // with run 0's suffix and the last two with run 1's.
    ASSERT_EQ(partials.size(), 4u);
    for (std::size_t i = 0; i < partials.size(); ++i) {
        const std::string name = partials[i].filename().string();
        const std::string& suffix = suffixes[i / 2];
        // Each temporary name ends with the suffix of the run that wrote it.
        EXPECT_TRUE(name.size() > suffix.size() &&
                    name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            << name;
    }
    for (const std::string& suffix : suffixes)
        EXPECT_TRUE(std::regex_match(suffix, std::regex("\\.[0-9]+-[0-9]+\\.tmp"))) << suffix;
    // Two runs in one process get different suffixes, so one run never takes another's temporaries
    // for its own.
    EXPECT_NE(suffixes[0], suffixes[1]);
    EXPECT_EQ(test::ReadFile(out() / "notas.tmp"), "the user's own");
}

}  // namespace
