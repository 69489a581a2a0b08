// SPDX-License-Identifier: Proprietary
// The relationship, court-table, works and per-diem windows on a fresh database, offscreen: the
// court-code lookup (a table created, added to, searched, written out and imported back; a data
// file in another form kept until the user says so), the extra-budgetary grid (colours, title, F2,
// the "not filled" filter), the payroll kinds (each missing choice named, a kind changed in place),
// the works window (a refused save stays in editing with the input, the budget-unit lookup) and
// the per-diem window (the reason limited to its column, the settlement search on leaving the
// number).
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "../cadastros/Fixture.h"
#include "cadastros/Registro.h"
#include "gui/Apoio.h"
#include "gui/ListaDeEscolha.h"
#include "gui/Obras.h"
#include "gui/PesquisaTce.h"
#include "gui/Relacionamentos.h"
#include "support/Files.h"

using namespace simce;
using namespace simce::gui;
using teste::Respondedor;

namespace {

// Seeds three extra-budgetary accounts for company 1 whose BALCO_TCE covers the three cases the
// grid colours. Account 10 has a code that the court list of contasExtraCoresTituloEF2 holds,
// account 11 has null, and account 12 has 777, which that list lacks.
void Contas(test::TestDatabase& base) {
    base.insertRows("EXTRA", {"EXTRA", "EMPRESA", "BALCO", "BALCO_TCE", "DESCRICAO"},
                    {{10, 1, "211101", "100002004", "RESTOS A PAGAR"},
                     {11, 1, "211102", db::Null, "CONSIGNAÇÕES"},
                     {12, 1, "211103", "777", "OUTRA"}});
    // Each account also gets an expense row flagged EXTRA = 'S' that points back to it through
    // FICHA_EXTRA, one row per account.
    base.insertRows("DESDIS", {"FICHA", "EMPRESA", "EXTRA", "FICHA_EXTRA", "CODLO"},
                    {{90, 1, "S", 10, "DX10"}, {91, 1, "S", 11, "DX11"}, {92, 1, "S", 12, "DX12"}});
    // The same link from the revenue side: one row per account, again tied by FICHA_EXTRA.
    base.insertRows("RECDIS", {"FICHA", "EMPRESA", "EXTRA", "FICHA_EXTRA", "CODRE"},
                    {{80, 1, "S", 10, "RX10"}, {81, 1, "S", 11, "RX11"}, {82, 1, "S", 12, "RX12"}});
}

// Builds one line of the court-table text form: the code padded with spaces to 20 characters, then
// the description, then CRLF. For example, ("2", "X") gives "2" plus 19 spaces plus "X\r\n".
// resize also cuts a code longer than 20 characters down to 20.
std::string linhaTxt(std::string_view codigo, std::string_view descricao) {
    std::string l(codigo);
    l.resize(20, ' ');
    return l + std::string(descricao) + "\r\n";
}

}  // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it. Each test
// builds the windows it checks on its own fresh database and temporary folder.
class RelacionamentosTest : public QObject {
    Q_OBJECT

  private:
    // Each test gets its own database: init creates it and cleanup drops it, so rows inserted by
    // one test are never seen by the next.
    std::unique_ptr<test::FreshDatabase> base;

  private Q_SLOTS:
    // Runs once, before the first test.
    void initTestCase() { teste::SilenciaPlataforma(); }
    void init() {
        base = std::make_unique<test::FreshDatabase>();
        // The works test relies on the units seeded here. Code 0106 must resolve to SECRETARIA DE
        // SAÚDE, and 0105 must exist for the save to succeed.
        test::UnidadesComDotacao(*base);
    }
    void cleanup() { base.reset(); }

