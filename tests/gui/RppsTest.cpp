// SPDX-License-Identifier: Proprietary
// The pension scheme's windows on a fresh database, offscreen: the manual list's items and double
// click, and the registration windows' own behaviour: the required-field messages in order, the CPF
// check on leaving an editor, the lookups on leaving an editor (found: the name beside it; not
// found: the search window, whose row goes into the editor), saving, changing and deleting rows
// through the window, and a failed save that keeps what was typed; a stored value the mask does not
// fit shown whole and not written back, the question before Esc or the close button drops what was
// typed, and an update conflict read again with the user's changes.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "devdb/ScriptRunner.h"
#include "engine/GenerationRun.h"
#include "gui/Apoio.h"
#include "gui/ExibeModal.h"
#include "gui/JanelaRpps.h"
#include "gui/Pesquisar.h"
#include "layouts/Layouts.h"
#include "support/RunRequests.h"
#include "support/TestSupport.h"

using namespace simce;
using namespace simce::gui;
using teste::Respondedor;

namespace {

// Returns null when the column's editor is missing or is not a QLineEdit, such as a combo, because
// qobject_cast yields null on a type mismatch. Callers only pass text columns and use the result
// straight away.
QLineEdit* linha(JanelaRpps& janela, const char* coluna) {
    return qobject_cast<QLineEdit*>(janela.editor(QString::fromLatin1(coluna)));
}

// Answers the search window: records its title and picks the row whose first column is `codigo`
// (none: closes it without a choice).
struct RespostaDaPesquisa {
    // Keeps the title label of the last search window answered, so a test can tell which search
    // was opened.
    QString titulo;
    // Holds the text typed into the search filter. When it is empty the window is closed with no
    // choice, which tests the path where the editor keeps what was typed.
    QString codigo;
    // Counts the search windows answered, so a test can prove that leaving an editor did or did
    // not open the search.
    int vezes = 0;

    // Returning false leaves the dialog to the Respondedor's other handling. Returning true claims
    // it. Only a visible Pesquisar is counted and answered.
    bool operator()(QDialog* dialogo) {
        auto* p = qobject_cast<Pesquisar*>(dialogo);
        if (p == nullptr || !p->isVisible()) return false;
        ++vezes;
        titulo = p->findChild<QLabel*>(QStringLiteral("LabTitulo"))->text();
        if (codigo.isEmpty()) {
            p->reject();
            return true;
        }
        // The filter narrows the table, and only a result of exactly one row is picked. A code
        // that matches no rows or several rows closes the window without a choice instead of
        // taking an arbitrary row.
        p->filtro()->setText(codigo);
        if (p->tabela()->model()->rowCount() != 1) {
            p->reject();
            return true;
        }
        // The row is selected before accept, so the window has a current row whose code goes into
        // the editor, as the "4" replacing "99" shows.
        p->tabela()->selectRow(0);
        p->accept();
        return true;
    }
};

}  // namespace

// Each test slot gets its own fresh database through init and cleanup, so rows saved by one test
// never reach another.
class RppsTest : public QObject {
    Q_OBJECT

  private:
    // Created in init and released in cleanup. Helpers and tests read and write through it to
    // check what the windows stored.
    std::unique_ptr<test::FreshDatabase> base;

    // Dereferences TabelaDoCodigo without a check, so the code must be one the register list
    // knows, such as 965, 966, 967 or 970.
    const rpps::Tabela& tabela(int codigo) { return *rpps::TabelaDoCodigo(codigo); }

    // A committee member whose CPF is stored without punctuation.
    void insereMembro() {
        // Committee 1 of entity 4 is written first, and the member row refers to it. The member's
        // dates use dots and its CPF has no punctuation, which is the stored form that
        // membroGuardaOValorComoLido checks the window keeps.
        base->insertRows("RPPS_COMITE", {"COD_COMITE", "ENTIDADE"}, {{1, 4}});
        base->insertRows(
            "RPPS_COMITE_MEMBROS",
            {"COD_COMITE", "COD_MEMBRO", "CPF", "NOME", "DATA_ADMISSAO", "DATA_REF", "NUM_INSTR_LEGAL"},
            {{1, 1, "12345678909", "JOANA", "01.02.2024", "31.01.2026", 101}});
    }

