// SPDX-License-Identifier: Proprietary
// The run from its checks to its final message, with small layouts of the test's own so that each
// behaviour of the engine shows on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "config/Settings.h"
#include "db/Database.h"
#include "devdb/DevDb.h"
#include "devdb/ScriptRunner.h"
#include "engine/GenerationRun.h"
#include "engine/RunMessages.h"
#include "engine/ZipArchive.h"
#include "funcoes/Funcoes.h"
#include "support/RunRequests.h"
#include "support/TestSupport.h"

using namespace simce;
using namespace simce::engine;
namespace fs = std::filesystem;

namespace {

// Names of the test layouts' rows, written as one text field.
void nameRow(LayoutContext& c, const db::Row& row) {
    // record() opens a record that already holds the code, the three-digit municipality and the
    // exercise, as the expected file text shows; 40 is the field width, and a longer value is cut
    // to it (see RecordStartsWriteTheirCommonFields).
    c.record().text(row.text("NOME"), 40);
}

// {ENTIDADES} is filled with the run's entity codes. ORDER BY EMPRESA fixes the line order, so
// tests can compare the file text exactly.
const Layout kNames{.code = 101,
                    .query = "SELECT NOME FROM TABEMPRESA WHERE EMPRESA IN ({ENTIDADES}) ORDER BY EMPRESA",
                    .row = nameRow};
// No company code is below zero, so this query returns no rows: status SemInformacao, no file left
// on disk and no cover-letter row.
const Layout kEmpty{.code = 106, .query = "SELECT NOME FROM TABEMPRESA WHERE EMPRESA < 0", .row = nameRow};
// The missing column makes the query fail with db::DbError, which marks the file Erro and fails
// the run.
const Layout kBroken{.code = 107, .query = "SELECT COLUNA_QUE_NAO_EXISTE FROM TABEMPRESA", .row = nameRow};
// Each row is written and then logs a fatal finding. Tests expect the run to finish this file and
// then stop.
const Layout kFatal{
    .code = 108,
    .query = "SELECT NOME FROM TABEMPRESA WHERE EMPRESA IN ({ENTIDADES}) ORDER BY EMPRESA",
    .row = [](LayoutContext& c, const db::Row& row) {
        c.record().text(row.text("NOME"), 40);
        c.fatal({.coluna = 4, .id = "ID", .erro = "ERRO FATAL", .valor = "VALOR", .solucao = "SOLUCAO"});
    }};
// Each row logs a non-fatal error: the file is kept with status Erro and the run ends WithErrors,
// with one finding per row.
const Layout kWithError{
    .code = 109,
    .query = "SELECT NOME FROM TABEMPRESA WHERE EMPRESA IN ({ENTIDADES}) ORDER BY EMPRESA",
    .row = [](LayoutContext& c, const db::Row& row) {
        c.record().text(row.text("NOME"), 40);
        c.error({.coluna = 5, .id = "ID", .erro = "ERRO", .valor = "VALOR", .solucao = "SOLUCAO"});
    }};

// A check of the file's total, made once every row is read.
const Layout kTotalCheck{
    .code = 106,
    .query = "SELECT NOME FROM TABEMPRESA WHERE EMPRESA IN ({ENTIDADES}) ORDER BY EMPRESA",
    .row = [](LayoutContext& c, const db::Row& row) { c.record().text(row.text("NOME"), 40); },
    .finish =
        [](LayoutContext& c) {
            // finish runs once after the last row. It adds a cover-letter entry and then logs a
            // finding that has no row of its own; tests expect it to carry the file's last written
            // line.
            c.oficio(1, 0, "");
            c.error({.coluna = 9,
                     .id = "TOTAL",
                     .erro = "TOTAL DIFERENTE",
                     .valor = "0.00",
                     .solucao = "CONFIRA"});
        }};

// Records what the run reports. Messages are stored as "caption|text", so tests split them at the
// first '|'. ask logs the question and returns answer, false by default, so an offer to replace an
// archive is declined. statusRow calls onStatus when it is set, which lets a test act in the
// middle of a run.
class Recorder : public RunObserver {
  public:
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    bool answer = false;
    std::function<void(const StatusRow&)> onStatus;
    std::vector<Progress> progressReports;
    void progress(const Progress& p) override { progressReports.push_back(p); }
    void message(MessageKind, std::string_view caption, std::string_view text) override {
        messages.push_back(std::string(caption) + "|" + std::string(text));
    }
    bool ask(std::string_view, std::string_view question) override {
        questions.emplace_back(question);
        return answer;
    }
    void statusRow(std::size_t, const StatusRow& row) override {
        if (onStatus) onStatus(row);
    }
};

class GenerationRunTest : public ::testing::Test {
  protected:
    // Each test gets a new database file inside its own temporary folder, loaded with the golden
    // base script, and a standard request built around that folder.
    void SetUp() override {
        fixture = std::make_unique<test::FreshDatabase>(dir.path() / "ZUNK2026.FDB");
        database = &fixture->database();
        devdb::RunScript(*database, test::ReadFile(SIMCE_GOLDEN_BASE_SQL), "base.sql");
        request = test::StandardRequest(dir.path());
    }

