// SPDX-License-Identifier: Proprietary
// The generation window and the main window on the demo municipality: the group boxes and check
// list, a monthly run on the worker thread with its status list, log and reports, a cancelled
// run, refused runs, the settings file, the entity search and the main window.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "config/Settings.h"
#include "engine/SideTables.h"
#include "gui/AbaLog.h"
#include "gui/Aplicacao.h"
#include "gui/Apoio.h"
#include "gui/BarraLateral.h"
#include "gui/Cadastros.h"
#include "gui/CasaDemo.h"
#include "gui/ExibeModal.h"
#include "gui/JanelaGeracao.h"
#include "gui/JanelaPrincipal.h"
#include "gui/ListaStatus.h"
#include "gui/PesquisaEmpresas.h"
#include "gui/Sessao.h"
#include "platform/Platform.h"
#include "reports/ArquivosDaGeracao.h"
#include "reports/PdfTexto.h"
#include "reports/RelatorioErros.h"
#include "reports/RelatorioEtiquetas.h"
#include "reports/RelatorioOficio.h"
#include "support/Files.h"

namespace fs = std::filesystem;
using namespace simce;
using namespace simce::gui;
using teste::Respondedor;

// Receives the pages the program hands to the user's browser.
class Visualizador : public QObject {
    Q_OBJECT
  public:
    // Every URL handed to abre, in order. The help test compares their count with the "Ajuda"
    // buttons it clicked and reads the last one.
    QList<QUrl> abertos;
    // Invokable so that QDesktopServices::setUrlHandler can call it by the name "abre".
    Q_INVOKABLE void abre(const QUrl& url) { abertos << url; }
};