    // Fills every required committee editor with values that pass. The CPF matches supplier 10 in
    // DESFOR and act 101 exists from init, so only the code varies, which lets a second call
    // provoke a duplicate key.
    void preencheComite(JanelaRpps& janela, const char* codigo) {
        janela.defineTexto(QStringLiteral("ENTIDADE"), QStringLiteral("4"));
        janela.defineTexto(QStringLiteral("COD_COMITE"), QString::fromLatin1(codigo));
        janela.defineTexto(QStringLiteral("CPF_GESTOR"), QStringLiteral("123.456.789-09"));
        janela.defineTexto(QStringLiteral("DATA_CRIACAO"), QStringLiteral("02/08/2023"));
        janela.defineTexto(QStringLiteral("DATA_REF"), QStringLiteral("31/01/2026"));
        janela.defineTexto(QStringLiteral("NUM_INSTR_LEGAL"), QStringLiteral("101"));
    }

  private Q_SLOTS:
    // Runs once before all slots, unlike init, which runs before each one.
    void initTestCase() { teste::SilenciaPlataforma(); }

    // Seeds the lookup tables the windows consult: entity 4, two suppliers whose INSMF are a CPF
    // and a CNPJ, account 1001 of entity 4, and act 101. The lookups and the required act number
    // in the tests depend on these rows.
    void init() {
        base = std::make_unique<test::FreshDatabase>();
        base->insertRows("TABEMPRESA", {"EMPRESA", "NOME", "TIPO"},
                         {{1, "PREFEITURA MUNICIPAL", 1}, {4, "INSTITUTO DE PREVIDÊNCIA", 4}});
        base->insertRows(
            "DESFOR", {"CODIF", "INSMF", "NOME", "CODTIP"},
            {{10, "123.456.789-09", "ANA GESTORA", "02"}, {11, "12.345.678/0001-95", "FUNDO IMA-B", "01"}});
        base->insertRows("DESCON", {"CONTA", "EMPRESA", "BANCO", "AGENCIA", "CONTAC"},
                         {{"1001", 4, "1", "123", "12345-6"}});
        base->insertRows("RPPS_LEGISLACAO", {"NUM_INSTR_LEGAL", "FUNCAO", "TIPO", "DATA_PUBL", "EMENTA"},
                         {{101, "1", "L", "01/08/2023", "CRIA O COMITÊ"}});
    }
    void cleanup() { base.reset(); }

    void listaAbreOsItens() {
        Respondedor r;
        QStringList abertas;
        // Each register window opened is recorded as objectName:title and closed at once. This
        // lets abreItem return and the loop move on to the next item.
        r.outro = [&](QDialog* d) {
            if (auto* j = qobject_cast<JanelaRpps*>(d)) {
                abertas << j->objectName() + QStringLiteral(":") + j->windowTitle();
                j->fechar();
                return true;
            }
            return false;
        };
        JanelaListaRpps lista(base->database());
        lista.show();
        QTreeWidget* arvore = lista.arvore();
        // Ten items in code order, from 965 at index 0 to 974 at index 9, so index i is code 965
        // plus i.
        QCOMPARE(arvore->topLevelItemCount(), 10);
        QCOMPARE(arvore->topLevelItem(0)->text(0), QStringLiteral("965 - Comitê de Investimentos"));
        QCOMPARE(arvore->topLevelItem(9)->text(0), QStringLiteral("974 - Pensionistas"));

        // With no current item, abreItem only shows the hint to double-click and opens nothing.
        lista.abreItem();  // nothing selected
        QVERIFY2(r.viu(QStringLiteral("Clique duas vezes para abrir o item escolhido!")),
                 qPrintable(r.textos()));

        // Index 8 is 973. It answers with the in-development message and opens no window, so
        // abertas stays empty.
        arvore->setCurrentItem(arvore->topLevelItem(8));  // 973
        lista.abreItem();
        QVERIFY(r.viu(QStringLiteral("Em Desenvolvimento. Aguarde nova versão!")));
        QVERIFY(abertas.isEmpty());

        const QStringList esperadas = {
            QStringLiteral("TFrmRPPSComite:Comitê do RPPS"),
            QStringLiteral("TFrmRPPSComiteMembro:Membros do Comitê do RPPS"),
            QStringLiteral("TFrmRPPSInvestimento:Investimentos do RPPS"),
            QStringLiteral("TFrmRPPSConselho:Conselho do RPPS"),
            QStringLiteral("TFrmRPPSConselhoMembro:Membros do Conselho do RPPS"),
            QStringLiteral("TFrmRPPSLegislacao:Legislação do RPPS"),
            QStringLiteral("TFrmRPPSAlocacaoRecursos:Alocação de Recursos do RPPS"),
            QStringLiteral("TFrmRPPSParcelamento:Parcelamentos do RPPS")};
        // The first eight items, 965 to 972, each open their own window. The whole list is
        // compared, so both the window names and their order must match.
        for (int i = 0; i < 8; ++i) {
            arvore->setCurrentItem(arvore->topLevelItem(i));
            lista.abreItem();
        }
        QCOMPARE(abertas, esperadas);
        // Once every window opened by the list has closed, NiveisDeFundoEmUso must be back to
        // zero.
        QCOMPARE(NiveisDeFundoEmUso(), 0);
    }

