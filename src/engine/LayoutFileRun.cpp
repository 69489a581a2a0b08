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

std::string today() {
    const std::tm local = platform::localTime();
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}.toDisplay();
}

}  // namespace

void GenerationRun::runLayout(int code) {
    auto found = layouts_.find(code);
    if (found == layouts_.end()) {
        // A layout this module does not generate: listed with status "4" when its gate passes.
        if (iniciaArquivo(code, false)) {
            current_->status = FileStatus::NaoGerado;
            escreveEstatus();
        }
        current_.reset();
        return;
    }
    if (!iniciaArquivo(code, true)) {
        current_.reset();
        return;
    }
    Current& cur = *current_;
    cur.layout = found->second;
    LayoutContext context(*this);
    try {
        const std::string_view text =
            cur.layout->queryFor ? cur.layout->queryFor(values_) : cur.layout->query;
        BoundQuery query = ExpandQuery(text, values_);
        std::string upperName = UpperCase(cur.fileName);
        std::string logText = "\r\n-- ############ " + cur.code + " - " + cur.description + " (" + upperName +
                              ") ############\r\n\r\n" + query.sql + "\r\n";
        if (!query.params.empty()) logText += "-- valores: " + DescribeParams(query.params) + "\r\n";
        sqlLog_ += logText;
        observer_.sqlLog(logText);
        db::Statement statement(database_, query.sql);
        db::Cursor cursor = open(statement, query.params);
        if (!cursor.next()) {
            switch (cur.layout->empty) {
                case EmptyRule::NoFile:
                    cur.status = FileStatus::SemInformacao;
                    break;
                case EmptyRule::Mandatory:
                    addFinding(0, "ARQUIVO OBRIGATÓRIO",
                               "ARQUIVO OBRIGATÓRIO E NÃO ESTA PRESENTE NESTA GERAÇÃO.", "SEM REGISTRO",
                               cur.layout->mandatorySolucao, false);
                    flushFindings();
                    break;
                case EmptyRule::Custom:
                    if (cur.layout->onEmpty) cur.layout->onEmpty(context);
                    flushFindings();
                    break;
            }
        } else {
            hasData_ = true;
            cur.totals = {};
            cur.sequence = 1;
            cur.records = 0;
            if (cur.layout->start) cur.layout->start(context);
            do {
                cur.layout->row(context, cursor.row());
                emitRecord();
                flushFindings();
                ++cur.records;
                reportProgress(false);
            } while (cursor.next());
            if (cur.layout->finish)
                cur.layout->finish(context);
            else
                addOficio(1, 0, "");
        }
    } catch (const db::DbError& e) {
        // The file is marked as wrong and the finding names the layout; the run then stops.
        cur.status = FileStatus::Erro;
        log_.setAdvertencia(false);
        const LogRow& row =
            log_.escreveErro(cur.tipo, 0, "ERRO NA BASE DE DADOS",
                             "ERRO DA BASE DE DADOS AO GERAR O ARQUIVO " + cur.code + " - " +
                                 cur.description + ": " + e.what(),
                             "CONSULTA INTERROMPIDA",
                             "VERIFIQUE A ESTRUTURA DA BASE DE DADOS (ATUALIZAÇÃO DO TABDEF) E "
                             "GERE NOVAMENTE.",
                             cur.lastLine);
        observer_.finding(row, log_.errorCount());
        markFailed();
        throw;
    } catch (const WriteError& e) {
        const LogRow& row =
            log_.escreveErro(cur.tipo, 0, "GRAVAÇÃO DO ARQUIVO",
                             std::string("NÃO FOI POSSÍVEL GRAVAR O ARQUIVO ") + cur.fileName + ".", e.what(),
                             "VERIFIQUE O ESPAÇO EM DISCO E A PASTA DE DESTINO.", cur.lastLine);
        observer_.finding(row, log_.errorCount());
        markFailed();
        throw;
    }
    finalizaArquivo();
    current_.reset();
}

