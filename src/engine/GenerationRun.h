// SPDX-License-Identifier: Proprietary
// One generation run: the checks of the choices, the run values, the layouts in the driver's order,
// the status list, the validation log, the cover-letter and label tables, the optional zip archive,
// and the final message. It talks to its front end only through a RunObserver.
#pragma once

#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/Settings.h"
#include "db/Database.h"
#include "engine/Catalog.h"
#include "engine/FileStatusList.h"
#include "engine/Layout.h"
#include "engine/RunObserver.h"
#include "engine/RunRequest.h"
#include "engine/RunStore.h"
#include "engine/RunValues.h"
#include "engine/Selection.h"
#include "engine/SideTables.h"
#include "engine/ValidationLog.h"
#include "platform/Platform.h"

namespace simce::engine {

// Where the window puts the focus after a refused run.
enum class FocusField { None, Municipio, Entidade, Referencia, Responsabilidade };

enum class RunOutcome {
    Success,          // "Arquivos Gerados Com Sucesso!"
    NothingToExport,  // "Nenhum Arquivo para Ser Exportado....!"
    WithErrors,       // finished, with error findings
    Refused,          // a check refused the run; nothing was generated
    Stopped,          // a fatal finding, a cancel or the parametrisation stop
    Failed,           // a database or write error stopped the run
};

// A short name of an outcome, for logs and test expectations: success, nothing, errors, refused,
// stopped, failed.
std::string_view RunOutcomeName(RunOutcome outcome);

// The box a run asked to zip shows when it leaves no archive: why the archive was skipped for a run
// that did not end cleanly, "Não foi possível zipar os arquivos!!" otherwise (the existing archive
// was kept, or writing it failed).
std::string_view ZipSkippedText(RunOutcome outcome);

struct RunResult {
    RunOutcome outcome = RunOutcome::Refused;
    FocusField focus = FocusField::None;
    std::string message;       // the refusal or final message
    std::exception_ptr error;  // the database or write error of a failed run
    // Zipping was tried and no archive replaced the old one (the run's files stay): why. Empty when
    // the run did not get as far as zipping (findings, a stop).
    std::string archiveError;
};

// A side file of the program folder or the run's settings could not be written.
class SideFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What the consistency pass of a run reads: the run's files that hold records, in the output folder,
// the layouts the run went through, the month ("202601"; "202600" for the budget run) and the name of
// the run's archive ("057202601P000001.zip", whether or not it zips).
struct ConsistencyInput {
    std::filesystem::path folder;
    std::vector<std::string> files;
    std::vector<std::string> layouts;
    std::string period;
    std::string archiveName;
};
// Reads a run's files again, as they will be sent, and gives its findings; the run logs them as
// warnings. The engine knows no such pass: the front ends install the validation's.
using ConsistencyPass = std::function<std::vector<LogRow>(const ConsistencyInput&)>;

// Injected randomness for the batch number, so that tests can fix it.
using BatchNumberSource = std::function<long()>;

class GenerationRun {
  public:
    GenerationRun(db::Database& database, LayoutSet layouts, RunObserver& observer);
    ~GenerationRun();
    GenerationRun(const GenerationRun&) = delete;
    GenerationRun& operator=(const GenerationRun&) = delete;

    RunResult run(const RunRequest& request);
    // Asks the run to stop after the current layout. Safe from any thread.
    void cancel();
    void setBatchNumberSource(BatchNumberSource source) { batchNumber_ = std::move(source); }
    // Where the bytes of each layout file go (tests inject failing sinks); by default a FileSink.
    using SinkFactory = std::function<std::unique_ptr<ByteSink>(const std::filesystem::path&)>;
    void setSinkFactory(SinkFactory factory) { sinkFactory_ = std::move(factory); }
    // The pass run over the files once every layout is written (unless the settings turn it off).
    void setConsistencyPass(ConsistencyPass pass) { consistencyPass_ = std::move(pass); }

    // What the last run left, until the next one starts.
    const ValidationLog& log() const { return state_->log; }
    const std::vector<StatusRow>& statusRows() const { return state_->status; }
    const std::vector<OficioRow>& oficioRows() const { return state_->oficio; }
    const std::vector<EntidadeRow>& entidadeRows() const { return state_->entidades; }
    const std::optional<EtiquetaRow>& etiqueta() const { return state_->etiqueta; }
    const RunValues& values() const { return state_->values; }
    const RunStore& store() const { return state_->store; }
    const std::filesystem::path& outputFolder() const { return state_->outputFolder; }
    const std::filesystem::path& archivePath() const { return state_->archive; }
    const std::string& sqlLog() const { return state_->sqlLog; }
    // The files written by the run (the files-to-zip list when zipping was asked for).
    const std::vector<std::filesystem::path>& zipList() const { return state_->zipList; }
    // What the names of the run's temporary files end with (".<process>-<run>.tmp"): a run's own,
    // so that two runs never take each other's partial files.
    const std::string& temporarySuffix() const { return state_->temporarySuffix; }

