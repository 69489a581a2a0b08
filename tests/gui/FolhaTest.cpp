// SPDX-License-Identifier: Proprietary
// The payroll windows on a fixture database: the import window's refusals, its marks, counts and
// progress, the lines of a failed file and the controls held during the import; the comparison
// window's lists, totals and verdict; the file copy.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>

#include "config/Settings.h"
#include "db/Database.h"
#include "devdb/DevDb.h"
#include "devdb/ScriptRunner.h"
#include "folha/ArquivosFolha.h"
#include "gui/Aplicacao.h"
#include "gui/Apoio.h"
#include "gui/JanelaComparaFolha.h"
#include "gui/JanelaImportaFolha.h"
#include "gui/Sessao.h"
#include "support/Files.h"

namespace fs = std::filesystem;
using namespace simce;
using namespace simce::gui;
using teste::Respondedor;

namespace {

constexpr std::string_view kFixture = R"sql(UPDATE TABEMPRESA SET CODIGO_ORG = '01' WHERE EMPRESA = 1;
INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG, NOME_ORG) VALUES ('01', 57, 'PREFEITURA');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, CODLO) VALUES (91, 1, '02', '02', '01', 'N', '020201');
INSERT INTO DESFOR (CODIF, INSMF, NOME) VALUES (900, '11.222.333/0001-81', 'Mercadinho Central Ltda');
INSERT INTO TCMCE_FOLHA (CATEC, TIPO, TIPO_FOLHA) VALUES ('3.1.90.11.00', 'AN', 'AN');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CATEC, CODIF, TCMCE_TIPOFOLHA) VALUES (9001, 91, 901, '05.01.2026', 9000.00, '3.1.90.11.00', 900, 'AN');
INSERT INTO LIQUIDACAO (PKEMP, NUMSUB, DATAE, VADEM) VALUES (9001, 1, '10.01.2026', 1000.00);
INSERT INTO LIQUIDACAO (PKEMP, NUMSUB, DATAE, VADEM) VALUES (9001, 2, '20.01.2026', 750.75);
)sql";

std::string linhaValida(const folha::ArquivoFolha& a) {
    std::string linha;
    for (std::size_t i = 0; i < a.colunas.size(); ++i) {
        // The comma goes before each column but the first, so n columns give n - 1 commas and no
        // trailing one.
        if (i > 0) linha += ',';
        if (i == 0) {
            linha += "\"" + std::to_string(a.codigo) + "\"";
        } else if (i == 1) {
            linha += "\"057\"";
        } else if (a.colunas[i] == "DTREFEDOCU") {
            linha += "202601";
        } else {
            linha += "\"1\"";
        }
    }
    return linha;
}

}  // namespace

class FolhaTest : public QObject {
    Q_OBJECT

  private:
    // Holds the program folder, the database, the output folder and the payroll files.
    // QTemporaryDir deletes it along with the test object.
    QTemporaryDir pasta_;
    // One connection shared by all the tests, which QTest runs in declaration order. It is opened
    // in initTestCase and dropped in cleanupTestCase, before the folder is removed.
    std::unique_ptr<Sessao> sessao_;

    fs::path raiz() const { return fs::path(pasta_.path().toStdString()); }
    // The database file and TCMCEPARAM.ini go here, under the data path that Zunk.ini names.
    fs::path dados() const { return raiz() / "dados" / "ARQ2026"; }
    // The payroll files of the import tests; escreveMes rebuilds this folder on each call.
    fs::path arquivos() const { return raiz() / "folha"; }

    // Two lines in each file of January but RA (missing).
    void escreveMes() {
        // Emptied first so that the doubled and broken files of the fourth test, or any earlier
        // set, never reach the next import.
        fs::remove_all(arquivos());
        fs::create_directories(arquivos());
        for (const folha::ArquivoFolha& a : folha::ArquivosFolha()) {
            // Code 953 gets no file, so the import has one file to report as missing. The tests
            // see it at row 2 and in the report as RA202601.CPF.
            if (a.codigo == 953) continue;
            // Two identical lines with CRLF endings, which is why each stored file shows "2
            // Registros" and each table holds two rows for 202601.
            test::WriteFile(arquivos() / folha::NomeDoArquivo(a, 2026, 1),
                            linhaValida(a) + "\r\n" + linhaValida(a) + "\r\n");
        }
    }