    // home() holds the saved side files (cover letter, labels, log, entities) and out() the
    // generated layout files the tests read.
    fs::path home() const { return dir.path() / "home"; }
    fs::path out() const { return dir.path() / "saida" / "PAAAA"; }

    // A new GenerationRun is built on each call, so only the database and the files on disk carry
    // over between runs. The batch number is fixed to 1234, so the entity file's batch field is
    // predictable. The run's outputs are copied into fields for the assertions.
    RunResult run(const LayoutSet& layouts) {
        GenerationRun generation(*database, layouts, observer);
        generation.setBatchNumberSource([] { return 1234L; });
        RunResult r = generation.run(request);
        status = generation.statusRows();
        findings = generation.log().rows();
        oficio = generation.oficioRows();
        values = generation.values();
        sql = generation.sqlLog();
        return r;
    }

    // Ticks only the given codes in the request's selection, so the run visits just those layouts.
    void only(std::initializer_list<std::string_view> codes) { test::TickOnly(request, codes); }

    // Returns the status row for the given file name, or nullptr if the last run did not list it.
    // The pointer points into status and is invalid after the next run().
    const StatusRow* row(const std::string& file) const {
        for (const auto& r : status)
            if (r.fileName == file) return &r;
        return nullptr;
    }

    // Runs raw SQL on the test database to prepare a case.
    void exec(const std::string& sql) { fixture->execute(sql); }

    // Declared first, so it is destroyed last: the database fixture is gone before the temporary
    // folder is removed.
    test::TempDir dir;
    std::unique_ptr<test::FreshDatabase> fixture;
    db::Database* database = nullptr;
    RunRequest request;
    Recorder observer;
    std::vector<StatusRow> status;
    std::vector<LogRow> findings;
    std::vector<OficioRow> oficio;
    RunValues values;
    std::string sql;
};

// Each case changes one field of a valid request. The run must be refused with exactly that
// message and focus, show the message last to the observer, write no file and list no status row.
TEST_F(GenerationRunTest, ChecksRefuseTheRunWithTheirMessageAndWriteNothing) {
    struct Case {
        std::function<void(RunRequest&)> change;
        std::string message;
        FocusField focus;
    };
    // Empty, all-zero, non-numeric and four-digit municipalities are refused, as are empty or
    // non-numeric entity lists. Consolidation is refused unless responsibility is 0. Without
    // consolidation, responsibility 0, 1 and 2 each require an entity of the matching type. The
    // lambdas use the comma operator to make two or three assignments in one expression.
    const Case cases[] = {
        {[](RunRequest& r) { r.municipio = ""; }, "É Necessário escolher um Código de Municipio!",
         FocusField::Municipio},
        {[](RunRequest& r) { r.municipio = "000"; }, "É Necessário escolher um Código de Municipio!",
         FocusField::Municipio},
        {[](RunRequest& r) { r.municipio = "5 OR 1=1"; }, "É Necessário escolher um Código de Municipio!",
         FocusField::Municipio},
        {[](RunRequest& r) { r.municipio = "1234"; }, "É Necessário escolher um Código de Municipio!",
         FocusField::Municipio},
        {[](RunRequest& r) { r.entidade = ""; }, "É Necessário escolher um Código de Entidade!",
         FocusField::Entidade},
        {[](RunRequest& r) { r.entidade = "1) OR (1=1"; }, "É Necessário escolher um Código de Entidade!",
         FocusField::Entidade},
        {[](RunRequest& r) { r.referencia = -1; }, "Escolha o Mês de Referência !", FocusField::Referencia},
        {[](RunRequest& r) { r.responsabilidade = -1; }, "Escolha o Responsavel pelo Envio!",
         FocusField::Responsabilidade},
        {[](RunRequest& r) { r.responsabilidade = 1; },
         "Consolidar somente se for Tipo \"PREFEITURA\".\rProcesso Cancelado!", FocusField::Responsabilidade},
        {[](RunRequest& r) { r.consolidar = false, r.entidade = "2"; },
         "A Entidade Selecionada não é do Tipo \"PREFEITURA\" como especificado.\r\nCorrija antes de "
         "Continuar!",
         FocusField::Entidade},
        {[](RunRequest& r) { r.consolidar = false, r.responsabilidade = 1, r.entidade = "99"; },
         "A Entidade Selecionada não é do Tipo \"CÂMARA\" como especificado.\r\nCorrija antes de Continuar!",
         FocusField::Entidade},
        {[](RunRequest& r) { r.consolidar = false, r.responsabilidade = 2, r.entidade = "1"; },
         "A Entidade Selecionada não é do Tipo \"UNIDADES GESTORAS\" como especificado.\r\nCorrija antes de "
         "Continuar!",
         FocusField::Entidade},
        {[](RunRequest& r) { r.consolidar = false, r.responsabilidade = 2, r.entidade = "77"; },
         "A Entidade Selecionada não é do Tipo \"UNIDADES GESTORAS\" como especificado.\r\nCorrija antes de "
         "Continuar!",
         FocusField::Entidade},
    };
    const LayoutSet layouts{{101, &kNames}};
    for (const Case& c : cases) {
        // The request is restored after each case so the changes do not pile up.
        RunRequest saved = request;
        c.change(request);
        observer.messages.clear();
        RunResult r = run(layouts);
        EXPECT_EQ(r.outcome, RunOutcome::Refused) << c.message;
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focus, c.focus) << c.message;
        ASSERT_FALSE(observer.messages.empty());
        // The caption up to the first '|' is dropped, so only the text is compared.
        EXPECT_EQ(observer.messages.back().substr(observer.messages.back().find('|') + 1), c.message);
        EXPECT_FALSE(fs::exists(out() / "GE202601.BAS")) << c.message;
        EXPECT_TRUE(status.empty());
        request = saved;
    }
}