    void pesquisaTceIdaEVolta() {
        // The responder records the text of every message box shown while it lives (viu, textos,
        // vistas). It can answer them through resposta, or take over other dialogs through outro.
        Respondedor r;
        test::TempDir dir;
        // The last argument supplies the codes the database uses. The first one repeats a code
        // typed below, so only 555 should be added by the text export.
        JanelaPesquisaTce janela(
            dir.path(), tabelas::kExtraOrcamentaria, QStringLiteral("Título"),
            QStringLiteral("211101 - RESTOS"), [] {
                return std::vector<tabelas::Codigo>{{"100002004", "JÁ NA LISTA"}, {"555", "SÓ NA BASE"}};
            });
        QVERIFY(std::filesystem::exists(janela.arquivoDeDados()));  // created empty
        QCOMPARE(janela.modelo()->rowCount(), 0);
        QVERIFY(!janela.botaoSalvar()->isEnabled());
        janela.inserir();
        QVERIFY(janela.dica()->isVisibleTo(&janela));
        QVERIFY(janela.botaoSalvar()->isEnabled());
        // Fills the row that inserir just added: column 0 is the code, column 1 the description.
        janela.modelo()->setData(janela.modelo()->index(0, 0), QStringLiteral("100002004"));
        janela.modelo()->setData(janela.modelo()->index(0, 1), QStringLiteral("Restos a Pagar 2004"));
        janela.inserir();
        // A quote and a percent sign in the code, and double quotes in the description. Both must
        // survive the file, the search and the text round trip.
        janela.modelo()->setData(janela.modelo()->index(1, 0), QStringLiteral("2'%"));
        janela.modelo()->setData(janela.modelo()->index(1, 1), QStringLiteral("Repasse \"50%\""));
        QVERIFY(janela.salvar());
        QVERIFY(r.viu(QStringLiteral("Dados Gravados com Sucesso!")));
        QVERIFY(!janela.botaoSalvar()->isEnabled());
        // Reading the saved file back gives the two typed rows, so the save reached the disk and
        // not just the model.
        QCOMPARE(tabelas::LeTabela(janela.arquivoDeDados()).codigos.size(), std::size_t(2));

        janela.textoPesquisa()->setText(QStringLiteral("restos"));
        QCOMPARE(janela.tabela()->model()->rowCount(), 1);
        // Searching for a single quote gives no row, even though the second row's code contains
        // one.
        janela.textoPesquisa()->setText(QStringLiteral("'"));
        QCOMPARE(janela.tabela()->model()->rowCount(), 0);
        // The percent sign is matched as a literal character: only the description containing
        // "50%" is found.
        janela.textoPesquisa()->setText(QStringLiteral("50%"));
        QCOMPARE(janela.tabela()->model()->rowCount(), 1);
        janela.textoPesquisa()->clear();
        QCOMPARE(janela.tabela()->model()->rowCount(), 2);

        // The hidden "Gerar TXT": rows in code order, then the database's code the list lacks.
        QVERIFY(!janela.botaoGerarTxt()->isVisibleTo(&janela));
        // The export button starts hidden and only this toggle shows it.
        janela.alternaGerarTxt();
        QVERIFY(janela.botaoGerarTxt()->isVisibleTo(&janela));
        QVERIFY(janela.gerarTxt());
        const std::string txt = test::ReadFile(janela.arquivoTexto());
        // 100002004 is already in the list, so it is not written twice. 555 comes only from the
        // database lambda and follows the typed rows.
        QCOMPARE(txt, tabelas::EscreveTexto({{"100002004", "Restos a Pagar 2004"},
                                             {"2'%", "Repasse \"50%\""},
                                             {"555", "SÓ NA BASE"}}));

        // Imported back (after the confirmation), the table holds the same rows and the third.
        // Its message box needs the responder again: the import runs after this pass.
        bool importando = false;
        // outro receives each dialog opened during importar. Returning true marks the import
        // dialog as handled. The flag makes sure a second pass over the same dialog does not start
        // another import.
        r.outro = [&importando](QDialog* d) {
            auto* importa = qobject_cast<JanelaImportaTabela*>(d);
            if (!importa || importando) return false;
            importando = true;
            QTimer::singleShot(0, importa, [importa] { importa->importa(); });
            return true;
        };
        janela.importar();
        QVERIFY2(r.viu(QStringLiteral("Importação Concluida!")), qPrintable(r.textos()));
        // The two saved rows plus 555 from the exported text.
        QCOMPARE(janela.modelo()->rowCount(), 3);
        // Writing the reloaded table back in text form gives exactly the exported text, so the
        // quote, percent and double quotes come through the round trip unchanged.
        QCOMPARE(tabelas::EscreveTexto(tabelas::LeTabela(janela.arquivoDeDados()).codigos), txt);

        // Choosing a row.
        janela.tabela()->setCurrentIndex(janela.tabela()->model()->index(2, 0));
        // Row 2 in code order is 555. selecionar accepts the dialog and keeps that row's code.
        janela.selecionar();
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QCOMPARE(janela.codigo(), std::string("555"));
    }