  private Q_SLOTS:
    // Builds the environment before the session connects: the folders, Zunk.ini with the data
    // path, a 2026 development database, and TCMCEPARAM.ini with unit and output folder. The base
    // script and then the fixture run on the session's own connection, in that order because the
    // fixture updates rows the base creates.
    void initTestCase() {
        teste::SilenciaPlataforma();
        QVERIFY(pasta_.isValid());
        fs::create_directories(dados());
        fs::create_directories(raiz() / "saida");
        test::WriteFile(raiz() / "Zunk.ini", "[ZUNK]\r\nAno=2026\r\nServidor=\r\nCaminho_Base_Dados=" +
                                                 (raiz() / "dados").string() + "/\r\n");
        devdb::DevDbOptions opcoes;
        opcoes.year = 2026;
        devdb::CreateDevelopmentDatabase(dados() / "ZUNK2026.FDB", opcoes);
        config::IniFile ini;
        // 057 matches the municipality column written by linhaValida and the FP lines of the
        // comparison test.
        ini.setValue("TCMCE", "UNIDADE", "057");
        // The copy test expects its file under this folder, in a subfolder for the month.
        ini.setValue("TCMCE", "CAMINHO", (raiz() / "saida").string());
        QVERIFY(ini.save(dados() / "TCMCEPARAM.ini"));
        config::SetProgramFolder(raiz());
        sessao_ = std::make_unique<Sessao>(raiz(), "TESTE");
        sessao_->conecta();
        QVERIFY(sessao_->conectada());
        devdb::RunScript(sessao_->base(), test::ReadFile(SIMCE_GOLDEN_BASE_SQL), "base.sql");
        devdb::RunScript(sessao_->base(), kFixture, "fixture");
    }

    void cleanupTestCase() { sessao_.reset(); }

    // A window that was never run starts with no month chosen (index -1) and "apaga" ticked. Both
    // refusals come as message boxes, so the Respondedor must exist before importa() is called.
    void importacaoRecusaPastaInexistenteEMesEmBranco() {
        JanelaImportaFolha j(*sessao_);
        j.show();
        QCOMPARE(j.windowTitle(), QStringLiteral("Importação dos Arquivos de Folha"));
        QCOMPARE(j.mes()->currentIndex(), -1);
        QVERIFY(j.apaga()->isChecked());
        Respondedor r;
        j.caminho()->setText(QString::fromStdString((raiz() / "nao-existe").string()));
        // Refused for the folder that does not exist, before the month is looked at.
        j.importa();
        QVERIFY2(r.viu(QStringLiteral("Diretório informado não existe")), qPrintable(r.textos()));
        escreveMes();
        j.caminho()->setText(QString::fromStdString(arquivos().string()));
        // With a real folder, the missing month is what refuses.
        j.importa();
        QVERIFY2(r.viu(QStringLiteral("Selecione o Mês de Referência Antes de Continuar!")),
                 qPrintable(r.textos()));
        // The folder was kept all the same, as the next window shows it.
        JanelaImportaFolha outra(*sessao_);
        QCOMPARE(outra.caminho()->text(), QString::fromStdString(arquivos().string()));
        // No import ran, so none of the nine rows shows a success or a failure mark.
        for (int i = 0; i < 9; ++i)
            QVERIFY(j.sucesso(i)->isHidden() && j.falha(i)->isHidden());
    }

