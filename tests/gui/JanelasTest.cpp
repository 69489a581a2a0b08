// SPDX-License-Identifier: Proprietary
// The windows and functions that need no database: message boxes, edit-state switches, the modal
// backdrop, the folder picker, the wait window, help and external programs, the status list, the
// log tab, the main window's caption and the error handler.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <chrono>
#include <filesystem>

#include "config/Settings.h"
#include "db/Database.h"
#include "gui/AbaLog.h"
#include "gui/Aguarde.h"
#include "gui/Aplicacao.h"
#include "gui/Apoio.h"
#include "gui/Edicao.h"
#include "gui/ExibeModal.h"
#include "gui/JanelaGeracao.h"
#include "gui/JanelaPrincipal.h"
#include "gui/ListaStatus.h"
#include "gui/Mensagens.h"
#include "gui/Obras.h"
#include "gui/Programas.h"
#include "gui/SelecionaDiretorio.h"
#include "gui/Sessao.h"
#include "platform/Platform.h"
#include "support/Files.h"

namespace fs = std::filesystem;
using namespace simce;
using namespace simce::gui;
using teste::Respondedor;

// Receives the files the program hands to the system's viewer.
class Visualizador : public QObject {
    Q_OBJECT
  public:
    // Every URL handed to the viewer, in the order the calls arrived. init clears it before each
    // test, so a test sees only the files it opened itself.
    QList<QUrl> abertos;
    // Q_INVOKABLE because QDesktopServices::setUrlHandler takes the method by its name, "abre",
    // and calls it through the meta-object system; an ordinary member function would not be found
    // by that name.
    Q_INVOKABLE void abre(const QUrl& url) { abertos << url; }
};

// Each private slot is one test function that QTest::qExec runs in declaration order. init runs
// before each one; initTestCase and cleanupTestCase run once around the whole set. pasta_ and
// visualizador_ are shared by every test, so a test that creates files under raiz() removes them
// before it ends.
class JanelasTest : public QObject {
    Q_OBJECT

  private:
    // Scratch folder for the whole run, which is also made the program folder. It lives as long as
    // the test object and is removed with it.
    QTemporaryDir pasta_;
    // Registered by address as the handler for file URLs, so it must outlive that registration.
    Visualizador visualizador_;

    // std::filesystem view of the scratch folder, built from the UTF-8 conversion of the Qt path.
    fs::path raiz() const { return fs::path(pasta_.path().toStdString()); }

  private Q_SLOTS:
    // Runs once, before the first test function.
    void initTestCase() {
        teste::SilenciaPlataforma();
        // If the scratch folder could not be made, the run stops here, since almost every test
        // writes beneath it.
        QVERIFY(pasta_.isValid());
        // After this, QDesktopServices::openUrl with a local file calls visualizador_.abre instead
        // of starting the system's viewer, so tests can inspect what would have been opened.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &visualizador_, "abre");
    }

    // Unregistered before the test object and visualizador_ are destroyed, so Qt keeps no pointer
    // to a dead handler.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    // Runs before each test function.
    void init() {
        visualizador_.abertos.clear();
        // Points the program folder at the scratch folder. The tests below then place
        // Limpafor.exe, Vartel8.exe and Zunk.ini there to steer what the code finds.
        config::SetProgramFolder(raiz());
    }

    // ---- message boxes ----

    void caixaMensagemTomaOTituloDoTipo() {
        // As the checks below use it, the Respondedor records each message box shown while it
        // lives in vistas, with its caption, text and buttons, and answers it without waiting for
        // a user.
        Respondedor r;
        // Each message kind with the caption expected when no caption is passed.
        const struct {
            TipoMensagem tipo;
            const char* titulo;
        } casos[] = {{TipoMensagem::Aviso, "Atenção"},
                     {TipoMensagem::Erro, "Erro"},
                     {TipoMensagem::Informacao, "Informação"},
                     {TipoMensagem::Confirmacao, "Confirmação"},
                     {TipoMensagem::Outro, "TCM-CE [2012]"}};
        // No caption is passed, so the caption comes from the kind alone. TipoMensagem::Outro gets
        // the program's general caption.
        for (const auto& c : casos)
            CaixaMensagem(nullptr, QStringLiteral("texto"), c.tipo, QMessageBox::Ok);
        // Exactly one recorded box per call: five calls give five views.
        QCOMPARE(r.vistas.size(), std::size(casos));
        // Views are recorded in call order, so view i belongs to case i.
        for (std::size_t i = 0; i < std::size(casos); ++i)
            QCOMPARE(r.vistas[i].titulo, QString::fromUtf8(casos[i].titulo));
        // A caption given wins over the kind.
        CaixaMensagem(nullptr, QStringLiteral("texto"), TipoMensagem::Erro, QMessageBox::Ok,
                      QStringLiteral("Erro na Base de Dados"));
        // back() is the sixth box: the one given its own caption.
        QCOMPARE(r.vistas.back().titulo, QStringLiteral("Erro na Base de Dados"));
    }