    void pesquisaTceArquivoIlegivel() {
        Respondedor r;
        test::TempDir dir;
        const auto arquivo = tabelas::ArquivoDeDados(dir.path(), tabelas::kFonteRecurso);
        // The length 10 is passed explicitly because the literal contains a NUL. Without it, the
        // std::string would end at that byte.
        test::WriteFile(arquivo, std::string("\x96\x00\x01binário", 10));
        JanelaPesquisaTce janela(dir.path(), tabelas::kFonteRecurso, QString(), QString());
        // Opening with an unreadable data file shows a message that names the file, and the window
        // still opens empty.
        QVERIFY2(r.viu(QStringLiteral("TCMCE_FONTE_RECURSO.XML")), qPrintable(r.textos()));
        QVERIFY(!janela.dica()->isVisibleTo(&janela));
        janela.inserir();
        QVERIFY(!janela.dica()->isVisibleTo(&janela));  // the hint is for the extra-budgetary list
        janela.modelo()->setData(janela.modelo()->index(0, 0), QStringLiteral("A"));
        // Answering No to the save question leaves the unreadable file byte for byte as it was.
        r.resposta = [](const teste::Vista&) { return QMessageBox::No; };
        QVERIFY(!janela.salvar());
        QCOMPARE(test::ReadFile(arquivo), std::string("\x96\x00\x01binário", 10));
        // With no custom answer the save goes through, replacing the file with the one typed row.
        r.resposta = nullptr;
        QVERIFY(janela.salvar());
        QCOMPARE(tabelas::LeTabela(arquivo).codigos.size(), std::size_t(1));
        // A double click while a row is being added is refused.
        janela.inserir();
        // The double click is emitted directly, since the test does not simulate a mouse double
        // click.
        Q_EMIT janela.tabela()->doubleClicked(janela.tabela()->model()->index(0, 0));
        QVERIFY(r.viu(QStringLiteral("Existe um registro sendo inserido. Verifique!")));
        // A result of 0 is QDialog::Rejected's value, so the refused double click chose nothing.
        QCOMPARE(janela.result(), 0);
    }

    void importacaoDeArquivoRuim() {
        Respondedor r;
        test::TempDir dir;
        const auto dados = dir / "TCMCE_EXTRA_ORC.XML";
        tabelas::GravaTabela(dados, {{"1", "ANTIGO"}});
        // The text path points at a file that is never created, which gives the "not found"
        // message.
        JanelaImportaTabela janela(dir / "nada.txt", dados);
        QVERIFY(!janela.importa());
        QVERIFY(r.viu(QStringLiteral("Arquivo TXT não foi encontrado na pasta Escolhida. Verifique!")));
        // A refused line replaces nothing and is named; a clean file replaces the table.
        test::WriteFile(dir / "t.txt", "\tRUIM\r\n" + linhaTxt("2", "CONV\xCANIO") + "3 sem fim");
        janela.caminho()->setText(QString::fromStdString((dir / "t.txt").string()));
        QVERIFY(!janela.importa());
        // Lines are numbered from 1 in the message. The whole import is refused, not just the bad
        // line.
        QVERIFY(r.viu(QStringLiteral("Linha 1: tem uma tabulação")));
        QVERIFY(r.viu(QStringLiteral("A tabela não foi alterada")));
        // After the refused import the data file still holds only the old row.
        QCOMPARE(tabelas::LeTabela(dados).codigos, (std::vector<tabelas::Codigo>{{"1", "ANTIGO"}}));
        // A last line with a code and no line end is accepted. Here it gives code 3 with an empty
        // description.
        test::WriteFile(dir / "t.txt", linhaTxt("2", "CONV\xCANIO") + "3");
        QVERIFY(janela.importa());
        QCOMPARE(tabelas::LeTabela(dados).codigos,
                 (std::vector<tabelas::Codigo>{{"2", "CONVÊNIO"}, {"3", ""}}));
    }

