// SPDX-License-Identifier: Proprietary
// One layout file of a run: the gate, the query, the records and their findings, the cover-letter
// row, the status row, and what a layout's functions see (LayoutContext).
#include <chrono>

#include "engine/GenerationRun.h"
#include "engine/GenerationRunCurrent.h"
#include "engine/RunMessages.h"
#include "funcoes/Funcoes.h"
#include "platform/Platform.h"

namespace simce::engine {

namespace fs = std::filesystem;

namespace {

// Built from local time, where tm_year counts from 1900 and tm_mon from 0; this is the date shown
// in a file's status row.
std::string today() {
    const std::tm local = platform::localTime();
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}.toDisplay();
}

}  // namespace

// Each call makes a fresh current file through startFile and drops it before returning, whether
// the file ran, was gated out, or failed with an exception.
void GenerationRun::runLayout(int code) {
    State& st = *state_;
    auto found = layouts_.find(code);
    if (found == layouts_.end()) {
        // A layout this module does not generate: listed with status "4" when its gate passes.
        if (startFile(code, false)) {
            st.current->status = FileStatus::NaoGerado;
            publishStatus();
            ++st.totalDone;
        }
        st.current.reset();
        return;
    }
    // A layout whose gate fails leaves no status row, no finding and no file.
    if (!startFile(code, true)) {
        st.current.reset();
        return;
    }
    CurrentFile& cur = *st.current;
    cur.layout = found->second;
    // The layout's functions reach the run's state only through this context, which lives for this
    // one file.
    LayoutContext context(*this);
    try {
        // Opened before the query so a same-named file from an earlier run is gone even when the
        // query finds nothing.
        openLayoutFile();
        BoundQuery query = LayoutQuery(*cur.layout, st.values);
        std::string upperName = UpperCase(cur.fileName);
        // The SQL log header names the layout and its upper-cased file name, then the expanded
        // SQL; bound parameter values follow on their own line only when there are any.
        std::string logText = "\r\n-- ############ " + cur.code + " - " + cur.description + " (" + upperName +
                              ") ############\r\n\r\n" + query.sql + "\r\n";
        if (!query.params.empty()) logText += "-- valores: " + DescribeParams(query.params) + "\r\n";
        st.sqlLog += logText;
        observer_.sqlLog(logText);
        db::Statement statement(database_, query.sql);
        db::Cursor cursor = open(statement, query.params);
        // A true first next() leaves the first row current, so the do-while below handles it
        // before asking for the next one.
        if (!cursor.next()) {
            switch (cur.layout->empty) {
                // The empty file is still committed, and publishStatus then removes it for
                // SemInformacao.
                case EmptyRule::NoFile:
                    cur.status = FileStatus::SemInformacao;
                    break;
                case EmptyRule::Mandatory:
                    // addFinding turns the status to Erro; with no record written the finding is
                    // logged without a line, and the committed file has 0 lines.
                    addFinding({.id = std::string(kArquivoObrigatorioId),
                                .erro = std::string(kArquivoObrigatorioErro),
                                .valor = std::string(kArquivoObrigatorioValor),
                                .solucao = std::string(cur.layout->mandatorySolucao)},
                               ValidationLog::Kind::Erro);
                    flushFindings();
                    break;
                case EmptyRule::Custom:
                    // onEmpty may write records or log findings; whatever it left pending is
                    // logged here.
                    if (cur.layout->onEmpty) cur.layout->onEmpty(context);
                    flushFindings();
                    break;
            }
        } else {
            st.hasData = true;
            // Reset before start() runs, so any value start() sets for the totals or the sequence
            // stands.
            cur.totals = {};
            cur.sequence = 1;
            cur.records = 0;
            if (cur.layout->start) cur.layout->start(context);
            do {
                // After each row, a record left open is written and any findings logged after the
                // last emit are logged with that record's line; records counts rows read, not
                // lines written.
                cur.layout->row(context, cursor.row());
                emitRecord();
                flushFindings();
                ++cur.records;
                reportProgress(false);
            } while (cursor.next());
            // finish() usually adds cover-letter rows; addOficio reads the lines written so far,
            // so it must come after the last record.
            if (cur.layout->finish)
                cur.layout->finish(context);
            else
                addOficio(1, 0, "");
            // Checks of the file's totals are made once every row is read.
            flushFindings();
        }
        // Inside the try so that a close or rename failure is caught as a WriteError like any
        // other write failure.
        commitLayoutFile();
    } catch (const db::DbError& e) {
        // The file is marked as wrong and the finding names the layout; the run then stops.
        logFailure(
            {.id = "ERRO NA BASE DE DADOS",
             .erro = "ERRO DA BASE DE DADOS AO GERAR O ARQUIVO " + cur.code + " - " + cur.description + ": " +
                     e.what(),
             .valor = "CONSULTA INTERROMPIDA",
             .solucao = "VERIFIQUE A ESTRUTURA DA BASE DE DADOS (ATUALIZAÇÃO DO TABDEF) E GERE NOVAMENTE."});
        // The same exception goes on to the caller; finishFile is then skipped, so the file is
        // neither counted as done nor published through publishStatus.
        throw;
    } catch (const WriteError& e) {
        logFailure({.id = "GRAVAÇÃO DO ARQUIVO",
                    .erro = "NÃO FOI POSSÍVEL GRAVAR O ARQUIVO " + cur.fileName + ".",
                    .valor = e.what(),
                    .solucao = "VERIFIQUE O ESPAÇO EM DISCO E A PASTA DE DESTINO."});
        throw;
    } catch (const SideFileError& e) {
        logFailure({.id = "GRAVAÇÃO DO ARQUIVO",
                    .erro = e.what(),
                    .valor = "GERAÇÃO INTERROMPIDA",
                    .solucao = "VERIFIQUE O ESPAÇO EM DISCO E A PASTA DO PROGRAMA."});
        throw;
    }
    // Reached only when no exception left the block.
    finishFile();
    st.current.reset();
}

