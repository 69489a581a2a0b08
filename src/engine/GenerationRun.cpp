// SPDX-License-Identifier: Proprietary
#include "engine/GenerationRun.h"

#include <algorithm>

#include "engine/GenerationRunCurrent.h"
#include "engine/HistoricoEnvios.h"
#include "engine/RunMessages.h"
#include "engine/ZipArchive.h"

#include "funcoes/Funcoes.h"
#include "platform/Platform.h"

namespace simce::engine {

namespace fs = std::filesystem;

namespace {

// Shown by zipAtEnd when no archive was written and the outcome has no skip text of its own, which
// ZipSkippedText decides for Success and NothingToExport.
constexpr const char* kNaoZipou =
    "Não foi possível zipar os arquivos!!\rOs mesmos deverão ser zipados manualmente";

// The steps of a run after its files, as the progress shows them.
constexpr const char* kFaseEtiquetas = "Preparando o ofício e as etiquetas";
// Shown only on the path where the log has no errors and request.zipar is set.
constexpr const char* kFaseZip = "Compactando os arquivos gerados (.zip)";

// Digits only, between 1 and maxDigits of them, after trimming; nothing otherwise.
std::optional<std::string> digitsOnly(std::string_view typed, std::size_t maxDigits) {
    // Trimming first means surrounding spaces do not reject a code, and a blank entry yields
    // nothing. With maxDigits 3, " 12 " gives "12", while "1234" and "1a" give nothing. Leading
    // zeros are kept.
    std::string text = Trim(typed);
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return text;
}

}  // namespace

// Defined in this file rather than inline, so the types of State's members need to be complete
// only here.
GenerationRun::State::State() = default;
GenerationRun::State::~State() = default;

// The layouts are taken by value and moved in. batchNumber_ is a replaceable generator. The
// default one draws a fresh value, uniform in 0 to 1234566, from std::random_device on each call.
// check() calls it once per run to fill values.lote.
GenerationRun::GenerationRun(db::Database& database, LayoutSet layouts, RunObserver& observer)
    : database_(database),
      layouts_(std::move(layouts)),
      observer_(observer),
      state_(std::make_unique<State>()) {
    batchNumber_ = [] {
        std::random_device device;
        return static_cast<long>(std::uniform_int_distribution<long>(0, 1234566)(device));
    };
}

// Defaulted here for the same reason as State's destructor.
GenerationRun::~GenerationRun() = default;

// Short tokens for the outcomes. "?" is reached only by a value outside the listed enumerators.
std::string_view RunOutcomeName(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Success:
            return "success";
        case RunOutcome::NothingToExport:
            return "nothing";
        case RunOutcome::WithErrors:
            return "errors";
        case RunOutcome::Refused:
            return "refused";
        case RunOutcome::Stopped:
            return "stopped";
        case RunOutcome::Failed:
            return "failed";
    }
    return "?";
}

// Only sets the flag. runLayouts tests it after each layout code, so a cancel takes effect between
// layouts. run() clears it at its start, so a cancel made before a run begins is lost.
void GenerationRun::cancel() {
    cancel_ = true;
}

// Reference 0, the budget run, walks only BAS 103-104 and ORC 200-205. Every other reference walks
// the monthly groups. check() counts totalMax from this same list and runLayouts runs it in this
// order, so the progress total and the order of work follow one source.
std::vector<GenerationRun::DriverGroup> GenerationRun::DriverOrder(int reference) {
    if (reference == 0) return {{"BAS", {103, 104}}, {"ORC", {200, 201, 202, 203, 204, 205}}};
    // The balance-sheet layouts 305 to 308 have no catalogue row and are not called.
    return {
        {"BAS", {101, 106, 107, 108, 109}},
        {"BAL", {301, 302, 303, 304}},
        {"DCR", {401, 402, 403, 404}},
        {"LCO", {501, 502, 503, 504, 505, 506, 507, 511, 513}},
        {"DCD", {601, 602, 603, 604, 605, 606, 607, 609, 610, 611, 612, 613, 614, 615}},
        {"CRD", {701, 702, 703, 704, 705}},
        {"OUT", {805, 807}},
        {"OSE", {901, 902, 903}},
        {"CPF", {951, 952, 953, 954, 955, 956, 957, 958, 959}},
        {"PAT", {980, 981, 982, 983, 984}},
        {"RPP", {965, 966, 967, 968, 969, 970, 971, 972, 973, 974}},
        {"CTR", {999}},
    };
}