    void contasExtraCoresTituloEF2() {
        Respondedor r;
        test::TempDir dir;
        Contas(*base);
        // The court list holds 100002004 and 200030000, and lacks account 12's 777.
        tabelas::GravaTabela(tabelas::ArquivoDeDados(dir.path(), tabelas::kExtraOrcamentaria),
                             {{"100002004", "Restos a Pagar 2004"}, {"200030000", "Contribuição"}});
        JanelaContasExtra janela(base->database(), dir.path());
        janela.show();
        ModeloDaGrade* m = janela.modelo();
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(janela.corDaCelula(1, 0, false), QColor(255, 128, 128));  // blank
        QCOMPARE(janela.corDaCelula(2, 0, false), QColor(255, 255, 128));  // not in the court list
        QCOMPARE(janela.corDaCelula(0, 0, false), QColor(218, 218, 197));
        QCOMPARE(janela.corDaCelula(1, 3, false), QColor(249, 249, 247));
        QCOMPARE(janela.corDaCelula(0, 3, true), QColor(255, 182, 108));
        QCOMPARE(janela.corDaCelula(1, 3, true), QColor(255, 0, 0));
        janela.tabela()->setCurrentIndex(m->index(0, 0));
        // The header is 17 spaces, then the current row's BALCO_TCE, two spaces, and its
        // description from the court list.
        QCOMPARE(janela.cabecalho()->text(),
                 QString(17, QLatin1Char(' ')) + QStringLiteral("100002004  Restos a Pagar 2004"));
        janela.tabela()->setCurrentIndex(m->index(2, 0));
        // Row 2's code 777 has no description in the list, so the header is empty.
        QCOMPARE(janela.cabecalho()->text(), QString());
        QVERIFY(!m->setData(m->index(1, 3), QStringLiteral("X"), Qt::EditRole));  // only the code is typed

        // F2: the lookup of the extra-budgetary list; its chosen code goes into the current row.
        QString status;
        // The hook records the lookup's status label and picks row 1. In code order that row is
        // 200030000.
        r.outro = [&status](QDialog* d) {
            auto* pesquisa = qobject_cast<JanelaPesquisaTce*>(d);
            if (!pesquisa) return false;
            status = pesquisa->findChild<QLabel*>(QStringLiteral("lblStatus"))->text();
            pesquisa->tabela()->setCurrentIndex(pesquisa->tabela()->model()->index(1, 0));
            pesquisa->selecionar();
            return true;
        };
        janela.tabela()->setCurrentIndex(m->index(1, 0));
        janela.f2();
        // The status names the current account's BALCO and its database description.
        QCOMPARE(status, QStringLiteral("211102 - CONSIGNAÇÕES"));
        QCOMPARE(m->linhas()[1].texto("BALCO_TCE"), std::string("200030000"));
        // F2 changes only the grid. The database keeps one null until ok saves.
        QCOMPARE(base->scalar("SELECT COUNT(*) FROM EXTRA WHERE BALCO_TCE IS NULL"), std::string("1"));

        // Saved: with the filter on, the filled row leaves the list.
        janela.filtro()->setChecked(true);
        // With the filter on, one row is left. The later query shows it is account 11, the only
        // account still null in the database.
        QCOMPARE(m->rowCount(), 1);
        m->setData(m->index(0, 0), QStringLiteral("200030000"), Qt::EditRole);
        QVERIFY(janela.ok());
        QVERIFY(r.viu(QStringLiteral("Informações Salvas Com Sucesso!")));
        // After saving, account 11 is filled, so the filter drops it too.
        QCOMPARE(m->rowCount(), 0);
        QCOMPARE(base->scalar("SELECT BALCO_TCE FROM EXTRA WHERE EXTRA = 11"), std::string("200030000"));
    }

    void fontesDeRecurso() {
        Respondedor r;
        test::TempDir dir;
        base->insertRows("FONGRUPO", {"FONGRUPO", "FONGRUPOTCE", "FONGRUPODESC", "FONTIPO"},
                         {{"001", "101", "ORDINÁRIOS", 1}, {"002", db::Null, "CONVÊNIOS", 2}});
        JanelaFontesRecurso janela(base->database(), dir.path());
        janela.show();
        QCOMPARE(janela.modelo()->rowCount(), 2);
        // FONGRUPO 002 has a null FONGRUPOTCE, so it gets the same colour as the blank account
        // above.
        QCOMPARE(janela.corDaCelula(1, 1, false), QColor(255, 128, 128));
        // The grid accepts the four characters. The column limit is checked only by ok.
        QVERIFY(janela.modelo()->setData(janela.modelo()->index(1, 1), QStringLiteral("ABCD"), Qt::EditRole));
        QVERIFY(!janela.ok());  // longer than its column: named, nothing written
        QVERIFY(r.viu(QStringLiteral("aceita no máximo 3 caracteres")));
        QVERIFY(janela.modelo()->setData(janela.modelo()->index(1, 1), QStringLiteral("A"), Qt::EditRole));
        QVERIFY(janela.ok());
        QVERIFY(r.viu(QStringLiteral("Alteração Salva Com Sucesso!")));
        QCOMPARE(base->scalar("SELECT FONGRUPOTCE FROM FONGRUPO WHERE FONGRUPO = '002'"), std::string("A"));
    }