bool GenerationRun::iniciaArquivo(int code, bool createFile) {
    current_ = std::make_unique<Current>();
    Current& cur = *current_;
    log_.setAdvertencia(false);
    const std::string codeText = std::to_string(code);
    const SimFileSpec* spec = SimFileCatalog::instance().find(codeText);
    if (spec == nullptr) {
        erroFatal_ = true;
        stopWithMessage(MessageKind::Warning, kAtencao,
                        "Erro de Parametrização dos Arquivos. (Código \"" + codeText +
                            "\") Contate o Suporte.\rOperação Cancelada!!");
    }
    cur.code = spec->code;
    cur.description = spec->description;
    cur.tipo = cur.code + " - " + cur.description;
    cur.fileName = LayoutFileName(*spec, values_.periodo);
    cur.path = outputFolder_ / platform::pathFromUtf8(cur.fileName);
    cur.status = FileStatus::Preenchendo;
    cur.lastProgress = std::chrono::steady_clock::now();
    reportProgress(true);

    const bool runs = spec->allows(values_.responsabilidade, values_.tipoEnvio) &&
                      request_->selection.itemTicked(spec->code);
    if (!runs) {
        ++totalDone_;
        reportProgress(true);
        return false;
    }
    if (createFile) escreveEstatus();
    return true;
}

void GenerationRun::finalizaArquivo() {
    Current& cur = *current_;
    ++totalDone_;
    reportProgress(true);
    if (cur.file) cur.file->close();
    escreveEstatus();
    if (erroFatal_ || cancel_) stopWithMessage(MessageKind::Error, kAtencao, kCanceladaTexto);
}

void GenerationRun::markFailed() {
    Current& cur = *current_;
    cur.status = FileStatus::Erro;
    try {
        if (cur.file) cur.file->close();
    } catch (...) {
    }
    StatusRow& row = status_[cur.statusIndex];
    row.status = FileStatus::Erro;
    std::error_code ec;
    row.lines = std::to_string(cur.file ? cur.file->linesWritten() : 0);
    row.date = today();
    const auto bytes = std::filesystem::file_size(cur.path, ec);
    row.size = ec ? std::string("1 Kb") : FormataTamanhoKb(bytes);
    row.path = platform::pathToUtf8(cur.path);
    observer_.statusRow(cur.statusIndex, row);
}

void GenerationRun::stopWithMessage(MessageKind kind, const std::string& caption, const std::string& text) {
    observer_.message(kind, caption, text);
    throw StopRun{};
}