// ---- the run ----

RunResult GenerationRun::run(const RunRequest& request) {
    // Each run starts from a fresh State, so no entities, status rows, log or label carry over.
    // st.request points at the caller's request and is cleared before every return.
    state_ = std::make_unique<State>();
    State& st = *state_;
    st.request = &request;
    cancel_ = false;
    {
        // A process-wide counter joined with the process id gives each run its own suffix. For
        // example, process 4120's third run gets ".4120-3.tmp". Runs in one process, and processes
        // sharing a folder, never pick the same name. removeStaleTemporaries matches exactly this
        // shape.
        static std::atomic<unsigned> runs{0};
        st.temporarySuffix =
            "." + std::to_string(platform::processId()) + "-" + std::to_string(++runs) + ".tmp";
    }
    reportProgress(true);
    // The locks end with the run, however it ends; what it built stays readable.
    struct Unlock {
        State& st;
        ~Unlock() {
            st.outputLock.release();
            st.programLock.release();
        }
    } unlock{st};

    // zipWritten decides whether zipAtEnd deletes the layout files. sideFilesStarted and concluded
    // decide whether the situation file is rewritten as interrupted.
    RunResult result;
    bool zipWritten = false;
    bool sideFilesStarted = false;
    bool concluded = false;
    try {
        // Another run writing the same side files: refused before touching any of them.
        if (std::optional<RunResult> busy = lockFolder(st.programLock, request.programFolder)) {
            // lockFolder refused before sideFilesStarted was set, so this return leaves every side
            // file untouched.
            st.request = nullptr;
            return *busy;
        }
        // Said first, so that a run killed from here on leaves side files that say they are not whole.
        sideFilesStarted = true;
        // This must follow the lock: saveSideFile writes into request.programFolder, which another
        // run could be writing into.
        saveSideFile(SituacaoPacket(SituacaoGeracao::EmAndamento), kSituacaoFile);
        // The side files of an earlier run must never be printed as this run's, whatever this one
        // comes to.
        resetSideFiles();
        // Created before check() and selectEntities(), because both read through open(), which
        // needs state_->transaction.
        st.transaction = std::make_unique<db::Transaction>(database_, true);
        // selectEntities runs only after check() succeeds, because it reads the values check()
        // fills: responsibility, entity and lote. An exception thrown inside check(), such as
        // SideFileError, bypasses this branch and ends as Failed.
        std::optional<RunResult> refused = check(request);
        if (!refused) refused = selectEntities(request);
        if (refused) {
            st.transaction.reset();
            recordUnfinishedRun();
            st.request = nullptr;
            return *refused;
        }
        // The archive's name carries the entity letter of the choices.
        st.archive = st.outputFolder /
                     (PreencheZeros(st.values.municipio, 3) + st.values.periodo + st.values.letraEntidade +
                      PreencheZeros(std::to_string(st.values.entidade), 6) + ".zip");
        // Rewrites the entity side file, which resetSideFiles left empty, with the entities just
        // chosen.
        saveSideFile(EntidadePacket(st.entidades), kEntidadeFile);

        // A cancel noticed here ends the run from inside runLayouts.
        runLayouts();
        // Runs after every layout, so its findings join the log before semErros is taken.
        checkConsistency();

        reportPhase(kFaseEtiquetas);
        // No label is built when no status row has detail lines. The packet below is then saved
        // empty.
        buildLabels();
        saveSideFile(
            EtiquetaPacket(st.etiqueta ? std::vector<EtiquetaRow>{*st.etiqueta} : std::vector<EtiquetaRow>{}),
            kEtiquetaFile);
        // Forces the bar to full even when some counted layouts wrote nothing.
        st.totalDone = st.totalMax;
        reportProgress(true);

        // Counted after the consistency pass, so its findings take part in the decision.
        const bool semErros = st.log.errorCount() == 0;
        if (semErros) {
            if (request.zipar) {
                reportPhase(kFaseZip);
                // A failed zip does not change the outcome. Its reason goes back in
                // result.archiveError.
                zipWritten = writeArchive(result.archiveError);
            }
            // The delivery history is written only for an archive that was actually written.
            if (zipWritten) recordDelivery();
            // hasData alone chooses between Success and NothingToExport when there are no errors.
            result.outcome = st.hasData ? RunOutcome::Success : RunOutcome::NothingToExport;
            result.message =
                st.hasData ? "Arquivos Gerados Com Sucesso!" : "Nenhum Arquivo para Ser Exportado....!";
        } else {
            result.outcome = RunOutcome::WithErrors;
            result.message = "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!";
            // On this path the log file is rewritten with the run's findings.
            saveLog(st.log);
        }
        // Only now are the side files whole.
        saveSideFile(SituacaoPacket(SituacaoGeracao::Concluida), kSituacaoFile);
        // Set only after Concluida is saved. If that save throws, the cleanup below marks the run
        // interrupted.
        concluded = true;
        observer_.message(semErros ? MessageKind::Information : MessageKind::Warning, kAtencao,
                          result.message);
    } catch (const StopRun&) {
        result.outcome = RunOutcome::Stopped;
        result.message = kCanceladaTexto;
    } catch (...) {
        result.outcome = RunOutcome::Failed;
        result.error = std::current_exception();
    }
    // The file being written (a stopped run) and the transaction end with the run; what the run
    // built stays readable.
    if (st.current) discardLayoutFile();
    st.current.reset();
    st.transaction.reset();
    // recordUnfinishedRun swallows its own errors, so the cleanup steps after it still run.
    if (sideFilesStarted && !concluded) recordUnfinishedRun();
    reportProgress(true);
    // Refusals return earlier, so zipAtEnd sees only Success, NothingToExport, WithErrors, Stopped
    // or Failed.
    if (request.zipar) zipAtEnd(zipWritten, result.outcome);
    st.request = nullptr;
    return result;
}