    void tiposDeFolha() {
        Respondedor r;
        JanelaTiposFolha janela(base->database());
        janela.show();
        // Six digits typed into the masked category. The stored text keeps the mask's dots, and
        // underscores for the places left empty.
        QTest::keyClicks(janela.categoria(), QStringLiteral("319011"));
        // The choices are checked in order, and each missing one gets its own message.
        QVERIFY(!janela.adicionar());
        QVERIFY(r.viu(QStringLiteral("Selecione um Tipo de Folha de Pagamento!")));
        janela.tipo()->setCurrentIndex(0);
        QVERIFY(!janela.adicionar());
        QVERIFY(r.viu(QStringLiteral("Selecione o Tipo da Folha de Pagamento!")));
        janela.tipoFolha()->setCurrentIndex(0);
        QVERIFY(janela.adicionar());
        // The three columns joined: CATEC 3.1.90.11.__, TIPO F and TIPO_FOLHA AN.
        QCOMPARE(base->scalar("SELECT CATEC || TIPO || TIPO_FOLHA FROM TCMCE_FOLHA"),
                 std::string("3.1.90.11.__FAN"));
        QCOMPARE(janela.lista()->rowCount(), 1);
        QVERIFY(janela.categoria()->displayText().startsWith(QStringLiteral("_._.")));  // cleared
        // The row back in the inputs, another payroll kind: the row changes, no second row.
        janela.copiaLinha(0);
        QCOMPARE(janela.categoria()->displayText(), QStringLiteral("3.1.90.11.__"));
        janela.tipoFolha()->setCurrentIndex(3);
        QVERIFY(janela.adicionar());
        // Choice 3 of tipoFolha is stored as IN.
        QCOMPARE(base->scalar("SELECT TIPO_FOLHA FROM TCMCE_FOLHA"), std::string("IN"));
        QCOMPARE(base->count("TCMCE_FOLHA"), std::int64_t(1));
        janela.lista()->setCurrentCell(0, 0);
        // excluir removes the row that is current in the list.
        janela.excluir();
        QCOMPARE(base->count("TCMCE_FOLHA"), std::int64_t(0));
    }

    void obrasGravacaoRecusadaEUnidade() {
        Respondedor r;
        // An existing work with code 7, used below to cause the duplicate-code refusal.
        base->insertRows("TCMCE_OBRA", {"CODIGO_OBR", "DESCRICAO_OBR", "TIPO_OBR"}, {{7, "PRAÇA", "S"}});
        JanelaObras janela(base->database());
        janela.show();
        QCOMPARE(janela.contagem()->text(), QStringLiteral(".: 1 Registros encontrados."));
        janela.inserir();
        QVERIFY(janela.editando());
        auto* codigo = janela.formulario()->findChild<QLineEdit*>(QStringLiteral("edtCODIGO_OBR"));
        auto* descricao =
            janela.formulario()->findChild<QPlainTextEdit*>(QStringLiteral("memoDESCRICAO_OBR"));
        codigo->setText(QStringLiteral("7"));
        descricao->setPlainText(QStringLiteral("NOVA ESCOLA"));
        janela.codigoUnidade()->setText(QStringLiteral("0106"));
        // Looks up the typed unit and fills its name.
        janela.confereUnidade();
        QCOMPARE(janela.nomeUnidade()->text(), QStringLiteral("SECRETARIA DE SAÚDE"));
        janela.codigoUnidade()->setText(QStringLiteral("99"));  // no unit: kept as typed, no message
        const auto vistas = r.vistas.size();
        janela.confereUnidade();
        QCOMPARE(janela.codigoUnidade()->text(), QStringLiteral("99"));
        QCOMPARE(r.vistas.size(), vistas);
        janela.codigoUnidade()->setText(QStringLiteral("0105"));
        // 0105 is the unit that ends up saved with the work below.
        janela.confereUnidade();

        // A code another work has: the message, still editing, nothing lost.
        QVERIFY(!janela.ok());
        QVERIFY(r.viu(QStringLiteral("Já existe uma Obra com o Código 7.")));
        QVERIFY(janela.editando());
        QCOMPARE(descricao->toPlainText(), QStringLiteral("NOVA ESCOLA"));
        codigo->setText(QStringLiteral("8"));
        QVERIFY(janela.ok());
        // The new work is stored with unit 0105 and TIPO_OBR O, unlike the seeded S.
        QCOMPARE(base->scalar("SELECT ORGAO_OBR || ' ' || TIPO_OBR FROM TCMCE_OBRA WHERE CODIGO_OBR = 8"),
                 std::string("0105 O"));
        QCOMPARE(base->scalar("SELECT DESCRICAO_OBR FROM TCMCE_OBRA WHERE CODIGO_OBR = 7"),
                 std::string("PRAÇA"));

        // The budget-unit search left without a choice clears the unit.
        janela.alterar();
        // Rejecting the list stands for closing the search without choosing.
        r.outro = [](QDialog* d) {
            if (!qobject_cast<ListaDeEscolha*>(d)) return false;
            d->reject();
            return true;
        };
        janela.pesquisaUnidade();
        QVERIFY(janela.codigoUnidade()->text().isEmpty());
        QVERIFY(janela.nomeUnidade()->text().isEmpty());
        // Enter in the description moves on and never starts a new line.
        descricao->setFocus();
        // A single Return key press.
        QTest::keyClick(descricao, Qt::Key_Return);
        QVERIFY(!descricao->toPlainText().contains(QLatin1Char('\n')));
        // cancelar leaves editing; the unit was cleared only in the inputs.
        janela.cancelar();
        QVERIFY(!janela.editando());
    }