    // The layout codes the run calls, group by group, for a reference (0 = budget run).
    struct DriverGroup {
        std::string_view extension;
        std::vector<int> codes;
    };
    static std::vector<DriverGroup> DriverOrder(int reference);

  private:
    friend class LayoutContext;
    struct CurrentFile;
    struct StopRun {};

    // The header of the accounting entity (CADCLI), for the labels.
    struct Cliente {
        std::string nome, cidade, prefeito;
    };

    // Everything one run builds, made new when a run starts. The transaction and the current file
    // live while the run does; the rest stays for the front end to read.
    struct State {
        const RunRequest* request = nullptr;
        std::unique_ptr<db::Transaction> transaction;
        std::unique_ptr<CurrentFile> current;
        RunValues values;
        ValidationLog log;
        std::vector<StatusRow> status;
        std::vector<OficioRow> oficio;
        std::vector<EntidadeRow> entidades;
        std::optional<EtiquetaRow> etiqueta;
        RunStore store;
        std::filesystem::path outputFolder;
        std::filesystem::path archive;
        std::vector<std::filesystem::path> zipList;
        std::string sqlLog;
        std::string temporarySuffix;
        // Held from the start of the run to its end: the program folder's side files and the output
        // folder are one run's at a time.
        platform::ExclusiveLock programLock;
        platform::ExclusiveLock outputLock;
        Cliente cliente;
        bool erroFatal = false;
        bool hasData = false;
        int totalDone = 0;
        int totalMax = 0;

        State();
        ~State();
    };

    // The steps of the run.
    std::optional<RunResult> check(const RunRequest& request);
    std::optional<RunResult> selectEntities(const RunRequest& request);
    void runLayouts();
    void runLayout(int code);
    // The gate of a file (IniciaArquivo): true when the file runs; createFile lists it and opens it.
    bool startFile(int code, bool createFile);
    void finishFile();
    // Logs the finding of a database or write error that stopped the current file, and marks the file
    // as wrong.
    void logFailure(Finding finding);
    // A layout file is written under a temporary name and takes its own name once it is whole.
    void openLayoutFile();
    void commitLayoutFile();
    void discardLayoutFile();
    void publishStatus();
    void buildLabels();
    // The consistency pass over the run's files; its findings are warnings and never block the archive.
    void checkConsistency();
    void zipAtEnd(bool runWroteArchive, RunOutcome outcome);
    // A step after the files (checks, labels, archive) as the progress shows it.
    void reportPhase(std::string_view phase);
    // Records the archive just written in the exercise's delivery history (HistoricoEnvios.h).
    void recordDelivery();
    // Writes the archive of the run's files; false with the reason when it did not.
    bool writeArchive(std::string& error);
    // Takes the lock of a folder for the run, or gives the refusal that names the folder.
    std::optional<RunResult> lockFolder(platform::ExclusiveLock& lock, const std::filesystem::path& folder);
    // Removes what runs that died left of their temporary files in the output folder (only a run that
    // holds the folder's lock may: no other run is writing there).
    void removeStaleTemporaries();
    // A run that stopped, failed or was refused leaves the findings it logged and says it did not end.
    // Best effort: why the run ended is what must reach the user.
    void recordUnfinishedRun();
    // Empties the four side files at the start of a run.
    void resetSideFiles();
    // Writes one side file through a temporary file; throws SideFileError when it cannot.
    void saveSideFile(const datapacket::DataPacket& packet, const char* name);
    // LOG_ERROS.XML, written row by row.
    void saveLog(const ValidationLog& log);
    void checkSideFile(const platform::FileOutcome& saved, const char* name);
    void stopWithMessage(MessageKind kind, const std::string& caption, const std::string& text);

    // What LayoutContext forwards to.
    Record& startRecord(bool withMunicipio, bool withYear);
    void emitRecord();
    void addFinding(Finding finding, ValidationLog::Kind kind);
    void flushFindings();
    void addOficio(int ordem, double valor, std::string_view obs);
    void reportProgress(bool force);
    // Binds, tells the observer and opens: every query of the run goes through here.
    db::Cursor open(db::Statement& statement, const std::vector<db::Param>& params);

    db::Database& database_;
    const LayoutSet layouts_;
    RunObserver& observer_;
    BatchNumberSource batchNumber_;
    SinkFactory sinkFactory_;
    ConsistencyPass consistencyPass_;
    std::atomic<bool> cancel_{false};
    std::unique_ptr<State> state_;
};

}  // namespace simce::engine