    // Index 0 of the month box is January, the month escreveMes writes.
    void importacaoMostraMarcasContagensEProgresso() {
        escreveMes();
        JanelaImportaFolha j(*sessao_);
        j.show();
        j.caminho()->setText(QString::fromStdString(arquivos().string()));
        j.mes()->setCurrentIndex(0);
        Respondedor r;
        j.importa();
        // The import runs on its own thread: the window comes back at once, its controls held, and it
        // cannot be closed until the import ends.
        QVERIFY(j.emAndamento());
        QVERIFY(!j.importar()->isEnabled() && !j.sair()->isEnabled() && !j.caminho()->isEnabled() &&
                !j.mes()->isEnabled() && !j.apaga()->isEnabled());
        // reject() is what Esc calls on a dialog; while the import runs the window stays open.
        j.reject();
        QVERIFY(j.isVisible());
        // Spins the event loop for up to 60 seconds, so the worker thread can finish and report
        // back to the window.
        QTRY_VERIFY_WITH_TIMEOUT(!j.emAndamento(), 60000);
        QTRY_VERIFY2(r.viu(QStringLiteral("Fim da Importação do(s) Arquivo(s)!")), qPrintable(r.textos()));
        // Progress ends at its maximum even though one file was missing.
        QCOMPARE(j.progresso()->value(), j.progresso()->maximum());
        for (int i = 0; i < 9; ++i) {
            // Row 2 is the file escreveMes leaves out, so it gets the failure mark and 0
            // Registros. The other eight rows show success and the two lines each file holds.
            const bool ra = i == 2;
            QCOMPARE(j.sucesso(i)->isVisible(), !ra);
            QCOMPARE(j.falha(i)->isVisible(), ra);
            QCOMPARE(j.contagem(i)->text(),
                     ra ? QStringLiteral("0 Registros") : QStringLiteral("2 Registros"));
        }
        QVERIFY(
            j.relatorio()->toPlainText().contains(QStringLiteral("RA202601.CPF: arquivo não encontrado")));
        // The buttons come back once the import is over.
        QVERIFY(j.importar()->isEnabled() && j.sair()->isEnabled());
        // Reads back what was stored: SIM959 must hold exactly the two lines of its file for
        // reference 202601.
        db::Transaction leitura(sessao_->base(), true);
        db::Statement contagem(sessao_->base(),
                               R"sql(SELECT COUNT(*) FROM SIM959 WHERE DTREFEDOCU = '202601')sql");
        db::Cursor cursor = contagem.open(leitura);
        QVERIFY(cursor.next());
        QCOMPARE(cursor.row().integer(0), std::int64_t{2});
    }