    // The works list shows VALOR in reais; the row keeps the value as stored.
    void obrasMostraOValorEmReais() {
        base->insertRows("TCMCE_OBRA", {"CODIGO_OBR", "DESCRICAO_OBR", "TIPO_OBR", "VALOR_OBR"},
                         {{31, "ESTRADA VICINAL", "S", 1217132.4}});
        JanelaObras janela(base->database());
        janela.show();
        QTableWidgetItem* valor = nullptr;
        // Finds the row by its trimmed code, rather than assuming a row position.
        for (int linha = 0; linha < janela.grade()->rowCount(); ++linha)
            if (janela.grade()->item(linha, 0)->text().trimmed() == QStringLiteral("31"))
                valor = janela.grade()->item(linha, 3);
        QVERIFY(valor);
        // Column 3 has its own delegate, and the reais formatting lives in that delegate.
        QAbstractItemDelegate* formato = janela.grade()->itemDelegateForColumn(3);
        QVERIFY(formato);
        auto* texto = qobject_cast<QStyledItemDelegate*>(formato);
        QVERIFY(texto);
        // The expected text uses dots for thousands and a comma for decimals. The check passes the
        // default QLocale.
        QCOMPARE(texto->displayText(valor->data(Qt::DisplayRole), QLocale()), QStringLiteral("1.217.132,40"));
        // The item's own text parses back to the stored number, so the formatting exists only in
        // what is displayed.
        QCOMPARE(cadastros::NumeroDe(valor->text().toStdString()).value_or(0), 1217132.4);
        base->execute("DELETE FROM TCMCE_OBRA WHERE CODIGO_OBR = 31");
    }

    // The settlement search: the name box takes the room left, and the supplier's CPF or CNPJ is
    // shown whole.
    void pesquisaDeLiquidacaoMostraODocumentoInteiro() {
        // A long name and a 14-digit CNPJ, to test the name box's width and the document column's
        // width.
        base->insertRows(
            "DESFOR", {"CODIF", "INSMF", "NOME"},
            {{610, "12.345.678/0001-95", "COMERCIAL DE ALIMENTOS E MATERIAIS DE CONSTRUCAO LTDA"}});
        // Commitment 6101 from supplier 610, with settlement 1 below.
        base->insertRows("DESPES", {"PKEMP", "FICHA", "NEMPG", "DATAE", "VADEM", "ELEMENTO", "CODIF"},
                         {{6101, 1, 611, Date{2026, 1, 5}, 450.0, "14", 610}});
        base->insertRows("LIQUIDACAO", {"PKEMP", "NUMSUB", "DATAE", "VADEM"},
                         {{6101, 1, Date{2026, 1, 10}, 450.0}});
        PesquisaLiquidacao pesquisa(base->database());
        pesquisa.show();
        // The short wait lets layout settle so that the widths checked are real.
        QTest::qWait(50);
        // The name box is at least fifteen widths of the letter M.
        QVERIFY(pesquisa.nome()->width() >=
                pesquisa.nome()->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 15);
        QVERIFY(pesquisa.linhasVisiveis() >= 1);
        // The grid shows INSMF in column 6.
        const int insmf = 6;
        const QModelIndex indice = pesquisa.grade()->model()->index(0, insmf);
        const QString documento = indice.data().toString();
        QVERIFY(!documento.isEmpty());
        // The column is at least as wide as its full text.
        QVERIFY2(pesquisa.grade()->columnWidth(insmf) >=
                     pesquisa.grade()->fontMetrics().horizontalAdvance(documento),
                 qPrintable(documento));
        // The whole column is inside the view.
        const int direita =
            pesquisa.grade()->columnViewportPosition(insmf) + pesquisa.grade()->columnWidth(insmf);
        QVERIFY(direita <= pesquisa.grade()->viewport()->width());
    }