std::optional<RunResult> GenerationRun::check(const RunRequest& r) {
    // Each refusal shows an information box and returns Refused with the field to focus. The
    // checks run in order, and the first one that fails ends check().
    auto refuse = [&](FocusField focus, const std::string& text) {
        observer_.message(MessageKind::Information, kAtencao, text);
        RunResult result;
        result.outcome = RunOutcome::Refused;
        result.focus = focus;
        result.message = text;
        return result;
    };
    // The typed codes are accepted as digits only; they never reach a query as text.
    auto municipio = digitsOnly(r.municipio, 3);
    // "000" after padding is rejected as well as an invalid entry, so a code of all zeros never
    // passes.
    if (!municipio || PreencheZeros(*municipio, 3) == "000")
        return refuse(FocusField::Municipio, "É Necessário escolher um Código de Municipio!");
    // Up to nine digits keeps std::stoll below safely in range.
    auto entidade = digitsOnly(r.entidade, 9);
    if (!entidade || PreencheZeros(*entidade, 4) == "0000")
        return refuse(FocusField::Entidade, "É Necessário escolher um Código de Entidade!");
    // These ranges match the 13 entries of kReferenciaItens and the 3 entries of
    // kResponsabilidadeItens.
    if (r.referencia < 0 || r.referencia > 12)
        return refuse(FocusField::Referencia, "Escolha o Mês de Referência !");
    if (r.responsabilidade < 0 || r.responsabilidade > 2)
        return refuse(FocusField::Responsabilidade, "Escolha o Responsavel pelo Envio!");
    // An out-of-range send type is not refused. It falls back to 0, the standard send X.
    const int tipo = (r.tipoEnvio < 0 || r.tipoEnvio > 4) ? 0 : r.tipoEnvio;

    // The exercise and the entity header.
    db::Statement cadcli(database_, R"sql(SELECT MEXER, CLNT1, CID, PRE, TCECE_REC FROM CADCLI)sql");
    // Only the first CADCLI row is read. With no row, exercicio stays empty and the next check
    // refuses the run.
    db::Cursor c = open(cadcli, {});
    std::string exercicio;
    std::string tceceRec;
    if (c.next()) {
        exercicio = Trim(c.row().text("MEXER"));
        state_->cliente.nome = Trim(c.row().text("CLNT1"));
        state_->cliente.cidade = Trim(c.row().text("CID"));
        state_->cliente.prefeito = Trim(c.row().text("PRE"));
        tceceRec = c.row().text("TCECE_REC");
    }
    // Exactly four digits, such as "2016", so std::stoi below cannot throw.
    if (exercicio.size() != 4 || SoNumeros(exercicio) != exercicio)
        return refuse(FocusField::None, "O Exercício (" + exercicio + ") não é Válido!");
    if (EstaVazio(r.entidade))
        return refuse(FocusField::Entidade, "Entidade Contábil,\rNão Pode Ficar Vázio!");
    const auto responsabilidade = static_cast<Responsabilidade>(r.responsabilidade);
    // Consolidation is allowed only for PR.
    if (r.consolidar && responsabilidade != Responsabilidade::PR)
        return refuse(FocusField::Responsabilidade,
                      "Consolidar somente se for Tipo \"PREFEITURA\".\rProcesso Cancelado!");

    RunValues& values = state_->values;
    values.exercicio = exercicio;
    values.unidadeGestorLicitacao = r.settings.unidadeGestorLicitacao;
    values.ano = std::stoi(exercicio);
    values.municipio = PreencheZeros(*municipio, 3);
    values.entidade = std::stoll(*entidade);
    values.responsabilidade = responsabilidade;
    values.tipoEnvio = static_cast<TipoEnvio>(tipo);
    values.consolidar = r.consolidar;
    // The reference is set together with the year.
    values.setReferencia(r.referencia, values.ano);
    // The revenue unit is stored as the organ's court code followed by the unit's.
    values.tceceRec = tceceRec;
    // orgaoRec and unidadeRec are the two pieces SubTexto takes from the stored text.
    values.orgaoRec = SubTexto(tceceRec, 1, 2);
    values.unidadeRec = SubTexto(tceceRec, 3, 2);
    // PR gives 'P', CA gives 'C', UG gives 'I'. The letter goes into the archive name.
    values.letraEntidade = responsabilidade == Responsabilidade::PR   ? 'P'
                           : responsabilidade == Responsabilidade::CA ? 'C'
                                                                      : 'I';

    // The opening entries of the balance sheet; the budget run reads no balance.
    if (r.referencia != 0) {
        // One row is enough. Without any row the run is refused with a warning and no focus field.
        db::Statement opening(
            database_, R"sql(SELECT FIRST 1 1 FROM CONDIA_TCE WHERE IE IN (1,2,3) AND BALCO LIKE '2%')sql");
        db::Cursor oc = open(opening, {});
        if (!oc.next()) {
            const std::string text =
                "Lançamento de Abertura do Balanço Patrimonial no Módulo Diário Razão não foi Efetuado!\r"
                "Isto pode Interferir na Analise de Alguns Arquivos como:\r          \"CONTAS "
                "EXTRA-ORÇAMENTÁRIAS\"";
            observer_.message(MessageKind::Warning, "Lançamento interrompido!!!", text);
            RunResult result;
            result.outcome = RunOutcome::Refused;
            result.message = text;
            return result;
        }
    }

    // Drawn only after every earlier check has passed. The same lote goes into every entity row.
    values.lote = std::to_string(batchNumber_());

    // The output folder: the chosen folder + "PAAAA", created (one level) when missing.
    std::string chosen = r.pastaSaida;
    // A separator is appended only for the message text. For example, "C:\Saida" is shown as
    // "C:\Saida/PAAAA/".
    if (!chosen.empty() && chosen.back() != '/' && chosen.back() != '\\') chosen += '/';
    const std::string folderText = chosen + "PAAAA" + "/";
    std::error_code ec;
    fs::path folder = platform::pathFromUtf8(chosen) / "PAAAA";
    // create_directory makes a single level. If it fails, the test on the next line catches it. An
    // empty choice creates nothing and is refused.
    if (!chosen.empty() && !fs::is_directory(folder, ec)) fs::create_directory(folder, ec);
    if (chosen.empty() || !fs::is_directory(folder, ec)) {
        const std::string text = "Operação Cancelada Diretório (" + folderText + "), não Encontradado!";
        observer_.message(MessageKind::Warning, kAtencao, text);
        RunResult result;
        result.outcome = RunOutcome::Refused;
        result.message = text;
        return result;
    }
    // Made absolute so that the equivalence test, the archive path and the directory scans do not
    // depend on the current directory.
    state_->outputFolder = fs::absolute(folder, ec);
    // One run at a time writes into an output folder (the program folder's lock covers it when the
    // two are one).
    if (!fs::equivalent(state_->outputFolder, r.programFolder, ec))
        if (std::optional<RunResult> busy = lockFolder(state_->outputLock, state_->outputFolder)) return busy;
    // Runs only once this folder's lock is held, so no run using this folder is still writing a
    // temporary.
    removeStaleTemporaries();

    // The choices are saved only when a settings file is given. A failed save ends the run as
    // Failed, not Refused.
    if (!r.settingsFile.empty()) {
        if (const platform::FileOutcome saved = r.settings.saveGenerationKeys(r.settingsFile); !saved)
            throw SideFileError("Não foi possível gravar as escolhas da geração: " + saved.error);
    }

    // The files the run goes through: the layouts of the ticked groups whose item is ticked and that
    // the responsibility and send type allow, as the gate of each file lets them through.
    int total = 0;
    // Counts the layouts that the catalogue knows, that the responsibility and send type allow,
    // and whose item is ticked. For example, two allowed, ticked codes in the only ticked group
    // give totalMax 2.
    for (const DriverGroup& group : DriverOrder(values.referencia)) {
        if (!r.selection.groupTicked(group.extension)) continue;
        for (int code : group.codes) {
            const SimFileSpec* spec = SimFileCatalog::instance().find(std::to_string(code));
            if (spec && spec->allows(values.responsabilidade, values.tipoEnvio) &&
                r.selection.itemTicked(spec->code))
                ++total;
        }
    }
    state_->totalMax = total;
    reportProgress(true);
    return std::nullopt;
}