    // Every editor of every register is on its window, of the register's kind, in its order.
    void janelasTemCadaEditor() {
        // Walks every register that Tabelas returns and builds a window for each, so a field added
        // to a register is checked here without changing the test.
        for (const rpps::Tabela& t : rpps::Tabelas()) {
            JanelaRpps janela(base->database(), t);
            for (const rpps::Campo& c : t.campos) {
                // Built from data and size, so it does not depend on the column name ending in a
                // null.
                const QString coluna = QString::fromUtf8(c.coluna.data(), static_cast<int>(c.coluna.size()));
                QWidget* w = janela.editor(coluna);
                QVERIFY2(w != nullptr, qPrintable(coluna));
                // A field with options must be a combo with exactly one entry per option. Any
                // other field must be a line edit.
                if (!c.opcoes.empty()) {
                    auto* combo = qobject_cast<QComboBox*>(w);
                    QVERIFY(combo != nullptr);
                    QCOMPARE(combo->count(), static_cast<int>(c.opcoes.size()));
                } else {
                    auto* e = qobject_cast<QLineEdit*>(w);
                    QVERIFY(e != nullptr);
                    // Without a mask, the editor's length limit equals the field size. With a
                    // mask, startsWith lets anything Qt appends after the mask pass the check.
                    if (c.mascara.empty())
                        QCOMPARE(e->maxLength(), c.tamanho);
                    else
                        QVERIFY(e->inputMask().startsWith(
                            QString::fromLatin1(c.mascara.data(), static_cast<int>(c.mascara.size()))));
                }
                // The search button, named btnPesquisa plus the column, exists exactly when the
                // field's search kind is not Nenhuma.
                QCOMPARE(janela.findChild<QPushButton*>(QStringLiteral("btnPesquisa") + coluna) != nullptr,
                         c.busca != rpps::Busca::Nenhuma);
            }
        }
    }