TEST_F(GenerationRunTest, TheExerciseMustHaveFourDigits) {
    // A two-digit MEXER gives exercise "26", which the refusal message repeats in parentheses.
    exec("UPDATE CADCLI SET MEXER = '26'");
    RunResult r = run({{101, &kNames}});
    EXPECT_EQ(r.outcome, RunOutcome::Refused);
    EXPECT_EQ(r.message, "O Exercício (26) não é Válido!");
}

TEST_F(GenerationRunTest, MonthlyRunsNeedTheOpeningEntriesButTheBudgetRunDoesNot) {
    // Removing every CONDIA_TCE row removes the opening entries. The standard monthly request is
    // then refused with that caption, while a budget run (reference 0) of layout 103 still
    // succeeds.
    exec("DELETE FROM CONDIA_TCE");
    RunResult monthly = run({{101, &kNames}});
    EXPECT_EQ(monthly.outcome, RunOutcome::Refused);
    ASSERT_FALSE(observer.messages.empty());
    EXPECT_EQ(observer.messages.back().substr(0, observer.messages.back().find('|')),
              "Lançamento interrompido!!!");
    EXPECT_NE(monthly.message.find("Lançamento de Abertura do Balanço Patrimonial"), std::string::npos);

    request.referencia = 0;
    // The selection keeps its own reference, so both it and the request are moved to 0.
    request.selection.setReference(0);
    only({"103"});
    RunResult budget = run({{103, &kNames}});
    EXPECT_EQ(budget.outcome, RunOutcome::Success);
}