std::optional<RunResult> GenerationRun::selectEntities(const RunRequest& r) {
    auto refuse = [&](const std::string& text) {
        observer_.message(MessageKind::Warning, kAtencao, text);
        RunResult result;
        result.outcome = RunOutcome::Refused;
        result.focus = FocusField::Entidade;
        result.message = text;
        return result;
    };
    RunValues& values = state_->values;
    std::vector<EntidadeRow>& entidades = state_->entidades;
    // Consolidation lists the client itself as "AA" first, then each company. The budget run takes
    // every type, and other references leave out types 2 and 99. No company at all refuses the
    // run.
    if (values.responsabilidade == Responsabilidade::PR && r.consolidar) {
        entidades.push_back({"AA", state_->cliente.nome, values.lote});
        const char* sql = values.referencia == 0
                              ? R"sql(SELECT EMPRESA, NOME FROM TABEMPRESA)sql"
                              : R"sql(SELECT EMPRESA, NOME FROM TABEMPRESA WHERE TIPO NOT IN (2,99))sql";
        db::Statement st(database_, sql);
        db::Cursor c = open(st, {});
        while (c.next()) {
            const std::int64_t empresa = c.row().integer("EMPRESA");
            values.entidades.push_back(empresa);
            entidades.push_back(
                {PreencheZeros(std::to_string(empresa), 2), Trim(c.row().text("NOME")), values.lote});
        }
        if (values.entidades.empty())
            return refuse(
                "Nenhuma Entidade Contábil foi encontrada para a consolidação.\rProcesso Cancelado!");
        return std::nullopt;
    }
    // One entity, looked up by its key; its own type must match the responsibility.
    db::Statement st(database_, R"sql(SELECT TIPO, EMPRESA, NOME FROM TABEMPRESA WHERE EMPRESA = ?)sql");
    db::Cursor c = open(st, {values.entidade});
    const bool found = c.next();
    // A missing row or a null TIPO becomes -1, which neither PR nor CA accepts.
    const std::int64_t tipo = found && !c.row().isNull("TIPO") ? c.row().integer("TIPO") : -1;
    bool ok = false;
    const char* kind = "";
    switch (values.responsabilidade) {
        case Responsabilidade::PR:
            ok = tipo == 1;
            kind = "PREFEITURA";
            break;
        case Responsabilidade::CA:
            ok = tipo == 2;
            kind = "CÂMARA";
            break;
        case Responsabilidade::UG:
            // UG accepts any found entity whose type is neither 1 nor 2, including a null type.
            ok = found && tipo != 1 && tipo != 2;
            kind = "UNIDADES GESTORAS";
            break;
    }
    if (!found || !ok)
        return refuse(std::string("A Entidade Selecionada não é do Tipo \"") + kind +
                      "\" como especificado.\r\nCorrija antes de Continuar!");
    const std::int64_t empresa = c.row().integer("EMPRESA");
    values.entidades.push_back(empresa);
    entidades.push_back({PreencheZeros(std::to_string(empresa), 2), Trim(c.row().text("NOME")), values.lote});
    return std::nullopt;
}

