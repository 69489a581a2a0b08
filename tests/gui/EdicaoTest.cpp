// SPDX-License-Identifier: Proprietary
// The registration windows as a clerk drives them, offscreen on a fresh database: every drop-down
// chosen with the mouse while altering reaches the saved row; the lookups open from their button
// and from F2 while editing (and never while browsing); the list's search box is live while
// browsing; Enter walks the fields in order without eating what is typed next; Enter on a list
// row opens it; a click into an empty masked date starts at the mask's first digit.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "../cadastros/Fixture.h"
#include "gui/Apoio.h"
#include "gui/Cadastros.h"
#include "gui/JanelaRpps.h"
#include "gui/ListaDeEscolha.h"
#include "gui/Obras.h"
#include "gui/Pesquisar.h"
#include "gui/Relacionamentos.h"
#include "rpps/Tabelas.h"

using namespace simce;
using namespace simce::gui;
using teste::Respondedor;

namespace {

using FazJanela = std::function<JanelaCadastro*(db::Database&)>;

// Maps a data-row window name to a factory for that window. Any other name gives an empty
// std::function, and calling one of those throws std::bad_function_call, so data rows may only use
// these four names.
FazJanela fazJanela(const QString& nome) {
    if (nome == QLatin1String("Gestores"))
        return [](db::Database& b) -> JanelaCadastro* { return new JanelaGestores(b); };
    if (nome == QLatin1String("Entidades"))
        return [](db::Database& b) -> JanelaCadastro* { return new JanelaEntidades(b); };
    if (nome == QLatin1String("Obras"))
        return [](db::Database& b) -> JanelaCadastro* { return new JanelaObras(b); };
    if (nome == QLatin1String("Diarias"))
        return [](db::Database& b) -> JanelaCadastro* { return new JanelaDiarias(b); };
    return {};
}

// Chooses an item as the mouse does: the popup opened, a click on the item's row.
void escolhePeloMouse(QComboBox* combo, int indice) {
    // Opens the popup and waits until its list view is visible, because the item's rectangle can
    // only be measured once the view has been laid out.
    combo->showPopup();
    QAbstractItemView* lista = combo->view();
    QVERIFY(QTest::qWaitFor([&] { return lista->isVisible(); }));
    const QRect area = lista->visualRect(lista->model()->index(indice, combo->modelColumn()));
    // A release right after the popup opened belongs to the click that opened it: wait that out.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseMove(lista->viewport(), area.center());
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, area.center());
    // A short wait lets the popup close and the new current index reach the combo box before the
    // caller checks it.
    QTest::qWait(10);
}

// Types into whatever holds the focus, as a keyboard does.
void digita(const QString& texto) {
    // Keys go to QApplication::focusWidget(), so the text lands wherever the window moved the
    // focus, which is exactly what the Enter tests check.
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco != nullptr);
    QTest::keyClicks(foco, texto);
}

// Sends one key to the focused widget. The Enter tests call it repeatedly and read the new focus
// after each press.
void tecla(Qt::Key k) {
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco != nullptr);
    QTest::keyClick(foco, k);
}

// Names the focused widget for comparison with the expected orders: "(nenhum)" when nothing has
// focus, the button's text for a button with no object name (so a radio button appears as "Obras
// Municipais"), otherwise the object name, and the class name as a last resort.
QString nomeDoFoco() {
    QWidget* foco = QApplication::focusWidget();
    if (foco == nullptr) return QStringLiteral("(nenhum)");
    if (auto* b = qobject_cast<QAbstractButton*>(foco); b && foco->objectName().isEmpty()) return b->text();
    return foco->objectName().isEmpty() ? QString::fromLatin1(foco->metaObject()->className())
                                        : foco->objectName();
}