TEST_F(GenerationRunTest, EntitiesOfTheRun) {
    // Entity 9 has type 99. The monthly run takes only 1 and 3. The budget run takes 1, 2, 3 and 9
    // and saves five entity rows: "AA" carrying entity 1's name, then "01", "02", "03" and "09".
    // The last row carries batch 1234 from the fixed source. An empty TABEMPRESA refuses the run.
    exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (9, 'FORA DA CONSOLIDACAO', 99)");
    only({"101"});
    run({{101, &kNames}});
    EXPECT_EQ(values.entidades, (std::vector<std::int64_t>{1, 3}));
    // The municipality typed as 57 is written with three digits.
    EXPECT_EQ(test::ReadFile(out() / "GE202601.BAS"),
              "\"101\",\"057\",202600,\"PREFEITURA MUNICIPAL DE SANTA LUZIA\"\r\n"
              "\"101\",\"057\",202600,\"FUNDO MUNICIPAL DE SAUDE DE SANTA LUZIA\"\r\n");

    request.referencia = 0;
    request.selection.setReference(0);
    only({"103"});
    run({{103, &kNames}});
    EXPECT_EQ(values.entidades, (std::vector<std::int64_t>{1, 2, 3, 9}));
    auto entities = EntidadeRows(*datapacket::DataPacket::load(home() / kEntidadeFile));
    ASSERT_EQ(entities.size(), 5u);
    EXPECT_EQ(entities[0].codigo, "AA");
    EXPECT_EQ(entities[0].nome, "PREFEITURA MUNICIPAL DE SANTA LUZIA");
    EXPECT_EQ(entities[1].codigo, "01");
    EXPECT_EQ(entities[4].codigo, "09");
    EXPECT_EQ(entities[4].lote, "1234");

    exec("DELETE FROM TABEMPRESA");
    RunResult none = run({{103, &kNames}});
    EXPECT_EQ(none.outcome, RunOutcome::Refused);
}

TEST_F(GenerationRunTest, StatusRowsCoverLetterAndLabels) {
    only({"101", "106", "109", "999"});
    RunResult r = run({{101, &kNames}, {106, &kEmpty}, {109, &kWithError}});
    EXPECT_EQ(r.outcome, RunOutcome::WithErrors);
    EXPECT_EQ(r.message, "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!");

    const StatusRow* ge = row("GE202601.BAS");
    ASSERT_TRUE(ge);
    EXPECT_EQ(ge->status, FileStatus::Sucesso);
    EXPECT_EQ(ge->lines, "2");
    EXPECT_EQ(ge->codeDescription, "101-GESTORES");
    // The size text is compared with the real file size formatted the same way, so the status
    // shows what was written.
    EXPECT_EQ(ge->size, FormataTamanhoKb(fs::file_size(out() / "GE202601.BAS")));
    EXPECT_EQ(fs::path(ge->path), out() / "GE202601.BAS");

    const StatusRow* cb = row("CB202601.BAS");
    ASSERT_TRUE(cb);
    EXPECT_EQ(cb->status, FileStatus::SemInformacao);
    EXPECT_EQ(cb->lines, "-");
    EXPECT_FALSE(fs::exists(out() / "CB202601.BAS")) << "an empty file is removed";

    EXPECT_EQ(row("OD202601.BAS")->status, FileStatus::Erro);
    EXPECT_EQ(row("OD202601.BAS")->lines, "2") << "a file with findings shows its real line count";
    // 999 has no layout here: listed as not generated by this module, no file.
    ASSERT_TRUE(row("RC202601.CTR"));
    EXPECT_EQ(row("RC202601.CTR")->status, FileStatus::NaoGerado);
    EXPECT_FALSE(fs::exists(out() / "RC202601.CTR"));

    // Only files with records get a cover-letter row: 101 and 109, not the empty 106 or the
    // ungenerated 999.
    ASSERT_EQ(oficio.size(), 2u);
    EXPECT_EQ(oficio[0].codigo, "101");
    EXPECT_EQ(oficio[0].tipo, "BAS");
    EXPECT_EQ(oficio[0].linhas, 2);
    auto saved = OficioRows(*datapacket::DataPacket::load(home() / kOficioFile));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].arquivo, "OD202601.BAS");

    auto labels = EtiquetaRows(*datapacket::DataPacket::load(home() / kEtiquetaFile));
    ASSERT_EQ(labels.size(), 1u);
    // The label list joins the short names of those same two files with three spaces.
    EXPECT_EQ(labels[0].lista, "GE.BAS   OD.BAS");
    EXPECT_EQ(labels[0].municipio, "Município de SANTA LUZIA");
    EXPECT_EQ(labels[0].entidade, "PREFEITURA MUNICIPAL DE SANTA LUZIA");
    EXPECT_EQ(labels[0].disco, "Janeiro/2026       Disco ORIGINAL 1/1");
    EXPECT_EQ(labels[0].backup, "Janeiro/2026       Disco BACKUP 1/1");
    EXPECT_EQ(labels[0].prefeito, "Ass.: MARIA DAS DORES");

    // The log holds one finding for each of 109's two rows. The SQL log carries a banner for each
    // layout with code, description and file name.
    auto log = ValidationLog::fromDataPacket(*datapacket::DataPacket::load(home() / kLogErrosFile));
    EXPECT_EQ(log.size(), 2u) << "the log of a run with errors is saved";
    EXPECT_NE(sql.find("-- ############ 101 - GESTORES (GE202601.BAS) ############"), std::string::npos);
}