// Walks the same groups and order as the count in check(). The cancel flag is tested after each
// code.
void GenerationRun::runLayouts() {
    const State& st = *state_;
    for (const DriverGroup& group : DriverOrder(st.values.referencia)) {
        if (!st.request->selection.groupTicked(group.extension)) continue;
        for (int code : group.codes) {
            runLayout(code);
            if (cancel_) stopWithMessage(MessageKind::Error, kAtencao, kCanceladaTexto);
        }
    }
}

// Parameters are bound by position from 0. The observer hears the SQL and its parameters before
// the query opens. A transaction must exist.
db::Cursor GenerationRun::open(db::Statement& statement, const std::vector<db::Param>& params) {
    for (std::size_t i = 0; i < params.size(); ++i)
        statement.bind(static_cast<int>(i), params[i]);
    observer_.queryOpened(statement.sql(), params);
    return statement.open(*state_->transaction);
}

// Without force, a file's progress is reported only when its record count is a multiple of 16 and
// at least 100 ms have passed. For example, 32 records 150 ms after the last report are shown,
// while 33 are not.
void GenerationRun::reportProgress(bool force) {
    const State& st = *state_;
    Progress p;
    // With no current file, the label and partial count stay empty, so only the totals move.
    if (st.current) {
        CurrentFile& cur = *st.current;
        if (!force) {
            if ((cur.records & 0x0F) != 0) return;
            auto now = std::chrono::steady_clock::now();
            if (now - cur.lastProgress < std::chrono::milliseconds(100)) return;
            cur.lastProgress = now;
        }
        p.label = cur.code + " - " + cur.description;
        p.partialDone = cur.records;
    }
    p.totalDone = st.totalDone;
    p.totalMax = st.totalMax;
    observer_.progress(p);
}