bool GenerationRun::startFile(int code, bool createFile) {
    State& st = *state_;
    // A new CurrentFile for every layout, so nothing from the previous file's status, records or
    // stores carries over.
    st.current = std::make_unique<CurrentFile>();
    CurrentFile& cur = *st.current;
    const std::string codeText = std::to_string(code);
    const SimFileSpec* spec = SimFileCatalog::instance().find(codeText);
    // stopWithMessage throws StopRun, so the dereference of spec below is never reached with a
    // null spec.
    if (spec == nullptr) {
        st.erroFatal = true;
        stopWithMessage(MessageKind::Warning, kAtencao,
                        "Erro de Parametrização dos Arquivos. (Código \"" + codeText +
                            "\") Contate o Suporte.\rOperação Cancelada!!");
    }
    cur.code = spec->code;
    cur.description = spec->description;
    cur.tipo = cur.code + " - " + cur.description;
    cur.fileName = LayoutFileName(*spec, st.values.periodo);
    cur.path = st.outputFolder / platform::pathFromUtf8(cur.fileName);
    cur.status = FileStatus::Preenchendo;
    cur.lastProgress = std::chrono::steady_clock::now();

    // The file runs only when its spec allows the run's responsibility and send type and its item
    // is ticked in the request's selection.
    const bool runs = spec->allows(st.values.responsabilidade, st.values.tipoEnvio) &&
                      st.request->selection.itemTicked(spec->code);
    if (!runs) return false;
    reportProgress(true);
    // publishStatus appends the status row, records its index and turns the status from
    // Preenchendo into Sucesso; later error findings move it to Erro.
    if (createFile) publishStatus();
    return true;
}

// The run stops only after this file's final status is shown, when a fatal finding, a missing spec
// or a cancel has been seen.
void GenerationRun::finishFile() {
    State& st = *state_;
    ++st.totalDone;
    reportProgress(true);
    publishStatus();
    if (st.erroFatal || cancel_) stopWithMessage(MessageKind::Error, kAtencao, kCanceladaTexto);
}

// Updates the row already added for this file directly, instead of through publishStatus, so it
// can show the partial file's size before that file is deleted.
void GenerationRun::logFailure(Finding finding) {
    CurrentFile& cur = *state_->current;
    cur.status = FileStatus::Erro;
    // The failure finding carries the last record written, if any, as its line.
    const LogRow& logged = state_->log.add(cur.tipo, finding, ValidationLog::Kind::Erro, cur.lastLine);
    observer_.finding(logged, state_->log.errorCount());

    StatusRow& row = state_->status[cur.statusIndex];
    row.status = FileStatus::Erro;
    std::error_code ec;
    // cur.file is null when creating the sink threw in openLayoutFile.
    row.lines = std::to_string(cur.file ? cur.file->linesWritten() : 0);
    row.date = today();
    // Failing to read the size, as when the partial file was never created, shows "1 Kb".
    const auto bytes = fs::file_size(cur.partial, ec);
    row.size = ec ? std::string("1 Kb") : FormataTamanhoKb(bytes);
    // What was written is not a whole file: nothing is left under the file's name.
    row.path.clear();
    discardLayoutFile();
    observer_.statusRow(cur.statusIndex, row);
}

