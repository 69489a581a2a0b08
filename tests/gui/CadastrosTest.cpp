// SPDX-License-Identifier: Proprietary
// The registration windows on a fresh database, offscreen: the managers window's own rules (unit
// lookup on leaving the code, a refused save keeping the input, the list's search), a grid window's
// colours and save, the generic search's filter and the text-editor path window.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "../cadastros/Fixture.h"
#include "cadastros/EditorDeTexto.h"
#include "gui/Apoio.h"
#include "gui/Cadastros.h"
#include "gui/CaminhoNotas.h"
#include "gui/Pesquisar.h"

using namespace simce;
using namespace simce::gui;
using teste::Respondedor;

class CadastrosTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::FreshDatabase> base;

  private Q_SLOTS:
    void init() {
        base = std::make_unique<test::FreshDatabase>();
        test::UnidadesComDotacao(*base);
        base->insertRows("TCMCE_GEST", {"CODIGO", "CODLO", "NOME", "TIPO"},
                         {{1, "010101", "MARIA", "1"}, {2, "010201", "JOÃO", "2"}});
    }
    void cleanup() { base.reset(); }

    void gestoresListaEPesquisa() {
        Respondedor r;
        JanelaGestores janela(base->database());
        janela.show();
        QCOMPARE(janela.contagem()->text(), QStringLiteral(".: 2 Registros encontrados."));
        QCOMPARE(janela.grade()->item(0, 1)->text(), QStringLiteral("JOÃO"));  // by name
        janela.textoPesquisa()->setText(QStringLiteral("' OR '1'='1"));
        janela.pesquisa();
        QCOMPARE(janela.grade()->rowCount(), 0);
        janela.porCodigo()->setChecked(true);
        janela.textoPesquisa()->setText(QStringLiteral("abc"));
        janela.pesquisa();
        QVERIFY(r.viu(QStringLiteral("código numérico")));
        QCOMPARE(base->count("TCMCE_GEST"), 2);
    }

    void gestoresUnidadeEGravacao() {
        Respondedor r;
        JanelaGestores janela(base->database());
        janela.show();
        QVERIFY(!janela.botao(QStringLiteral("&Ok"))->isEnabled());
        janela.inserir();
        QVERIFY(janela.editando());
        QVERIFY(janela.botao(QStringLiteral("&Ok"))->isEnabled());
        janela.codigoUnidade()->setText(QStringLiteral("010102"));  // no allocation
        janela.confereUnidade();
        QVERIFY(r.viu(QStringLiteral("Código Não Localizado...")));
        QVERIFY(janela.codigoUnidade()->text().isEmpty());
        janela.codigoUnidade()->setText(QStringLiteral("010201"));
        janela.confereUnidade();
        QCOMPARE(janela.nomeUnidade()->text(), QStringLiteral("FUNDO DE SAÚDE"));
        auto* nome = janela.formulario()->findChild<QLineEdit*>(QStringLiteral("edtNOME"));
        auto* inicio = janela.formulario()->findChild<QLineEdit*>(QStringLiteral("edtDT_INICIO"));
        nome->setText(QStringLiteral("NOVO"));
        inicio->setText(QStringLiteral("31/02/2025"));
        QVERIFY(!janela.ok());  // refused: still editing, input kept
        QVERIFY(janela.editando());
        QCOMPARE(nome->text(), QStringLiteral("NOVO"));
        QVERIFY(r.viu(QStringLiteral("Data inválida")));
        QCOMPARE(base->count("TCMCE_GEST"), 2);
        inicio->setText(QStringLiteral("28/02/2025"));
        QVERIFY(janela.ok());
        QVERIFY(!janela.editando());
        QCOMPARE(base->scalar("SELECT CODLO || ' ' || NOME FROM TCMCE_GEST WHERE CODIGO = 3"),
                 std::string("010201 NOVO"));
        QCOMPARE(janela.contagem()->text(), QStringLiteral(".: 3 Registros encontrados."));
        // Enter in a field moves on and never presses a button.
        janela.alterar();
        nome->setFocus();
        QTest::keyClick(nome, Qt::Key_Return);
        QVERIFY(janela.editando());
        janela.cancelar();
        QVERIFY(!janela.editando());
    }

    void gradeCoresEGravacao() {
        Respondedor r;
        std::unique_ptr<JanelaGrade> janela(JanelaCodigosUnidadesGestoras(base->database()));
        janela->show();
        ModeloDaGrade* m = janela->modelo();
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(janela->corDaCelula(0, 2, false), QColor(192, 220, 192));
        QVERIFY(m->setData(m->index(0, 2), QStringLiteral("   "), Qt::EditRole));
        QCOMPARE(janela->corDaCelula(0, 2, false), QColor(255, 128, 128));        // erased: red
        QVERIFY(!m->setData(m->index(0, 4), QStringLiteral("X"), Qt::EditRole));  // the name is read only
        QCOMPARE(base->scalar(
                     "SELECT CODTCE FROM TABUNIDADE WHERE PODER = '01' AND ORGAO = '01' AND UNIDADE = '01'"),
                 std::string("101"));  // painting wrote nothing
        QVERIFY(janela->ok());
        QVERIFY(r.viu(QStringLiteral("Alteração Salva Com Sucesso!")));
        QCOMPARE(base->scalar("SELECT COUNT(*) FROM TABUNIDADE WHERE CODTCE IS NULL"), std::string("1"));
    }

    void pesquisaGenerica() {
        Pesquisar janela(base->database(), "SELECT CODIGO, NOME FROM TCMCE_GEST ORDER BY CODIGO");
        janela.show();
        QCOMPARE(janela.campo()->text(), QStringLiteral("Pesquisando por CODIGO"));
        janela.filtro()->setText(QStringLiteral("2"));
        QCOMPARE(janela.tabela()->model()->rowCount(), 1);
        QCOMPARE(janela.valor("NOME"), std::string("JOÃO"));
        janela.escolheColuna(1);
        janela.filtro()->setText(QStringLiteral("ari"));
        QCOMPARE(janela.tabela()->model()->rowCount(), 1);
        QCOMPARE(janela.valor("NOME"), std::string("MARIA"));
        janela.filtro()->setText(QStringLiteral("'"));  // a quote is text, never an expression
        QCOMPARE(janela.tabela()->model()->rowCount(), 0);
        janela.filtro()->clear();
        QCOMPARE(janela.tabela()->model()->rowCount(), 2);
    }

    void caminhoDoEditor() {
        Respondedor r;
        test::TempDir dir;
        CaminhoNotas janela(dir / "SIMCE.ini", dir / "TCMCEPARAM.ini");
        janela.caminho()->setText(QString::fromStdString((dir / "nada.exe").string()));
        QVERIFY(!janela.salvar());
        QVERIFY(r.viu(QStringLiteral("não foi encontrado")));
        janela.caminho()->setText(QStringLiteral("/bin/sh"));
        QVERIFY(janela.salvar());
        QVERIFY(r.viu(QStringLiteral("Parâmetro Salvo Com Sucesso!")));
        QCOMPARE(cadastros::LeEditor(dir / "SIMCE.ini"), std::string("/bin/sh"));
    }
};

QTEST_MAIN(CadastrosTest)
#include "CadastrosTest.moc"
