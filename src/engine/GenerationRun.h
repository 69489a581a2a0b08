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
#include <string>
#include <vector>

#include "config/Settings.h"
#include "db/Database.h"
#include "engine/Catalog.h"
#include "engine/FileStatusList.h"
#include "engine/Layout.h"
#include "engine/RunObserver.h"
#include "engine/RunRequest.h"
#include "engine/RunValues.h"
#include "engine/Selection.h"
#include "engine/SideTables.h"
#include "engine/ValidationLog.h"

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

struct RunResult {
    RunOutcome outcome = RunOutcome::Refused;
    FocusField focus = FocusField::None;
    std::string message;       // the refusal or final message
    std::exception_ptr error;  // the database or write error of a failed run
};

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

    const ValidationLog& log() const { return log_; }
    const std::vector<StatusRow>& statusRows() const { return status_; }
    const std::vector<OficioRow>& oficioRows() const { return oficio_; }
    const std::vector<EntidadeRow>& entidadeRows() const { return entidadesRows_; }
    const std::optional<EtiquetaRow>& etiqueta() const { return etiqueta_; }
    const RunValues& values() const { return values_; }
    const CrossFileTotals& crossFile() const { return crossFile_; }
    const std::filesystem::path& outputFolder() const { return outputFolder_; }
    const std::filesystem::path& archivePath() const { return archive_; }
    const std::string& sqlLog() const { return sqlLog_; }
    // The files written by the run (the files-to-zip list when zipping was asked for).
    const std::vector<std::filesystem::path>& zipList() const { return zipList_; }

    // The layout codes the run calls, group by group, for a reference (0 = budget run).
    struct DriverGroup {
        std::string_view extension;
        std::vector<int> codes;
    };
    static std::vector<DriverGroup> DriverOrder(int reference);

  private:
    friend class LayoutContext;
    struct Current;
    struct StopRun {};

    // The steps of the run.
    std::optional<RunResult> check(const RunRequest& request);
    std::optional<RunResult> selectEntities(const RunRequest& request);
    void runLayouts();
    void runLayout(int code);
    bool iniciaArquivo(int code, bool createFile);
    void finalizaArquivo();
    // Marks the current file as wrong after a database or write error stopped it.
    void markFailed();
    void escreveEstatus();
    void buildLabels();
    void zipAtEnd(bool runWroteArchive);
    bool writeArchive();
    void stopWithMessage(MessageKind kind, const std::string& caption, const std::string& text);

    // What LayoutContext forwards to.
    Record& startRecord(bool withMunicipio, bool withYear);
    void emitRecord();
    void addFinding(int colunaArq, std::string_view id, std::string_view erro, std::string_view valorCampo,
                    std::string_view solucao, bool warning);
    void flushFindings();
    void addOficio(int ordem, double valor, std::string_view obs);
    const Gestor& gestor(std::string_view codlo);
    void loadGestores();
    void reportProgress(bool force);
    // Binds, tells the observer and opens: every query of the run goes through here.
    db::Cursor open(db::Statement& statement, const std::vector<db::Param>& params);

    db::Database& database_;
    const LayoutSet layouts_;
    RunObserver& observer_;
    BatchNumberSource batchNumber_;
    std::atomic<bool> cancel_{false};

    const RunRequest* request_ = nullptr;
    std::unique_ptr<db::Transaction> transaction_;
    RunValues values_;
    ValidationLog log_;
    std::vector<StatusRow> status_;
    std::vector<OficioRow> oficio_;
    std::vector<EntidadeRow> entidadesRows_;
    std::optional<EtiquetaRow> etiqueta_;
    CrossFileTotals crossFile_;
    std::filesystem::path outputFolder_;
    std::filesystem::path archive_;
    std::vector<std::filesystem::path> zipList_;
    std::string sqlLog_;
    std::string cliente_clnt1_, cliente_cid_, cliente_pre_;
    bool erroFatal_ = false;
    bool hasData_ = false;
    int totalDone_ = 0;
    int totalMax_ = 0;
    std::unique_ptr<Current> current_;
    // The first manager of each unit code (without trailing blanks), read once per run.
    std::map<std::string, Gestor, std::less<>> gestores_;
    bool gestoresLoaded_ = false;
};

}  // namespace simce::engine
