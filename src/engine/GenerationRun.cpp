// SPDX-License-Identifier: Proprietary
#include "engine/GenerationRun.h"

#include "engine/GenerationRunCurrent.h"
#include "engine/RunMessages.h"
#include "engine/ZipArchive.h"

#include "funcoes/Funcoes.h"
#include "platform/Platform.h"

namespace simce::engine {

namespace fs = std::filesystem;

namespace {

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

}  // namespace

GenerationRun::GenerationRun(db::Database& database, LayoutSet layouts, RunObserver& observer)
    : database_(database), layouts_(std::move(layouts)), observer_(observer) {
    batchNumber_ = [] {
        std::random_device device;
        return static_cast<long>(std::uniform_int_distribution<long>(0, 1234566)(device));
    };
}

GenerationRun::~GenerationRun() = default;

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

}  // namespace simce::engine
