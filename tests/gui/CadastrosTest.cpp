// SPDX-License-Identifier: Proprietary
// The registration windows on a fresh database, offscreen: the managers window's own rules (unit
// lookup on leaving the code, a refused save keeping the input, the list's search), a grid window's
// colours and save, the generic search's filter and the text-editor path window.
#include <QHeaderView>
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
#include "gui/PesquisaEmpresas.h"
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

    // Each column compares and sorts as its declared type: digits in a text column are text, an
    // empty text column is still text, numbers by value, dates by the day.
    void pesquisaGenericaPeloTipoDaColuna() {
        base->database().executeImmediate(
            "CREATE TABLE TIPOS_PESQUISA (CODIGO VARCHAR(6), VAZIA VARCHAR(10), VALOR NUMERIC(12,2),"
            " QTD INTEGER, DATA DATE)");
        base->insertRows("TIPOS_PESQUISA", {"CODIGO", "VALOR", "QTD", "DATA"},
                         {{"10", Decimal{123450, 2}, 9, Date{2026, 3, 5}},
                          {"9", Decimal{9900, 2}, 10, Date{2025, 12, 31}},
                          {"010", Decimal{1250, 2}, 100, Date{2026, 3, 15}}});
        Pesquisar janela(base->database(),
                         "SELECT CODIGO, VAZIA, VALOR, QTD, DATA FROM TIPOS_PESQUISA ORDER BY QTD");
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        using cadastros::TipoDeColuna;
        const std::vector<TipoDeColuna> tipos = {TipoDeColuna::Texto, TipoDeColuna::Texto,
                                                 TipoDeColuna::Numero, TipoDeColuna::Numero,
                                                 TipoDeColuna::Data};
        for (int c = 0; c < 5; ++c)
            QCOMPARE(janela.tipoDaColuna(c), tipos[static_cast<std::size_t>(c)]);
        auto codigos = [&janela] {
            QStringList l;
            const QAbstractItemModel* m = janela.tabela()->model();
            for (int i = 0; i < m->rowCount(); ++i)
                l << m->index(i, 0).data().toString();
            return l;
        };
        QCOMPARE(codigos(), (QStringList{"10", "9", "010"}));  // the query's order

        struct Filtro {
            int coluna;
            QString texto;
            QStringList codigos;
        };
        const Filtro filtros[] = {
            {0, "10", {"10", "010"}},  // text: contains, "010" is not the number 10
            {0, "0", {"10", "010"}},
            {1, "1", {}},
            {2, "12,5", {"010"}},  // a number: equal value, typed the Brazilian way or not
            {2, "12.50", {"010"}},
            {2, "1.234,50", {"10"}},
            {2, "12", {}},  // no "contains" on numbers
            {2, "abc", {}},
            {3, "10", {"9"}},
            {3, "1", {}},
            {4, "05/03/2026", {"10"}},  // a whole date: that day
            {4, "5/3/2026", {"10"}},
            {4, "03/2026", {"10", "010"}},  // part of a date: the text shown
            {4, "2025", {"9"}},
            {4, "  ", {"10", "9", "010"}},  // blank: every row
        };
        for (const Filtro& f : filtros) {
            janela.escolheColuna(f.coluna);
            janela.filtro()->setText(f.texto);
            QVERIFY2(codigos() == f.codigos, qPrintable(QString::number(f.coluna) + " " + f.texto + ": " +
                                                        codigos().join(QLatin1Char(','))));
        }
        janela.filtro()->clear();

        // A click on a title sorts by that column (the first click ascending).
        struct Ordem {
            int coluna;
            QStringList codigos;
        };
        const Ordem ordens[] = {
            {0, {"010", "10", "9"}},  // as text
            {1, {"010", "10", "9"}},  // all empty: the last order is kept
            {2, {"010", "9", "10"}},  // 12.50, 99.00, 1234.50
            {3, {"10", "9", "010"}},  // 9, 10, 100
            {4, {"9", "10", "010"}},  // 31/12/2025, 05/03/2026, 15/03/2026
        };
        QHeaderView* titulos = janela.tabela()->horizontalHeader();
        for (const Ordem& o : ordens) {
            const QPoint meio(titulos->sectionViewportPosition(o.coluna) + titulos->sectionSize(o.coluna) / 2,
                              titulos->height() / 2);
            QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, meio);
            QCOMPARE(titulos->sortIndicatorSection(), o.coluna);
            QVERIFY2(codigos() == o.codigos,
                     qPrintable(QString::number(o.coluna) + ": " + codigos().join(QLatin1Char(','))));
        }
        // The chosen row is read through the sorting.
        janela.tabela()->selectRow(0);
        QCOMPARE(janela.valor("CODIGO"), std::string("9"));
        QCOMPARE(janela.valor("VALOR"), std::string("99.00"));
    }

    // The entity search compares the typed text with the names, in any case: quotes, "%", "_" and
    // SQL are plain text and never reach a query.
    void pesquisaDeEmpresasFiltraPeloTexto() {
        base->insertRows("TABEMPRESA", {"EMPRESA", "NOME", "TIPO", "CODMUNTCE"},
                         {{4, "FUNDO D'ÁGUA", 3, 57},
                          {5, "FUNDO 50% MAIS", 3, 57},
                          {6, "FUNDO A_B", 3, 57},
                          {7, "FUNDO AXB", 3, 57}});
        PesquisaEmpresas pesquisa(base->database());
        pesquisa.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pesquisa));
        auto codigos = [&pesquisa] {
            QStringList l;
            const QAbstractItemModel* m = pesquisa.grade()->model();
            for (int i = 0; i < m->rowCount(); ++i)
                l << m->index(i, 0).data().toString();
            return l;
        };
        struct Caso {
            QString texto;
            QStringList codigos;
        };
        const Caso casos[] = {
            {"", {"1", "2", "3", "4", "5", "6", "7"}},
            {"municipal", {"1", "2"}},
            {"d'água", {"4"}},
            {"' OR '1'='1", {}},
            {"'; DELETE FROM TABEMPRESA; --", {}},
            {"50%", {"5"}},
            {"%", {"5"}},  // a percent sign is a percent sign
            {"A_B", {"6"}},
            {"   ", {"1", "2", "3", "4", "5", "6", "7"}},
        };
        for (const Caso& c : casos) {
            pesquisa.nome()->setText(c.texto);
            QVERIFY2(codigos() == c.codigos, qPrintable(c.texto + ": " + codigos().join(QLatin1Char(','))));
        }
        QCOMPARE(base->count("TABEMPRESA"), 7);
        // Enter in the name line takes the first row left; Down moves along the list first.
        pesquisa.nome()->setText(QStringLiteral("fundo"));
        QTest::keyClick(pesquisa.nome(), Qt::Key_Down);
        QTest::keyClick(pesquisa.nome(), Qt::Key_Return);
        QCOMPARE(pesquisa.result(), int(QDialog::Accepted));
        const std::optional<Empresa> e = pesquisa.escolhida();
        QVERIFY(e.has_value());
        QCOMPARE(e->empresa, std::string("5"));
        QCOMPARE(e->nome, std::string("FUNDO 50% MAIS"));
        QCOMPARE(e->codmuntce, std::string("57"));
        // No row left: "&Ok" still ends the window, with nothing chosen.
        pesquisa.nome()->setText(QStringLiteral("nada disso"));
        QVERIFY(!pesquisa.escolhida().has_value());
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