void GenerationRun::escreveEstatus() {
    Current& cur = *current_;
    std::error_code ec;
    auto publish = [&] { observer_.statusRow(cur.statusIndex, status_[cur.statusIndex]); };
    switch (cur.status) {
        case FileStatus::NaoGerado:
        case FileStatus::Preenchendo: {
            StatusRow row;
            row.fileName = cur.fileName;
            row.codeDescription = cur.code + "-" + cur.description;
            row.status = cur.status;
            cur.statusIndex = status_.size();
            status_.push_back(std::move(row));
            publish();
            if (cur.status == FileStatus::Preenchendo) {
                fs::remove(cur.path, ec);
                cur.file = std::make_unique<LayoutFile>(std::make_unique<FileSink>(cur.path));
                cur.status = FileStatus::Sucesso;
            }
            return;
        }
        case FileStatus::SemInformacao: {
            fs::remove(cur.path, ec);
            StatusRow& row = status_[cur.statusIndex];
            row.status = FileStatus::SemInformacao;
            row.lines = "-";
            publish();
            return;
        }
        case FileStatus::Erro:
        case FileStatus::Sucesso: {
            StatusRow& row = status_[cur.statusIndex];
            const long lines = cur.file ? cur.file->linesWritten() : 0;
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
    Current& cur = *current_;
    if (cur.recordOpen) emitRecord();
    cur.record.clear();
    cur.record.text(cur.code, 3);
    if (withMunicipio) cur.record.text(values_.municipio, 3);
    if (withYear) cur.record.plain(values_.ano00());
    cur.recordOpen = true;
    return cur.record;
}

void GenerationRun::emitRecord() {
    Current& cur = *current_;
    if (!cur.recordOpen) return;
    cur.recordOpen = false;
    cur.file->writeLine(cur.record.line());
    cur.lastLine = cur.record.line();
    flushFindings();
}

void GenerationRun::addFinding(int colunaArq, std::string_view id, std::string_view erro,
                               std::string_view valorCampo, std::string_view solucao, bool warning) {
    Current& cur = *current_;
    cur.pending.push_back({Finding{colunaArq, std::string(id), std::string(erro), std::string(valorCampo),
                                   std::string(solucao)},
                           warning});
    if (!warning) cur.status = FileStatus::Erro;
}

void GenerationRun::flushFindings() {
    Current& cur = *current_;
    for (const auto& [f, warning] : cur.pending) {
        log_.setAdvertencia(warning);
        const LogRow& row =
            log_.escreveErro(cur.tipo, f.seq, f.id, f.erro, f.corrigir, f.solucao, cur.lastLine);
        observer_.finding(row, log_.errorCount());
    }
    cur.pending.clear();
}

void GenerationRun::addOficio(int ordem, double valor, std::string_view obs) {
    Current& cur = *current_;
    OficioRow row;
    row.codigo = cur.code;
    row.ordem = ordem;
    row.tipo = Direita(cur.fileName, 3);
    row.arquivo = cur.fileName;
    row.descricao = cur.description;
    row.linhas = cur.records;
    row.valor = Arredonda(valor, 4);
    row.obs = std::string(obs);
    oficio_.push_back(std::move(row));
    if (!OficioPacket(oficio_).save(request_->programFolder / kOficioFile)) {
        observer_.message(
            MessageKind::Warning, kAtencao,
            std::string("Não foi possível gravar o ofício (") + kOficioFile + ") na pasta do programa.");
    }
    if (request_->zipar && !cur.oficioWritten) zipList_.push_back(cur.path);
    cur.oficioWritten = true;
}

// ---- LayoutContext ----

const RunValues& LayoutContext::values() const {
    return run_.values_;
}
std::string_view LayoutContext::code() const {
    return run_.current_->code;
}
std::string_view LayoutContext::description() const {
    return run_.current_->description;
}
std::string_view LayoutContext::fileName() const {
    return run_.current_->fileName;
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

void LayoutContext::error(int colunaArq, std::string_view id, std::string_view erro,
                          std::string_view valorCampo, std::string_view solucao) {
    run_.addFinding(colunaArq, id, erro, valorCampo, solucao, false);
}

void LayoutContext::fatal(int colunaArq, std::string_view id, std::string_view erro,
                          std::string_view valorCampo, std::string_view solucao) {
    run_.addFinding(colunaArq, id, erro, valorCampo, solucao, false);
    run_.erroFatal_ = true;
}

void LayoutContext::warning(int colunaArq, std::string_view id, std::string_view erro,
                            std::string_view valorCampo, std::string_view solucao) {
    run_.addFinding(colunaArq, id, erro, valorCampo, solucao, true);
}

void LayoutContext::verificaTamanho(int colunaArq, std::string_view id, std::string_view value,
                                    std::string_view solucao) {
    if (auto f = VerificaTamanho(colunaArq, id, value, solucao))
        run_.addFinding(f->seq, f->id, f->erro, f->corrigir, f->solucao, false);
}

void LayoutContext::oficio(int ordem, double valor, std::string_view obs) {
    run_.addOficio(ordem, valor, obs);
}
double& LayoutContext::total(int index) {
    return run_.current_->totals.at(static_cast<std::size_t>(index));
}
int& LayoutContext::sequence() {
    return run_.current_->sequence;
}
long LayoutContext::recordsRead() const {
    return run_.current_->records;
}
const Gestor& LayoutContext::gestor(std::string_view codlo) {
    return run_.gestor(codlo);
}
CrossFileTotals& LayoutContext::crossFile() {
    return run_.crossFile_;
}
db::Database& LayoutContext::database() {
    return run_.database_;
}
db::Transaction& LayoutContext::transaction() {
    return *run_.transaction_;
}

}  // namespace simce::engine