void GenerationRun::openLayoutFile() {
    CurrentFile& cur = *state_->current;
    std::error_code ec;
    // A file of this name from an earlier run must not pass for this run's if this one fails.
    fs::remove(cur.path, ec);
    // The partial name is the final path with the run's temporary suffix appended;
    // commitLayoutFile renames it to the final name.
    cur.partial = cur.path;
    cur.partial += platform::pathFromUtf8(state_->temporarySuffix);
    fs::remove(cur.partial, ec);
    // Buffered and synced when complete: the file only takes its name once closed, so nothing is
    // gained by pushing every record to the system on its own (measured: about 1.5 µs a record).
    cur.file = std::make_unique<LayoutFile>(
        sinkFactory_ ? sinkFactory_(cur.partial)
                     : std::make_unique<FileSink>(cur.partial, FlushPolicy::AtClose));
}

void GenerationRun::commitLayoutFile() {
    CurrentFile& cur = *state_->current;
    // With AtClose, close flushes and syncs and throws WriteError on failure, so the rename only
    // happens for a file whose bytes all reached the system.
    cur.file->close();
    std::error_code ec;
    fs::rename(cur.partial, cur.path, ec);
    if (ec) throw WriteError(cur.path, ec.message());
}

void GenerationRun::discardLayoutFile() {
    CurrentFile& cur = *state_->current;
    // Nothing to drop when the sink was never created.
    if (!cur.file) return;
    try {
        cur.file->close();
    } catch (const WriteError&) {
        // The file is dropped anyway.
    }
    std::error_code ec;
    // Removal errors are ignored, like the close failure above.
    fs::remove(cur.partial, ec);
}

void GenerationRun::stopWithMessage(MessageKind kind, const std::string& caption, const std::string& text) {
    observer_.message(kind, caption, text);
    // Never returns: every caller relies on the throw to leave the current step.
    throw StopRun{};
}

// Only the NaoGerado/Preenchendo case sets statusIndex, so it must run once for a file before any
// later case indexes status with it.
void GenerationRun::publishStatus() {
    std::vector<StatusRow>& status = state_->status;
    CurrentFile& cur = *state_->current;
    std::error_code ec;
    auto publish = [&] { observer_.statusRow(cur.statusIndex, status[cur.statusIndex]); };
    switch (cur.status) {
        case FileStatus::NaoGerado:
        case FileStatus::Preenchendo: {
            StatusRow row;
            row.fileName = cur.fileName;
            row.codeDescription = cur.code + "-" + cur.description;
            row.status = cur.status;
            cur.statusIndex = status.size();
            status.push_back(std::move(row));
            publish();
            if (cur.status == FileStatus::Preenchendo) cur.status = FileStatus::Sucesso;
            return;
        }
        case FileStatus::SemInformacao: {
            // Removes the file committed by an empty query under EmptyRule::NoFile; the row shows
            // "-" as its line count.
            fs::remove(cur.path, ec);
            StatusRow& row = status[cur.statusIndex];
            row.status = FileStatus::SemInformacao;
            row.lines = "-";
            publish();
            return;
        }
        case FileStatus::Erro:
        case FileStatus::Sucesso: {
            StatusRow& row = status[cur.statusIndex];
            const long lines = cur.file ? cur.file->linesWritten() : 0;
            // A Sucesso file with 0 lines, such as one whose onEmpty wrote nothing and logged no
            // error, keeps its file on disk, unlike the NoFile case.
            if (lines == 0 && cur.status == FileStatus::Sucesso) {
                // An empty file without findings stays on disk with the "no information" icon.
                row.status = FileStatus::SemInformacao;
                publish();
                return;
            }
            // A file with findings keeps its icon and shows its real line count (0 for a mandatory
            // file that found nothing).
            row.lines = std::to_string(lines);
            row.date = today();
            const auto bytes = fs::file_size(cur.path, ec);
            row.size = ec ? std::string("1 Kb") : FormataTamanhoKb(bytes);
            row.path = platform::pathToUtf8(cur.path);
            row.status = cur.status;
            publish();
            return;
        }
    }
}

// ---- records and findings ----

Record& GenerationRun::startRecord(bool withMunicipio, bool withYear) {
    CurrentFile& cur = *state_->current;
    // A new record writes the one still open, so calling record() twice in one row emits two
    // lines.
    if (cur.recordOpen) emitRecord();
    cur.record.clear();
    // Every record begins with the layout code as text 3; the municipality and the year-with-"00"
    // follow only when asked for.
    cur.record.text(cur.code, 3);
    if (withMunicipio) cur.record.text(state_->values.municipio, 3);
    if (withYear) cur.record.plain(state_->values.ano00());
    cur.recordOpen = true;
    return cur.record;
}

void GenerationRun::emitRecord() {
    CurrentFile& cur = *state_->current;
    if (!cur.recordOpen) return;
    // Cleared before writing so a WriteError cannot cause the same record to be written again.
    cur.recordOpen = false;
    cur.file->writeLine(cur.record.line());
    cur.lastLine = cur.record.line();
    // Findings queued while this record was built are logged now with its line.
    flushFindings();
}