    void comiteObrigatoriosLookupsEGravacao() {
        Respondedor r;
        RespostaDaPesquisa resposta;
        r.outro = [&](QDialog* d) { return resposta(d); };
        JanelaRpps janela(base->database(), tabela(965));
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // The window opens browsing, with editors disabled. With the register empty, alterar and
        // excluir only warn.
        QVERIFY(!janela.editor(QStringLiteral("ENTIDADE"))->isEnabled());  // browsing
        janela.alterar();
        QVERIFY(r.viu(QStringLiteral("Não há Registros para Alterar!")));
        janela.excluir();
        QVERIFY(r.viu(QStringLiteral("Não há Registros para Excluir!")));

        // Starting an insert enables the editors, puts a Cancelar button in place and disables the
        // grid while editing lasts.
        janela.incluir();
        QVERIFY(janela.editando());
        QVERIFY(janela.editor(QStringLiteral("ENTIDADE"))->isEnabled());
        QVERIFY(janela.botao(QStringLiteral("Cancelar")) != nullptr);
        QVERIFY(!janela.grade()->isEnabled());

        // The required editors in the window's order, each message with the focus on its editor.
        QVERIFY(!janela.confirmar());
        QCOMPARE(r.vistas.back().texto, QStringLiteral("Campo Entidade Obrigatório!"));
        QCOMPARE(r.vistas.back().titulo, QStringLiteral("Atenção"));
        preencheComite(janela, "1");
        // Clearing only DATA_REF after filling the rest isolates its message. Focus must land on
        // that editor.
        janela.defineTexto(QStringLiteral("DATA_REF"), QString());
        QVERIFY(!janela.confirmar());
        QCOMPARE(r.vistas.back().texto, QStringLiteral("Campo Data Referencia Obrigatório!"));
        QCOMPARE(janela.focusWidget(), janela.editor(QStringLiteral("DATA_REF")));
        janela.defineTexto(QStringLiteral("DATA_REF"), QStringLiteral("31/01/2026"));
        // An extinction act without an extinction date breaks the rule that ties the two fields.
        // None of the refused confirmations wrote a row.
        janela.defineTexto(QStringLiteral("NUM_INSTR_LEGAL_EXTINCAO"), QStringLiteral("101"));
        QVERIFY(!janela.confirmar());
        QCOMPARE(r.vistas.back().texto,
                 QStringLiteral(
                     "Campo Data Extinção Obrigatório quando o Cód. do Instrum. Extinção for Informado!"));
        QCOMPARE(base->count("RPPS_COMITE"), 0);

        // Lookups on leaving an editor: a code found shows the name, one not found opens the search.
        janela.saiDoEditor(QStringLiteral("CPF_GESTOR"));
        QCOMPARE(janela.descricao(QStringLiteral("CPF_GESTOR"))->text(), QStringLiteral("ANA GESTORA"));
        QCOMPARE(resposta.vezes, 0);
        // A value that is not a code opens the entity search. With codigo empty the search is
        // rejected, and the typed text stays untouched.
        janela.defineTexto(QStringLiteral("ENTIDADE"), QStringLiteral("4' OR 1=1"));
        janela.saiDoEditor(QStringLiteral("ENTIDADE"));  // not a code: the search, closed without a choice
        QCOMPARE(resposta.vezes, 1);
        QCOMPARE(resposta.titulo, QStringLiteral("Pesquisar Entidades"));
        QCOMPARE(janela.texto(QStringLiteral("ENTIDADE")), QStringLiteral("4' OR 1=1"));  // kept
        // Entity 99 does not exist, so the search opens. Filtered by "4" it leaves one row, which
        // is picked, and its code replaces 99.
        janela.defineTexto(QStringLiteral("ENTIDADE"), QStringLiteral("99"));
        resposta.codigo = QStringLiteral("4");
        janela.saiDoEditor(QStringLiteral("ENTIDADE"));
        QCOMPARE(resposta.vezes, 2);
        QCOMPARE(janela.texto(QStringLiteral("ENTIDADE")), QStringLiteral("4"));  // the row picked
        // A CPF matching no supplier opens the supplier search, whose title ends in a space.
        // Rejecting it clears the name label instead of leaving ANA GESTORA.
        janela.defineTexto(QStringLiteral("CPF_GESTOR"), QStringLiteral("000.000.000-00"));
        resposta.codigo.clear();
        janela.saiDoEditor(QStringLiteral("CPF_GESTOR"));
        QCOMPARE(resposta.titulo, QStringLiteral("Pesquisar Fornecedor "));
        QVERIFY(janela.descricao(QStringLiteral("CPF_GESTOR"))->text().isEmpty());  // a miss clears it
        janela.defineTexto(QStringLiteral("CPF_GESTOR"), QStringLiteral("123.456.789-09"));

        // Filling the extinction date satisfies the rule that refused the earlier save. The
        // confirmation then writes the row, titled Salvo, and returns to browsing with Fechar.
        janela.defineTexto(QStringLiteral("DATA_EXTINCAO"), QStringLiteral("31/12/2026"));
        QVERIFY2(janela.confirmar(), qPrintable(r.textos()));
        QVERIFY(r.viu(QStringLiteral("Registro Gravado com Sucesso!")));
        QCOMPARE(r.vistas.back().titulo, QStringLiteral("Salvo"));
        QVERIFY(!janela.editando());
        QVERIFY(janela.botao(QStringLiteral("Fechar")) != nullptr);
        // The typed 31/12/2026 reads back from the database as 2026-12-31. The CPF is stored with
        // its punctuation as typed.
        QCOMPARE(base->scalar("SELECT ENTIDADE || ' ' || CPF_GESTOR || ' ' || DATA_EXTINCAO FROM RPPS_COMITE "
                              "WHERE COD_COMITE = 1"),
                 std::string("4 123.456.789-09 2026-12-31"));
        QCOMPARE(janela.grade()->rowCount(), 1);

        // A second committee with the same code: the database refuses it, the input stays.
        janela.incluir();
        preencheComite(janela, "1");
        QVERIFY(!janela.confirmar());
        QCOMPARE(r.vistas.back().titulo, QStringLiteral("Erro"));
        QVERIFY(r.vistas.back().texto.startsWith(QStringLiteral("Erro ao Gravar o Registro!")));
        QVERIFY(janela.editando());
        QCOMPARE(janela.texto(QStringLiteral("COD_COMITE")), QStringLiteral("1"));
        QCOMPARE(base->count("RPPS_COMITE"), 1);
        // While editing, fechar acts as Cancelar. It ends editing and shows the stored row again,
        // whose extinction date is 31/12/2026.
        janela.fechar();  // Cancelar
        QVERIFY(!janela.editando());
        QCOMPARE(janela.texto(QStringLiteral("DATA_EXTINCAO")),
                 QStringLiteral("31/12/2026"));  // the row again
    }