// ---- end of the run ----

void GenerationRun::buildLabels() {
    // Collects, for each row with detail lines, the first two characters of the name plus its
    // extension, with three spaces before each. For example, "GE201601.BAS" gives "GE.BAS". Trim
    // removes the leading spaces.
    State& st = *state_;
    std::string list;
    for (const StatusRow& row : st.status) {
        if (!row.hasDetails()) continue;
        const auto dot = row.fileName.find('.');
        list +=
            "   " + row.fileName.substr(0, 2) + (dot == std::string::npos ? "" : row.fileName.substr(dot));
    }
    list = Trim(list);
    // No file with lines means no label, and the etiqueta packet is saved empty.
    if (list.empty()) return;
    const std::string month = SubTexto(st.values.referenciaTexto(), 6, 8);
    EtiquetaRow label;
    label.lista = list;
    label.municipio = "Município de " + st.cliente.cidade;
    label.entidade = st.cliente.nome;
    label.disco = month + "/" + st.values.exercicio + "      " + " Disco ORIGINAL 1/1";
    label.backup = month + "/" + st.values.exercicio + "      " + " Disco BACKUP 1/1";
    label.prefeito = "Ass.: " + st.cliente.prefeito;
    st.etiqueta = std::move(label);
}

void GenerationRun::checkConsistency() {
    State& st = *state_;
    // Skipped when no pass is installed or the setting is off. Every status row lends its code,
    // but only files with a path and detail lines are sent.
    if (!consistencyPass_ || !st.request->settings.conferirAposGerar) return;
    ConsistencyInput input;
    input.folder = st.outputFolder;
    input.period = st.values.periodo;
    input.archiveName = platform::pathToUtf8(st.archive.filename());
    for (const StatusRow& row : st.status) {
        input.layouts.push_back(row.codeDescription.substr(0, row.codeDescription.find('-')));
        if (!row.path.empty() && row.hasDetails()) input.files.push_back(row.fileName);
    }
    if (input.files.empty()) return;
    reportPhase("Conferindo os arquivos gerados");
    std::vector<LogRow> rows;
    // A pass that throws becomes a single warning row carrying the exception text, so the run goes
    // on.
    try {
        rows = consistencyPass_(input);
    } catch (const std::exception& e) {
        LogRow row;
        row.status = std::string(kStatusAdvertencia);
        row.tipo = row.id = "CONFERÊNCIA DOS ARQUIVOS";
        row.erro = "A CONFERÊNCIA DOS ARQUIVOS GERADOS NÃO PÔDE SER FEITA";
        row.corrigir = e.what();
        rows.push_back(std::move(row));
    }
    // Every row is logged as Advertencia, whatever status it carries. The observer gets the
    // running error count with each one.
    for (const LogRow& row : rows) {
        const Finding finding{
            .coluna = row.seq, .id = row.id, .erro = row.erro, .valor = row.corrigir, .solucao = row.solucao};
        const LogRow& logged = st.log.add(row.tipo, finding, ValidationLog::Kind::Advertencia, row.linha);
        observer_.finding(logged, st.log.errorCount());
    }
}