// Adds one supplier (600) and three commitments (6001 to 6003), each with liquidation 1 and a
// per-diem row. Two of the names contain DIARISTA and commitment 602 belongs to BRUNO VIAJANTE,
// which gives the counts 3, 2 and 1 used by the list search test.
void Diarias(test::TestDatabase& base) {
    base.insertRows("DESFOR", {"CODIF", "INSMF", "NOME"}, {{600, "123.456.789-09", "ANA DIARISTA"}});
    base.insertRows("DESPES", {"PKEMP", "FICHA", "NEMPG", "DATAE", "VADEM", "ELEMENTO", "CODIF"},
                    {{6001, 1, 601, Date{2026, 1, 5}, 450.0, "14", 600},
                     {6002, 1, 602, Date{2026, 1, 6}, 300.0, "14", 600},
                     {6003, 1, 603, Date{2026, 1, 7}, 150.0, "14", 600}});
    base.insertRows("LIQUIDACAO", {"PKEMP", "NUMSUB", "DATAE", "VADEM"},
                    {{6001, 1, Date{2026, 1, 10}, 450.0},
                     {6002, 1, Date{2026, 1, 11}, 300.0},
                     {6003, 1, Date{2026, 1, 12}, 150.0}});
    base.insertRows("TCMCE_DIARIA", {"PKEMP", "NUMSUB", "NOME", "CIDADE", "UF"},
                    {{6001, 1, "ANA DIARISTA", "FORTALEZA", "CE"},
                     {6002, 1, "BRUNO VIAJANTE", "SOBRAL", "CE"},
                     {6003, 1, "CARLA DIARISTA", "CRATO", "CE"}});
}

}  // namespace

// Each private slot is a test; QTest runs init before, and cleanup after, every test function and
// every data row.
class EdicaoTest : public QObject {
    Q_OBJECT

  private:
    // A new database is built for every test in init and released in cleanup, so rows a test saves
    // never reach the next one.
    std::unique_ptr<test::FreshDatabase> base;

  private Q_SLOTS:
    void initTestCase() { teste::SilenciaPlataforma(); }
    // Seeds the rows that each window needs for abreLinha(0): the units, manager 1 (MARIA, unit
    // 010101) and work 7, besides the rows the demo data already holds.
    void init() {
        base = std::make_unique<test::FreshDatabase>();
        test::UnidadesComDotacao(*base);
        base->insertRows(
            "TCMCE_GEST",
            {"CODIGO", "CODLO", "CPF", "NOME", "INGRESSO", "VINCULO", "DT_INICIO", "CARGO", "TIPO"},
            {{1, "010101", "12345678909", "MARIA", "1", "1", Date{2025, 1, 2}, "1", "1"}});
        base->insertRows("TCMCE_OBRA", {"CODIGO_OBR", "DESCRICAO_OBR", "TIPO_OBR", "TIPO_EXEC_OBR"},
                         {{7, "PRAÇA", "O", "1"}});
    }
    // Releasing the database after each test closes it before init builds the next one.
    void cleanup() { base.reset(); }

    // ---- drop-downs ----