    // Exercises the real focus path instead of calling saiDoEditor.
    void lookupAoSairDoEditorPeloFoco() {
        Respondedor r;
        RespostaDaPesquisa resposta;
        resposta.codigo = QStringLiteral("4");
        r.outro = [&](QDialog* d) { return resposta(d); };
        JanelaRpps janela(base->database(), tabela(965));
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        janela.incluir();
        QLineEdit* entidade = linha(janela, "ENTIDADE");
        // After incluir the focus is on ENTIDADE, the window's first editor.
        QCOMPARE(QApplication::focusWidget(), entidade);  // the first editor
        QTest::keyClicks(entidade, QStringLiteral("77"));
        // Return moves focus to the next editor, so ENTIDADE is left holding 77, which is no
        // entity. The search is answered with 4. QTRY_COMPARE waits in case the search opens
        // through the event loop after the key event returns.
        QTest::keyClick(entidade, Qt::Key_Return);  // the next editor
        QTRY_COMPARE(resposta.vezes, 1);
        QTRY_COMPARE(janela.texto(QStringLiteral("ENTIDADE")), QStringLiteral("4"));
        // Picking a row from the search does not end the insert.
        QVERIFY(janela.editando());
    }

    void membroCpfEGravacao() {
        Respondedor r;
        // The committee row is written directly, since the member window only needs committee 1 to
        // exist.
        base->insertRows("RPPS_COMITE", {"COD_COMITE", "ENTIDADE"}, {{1, 4}});
        JanelaRpps janela(base->database(), tabela(966));
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        janela.incluir();
        janela.defineTexto(QStringLiteral("COD_COMITE"), QStringLiteral("1"));
        janela.defineTexto(QStringLiteral("COD_MEMBRO"), QStringLiteral("1"));
        // Leaving the CPF or a text after it checks the CPF; an empty one passes here.
        janela.saiDoEditor(QStringLiteral("NOME"));
        QVERIFY(r.vistas.empty());
        // Three CPFs that fail: one with all digits equal, one with wrong check digits, and one
        // incomplete. Focus is put on NOME first, so the check's move back to the CPF editor can
        // be seen each time.
        for (const QString& cpf : {QStringLiteral("111.111.111-11"), QStringLiteral("123.456.789-00"),
                                   QStringLiteral("123.456.78")}) {
            janela.defineTexto(QStringLiteral("CPF"), cpf);
            janela.editor(QStringLiteral("NOME"))->setFocus();
            janela.saiDoEditor(QStringLiteral("NOME"));
            QCOMPARE(r.vistas.back().texto, QStringLiteral("CPF do Membro Inválido!"));
            QCOMPARE(janela.focusWidget(), janela.editor(QStringLiteral("CPF")));
        }
        // Records the message count before the required-CPF message. After a valid CPF, leaving
        // EMAIL must add no message, so the size ends at exactly avisos + 1.
        const auto avisos = r.vistas.size();
        janela.defineTexto(QStringLiteral("CPF"), QString());
        QVERIFY(!janela.confirmar());
        QCOMPARE(r.vistas.back().texto, QStringLiteral("Campo CPF do Membro Obrigatório!"));
        janela.defineTexto(QStringLiteral("CPF"), QStringLiteral("123.456.789-09"));
        janela.saiDoEditor(QStringLiteral("EMAIL"));
        QCOMPARE(r.vistas.size(), avisos + 1);  // no CPF message
        QVERIFY(!janela.confirmar());
        QCOMPARE(r.vistas.back().texto, QStringLiteral("Campo Nome do Membro Obrigatório!"));
        // Quotes, percent signs and SQL are plain text; letters are upper case as typed.
        QLineEdit* nome = linha(janela, "NOME");
        nome->setFocus();
        QTest::keyClicks(nome, QStringLiteral("joana d'arc 100%"));
        QCOMPARE(nome->text(), QStringLiteral("JOANA D'ARC 100%"));
        janela.defineTexto(QStringLiteral("DATA_ADMISSAO"), QStringLiteral("01/02/2024"));
        janela.defineTexto(QStringLiteral("DATA_REF"), QStringLiteral("31/01/2026"));
        janela.defineTexto(QStringLiteral("NUM_INSTR_LEGAL"), QStringLiteral("101"));
        // 31/02/2024 fits the mask but is not a calendar date, so confirm refuses with "data
        // inválida". Clearing that optional field lets the save go through.
        janela.defineTexto(QStringLiteral("DATA_DEMISSAO"), QStringLiteral("31/02/2024"));
        QVERIFY(!janela.confirmar());
        QVERIFY(r.vistas.back().texto.contains(QStringLiteral("data inválida")));
        janela.defineTexto(QStringLiteral("DATA_DEMISSAO"), QString());
        QVERIFY2(janela.confirmar(), qPrintable(r.textos()));
        QCOMPARE(base->scalar("SELECT NOME FROM RPPS_COMITE_MEMBROS WHERE COD_COMITE = 1 AND COD_MEMBRO = 1"),
                 std::string("JOANA D'ARC 100%"));

        // Alterar changes the current row; Excluir asks, and "No" keeps it.
        janela.grade()->selectRow(0);
        janela.alterar();
        janela.defineTexto(QStringLiteral("EMAIL"), QStringLiteral("joana@exemplo.br"));
        QVERIFY(janela.confirmar());
        QCOMPARE(base->scalar("SELECT EMAIL FROM RPPS_COMITE_MEMBROS"), std::string("JOANA@EXEMPLO.BR"));
        // Answering No to the delete question keeps the row. Clearing resposta restores the
        // default answer, under which the delete proceeds. Only the member row goes, and committee
        // 1 remains.
        r.resposta = [](const teste::Vista&) { return QMessageBox::No; };
        janela.excluir();
        QCOMPARE(r.vistas.back().texto, QStringLiteral("Deseja realmente Excluir o Registro?"));
        QCOMPARE(base->count("RPPS_COMITE_MEMBROS"), 1);
        r.resposta = nullptr;
        janela.excluir();
        QCOMPARE(base->count("RPPS_COMITE_MEMBROS"), 0);
        QCOMPARE(base->count("RPPS_COMITE"), 1);
        QCOMPARE(janela.grade()->rowCount(), 0);
    }