// symlink_status keeps a link named like the archive from being followed. A non-file of that name
// refuses, and an existing file is replaced only if the user agrees.
bool GenerationRun::writeArchive(std::string& error) {
    const State& st = *state_;
    const fs::path& archive = st.archive;
    std::error_code ec;
    const fs::file_status existing = fs::symlink_status(archive, ec);
    if (fs::exists(existing)) {
        if (!fs::is_regular_file(existing)) {
            error = "o nome " + platform::pathToUtf8(archive) +
                    " já é de uma pasta ou de algo que não é um arquivo";
            return false;
        }
        if (!observer_.ask(kAtencao,
                           "Substituir Arquivo Existente: " + platform::pathToUtf8(archive) + "?")) {
            error = "o arquivo existente não foi substituído";
            return false;
        }
    }
    // This run's files, plus the documents kept beside them in the output folder: regular files only,
    // never what a link points to.
    std::vector<fs::path> files = st.zipList;
    // Extensions are compared upper-cased, so ".doc" and ".DOC" both go in. Links are skipped.
    for (const auto& entry : fs::directory_iterator(st.outputFolder, ec)) {
        if (!fs::is_regular_file(entry.symlink_status(ec))) continue;
        if (UpperCase(platform::pathToUtf8(entry.path().extension())) == ".DOC")
            files.push_back(entry.path());
    }
    // The new archive replaces the old one only once it is whole and holds this run's files.
    fs::path partial = archive;
    // The partial name is the archive name plus this run's suffix, for example "X.zip.4120-3.tmp".
    partial += platform::pathFromUtf8(st.temporarySuffix);
    fs::remove(partial, ec);
    if (!WriteZipArchive(partial, files, &error)) return false;
    // Only this run's files must be inside. The .DOC extras are not checked.
    if (!ZipArchiveHolds(partial, st.zipList)) {
        error = "o arquivo compactado não confere com os arquivos gerados";
        fs::remove(partial, ec);
        return false;
    }
    // The rename replaces any existing archive only after the new one has been checked. On failure
    // the partial file is removed.
    fs::rename(partial, archive, ec);
    if (ec) {
        error = ec.message();
        fs::remove(partial, ec);
        return false;
    }
    return true;
}

// Without a settings file nothing is recorded and nothing is said.
void GenerationRun::recordDelivery() {
    const State& st = *state_;
    const RunRequest& r = *st.request;
    // The history lives beside the run's settings, in the exercise's data folder.
    if (r.settingsFile.empty()) return;
    const fs::path historico = ArquivoHistorico(r.settingsFile.parent_path());
    std::string erro;
    try {
        const Envio envio =
            DescreveEnvio(st.values.periodo, kTipoEnvioItens[static_cast<std::size_t>(st.values.tipoEnvio)],
                          st.archive, st.zipList);
        // Runs of other program folders may record into the same history: one at a time, so that
        // none loses another's entry.
        const platform::ExclusiveLock trava(historico.parent_path() / ".simce-historico.lock", 10000);
        // The lock gets 10000 in the same wait argument that lockFolder passes as milliseconds.
        // Failing to get it is reported like a failed entry.
        erro = trava.held() ? RegistraEnvio(historico, envio).error : trava.error();
    } catch (const std::exception& e) {
        erro = e.what();
    }
    // The archive is written and whole: a history that could not be kept is told, not a failed run.
    if (!erro.empty())
        observer_.message(
            MessageKind::Warning, kAtencao,
            "O envio não foi registrado no histórico (" + platform::pathToUtf8(historico) + "): " + erro);
}

// Stopped, WithErrors and Failed each have their own text. Every other outcome falls back to
// kNaoZipou.
std::string_view ZipSkippedText(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Stopped:
            return kZipPuladoCancelada;
        case RunOutcome::WithErrors:
            return kZipPuladoComErros;
        case RunOutcome::Failed:
            return kZipPuladoFalha;
        case RunOutcome::Success:
        case RunOutcome::NothingToExport:
        case RunOutcome::Refused:
            break;
    }
    return kNaoZipou;
}

// Once the archive is written, the layout files it holds are deleted, so only the archive and the
// .DOC files remain. Removal errors are ignored.
void GenerationRun::zipAtEnd(bool runWroteArchive, RunOutcome outcome) {
    const State& st = *state_;
    if (runWroteArchive) {
        std::error_code ec;
        for (const fs::path& file : st.zipList)
            fs::remove(file, ec);
        return;
    }
    // A run that did not end cleanly skips the archive on purpose: the box says why, not that
    // zipping failed.
    observer_.message(MessageKind::Information, kAtencao, ZipSkippedText(outcome));
}