    void diariasMotivoELiquidacao() {
        Respondedor r;
        // The CPF is stored with punctuation; the form shows only its digits.
        base->insertRows("DESFOR", {"CODIF", "INSMF", "NOME"}, {{600, "123.456.789-09", "ANA DIARISTA"}});
        base->insertRows("DESPES", {"PKEMP", "FICHA", "NEMPG", "DATAE", "VADEM", "ELEMENTO", "CODIF"},
                         {{6001, 1, 601, Date{2026, 1, 5}, 450.0, "14", 600}});
        base->insertRows("LIQUIDACAO", {"PKEMP", "NUMSUB", "DATAE", "VADEM"},
                         {{6001, 1, Date{2026, 1, 10}, 450.0}});
        JanelaDiarias janela(base->database());
        janela.show();
        janela.inserir();
        // A settlement that does not exist opens the search; the one chosen fills the key, the
        // name and the CPF's digits.
        r.outro = [](QDialog* d) {
            auto* pesquisa = qobject_cast<PesquisaLiquidacao*>(d);
            if (!pesquisa || pesquisa->linhasVisiveis() == 0) return false;
            pesquisa->grade()->selectRow(0);
            pesquisa->accept();
            return true;
        };
        janela.pkemp()->setText(QStringLiteral("6001"));
        // Sub-number 9 does not exist, so confereLiquidacao opens the search. The chosen row
        // brings back 1.
        janela.numsub()->setText(QStringLiteral("9"));
        janela.confereLiquidacao();
        QCOMPARE(janela.numsub()->text(), QStringLiteral("1"));
        QCOMPARE(janela.formulario()->findChild<QLineEdit*>(QStringLiteral("edtCPF"))->text(),
                 QStringLiteral("12345678909"));
        QCOMPARE(janela.formulario()->findChild<QLineEdit*>(QStringLiteral("edtNOME"))->text(),
                 QStringLiteral("ANA DIARISTA"));
        auto* motivo = janela.formulario()->findChild<QPlainTextEdit*>(QStringLiteral("memoMOTIVO"));
        // 300 characters typed into the reason field; the field keeps 255.
        motivo->setPlainText(QString(300, QLatin1Char('m')));
        QCOMPARE(motivo->toPlainText().size(), 255);
        QVERIFY2(janela.ok(), qPrintable(r.textos()));
        // The database holds all 255 characters as well.
        QCOMPARE(base->scalar("SELECT CHAR_LENGTH(MOTIVO) FROM TCMCE_DIARIA"), std::string("255"));
        QCOMPARE(janela.contagem()->text(), QStringLiteral(".: 1 Registros encontrados."));
        // Column 0 shows the commitment number 601, not the key 6001.
        QCOMPARE(janela.grade()->item(0, 0)->text(), QStringLiteral("601"));
        // The same settlement again: the message, and the window stays in editing.
        janela.inserir();
        janela.pkemp()->setText(QStringLiteral("6001"));
        janela.numsub()->setText(QStringLiteral("1"));
        QVERIFY(!janela.ok());
        QVERIFY(r.viu(QStringLiteral("Já existe uma Diária cadastrada para esta Liquidação.")));
        QVERIFY(janela.editando());
    }
};

// QTEST_MAIN creates the application and runs the test slots. The moc include supplies the
// Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(RelacionamentosTest)
#include "RelacionamentosTest.moc"