    // A CPF stored without its punctuation: the mask would show it otherwise, so it is shown as
    // stored; saving another editor leaves it alone.
    void membroGuardaOValorComoLido() {
        Respondedor r;
        insereMembro();
        JanelaRpps janela(base->database(), tabela(966));
        janela.show();
        // The stored 12345678909 is shown as it is, without the mask's punctuation.
        QCOMPARE(linha(janela, "CPF")->text(), QStringLiteral("12345678909"));
        janela.alterar();
        // Entering alterar with nothing typed reports no changes, and setting EMAIL makes it
        // report changes. The save writes the CPF back unchanged as 12345678909.
        QVERIFY(!janela.temAlteracoes());
        janela.defineTexto(QStringLiteral("EMAIL"), QStringLiteral("joana@exemplo.br"));
        QVERIFY(janela.temAlteracoes());
        QVERIFY2(janela.confirmar(), qPrintable(r.textos()));
        QCOMPARE(base->scalar("SELECT CPF || '|' || EMAIL FROM RPPS_COMITE_MEMBROS"),
                 std::string("12345678909|JOANA@EXEMPLO.BR"));
        // A row without a CPF gets the mask back for typing.
        janela.incluir();
        QVERIFY(!linha(janela, "CPF")->inputMask().isEmpty());
        janela.fechar();
    }

    // Esc leaves an insert or change, the close button closes the window; with something typed both
    // ask "Deseja gravar as alterações?" first (Sim saves, Não discards, Cancelar goes on editing).
    void escEFecharPerguntamAntesDeDescartar() {
        // digita says whether NOME is changed, resposta is the button chosen for the save
        // question, and porEsc picks Esc over close(). pergunta, visivel, editando and noBanco are
        // the expected question, window state and stored name.
        struct Caso {
            const char* nome;
            bool digita;
            QMessageBox::StandardButton resposta;
            bool porEsc;
            bool pergunta, visivel, editando;
            const char* noBanco;
        };
        // Without typing there is no question: Esc ends editing with the window still shown, and
        // close() closes it. Cancelar keeps editing in both cases. Não discards, and Sim stores
        // JOANA MARIA; in both, Esc keeps the window browsing while close() closes it.
        const Caso casos[] = {
            {"nada digitado, Esc", false, QMessageBox::NoButton, true, false, true, false, "JOANA"},
            {"nada digitado, fechar", false, QMessageBox::NoButton, false, false, false, false, "JOANA"},
            {"Cancelar, Esc", true, QMessageBox::Cancel, true, true, true, true, "JOANA"},
            {"Cancelar, fechar", true, QMessageBox::Cancel, false, true, true, true, "JOANA"},
            {"Não, Esc", true, QMessageBox::No, true, true, true, false, "JOANA"},
            {"Não, fechar", true, QMessageBox::No, false, true, false, false, "JOANA"},
            {"Sim, Esc", true, QMessageBox::Yes, true, true, true, false, "JOANA MARIA"},
            {"Sim, fechar", true, QMessageBox::Yes, false, true, false, false, "JOANA MARIA"},
        };
        insereMembro();
        for (const Caso& c : casos) {
            // All cases share one database, so the name is reset after the Sim cases change it.
            base->execute("UPDATE RPPS_COMITE_MEMBROS SET NOME = 'JOANA'");
            Respondedor r;
            // Only the save question gets the case's button. Every other message is answered Ok.
            r.resposta = [&c](const teste::Vista& v) {
                return v.texto == QStringLiteral("Deseja gravar as alterações?") ? c.resposta
                                                                                 : QMessageBox::Ok;
            };
            // A fresh window for each case, so a window closed by an earlier case is never reused.
            JanelaRpps janela(base->database(), tabela(966));
            janela.show();
            janela.alterar();
            if (c.digita) janela.defineTexto(QStringLiteral("NOME"), QStringLiteral("JOANA MARIA"));
            if (c.porEsc)
                QTest::keyClick(linha(janela, "NOME"), Qt::Key_Escape);
            else
                janela.close();
            QVERIFY2(r.viu(QStringLiteral("Deseja gravar as alterações?")) == c.pergunta, c.nome);
            QVERIFY2(janela.isVisible() == c.visivel, c.nome);
            QVERIFY2(janela.editando() == c.editando, c.nome);
            QVERIFY2(base->scalar("SELECT NOME FROM RPPS_COMITE_MEMBROS") == c.noBanco, c.nome);
            // While editing, the typed name is still shown. A window left browsing shows the name
            // as stored.
            if (c.editando) QCOMPARE(linha(janela, "NOME")->text(), QStringLiteral("JOANA MARIA"));
            if (c.visivel && !c.editando)
                QCOMPARE(linha(janela, "NOME")->text(), QString::fromUtf8(c.noBanco));
        }
    }