// Carries only the phase text and the totals. Any file label is left out.
void GenerationRun::reportPhase(std::string_view phase) {
    const State& st = *state_;
    Progress p;
    p.phase = std::string(phase);
    p.totalDone = st.totalDone;
    p.totalMax = st.totalMax;
    observer_.progress(p);
}

// The new lock replaces whatever the member held. A busy folder and any other failure get
// different messages. An empty folder is named as the current path.
std::optional<RunResult> GenerationRun::lockFolder(platform::ExclusiveLock& lock, const fs::path& folder) {
    // A short wait lets a run that is just ending finish; a run under way is not waited for.
    constexpr int kEsperaMs = 1500;
    lock = platform::ExclusiveLock(folder / kTravaGeracaoFile, kEsperaMs);
    if (lock.held()) return std::nullopt;
    std::error_code ec;
    const std::string pasta = platform::pathToUtf8(folder.empty() ? fs::current_path(ec) : folder);
    const std::string text =
        lock.busy() ? "Outra geração está em andamento usando a pasta " + pasta +
                          ".\rAguarde o término dela e gere os arquivos novamente."
                    : "Não foi possível reservar a pasta " + pasta + " para a geração: " + lock.error();
    observer_.message(MessageKind::Warning, kAtencao, text);
    RunResult result;
    result.outcome = RunOutcome::Refused;
    result.message = text;
    return result;
}

// Matches names ending in ".tmp" whose part between the last dot and ".tmp" is digits, a dash,
// then digits. For example, "X.zip.4120-3.tmp" matches. ".4120-3.tmp" does not, because its dot is
// at position 0.
void GenerationRun::removeStaleTemporaries() {
    // ".<process>-<run>.tmp", the names temporarySuffix gives.
    const auto isRunTemporary = [](const std::string& name) {
        constexpr std::string_view kTmp = ".tmp";
        if (name.size() <= kTmp.size() || name.compare(name.size() - kTmp.size(), kTmp.size(), kTmp) != 0)
            return false;
        const std::string stem = name.substr(0, name.size() - kTmp.size());
        const auto dot = stem.rfind('.');
        if (dot == std::string::npos || dot == 0) return false;
        const std::string id = stem.substr(dot + 1);
        const auto dash = id.find('-');
        const auto digits = [](std::string_view t) {
            return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        return dash != std::string::npos && digits(std::string_view(id).substr(0, dash)) &&
               digits(std::string_view(id).substr(dash + 1));
    };
    std::error_code ec;
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(state_->outputFolder, ec))
        if (fs::is_regular_file(entry.symlink_status(ec)) &&
            isRunTemporary(platform::pathToUtf8(entry.path().filename())))
            stale.push_back(entry.path());
    for (const fs::path& file : stale)
        fs::remove(file, ec);
}

// Each save has its own try, so a failed log save still lets the situation be marked Interrompida.
// Errors are swallowed because this runs on cleanup paths.
void GenerationRun::recordUnfinishedRun() {
    try {
        saveLog(state_->log);
    } catch (const std::exception&) {
    }
    try {
        saveSideFile(SituacaoPacket(SituacaoGeracao::Interrompida), kSituacaoFile);
    } catch (const std::exception&) {
    }
}

// Empties the log and the office, entity and label files. The situation file is written separately
// by run().
void GenerationRun::resetSideFiles() {
    saveLog(ValidationLog());
    saveSideFile(OficioPacket({}), kOficioFile);
    saveSideFile(EntidadePacket({}), kEntidadeFile);
    saveSideFile(EtiquetaPacket({}), kEtiquetaFile);
}

// state_->request must be set, so this works only while run() is under way.
void GenerationRun::saveSideFile(const datapacket::DataPacket& packet, const char* name) {
    checkSideFile(packet.save(state_->request->programFolder / name), name);
}

void GenerationRun::saveLog(const ValidationLog& log) {
    checkSideFile(log.save(state_->request->programFolder / kLogErrosFile), kLogErrosFile);
}

// A failed save throws SideFileError. run() turns it into a Failed outcome, and
// recordUnfinishedRun swallows it.
void GenerationRun::checkSideFile(const platform::FileOutcome& saved, const char* name) {
    if (!saved)
        throw SideFileError(std::string("Não foi possível gravar ") + name +
                            " na pasta do programa: " + saved.error);
}

}  // namespace simce::engine
