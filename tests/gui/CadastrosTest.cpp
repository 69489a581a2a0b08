// SPDX-License-Identifier: Proprietary
// The registration windows on a fresh database, offscreen: the managers window's own rules (unit
// lookup on leaving the code, a refused save keeping the input, the list's search), stored values
// shown whole and never written back untouched, the question before Esc or the close button drops
// what was typed, an update conflict read again with the user's changes, a grid window's colours
// and save, the generic search's filter and the text-editor path window.
#include <QComboBox>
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
#include "gui/Obras.h"
#include "gui/PesquisaEmpresas.h"
#include "gui/Pesquisar.h"

using namespace simce;
using namespace simce::gui;
using teste::Respondedor;

class CadastrosTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::FreshDatabase> base;

    // The list row of a code (the list's first column).
    static int linhaDoCodigo(JanelaCadastro& janela, const char* codigo) {
        for (int i = 0; i < janela.grade()->rowCount(); ++i)
            if (janela.grade()->item(i, 0)->text() == QString::fromLatin1(codigo)) return i;
        return -1;
    }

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

    // Cadastros > Responsáveis > Alterar, only the manager's name changed: every CPF, CRC and CNPJ
    // stays as stored, and a document as wide as its column can be typed.
    void responsaveisGuardamOsDocumentosInteiros() {
        Respondedor r;
        test::ResponsaveisCompletos(*base);
        JanelaResponsaveis janela(base->database());
        janela.show();
        QWidget* f = janela.formulario();
        const std::pair<const char*, QString> documentos[] = {
            {"edtGESTOR_CPF", "066.237.383-98"}, {"edtCONT_CPF", "123.456.789-09"},
            {"edtCONT_CRC", "CE-012345/O-7"},    {"edtEMP_CNPJ", "29.309.006/0001-27"},
            {"edtINF_CPF", "987.654.321-00"},    {"edtINF_CNPJ", "07.526.557/0001-00"},
        };
        for (const auto& [nome, valor] : documentos) {
            auto* e = f->findChild<QLineEdit*>(QString::fromLatin1(nome));
            QVERIFY2(e, nome);
            QCOMPARE(e->text(), valor);
            QCOMPARE(e->maxLength(), 18);  // the column's width
        }
        janela.alterar();
        f->findChild<QLineEdit*>(QStringLiteral("edtGESTOR_NOME"))
            ->setText(QStringLiteral("ANA GESTORA DA SILVA"));
        QVERIFY2(janela.ok(), qPrintable(r.textos()));
        QCOMPARE(
            base->scalar("SELECT GESTOR_NOME || '|' || GESTOR_CPF || '|' || CONT_CPF || '|' || CONT_CRC || "
                         "'|' || EMP_CNPJ || '|' || INF_CPF || '|' || INF_CNPJ FROM TCMCE_RESP"),
            std::string("ANA GESTORA DA SILVA|066.237.383-98|123.456.789-09|CE-012345/O-7|"
                        "29.309.006/0001-27|987.654.321-00|07.526.557/0001-00"));
        janela.alterar();
        auto* cnpj = f->findChild<QLineEdit*>(QStringLiteral("edtINF_CNPJ"));
        cnpj->clear();
        QTest::keyClicks(cnpj, QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(cnpj->text(), QStringLiteral("11.222.333/0001-81"));
        QVERIFY2(janela.ok(), qPrintable(r.textos()));
        QCOMPARE(base->scalar("SELECT INF_CNPJ || '|' || GESTOR_CPF FROM TCMCE_RESP"),
                 std::string("11.222.333/0001-81|066.237.383-98"));
    }

    // Values a control cannot show as stored (a phone the mask does not fit, a time with seconds, a
    // CPF wider than the old limit) are shown whole and left alone by a save of another field.
    void valoresLidosNuncaVoltamCortados() {
        Respondedor r;
        base->execute("UPDATE TABEMPRESA SET FONE = '85 3333-4444', FAX = '(85)3333-5555'");
        base->execute("UPDATE TCMCE_GEST SET CPF = '066.237.383-98' WHERE CODIGO = 1");
        {
            JanelaEntidades janela(base->database());
            janela.show();
            janela.abreLinha(0);
            auto* fone = janela.formulario()->findChild<QLineEdit*>(QStringLiteral("edtFONE"));
            auto* fax = janela.formulario()->findChild<QLineEdit*>(QStringLiteral("edtFAX"));
            QCOMPARE(fone->text(), QStringLiteral("85 3333-4444"));  // whole, the mask taken off
            QCOMPARE(fax->text(), QStringLiteral("(85)3333-5555"));
            QVERIFY(!fax->inputMask().isEmpty());  // it fits: the mask stays
            const QString empresa =
                janela.formulario()->findChild<QLineEdit*>(QStringLiteral("edtEMPRESA"))->text();
            janela.alterar();
            janela.formulario()
                ->findChild<QLineEdit*>(QStringLiteral("edtBAIRRO"))
                ->setText(QStringLiteral("CENTRO"));
            QVERIFY2(janela.ok(), qPrintable(r.textos()));
            QCOMPARE(
                base->scalar("SELECT FONE || '|' || FAX || '|' || BAIRRO FROM TABEMPRESA WHERE EMPRESA = " +
                             empresa.toStdString()),
                std::string("85 3333-4444|(85)3333-5555|CENTRO"));
            janela.mostra(std::nullopt);
            QVERIFY(!fone->inputMask().isEmpty());  // the next value gets the mask again
        }
        {
            // A work: a CNPJ with its punctuation (the column holds 25), no kind stored, a value with
            // decimals; saving the engineer's name writes the name only.
            base->insertRows("TCMCE_OBRA",
                             {"CODIGO_OBR", "DESCRICAO_OBR", "CNPJ_EMP_ENGENHEIRO_OBR", "VALOR_OBR"},
                             {{5, "PRAÇA", "12.345.678/0001-95", 1217132.4}});
            JanelaObras janela(base->database());
            janela.show();
            janela.abreLinha(linhaDoCodigo(janela, "5"));
            auto* cnpj =
                janela.formulario()->findChild<QLineEdit*>(QStringLiteral("edtCNPJ_EMP_ENGENHEIRO_OBR"));
            QCOMPARE(cnpj->text(), QStringLiteral("12.345.678/0001-95"));
            QCOMPARE(cnpj->maxLength(), 25);
            janela.alterar();
            janela.formulario()
                ->findChild<QLineEdit*>(QStringLiteral("edtNOME_ENGENHEIRO_OBR"))
                ->setText(QStringLiteral("JOSÉ"));
            QVERIFY2(janela.ok(), qPrintable(r.textos()));
            QCOMPARE(
                base->scalar("SELECT CNPJ_EMP_ENGENHEIRO_OBR || '|' || COALESCE(TIPO_OBR, 'nulo') || '|' || "
                             "NOME_ENGENHEIRO_OBR || '|' || CAST(VALOR_OBR * 10 AS INTEGER) FROM TCMCE_OBRA"),
                std::string("12.345.678/0001-95|nulo|JOSÉ|12171324"));
        }
        JanelaGestores janela(base->database());
        janela.show();
        janela.abreLinha(linhaDoCodigo(janela, "1"));
        auto* cpf = janela.formulario()->findChild<QLineEdit*>(QStringLiteral("edtCPF"));
        QCOMPARE(cpf->text(), QStringLiteral("066.237.383-98"));
        janela.alterar();
        janela.formulario()
            ->findChild<QLineEdit*>(QStringLiteral("edtNUMEXP"))
            ->setText(QStringLiteral("77"));
        QVERIFY2(janela.ok(), qPrintable(r.textos()));
        QCOMPARE(base->scalar("SELECT CPF || '|' || NUMEXP FROM TCMCE_GEST WHERE CODIGO = 1"),
                 std::string("066.237.383-98|77"));
    }

    // A field typed over, refused with another fault, then typed back to what it showed: the save
    // writes what the form shows, not the first typing.
    void campoDigitadoDeVoltaGravaOQueMostra() {
        Respondedor r;
        JanelaGestores janela(base->database());
        janela.show();
        janela.abreLinha(linhaDoCodigo(janela, "1"));
        janela.alterar();
        auto* nome = janela.formulario()->findChild<QLineEdit*>(QStringLiteral("edtNOME"));
        auto* inicio = janela.formulario()->findChild<QLineEdit*>(QStringLiteral("edtDT_INICIO"));
        nome->setText(QStringLiteral("OUTRA"));
        inicio->setText(QStringLiteral("31/02/2025"));
        QVERIFY(!janela.ok());
        nome->setText(QStringLiteral("MARIA"));
        inicio->setText(QStringLiteral("01/03/2025"));
        QVERIFY2(janela.ok(), qPrintable(r.textos()));
        const std::string gravado =
            base->scalar("SELECT NOME || '|' || COALESCE(DT_INICIO, '-') FROM TCMCE_GEST WHERE CODIGO = 1");
        QVERIFY2(gravado == "MARIA|2025-03-01", gravado.c_str());
    }

    // Esc and the window's close button while editing: nothing typed, the window closes; something
    // typed, "Deseja gravar as alterações?" with Sim (save, close only when saved), Não (discard)
    // and Cancelar (go on editing).
    void escEFecharPerguntamAntesDeDescartar() {
        struct Caso {
            const char* nome;
            const char* nomeDigitado;  // nullptr: nothing typed
            const char* data;          // typed in "Data Início"
            QMessageBox::StandardButton resposta;
            bool porEsc;
            bool pergunta, fechada, editando;
            const char* noBanco;
        };
        const Caso casos[] = {
            {"nada digitado, Esc", nullptr, nullptr, QMessageBox::NoButton, true, false, true, false,
             "MARIA"},
            {"nada digitado, fechar", nullptr, nullptr, QMessageBox::NoButton, false, false, true, false,
             "MARIA"},
            {"Não descarta", "MARIA NOVA", nullptr, QMessageBox::No, true, true, true, false, "MARIA"},
            {"Não descarta, fechar", "MARIA NOVA", nullptr, QMessageBox::No, false, true, true, false,
             "MARIA"},
            {"Cancelar volta à edição", "MARIA NOVA", nullptr, QMessageBox::Cancel, true, true, false, true,
             "MARIA"},
            {"Cancelar, fechar", "MARIA NOVA", nullptr, QMessageBox::Cancel, false, true, false, true,
             "MARIA"},
            {"Sim grava", "MARIA NOVA", nullptr, QMessageBox::Yes, true, true, true, false, "MARIA NOVA"},
            {"Sim grava, fechar", "MARIA NOVA", nullptr, QMessageBox::Yes, false, true, true, false,
             "MARIA NOVA"},
            {"Sim recusado fica aberta", "MARIA NOVA", "31/02/2025", QMessageBox::Yes, false, true, false,
             true, "MARIA"},
        };
        for (const Caso& c : casos) {
            base->execute("UPDATE TCMCE_GEST SET NOME = 'MARIA', DT_INICIO = NULL WHERE CODIGO = 1");
            Respondedor r;
            r.resposta = [&c](const teste::Vista& v) {
                return v.texto == QStringLiteral("Deseja gravar as alterações?") ? c.resposta
                                                                                 : QMessageBox::Ok;
            };
            JanelaGestores janela(base->database());
            janela.show();
            janela.abreLinha(linhaDoCodigo(janela, "1"));
            janela.alterar();
            auto* nome = janela.formulario()->findChild<QLineEdit*>(QStringLiteral("edtNOME"));
            if (c.nomeDigitado) nome->setText(QString::fromUtf8(c.nomeDigitado));
            if (c.data)
                janela.formulario()
                    ->findChild<QLineEdit*>(QStringLiteral("edtDT_INICIO"))
                    ->setText(QString::fromUtf8(c.data));
            if (c.porEsc)
                QTest::keyClick(nome, Qt::Key_Escape);
            else
                janela.close();
            QVERIFY2(r.viu(QStringLiteral("Deseja gravar as alterações?")) == c.pergunta, c.nome);
            QVERIFY2(janela.isVisible() == !c.fechada, c.nome);
            QVERIFY2(janela.editando() == c.editando, c.nome);
            QVERIFY2(base->scalar("SELECT NOME FROM TCMCE_GEST WHERE CODIGO = 1") == c.noBanco, c.nome);
            if (c.editando) QCOMPARE(nome->text(), QString::fromUtf8(c.nomeDigitado));  // the typing stays
            if (c.data) QVERIFY2(r.viu(QStringLiteral("Data inválida")), c.nome);
        }
    }

    // Another user saved the row while this one was editing it: the message offers to read it again;
    // "Sim" shows the other user's values with this user's changes over them (the list refreshed),
    // "Não" keeps editing; "Cancelar" later shows the row as stored now.
    void conflitoRecarregaComAsAlteracoes() {
        Respondedor r;
        test::ResponsaveisCompletos(*base);
        JanelaResponsaveis janela(base->database());
        janela.show();
        QWidget* f = janela.formulario();
        auto* nome = f->findChild<QLineEdit*>(QStringLiteral("edtGESTOR_NOME"));
        auto* empresa = f->findChild<QLineEdit*>(QStringLiteral("edtEMP_NOME"));
        janela.alterar();
        nome->setText(QStringLiteral("NOME MEU"));
        base->execute("UPDATE TCMCE_RESP SET GESTOR_NOME = 'NOME DO OUTRO', EMP_NOME = 'FIRMA DO OUTRO'");
        r.resposta = [](const teste::Vista&) { return QMessageBox::No; };
        QVERIFY(!janela.ok());
        QVERIFY2(r.viu(QStringLiteral("alterado por outro usuário")), qPrintable(r.textos()));
        QVERIFY(r.vistas.back().botoes.size() == 2);
        QVERIFY(janela.editando());
        QCOMPARE(nome->text(), QStringLiteral("NOME MEU"));
        QCOMPARE(base->scalar("SELECT GESTOR_NOME FROM TCMCE_RESP"), std::string("NOME DO OUTRO"));

        r.resposta = nullptr;  // Sim
        QVERIFY(!janela.ok());
        QVERIFY(janela.editando());
        QCOMPARE(nome->text(), QStringLiteral("NOME MEU"));
        QCOMPARE(empresa->text(), QStringLiteral("FIRMA DO OUTRO"));
        QCOMPARE(janela.grade()->item(0, 1)->text(), QStringLiteral("NOME DO OUTRO"));
        QVERIFY(janela.temAlteracoes());
        QVERIFY2(janela.ok(), qPrintable(r.textos()));
        QCOMPARE(base->scalar("SELECT GESTOR_NOME || '|' || EMP_NOME || '|' || EMP_CNPJ FROM TCMCE_RESP"),
                 std::string("NOME MEU|FIRMA DO OUTRO|29.309.006/0001-27"));
        QCOMPARE(janela.grade()->item(0, 1)->text(), QStringLiteral("NOME MEU"));

        janela.alterar();
        nome->setText(QStringLiteral("DESCARTADO"));
        base->execute("UPDATE TCMCE_RESP SET GESTOR_NOME = 'TERCEIRO'");
        janela.cancelar();
        QCOMPARE(nome->text(), QStringLiteral("TERCEIRO"));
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

    // A grid with rows changed and not saved asks before the close button drops them.
    void gradePerguntaAntesDeDescartar() {
        Respondedor r;
        QMessageBox::StandardButton resposta = QMessageBox::Cancel;
        r.resposta = [&resposta](const teste::Vista& v) {
            return v.texto == QStringLiteral("Deseja gravar as alterações?") ? resposta : QMessageBox::Ok;
        };
        std::unique_ptr<JanelaGrade> janela(JanelaCodigosUnidadesGestoras(base->database()));
        janela->show();
        janela->close();  // nothing changed: no question
        QVERIFY(!janela->isVisible());
        QVERIFY(r.vistas.empty());
        const std::string sql =
            "SELECT CODTCE FROM TABUNIDADE WHERE PODER = '01' AND ORGAO = '01' AND UNIDADE = '01'";
        janela->show();
        ModeloDaGrade* m = janela->modelo();
        QVERIFY(m->setData(m->index(0, 2), QStringLiteral("999"), Qt::EditRole));
        janela->close();
        QVERIFY(r.viu(QStringLiteral("Deseja gravar as alterações?")));
        QVERIFY(janela->isVisible());  // Cancelar
        resposta = QMessageBox::No;
        janela->close();
        QVERIFY(!janela->isVisible());
        QCOMPARE(base->scalar(sql), std::string("101"));
        janela->show();
        QVERIFY(m->setData(m->index(0, 2), QStringLiteral("998"), Qt::EditRole));
        resposta = QMessageBox::Yes;
        janela->close();
        QVERIFY(!janela->isVisible());
        QCOMPARE(base->scalar(sql), std::string("998"));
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
