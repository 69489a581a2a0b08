// SPDX-License-Identifier: Proprietary
#include "engine/GenerationRun.h"

#include "engine/ZipArchive.h"

#include <chrono>

#include "funcoes/Funcoes.h"
#include "platform/Platform.h"

namespace simce::engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAtencao = "Atenção";
constexpr const char* kCanceladaTexto = "Operação Cancelada. Verifique os Erros ocorridos.";
constexpr const char* kNaoZipou =
    "Não foi possível zipar os arquivos!!\rOs mesmos deverão ser zipados manualmente";

// Digits only, between 1 and maxDigits of them, after trimming; nothing otherwise.
std::optional<std::string> digitsOnly(std::string_view typed, std::size_t maxDigits) {
    std::string text = Trim(typed);
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return text;
}

std::string today() {
    const std::tm local = platform::localTime();
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}.toDisplay();
}

}  // namespace

// The file being generated.
struct GenerationRun::Current {
    const SimFileSpec* spec = nullptr;
    const Layout* layout = nullptr;
    std::string code;
    std::string description;
    std::string tipo;  // code + " - " + description
    std::string fileName;
    fs::path path;
    FileStatus status = FileStatus::Preenchendo;
    std::unique_ptr<LayoutFile> file;
    std::size_t statusIndex = 0;
    std::string lastLine;
    long records = 0;
    std::array<double, 3> totals{};
    int sequence = 1;
    Record record;
    bool recordOpen = false;
    std::vector<Finding> pending;
    std::vector<bool> pendingWarning;
    bool oficioWritten = false;
    std::chrono::steady_clock::time_point lastProgress;
};

GenerationRun::GenerationRun(db::Database& database, LayoutSet layouts, RunObserver& observer)
    : database_(database), layouts_(std::move(layouts)), observer_(observer) {
    batchNumber_ = [] {
        std::random_device device;
        return static_cast<long>(std::uniform_int_distribution<long>(0, 1234566)(device));
    };
}

GenerationRun::~GenerationRun() = default;

void GenerationRun::cancel() {
    cancel_ = true;
}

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
    request_ = &request;
    cancel_ = false;
    erroFatal_ = false;
    hasData_ = false;
    totalDone_ = totalMax_ = 0;
    log_.reset();
    status_.clear();
    oficio_.clear();
    entidadesRows_.clear();
    etiqueta_.reset();
    crossFile_ = CrossFileTotals{};
    zipList_.clear();
    sqlLog_.clear();
    gestores_.clear();
    gestoresLoaded_ = false;
    current_.reset();
    archive_.clear();
    outputFolder_.clear();
    values_ = RunValues{};
    reportProgress(true);

    RunResult result;
    bool zipWritten = false;
    bool reachedEnd = false;
    try {
        transaction_ = std::make_unique<db::Transaction>(database_, true);
        if (auto refused = check(request)) {
            transaction_.reset();
            request_ = nullptr;
            return *refused;
        }
        if (auto refused = selectEntities(request)) {
            transaction_.reset();
            request_ = nullptr;
            return *refused;
        }
        const fs::path& home = request.programFolder;
        // Archive name, fixed before the balance files change the entity letter.
        archive_ =
            outputFolder_ / (PreencheZeros(values_.municipio, 3) + values_.periodo + values_.letraEntidade +
                             PreencheZeros(std::to_string(values_.entidade), 6) + ".zip");
        EntidadePacket(entidadesRows_).save(home / kEntidadeFile);

        runLayouts();

        buildLabels();
        EtiquetaPacket(etiqueta_ ? std::vector<EtiquetaRow>{*etiqueta_} : std::vector<EtiquetaRow>{})
            .save(home / kEtiquetaFile);
        totalDone_ = totalMax_;
        reportProgress(true);
        reachedEnd = true;

        if (log_.errorCount() == 0) {
            if (request.zipar) zipWritten = writeArchive();
            result.outcome = hasData_ ? RunOutcome::Success : RunOutcome::NothingToExport;
            result.message =
                hasData_ ? "Arquivos Gerados Com Sucesso!" : "Nenhum Arquivo para Ser Exportado....!";
            observer_.message(MessageKind::Information, kAtencao, result.message);
        } else {
            result.outcome = RunOutcome::WithErrors;
            result.message = "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!";
            observer_.message(MessageKind::Warning, kAtencao, result.message);
            log_.toDataPacket().save(home / kLogErrosFile);
        }
    } catch (const StopRun&) {
        result.outcome = RunOutcome::Stopped;
        result.message = kCanceladaTexto;
    } catch (...) {
        result.outcome = RunOutcome::Failed;
        result.error = std::current_exception();
    }
    // Clean-up, also when the run stops early.
    if (current_ && current_->file) {
        try {
            current_->file->close();
        } catch (...) {
        }
    }
    current_.reset();
    transaction_.reset();
    ++totalDone_;
    reportProgress(true);
    if (request.zipar) zipAtEnd(zipWritten);
    (void)reachedEnd;
    request_ = nullptr;
    return result;
}