TEST_F(GenerationRunTest, ARunWithoutRecordsHasNothingToExport) {
    // A run with records first, in the same home: its cover letter and label must not outlive it.
    only({"101"});
    ASSERT_EQ(run({{101, &kNames}}).outcome, RunOutcome::Success);
    ASSERT_EQ(OficioRows(*datapacket::DataPacket::load(home() / kOficioFile)).size(), 1u);
    ASSERT_EQ(EtiquetaRows(*datapacket::DataPacket::load(home() / kEtiquetaFile)).size(), 1u);

    only({"106"});
    RunResult r = run({{106, &kEmpty}});
    EXPECT_EQ(r.outcome, RunOutcome::NothingToExport);
    EXPECT_EQ(r.message, "Nenhum Arquivo para Ser Exportado....!");
    EXPECT_TRUE(oficio.empty());
    const auto saved = datapacket::DataPacket::load(home() / kOficioFile);
    ASSERT_TRUE(saved) << "the cover letter is recreated empty, not left out";
    EXPECT_TRUE(OficioRows(*saved).empty()) << "no cover-letter row of the run before";
    auto labels = EtiquetaRows(*datapacket::DataPacket::load(home() / kEtiquetaFile));
    EXPECT_TRUE(labels.empty()) << "no label row when the list is blank";
}

TEST_F(GenerationRunTest, AFindingOfTheFinishStepIsLoggedWithTheFilesLastLine) {
    only({"106"});
    // A finding from finish turns the file to Erro and the run to WithErrors, and its saved entry
    // must hold the last record line.
    RunResult r = run({{106, &kTotalCheck}});
    EXPECT_EQ(r.outcome, RunOutcome::WithErrors);
    EXPECT_EQ(row("CB202601.BAS")->status, FileStatus::Erro);
    ASSERT_EQ(findings.size(), 1u);
    auto saved = ValidationLog::fromDataPacket(*datapacket::DataPacket::load(home() / kLogErrosFile));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].id, "TOTAL");
    EXPECT_FALSE(saved[0].linha.empty()) << "the finding carries the last record written";
}

// The total counter counts every layout the run goes through, written, empty or not generated by
// this module alike, and none that it skips; it never runs ahead of the files done or jumps at the end.
TEST_F(GenerationRunTest, TheTotalCounterCountsEveryLayoutTheRunVisits) {
    only({"101", "106", "107", "109"});  // 108 is skipped; 107 has no layout here (status 4)
    // Four ticked codes give a total of 4. 108 has a layout but is not ticked, so it is neither
    // visited nor counted.
    RunResult r = run({{101, &kNames}, {106, &kEmpty}, {108, &kFatal}, {109, &kWithError}});
    ASSERT_EQ(r.outcome, RunOutcome::WithErrors);
    ASSERT_EQ(status.size(), 4u);
    const auto& reports = observer.progressReports;
    ASSERT_FALSE(reports.empty());
    std::vector<std::string> visited;
    int done = 0;
    // totalMax may be 0 in reports sent before the total is known, and then totalDone must be 0
    // too. totalDone never goes down. A new label first appears with the count of earlier labels;
    // for example, the third layout, 107, starts at 2.
    for (const Progress& p : reports) {
        EXPECT_TRUE(p.totalMax == 0 || p.totalMax == 4) << p.totalMax;
        EXPECT_GE(p.totalDone, done) << p.label;
        EXPECT_LE(p.totalDone, std::max(p.totalMax, 0));
        done = p.totalDone;
        if (!p.label.empty() && (visited.empty() || visited.back() != p.label)) {
            // A layout starts with the count of the layouts before it.
            EXPECT_EQ(p.totalDone, static_cast<int>(visited.size())) << p.label;
            visited.push_back(p.label);
        }
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"101 - GESTORES", "106 - CONTAS BANCÁRIAS DO MUNICÍPIO",
                                                 "107 - CONTAS EXTRA-ORÇAMENTÁRIAS",
                                                 "109 - ORDENADORES DE DESPESAS"}));
    // The last layout's own report already counts it: the end of the run adds nothing.
    auto last =
        std::find_if(reports.rbegin(), reports.rend(), [](const Progress& p) { return !p.label.empty(); });
    ASSERT_NE(last, reports.rend());
    EXPECT_EQ(last->totalDone, 4);
    EXPECT_EQ(reports.back().totalDone, 4);
    EXPECT_EQ(reports.back().totalMax, 4);
}