    void listaEscolhidaAoAlterarEGravada_data() {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("consulta");  // reads the saved value back
        // %1 is filled with the column name of each data row, so every manager row reads its own
        // column of manager 1.
        const char* gestor = "SELECT %1 FROM TCMCE_GEST WHERE CODIGO = 1";
        QTest::newRow("Gestores: Forma de Ingresso")
            << "Gestores"
            << "cbINGRESSO" << QString::fromLatin1(gestor).arg("INGRESSO");
        QTest::newRow("Gestores: Vínculo") << "Gestores"
                                           << "cbVINCULO" << QString::fromLatin1(gestor).arg("VINCULO");
        QTest::newRow("Gestores: Tipo de Cargo") << "Gestores"
                                                 << "cbCARGO" << QString::fromLatin1(gestor).arg("CARGO");
        QTest::newRow("Gestores: Vincular ao Cargo") << "Gestores"
                                                     << "cbTIPO" << QString::fromLatin1(gestor).arg("TIPO");
        QTest::newRow("Orgãos: Tipo de Entidade") << "Entidades"
                                                  << "cbTIPO_TCE"
                                                  << "SELECT TIPO_TCE FROM TABEMPRESA WHERE EMPRESA = 2";
        QTest::newRow("Orgãos: Poder") << "Entidades"
                                       << "cbPODER"
                                       << "SELECT PODER FROM TABEMPRESA WHERE EMPRESA = 2";
        QTest::newRow("Obras: Tipo de Execução")
            << "Obras"
            << "cbTIPO_EXEC_OBR"
            << "SELECT TIPO_EXEC_OBR FROM TCMCE_OBRA WHERE CODIGO_OBR = 7";
    }
    void listaEscolhidaAoAlterarEGravada() {
        QFETCH(QString, janela);
        QFETCH(QString, lista);
        QFETCH(QString, consulta);
        Respondedor r;
        // The window is built from the data row's name and owned by the unique_ptr, so it is
        // deleted at the end of every row.
        std::unique_ptr<JanelaCadastro> j(fazJanela(janela)(base->database()));
        j->show();
        QVERIFY(QTest::qWaitForWindowExposed(j.get()));
        // The entities' list is by name: "CÂMARA MUNICIPAL" (2) comes first; the others have one row.
        j->abreLinha(0);
        auto* combo = j->formulario()->findChild<QComboBox*>(lista);
        QVERIFY(combo != nullptr);
        QVERIFY(!combo->isEnabled());  // browsing
        j->alterar();
        QVERIFY(j->editando());
        QVERIFY2(combo->isEnabled(), "a drop-down that edits a field is live while altering");
        // Chooses an index other than the current one so the save proves a real change: with 3
        // items and current 2 it picks 0; with current 0 or 1 it picks 2.
        const int escolhido = combo->count() - 1 == combo->currentIndex() ? 0 : combo->count() - 1;
        escolhePeloMouse(combo, escolhido);
        QCOMPARE(combo->currentIndex(), escolhido);
        QVERIFY2(j->ok(), qPrintable(r.textos()));
        // The column is compared with the item's data, not its text, so the test shows the saved
        // value is the code carried by the chosen item; trimmed() drops the padding a fixed-width
        // column can return.
        QCOMPARE(QString::fromStdString(base->scalar(consulta.toStdString())).trimmed(),
                 combo->itemData(escolhido).toString());
    }

    // In the pension-scheme windows the popup's items are live and a click chooses one.
    void rppsListaEscolhidaComOMouse() {
        Respondedor r;
        base->insertRows("RPPS_LEGISLACAO", {"NUM_INSTR_LEGAL", "FUNCAO", "TIPO", "DATA_PUBL", "EMENTA"},
                         {{101, "1", "L", "01/08/2023", "CRIA O COMITÊ"}});
        // Table code 970 is opened after row 101 has been inserted, so alterar has that row to
        // edit and the saved FUNCAO can be read back by its number.
        JanelaRpps janela(base->database(), *rpps::TabelaDoCodigo(970));
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        janela.alterar();
        QVERIFY(janela.editando());
        auto* funcao = qobject_cast<QComboBox*>(janela.editor(QStringLiteral("FUNCAO")));
        QVERIFY(funcao != nullptr && funcao->isEnabled());
        const int escolhido = funcao->count() - 1;
        // The last item must differ from the current one, or choosing it would prove nothing about
        // the click.
        QVERIFY(funcao->currentIndex() != escolhido);
        escolhePeloMouse(funcao, escolhido);
        QCOMPARE(funcao->currentIndex(), escolhido);
        QVERIFY2(janela.confirmar(), qPrintable(r.textos()));
        QCOMPARE(QString::fromStdString(
                     base->scalar("SELECT FUNCAO FROM RPPS_LEGISLACAO WHERE NUM_INSTR_LEGAL = 101"))
                     .trimmed(),
                 funcao->itemData(escolhido).toString());
    }

    // ---- lookups ----