std::optional<RunResult> GenerationRun::check(const RunRequest& r) {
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
    if (!municipio || PreencheZeros(*municipio, 3) == "000")
        return refuse(FocusField::Municipio, "É Necessário escolher um Código de Municipio!");
    auto entidade = digitsOnly(r.entidade, 9);
    if (!entidade || PreencheZeros(*entidade, 4) == "0000")
        return refuse(FocusField::Entidade, "É Necessário escolher um Código de Entidade!");
    if (r.referencia < 0 || r.referencia > 12)
        return refuse(FocusField::Referencia, "Escolha o Mês de Referência !");
    if (r.responsabilidade < 0 || r.responsabilidade > 2)
        return refuse(FocusField::Responsabilidade, "Escolha o Responsavel pelo Envio!");
    const int tipo = (r.tipoEnvio < 0 || r.tipoEnvio > 4) ? 0 : r.tipoEnvio;

    // The exercise and the entity header.
    db::Statement cadcli(database_, "SELECT MEXER, CLNT1, CID, PRE, TCECE_REC FROM CADCLI");
    db::Cursor c = open(cadcli, {});
    std::string exercicio;
    std::string tceceRec;
    if (c.next()) {
        exercicio = Trim(c.row().text("MEXER"));
        cliente_clnt1_ = Trim(c.row().text("CLNT1"));
        cliente_cid_ = Trim(c.row().text("CID"));
        cliente_pre_ = Trim(c.row().text("PRE"));
        tceceRec = c.row().text("TCECE_REC");
    }
    if (exercicio.size() != 4 || SoNumeros(exercicio) != exercicio)
        return refuse(FocusField::None, "O Exercício (" + exercicio + ") não é Válido!");
    if (EstaVazio(r.entidade))
        return refuse(FocusField::Entidade, "Entidade Contábil,\rNão Pode Ficar Vázio!");
    const auto responsabilidade = static_cast<Responsabilidade>(r.responsabilidade);
    if (r.consolidar && responsabilidade != Responsabilidade::PR)
        return refuse(FocusField::Responsabilidade,
                      "Consolidar somente se for Tipo \"PREFEITURA\".\rProcesso Cancelado!");

    values_.exercicio = exercicio;
    values_.ano = std::stoi(exercicio);
    values_.municipio = PreencheZeros(*municipio, 3);
    values_.entidade = std::stoll(*entidade);
    values_.responsabilidade = responsabilidade;
    values_.tipoEnvio = static_cast<TipoEnvio>(tipo);
    values_.consolidar = r.consolidar;
    values_.setReferencia(r.referencia, values_.ano);
    // The revenue unit is stored as the organ's court code followed by the unit's.
    values_.tceceRec = tceceRec;
    values_.orgaoRec = SubTexto(tceceRec, 1, 2);
    values_.unidadeRec = SubTexto(tceceRec, 3, 2);
    values_.letraEntidade = responsabilidade == Responsabilidade::PR   ? 'P'
                            : responsabilidade == Responsabilidade::CA ? 'C'
                                                                       : 'I';

    // The opening entries of the balance sheet; the budget run reads no balance.
    if (r.referencia != 0) {
        db::Statement opening(database_,
                              "SELECT FIRST 1 1 FROM CONDIA_TCE WHERE IE IN (1,2,3) AND BALCO LIKE '2%'");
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

    values_.lote = std::to_string(batchNumber_());

    // The output folder: the chosen folder + "PAAAA", created (one level) when missing.
    std::string chosen = r.pastaSaida;
    if (!chosen.empty() && chosen.back() != '/' && chosen.back() != '\\') chosen += '/';
    const std::string folderText = chosen + "PAAAA" + "/";
    std::error_code ec;
    fs::path folder = platform::pathFromUtf8(chosen) / "PAAAA";
    if (!chosen.empty() && !fs::is_directory(folder, ec)) fs::create_directory(folder, ec);
    if (chosen.empty() || !fs::is_directory(folder, ec)) {
        const std::string text = "Operação Cancelada Diretório (" + folderText + "), não Encontradado!";
        observer_.message(MessageKind::Warning, kAtencao, text);
        RunResult result;
        result.outcome = RunOutcome::Refused;
        result.message = text;
        return result;
    }
    outputFolder_ = fs::absolute(folder, ec);

    if (!r.settingsFile.empty()) r.settings.saveGenerationKeys(r.settingsFile);

    const fs::path& home = r.programFolder;
    fs::remove(home / kLogErrosFile, ec);
    log_.toDataPacket().save(home / kLogErrosFile);
    fs::remove(home / kOficioFile, ec);
    OficioPacket({}).save(home / kOficioFile);
    EntidadePacket({}).save(home / kEntidadeFile);
    totalMax_ = r.selection.tickedItemCount();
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
    if (values_.responsabilidade == Responsabilidade::PR && r.consolidar) {
        entidadesRows_.push_back({"AA", cliente_clnt1_, values_.lote});
        const char* sql = values_.referencia == 0
                              ? "SELECT EMPRESA, NOME FROM TABEMPRESA  "
                              : "SELECT EMPRESA, NOME FROM TABEMPRESA  WHERE TIPO NOT IN (2,99)";
        db::Statement st(database_, sql);
        db::Cursor c = open(st, {});
        while (c.next()) {
            const std::int64_t empresa = c.row().integer("EMPRESA");
            values_.entidades.push_back(empresa);
            entidadesRows_.push_back(
                {PreencheZeros(std::to_string(empresa), 2), Trim(c.row().text("NOME")), values_.lote});
        }
        if (values_.entidades.empty())
            return refuse(
                "Nenhuma Entidade Contábil foi encontrada para a consolidação.\rProcesso Cancelado!");
        return std::nullopt;
    }
    // One entity, looked up by its key; its own type must match the responsibility.
    db::Statement st(database_, "SELECT TIPO, EMPRESA, NOME FROM TABEMPRESA WHERE EMPRESA = ?");
    db::Cursor c = open(st, {values_.entidade});
    const bool found = c.next();
    const std::int64_t tipo = found && !c.row().isNull("TIPO") ? c.row().integer("TIPO") : -1;
    bool ok = false;
    const char* kind = "";
    switch (values_.responsabilidade) {
        case Responsabilidade::PR:
            ok = tipo == 1;
            kind = "PREFEITURA";
            break;
        case Responsabilidade::CA:
            ok = tipo == 2;
            kind = "CÂMARA";
            break;
        case Responsabilidade::UG:
            ok = found && tipo != 1 && tipo != 2;
            kind = "UNIDADES GESTORAS";
            break;
    }
    if (!found || !ok)
        return refuse(std::string("A Entidade Selecionada não é do Tipo \"") + kind +
                      "\" como especificado.\r\nCorrija antes de Continuar!");
    const std::int64_t empresa = c.row().integer("EMPRESA");
    values_.entidades.push_back(empresa);
    entidadesRows_.push_back(
        {PreencheZeros(std::to_string(empresa), 2), Trim(c.row().text("NOME")), values_.lote});
    return std::nullopt;
}

void GenerationRun::runLayouts() {
    const RunRequest& r = *request_;
    for (const DriverGroup& group : DriverOrder(values_.referencia)) {
        if (!r.selection.groupTicked(group.extension)) continue;
        if (group.extension == "BAL")
            values_.letraEntidade = values_.responsabilidade == Responsabilidade::PR ? 'C' : 'G';
        for (int code : group.codes) {
            runLayout(code);
            if (cancel_) stopWithMessage(MessageKind::Error, kAtencao, kCanceladaTexto);
        }
    }
}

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
    cur.spec = spec;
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
    cur.pending.push_back(Finding{colunaArq, std::string(id), std::string(erro), std::string(valorCampo),
                                  std::string(solucao)});
    cur.pendingWarning.push_back(warning);
    if (!warning) cur.status = FileStatus::Erro;
}