// The progress of a file ends with the records it read, and the steps after the files (labels,
// archive) are named while they run, with no file label.
TEST_F(GenerationRunTest, TheProgressCountsRecordsAndNamesTheLastSteps) {
    fs::create_directories(out());
    // zipar asks the run to archive its files, which adds the archiving phase that this test
    // expects.
    request.zipar = true;
    only({"101"});
    RunResult r = run({{101, &kNames}});
    ASSERT_EQ(r.outcome, RunOutcome::Success);
    const auto& reports = observer.progressReports;
    long lidos = 0;
    std::vector<std::string> fases;
    // lidos keeps the highest record count reported under the 101 label. Phase reports must carry
    // no label and zero records, and the phases are collected in the order they ran.
    for (const Progress& p : reports) {
        if (p.label == "101 - GESTORES") lidos = std::max(lidos, p.partialDone);
        if (!p.phase.empty()) {
            EXPECT_TRUE(p.label.empty()) << p.phase;
            EXPECT_EQ(p.partialDone, 0) << p.phase;
            fases.push_back(p.phase);
        }
    }
    // The check avoids dereferencing a missing row; an empty string then fails the ASSERT.
    const std::string linhas = row("GE202601.BAS") ? row("GE202601.BAS")->lines : std::string();
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(std::to_string(lidos), linhas) << "the file's last report holds every record it read";
    EXPECT_EQ(fases, (std::vector<std::string>{"Preparando o ofício e as etiquetas",
                                               "Compactando os arquivos gerados (.zip)"}));
}

TEST_F(GenerationRunTest, AFatalFindingStopsTheRunAfterItsFile) {
    // kFatal logs once per row, so both entity rows yield two findings and UG202601.BAS is
    // finished with Erro. 109 is never listed, the log keeps both findings and the saved state
    // says the run was interrupted.
    only({"101", "108", "109"});
    RunResult r = run({{101, &kNames}, {108, &kFatal}, {109, &kWithError}});
    EXPECT_EQ(r.outcome, RunOutcome::Stopped);
    EXPECT_EQ(observer.messages.back(), "Atenção|Operação Cancelada. Verifique os Erros ocorridos.");
    EXPECT_TRUE(fs::exists(out() / "UG202601.BAS")) << "the file of the fatal finding is finished";
    EXPECT_EQ(row("UG202601.BAS")->status, FileStatus::Erro);
    EXPECT_EQ(row("OD202601.BAS"), nullptr) << "nothing after it runs";
    EXPECT_EQ(findings.size(), 2u);
    // A stopped run keeps the findings it logged, and says that it did not conclude.
    auto saved = ValidationLog::fromDataPacket(*datapacket::DataPacket::load(home() / kLogErrosFile));
    EXPECT_EQ(saved.size(), 2u);
    EXPECT_EQ(SituacaoDaGeracao(home()), SituacaoGeracao::Interrompida);
}

TEST_F(GenerationRunTest, CancelFinishesTheCurrentFileAndStops) {
    only({"101", "109"});
    GenerationRun* active = nullptr;
    // The callback cancels as soon as GE202601.BAS enters Preenchendo. active is set after
    // construction because the callback needs the object, so the run is built here instead of
    // through run().
    observer.onStatus = [&](const StatusRow& r) {
        if (r.fileName == "GE202601.BAS" && r.status == FileStatus::Preenchendo && active) active->cancel();
    };
    GenerationRun generation(*database, {{101, &kNames}, {109, &kWithError}}, observer);
    active = &generation;
    RunResult r = generation.run(request);
    EXPECT_EQ(r.outcome, RunOutcome::Stopped);
    // Both lines of the current file are still written; the next file is never started.
    EXPECT_EQ(test::ReadFile(out() / "GE202601.BAS"),
              "\"101\",\"057\",202600,\"PREFEITURA MUNICIPAL DE SANTA LUZIA\"\r\n"
              "\"101\",\"057\",202600,\"FUNDO MUNICIPAL DE SAUDE DE SANTA LUZIA\"\r\n")
        << "the current file is finished";
    EXPECT_FALSE(fs::exists(out() / "OD202601.BAS"));
    EXPECT_EQ(observer.messages.back(), "Atenção|Operação Cancelada. Verifique os Erros ocorridos.");
}