    // Runs after the clean import above: a bad fourth file leaves January as that import stored it.
    void quartoArquivoRuimNaoGravaNadaEListaTodos() {
        // Starts from the clean set and breaks it in two ways: three files grow to four lines, and
        // IR gets a short second line.
        escreveMes();
        for (const char* nome : {"AP202601.CPF", "FP202601.CPF", "AF202601.CPF"}) {
            const std::string bytes = test::ReadFile(arquivos() / nome);
            test::WriteFile(arquivos() / nome, bytes + bytes);  // four lines instead of two
        }
        // IR's first line is valid, but its second has only two items. The report must name that
        // line by its number.
        test::WriteFile(arquivos() / "IR202601.CPF",
                        linhaValida(*folha::ArquivoFolhaDe(954)) + "\r\n\"954\",\"057\"\r\n");
        JanelaImportaFolha j(*sessao_);
        j.show();
        j.caminho()->setText(QString::fromStdString(arquivos().string()));
        j.mes()->setCurrentIndex(0);
        Respondedor r;
        j.importa();
        QTRY_VERIFY_WITH_TIMEOUT(!j.emAndamento(), 60000);
        // One failed file makes the whole import store nothing. The outcome is a "Nada foi
        // importado" warning naming the file and line that failed, and no "Fim da Importação" box.
        QTRY_VERIFY2(r.viu(QStringLiteral("Nada foi importado")), qPrintable(r.textos()));
        QVERIFY2(r.viu(QStringLiteral("Erro ao importar arquivo. SIM954")), qPrintable(r.textos()));
        QVERIFY2(r.viu(QStringLiteral("linha 2: a linha tem 2 itens")), qPrintable(r.textos()));
        QVERIFY2(!r.viu(QStringLiteral("Fim da Importação")), qPrintable(r.textos()));
        // A warning, not the information box of a clean import.
        for (const teste::Vista& v : r.vistas) {
            if (v.texto.contains(QStringLiteral("Nada foi importado")))
                QCOMPARE(v.titulo, QStringLiteral("Atenção"));
        }
        // Every file listed with its outcome, none marked as stored.
        const QString lista = j.relatorio()->toPlainText();
        for (const folha::ArquivoFolha& a : folha::ArquivosFolha())
            QVERIFY2(lista.contains(QString::fromStdString(folha::NomeDoArquivo(a, 2026, 1))),
                     qPrintable(lista));
        // A file that passed all its checks is still reported as read and not stored.
        QVERIFY2(
            lista.contains(QStringLiteral("AP202601.CPF: 4 linhas lidas e conferidas; nada foi gravado")),
            qPrintable(lista));
        // All nine rows show failure and 0 Registros, including the files that read cleanly.
        for (int i = 0; i < 9; ++i) {
            QVERIFY(j.falha(i)->isVisible() && j.sucesso(i)->isHidden());
            QCOMPARE(j.contagem(i)->text(), QStringLiteral("0 Registros"));
        }
        QVERIFY(j.importar()->isEnabled() && j.caminho()->isEnabled() && j.mes()->isEnabled());
        // Each table still holds the two January rows of the previous import, not four. So the
        // failed run neither removed nor added rows.
        for (const char* tabela : {"SIM951", "SIM954", "SIM958", "SIM959"}) {
            db::Transaction leitura(sessao_->base(), true);
            db::Statement contagem(sessao_->base(), std::string("SELECT COUNT(*) FROM ") + tabela +
                                                        " WHERE DTREFEDOCU = '202601'");
            db::Cursor cursor = contagem.open(leitura);
            QVERIFY(cursor.next());
            QCOMPARE(cursor.row().integer(0), std::int64_t{2});
        }
    }

    // The three FP lines add up to 1000.00 + 500.50 + 250.25 = 1750.75. That equals the fixture's
    // two settlements, even though one line is of type PN.
    void comparacaoMostraAsListasEOVeredito() {
        const fs::path fp = raiz() / "FP202601.CPF";
        test::WriteFile(fp,
                        "\"958\",\"057\",20260101,\"02\",\"01\",202601,\"AN\",20260125,202601,1000.00\r\n"
                        "\"958\",\"057\",20260101,\"02\",\"01\",202601,\"AN\",20260125,202601,500.50\r\n"
                        "\"958\",\"057\",20260101,\"02\",\"01\",202601,\"PN\",20260125,202601,250.25\r\n");
        JanelaComparaFolha j(*sessao_);
        j.show();
        QCOMPARE(j.windowTitle(), QStringLiteral("Comparando Liquidações da Folha de Pagamento"));
        Respondedor r;
        // A search with no month chosen is refused with a message.
        j.pesquisa();
        QVERIFY2(r.viu(QStringLiteral("Selecione o Mês de Referência Antes de Continuar!")),
                 qPrintable(r.textos()));
        // March has no settlement: no verdict, and the bar says what the search looked for.
        j.mes()->setCurrentIndex(2);
        j.pesquisa();
        QCOMPARE(j.liquidacoes()->rowCount(), 0);
        QVERIFY2(j.resultado()->text().contains(QStringLiteral("Nenhuma liquidação de folha de 01/03/2026")),
                 qPrintable(j.resultado()->text()));
        QVERIFY2(j.resultado()->text().contains(QStringLiteral("3.1.90.11.00 tipo AN")),
                 qPrintable(j.resultado()->text()));
        j.mes()->setCurrentIndex(0);
        j.pesquisa();
        // January finds the fixture's two settlements, totalled in Brazilian number format as
        // 1.750,75.
        QCOMPARE(j.liquidacoes()->rowCount(), 2);
        QVERIFY2(j.totalLiquidacoes()->text().contains(QStringLiteral("1.750,75")),
                 qPrintable(j.totalLiquidacoes()->text()));
        // No verdict is shown until a file has been processed.
        QVERIFY(j.resultado()->text().isEmpty());
        j.arquivo()->setText(QString::fromStdString(fp.string()));
        j.processa();
        QVERIFY(r.viu(QStringLiteral("Arquivo Processado Com Sucesso!")));
        QCOMPARE(j.folhas()->rowCount(), 3);
        // Column 4 shows the file's reference 202601 as 01/2026.
        QCOMPARE(j.folhas()->item(0, 4)->text(), QStringLiteral("01/2026"));
        QVERIFY(j.totalFolhas()->text().contains(QStringLiteral("1.750,75")));
        QVERIFY2(j.resultado()->text().startsWith(QStringLiteral("Os Valores Conferem")),
                 qPrintable(j.resultado()->text()));
        // Processed twice: the same list, not a doubled one.
        j.processa();
        QCOMPARE(j.folhas()->rowCount(), 3);
        // A single line of 1750.74 is one cent short of the settlements, which is enough to turn
        // the verdict.
        test::WriteFile(fp,
                        "\"958\",\"057\",20260101,\"02\",\"01\",202601,\"AN\",20260125,202601,1750.74\r\n");
        j.processa();
        QVERIFY(j.resultado()->text().startsWith(QStringLiteral("Valores não Conferem")));
        // limpa() empties both the verdict and the settlement list.
        j.limpa();
        QVERIFY(j.resultado()->text().isEmpty());
        QCOMPARE(j.liquidacoes()->rowCount(), 0);
    }