    // Another user saved the row: "Sim" to the conflict's question shows the other user's values with
    // this user's changes over them, and the save goes through; "Cancelar" shows the row as stored now.
    void conflitoRecarregaComAsAlteracoes() {
        Respondedor r;
        insereMembro();
        JanelaRpps janela(base->database(), tabela(966));
        janela.show();
        janela.alterar();
        janela.defineTexto(QStringLiteral("NOME"), QStringLiteral("JOANA MINHA"));
        // The row changes underneath the window after alterar, so the copy the window loaded is
        // stale by the time it saves.
        base->execute("UPDATE RPPS_COMITE_MEMBROS SET NOME = 'JOANA DO OUTRO', EMAIL = 'OUTRO@EXEMPLO.BR'");
        // The save is refused with the conflict message. Under the Respondedor's default answer
        // the window reloads: NOME keeps this user's value, EMAIL takes the other user's, and grid
        // column 3 shows the stored name.
        QVERIFY(!janela.confirmar());
        QVERIFY2(r.viu(QStringLiteral("alterado por outro usuário")), qPrintable(r.textos()));
        QVERIFY(janela.editando());
        QCOMPARE(linha(janela, "NOME")->text(), QStringLiteral("JOANA MINHA"));
        QCOMPARE(linha(janela, "EMAIL")->text(), QStringLiteral("OUTRO@EXEMPLO.BR"));
        QCOMPARE(janela.grade()->item(0, 3)->text(), QStringLiteral("JOANA DO OUTRO"));
        // The second save goes through. It writes the merged values and leaves the CPF as stored.
        QVERIFY2(janela.confirmar(), qPrintable(r.textos()));
        QCOMPARE(base->scalar("SELECT NOME || '|' || EMAIL || '|' || CPF FROM RPPS_COMITE_MEMBROS"),
                 std::string("JOANA MINHA|OUTRO@EXEMPLO.BR|12345678909"));

        // A further change then happens behind the window, and fechar discards the edit. The
        // editor and grid show TERCEIRO, the value stored now, not the one loaded when alterar
        // ran.
        janela.alterar();
        janela.defineTexto(QStringLiteral("NOME"), QStringLiteral("DESCARTADO"));
        base->execute("UPDATE RPPS_COMITE_MEMBROS SET NOME = 'TERCEIRO'");
        janela.fechar();
        QCOMPARE(linha(janela, "NOME")->text(), QStringLiteral("TERCEIRO"));
        QCOMPARE(janela.grade()->item(0, 3)->text(), QStringLiteral("TERCEIRO"));
    }