TEST_F(GenerationRunTest, ADatabaseErrorMarksTheFileAndNamesTheLayout) {
    // The broken query makes the outcome Failed, and r.error holds the DbError. XC202601.BAS is
    // marked Erro, and the single finding names layout 107 in both tipo and erro. 109 is never
    // reached.
    only({"101", "107", "109"});
    RunResult r = run({{101, &kNames}, {107, &kBroken}, {109, &kWithError}});
    EXPECT_EQ(r.outcome, RunOutcome::Failed);
    ASSERT_TRUE(r.error);
    EXPECT_THROW(std::rethrow_exception(r.error), db::DbError);
    ASSERT_TRUE(row("XC202601.BAS"));
    EXPECT_EQ(row("XC202601.BAS")->status, FileStatus::Erro);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].tipo, "107 - CONTAS EXTRA-ORÇAMENTÁRIAS");
    EXPECT_NE(findings[0].erro.find("107"), std::string::npos);
    EXPECT_EQ(row("OD202601.BAS"), nullptr);
}

TEST_F(GenerationRunTest, AWriteErrorStopsTheRunNamingTheFile) {
    only({"101"});
    // A folder at the output file's path makes the write fail.
    fs::create_directories(out() / "GE202601.BAS" / "occupied");
    RunResult r = run({{101, &kNames}});
    EXPECT_EQ(r.outcome, RunOutcome::Failed);
    // The error must be a WriteError that names the file; any other exception type fails the test.
    try {
        std::rethrow_exception(r.error);
    } catch (const WriteError& e) {
        EXPECT_NE(std::string(e.what()).find("GE202601.BAS"), std::string::npos);
    } catch (...) {
        FAIL() << "expected a write error";
    }
}

TEST_F(GenerationRunTest, SettingsAreWrittenAtTheStartKeepingThePayrollFolder) {
    const fs::path ini = dir.path() / "TCMCEPARAM.ini";
    // Besides the keys the run sets, the INI holds the payroll folder, the editor path and a
    // second section, all of which must survive the rewrite.
    test::WriteFile(
        ini, "[TCMCE]\r\nCAMINHOFOLHA=C:\\FOLHA\\\r\nBLOCO_NOTAS=/usr/bin/editor\r\n[OUTRA]\r\nX=1\r\n");
    request.settingsFile = ini;
    request.settings = config::ModuleSettings::load(ini);
    request.settings.unidade = "057";
    request.settings.referencia = 1;
    only({"101"});
    run({{101, &kNames}});
    // Reloading shows unidade and referencia from request.settings next to the kept payroll and
    // editor keys; the raw reader confirms that [OUTRA] X is still there.
    auto back = config::ModuleSettings::load(ini);
    EXPECT_EQ(back.unidade, "057");
    EXPECT_EQ(back.referencia, 1);
    EXPECT_EQ(back.caminhoFolha, "C:\\FOLHA\\");
    EXPECT_EQ(back.blocoNotas, "/usr/bin/editor");
    config::IniFile raw;
    raw.load(ini);
    EXPECT_EQ(raw.value("OUTRA", "X"), "1");
}