    void pesquisaPeloBotaoEPorF2_data() {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("botao");
        QTest::newRow("Gestores: unidade gestora") << "Gestores"
                                                   << "edtCODLO"
                                                   << "btnPesquisaUnidade";
        QTest::newRow("Obras: unidade orçamentária") << "Obras"
                                                     << "edtORGAO_OBR"
                                                     << "btnPesquisaUnidade";
        QTest::newRow("Diárias: empenho da liquidação") << "Diarias"
                                                        << "edtPKEMP"
                                                        << "btnPesquisaLiquidacao";
        QTest::newRow("Diárias: número da liquidação") << "Diarias"
                                                       << "edtNUMSUB"
                                                       << "btnPesquisaLiquidacao";
    }
    void pesquisaPeloBotaoEPorF2() {
        QFETCH(QString, janela);
        QFETCH(QString, campo);
        QFETCH(QString, botao);
        Respondedor r;
        int abertas = 0;
        // The hook handles only ListaDeEscolha dialogs: it counts each one and rejects it so
        // nothing is filled; returning false leaves any other box to the Respondedor.
        r.outro = [&](QDialog* d) {
            if (!qobject_cast<ListaDeEscolha*>(d)) return false;
            ++abertas;
            d->reject();
            return true;
        };
        std::unique_ptr<JanelaCadastro> j(fazJanela(janela)(base->database()));
        j->show();
        QVERIFY(QTest::qWaitForWindowActive(j.get()));
        auto* edit = j->formulario()->findChild<QLineEdit*>(campo);
        auto* pesquisa = j->formulario()->findChild<QAbstractButton*>(botao);
        QVERIFY(edit != nullptr && pesquisa != nullptr);
        QVERIFY2(!pesquisa->isEnabled(), "a lookup fills nothing while browsing");

        // A lookup is only live while editing, so inserir comes first; the button then raises the
        // count to 1 and F2 in the field raises it to 2.
        j->inserir();
        QVERIFY(pesquisa->isEnabled());
        QTest::mouseClick(pesquisa, Qt::LeftButton);
        QCOMPARE(abertas, 1);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F2);
        QCOMPARE(abertas, 2);
        QVERIFY(j->editando());
        j->cancelar();
        // After cancelar the window is browsing again, so F2 must open nothing and the count stays
        // at 2.
        QTest::keyClick(edit, Qt::Key_F2);
        QCOMPARE(abertas, 2);
    }

    // F2 opens the lookups of the pension-scheme windows and of the payroll kinds too.
    void f2NasOutrasJanelas() {
        Respondedor r;
        QStringList abertas;
        // Collects the class name of every search or choice dialog and rejects it, so the order
        // and kind of the dialogs can be compared.
        r.outro = [&](QDialog* d) {
            if (!qobject_cast<Pesquisar*>(d) && !qobject_cast<ListaDeEscolha*>(d)) return false;
            abertas << d->metaObject()->className();
            d->reject();
            return true;
        };
        {
            JanelaRpps janela(base->database(), *rpps::TabelaDoCodigo(965));
            janela.show();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            janela.incluir();
            auto* entidade = janela.editor(QStringLiteral("ENTIDADE"));
            entidade->setFocus();
            QTest::keyClick(entidade, Qt::Key_F2);
            // In the pension-scheme window F2 on ENTIDADE, while including, opens a Pesquisar
            // dialog and not a ListaDeEscolha.
            QCOMPARE(abertas, QStringList{QStringLiteral("simce::gui::Pesquisar")});
            janela.fechar();
        }
        {
            JanelaTiposFolha janela(base->database());
            janela.show();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            auto* categoria = janela.findChild<QLineEdit*>(QStringLiteral("edtCategoria"));
            categoria->setFocus();
            QTest::keyClick(categoria, Qt::Key_F2);
            // The payroll kinds window needs no insert step: F2 on the category field must add a
            // second dialog, of either class.
            QCOMPARE(abertas.size(), 2);
        }
    }

    // ---- the list's search ----

    void pesquisaDaListaAoNavegar() {
        Respondedor r;
        Diarias(*base);
        JanelaDiarias janela(base->database());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        janela.abas()->setCurrentIndex(1);
        // All three per-diem rows seeded by Diarias are listed before any search.
        QCOMPARE(janela.grade()->rowCount(), 3);
        auto* texto = janela.textoPesquisa();
        auto* botao = janela.abas()->widget(1)->findChild<QPushButton*>(QStringLiteral("btnPesquisar"));
        // The second radio button of the list tab is the search by description; it is taken by its
        // position among the tab's radio buttons.
        auto* porDescricao = janela.abas()->widget(1)->findChildren<QRadioButton*>().value(1);
        QVERIFY(texto->isEnabled() && botao->isEnabled() && janela.porCodigo()->isEnabled());
        // By name, typed and searched with the button.
        QTest::mouseClick(porDescricao, Qt::LeftButton);
        QTest::mouseClick(texto, Qt::LeftButton);
        QTest::keyClicks(texto, QStringLiteral("DIARISTA"));
        QTest::mouseClick(botao, Qt::LeftButton);
        // Only ANA DIARISTA and CARLA DIARISTA contain the text, so 2 of the 3 rows remain and the
        // count label says so.
        QCOMPARE(janela.grade()->rowCount(), 2);
        QCOMPARE(janela.contagem()->text(), QStringLiteral(".: 2 Registros encontrados."));
        // By commitment, with Enter.
        QTest::mouseClick(janela.porCodigo(), Qt::LeftButton);
        texto->selectAll();
        QTest::keyClicks(texto, QStringLiteral("602"));
        // Enter in the search box runs the search without the button; commitment 602 leaves one
        // row, whose column 4 holds the name.
        QTest::keyClick(texto, Qt::Key_Return);
        QCOMPARE(janela.grade()->rowCount(), 1);
        QCOMPARE(janela.grade()->item(0, 4)->text(), QStringLiteral("BRUNO VIAJANTE"));
        // While editing the search waits.
        janela.abreLinha(0);
        janela.alterar();
        // Opening a row and altering it switches the search box off; cancelling switches it back
        // on.
        QVERIFY(!texto->isEnabled());
        janela.cancelar();
        QVERIFY(texto->isEnabled());
    }

    // ---- the keyboard ----

    void enterPercorreOsCampos_data() {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QStringList>("ordem");  // from the first field, around to it again
        QTest::newRow("Gestores") << "Gestores"
                                  << QStringList{"edtCODLO",  "edtCPF",      "edtNOME",   "cbINGRESSO",
                                                 "cbVINCULO", "edtNOMEACAO", "edtNUMEXP", "edtDT_INICIO",
                                                 "edtDT_FIM", "cbCARGO",     "cbTIPO",    "edtCODLO"};
        QTest::newRow("Obras") << "Obras"
                               << QStringList{"edtCODIGO_OBR",
                                              "edtDATA_INI_OBR",
                                              "Obras Municipais",
                                              "edtDATA_PRESTACAO_OBR",
                                              "edtREGISTRO_OBR",
                                              "edtORGAO_OBR",
                                              "memoDESCRICAO_OBR",
                                              "cbTIPO_EXEC_OBR",
                                              "edtDATA_TERMINO_OBR",
                                              "edtVALOR_OBR",
                                              "edtREG_ENGENHEIRO_OBR",
                                              "edtNOME_ENGENHEIRO_OBR",
                                              "edtCPF_ENGENHEIRO_OBR",
                                              "edtDATA_INI_ENGENHEIRO_OBR",
                                              "edtCNPJ_EMP_ENGENHEIRO_OBR",
                                              "edtNOME_EMP_ENGENHEIRO_OBR",
                                              "edtREG_EMP_OBR",
                                              "edtFONE_EMP_OBR",
                                              "edtENDERECO_EMP_OBR",
                                              "edtCEP_EMP_OBR",
                                              "edtCIDADE_EMP_OBR",
                                              "edtUF_EMP_OBR",
                                              "edtCODIGO_OBR"};
    }
    void enterPercorreOsCampos() {
        QFETCH(QString, janela);
        QFETCH(QStringList, ordem);
        Respondedor r;
        std::unique_ptr<JanelaCadastro> j(fazJanela(janela)(base->database()));
        j->show();
        QVERIFY(QTest::qWaitForWindowActive(j.get()));
        j->abreLinha(0);
        j->alterar();
        // alterar puts the focus on the first field of the expected order.
        QCOMPARE(nomeDoFoco(), ordem.front());
        // Each Enter must move the focus to the next expected name; the last entry repeats the
        // first, so the walk wraps around, and the window must still be editing after every step.
        for (int i = 1; i < ordem.size(); ++i) {
            tecla(Qt::Key_Return);
            QVERIFY2(
                nomeDoFoco() == ordem[i],
                qPrintable(
                    QStringLiteral("after %1: %2, expected %3").arg(ordem[i - 1], nomeDoFoco(), ordem[i])));
            QVERIFY(j->editando());
        }
        // Enter on a page of the inner tabs showed that page.
        QVERIFY(QApplication::focusWidget()->isVisible());
        j->cancelar();
    }

    // What is typed after Enter lands in the next field, from the unit code (Gestores) and from the
    // work's kind (Obras): none of it is lost on a button or a group.
    void enterNaoComeODigitado() {
        Respondedor r;
        {
            JanelaGestores janela(base->database());
            janela.show();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            janela.inserir();
            // inserir places the focus on the unit code, so typing starts there.
            QCOMPARE(QApplication::focusWidget(), janela.codigoUnidade());
            digita(QStringLiteral("010201"));
            tecla(Qt::Key_Return);
            digita(QStringLiteral("98765432100"));
            tecla(Qt::Key_Return);
            digita(QStringLiteral("NOVO GESTOR"));
            QCOMPARE(janela.codigoUnidade()->text(), QStringLiteral("010201"));
            // The unit code typed was looked up when Enter left the field, and the unit's name was
            // filled in beside it.
            QCOMPARE(janela.nomeUnidade()->text(), QStringLiteral("FUNDO DE SAÚDE"));
            QCOMPARE(janela.formulario()->findChild<QLineEdit*>(QStringLiteral("edtCPF"))->text(),
                     QStringLiteral("98765432100"));
            QCOMPARE(janela.formulario()->findChild<QLineEdit*>(QStringLiteral("edtNOME"))->text(),
                     QStringLiteral("NOVO GESTOR"));
            janela.cancelar();
        }
        {
            JanelaObras janela(base->database());
            janela.show();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            janela.abreLinha(0);
            janela.alterar();
            auto* tipo = janela.formulario()->findChild<QGroupBox*>(QStringLiteral("grpTipo"));
            auto* servico = tipo->findChildren<QRadioButton*>().value(1);
            QTest::mouseClick(servico, Qt::LeftButton);
            // A click on the second radio button of the kind group gives it the focus, the case
            // where Enter must not be swallowed by the group.
            QVERIFY(servico->hasFocus());
            tecla(Qt::Key_Return);
            // Eight digits typed into the next field become 15/03/2026 through its date mask, so
            // none of them were lost on the group.
            digita(QStringLiteral("15032026"));
            QCOMPARE(
                janela.formulario()->findChild<QLineEdit*>(QStringLiteral("edtDATA_PRESTACAO_OBR"))->text(),
                QStringLiteral("15/03/2026"));
            janela.cancelar();
        }
    }

    void enterNaLinhaDaListaAbre() {
        Respondedor r;
        // A second manager, JOÃO, is added. The check below that row 1 holds MARIA means JOÃO
        // fills row 0, and Enter must open the selected row (code 1) rather than the first one.
        base->insertRows("TCMCE_GEST", {"CODIGO", "CODLO", "NOME", "TIPO"}, {{2, "010201", "JOÃO", "2"}});
        {
            JanelaGestores janela(base->database());
            janela.show();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            janela.abas()->setCurrentIndex(1);
            QCOMPARE(janela.grade()->item(1, 1)->text(), QStringLiteral("MARIA"));
            janela.grade()->setFocus();
            janela.grade()->setCurrentCell(1, 1);
            QTest::keyClick(janela.grade(), Qt::Key_Return);
            // Enter switches to the form tab (index 0) with manager 1 loaded.
            QCOMPARE(janela.abas()->currentIndex(), 0);
            QVERIFY(janela.registro().has_value());
            QCOMPARE(janela.registro()->texto("CODIGO"), std::string("1"));
        }
        {
            // The pension scheme's list of items: Enter opens the item's window.
            QStringList abertas;
            r.outro = [&](QDialog* d) {
                if (auto* j = qobject_cast<JanelaRpps*>(d)) {
                    abertas << j->objectName();
                    j->fechar();
                    return true;
                }
                return false;
            };
            JanelaListaRpps lista(base->database());
            lista.show();
            QVERIFY(QTest::qWaitForWindowActive(&lista));
            lista.arvore()->setFocus();
            // Enter on the sixth top-level item must open the window whose object name is
            // TFrmRPPSLegislacao; the hook closes it and records that name.
            lista.arvore()->setCurrentItem(lista.arvore()->topLevelItem(5));
            QTest::keyClick(lista.arvore(), Qt::Key_Return);
            QCOMPARE(abertas, QStringList{QStringLiteral("TFrmRPPSLegislacao")});
        }
        {
            // A search window: Enter on a row takes it.
            Pesquisar janela(base->database(), "SELECT CODIGO, NOME FROM TCMCE_GEST ORDER BY CODIGO");
            janela.show();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            janela.tabela()->setFocus();
            // The query is ordered by code, so row 1 is manager 2, JOÃO, and Enter must accept the
            // dialog with that row's values.
            janela.tabela()->selectRow(1);
            QTest::keyClick(janela.tabela(), Qt::Key_Return);
            QCOMPARE(janela.result(), int(QDialog::Accepted));
            QCOMPARE(janela.valor("NOME"), std::string("JOÃO"));
        }
    }

    void cliqueNaDataVaziaComecaNoInicio_data() {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("Gestores: Data Fim") << "Gestores"
                                            << "edtDT_FIM"
                                            << "31122026"
                                            << "31/12/2026";
        QTest::newRow("Obras: Previsão de Término") << "Obras"
                                                    << "edtDATA_TERMINO_OBR"
                                                    << "01022027"
                                                    << "01/02/2027";
        QTest::newRow("Orgãos: Fone") << "Entidades"
                                      << "edtFONE"
                                      << "8532221111"
                                      << "(85)3222-1111";
    }
    void cliqueNaDataVaziaComecaNoInicio() {
        QFETCH(QString, janela);
        QFETCH(QString, campo);
        QFETCH(QString, digitos);
        QFETCH(QString, esperado);
        Respondedor r;
        std::unique_ptr<JanelaCadastro> j(fazJanela(janela)(base->database()));
        j->show();
        QVERIFY(QTest::qWaitForWindowActive(j.get()));
        j->abreLinha(0);
        j->alterar();
        auto* edit = j->formulario()->findChild<QLineEdit*>(campo);
        QVERIFY(edit != nullptr && edit->isEnabled());
        // The field must start without any digits, showing only the mask's fixed characters, or
        // the click position would not matter.
        QVERIFY(!std::any_of(edit->text().begin(), edit->text().end(), [](QChar c) { return c.isDigit(); }));
        // Well to the right of the mask, as a click in the empty part of a wide field lands.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
        QVERIFY(edit->hasFocus());
        QTest::keyClicks(edit, digitos);
        // The digits fill the mask from its first position: for example 8532221111 becomes
        // (85)3222-1111 and 31122026 becomes 31/12/2026.
        QCOMPARE(edit->text(), esperado);
        j->cancelar();
    }
};

// Builds the application and runs every private slot of EdicaoTest, including each data row.
QTEST_MAIN(EdicaoTest)
#include "EdicaoTest.moc"