    void investimentoContaEValor() {
        Respondedor r;
        JanelaRpps janela(base->database(), tabela(967));
        janela.show();
        janela.incluir();
        janela.defineTexto(QStringLiteral("ENTIDADE"), QStringLiteral("4"));
        janela.defineTexto(QStringLiteral("COD_INVEST"), QStringLiteral("7"));
        janela.defineTexto(QStringLiteral("CNPJ_FUNDO"), QStringLiteral("12.345.678/0001-95"));
        // The CNPJ matches supplier 11, so its name shows beside it. Account 1001 is described
        // from the BANCO, AGENCIA and CONTAC of its DESCON row.
        janela.saiDoEditor(QStringLiteral("CNPJ_FUNDO"));
        QCOMPARE(janela.descricao(QStringLiteral("CNPJ_FUNDO"))->text(), QStringLiteral("FUNDO IMA-B"));
        janela.defineTexto(QStringLiteral("COD_CONTA"), QStringLiteral("1001"));
        janela.saiDoEditor(QStringLiteral("COD_CONTA"));
        QCOMPARE(janela.descricao(QStringLiteral("COD_CONTA"))->text(),
                 QStringLiteral("Banco: 1 - Agencia: 123 - Conta: 12345-6"));
        // While editing, the allocation combo is enabled. Its entries show code and description,
        // and the code is each item's data, which is how 204 is selected.
        auto* alocacao = qobject_cast<QComboBox*>(janela.editor(QStringLiteral("ALOCACAO")));
        QVERIFY(alocacao->isEnabled());
        QCOMPARE(alocacao->itemText(0),
                 QStringLiteral("101 - Títulos Tesouro Nacional - SELIC - Art. 7º, I, \"a\""));
        alocacao->setCurrentIndex(alocacao->findData(QStringLiteral("204")));
        janela.defineTexto(QStringLiteral("DATA_REF"), QStringLiteral("31/01/2026"));
        janela.defineTexto(QStringLiteral("DESCR_INVEST"), QStringLiteral("FI MULTIMERCADO"));
        // "12a" is not a number, so confirm refuses with "valor inválido" and writes nothing.
        janela.defineTexto(QStringLiteral("VALOR_APLIC"), QStringLiteral("12a"));
        QVERIFY(!janela.confirmar());
        QVERIFY(r.vistas.back().texto.contains(QStringLiteral("valor inválido")));
        QCOMPARE(base->count("RPPS_INVESTIMENTO"), 0);
        // Dot groups thousands and comma marks decimals, so 1.234,56 is stored as 1234.56. Times
        // 100, cast to integer, that gives 123456. Grid column 7 formats it back as 1.234,56.
        janela.defineTexto(QStringLiteral("VALOR_APLIC"), QStringLiteral("1.234,56"));
        QVERIFY2(janela.confirmar(), qPrintable(r.textos()));
        QCOMPARE(base->scalar(
                     "SELECT ALOCACAO || ' ' || CAST(VALOR_APLIC * 100 AS INTEGER) FROM RPPS_INVESTIMENTO"),
                 std::string("204 123456"));
        QCOMPARE(janela.grade()->item(0, 7)->text(), QStringLiteral("1.234,56"));
        // After the save the window is browsing again and the combo is disabled.
        QVERIFY(!alocacao->isEnabled());  // browsing
    }

    // An act typed in the legislation window is in the next run's file.
    void atoGravadoPelaJanelaNoArquivoDaGeracao() {
        Respondedor r;
        // The run writes under a temporary folder. The municipality database is loaded from the
        // golden base script, not from init's rows.
        test::TempDir pasta;
        test::FreshDatabase municipio;
        devdb::RunScript(municipio.database(), test::ReadFile(SIMCE_GOLDEN_BASE_SQL), "base.sql");
        {
            JanelaRpps janela(municipio.database(), tabela(970));
            janela.show();
            janela.incluir();
            // NUM_INSTR_LEGAL and EMENTA are typed through their editors. The mixed-case ementa
            // becomes INSTITUI O COMITE.
            QTest::keyClicks(linha(janela, "NUM_INSTR_LEGAL"), QStringLiteral("101"));
            janela.defineTexto(QStringLiteral("FUNCAO"), QStringLiteral("1"));
            janela.defineTexto(QStringLiteral("TIPO"), QStringLiteral("L"));
            janela.defineTexto(QStringLiteral("DATA_PUBL"), QStringLiteral("15/01/2026"));
            QTest::keyClicks(linha(janela, "EMENTA"), QStringLiteral("Institui o comite"));
            QVERIFY2(janela.confirmar(), qPrintable(r.textos()));
        }
        engine::RunRequest pedido = test::StandardRequest(pasta.path(), 1);
        // Only 970 is passed to TickOnly, and a run that does not succeed fails the test with the
        // run's message.
        test::TickOnly(pedido, {"970"});
        engine::RunObserver observador;
        engine::GenerationRun geracao(municipio.database(), layouts::All(), observador);
        const engine::RunResult resultado = geracao.run(pedido);
        QVERIFY2(resultado.outcome == engine::RunOutcome::Success, resultado.message.c_str());
        // The publication date typed as 15/01/2026 appears as 20260115. The line ends in CR LF.
        QCOMPARE(test::ReadFile(pasta.path() / "saida" / "PAAAA" / "LR202601.RPP"),
                 std::string("\"970\",\"057\",202600,\"01\",\"02\",\"101\",20260115,\"1\",\"INSTITUI O "
                             "COMITE\",\"L\",\"          \",0\r\n"));
    }
};

QTEST_MAIN(RppsTest)
#include "RppsTest.moc"