TEST_F(GenerationRunTest, AZipHoldsThisRunsFilesAndOnlyThenAreTheyRemoved) {
    fs::create_directories(out());
    // A file from another period and OFICIO.DOC are placed first. The archive must take this run's
    // file and OFICIO.DOC but not the other period's file. Only this run's zipped file is removed
    // afterwards.
    test::WriteFile(out() / "GE202512.BAS", "older run\r\n");
    test::WriteFile(out() / "OFICIO.DOC", "documento\r\n");
    request.zipar = true;
    only({"101"});
    RunResult r = run({{101, &kNames}});
    EXPECT_EQ(r.outcome, RunOutcome::Success);
    const fs::path archive = out() / "057202601P000001.zip";
    ASSERT_TRUE(fs::exists(archive));
    EXPECT_FALSE(fs::exists(out() / "GE202601.BAS")) << "zipped files are removed";
    EXPECT_TRUE(fs::exists(out() / "GE202512.BAS")) << "another run's file is never touched";
    EXPECT_TRUE(fs::exists(out() / "OFICIO.DOC"));
    EXPECT_TRUE(ZipArchiveHolds(archive, {out() / "OFICIO.DOC"}));
    EXPECT_FALSE(ZipArchiveHolds(archive, {out() / "GE202512.BAS"})) << "another run's file is not swept in";

    // A second run: the user keeps the existing archive, so the new files stay where they are.
    observer.answer = false;
    observer.messages.clear();
    // The archive now exists, so the run asks once to replace it. The declined answer leaves the
    // archive as it was, keeps the new file and shows the manual-zip message.
    run({{101, &kNames}});
    ASSERT_EQ(observer.questions.size(), 1u);
    EXPECT_EQ(observer.questions[0], "Substituir Arquivo Existente: " + archive.string() + "?");
    EXPECT_TRUE(fs::exists(out() / "GE202601.BAS"));
    EXPECT_EQ(observer.messages.back(),
              "Atenção|Não foi possível zipar os arquivos!!\rOs mesmos deverão ser zipados manualmente");

    // With findings the run never zips and keeps its files.
    observer.answer = true;
    // The archive is removed so that its absence afterwards shows the run with findings wrote
    // none.
    fs::remove(archive);
    only({"109"});
    observer.messages.clear();
    run({{109, &kWithError}});
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_TRUE(fs::exists(out() / "OD202601.BAS"));
    // The box says the archive was skipped because of the errors, not that zipping failed.
    ASSERT_FALSE(observer.messages.empty());
    EXPECT_EQ(observer.messages.back(), std::string("Atenção|") + kZipPuladoComErros);
}

TEST_F(GenerationRunTest, ASkippedArchiveSaysWhy) {
    // The run's outcome picks the text; only a clean run that left no archive says zipping failed.
    const struct {
        RunOutcome outcome;
        std::string_view texto;
    } casos[] = {
        {RunOutcome::Stopped, kZipPuladoCancelada},
        {RunOutcome::WithErrors, kZipPuladoComErros},
        {RunOutcome::Failed, kZipPuladoFalha},
        {RunOutcome::Success,
         "Não foi possível zipar os arquivos!!\rOs mesmos deverão ser zipados manualmente"},
        {RunOutcome::NothingToExport,
         "Não foi possível zipar os arquivos!!\rOs mesmos deverão ser zipados manualmente"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(ZipSkippedText(caso.outcome), caso.texto) << RunOutcomeName(caso.outcome);
}

TEST_F(GenerationRunTest, AnUnreachableOutputFolderRefusesTheRun) {
    // With a missing output folder the run is refused; the message repeats the folder with
    // "/PAAAA/" appended.
    request.pastaSaida = (dir.path() / "nao" / "existe").string();
    RunResult r = run({{101, &kNames}});
    EXPECT_EQ(r.outcome, RunOutcome::Refused);
    EXPECT_EQ(r.message,
              "Operação Cancelada Diretório (" + request.pastaSaida + "/PAAAA/), não Encontradado!");
}

// The three ways a record starts: code, municipality and exercise; code and municipality; code alone.
// A finding logged while the code-only record is open carries that record's line.
TEST_F(GenerationRunTest, RecordStartsWriteTheirCommonFields) {
    // Width 5 cuts NOME to "PREFE". recordWithoutYear drops the exercise, plain writes X without
    // quotes, and recordCodeOnly keeps only the code. emit closes each record. The third is left
    // open and still lands in the file. The error logged while it is open carries its text without
    // the line ending.
    const Layout prefixes{
        .code = 101,
        .query = "SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 1",
        .row = [](LayoutContext& c, const db::Row& row) {
            c.record().text(row.text("NOME"), 5);
            c.emit();
            c.recordWithoutYear().plain("X");
            c.emit();
            c.recordCodeOnly().text(row.text("NOME"), 5);
            c.error({.coluna = 2, .id = "ID", .erro = "ERRO", .valor = "VALOR", .solucao = "SOLUCAO"});
        }};
    only({"101"});
    run({{101, &prefixes}});
    EXPECT_EQ(test::ReadFile(out() / "GE202601.BAS"),
              "\"101\",\"057\",202600,\"PREFE\"\r\n"
              "\"101\",\"057\",X\r\n"
              "\"101\",\"PREFE\"\r\n");
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].linha, "\"101\",\"PREFE\"");
}

}  // namespace