void GenerationRun::addFinding(Finding finding, ValidationLog::Kind kind) {
    CurrentFile& cur = *state_->current;
    // Only errors change the status; once Erro, later warnings cannot set it back.
    if (kind == ValidationLog::Kind::Erro) cur.status = FileStatus::Erro;
    // Queued rather than logged so the finding takes the line of the record being built when it is
    // written.
    cur.pending.push_back({std::move(finding), kind});
}

void GenerationRun::flushFindings() {
    CurrentFile& cur = *state_->current;
    ValidationLog& log = state_->log;
    for (const auto& [finding, kind] : cur.pending) {
        // Each finding carries whatever lastLine holds at flush time; the observer also gets the
        // log's running error count.
        const LogRow& row = log.add(cur.tipo, finding, kind, cur.lastLine);
        observer_.finding(row, log.errorCount());
    }
    cur.pending.clear();
}

void GenerationRun::addOficio(int ordem, double valor, std::string_view obs) {
    State& st = *state_;
    CurrentFile& cur = *st.current;
    OficioRow row;
    row.codigo = cur.code;
    row.ordem = ordem;
    // The type is the last three characters of the file name.
    row.tipo = Direita(cur.fileName, 3);
    row.arquivo = cur.fileName;
    row.descricao = cur.description;
    // The lines written so far, so a row added before the last record shows a smaller count.
    row.linhas = cur.file ? cur.file->linesWritten() : 0;
    row.valor = Arredonda(valor, 4);
    row.obs = std::string(obs);
    st.oficio.push_back(std::move(row));
    // The whole cover-letter side file is written again from every row so far on each call.
    saveSideFile(OficioPacket(st.oficio), kOficioFile);
    // The file joins the zip list only on its first cover-letter row, so several rows add it once,
    // and only when zipping was asked for; an empty NoFile or Mandatory file adds no row and is
    // not zipped.
    if (st.request->zipar && !cur.oficioWritten) st.zipList.push_back(cur.path);
    cur.oficioWritten = true;
}

BoundQuery LayoutQuery(const Layout& layout, const RunValues& values) {
    // queryFor takes precedence over query whenever it is set.
    return ExpandQuery(layout.queryFor ? layout.queryFor(values) : layout.query, values, {},
                       layout.fragments);
}

// ---- LayoutContext ----

const RunValues& LayoutContext::values() const {
    return run_.state_->values;
}
std::string_view LayoutContext::code() const {
    return run_.state_->current->code;
}
std::string_view LayoutContext::description() const {
    return run_.state_->current->description;
}
std::string_view LayoutContext::fileName() const {
    return run_.state_->current->fileName;
}
Record& LayoutContext::record() {
    return run_.startRecord(true, true);
}
Record& LayoutContext::recordWithoutYear() {
    return run_.startRecord(true, false);
}
Record& LayoutContext::recordCodeOnly() {
    return run_.startRecord(false, false);
}
void LayoutContext::emit() {
    run_.emitRecord();
}
void LayoutContext::clearLastLine() {
    // An open record is written and its findings logged first, so only findings after this call
    // lose their line.
    run_.emitRecord();
    run_.flushFindings();
    run_.state_->current->lastLine.clear();
}

void LayoutContext::error(Finding finding) {
    run_.addFinding(std::move(finding), ValidationLog::Kind::Erro);
}

void LayoutContext::fatal(Finding finding) {
    run_.addFinding(std::move(finding), ValidationLog::Kind::Erro);
    // finishFile reads erroFatal to stop the run once this file is published.
    run_.state_->erroFatal = true;
}

void LayoutContext::warning(Finding finding) {
    run_.addFinding(std::move(finding), ValidationLog::Kind::Advertencia);
}

void LayoutContext::oficio(int ordem, double valor, std::string_view obs) {
    run_.addOficio(ordem, valor, obs);
}
double& LayoutContext::total(int index) {
    // Bounds-checked through at(), so an index outside the totals throws instead of writing past
    // them.
    return run_.state_->current->totals.at(static_cast<std::size_t>(index));
}
int& LayoutContext::sequence() {
    return run_.state_->current->sequence;
}
long LayoutContext::recordsRead() const {
    return run_.state_->current->records;
}
RunStore& LayoutContext::runStore() {
    return run_.state_->store;
}
RunStore& LayoutContext::fileStore() {
    return run_.state_->current->store;
}
db::Cursor LayoutContext::open(db::Statement& statement, const std::vector<db::Param>& params) {
    return run_.open(statement, params);
}
db::Database& LayoutContext::database() {
    return run_.database_;
}

}  // namespace simce::engine