    void copiaVaiParaAPastaDoMes() {
        const fs::path fp = raiz() / "FP202601.CPF";
        // The copy succeeds with content that is no payroll line at all.
        test::WriteFile(fp, "X\r\n");
        JanelaComparaFolha j(*sessao_);
        j.arquivo()->setText(QString::fromStdString(fp.string()));
        j.mes()->setCurrentIndex(0);
        Respondedor r;
        QString destino;
        // Answers the copy dialog when it opens. It records the destination the dialog proposes
        // and queues the copy and the close for later. Returning false hands any other dialog to
        // the responder's usual answers.
        r.outro = [&](QDialog* d) {
            auto* copia = qobject_cast<JanelaCopiaArquivo*>(d);
            if (!copia) return false;
            // Once the copy is under way the responder goes on to the message it shows.
            if (!destino.isEmpty()) return false;
            destino = copia->destino()->text();
            // Out of the responder's own pass, so that it can answer the message the copy shows.
            QTimer::singleShot(0, copia, [copia] {
                copia->copia();
                copia->reject();
            });
            return true;
        };
        j.copia();
        QVERIFY2(r.viu(QStringLiteral("Arquivo Copiado Com Sucesso!")), qPrintable(r.textos()));
        // The destination is the CAMINHO folder, subfolder 01 for January, with the same file
        // name, and the bytes arrive unchanged.
        QCOMPARE(destino, QString::fromStdString((raiz() / "saida" / "01" / "FP202601.CPF").string()));
        QCOMPARE(test::ReadFile(raiz() / "saida" / "01" / "FP202601.CPF"), std::string("X\r\n"));
        // Built directly with a source that does not exist; copia() refuses with a message.
        JanelaCopiaArquivo semOrigem(QString::fromStdString((raiz() / "nada.CPF").string()),
                                     QString::fromStdString((raiz() / "saida" / "x.CPF").string()));
        semOrigem.copia();
        QVERIFY(r.viu(QStringLiteral("Arquivo de Origem Não Encontrado!")));
    }
};

// The application object must exist before any window. QTest::qExec runs the private slots in
// declaration order, and the fourth test relies on the import before it.
int main(int argc, char** argv) {
    Aplicacao app(argc, argv);
    app.carregaTraducoes();
    FolhaTest teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "FolhaTest.moc"