// The tests share one demo home, one session and the saved parameter file, and QTest runs them in
// declaration order. The cancel test needs the row count of the full January run, and settings
// written when one window closes are what the next window opens with.
class GeracaoTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir pasta_;
    std::unique_ptr<teste::CasaDemo> casa_;
    std::unique_ptr<Sessao> sessao_;
    // Set by the full January run. It stays 0 if that test did not run, and the cancel test's
    // check then fails.
    int linhasDaGeracaoCompleta_ = 0;

    fs::path raiz() const { return fs::path(pasta_.path().toStdString()); }

    // The choices of a consolidated January run of the prefeitura.
    void preencheJaneiro(JanelaGeracao& j) {
        // The demo home's output folder, where runs write under the PAAAA subfolder.
        j.pasta()->setText(QString::fromStdString(casa_->saida().string()));
        j.municipio()->setText(QStringLiteral("057"));
        j.entidade()->setText(QStringLiteral("1"));
        // Index 1 is January; the other tests show index 0 as the budget and index 3 as March.
        j.referencia()->setCurrentIndex(1);
        // Responsibility 0 is the one the refusal cases accept with consolidation ticked.
        j.responsabilidade()->setCurrentIndex(0);
        j.tipoEnvio()->setCurrentIndex(0);
        j.consolidar()->setChecked(true);
        // Zip off, so runs leave their plain files in the folder for the checks that follow.
        j.zipar()->setChecked(false);
    }

    // Looks items up by the layout code kept under Qt::UserRole, since the visible text reads like
    // "GE.BAS 101-GESTORES". Returns nullptr when no item has that code.
    static QListWidgetItem* item(JanelaGeracao& j, const char* codigo) {
        for (int i = 0; i < j.listaArquivos()->count(); ++i)
            if (j.listaArquivos()->item(i)->data(Qt::UserRole).toString() == QLatin1String(codigo))
                return j.listaArquivos()->item(i);
        return nullptr;
    }

    // Check state and enabled flag are separate properties of an item, so the tests check both.
    static bool marcado(QListWidgetItem* i) { return i->checkState() == Qt::Checked; }
    static bool habilitado(QListWidgetItem* i) { return i->flags().testFlag(Qt::ItemIsEnabled); }

    // Writes the report to the given PDF and reads back its text page by page. When saving fails
    // the vector is empty, so later searches simply miss.
    static std::vector<std::string> textoDoPdf(const reports::Relatorio& r, const fs::path& pdf) {
        if (!reports::SalvaPdf(r, pdf)) return {};
        return reports::testing::PaginasDoPdf(pdf);
    }

  private Q_SLOTS:
    void initTestCase() {
        teste::SilenciaPlataforma();
        QVERIFY(pasta_.isValid());
        // The demo home supplies the database, the parameter file and the output folder under
        // raiz(). The program folder is set before the session opens.
        casa_ = std::make_unique<teste::CasaDemo>(raiz());
        config::SetProgramFolder(raiz());
        // Keys the generation window does not own must survive it.
        config::IniFile ini;
        // This value is checked again after a run and after a close, to show the window left it
        // alone.
        ini.setValue("TCMCE", "CAMINHOFOLHA", "/folha/cpf");
        ini.setValue("TCMCE", "BLOCO_NOTAS", "");
        QVERIFY(ini.save(casa_->parametros()));
        sessao_ = std::make_unique<Sessao>(raiz(), "TESTE");
        sessao_->conecta();
        QVERIFY(sessao_->conectada());
    }

    void cleanupTestCase() { sessao_.reset(); }

    // The window opens on whatever was saved, so these values are written before it is built.
    void abreComOsParametrosGravadosEApagaOsArquivosDaGeracao() {
        config::IniFile ini;
        ini.load(casa_->parametros());
        ini.setValue("TCMCE", "CAMINHO", "/saida/sim/");
        ini.setValue("TCMCE", "UNIDADE", "057");
        ini.setValue("TCMCE", "EMPRESA", "1");
        ini.setValue("TCMCE", "NEMPRESA", "1 - PREFEITURA");
        ini.setInt("TCMCE", "REFERENCIA", 0);
        ini.setInt("TCMCE", "RESPONSAVELENVIO", 0);
        ini.setInt("TCMCE", "TIPOENVIO", 2);
        ini.setBool("TCMCE", "CheckBAS", false);  // the budget reference ticks it again
        ini.setBool("TCMCE", "CheckConsolidar", false);
        QVERIFY(ini.save(casa_->parametros()));
        // Leftovers of an older run. Opening the window must delete them, as checked below.
        test::WriteFile(raiz() / engine::kOficioFile, "<DATAPACKET/>");
        test::WriteFile(raiz() / engine::kLogErrosFile, "<DATAPACKET/>");

        JanelaGeracao j(*sessao_);
        j.show();
        QCOMPARE(j.windowTitle(), QStringLiteral("Gera Arquivo TXT"));
        // The banner shows the session's year, 2026, spaced out.
        QCOMPARE(j.banner()->text(), QStringLiteral("TCM - CE  [ S I M  -  2026 ]"));
        QCOMPARE(j.pasta()->text(), QStringLiteral("/saida/sim/"));
        QCOMPARE(j.municipio()->text(), QStringLiteral("057"));
        QCOMPARE(j.entidadeContabil()->text(), QStringLiteral("1 - PREFEITURA"));
        // Saved reference 0 shows as the budget, and saved TIPOENVIO 2 as "M - Mensal".
        QCOMPARE(j.referencia()->currentText(), QStringLiteral("00 - Gerar Orçamento"));
        QCOMPARE(j.tipoEnvio()->currentText(), QStringLiteral("M - Mensal"));
        QVERIFY(!j.consolidar()->isChecked());
        // The budget reference ticks and enables ORC, CPF and BAS, whatever was saved, and turns
        // the other ten groups off.
        for (const char* ext : {"ORC", "CPF", "BAS"}) {
            QVERIFY2(j.caixaGrupo(ext)->isChecked() && j.caixaGrupo(ext)->isEnabled(), ext);
        }
        for (const char* ext : {"BAL", "DCR", "LCO", "DCD", "CRD", "CTR", "PAT", "OSE", "OUT", "RPP"}) {
            QVERIFY2(!j.caixaGrupo(ext)->isChecked() && !j.caixaGrupo(ext)->isEnabled(), ext);
        }
        // With no run yet there is no log or SQL tab and nothing to print.
        QVERIFY(!j.abas()->isTabVisible(JanelaGeracao::AbaLogErros));
        QVERIFY(!j.abas()->isTabVisible(JanelaGeracao::AbaSql));
        QVERIFY(!j.imprimirOficio()->isEnabled());
        QVERIFY(!j.impEtiqueta()->isEnabled());
        QVERIFY(!fs::exists(raiz() / engine::kOficioFile));
        QVERIFY(!fs::exists(raiz() / engine::kLogErrosFile));
        // The check list has one item per catalogue row, in two columns.
        QCOMPARE(j.listaArquivos()->count(),
                 static_cast<int>(engine::SimFileCatalog::instance().rows().size()));
        QCOMPARE(j.listaArquivos()->item(0)->text(), QStringLiteral("GE.BAS 101-GESTORES"));
        // The grid size is only known once the list on the files tab is laid out, hence switching
        // to that tab and using QTRY.
        j.abas()->setCurrentIndex(JanelaGeracao::AbaArquivos);
        QTRY_VERIFY(!j.listaArquivos()->gridSize().isEmpty());
        // Two cells fit the viewport width and three do not, so the list shows exactly two
        // columns.
        QVERIFY(j.listaArquivos()->gridSize().width() * 2 <= j.listaArquivos()->viewport()->width());
        QVERIFY(j.listaArquivos()->gridSize().width() * 3 > j.listaArquivos()->viewport()->width());
    }

    void referenciaMarcaEHabilitaOsGrupos() {
        JanelaGeracao j(*sessao_);
        j.show();
        // A month reference: ORC goes off, and every other group is ticked and enabled.
        j.referencia()->setCurrentIndex(3);  // 03 - Março
        QVERIFY(!j.caixaGrupo("ORC")->isChecked() && !j.caixaGrupo("ORC")->isEnabled());
        for (const engine::FileGroup& g : engine::FileGroups()) {
            if (g.extension == "ORC") continue;
            QVERIFY2(j.caixaGrupo(std::string(g.extension))->isChecked(), g.caption.data());
            QVERIFY2(j.caixaGrupo(std::string(g.extension))->isEnabled(), g.caption.data());
        }
        // Item 301 follows its ticked group, while item 200 ends unticked and disabled.
        QVERIFY(marcado(item(j, "301")) && habilitado(item(j, "301")));
        QVERIFY(!marcado(item(j, "200")) && !habilitado(item(j, "200")));
        // Back to the budget: the monthly groups are unticked and disabled.
        j.referencia()->setCurrentIndex(0);
        QVERIFY(!j.caixaGrupo("BAL")->isChecked() && !j.caixaGrupo("BAL")->isEnabled());
        QVERIFY(j.caixaGrupo("ORC")->isChecked());
        QVERIFY(!marcado(item(j, "301")) && !habilitado(item(j, "301")));
        QVERIFY(marcado(item(j, "200")) && habilitado(item(j, "200")));
    }

    void marcarTodosMarcaEDesmarcaOsGruposDaReferencia() {
        JanelaGeracao j(*sessao_);
        j.show();
        j.referencia()->setCurrentIndex(3);
        // After the reference change the button starts ticked. The first click unticks every group
        // and disables their items.
        QTest::mouseClick(j.marcarTodos(), Qt::LeftButton);
        QVERIFY(!j.marcarTodos()->isChecked());
        for (const engine::FileGroup& g : engine::FileGroups())
            QVERIFY2(!j.caixaGrupo(std::string(g.extension))->isChecked(), g.caption.data());
        QVERIFY(!marcado(item(j, "101")) && !habilitado(item(j, "101")));
        // The second click ticks only the groups the reference allows, so ORC stays off.
        QTest::mouseClick(j.marcarTodos(), Qt::LeftButton);
        QVERIFY(j.marcarTodos()->isChecked());
        QVERIFY(!j.caixaGrupo("ORC")->isChecked());
        QVERIFY(j.caixaGrupo("BAS")->isChecked() && j.caixaGrupo("RPP")->isChecked());
        QVERIFY(marcado(item(j, "101")) && habilitado(item(j, "101")));
        QCOMPARE(
            j.selecao().tickedItemCount(),
            static_cast<int>(engine::SimFileCatalog::instance().rows().size()) - 6);  // all but the six .ORC
    }

    void listaDeArquivosSegueOGrupo() {
        JanelaGeracao j(*sessao_);
        j.show();
        // January reference, where BAS and DCD are among the ticked groups.
        j.referencia()->setCurrentIndex(1);
        // Unticking one item skips that file only.
        item(j, "101")->setCheckState(Qt::Unchecked);
        QVERIFY(!j.selecao().itemTicked("101"));
        QVERIFY(j.selecao().itemTicked("106"));
        // Ticking the group again re-ticks every item of the group.
        QTest::mouseClick(j.caixaGrupo("BAS"), Qt::LeftButton);
        QVERIFY(!habilitado(item(j, "101")) && !habilitado(item(j, "106")));
        QTest::mouseClick(j.caixaGrupo("BAS"), Qt::LeftButton);
        QVERIFY(marcado(item(j, "101")) && j.selecao().itemTicked("101"));
        // "Marcar/Desmarcar Todos." refreshes the list from the groups.
        item(j, "601")->setCheckState(Qt::Unchecked);
        QVERIFY(!j.selecao().itemTicked("601"));
        // The button rebuilds the item ticks from the groups, so the lone untick of 601 is undone.
        QTest::mouseClick(j.marcarDesmarcar(), Qt::LeftButton);
        QVERIFY(marcado(item(j, "601")) && j.selecao().itemTicked("601"));
        // An item of an unticked group cannot be ticked.
        QTest::mouseClick(j.caixaGrupo("DCD"), Qt::LeftButton);
        // 601's group is now unticked, so the tick set here is undone and the selection leaves it
        // out.
        item(j, "601")->setCheckState(Qt::Checked);
        QVERIFY(!j.selecao().itemTicked("601"));
        QVERIFY(!marcado(item(j, "601")));
    }

    void ctrlF10MostraEEscondeOSql() {
        JanelaGeracao j(*sessao_);
        j.show();
        // Waits until the window is shown, so the key event reaches its shortcut.
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        // Ctrl+F10 shows the SQL tab and makes it the current one.
        QTest::keyClick(&j, Qt::Key_F10, Qt::ControlModifier);
        QVERIFY(j.abas()->isTabVisible(JanelaGeracao::AbaSql));
        QCOMPARE(j.abas()->currentIndex(), int(JanelaGeracao::AbaSql));
        j.sql()->setPlainText(QStringLiteral("SELECT 1\nFROM CADCLI"));
        j.sql()->setFocus();
        QTest::keyClick(j.sql(), Qt::Key_A, Qt::ControlModifier);
        // selectedText() turns the newline into U+2029, so the lengths are compared rather than
        // the strings. Equal lengths mean Ctrl+A selected the whole text.
        QCOMPARE(j.sql()->textCursor().selectedText().size(), QStringLiteral("SELECT 1\nFROM CADCLI").size());
        // Pressed again, it hides the tab and returns to the generation tab.
        QTest::keyClick(&j, Qt::Key_F10, Qt::ControlModifier);
        QVERIFY(!j.abas()->isTabVisible(JanelaGeracao::AbaSql));
        QCOMPARE(j.abas()->currentIndex(), int(JanelaGeracao::AbaGeracao));
    }

    void geracaoMensalPreencheListaELogEImprime() {
        // Created before the window, so it answers every message box the run shows.
        Respondedor r;
        JanelaGeracao j(*sessao_);
        j.show();
        preencheJaneiro(j);

        // Sampled while the run works: the window keeps answering, and both bars move.
        bool parcialOcupada = false;
        std::set<int> totais;
        QTimer amostra;
        // Fires about every millisecond while fim.wait spins the event loop. A partial bar with
        // maximum 0 is Qt's busy display. The set gathers the distinct values the total bar takes.
        QObject::connect(&amostra, &QTimer::timeout, [&] {
            if (j.progressoParcial()->maximum() == 0) parcialOcupada = true;
            totais.insert(j.progressoTotal()->value());
        });
        amostra.start(1);
        QSignalSpy fim(&j, &JanelaGeracao::geracaoTerminou);
        // The run goes to a worker thread, so the click returns with the run in progress and
        // "Gerar" disabled.
        QTest::mouseClick(j.gerar(), Qt::LeftButton);
        QVERIFY(j.emExecucao());
        QVERIFY(!j.gerar()->isEnabled());
        // Waits up to two minutes for geracaoTerminou.
        QVERIFY(fim.wait(120000));
        amostra.stop();

        // The demo's January has findings, so the run ends WithErrors and tells the user to check
        // "Visualizar Erros".
        QCOMPARE(j.ultimoResultado().outcome, engine::RunOutcome::WithErrors);
        QVERIFY2(
            r.viu(QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!")),
            qPrintable(r.textos()));
        QVERIFY(parcialOcupada);
        // More than three distinct values means the total bar advanced during the run, not only at
        // its end.
        QVERIFY2(totais.size() > 3, "the total bar did not move");
        QCOMPARE(j.progressoTotal()->value(), j.progressoTotal()->maximum());

        // The status list: one row per file of the run, in the driver's order.
        const auto& linhas = j.listaStatus()->linhas();
        QVERIFY(linhas.size() > 10);
        QCOMPARE(j.listaStatus()->topLevelItemCount(), static_cast<int>(linhas.size()));
        // The first row is layout 101, file GE202601.BAS. The file was written under the PAAAA
        // subfolder, and the row keeps that full path.
        QCOMPARE(QString::fromStdString(linhas.front().fileName), QStringLiteral("GE202601.BAS"));
        QCOMPARE(QString::fromStdString(linhas.front().codeDescription), QStringLiteral("101-GESTORES"));
        QVERIFY(fs::exists(casa_->saida() / "PAAAA" / "GE202601.BAS"));
        QCOMPARE(fs::path(linhas.front().path), casa_->saida() / "PAAAA" / "GE202601.BAS");
        // Kept for the cancel test, which expects fewer rows than this.
        linhasDaGeracaoCompleta_ = static_cast<int>(linhas.size());

        // The log tab is shown, with the findings and the file filter.
        QVERIFY(j.abas()->isTabVisible(JanelaGeracao::AbaLogErros));
        QCOMPARE(j.abas()->currentIndex(), int(JanelaGeracao::AbaLogErros));
        QVERIFY(j.abaLog()->imprimirErros()->isVisible());
        const int achados = j.abaLog()->modelo()->rowCount();
        QVERIFY(achados > 0);
        // Either the plural form, or the singular text used for a single finding.
        QVERIFY(j.abaLog()->rotuloErros()->text().endsWith(QStringLiteral(" Erros Encontrados.")) ||
                j.abaLog()->rotuloErros()->text() == QStringLiteral("1 Erro Encontrado."));
        QCOMPARE(j.rotuloErros()->text(), j.abaLog()->rotuloErros()->text());
        // The filter lists at least two entries; entry 1 names a file type and is used below.
        QVERIFY(j.abaLog()->arquivo()->count() >= 2);
        // The grid columns were sized from the saved log.
        const auto salvas = reports::LeLogErros(raiz());
        QVERIFY(salvas && static_cast<int>(salvas->size()) == achados);
        QCOMPARE(j.abaLog()->grade()->columnWidth(1),
                 std::min(LarguraMaximaDaColuna(1),
                          engine::LogColumnWidth(*salvas, engine::LogColumn::Tipo, "TIPO")));
        QCOMPARE(j.abaLog()->grade()->columnWidth(4),
                 engine::LogColumnWidth(*salvas, engine::LogColumn::Erro, "ERRO"));
        // The SQL tab got each layout's query.
        QVERIFY(j.sql()->toPlainText().contains(
            QStringLiteral("-- ############ 101 - GESTORES (GE202601.BAS) ############")));
        QVERIFY(j.gerar()->isEnabled() && j.imprimirOficio()->isEnabled() && j.impEtiqueta()->isEnabled());

        // The settings were written at the start of the run; the payroll folder was kept.
        const config::ModuleSettings p = config::ModuleSettings::load(casa_->parametros());
        QCOMPARE(QString::fromStdString(p.caminho), QString::fromStdString(casa_->saida().string()));
        QCOMPARE(p.referencia, 1);
        QCOMPARE(QString::fromStdString(p.caminhoFolha), QStringLiteral("/folha/cpf"));

        // The cover letter of the run.
        const fs::path pdfs = raiz() / "pdf";
        fs::create_directories(pdfs);
        // The cover letter is rendered to PDF and searched for fixed passages. One of them is
        // built from the lote of the first entity read from the program folder.
        auto oficio = j.relatorioOficio();
        QVERIFY(oficio);
        const std::string carta = reports::testing::Junta(textoDoPdf(*oficio, pdfs / "oficio.pdf"));
        const auto entidades = reports::LeEntidades(raiz());
        QVERIFY(!entidades.empty());
        for (const std::string& trecho :
             {std::string("SENHOR PRESIDENTE,"), std::string("Santa Luzia do Norte, "),
              std::string("GE202601.BAS GESTORES"), std::string("Valor do Lote: ") + entidades.front().lote,
              std::string("José Carvalho Prefeito"),
              std::string("FUNDO MUNICIPAL DE SAÚDE DE SANTA LUZIA DO NORTE")})
            QVERIFY2(carta.find(trecho) != std::string::npos, trecho.c_str());

        // The labels.
        auto etiquetas = j.relatorioEtiquetas();
        QVERIFY(etiquetas);
        // One label for the original disk and one for the backup, each 1/1 for January.
        const std::string rotulos = reports::testing::Junta(textoDoPdf(*etiquetas, pdfs / "etiquetas.pdf"));
        for (const char* trecho :
             {"ETIQUETAS A SEREM COLADAS NOS DISCOS", "GE.BAS", "Município de Santa Luzia do Norte",
              "Janeiro/2026 Disco ORIGINAL 1/1", "Janeiro/2026 Disco BACKUP 1/1", "Ass.: José Carvalho"})
            QVERIFY2(rotulos.find(trecho) != std::string::npos, trecho);

        // The error report prints what the filter shows.
        const QString primeiro = j.abaLog()->arquivo()->itemText(1);
        const QString segundo =
            j.abaLog()->arquivo()->count() > 2 ? j.abaLog()->arquivo()->itemText(2) : QString();
        // With the filter on entry 1, the report keeps that type only: its "Tipo:" line appears
        // and the second type's does not.
        j.abaLog()->arquivo()->setCurrentIndex(1);
        const std::string erros =
            reports::testing::Junta(textoDoPdf(*j.relatorioErros(), pdfs / "erros.pdf"));
        QVERIFY2(erros.find("RELATORIO DE ERROS - EXPORTAÇÃO SIM") != std::string::npos, erros.c_str());
        QVERIFY2(erros.find("Tipo: " + primeiro.toStdString()) != std::string::npos, erros.c_str());
        if (!segundo.isEmpty()) QVERIFY(erros.find("Tipo: " + segundo.toStdString()) == std::string::npos);
        QVERIFY(erros.find("Endereço: Praça Padre Cícero, 100 - Centro - CNPJ: 72.031.269/0001-46") !=
                std::string::npos);

        // The buttons open the print preview.
        r.vistas.clear();
        QTest::mouseClick(j.imprimirOficio(), Qt::LeftButton);
        QVERIFY2(r.viu(QStringLiteral("previa")), qPrintable(r.textos()));

        // "Salvar PDF" of the preview writes the pages shown.
        const fs::path salvo = pdfs / "salvo pela previa.pdf";
        bool pediu = false;
        // Called each time the preview is shown. On the first call it triggers "Salvar PDF"
        // through the event loop, so the action runs once the preview's own loop is going. On
        // later calls it closes the preview once the save's result message has been seen.
        r.previa = [&](QPrintPreviewDialog* previa) {
            if (!pediu) {
                pediu = true;
                QAction* acao = previa->findChild<QAction*>(QStringLiteral("acSalvarPdf"));
                QVERIFY(acao);
                QTimer::singleShot(0, acao, &QAction::trigger);
            } else if (r.viu(QStringLiteral("PDF salvo em")) || r.viu(QStringLiteral("Não foi possível"))) {
                previa->reject();
            }
        };
        // Answers the save dialog by typing the path into its name box and accepting. Any other
        // dialog goes to the responder's default answers.
        r.outro = [&](QDialog* d) {
            auto* arquivo = qobject_cast<QFileDialog*>(d);
            if (!arquivo) return false;
            // Typed into the name box, as a user does: selectFile() races with the dialog's own
            // initial selection when the dialog has been used before in the process.
            auto* nome = arquivo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!nome) return false;
            nome->setText(QString::fromStdString(salvo.string()));
            static_cast<QDialog*>(arquivo)->accept();
            return true;
        };
        // The labels button opens the same kind of preview. The callbacks above save it to salvo,
        // whose text must hold the original disk's label.
        QTest::mouseClick(j.impEtiqueta(), Qt::LeftButton);
        QVERIFY(pediu);
        const std::string daPrevia = reports::testing::Junta(reports::testing::PaginasDoPdf(salvo));
        QVERIFY2(daPrevia.find("Janeiro/2026 Disco ORIGINAL 1/1") != std::string::npos, daPrevia.c_str());
    }

    // At 1024 x 768 every control of the generation window lies inside the screen and inside the
    // part of the page that shows, with nothing to scroll; "Sair" and "Arquivo de Help" stay on
    // screen while the window is open. A run with skipped layouts counts every file it goes
    // through, and the buttons come back as they should.
    void cabeEm1024x768ComTudoAoAlcance() {
        Respondedor r;
        JanelaPrincipal principal(*sessao_);
        principal.setGeometry(0, 0, 1024, 768);
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        // Opens the generation window as a child of the main window and returns it; the null check
        // covers a failed open.
        JanelaGeracao* j = principal.abreGeracao();
        QVERIFY(j);
        preencheJaneiro(*j);
        // A name longer than the label can show, used to check that it is cut.
        j->entidadeContabil()->setText(
            QStringLiteral("1 - PREFEITURA MUNICIPAL DE SANTA LUZIA DO NORTE E SEUS FUNDOS E AUTARQUIAS"));
        QApplication::processEvents();
        // QTRY because the size only settles after the layout's pending events.
        QTRY_COMPARE(principal.size(), QSize(1024, 768));
        const QRect tela = principal.rect();
        auto* rolagem = j->findChild<QScrollArea*>(QStringLiteral("sbGeracao"));
        QVERIFY(rolagem);
        // Returns empty when w is visible, lies wholly inside the main window and, if it sits in
        // the scroll area sbGeracao, inside that area's viewport. Otherwise it returns a message
        // naming the widget. Both rectangles are mapped into the main window so they can be
        // compared.
        auto aoAlcance = [&](QWidget* w) {
            if (!w->isVisible()) return QStringLiteral("%1 não está visível").arg(w->objectName());
            const QRect area(w->mapTo(&principal, QPoint(0, 0)), w->size());
            if (!tela.contains(area))
                return QStringLiteral("%1 fora da janela principal").arg(w->objectName());
            if (rolagem->isAncestorOf(w)) {
                const QRect vista(rolagem->viewport()->mapTo(&principal, QPoint(0, 0)),
                                  rolagem->viewport()->size());
                if (!vista.contains(area))
                    return QStringLiteral("%1 fora da parte visível").arg(w->objectName());
            }
            return QString();
        };
        auto legenda = j->findChild<QWidget*>(QStringLiteral("pnLegenda"));
        QList<QWidget*> controles = {j->pasta(),
                                     j->botaoPasta(),
                                     j->referencia(),
                                     j->responsabilidade(),
                                     j->tipoEnvio(),
                                     j->municipio(),
                                     j->entidade(),
                                     j->botaoPesquisa(),
                                     j->consolidar(),
                                     j->zipar(),
                                     j->rotuloErros(),
                                     j->rotuloProgresso(),
                                     j->gerar(),
                                     j->cancelar(),
                                     j->imprimirOficio(),
                                     j->impEtiqueta(),
                                     j->progressoTotal(),
                                     j->progressoParcial(),
                                     j->entidadeContabil(),
                                     legenda,
                                     principal.findChild<QToolButton*>(QStringLiteral("btnSair")),
                                     principal.findChild<QToolButton*>(QStringLiteral("btnAjuda"))};
        // Each label of the legend panel is checked as well.
        for (QWidget* filho : legenda->findChildren<QLabel*>())
            controles << filho;
        for (QWidget* w : controles) {
            QVERIFY(w);
            const QString problema = aoAlcance(w);
            QVERIFY2(problema.isEmpty(), qPrintable(problema));
        }
        // A maximum of 0 on both scroll bars means there is nothing to scroll.
        QCOMPARE(rolagem->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(rolagem->verticalScrollBar()->maximum(), 0);
        // The long entity name is cut on screen and read whole in the tooltip.
        j->entidadeContabil()->grab();
        QCOMPARE(j->entidadeContabil()->toolTip(), j->entidadeContabil()->text());
        // Idle: no file count.
        QCOMPARE(j->progressoTotal()->text(), QString());
        QVERIFY(j->gerar()->isEnabled() && j->cancelar()->isEnabled());
        QVERIFY(!j->imprimirOficio()->isEnabled() && !j->impEtiqueta()->isEnabled());

        // A run that skips a whole group and one file: the count is the files the run went
        // through, the status list's rows, and the panels do not move while it runs.
        j->abas()->setCurrentIndex(JanelaGeracao::AbaArquivos);
        // Clicking the ticked OSE box unticks that group, and item 106 is unticked on its own.
        j->caixaGrupo("OSE")->click();
        item(*j, "106")->setCheckState(Qt::Unchecked);
        QVERIFY(!j->selecao().itemTicked("106") && !j->selecao().groupTicked("OSE"));
        j->abas()->setCurrentIndex(JanelaGeracao::AbaGeracao);
        // Position of the error label before the run. Any different position sampled during the
        // run sets moveu.
        const QRect progressoAntes(j->rotuloErros()->mapTo(&principal, QPoint(0, 0)),
                                   j->rotuloErros()->size());
        bool moveu = false;
        QStringList semTotal;
        QTimer amostra;
        QObject::connect(&amostra, &QTimer::timeout, [&] {
            if (QRect(j->rotuloErros()->mapTo(&principal, QPoint(0, 0)), j->rotuloErros()->size()) !=
                progressoAntes)
                moveu = true;
            // Every non-empty count text shown during the run must end in " arquivos".
            const QString texto = j->progressoTotal()->text();
            if (!texto.isEmpty() && !texto.endsWith(QStringLiteral(" arquivos"))) semTotal << texto;
        });
        amostra.start(1);
        QSignalSpy fim(j, &JanelaGeracao::geracaoTerminou);
        QTest::mouseClick(j->gerar(), Qt::LeftButton);
        QVERIFY(!j->gerar()->isEnabled());
        QVERIFY(fim.wait(120000));
        amostra.stop();
        QVERIFY(!moveu);
        QVERIFY2(semTotal.isEmpty(), qPrintable(semTotal.join(QStringLiteral(", "))));
        const auto& linhas = j->listaStatus()->linhas();
        const int arquivos = static_cast<int>(linhas.size());
        QVERIFY(arquivos > 10);
        // Neither an .OSE file nor layout 106 gets a row.
        QVERIFY(std::none_of(linhas.begin(), linhas.end(), [](const engine::StatusRow& l) {
            return l.fileName.find(".OSE") != std::string::npos || l.codeDescription.rfind("106-", 0) == 0;
        }));
        // The bar's maximum and final value equal the rows, so skipped layouts are not counted.
        QCOMPARE(j->progressoTotal()->maximum(), arquivos);
        QCOMPARE(j->progressoTotal()->value(), arquivos);
        QCOMPARE(j->progressoTotal()->text(), QStringLiteral("%1 de %1 arquivos").arg(arquivos));
        QVERIFY(j->gerar()->isEnabled() && j->imprimirOficio()->isEnabled() && j->impEtiqueta()->isEnabled());
        // The log tab's controls are within reach too.
        j->abas()->setCurrentIndex(JanelaGeracao::AbaLogErros);
        QApplication::processEvents();
        for (QWidget* w :
             QList<QWidget*>{j->abaLog()->filtro(), j->abaLog()->arquivo(), j->abaLog()->rotuloErros(),
                             j->abaLog()->imprimirErros(), j->abaLog()->detalheDoAchado()}) {
            const QString problema = aoAlcance(w);
            QVERIFY2(problema.isEmpty(), qPrintable(problema));
        }
        QVERIFY(j->abaLog()->imprimirErros()->isEnabled());
        // The settings the window writes on closing tick everything again for the next tests.
        j->caixaGrupo("OSE")->click();
        item(*j, "106")->setCheckState(Qt::Checked);
        QVERIFY(j->selecao().itemTicked("106") && j->selecao().groupTicked("OSE"));
        // Closing the child lets the window write its settings with everything ticked.
        principal.mdi()->closeAllSubWindows();
    }

    void zipPerguntaAntesDeSubstituirOArquivo() {
        Respondedor r;
        JanelaGeracao j(*sessao_);
        j.show();
        preencheJaneiro(j);
        j.referencia()->setCurrentIndex(0);  // the budget run of the demo has no findings
        j.zipar()->setChecked(true);
        // Path of the archive this run writes. It is removed so that the first run creates it
        // without asking.
        const fs::path zip = casa_->saida() / "PAAAA" / "057202601P000001.zip";
        fs::remove(zip);
        QSignalSpy fim(&j, &JanelaGeracao::geracaoTerminou);
        QTest::mouseClick(j.gerar(), Qt::LeftButton);
        QVERIFY(fim.wait(120000));
        // With no findings the run ends in Success and writes the archive.
        QCOMPARE(j.ultimoResultado().outcome, engine::RunOutcome::Success);
        QVERIFY(fs::exists(zip));
        QVERIFY(!fs::exists(casa_->saida() / "PAAAA" / "DO202601.ORC"));  // zipped, then removed
        {
            // The budget run's cover letter is one page, signatures included.
            fs::create_directories(raiz() / "pdf");
            auto oficio = j.relatorioOficio();
            QVERIFY(oficio);
            const auto paginas = textoDoPdf(*oficio, raiz() / "pdf" / "oficio-orcamento.pdf");
            QCOMPARE(paginas.size(), std::size_t(1));
            for (const char* trecho : {"SENHOR PRESIDENTE,", "DO202601.ORC", "Cordialmente,",
                                       "Assessoria Contábil", "Prefeito", "Conselheiro Presidente"})
                QVERIFY2(paginas.front().find(trecho) != std::string::npos, trecho);
        }
        // The second run asks; the run waits for the answer, "No" keeps the archive and the files.
        r.vistas.clear();
        // Time stamp kept to show the archive is left untouched.
        const auto antes = fs::last_write_time(zip);
        // Answers "No" only to the replace question, and Ok to any other box.
        r.resposta = [](const teste::Vista& v) {
            return v.texto.startsWith(QStringLiteral("Substituir Arquivo Existente: ")) ? QMessageBox::No
                                                                                        : QMessageBox::Ok;
        };
        QTest::mouseClick(j.gerar(), Qt::LeftButton);
        QVERIFY(fim.wait(120000));
        QVERIFY2(r.viu(QStringLiteral("Substituir Arquivo Existente: ") +
                       QString::fromStdString(zip.string()) + "?"),
                 qPrintable(r.textos()));
        // Declining the replacement means no zipping: the old archive keeps its time and the ORC
        // file stays in the folder.
        QVERIFY2(r.viu(QStringLiteral("Não foi possível zipar os arquivos!!")), qPrintable(r.textos()));
        QCOMPARE(fs::last_write_time(zip), antes);
        QVERIFY(fs::exists(casa_->saida() / "PAAAA" / "DO202601.ORC"));
    }

    void cancelarParaDepoisDoArquivoAtual() {
        Respondedor r;
        JanelaGeracao j(*sessao_);
        j.show();
        preencheJaneiro(j);
        // "Cancelar" as soon as the first file shows in the list.
        bool cancelou = false;
        // The first row added to the status list clicks "Cancelar" once. The flag stops later rows
        // from clicking again, and since the connection is tied to j it ends with the window.
        QObject::connect(j.listaStatus()->model(), &QAbstractItemModel::rowsInserted, &j, [&] {
            if (cancelou) return;
            cancelou = true;
            QTest::mouseClick(j.cancelar(), Qt::LeftButton);
        });
        QSignalSpy fim(&j, &JanelaGeracao::geracaoTerminou);
        QTest::mouseClick(j.gerar(), Qt::LeftButton);
        QVERIFY(fim.wait(120000));
        QVERIFY(cancelou);
        // A cancelled run ends Stopped, not WithErrors.
        QCOMPARE(j.ultimoResultado().outcome, engine::RunOutcome::Stopped);
        // One box says the run was cancelled, and which files of the folder are this run's: the
        // one it finished, beside the older files of the complete run before it.
        QCOMPARE(r.vistas.size(), std::size_t(1));
        const QString texto = r.vistas.front().texto;
        QVERIFY2(texto.startsWith(
                     QStringLiteral("Operação Cancelada pelo usuário. Verifique os Erros ocorridos.")),
                 qPrintable(texto));
        // This run's files come first in the text, then the older ones, and both headings must be
        // there.
        const qsizetype desta = texto.indexOf(QStringLiteral("Arquivos gravados por esta geração em "));
        const qsizetype antigos = texto.indexOf(QStringLiteral(
            "Arquivos de gerações anteriores que continuam na pasta (não são desta geração):"));
        QVERIFY2(desta > 0 && antigos > desta, qPrintable(texto));
        // GE202601.BAS appears only among this run's files. OD202601.BAS, left in the folder by
        // the full run, appears only among the older ones.
        QVERIFY(texto.mid(desta, antigos - desta).contains(QStringLiteral("GE202601.BAS")));
        QVERIFY(!texto.mid(desta, antigos - desta).contains(QStringLiteral("OD202601.BAS")));
        QVERIFY(texto.mid(antigos).contains(QStringLiteral("OD202601.BAS")));
        QVERIFY(!texto.mid(antigos).contains(QStringLiteral("GE202601.BAS")));
        QVERIFY(fs::exists(casa_->saida() / "PAAAA" / "OD202601.BAS"));
        // The file being written was finished: the list holds it and stops there.
        QVERIFY(j.listaStatus()->topLevelItemCount() >= 1);
        QVERIFY(linhasDaGeracaoCompleta_ > 0);
        // Fewer rows than the full run recorded in linhasDaGeracaoCompleta_.
        QVERIFY(j.listaStatus()->topLevelItemCount() < linhasDaGeracaoCompleta_);
        QCOMPARE(j.listaStatus()->linhas().front().status, engine::FileStatus::Erro);  // 101 has a finding
        QVERIFY(j.abas()->isTabVisible(JanelaGeracao::AbaLogErros));
        QCOMPARE(j.abas()->currentIndex(), int(JanelaGeracao::AbaLogErros));
        QVERIFY(j.gerar()->isEnabled());
        // A cancelled run leaves the cover letter disabled.
        QVERIFY(!j.imprimirOficio()->isEnabled());
        // The side files of a cancelled run are not whole: no cover letter, and the error report says so.
        r.vistas.clear();
        // relatorioOficio returns null and shows the message for a run that did not complete.
        QVERIFY(!j.relatorioOficio());
        QVERIFY2(r.viu(QString::fromUtf8(reports::kOficioDeGeracaoNaoConcluida)), qPrintable(r.textos()));
        fs::create_directories(raiz() / "pdf");
        const std::string erros =
            reports::testing::Junta(textoDoPdf(*j.relatorioErros(), raiz() / "pdf" / "erros-cancelada.pdf"));
        // The error report warns that the run behind its data did not finish, and still lists
        // layout 101.
        QVERIFY2(erros.find("ATENÇÃO: a geração que deixou estes dados não foi") != std::string::npos,
                 erros.c_str());
        QVERIFY(erros.find("Tipo: 101 - GESTORES") != std::string::npos);
    }

    void pastaEmUsoPorOutraGeracaoRecusaComUmaMensagem() {
        Respondedor r;
        JanelaGeracao j(*sessao_);
        j.show();
        preencheJaneiro(j);
        // Another program's run holds the program folder.
        const platform::ExclusiveLock outra(raiz() / engine::kTravaGeracaoFile, 0);
        // held() must be true, or the lock's error text is shown.
        QVERIFY2(outra.held(), outra.error().c_str());
        QSignalSpy fim(&j, &JanelaGeracao::geracaoTerminou);
        QTest::mouseClick(j.gerar(), Qt::LeftButton);
        // The refusal still sends geracaoTerminou, with outcome Refused.
        QVERIFY(fim.wait(60000));
        QCOMPARE(j.ultimoResultado().outcome, engine::RunOutcome::Refused);
        // The message names the program folder that is locked, and no row is added.
        QVERIFY2(r.viu(QStringLiteral("Outra geração está em andamento usando a pasta ") +
                       QString::fromStdString(raiz().string())),
                 qPrintable(r.textos()));
        QCOMPARE(j.listaStatus()->topLevelItemCount(), 0);
    }

    void fecharDuranteAGeracaoEsperaOFim() {
        Respondedor r;
        JanelaGeracao j(*sessao_);
        j.show();
        preencheJaneiro(j);
        QSignalSpy fim(&j, &JanelaGeracao::geracaoTerminou);
        QTest::mouseClick(j.gerar(), Qt::LeftButton);
        // close() during a run returns false and the window stays open.
        QVERIFY(!j.close());
        QVERIFY(j.isVisible());
        QVERIFY(fim.wait(120000));
        // The close request stops the run, which ends Stopped, and the window then closes on its
        // own.
        QTRY_VERIFY(!j.isVisible());
        QCOMPARE(j.ultimoResultado().outcome, engine::RunOutcome::Stopped);
    }

    void geracoesRecusadasPoemOFocoNoCampo() {
        Respondedor r;
        JanelaGeracao j(*sessao_);
        j.show();
        // The window is made active so that the focus changes are real.
        QApplication::setActiveWindow(&j);
        QVERIFY(QTest::qWaitForWindowActive(&j));
        // Field values for one refused run, the message it must show, and the field that must get
        // focus afterwards.
        struct Caso {
            const char* municipio;
            const char* entidade;
            int responsabilidade;
            bool consolidar;
            const char* mensagem;
            QWidget* foco;
        };
        // An empty and a non-numeric municipality, a non-numeric entity, consolidation with
        // responsibility 1, and responsibility 2 without consolidation for entity 1.
        const Caso casos[] = {
            {"", "1", 0, true, "É Necessário escolher um Código de Municipio!", j.municipio()},
            {"57; DROP", "1", 0, true, "É Necessário escolher um Código de Municipio!", j.municipio()},
            {"057", "abc", 0, true, "É Necessário escolher um Código de Entidade!", j.entidade()},
            {"057", "1", 1, true, "Consolidar somente se for Tipo \"PREFEITURA\".\nProcesso Cancelado!",
             j.responsabilidade()},
            {"057", "1", 2, false,
             "A Entidade Selecionada não é do Tipo \"UNIDADES GESTORAS\" como especificado.", j.entidade()},
        };
        for (const Caso& c : casos) {
            // Refilled for each case, since the previous case changed the fields.
            preencheJaneiro(j);
            j.municipio()->setText(QString::fromUtf8(c.municipio));
            j.entidade()->setText(QString::fromUtf8(c.entidade));
            j.responsabilidade()->setCurrentIndex(c.responsabilidade);
            j.consolidar()->setChecked(c.consolidar);
            // Focus goes to "Gerar" first, so where it ends up is the refusal's doing.
            j.gerar()->setFocus();
            r.vistas.clear();
            // A fresh spy per case, so wait() sees this case's signal.
            QSignalSpy fim(&j, &JanelaGeracao::geracaoTerminou);
            QTest::mouseClick(j.gerar(), Qt::LeftButton);
            QVERIFY(fim.wait(60000));
            QCOMPARE(j.ultimoResultado().outcome, engine::RunOutcome::Refused);
            QVERIFY2(r.viu(QString::fromUtf8(c.mensagem)), qPrintable(r.textos()));
            // The window's focus (the box that closed may leave no window active offscreen).
            QVERIFY2(j.focusWidget() == c.foco, c.mensagem);
            // Refused before any file is written.
            QCOMPARE(j.listaStatus()->topLevelItemCount(), 0);
        }
    }

    void fecharGravaOsParametrosDaJanela() {
        config::IniFile ini;
        ini.load(casa_->parametros());
        // A key owned by another window, saved beforehand, must come through the close unchanged.
        ini.setValue("TCMCE", "BLOCO_NOTAS", "/usr/bin/editor");
        QVERIFY(ini.save(casa_->parametros()));
        {
            JanelaGeracao j(*sessao_);
            j.show();
            j.pasta()->setText(QStringLiteral("/outra/saida/"));
            j.municipio()->setText(QStringLiteral("112"));
            // Reference 5 is a month, so PAT starts ticked and the click unticks it.
            j.referencia()->setCurrentIndex(5);
            j.responsabilidade()->setCurrentIndex(1);
            j.tipoEnvio()->setCurrentIndex(4);
            j.consolidar()->setChecked(false);
            QTest::mouseClick(j.caixaGrupo("PAT"), Qt::LeftButton);
            // Idle, so close() succeeds and writes the settings.
            QVERIFY(j.close());
        }
        const config::ModuleSettings p = config::ModuleSettings::load(casa_->parametros());
        QCOMPARE(QString::fromStdString(p.caminho), QStringLiteral("/outra/saida/"));
        QCOMPARE(QString::fromStdString(p.unidade), QStringLiteral("112"));
        QCOMPARE(p.referencia, 5);
        QCOMPARE(p.responsavelEnvio, 1);
        QCOMPARE(p.tipoEnvio, 4);
        QVERIFY(!p.check("Consolidar"));
        QVERIFY(!p.check("PAT"));
        // Groups that were not touched stay ticked.
        QVERIFY(p.check("BAL"));
        // Keys of other windows are left as they were.
        QCOMPARE(QString::fromStdString(p.blocoNotas), QStringLiteral("/usr/bin/editor"));
        QCOMPARE(QString::fromStdString(p.caminhoFolha), QStringLiteral("/folha/cpf"));
    }

    void pesquisaDeEmpresasPreencheAEntidade() {
        // The chamber gets a short court code, to show the zero filling.
        sessao_->base().executeImmediate("UPDATE TABEMPRESA SET CODMUNTCE = 57 WHERE EMPRESA = 2");
        Respondedor r;
        int linhas = -1;
        // "câmara" in lower case leaves one visible row, the chamber whose name is in capitals.
        // Enter then takes that row.
        r.outro = [&linhas](QDialog* d) {
            auto* pesquisa = qobject_cast<PesquisaEmpresas*>(d);
            if (!pesquisa) return false;
            // The chamber by part of its name, in any case; Enter takes the row left.
            pesquisa->nome()->setText(QStringLiteral("câmara"));
            linhas = pesquisa->linhasVisiveis();
            QTest::keyClick(pesquisa->nome(), Qt::Key_Return);
            return true;
        };
        JanelaGeracao j(*sessao_);
        j.show();
        QTest::mouseClick(j.botaoPesquisa(), Qt::LeftButton);
        QCOMPARE(linhas, 1);
        // Court code 57 comes back zero-filled as 057, with entity 2 and its full name.
        QCOMPARE(j.municipio()->text(), QStringLiteral("057"));
        QCOMPARE(j.entidade()->text(), QStringLiteral("2"));
        QCOMPARE(j.entidadeContabil()->text(),
                 QStringLiteral("2 - CÂMARA MUNICIPAL DE SANTA LUZIA DO NORTE"));
        // "&Voltar" leaves the window as it was.
        r.outro = [](QDialog* d) {
            auto* pesquisa = qobject_cast<PesquisaEmpresas*>(d);
            if (!pesquisa) return false;
            // Moving the selection and then pressing Esc closes the search without taking the row.
            QTest::keyClick(pesquisa->grade(), Qt::Key_Down);
            QTest::keyClick(pesquisa->grade(), Qt::Key_Escape);
            return true;
        };
        QTest::mouseClick(j.botaoPesquisa(), Qt::LeftButton);
        QCOMPARE(j.entidade()->text(), QStringLiteral("2"));
        // Puts the chamber's code back for the tests after this one.
        sessao_->base().executeImmediate("UPDATE TABEMPRESA SET CODMUNTCE = 112 WHERE EMPRESA = 2");
    }

    void pesquisaDeEmpresasOrdenaPeloTituloEMantemAEscolhida() {
        PesquisaEmpresas pesquisa(sessao_->base());
        pesquisa.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pesquisa));
        QTableView* grade = pesquisa.grade();
        const QAbstractItemModel* m = grade->model();
        QVERIFY(m->rowCount() >= 2);
        // Names sort as the user's language sorts them (accents beside their letters).
        auto nomesEmOrdem = [m](bool crescente) {
            for (int i = 1; i < m->rowCount(); ++i) {
                const int c = QString::localeAwareCompare(m->index(i - 1, 1).data().toString(),
                                                          m->index(i, 1).data().toString());
                if (crescente ? c > 0 : c < 0) return false;
            }
            return true;
        };
        // The codes of column 0, read as numbers.
        auto codigos = [m] {
            QList<long long> valores;
            for (int i = 0; i < m->rowCount(); ++i)
                valores << m->index(i, 0).data().toString().toLongLong();
            return valores;
        };
        QHeaderView* titulos = grade->horizontalHeader();
        // Clicks 5 pixels into header section c, halfway down the header.
        auto clica = [titulos](int c) {
            QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                              QPoint(titulos->sectionViewportPosition(c) + 5, titulos->height() / 2));
        };
        const QList<long long> crescente = codigos();
        // The window opens sorted by code, ascending.
        QVERIFY(std::is_sorted(crescente.begin(), crescente.end()));
        // Row 1 is selected; every sort below must keep that same company chosen.
        grade->selectRow(1);
        const std::string escolhida = pesquisa.escolhida()->empresa;

        clica(1);
        QVERIFY(nomesEmOrdem(true));
        QCOMPARE(pesquisa.escolhida()->empresa, escolhida);

        clica(1);  // the same title again: the other way
        QVERIFY(nomesEmOrdem(false));
        QCOMPARE(pesquisa.escolhida()->empresa, escolhida);

        // Numeric order: for example 10 would come after 9, where text order would put it first.
        clica(0);  // codes by value, not as text
        QCOMPARE(codigos(), crescente);
        clica(0);
        QList<long long> decrescente = crescente;
        std::reverse(decrescente.begin(), decrescente.end());
        QCOMPARE(codigos(), decrescente);

        // The white column titles stand on a dark background.
        const QImage imagem = titulos->grab().toImage();
        QVERIFY(!imagem.isNull());
        double soma = 0;
        int pontos = 0;
        for (int x = 0; x < imagem.width(); x += 3)
            for (int y = 0; y < imagem.height(); y += 2) {
                soma += qGray(imagem.pixel(x, y));
                ++pontos;
            }
        QVERIFY2(soma / pontos < 110, qPrintable(QString::number(soma / pontos)));
    }

    // The main menu and the side bar as the program's table of entries has them: every menu with its
    // visible entries in order (the "Relacionamento" menu closed by a hidden entry without action),
    // and every side-bar group with its buttons in order, each hinting the menu entry it opens.
    void menusEBarraLateralSeguemATabela() {
        JanelaPrincipal principal(*sessao_);
        // Compared exactly, double spaces and trailing space included.
        const QStringList cadastros = {
            QStringLiteral("Orgãos (OR.BAS - 103)"),
            QStringLiteral("Gestores/Ordenadores (GE.BAS  - 101)"),
            QStringLiteral("Responsáveis pela Geração e Envio (RC.CTR - 999)"),
            QStringLiteral("Obras Municipais/Serviços de Engenharia (OS.OSE - 901)"),
            QStringLiteral("Diárias (DA.OUT - 805)"),
            QStringLiteral("RPPS Manual"),
        };
        const QStringList relacionamento = {
            QStringLiteral("Contas Extra-Orçamentárias"),
            QStringLiteral("Fontes de Recurso"),
            QStringLiteral("Contas Bancárias com Unidades Orçamentárias"),
            QStringLiteral("Definir Unidade Orçamentária padrão para as  Receitas"),
            QStringLiteral("Configuração dos Tipos de Folha de Pagamento / Diárias"),
            QStringLiteral("Códigos para Unidades Orçamentárias (UO.BAS - 104)"),
            QStringLiteral("Códigos para Orgãos (OR.BAS - 103)"),
            QStringLiteral("Códigos para Unidades Gestoras (UG.BAS - 108) "),
        };
        const QStringList utilitarios = {
            QStringLiteral("Importação dos Arquivos da Folha de Pagto (.CPF)"),
            QStringLiteral("Comparar Arquivo Externo da Folha de Pagamento"),
            QStringLiteral("Caminho do Editor de Texto (Bloco de Notas)"),
            QStringLiteral("Acerta Cadastros Duplicador  (Fornecedores)"),
        };
        const QList<QPair<QString, QStringList>> menus = {{QStringLiteral("   Cadastros"), cadastros},
                                                          {QStringLiteral("Relacionamento"), relacionamento},
                                                          {QStringLiteral("   Utilitários"), utilitarios}};
        const QList<QAction*> barra = principal.menuBar()->actions();
        // Three top-level menus, whose titles keep their leading spaces.
        QCOMPARE(barra.size(), menus.size());
        for (int m = 0; m < menus.size(); ++m) {
            QCOMPARE(barra[m]->text(), menus[m].first);
            QStringList visiveis, ocultas;
            for (QAction* a : barra[m]->menu()->actions()) {
                // Separators are skipped; every other entry is sorted as visible or hidden.
                if (a->isSeparator()) continue;
                (a->isVisible() ? visiveis : ocultas) << a->text();
            }
            QCOMPARE(visiveis, menus[m].second);
            // Only Relacionamento, at index 1, has a hidden entry.
            QCOMPARE(ocultas, m == 1 ? QStringList{QStringLiteral("Vinculos de Aplicação")} : QStringList{});
        }

        const QList<QPair<QString, QStringList>> grupos = {
            {QStringLiteral("Gerar Arquivo SIM"), {QStringLiteral("Gera Arquivo TXT")}},
            {QStringLiteral("Cadastros"),
             {QStringLiteral("Dados dos   Orgãos"), QStringLiteral("Gestores e Ordenadores"),
              QStringLiteral("Responsavel pelo Envio"), QStringLiteral("Obras"), QStringLiteral("Diárias"),
              QStringLiteral("RPPS")}},
            {QStringLiteral("Relacionamentos"),
             {QStringLiteral("Extra Orçamentária"), QStringLiteral("Fonte de Recurso"),
              QStringLiteral("Conta Bancária"), QStringLiteral("Unid. Orçam. p/ Receitas"),
              QStringLiteral("Folha de Pagamento"), QStringLiteral("Unidade Orçamentária"),
              QStringLiteral(" Orgãos"), QStringLiteral(" Unidade Gestora")}},
        };
        BarraLateral* lateral = principal.barraLateral();
        QCOMPARE(lateral->grupos(), grupos.size());
        for (int g = 0; g < grupos.size(); ++g) {
            QCOMPARE(lateral->tituloDoGrupo(g), grupos[g].first);
            QStringList textos;
            for (QToolButton* b : lateral->botoes(g)) {
                textos << b->text();
                // A button of a menu entry hints that entry.
                if (g > 0)
                    QVERIFY2((g == 1 ? cadastros : relacionamento).contains(b->toolTip()),
                             qPrintable(b->text() + QStringLiteral(": ") + b->toolTip()));
            }
            QCOMPARE(textos, grupos[g].second);
        }
    }

    void janelaPrincipalMostraOsPaineisEAbreAGeracao() {
        JanelaPrincipal principal(*sessao_);
        principal.show();
        QCOMPARE(principal.windowTitle(),
                 QStringLiteral("Tribunal de Contas dos Municípios do Estado do Ceará"));
        // The status panels show the year, the entity, the version and the session's user.
        QCOMPARE(principal.painelStatus(0)->text(), QStringLiteral("2026"));
        QCOMPARE(principal.painelStatus(1)->text(),
                 QStringLiteral("PREFEITURA MUNICIPAL DE SANTA LUZIA DO NORTE"));
        QCOMPARE(principal.painelStatus(2)->text(), QStringLiteral("Versão : 1.0.0.0"));
        QCOMPARE(principal.painelStatus(3)->text(), QStringLiteral("Usuário: TESTE"));
        QCOMPARE(principal.anoDoBanner()->text(), QStringLiteral("- 2026 "));
        // No side-bar group is open at the start.
        QCOMPARE(principal.barraLateral()->grupoAberto(), -1);

        // Opens group 0, which holds the generation button.
        principal.barraLateral()->abreGrupo(0);
        QCOMPARE(principal.botaoGeracao()->text(), QStringLiteral("Gera Arquivo TXT"));
        QVERIFY(!principal.botaoGeracao()->toolTip().contains(QStringLiteral("Impressão dos Anexos")));
        QVERIFY(principal.botaoGeracao()->toolTip().startsWith(QStringLiteral("Gera os Arquivos do SIM")));
        QTest::mouseClick(principal.botaoGeracao(), Qt::LeftButton);
        // A single MDI child, maximised.
        QCOMPARE(principal.mdi()->subWindowList().size(), 1);
        QMdiSubWindow* sub = principal.mdi()->subWindowList().front();
        QCOMPARE(sub->widget()->windowTitle(), QStringLiteral("Gera Arquivo TXT"));
        QVERIFY(sub->isMaximized());
        // Opening it again replaces the open one.
        QTest::mouseClick(principal.botaoGeracao(), Qt::LeftButton);
        // QTRY because the replaced child goes away through the event loop.
        QTRY_COMPARE(principal.mdi()->subWindowList().size(), 1);
        QVERIFY(principal.mdi()->subWindowList().front() != sub);
        // "Sair" closes the child first, then the program.
        principal.sair();
        QTRY_COMPARE(principal.mdi()->subWindowList().size(), 0);
        QVERIFY(principal.isVisible());
        // With no child left, a second "Sair" closes the main window.
        principal.sair();
        QVERIFY(!principal.isVisible());
    }

    // At 1024 x 768 every side-bar group opens without raising the main window's minimum size over
    // the screen (the groups scroll inside the bar), so a maximised window stays maximised.
    void janelaPrincipalCabeEm1024ComQualquerGrupoAberto() {
        JanelaPrincipal principal(*sessao_);
        principal.resize(1024, 768);
        principal.show();
        BarraLateral* lateral = principal.barraLateral();
        // -1 stands for no group open, then each group in turn.
        for (int g = -1; g < lateral->grupos(); ++g) {
            lateral->abreGrupo(g);
            QApplication::processEvents();
            // The larger of minimumSizeHint and minimumSize in each dimension is the size the
            // window cannot shrink below.
            const QSize minimo = principal.minimumSizeHint().expandedTo(principal.minimumSize());
            QVERIFY2(
                minimo.width() <= 1024 && minimo.height() <= 768,
                qPrintable(
                    QStringLiteral("grupo %1: %2 x %3").arg(g).arg(minimo.width()).arg(minimo.height())));
            QCOMPARE(principal.size(), QSize(1024, 768));
            if (g >= 0) {
                // Every button of the open group can be scrolled to.
                for (QToolButton* b : lateral->botoes(g)) {
                    // Scrolls to the button, then checks that it lies inside the viewport.
                    lateral->rolagem()->ensureWidgetVisible(b);
                    QApplication::processEvents();
                    const QRect visivel = lateral->rolagem()->viewport()->rect();
                    const QRect onde(b->mapTo(lateral->rolagem()->viewport(), QPoint(0, 0)), b->size());
                    QVERIFY2(visivel.contains(onde), qPrintable(b->text()));
                }
            }
        }
        // "Sair" and the status bar stay inside the window.
        for (QWidget* w : QList<QWidget*>{principal.findChild<QToolButton*>(QStringLiteral("btnSair")),
                                          principal.painelStatus(3)}) {
            const QRect onde(w->mapTo(&principal, QPoint(0, 0)), w->size());
            QVERIFY2(principal.rect().contains(onde), qPrintable(w->objectName()));
        }
    }

    // Every registration window of the menus opens as a child of the main window, modal over its
    // backdrop, and its "Ajuda" opens a page of the help that is there.
    void janelasDosMenusSaoFilhasDaPrincipalEAjudaAbreUmaPagina() {
        Visualizador navegador;
        // File URLs go to navegador instead of a browser; the handler is removed at the end.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &navegador, "abre");
        JanelaPrincipal principal(*sessao_);
        principal.show();
        Respondedor r;
        int comAjuda = 0;
        for (const EntradaDeCadastro& entrada : EntradasDeCadastro()) {
            // Each window is created with the main window as parent, and the unique_ptr deletes it
            // at the end of the iteration.
            std::unique_ptr<QDialog> janela(entrada.cria(sessao_->base(), &principal));
            QVERIFY(janela);
            QCOMPARE(janela->parentWidget(), &principal);
            QVERIFY(janela->isWindow());
            QPushButton* ajuda = nullptr;
            // Buttons are matched by text with their '&' mnemonics removed.
            for (QPushButton* b : janela->findChildren<QPushButton*>())
                if (b->text().remove(QLatin1Char('&')) == QStringLiteral("Ajuda")) ajuda = b;
            bool modal = false;
            int abertosAntes = static_cast<int>(navegador.abertos.size());
            // Fires inside ExibeModal's loop after 300 ms. It records whether the dialog is the
            // active modal widget, clicks Ajuda when that button shows, and ends the dialog.
            QTimer::singleShot(300, janela.get(), [&] {
                modal = QApplication::activeModalWidget() == janela.get();
                if (ajuda && ajuda->isVisibleTo(janela.get())) {
                    ++comAjuda;
                    ajuda->click();
                }
                janela->done(0);
            });
            ExibeModal(janela.get());
            QVERIFY2(modal, qPrintable(entrada.menu));
            // Any page opened must be an existing file under share/simce/ajuda.
            if (static_cast<int>(navegador.abertos.size()) > abertosAntes) {
                const QString pagina = navegador.abertos.back().toLocalFile();
                QVERIFY2(QFileInfo(pagina).isFile(), qPrintable(entrada.menu + " -> " + pagina));
                QVERIFY2(pagina.contains(QStringLiteral("/share/simce/ajuda/")), qPrintable(pagina));
            }
        }
        // At least five windows show Ajuda, and each click opened exactly one page.
        QVERIFY(comAjuda >= 5);
        QCOMPARE(static_cast<int>(navegador.abertos.size()), comAjuda);
        // "não foi encontrad" matches both the "encontrado" and "encontrada" forms of a not-found
        // message.
        QVERIFY2(!r.viu(QStringLiteral("não foi encontrad")), qPrintable(r.textos()));
        // The main window's own "Arquivo de Help" opens the first page.
        principal.findChild<QToolButton*>(QStringLiteral("btnAjuda"))->click();
        QVERIFY(
            navegador.abertos.back().toLocalFile().endsWith(QStringLiteral("/share/simce/ajuda/index.html")));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    // At 1024 x 768 the file list's two columns never overlap: each item stays in its cell (a long
    // name is cut with "...") and its tooltip holds the whole text.
    void listaDeArquivosNaoSobrepoeNomesLongos() {
        JanelaPrincipal principal(*sessao_);
        principal.resize(1024, 768);
        principal.show();
        JanelaGeracao* j = principal.abreGeracao();
        QVERIFY(j);
        j->abas()->setCurrentIndex(JanelaGeracao::AbaArquivos);
        QApplication::processEvents();
        QListWidget* lista = j->listaArquivos();
        // Width of one grid cell, which must leave room for two columns.
        const int celula = lista->gridSize().width();
        QVERIFY(celula > 0 && celula * 2 <= lista->viewport()->width());
        int cortados = 0;
        for (int i = 0; i < lista->count(); ++i) {
            QListWidgetItem* item = lista->item(i);
            const QRect onde = lista->visualItemRect(item);
            // Each item's rectangle stays within one cell and its tooltip holds the full text.
            // Texts wider than their rectangle are counted as cut.
            QVERIFY2(onde.width() <= celula, qPrintable(item->text()));
            QCOMPARE(item->toolTip(), item->text());
            if (lista->fontMetrics().horizontalAdvance(item->text()) > onde.width()) ++cortados;
        }
        QVERIFY(cortados > 0);  // at this width some names are longer than their cell
        principal.mdi()->closeAllSubWindows();
    }

    // A run asked to zip that does not end cleanly skips the archive on purpose, and says so.
    void zipPuladoDizPorQue() {
        const QString naoZipou = QStringLiteral("Não foi possível zipar os arquivos!!");
        {
            // January has findings: the run ends with errors.
            Respondedor r;
            JanelaGeracao j(*sessao_);
            j.show();
            preencheJaneiro(j);
            j.zipar()->setChecked(true);
            QSignalSpy fim(&j, &JanelaGeracao::geracaoTerminou);
            QTest::mouseClick(j.gerar(), Qt::LeftButton);
            // Waits up to three minutes, since the zip is added on top of the full January run.
            QVERIFY(fim.wait(180000));
            QCOMPARE(j.ultimoResultado().outcome, engine::RunOutcome::WithErrors);
            // Names why the archive was skipped, and the generic zip failure box is not shown.
            QVERIFY2(r.viu(QStringLiteral(
                         "Os arquivos não foram zipados: a geração terminou com erros.\nCorrija os "
                         "erros (Visualizar Erros)")),
                     qPrintable(r.textos()));
            QVERIFY2(!r.viu(naoZipou), qPrintable(r.textos()));
            j.zipar()->setChecked(false);
        }
        {
            // Cancelled after its first file.
            Respondedor r;
            JanelaGeracao j(*sessao_);
            j.show();
            preencheJaneiro(j);
            j.zipar()->setChecked(true);
            bool cancelou = false;
            // Cancels on the first status row, as in the cancel test.
            QObject::connect(j.listaStatus()->model(), &QAbstractItemModel::rowsInserted, &j, [&] {
                if (cancelou) return;
                cancelou = true;
                QTest::mouseClick(j.cancelar(), Qt::LeftButton);
            });
            QSignalSpy fim(&j, &JanelaGeracao::geracaoTerminou);
            QTest::mouseClick(j.gerar(), Qt::LeftButton);
            QVERIFY(fim.wait(120000));
            QCOMPARE(j.ultimoResultado().outcome, engine::RunOutcome::Stopped);
            // An interrupted run gives its own reason for skipping the archive.
            QVERIFY2(r.viu(QStringLiteral(
                         "Os arquivos não foram zipados: a geração foi interrompida antes do fim.")),
                     qPrintable(r.textos()));
            QVERIFY2(!r.viu(naoZipou), qPrintable(r.textos()));
            j.zipar()->setChecked(false);
        }
    }

    void reconexaoRefazOPassoDeConexao() {
        // reconecta redoes the connection step. A window built afterwards still reads the year for
        // its banner.
        QVERIFY(sessao_->reconecta());
        QVERIFY(sessao_->conectada());
        JanelaGeracao j(*sessao_);
        j.show();
        QCOMPARE(j.banner()->text(), QStringLiteral("TCM - CE  [ S I M  -  2026 ]"));
        // Not while a run holds the connection.
        sessao_->ocupa();
        QVERIFY(!sessao_->reconecta());
        sessao_->libera();
    }
};

// The application object must exist before any window. QTest::qExec runs the slots in declaration
// order, which the shared state between tests relies on.
int main(int argc, char** argv) {
    Aplicacao app(argc, argv);
    app.carregaTraducoes();
    GeracaoTest teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "GeracaoTest.moc"