    // The table shows the rule. A caption that is the word "Erro", in any letter case, alone or
    // followed by more words, gives the critical icon. "Errorista" does not, so it is not a plain
    // prefix test. A confirmation keeps its question icon even when captioned "Erro". Every other
    // case follows the kind.
    void caixaComTituloDeErroMostraOIconeDeErro() {
        const struct {
            TipoMensagem tipo;
            const char* titulo;
            QMessageBox::Icon icone;
        } casos[] = {
            {TipoMensagem::Informacao, "Erro", QMessageBox::Critical},
            {TipoMensagem::Aviso, "Erro", QMessageBox::Critical},
            {TipoMensagem::Informacao, "Erro na Base de Dados", QMessageBox::Critical},
            {TipoMensagem::Informacao, "ERRO", QMessageBox::Critical},
            {TipoMensagem::Informacao, "Atenção", QMessageBox::Information},
            {TipoMensagem::Aviso, "Atenção", QMessageBox::Warning},
            {TipoMensagem::Erro, "Atenção", QMessageBox::Critical},
            {TipoMensagem::Informacao, "Errorista", QMessageBox::Information},
            {TipoMensagem::Confirmacao, "Erro", QMessageBox::Question},
            {TipoMensagem::Informacao, "", QMessageBox::Information},
        };
        // The caption doubles as the failure text, so a failing row names itself.
        for (const auto& c : casos)
            QVERIFY2(IconeDaCaixa(c.tipo, QString::fromUtf8(c.titulo)) == c.icone, c.titulo);
        // The box built from a translated message whose caption a window changed to "Erro".
        Respondedor r;
        // Starts as NoIcon so that, if no modal box is ever seen, the comparison fails instead of
        // passing by chance.
        QMessageBox::Icon visto = QMessageBox::NoIcon;
        // MostraMensagem blocks in the box's own event loop, so only a timer that fires inside
        // that loop can look at the box while it is shown.
        QTimer espia;
        // Reads the icon of whatever modal widget is active at each tick; non-message-box widgets
        // fail the cast and are ignored.
        QObject::connect(&espia, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                visto = box->icon();
        });
        // A 1 ms interval, started before the call, so it ticks while the box is up.
        espia.start(1);
        // Requests the information icon, but the caption is "Erro". The critical icon expected
        // below shows that the caption rule from the table above wins here too.
        erros::UserMessage m{"Erro", "Erro ao Gravar o Registro!", erros::UserMessage::Icon::Information,
                             erros::UserMessage::Action::None};
        MostraMensagem(nullptr, m);
        // Stopped right away so it does not fire during later tests.
        espia.stop();
        QCOMPARE(r.vistas.size(), std::size_t(1));
        QCOMPARE(visto, QMessageBox::Critical);
    }

    void caixaMensagemRenomeiaBotoesEDevolveOClicado() {
        Respondedor r;
        // resposta chooses the answer for each recorded box; returning No acts like clicking the
        // second button.
        r.resposta = [](const teste::Vista&) { return QMessageBox::No; };
        // Arguments after the kind: the buttons, an empty caption, the replacement captions in
        // button order, and No as the default button.
        const auto clicado = CaixaMensagem(
            nullptr, QStringLiteral("Substituir?"), TipoMensagem::Confirmacao,
            QMessageBox::Yes | QMessageBox::No, {},
            {QStringLiteral("Substituir o arquivo existente"), QStringLiteral("Manter")}, QMessageBox::No);
        // The result is the standard button, not its caption.
        QCOMPARE(clicado, QMessageBox::No);
        // "Substituir o arquivo existente" has 30 characters. Its first 20 are "Substituir" (10),
        // a space, "o", a space and "arquivo" (7), which is what contains() looks for below.
        QCOMPARE(r.vistas.size(), std::size_t(1));
        // Captions in the box's order (Yes, then No), cut to 20 characters.
        QVERIFY2(r.vistas[0].botoes.contains(QStringLiteral("Substituir o arquivo")),
                 qPrintable(r.vistas[0].botoes.join(',')));
        // "Manter" is 6 characters, under the limit, so it is kept whole.
        QVERIFY(r.vistas[0].botoes.contains(QStringLiteral("Manter")));
    }

    // The standard captions come out in Portuguese only because main loads the translations before
    // the tests run.
    void botoesPadraoEmPortugues() {
        Respondedor r;
        CaixaMensagem(nullptr, QStringLiteral("?"), TipoMensagem::Confirmacao,
                      QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(r.vistas.size(), std::size_t(1));
        // On failure, the message lists every caption, comma-separated.
        QVERIFY2(r.vistas[0].botoes.contains(QStringLiteral("Cancelar")),
                 qPrintable(r.vistas[0].botoes.join(',')));
    }

    // Relies on carregaTraducoes in main having installed the translators and made Portuguese the
    // default locale. Run without that step, these checks fail.
    void dialogosDoQtEmPortugues() {
        // The file dialog's file types and the dates of Qt's dialogs.
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("Pasta"));
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Drive"),
                 QStringLiteral("Unidade"));
        // QLocale() with no argument is the default locale that the application set.
        QCOMPARE(QLocale().language(), QLocale::Portuguese);
        // Lower-casing and keeping three letters accepts the short month name whether or not it
        // has a capital or a trailing dot.
        QCOMPARE(QLocale().monthName(12, QLocale::ShortFormat).toLower().left(3), QStringLiteral("dez"));
        // Texts of no dialog are left alone.
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Sair"), QStringLiteral("Sair"));
    }

    // A lone \r and a \r\n pair each become one \n, so the pair does not give an empty line: three
    // lines, not four.
    void textoDaTelaQuebraLinhasNoRetorno() { QCOMPARE(TextoDaTela("a\rb\r\nc"), QStringLiteral("a\nb\nc")); }

    // ---- edit state ----

    void habilitaEBloqueiaEdicaoPeloTag() {
        // The parent of every widget below; they are all deleted with it at the end of the test.
        QWidget janela;
        auto* layout = new QVBoxLayout(&janela);
        // Sets the "tag" property only when tag is non-zero, so 0 means the widget has no tag at
        // all. A given property name is set to "X". The cases below call widgets with "campo"
        // data-bound, and the one with "lookup" a lookup.
        auto cria = [&](QWidget* w, int tag, const char* propriedade = nullptr) {
            if (tag) w->setProperty("tag", tag);
            if (propriedade) w->setProperty(propriedade, QStringLiteral("X"));
            layout->addWidget(w);
            return w;
        };
        QWidget* vinculado = cria(new QLineEdit, 0, "campo");
        QWidget* vinculado55 = cria(new QLineEdit, kTagEdicao, "campo");
        QWidget* vinculado66 = cria(new QLineEdit, kTagNuncaEditavel, "campo");
        QWidget* simples = cria(new QLineEdit, 0);
        // An input mask; the cases treat masked edits like plain ones.
        auto* mascarado = new QLineEdit;
        mascarado->setInputMask(QStringLiteral("999.999.999-99"));
        cria(mascarado, 0);
        // Masked and tagged never-editable. The editing table still expects it enabled and white,
        // unlike the unmasked data-bound edit with the same tag.
        auto* mascarado66 = new QLineEdit;
        mascarado66->setInputMask(QStringLiteral("99"));
        cria(mascarado66, kTagNuncaEditavel);
        QWidget* memo = cria(new QPlainTextEdit, 0);
        QWidget* combo55 = cria(new QComboBox, kTagEdicao, "campo");
        QWidget* combo = cria(new QComboBox, 0, "campo");
        QWidget* lookup = cria(new QComboBox, 0, "lookup");
        QWidget* data = cria(new QDateEdit, 0);
        QWidget* check = cria(new QCheckBox, 0);
        // A group box with a radio button inside is what the cases call the radio group.
        auto* radio = new QGroupBox;
        // Parented to the group box, which owns and deletes it.
        new QRadioButton(radio);
        cria(radio, 0);
        QWidget* grade = cria(new QTableView, 0);
        // The navigation tag: in both states this grid keeps its own background colour.
        QWidget* grade99 = cria(new QTableView, kTagNavegacao);
        QWidget* botao = cria(new QPushButton, 0);
        QWidget* botao55 = cria(new QPushButton, kTagEdicao);
        QWidget* botao66 = cria(new QPushButton, kTagNuncaEditavel);
        QWidget* rapido = cria(new QToolButton, 0);
        QWidget* rapido99 = cria(new QToolButton, kTagNavegacao);

        const QColor branco = Qt::white;
        // The Base palette role is the background the edit-state functions are checked against.
        auto fundo = [](QWidget* w) { return w->palette().color(QPalette::Base); };
        struct Caso {
            const char* nome;
            QWidget* w;
            bool editando, habilitado;
            QColor cor;  // invalid: not checked
        };
        // Applied to the whole window: each descendant is handled by its kind, its tag and its
        // properties.
        HabilitaEdicao(&janela);
        // In edit mode: plain inputs are enabled and white. Data-bound inputs tagged kTagEdicao or
        // kTagNuncaEditavel are disabled and grey. Grids and untagged buttons are disabled.
        // Buttons tagged kTagEdicao, and the navigation-tagged tool button, are enabled.
        const Caso editando[] = {
            {"data-bound edit", vinculado, true, true, branco},
            {"data-bound edit 55", vinculado55, true, false, kCinzaEdicao},
            {"data-bound edit 66", vinculado66, true, false, kCinzaEdicao},
            {"plain edit", simples, true, true, branco},
            {"masked edit", mascarado, true, true, branco},
            {"masked edit 66 stays editable", mascarado66, true, true, branco},
            {"memo", memo, true, true, branco},
            {"lookup", lookup, true, true, branco},
            {"date edit", data, true, true, branco},
            {"check box", check, true, true, {}},
            {"radio group", radio, true, true, {}},
            {"grid", grade, true, false, kCinzaEdicao},
            {"navigation grid", grade99, true, false, kFundoGradeNavegacao},
            {"button", botao, true, false, {}},
            {"save button", botao55, true, true, {}},
            {"never button", botao66, true, false, {}},
            {"speed button", rapido, true, false, {}},
            {"navigation speed button", rapido99, true, true, {}},
        };
        // Enabled state is checked for every case; the background only where a colour is given.
        for (const Caso& c : editando) {
            QVERIFY2(c.w->isEnabled() == c.habilitado, c.nome);
            if (c.cor.isValid()) QVERIFY2(fundo(c.w) == c.cor, c.nome);
        }
        // Editing leaves data-bound combo boxes as they were.
        QVERIFY(combo->isEnabled());

        // The reverse state. Inputs are disabled and grey; grids and untagged buttons are enabled
        // again. Anything tagged kTagEdicao flips the other way: the edit and combo are enabled
        // and white, the button is disabled. The button tagged kTagNuncaEditavel is disabled in
        // both states.
        BloqueiaEdicao(&janela);
        const Caso navegando[] = {
            {"data-bound edit", vinculado, false, false, kCinzaEdicao},
            {"data-bound edit 55", vinculado55, false, true, branco},
            {"plain edit", simples, false, false, kCinzaEdicao},
            {"masked edit", mascarado, false, false, kCinzaEdicao},
            {"memo", memo, false, false, kCinzaEdicao},
            {"data-bound combo", combo, false, false, kCinzaEdicao},
            {"data-bound combo 55", combo55, false, true, branco},
            {"lookup", lookup, false, false, kCinzaEdicao},
            {"date edit", data, false, false, kCinzaEdicao},
            {"check box", check, false, false, {}},
            {"radio group", radio, false, false, {}},
            {"grid", grade, false, true, branco},
            {"navigation grid", grade99, false, true, kFundoGradeNavegacao},
            {"button", botao, false, true, {}},
            {"save button", botao55, false, false, {}},
            {"never button", botao66, false, false, {}},
            {"speed button", rapido, false, true, {}},
        };
        for (const Caso& c : navegando) {
            QVERIFY2(c.w->isEnabled() == c.habilitado, c.nome);
            if (c.cor.isValid()) QVERIFY2(fundo(c.w) == c.cor, c.nome);
        }
    }

    // ---- modal backdrop ----

    void exibeModalDevolveOResultadoEDeixaAJanelaAoChamador() {
        // Made on the heap so a QPointer can tell whether ExibeModal deletes it.
        auto* janela = new QDialog;
        janela->setProperty("tag", 7);
        // The timer's context is the dialog, so the timer is dropped if the dialog dies first. 200
        // ms lets the window appear, and done(0) then ends ExibeModal's wait with result 0.
        QTimer::singleShot(200, janela, [janela] { janela->done(0); });
        // Becomes null if the dialog is destroyed.
        QPointer<QDialog> guarda(janela);
        // ExibeModal returns the value passed to done().
        QCOMPARE(ExibeModal(janela), 0);
        // A cancelled window is not freed by the backdrop: the caller still owns it.
        QVERIFY(!guarda.isNull());
        // The caller still owns it, so the caller deletes it.
        delete janela;
        QDialog outra;
        QTimer::singleShot(200, &outra, [&outra] { outra.done(3); });
        // Same thing with a stack dialog and a non-zero result.
        QCOMPARE(ExibeModal(&outra), 3);
        // After both calls have returned, no backdrop is still counted, so each call released its
        // own.
        QCOMPARE(NiveisDeFundoEmUso(), 0);
    }

    void exibeModalRecusaOSextoNivel() {
        // Stays -1 unless the sixth call returns.
        int sexto = -1;
        bool sextoApareceu = false;
        int maiorNivel = 0;
        // Opens a level-n window. Its timer opens level n+1 from inside level n's modal loop, so
        // at level 5 five windows and their backdrops are all open at once.
        std::function<int(int)> abre = [&](int nivel) {
            QDialog janela;
            janela.setWindowTitle(QStringLiteral("nível %1").arg(nivel));
            // The timer dies with its window, and nivel is captured by value, so each level acts
            // on its own number.
            QTimer::singleShot(150, &janela, [&, nivel] {
                // Highest number of backdrops seen in use at the same time.
                maiorNivel = std::max(maiorNivel, NiveisDeFundoEmUso());
                if (nivel < 5) {
                    abre(nivel + 1);
                } else {
                    // At level 5, tries to open a sixth window.
                    QDialog sextaJanela;
                    // Would mark the sixth window as shown and close it with 1, but only if
                    // ExibeModal ran its loop. The expected results (sexto 0, sextoApareceu false)
                    // mean the sixth call returns 0 without showing it, and the timer dies with
                    // sextaJanela.
                    QTimer::singleShot(0, &sextaJanela, [&] {
                        sextoApareceu = true;
                        sextaJanela.done(1);
                    });
                    sexto = ExibeModal(&sextaJanela);
                }
                // Each level closes itself with 10 + its level only after the deeper call has
                // returned, so level 1 returns 11.
                janela.done(10 + nivel);
            });
            return ExibeModal(&janela);
        };
        QCOMPARE(abre(1), 11);
        // Five, not six: the refused sixth window never took a backdrop.
        QCOMPARE(maiorNivel, 5);
        QCOMPARE(sexto, 0);
        QVERIFY(!sextoApareceu);
        QCOMPARE(NiveisDeFundoEmUso(), 0);
    }

    void exibeModalPoeAJanelaSobreOFundo() {
        // The window manager stacks a window above the one it is transient for: the window is
        // transient for the backdrop, and the backdrop for the window's own top-level window.
        QWidget principal;
        // Shown so that it has a native window for the backdrop and dialog to stack on.
        principal.show();
        QDialog janela(&principal);
        QWindow* transitoria = nullptr;
        QWindow* doFundo = nullptr;
        QWidget* paiDoFundo = nullptr;
        bool modal = false;
        // Inspects the windows after 300 ms, while ExibeModal is still waiting.
        QTimer::singleShot(300, &janela, [&] {
            // The dialog, not the backdrop, must be the active modal widget, or input would go to
            // the backdrop.
            modal = QApplication::activeModalWidget() == &janela;
            // windowHandle() is null until a native window exists, hence the guard.
            transitoria = janela.windowHandle() ? janela.windowHandle()->transientParent() : nullptr;
            // The backdrop is looked for only among principal's children, so it is found only if
            // ExibeModal parented it to the dialog's top-level window.
            if (auto* fundo = principal.findChild<Fundo*>()) {
                doFundo = fundo->windowHandle();
                paiDoFundo = fundo->parentWidget();
            }
            janela.done(1);
        });
        QCOMPARE(ExibeModal(&janela), 1);
        QVERIFY(modal);
        QVERIFY(doFundo);
        // The dialog's window is transient for the backdrop's window, which keeps the dialog
        // stacked above it.
        QCOMPARE(transitoria, doFundo);
        QCOMPARE(paiDoFundo, &principal);
        // A window without a parent is above its backdrop all the same.
        QDialog solta;
        QTimer::singleShot(300, &solta, [&] {
            transitoria = solta.windowHandle() ? solta.windowHandle()->transientParent() : nullptr;
            solta.done(2);
        });
        QCOMPARE(ExibeModal(&solta), 2);
        // Only checks that some transient parent was set, since there is no top-level window to
        // compare against.
        QVERIFY(transitoria);
    }

    // ---- folder picker ----

    void caminhoMostradoTerminaComSeparador() {
        // A path that does not end in a separator gets "/" added; one that already ends in "/" or
        // "\\" is returned unchanged. An empty path is shown as "\\" alone.
        QCOMPARE(CaminhoMostrado(QString()), QStringLiteral("\\"));
        QCOMPARE(CaminhoMostrado(QStringLiteral("/tmp")), QStringLiteral("/tmp/"));
        QCOMPARE(CaminhoMostrado(QStringLiteral("/tmp/")), QStringLiteral("/tmp/"));
        QCOMPARE(CaminhoMostrado(QStringLiteral("C:\\SIM\\")), QStringLiteral("C:\\SIM\\"));
    }

    void seletorRecusaABarraEPastasInexistentes() {
        Respondedor r;
        SelecionaDiretorio seletor;
        seletor.show();
        // Two invalid choices in turn: the empty path, and a folder under raiz() that does not
        // exist.
        for (const QString& pasta : {QString(), QString::fromStdString((raiz() / "nao-existe").string())}) {
            // Cleared each round, so a size of 1 means one box per click.
            r.vistas.clear();
            seletor.mostraCaminho(pasta);
            QTest::mouseClick(seletor.botaoSelecionar(), Qt::LeftButton);
            QCOMPARE(r.vistas.size(), std::size_t(1));
            QCOMPARE(r.vistas[0].texto, QString::fromUtf8(kDiretorioInvalido));
            // The picker stays open, and nothing is selected after a refused choice.
            QVERIFY(seletor.isVisible());
            QVERIFY(seletor.diretorioSelecionado().isEmpty());
        }
        // The missing folder is still displayed with "/" added: showing a path does not check that
        // it exists, only selecting does.
        QCOMPARE(seletor.caminho(), QString::fromStdString((raiz() / "nao-existe").string()) + "/");
        seletor.mostraCaminho(QString());
        // The empty path is displayed as "\\", the same as CaminhoMostrado gives for it.
        QCOMPARE(seletor.caminho(), QStringLiteral("\\"));
    }

    void seletorDevolveAPastaEscolhidaESairLimpa() {
        SelecionaDiretorio seletor;
        seletor.show();
        seletor.mostraCaminho(pasta_.path());
        // An existing folder is accepted: the dialog closes with Accepted.
        QTest::mouseClick(seletor.botaoSelecionar(), Qt::LeftButton);
        QCOMPARE(seletor.result(), int(QDialog::Accepted));
        // The chosen folder comes back with the trailing separator, as it is displayed.
        QCOMPARE(seletor.diretorioSelecionado(), pasta_.path() + "/");
        // Reopened to check that Sair also clears an earlier selection.
        seletor.show();
        QTest::mouseClick(seletor.botaoSair(), Qt::LeftButton);
        QCOMPARE(seletor.result(), int(QDialog::Rejected));
        QVERIFY(seletor.diretorioSelecionado().isEmpty());
    }

    void seletorCriaEApagaPastas() {
        Respondedor r;
        SelecionaDiretorio seletor;
        seletor.show();
        seletor.mostraCaminho(pasta_.path());
        // The text the Respondedor types into the name prompt.
        r.entrada = QStringLiteral("Remessa");
        // The folder is created under the one displayed.
        QTest::mouseClick(seletor.botaoNovaPasta(), Qt::LeftButton);
        QVERIFY(fs::is_directory(raiz() / "Remessa"));
        QCOMPARE(r.vistas.back().titulo, QStringLiteral("Nova Pasta"));
        QCOMPARE(r.vistas.back().texto, QStringLiteral("Digite o Nome:"));
        // The new folder is shown; a second one of the same name is refused.
        QCOMPARE(seletor.caminho(), QString::fromStdString((raiz() / "Remessa").string()) + "/");
        // Back to the parent, so the same name is asked for again and refused.
        seletor.mostraCaminho(pasta_.path());
        QTest::mouseClick(seletor.botaoNovaPasta(), Qt::LeftButton);
        QCOMPARE(r.vistas.back().texto, QStringLiteral("Diretório Já Existe!"));

        // Deleting asks first; "No" keeps the folder.
        seletor.mostraCaminho(QString::fromStdString((raiz() / "Remessa").string()));
        // Answers No only to the confirmation; any other box gets Ok.
        r.resposta = [](const teste::Vista& v) {
            return v.titulo == QStringLiteral("Confirmação") ? QMessageBox::No : QMessageBox::Ok;
        };
        QTest::mouseClick(seletor.botaoDeletarPasta(), Qt::LeftButton);
        // Refusing the confirmation leaves the folder in place.
        QVERIFY(fs::is_directory(raiz() / "Remessa"));
        // A folder with a file is not removed, and the user is told.
        test::WriteFile(raiz() / "Remessa" / "GE202601.BAS", "x");
        // Back to the default answer, which, as the steps below show, lets deletion go ahead.
        r.resposta = nullptr;
        // The folder holds a file, so it is not removed, and a box explains why.
        QTest::mouseClick(seletor.botaoDeletarPasta(), Qt::LeftButton);
        QVERIFY(fs::is_directory(raiz() / "Remessa"));
        QVERIFY(r.vistas.back().texto.startsWith(QStringLiteral("Não foi possível excluir")));
        // Once the folder is empty, the same click removes it.
        fs::remove(raiz() / "Remessa" / "GE202601.BAS");
        QTest::mouseClick(seletor.botaoDeletarPasta(), Qt::LeftButton);
        QVERIFY(!fs::exists(raiz() / "Remessa"));
        // A folder that is gone cannot be deleted.
        seletor.mostraCaminho(QString::fromStdString((raiz() / "Remessa").string()));
        // The folder shown no longer exists, so deleting it gives the invalid-folder message.
        QTest::mouseClick(seletor.botaoDeletarPasta(), Qt::LeftButton);
        QCOMPARE(r.vistas.back().texto, QString::fromUtf8(kDiretorioInvalido));
    }

    // ---- wait window ----

    void aguardeMostraABarraSoComMaximoDiferenteDeUm() {
        // A new wait window shows its default text with no progress bar.
        Aguarde aguarde;
        QCOMPARE(aguarde.texto(), QStringLiteral("Aguarde..."));
        QVERIFY(!aguarde.barraVisivel());
        // A maximum of 40 shows the bar.
        aguarde.setMaximo(40);
        QVERIFY(aguarde.barraVisivel());
        // The bar follows the latest maximum: going back to 1 hides it again.
        aguarde.setMaximo(1);
        QVERIFY(!aguarde.barraVisivel());
    }

    // ---- help and external programs ----

    void ajudaAusenteDizOndeProcurou() {
        Respondedor r;
        // raiz() has no help folder above it, so nothing is found.
        AbreAjuda(nullptr, QString::fromUtf8(kTopicoInicial), raiz());
        QCOMPARE(r.vistas.size(), std::size_t(1));
        QCOMPARE(r.vistas[0].titulo, QStringLiteral("Arquivo de Ajuda"));
        QVERIFY2(r.vistas[0].texto.startsWith(QStringLiteral("A ajuda do sistema não foi encontrada")),
                 qPrintable(r.vistas[0].texto));
        // The message names the folder the search started from.
        QVERIFY(r.vistas[0].texto.contains(QString::fromStdString(raiz().string())));
        // Nothing was handed to the viewer.
        QVERIFY(visualizador_.abertos.isEmpty());
    }

    void ajudaInstaladaAbreAPaginaDoTopicoNoNavegador() {
        // An installation: bin/ and share/simce/ajuda/ under one prefix.
        const fs::path prefixo = raiz() / "instalacao";
        fs::create_directories(prefixo / "bin");
        fs::create_directories(prefixo / "share" / "simce" / "ajuda");
        test::WriteFile(prefixo / "share" / "simce" / "ajuda" / "index.html", "<html></html>");
        test::WriteFile(prefixo / "share" / "simce" / "ajuda" / "gestores.html", "<html></html>");
        // From <prefix>/bin the help is found in <prefix>/share/simce/ajuda.
        QCOMPARE(PastaDaAjuda(prefixo / "bin"), prefixo / "share" / "simce" / "ajuda");
        // When no help folder is found, an empty path comes back.
        QCOMPARE(PastaDaAjuda(raiz() / "nada"), fs::path());
        Respondedor r;
        // Topics and the page each one must open. The empty topic, and a topic without a page of
        // its own, both fall back to index.html.
        const struct {
            const char* topico;
            const char* pagina;
        } casos[] = {{"::/IDH_Topic1990.htm", "gestores.html"},
                     {"::/TCM_CE_SIM_PG1.htm", "index.html"},
                     {"", "index.html"},
                     // A topic whose page is missing opens the first page.
                     {"::/IDH_Topic2000.htm", "index.html"}};
        // Exactly one URL per call, each a local file inside the help folder.
        for (const auto& c : casos) {
            visualizador_.abertos.clear();
            AbreAjuda(nullptr, QString::fromUtf8(c.topico), prefixo / "bin");
            QCOMPARE(visualizador_.abertos.size(), 1);
            QCOMPARE(visualizador_.abertos[0].toLocalFile(),
                     QString::fromStdString((prefixo / "share" / "simce" / "ajuda" / c.pagina).string()));
        }
        // No box was shown in any case; on failure, textos() lists what was.
        QVERIFY2(r.vistas.empty(), qPrintable(r.textos()));
    }

    void ajudaDoProgramaTemUmaPaginaPorTopico() {
        // The help laid out by the build, found from this program's folder as the installed one is.
        const fs::path pasta = PastaDaAjuda(platform::executableFolder());
        // Found from the test program's own folder, the same way as for an installation.
        QVERIFY2(!pasta.empty(), "no share/simce/ajuda above the test program");
        // Each topic the program uses must map, through PaginaDoTopico, to a file in the help
        // folder.
        for (const char* topico : {"::/TCM_CE_SIM_PG1.htm", "::/IDH_Topic1980.htm", "::/IDH_Topic1990.htm",
                                   "::/IDH_Topic2000.htm", "::/IDH_Topic2010.htm", "::/IDH_Topic2020.htm",
                                   "::/IDH_Topic2050.htm", "::/IDH_Topic2150.htm", "::/IDH_Topic2170.htm"}) {
            const fs::path pagina = pasta / PaginaDoTopico(QString::fromUtf8(topico));
            QVERIFY2(fs::is_regular_file(pagina), topico);
        }
        // Every page links only to pages and images that are there.
        const QRegularExpression ligacao(QStringLiteral("(?:href|src)=\"([^\"#:]+)\""));
        int paginas = 0;
        // Only the folder's top level is scanned, and only .html files are counted and checked.
        for (const auto& entrada : fs::directory_iterator(pasta)) {
            if (entrada.path().extension() != ".html") continue;
            ++paginas;
            QFile arquivo(QString::fromStdString(entrada.path().string()));
            QVERIFY(arquivo.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(arquivo.readAll());
            for (auto m = ligacao.globalMatch(html); m.hasNext();) {
                const QString alvo = m.next().captured(1);
                // Each target is resolved relative to the help folder; a failure prints the page
                // and the target.
                QVERIFY2(
                    fs::exists(pasta / alvo.toStdString()),
                    qPrintable(QString::fromStdString(entrada.path().filename().string()) + " -> " + alvo));
            }
        }
        // The windows' pages and one page per family of findings.
        QVERIFY2(paginas >= 25, qPrintable(QString::number(paginas)));
        QVERIFY(fs::is_regular_file(pasta / "achados-dcd.html"));
    }

    void acertaCadastrosSemOProgramaDizOndeObter() {
        Respondedor r;
        // Limpafor.exe is not in the program folder, so one warning box is shown.
        AcertaCadastros(nullptr);
        QCOMPARE(r.vistas.size(), std::size_t(1));
        QCOMPARE(r.vistas[0].titulo, QStringLiteral("Atenção"));
        QVERIFY(r.vistas[0].texto.startsWith(
            QStringLiteral("O arquivo Necessário para Execução do Programa não foi Localizado\" "
                           "!\n\nArquivo: \"Limpafor.exe\"\n")));
    }

    void acertaCadastrosIniciaOProgramaDaPasta() {
        // A program that leaves a mark of its start in the folder.
        const fs::path programa = raiz() / "Limpafor.exe";
        const fs::path marca = raiz() / "limpafor-iniciado";
        // A shell script, so this test needs a system with /bin/sh. It writes the marker file when
        // it starts.
        test::WriteFile(programa, "#!/bin/sh\necho ok > '" + marca.string() + "'\n");
        // owner_all replaces the permissions: the owner can read, write and run it.
        fs::permissions(programa, fs::perms::owner_all);
        Respondedor r;
        // The program is started without waiting for it, so the marker is polled for up to 5000
        // ms.
        AcertaCadastros(nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(fs::exists(marca), 5000);
        QVERIFY2(r.vistas.empty(), qPrintable(r.textos()));
        // A file of that name that cannot run gives the failure message.
        fs::permissions(programa, fs::perms::owner_read | fs::perms::owner_write);
        // The file no longer has execute permission, so starting it fails and the failure box is
        // shown.
        AcertaCadastros(nullptr);
        // The earlier call showed no box, so this one box is the failure message.
        QCOMPARE(r.vistas.size(), std::size_t(1));
        QVERIFY(r.vistas[0].texto.startsWith(
            QStringLiteral("Houve Algum Problema Com o \"Acerta Cadastros Duplicados\" !")));
        // Removed because the scratch folder is shared with later tests.
        fs::remove(programa);
        fs::remove(marca);
    }

    // From the cases: --home takes its value either as the next argument or after "=", in any
    // position. The second plain argument after the program name becomes the user. --home with no
    // value is an error, and so is an option not in the list.
    void opcoesDaLinhaDeComando() {
        const struct {
            QStringList args;
            QString home, usuario;
            bool erro;
        } casos[] = {
            {{"simce-gui", "--home", "/casa", "P1", "JOAO"}, "/casa", "JOAO", false},
            {{"simce-gui", "P1", "MARIA", "--home=/outra"}, "/outra", "MARIA", false},
            {{"simce-gui", "P1"}, "", "", false},
            {{"simce-gui"}, "", "", false},
            {{"simce-gui", "--home"}, "", "", true},
            {{"simce-gui", "--usuario", "X"}, "", "", true},
        };
        for (const auto& c : casos) {
            const OpcoesDoPrograma o = LeOpcoes(c.args);
            // Only whether an error is present is compared; its text is not.
            QCOMPARE(o.erro.has_value(), c.erro);
            // After an error, home and usuario are not checked.
            if (c.erro) continue;
            QCOMPARE(o.home, c.home);
            QCOMPARE(o.usuario, c.usuario);
        }
    }

    // The start-up box says why the database could not be opened: "não encontrada" only when the
    // file is missing.
    void semBaseDeDadosOInicioAvisaEPara() {
        // The ini file in the program folder gives a year and a database folder inside raiz(),
        // with CRLF line ends. The database path below is built from those two values.
        test::WriteFile(raiz() / "Zunk.ini",
                        "[ZUNK]\r\nAno=2026\r\nCaminho_Base_Dados=" + (raiz() / "dados").string() + "/\r\n");
        const fs::path base = raiz() / "dados" / "ARQ2026" / "ZUNK2026.FDB";
        const struct {
            const char* nome;
            std::string conteudo;  // of the database file; empty: no file
            QString texto;
        } casos[] = {
            {"no file", "",
             QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.")},
            {"not a database", std::string(8192, 'x'),
             QStringLiteral("O arquivo da Base de Dados do sistema não é uma base de dados válida. O Sistema "
                            "será finalizado.")},
        };
        // Each case starts from an empty data folder, so the first case has no file at all.
        for (const auto& c : casos) {
            fs::remove_all(raiz() / "dados");
            if (!c.conteudo.empty()) {
                fs::create_directories(base.parent_path());
                // 8192 bytes of 'x': a file that exists but is not a database.
                test::WriteFile(base, c.conteudo);
            }
            // A fresh Respondedor per case, so each case's box is view 0.
            Respondedor r;
            Sessao sessao(raiz(), "JOAO");
            // The start-up connection fails, the session stays unconnected, and exactly one box
            // explains why.
            QVERIFY2(!ConectaNoInicio(sessao), c.nome);
            QVERIFY2(!sessao.conectada(), c.nome);
            QCOMPARE(r.vistas.size(), std::size_t(1));
            QCOMPARE(r.vistas[0].titulo, QStringLiteral("Erro na Base de Dados"));
            QVERIFY2(r.vistas[0].texto.startsWith(c.texto), qPrintable(r.vistas[0].texto));
        }
        // Removed because the scratch folder is shared with later tests.
        fs::remove_all(raiz() / "dados");
        fs::remove(raiz() / "Zunk.ini");
    }

    // ---- main window caption ----

    void tituloDaJanelaPrincipal() {
        // The program file whose modification time goes into the caption.
        const fs::path programa = raiz() / "simce-gui";
        test::WriteFile(programa, "x");
        // Without Vartel8.exe in the folder, the caption is only the fixed institution name.
        QCOMPARE(TituloDaJanelaPrincipal(raiz(), programa, QStringLiteral("1.2.3.4")),
                 QStringLiteral("Tribunal de Contas dos Municípios do Estado do Ceará"));
        // With Vartel8.exe present, the caption becomes the module line, with the program file's
        // time and the version passed in.
        test::WriteFile(raiz() / "Vartel8.exe", "x");
        // A fixed modification time, so the caption's "dd/MM/yyyy hh:mm:ss" text is known in
        // advance.
        const QDateTime quando(QDate(2026, 3, 9), QTime(14, 5, 7));
        QFile arquivo(QString::fromStdString(programa.string()));
        // The file must be open for setFileTime to change its time.
        QVERIFY(arquivo.open(QIODevice::ReadWrite));
        QVERIFY(arquivo.setFileTime(quando, QFileDevice::FileModificationTime));
        arquivo.close();
        QCOMPARE(TituloDaJanelaPrincipal(raiz(), programa, QStringLiteral("1.2.3.4")),
                 QStringLiteral(
                     "ZUNK 8.0 - MODULO TCM-CE - Atualizado dia 09/03/2026 14:05:07   Versão : 1.2.3.4"));
        // Removed so later tests see the plain caption case again.
        fs::remove(raiz() / "Vartel8.exe");
    }

    // ---- status list ----

    void listaStatusRepartELarguraEAlternaCores() {
        // With one argument, 360 is taken as the fixed columns' total: (1000 - 360) / 2 - 10 =
        // 310.
        QCOMPARE(LarguraColunaLivre(1000), 310);  // (1000 - 360) / 2 - 10
        QCOMPARE(LarguraColunaLivre(1001), 311);  // 320.5 rounds to 321
        // Even rows get the first colour, odd rows the second; row 1 is checked below.
        QCOMPARE(ListaStatus::CorDaLinha(0), QColor(255, 255, 236));
        QCOMPARE(ListaStatus::CorDaLinha(1), QColor(210, 230, 210));
        ListaStatus lista;
        lista.resize(1000, 300);
        lista.show();
        // Column 0 has a floor of 120.
        QVERIFY(lista.columnWidth(0) >= 120);
        // The fixed total in the live list: column 0's actual width plus 70, 85 and 85.
        const int fixas = lista.columnWidth(0) + 70 + 85 + 85;
        // QTRY because the widths are applied after the resize and show have been processed.
        // Columns 1 and 5 share what the viewport has left.
        QTRY_COMPARE(lista.columnWidth(1), LarguraColunaLivre(lista.viewport()->width(), fixas));
        QCOMPARE(lista.columnWidth(5), lista.columnWidth(1));
        QCOMPARE(lista.columnWidth(2), 70);
        QCOMPARE(lista.columnWidth(3), 85);
        QCOMPARE(lista.columnWidth(4), 85);
        // (1000 - 380) / 2 - 10 = 300.
        QCOMPARE(LarguraColunaLivre(1000, 380), 300);
        // Fields in order: file name, description, line count, date, size, path, status.
        engine::StatusRow a{"GE202601.BAS", "101-GESTORES", "", "", "", "", engine::FileStatus::Preenchendo};
        lista.defineLinha(0, a);
        a.lines = "12";
        a.status = engine::FileStatus::Sucesso;
        // Setting row 0 again updates that row in place: the list still has two rows, and row 0
        // shows the new count.
        lista.defineLinha(0, a);
        lista.defineLinha(1,
                          {"OR202601.BAS", "103-ÓRGÃOS", "-", "", "", "", engine::FileStatus::SemInformacao});
        QCOMPARE(lista.topLevelItemCount(), 2);
        QCOMPARE(lista.topLevelItem(0)->text(2), QStringLiteral("12"));
        // Row 1's background is the odd-row colour.
        QCOMPARE(lista.topLevelItem(1)->background(0).color(), QColor(210, 230, 210));
    }

    void duploCliqueNaListaAbreOArquivo() {
        const fs::path arquivo = raiz() / "GE202601.BAS";
        // The file exists, so the row can be opened.
        test::WriteFile(arquivo, "\"101\",\"057\"\r\n");
        engine::StatusRow linha{"GE202601.BAS",
                                "101-GESTORES",
                                "1",
                                "05/02/2026",
                                "0,01 Kb",
                                arquivo.string(),
                                engine::FileStatus::Sucesso};
        Respondedor r;
        // Without an editor: the message.
        QCOMPARE(AbreArquivoDaLista(nullptr, linha, "  "), AberturaDeArquivo::SemEditor);
        QCOMPARE(r.vistas.size(), std::size_t(1));
        QCOMPARE(r.vistas[0].texto, TextoDaTela(kEditorNaoDefinido));
        // An editor that is an executable program gets the file as its one argument.
        const fs::path editor = raiz() / "editor com espaço";
        const fs::path marca = raiz() / "editor-abriu";
        // The script writes "$#:$1", the argument count and the first argument. So "1:<path>"
        // proves the file was passed as one argument, even though the editor's own path has
        // spaces.
        test::WriteFile(editor, "#!/bin/sh\nprintf '%s' \"$#:$1\" > '" + marca.string() + "'\n");
        fs::permissions(editor, fs::perms::owner_all);
        QCOMPARE(AbreArquivoDaLista(nullptr, linha, editor.string()), AberturaDeArquivo::Editor);
        // Waits for a non-empty marker: the file can exist before the script has written to it.
        QTRY_VERIFY_WITH_TIMEOUT(fs::exists(marca) && fs::file_size(marca) > 0, 5000);
        QCOMPARE(QString::fromStdString(test::ReadFile(marca)),
                 QString::fromStdString("1:" + arquivo.string()));
        // An editor setting that is not a program: the system's viewer opens the file.
        test::WriteFile(raiz() / "notas.txt", "x");
        // An existing file that cannot be run: the list's file, not notas.txt, goes to the
        // system's viewer, which here is visualizador_.
        QCOMPARE(AbreArquivoDaLista(nullptr, linha, (raiz() / "notas.txt").string()),
                 AberturaDeArquivo::Visualizador);
        QCOMPARE(visualizador_.abertos.size(), 1);
        QCOMPARE(visualizador_.abertos[0].toLocalFile(), QString::fromStdString(arquivo.string()));
        // A row without a file, or a file that is gone, does nothing.
        linha.status = engine::FileStatus::SemInformacao;
        // A row with no information opens nothing, even with a working editor and an existing
        // file.
        QCOMPARE(AbreArquivoDaLista(nullptr, linha, editor.string()), AberturaDeArquivo::Nada);
        linha.status = engine::FileStatus::Sucesso;
        fs::remove(arquivo);
        // A file that has been removed also opens nothing.
        QCOMPARE(AbreArquivoDaLista(nullptr, linha, editor.string()), AberturaDeArquivo::Nada);
        // Still one box: none of the later calls showed a message.
        QCOMPARE(r.vistas.size(), std::size_t(1));
    }

    // ---- log tab ----

    void abaLogFiltraPorStatusEArquivo() {
        AbaLog aba;
        // achado builds the row; the second argument is the count label shown after the row is
        // added.
        aba.adiciona(achado("ERRO", "101 - GESTORES", 10, "NÚMERO DO ATO"), RotuloLocal(1));
        aba.adiciona(achado("ADVERTENCIA", "807 - TRANSFERÊNCIAS FEDERAIS E ESTADUAIS", 2, "IDENTIFICADOR"),
                     RotuloLocal(1));
        aba.adiciona(achado("ERRO", "106 - CONTAS BANCÁRIAS DO MUNICÍPIO", 5, "ÓRGÃO"), RotuloLocal(2));
        aba.adiciona(achado("ERRO", "101 - GESTORES", 2, "CPF"), RotuloLocal(3));
        // Items are keyed by the tipo text, so the second "101 - GESTORES" row adds no item.
        QCOMPARE(aba.arquivo()->count(), 4);  // TODOS and three files, in the order they first appeared
        QCOMPARE(aba.arquivo()->itemText(1), QStringLiteral("101 - GESTORES"));
        // The label shows the text passed with the most recent row: RotuloLocal(3), although four
        // rows were added.
        QCOMPARE(aba.rotuloErros()->text(), QStringLiteral("3 Erros Encontrados."));
        auto seqs = [&] {
            QList<int> out;
            for (const auto& r : aba.linhasVisiveis())
                out << r.seq;
            return out;
        };
        // With the default filters, every row is shown in the order added.
        QCOMPARE(seqs(), (QList<int>{10, 2, 5, 2}));
        aba.filtro()->setCurrentIndex(0);  // Erros
        QCOMPARE(seqs(), (QList<int>{10, 5, 2}));
        aba.filtro()->setCurrentIndex(1);  // Advertências
        QCOMPARE(seqs(), (QList<int>{2}));
        // The status and file filters combine: 101 has no warnings, so nothing is shown.
        aba.arquivo()->setCurrentIndex(1);  // 101, warnings: none
        QCOMPARE(seqs(), QList<int>{});
        aba.filtro()->setCurrentIndex(0);
        QCOMPARE(seqs(), (QList<int>{10, 2}));
        // Index 3, the empty item, shows every status.
        aba.filtro()->setCurrentIndex(3);  // the empty item shows every status
        QCOMPARE(seqs(), (QList<int>{10, 2}));
        // A text with an apostrophe is compared, never parsed.
        aba.adiciona(achado("ERRO", "999 - D'ÁGUA", 1, "X"), RotuloLocal(4));
        // Selecting the new file hides everything but its single row.
        aba.arquivo()->setCurrentIndex(aba.arquivo()->findText(QStringLiteral("999 - D'ÁGUA")));
        QCOMPARE(seqs(), (QList<int>{1}));
        // A new run empties the tab and the file filter.
        aba.limpa();
        QCOMPARE(aba.arquivo()->count(), 1);
        QCOMPARE(aba.filtro()->currentText(), QStringLiteral("Erros e Advertências"));
        QCOMPARE(aba.rotuloErros()->text(), QStringLiteral("..."));
        QCOMPARE(seqs(), QList<int>{});
    }

    void abaLogOrdenaPeloTituloEAlternaADirecao() {
        AbaLog aba;
        // Sized and shown so the header sections have positions that can be clicked.
        aba.resize(1200, 500);
        aba.show();
        aba.adiciona(achado("ERRO", "601 - NOTAS DE EMPENHOS", 10, "B"), RotuloLocal(1));
        aba.adiciona(achado("ERRO", "101 - GESTORES", 2, "C"), RotuloLocal(2));
        aba.adiciona(achado("ERRO", "302 - BALANCETES", 33, "A"), RotuloLocal(3));
        auto seqs = [&] {
            QList<int> out;
            for (const auto& r : aba.linhasVisiveis())
                out << r.seq;
            return out;
        };
        // Column 2 holds seq, column 3 the id.
        const int campo = 2, id = 3;
        // A real click 5 pixels inside the header section sorts by that column.
        QTest::mouseClick(aba.grade()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(aba.grade()->horizontalHeader()->sectionViewportPosition(campo) + 5, 5));
        QCOMPARE(aba.colunaOrdenada(), campo);
        // Sorted as numbers: as text, "10" would come before "2".
        QCOMPARE(seqs(), (QList<int>{2, 10, 33}));  // numbers, not texts
        // After sorting, the current row is the first one.
        QCOMPARE(aba.grade()->currentIndex().row(), 0);
        // Clicking the same title again reverses the order, and again restores it.
        aba.clicaTitulo(campo);
        QCOMPARE(seqs(), (QList<int>{33, 10, 2}));
        aba.clicaTitulo(campo);
        QCOMPARE(seqs(), (QList<int>{2, 10, 33}));
        // Another column starts ascending again.
        aba.clicaTitulo(campo);
        // The click before left seq descending. Switching to the id column still starts ascending,
        // so the rows go A, B, C.
        aba.clicaTitulo(id);
        QCOMPARE(aba.ordem(), Qt::AscendingOrder);
        QCOMPARE(seqs(), (QList<int>{33, 10, 2}));  // A, B, C
        // The filter keeps the order.
        aba.filtro()->setCurrentIndex(0);
        // All rows are errors, so the error filter keeps all three, in the same order.
        QCOMPARE(seqs(), (QList<int>{33, 10, 2}));
    }

    void abaLogMostraOTextoInteiroDaCelula() {
        AbaLog aba;
        aba.show();
        engine::LogRow r = achado("ERRO", "601 - NOTAS DE EMPENHOS", 3, "CREDOR");
        // 700 characters plus "FIM": 703 in all.
        r.linha = std::string(700, 'L') + "FIM";
        aba.adiciona(r, RotuloLocal(1));
        // Column 7 holds the record's line.
        const QModelIndex linha = aba.grade()->model()->index(0, 7);
        // The cell shows at most kMaximoDaLinha characters of it.
        QCOMPARE(linha.data().toString().size(), kMaximoDaLinha);
        aba.grade()->setCurrentIndex(linha);
        // The detail shows the whole line, all 703 characters.
        QCOMPARE(aba.detalhe()->toPlainText().size(), 703);
        QVERIFY(aba.detalhe()->isReadOnly());
        // The detail follows the current cell: column 4 shows the erro text.
        aba.grade()->setCurrentIndex(aba.grade()->model()->index(0, 4));
        QCOMPARE(aba.detalhe()->toPlainText(), QString::fromStdString(r.erro));
        // A double click on the line opens its window: 700 x 300 with the whole line, word-wrapped.
        QString visto;
        QSize tamanho;
        // Has no context object and fires inside mostraLinha's modal loop. It finds the visible
        // top-level window named frmLinha, records its size and text, and accepts it so that
        // mostraLinha returns.
        QTimer::singleShot(100, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("frmLinha") && w->isVisible()) {
                    tamanho = w->size();
                    visto = w->findChild<QPlainTextEdit*>()->toPlainText();
                    static_cast<QDialog*>(w)->accept();
                }
        });
        // Blocks until the timer above accepts the window.
        aba.mostraLinha(linha);
        QCOMPARE(tamanho, QSize(700, 300));
        QCOMPARE(visto, QString::fromStdString(r.linha));
    }

    void abaLogDimensionaAsColunasPeloTextoMaisLongo() {
        AbaLog aba;
        std::vector<engine::LogRow> linhas = {achado("ERRO", "101 - GESTORES", 5, "NÚMERO DO ATO"),
                                              achado("ERRO", "1", 123456, "X")};
        // Widths come only from the rows passed in; none were added to the grid.
        aba.dimensionaColunas(linhas);
        // TIPO: 14 characters x 8 = 112 (the title, 4 x 10 = 40, is shorter).
        QCOMPARE(aba.grade()->columnWidth(1), 112);
        // CAMPO: six digits (6 x 8 = 48); the title has five characters, which is not longer.
        QCOMPARE(aba.grade()->columnWidth(2), 48);
        // STATUS: the title (6 x 10 = 60) is longer than "ERRO".
        QCOMPARE(aba.grade()->columnWidth(0), 60);
        // ID: "NÚMERO DO ATO" is 13 characters (not bytes): 104.
        QCOMPARE(aba.grade()->columnWidth(3), 104);
    }

    void abaLogLimitaAsPrimeirasColunasEMostraOAchadoInteiro() {
        AbaLog aba;
        // Narrow enough that uncapped TIPO and ID columns would push ERRO off the visible area.
        aba.resize(820, 500);
        aba.show();
        engine::LogRow longo = achado("ERRO", "", 7, "");
        // "612 - " and 60 'T's: 66 characters.
        longo.tipo = "612 - " + std::string(60, 'T');
        longo.id = std::string(70, 'I');
        // Includes "<B>". The contains() checks below pass only if that survives as plain text in
        // the detail.
        longo.erro =
            "O NUMERO DO EXPEDIENTE DE NOMEAÇÃO OU POSSE DO CPF 039.608.068-50 NÃO FOI INFORMADO <B>";
        longo.solucao = "INFORME NO MENU CADASTRO > GESTORES E ORDENADORES";
        aba.adiciona(longo, RotuloLocal(1));
        aba.dimensionaColunas({longo});
        // TIPO and ID no wider than their limits; the other columns as the log sizes them.
        QCOMPARE(aba.grade()->columnWidth(1), LarguraMaximaDaColuna(1));
        QCOMPARE(aba.grade()->columnWidth(3), LarguraMaximaDaColuna(3));
        // ERRO is sized by the log's own rule, with no cap.
        QCOMPARE(aba.grade()->columnWidth(4),
                 engine::LogColumnWidth({longo}, engine::LogColumn::Erro, "ERRO"));
        // Because of those caps, the ERRO column starts inside the visible area of the 820-pixel
        // grid.
        QVERIFY(aba.grade()->columnViewportPosition(4) < aba.grade()->viewport()->width());
        // The cut cells carry their whole text in the tooltip.
        const QModelIndex id = aba.grade()->model()->index(0, 3);
        // The tooltip carries the full 70-character id.
        QCOMPARE(id.data(Qt::ToolTipRole).toString(), QString::fromStdString(longo.id));
        // Selecting a cell shows its whole text and, beside it, the whole finding word-wrapped.
        aba.grade()->setCurrentIndex(id);
        // Selecting the id cell shows its full text in the detail.
        QCOMPARE(aba.detalhe()->toPlainText(), QString::fromStdString(longo.id));
        const QString achadoInteiro = aba.detalheDoAchado()->toPlainText();
        // The finding's panel holds every part of the record.
        for (const std::string& trecho : {longo.tipo, longo.id, longo.erro, longo.corrigir, longo.solucao})
            QVERIFY2(achadoInteiro.contains(QString::fromStdString(trecho)), qPrintable(achadoInteiro));
        QCOMPARE(aba.detalheDoAchado()->lineWrapMode(), QTextEdit::WidgetWidth);
        QVERIFY(aba.detalheDoAchado()->isReadOnly());
        aba.limpa();
        // Clearing the tab also empties the finding's panel.
        QVERIFY(aba.detalheDoAchado()->toPlainText().isEmpty());
    }

    // From the cases: with a label, 0 records reads "consultando...", 1 is singular and anything
    // more is plural. With no label the text is empty, whatever the phase.
    void progressoMostraOsRegistrosLidosOuAConsulta() {
        const struct {
            const char* rotulo;
            long lidos;
            const char* fase;
            const char* texto;
        } casos[] = {
            {"101 - GESTORES", 0, "", "consultando..."},
            {"101 - GESTORES", 1, "", "1 registro lido"},
            {"601 - NOTAS DE EMPENHOS", 4352, "", "4352 registros lidos"},
            {"", 0, "Compactando os arquivos gerados (.zip)", ""},
            {"", 0, "", ""},
        };
        for (const auto& c : casos) {
            // Each case starts from a default Progress, and only these three fields are set.
            engine::Progress p;
            p.label = c.rotulo;
            p.partialDone = c.lidos;
            p.phase = c.fase;
            QCOMPARE(TextoDeRegistros(p), QString::fromUtf8(c.texto));
        }
    }

    // The stored value uses '.' for decimals. The shown value uses '.' for thousands, ',' for
    // decimals and always two decimals: "1217132.4" becomes "1.217.132,40". Empty or non-numeric
    // input gives an empty string.
    void valorDaObraEmReais() {
        const struct {
            const char* gravado;
            const char* mostrado;
        } casos[] = {
            {"1217132.4", "1.217.132,40"}, {"1217132.45", "1.217.132,45"}, {"0", "0,00"}, {"15", "15,00"},
            {"999.5", "999,50"},           {"-1234.5", "-1.234,50"},       {"", ""},      {"abc", ""}};
        for (const auto& c : casos)
            QCOMPARE(ValorEmReais(QString::fromUtf8(c.gravado)), QString::fromUtf8(c.mostrado));
    }

    void cancelamentoSeparaOsArquivosDaGeracaoDosAnteriores() {
        const fs::path pasta = raiz() / "cancelada" / "PAAAA";
        // The subfolder appears in neither list, so only files are sorted.
        fs::create_directories(pasta / "sub");
        for (const char* nome :
             {"GE202601.BAS", "CB202601.BAS", "OD202601.BAS", "NE202512.DCD", "057202601P000001.zip"})
            test::WriteFile(pasta / nome, "x\r\n");
        // The lock file is also left out of both lists.
        test::WriteFile(pasta / engine::kTravaGeracaoFile, "");  // the runs' lock file, no run's file
        // A row for a file name. The path is set only when the run wrote that file.
        auto linha = [&](const char* nome, engine::FileStatus status, bool comArquivo) {
            engine::StatusRow l;
            l.fileName = nome;
            l.status = status;
            if (comArquivo) l.path = (pasta / nome).string();
            return l;
        };
        // The run wrote GE and CB; XC had no records (no file) and the run stopped before OD.
        const std::vector<engine::StatusRow> linhas = {
            linha("GE202601.BAS", engine::FileStatus::Erro, true),
            linha("CB202601.BAS", engine::FileStatus::Sucesso, true),
            linha("XC202601.BAS", engine::FileStatus::SemInformacao, false)};
        // Files named by a row that has a path go to destaGeracao; the others go to anteriores.
        // OD202601.BAS has no row, so it is earlier. XC202601.BAS has a row but no path and no
        // file, so it appears in neither list.
        const ArquivosDaPasta arquivos = SeparaArquivosDaPasta(pasta, linhas);
        // Both lists are sorted by name: CB before GE, and the leading digits of the zip before
        // letters.
        QCOMPARE(arquivos.destaGeracao, (std::vector<std::string>{"CB202601.BAS", "GE202601.BAS"}));
        QCOMPARE(arquivos.anteriores,
                 (std::vector<std::string>{"057202601P000001.zip", "NE202512.DCD", "OD202601.BAS"}));

        struct Caso {
            bool comAchados;
            std::string pasta;
            ArquivosDaPasta arquivos;
            std::string esperado;
        };
        // Lines break with '\r', and sections are separated by a blank line. With findings, the
        // first sentence gains the "Verifique" clause. An empty list of earlier files reads
        // "nenhum" with no full stop. An empty folder gives only the first sentence.
        const Caso casos[] = {
            {false, "/s/PAAAA", arquivos,
             "Operação Cancelada pelo usuário.\r\rArquivos gravados por esta geração em /s/PAAAA:\r   CB202601.BAS, "
             "GE202601.BAS.\r\rArquivos de gerações anteriores que continuam na pasta (não são desta geração):\r   "
             "057202601P000001.zip, NE202512.DCD, OD202601.BAS."},
            {true,
             "/s/PAAAA",
             {{"GE202601.BAS"}, {}},
             "Operação Cancelada pelo usuário. Verifique os Erros ocorridos.\r\rArquivos gravados por esta geração "
             "em /s/PAAAA:\r   GE202601.BAS.\r\rArquivos de gerações anteriores que continuam na pasta (não são "
             "desta geração):\r   nenhum"},
            // Stopped before the folder was known.
            {false, "", {}, "Operação Cancelada pelo usuário."},
        };
        for (const Caso& c : casos)
            QCOMPARE(MensagemDeCancelamento(c.comAchados, c.pasta, c.arquivos), c.esperado);
        // A long list is cut after sixty names.
        ArquivosDaPasta muitos;
        // 75 names, A100 to A174.
        for (int i = 0; i < 75; ++i)
            muitos.anteriores.push_back("A" + std::to_string(100 + i));
        const std::string texto = MensagemDeCancelamento(false, "/s", muitos);
        // A100 to A159 are the first sixty names; A160 is never listed, and 75 - 60 = 15 are
        // counted in "e mais 15".
        QVERIFY(texto.find("A159, A160") == std::string::npos);
        QVERIFY(texto.find("A159 e mais 15") != std::string::npos);
    }

    // ---- error handler ----

    void erroNoLacoDeEventosViraMensagemEAcao() {
        // The application made in main.
        auto* app = Aplicacao::instancia();
        QVERIFY(app);
        int reconexoes = 0, desfeitos = 0;
        // Both callbacks capture the local counters by reference, so they are cleared at the end
        // of the test.
        app->setReconexao([&] { ++reconexoes; });
        app->setDesfazer([&] { ++desfeitos; });
        Respondedor r;
        Lancador lancador;

        // A lock conflict: the code table's message, and the transaction is rolled back.
        lancador.erro = std::make_exception_ptr(db::DbError("deadlock", {335544336}, -913, {}));
        // The exception leaves Lancador::event during sendEvent. The box recorded next shows that
        // the application caught it and turned it into a message instead of ending the run. This
        // code is in the table, so the caption is "Atenção" and the transaction is rolled back.
        envia(lancador);
        QCOMPARE(r.vistas.size(), std::size_t(1));
        QCOMPARE(r.vistas[0].titulo, QStringLiteral("Atenção"));
        QCOMPARE(desfeitos, 1);
        QCOMPARE(reconexoes, 0);

        // A server code outside the table is still shown, with the server's text.
        lancador.erro = std::make_exception_ptr(db::DbError("algo raro", {335544999}, -901, {}));
        // A code that is not in the table is still reported, and its number appears in the text.
        envia(lancador);
        QCOMPARE(r.vistas.size(), std::size_t(2));
        QVERIFY2(r.vistas[1].texto.contains(QStringLiteral("335544999")), qPrintable(r.vistas[1].texto));

        // A broken connection: the message, then the connection step again.
        lancador.erro =
            std::make_exception_ptr(std::runtime_error("Unable to complete network request to host"));
        // This text counts as a lost connection: the message is shown and the reconnection
        // callback runs once.
        envia(lancador);
        QCOMPARE(r.vistas.size(), std::size_t(3));
        QVERIFY(r.vistas[2].texto.startsWith(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!")));
        QCOMPARE(reconexoes, 1);

        // Anything else is an internal error, always shown.
        lancador.erro = std::make_exception_ptr(42);
        // An exception that is not an error type at all (here an int) still gives a box.
        envia(lancador);
        QCOMPARE(r.vistas.size(), std::size_t(4));
        QVERIFY(r.vistas[3].texto.contains(QStringLiteral("Erro interno da aplicação")));

        // Cleared so the application keeps no callbacks that refer to this test's stack variables
        // after it returns.
        app->setReconexao({});
        app->setDesfazer({});
    }

  private:
    // An object whose event handler throws the error it is given.
    class Lancador : public QObject {
      public:
        // Null means events pass through without throwing.
        std::exception_ptr erro;
        // Throws only for QEvent::User while an error is set; every other event goes to
        // QObject::event.
        bool event(QEvent* e) override {
            if (e->type() == QEvent::User && erro) std::rethrow_exception(erro);
            return QObject::event(e);
        }
    };
    // sendEvent delivers synchronously, unlike postEvent, so the throw and its handling are over
    // before envia returns.
    static void envia(Lancador& lancador) {
        QEvent evento(QEvent::User);
        QCoreApplication::sendEvent(&lancador, &evento);
    }

    // erro is built from the id: id "CPF" gives "ERRO DE CPF". corrigir and solucao are the same
    // fixed texts for every row.
    static engine::LogRow achado(const char* status, const char* tipo, int seq, const char* id) {
        engine::LogRow r;
        r.status = status;
        r.tipo = tipo;
        r.seq = seq;
        r.id = id;
        r.erro = std::string("ERRO DE ") + id;
        r.corrigir = "CAMPO VAZIO";
        r.solucao = "CORRIJA";
        return r;
    }
    // Singular only for 1: 1 gives "1 Erro Encontrado.", 3 gives "3 Erros Encontrados.".
    static QString RotuloLocal(int n) {
        return QString::number(n) + (n == 1 ? " Erro Encontrado." : " Erros Encontrados.");
    }
};

int main(int argc, char** argv) {
    // The application comes first, so widgets and Aplicacao::instancia() are available to every
    // test.
    Aplicacao app(argc, argv);
    // Loaded before any test, which the Portuguese captions and locale checks rely on.
    app.carregaTraducoes();
    JanelasTest teste;
    // Runs every test slot, passing on the command line so a single test can be chosen.
    return QTest::qExec(&teste, argc, argv);
}

#include "JanelasTest.moc"