void GenerationRun::flushFindings() {
    Current& cur = *current_;
    for (std::size_t i = 0; i < cur.pending.size(); ++i) {
        const Finding& f = cur.pending[i];
        log_.setAdvertencia(cur.pendingWarning[i]);
        const LogRow& row =
            log_.escreveErro(cur.tipo, f.seq, f.id, f.erro, f.corrigir, f.solucao, cur.lastLine);
        observer_.finding(row, log_.errorCount());
    }
    cur.pending.clear();
    cur.pendingWarning.clear();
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

db::Cursor GenerationRun::open(db::Statement& statement, const std::vector<db::Param>& params) {
    for (std::size_t i = 0; i < params.size(); ++i)
        statement.bind(static_cast<int>(i), params[i]);
    observer_.queryOpened(statement.sql(), params);
    return statement.open(*transaction_);
}

namespace {

// Unit codes compare as the database compares text: trailing blanks do not count.
std::string_view withoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

}  // namespace

const Gestor& GenerationRun::gestor(std::string_view codlo) {
    static const Gestor none;
    if (!gestoresLoaded_) loadGestores();
    auto it = gestores_.find(withoutTrailingBlanks(codlo));
    return it == gestores_.end() ? none : it->second;
}

// All managers in one query, where a query per unit code used to be. The first row of a code in
// the table's natural order is the row a query by that code returns first: both read the table in
// record order, whether through the code's index or not.
void GenerationRun::loadGestores() {
    gestoresLoaded_ = true;
    db::Statement statement(database_, "SELECT * FROM TCMCE_GEST");
    db::Cursor c = open(statement, {});
    while (c.next()) {
        const db::Row& row = c.row();
        if (row.isNull("CODLO")) continue;  // matches no code
        const std::string codlo(withoutTrailingBlanks(row.text("CODLO")));
        if (gestores_.count(codlo) != 0) continue;
        Gestor g;
        g.cpf = row.text("CPF");
        g.nome = row.text("NOME");
        g.ingresso = row.text("INGRESSO");
        g.vinculo = row.text("VINCULO");
        g.nomeacao = row.text("NOMEACAO");
        gestores_.emplace(codlo, std::move(g));
    }
}

void GenerationRun::reportProgress(bool force) {
    Progress p;
    if (current_) {
        Current& cur = *current_;
        if (!force) {
            if ((cur.records & 0xFF) != 0) return;
            auto now = std::chrono::steady_clock::now();
            if (now - cur.lastProgress < std::chrono::milliseconds(100)) return;
            cur.lastProgress = now;
        }
        p.label = cur.code + " - " + cur.description;
        p.partialDone = cur.records;
    }
    p.totalDone = totalDone_;
    p.totalMax = totalMax_;
    observer_.progress(p);
}

// ---- end of the run ----

void GenerationRun::buildLabels() {
    std::string list;
    for (const StatusRow& row : status_) {
        if (!row.hasDetails()) continue;
        const auto dot = row.fileName.find('.');
        list +=
            "   " + row.fileName.substr(0, 2) + (dot == std::string::npos ? "" : row.fileName.substr(dot));
    }
    list = Trim(list);
    if (list.empty()) return;
    const std::string month = SubTexto(values_.referenciaTexto(), 6, 8);
    EtiquetaRow label;
    label.lista = list;
    label.municipio = "Município de " + cliente_cid_;
    label.entidade = cliente_clnt1_;
    label.disco = month + "/" + values_.exercicio + "      " + " Disco ORIGINAL 1/1";
    label.backup = month + "/" + values_.exercicio + "      " + " Disco BACKUP 1/1";
    label.prefeito = "Ass.: " + cliente_pre_;
    etiqueta_ = std::move(label);
}

bool GenerationRun::writeArchive() {
    std::error_code ec;
    if (fs::exists(archive_, ec)) {
        if (!observer_.ask(kAtencao, "Substituir Arquivo Existente: " + platform::pathToUtf8(archive_) + "?"))
            return false;
        fs::remove(archive_, ec);
        if (fs::exists(archive_, ec)) return false;
    }
    // This run's files, plus the documents kept beside them in the output folder.
    std::vector<fs::path> files = zipList_;
    for (const auto& entry : fs::directory_iterator(outputFolder_, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        if (UpperCase(platform::pathToUtf8(entry.path().extension())) == ".DOC")
            files.push_back(entry.path());
    }
    std::string error;
    return WriteZipArchive(archive_, files, &error);
}

void GenerationRun::zipAtEnd(bool runWroteArchive) {
    if (runWroteArchive && ZipArchiveHolds(archive_, zipList_)) {
        std::error_code ec;
        for (const fs::path& file : zipList_)
            fs::remove(file, ec);
        return;
    }
    observer_.message(MessageKind::Information, kAtencao, kNaoZipou);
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
