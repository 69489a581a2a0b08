// SPDX-License-Identifier: Proprietary
// The import of the nine payroll files into a fresh development database: what is stored, what is
// replaced, that a refused file leaves the whole month as it was, two imports at once, and what the
// observer is told and when.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "folha/ArquivosFolha.h"
#include "folha/ImportaFolha.h"
#include "support/TestSupport.h"

namespace simce::folha {
namespace {

namespace fs = std::filesystem;

// A valid line of a file: its type, the municipality, "1" in every other item and the month.
std::string linhaValida(const ArquivoFolha& a, std::string_view municipio = "057",
                        std::string_view mes = "202601", std::string_view marca = "1") {
    std::string linha;
    for (std::size_t i = 0; i < a.colunas.size(); ++i) {
        if (i > 0) linha += ',';
        if (i == 0)
            linha += "\"" + std::to_string(a.codigo) + "\"";
        else if (i == 1)
            linha += "\"" + std::string(municipio) + "\"";
        else if (a.colunas[i] == "DTREFEDOCU")
            linha += mes;
        else
            linha += "\"" + std::string(marca) + "\"";
    }
    return linha;
}

void escreve(const fs::path& arquivo, const std::string& bytes) {
    std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
    out << bytes;
}

struct Registro : ObservadorImportacao {
    std::vector<std::string> eventos;
    std::function<void(const ResultadoArquivo&)> aoConcluir;
    void arquivoIniciado(std::size_t i, const ArquivoFolha& a) override {
        eventos.push_back("inicio " + std::to_string(i) + " " + std::string(a.nome));
    }
    void arquivoConcluido(std::size_t i, const ResultadoArquivo& r) override {
        eventos.push_back("fim " + std::to_string(i));
        if (aoConcluir) aoConcluir(r);
    }
};

class ImportaFolhaTest : public ::testing::Test {
  protected:
    test::FreshDatabase db;
    test::TempDir pasta;

    // Writes the month's files with `linhas` valid lines each (municipality 057).
    void escreveMes(int linhas, std::string_view marca = "1") {
        for (const ArquivoFolha& a : ArquivosFolha()) {
            std::string bytes;
            for (int k = 0; k < linhas; ++k)
                bytes += linhaValida(a, "057", "202601", marca) + "\r\n";
            escreve(pasta.path() / NomeDoArquivo(a, 2026, 1), bytes);
        }
    }
    ResultadoImportacao importa(bool substituir = true, std::string municipio = "057") {
        Registro observador;
        return ImportaFolha(db.database(), {pasta.path(), 2026, 1, substituir, std::move(municipio)},
                            observador);
    }
    std::int64_t linhasDe(std::string_view tabela, std::string_view onde = "1=1") {
        return std::stoll(
            db.scalar("SELECT COUNT(*) FROM " + std::string(tabela) + " WHERE " + std::string(onde)));
    }
};

TEST_F(ImportaFolhaTest, StoresTheNineFilesAndReportsEachAfterItsCommit) {
    escreveMes(3);
    Registro observador;
    observador.aoConcluir = [&](const ResultadoArquivo& r) {
        // What the observer hears as stored is already committed.
        if (r.situacao == Situacao::Gravado) {
            EXPECT_EQ(linhasDe(r.arquivo->tabela), 3) << r.arquivo->tabela;
        }
    };
    const ResultadoImportacao r =
        ImportaFolha(db.database(), {pasta.path(), 2026, 1, true, "057"}, observador);
    EXPECT_TRUE(r.sucesso());
    EXPECT_EQ(r.presentes(), 9);
    for (const ResultadoArquivo& a : r.arquivos) {
        EXPECT_EQ(a.situacao, Situacao::Gravado) << DescreveResultado(a);
        EXPECT_EQ(a.linhasLidas, 3);
        EXPECT_EQ(a.registrosGravados, 3);
        EXPECT_EQ(a.municipios, std::vector<std::string>{"057"});
    }
    EXPECT_EQ(observador.eventos.front(), "inicio 0 AP");
    EXPECT_EQ(observador.eventos.back(), "fim 8");
    EXPECT_EQ(db.scalar("SELECT DTREFEDOCU FROM SIM958"), "202601");
    EXPECT_EQ(db.scalar("SELECT TPFOPAGAME FROM SIM958"), "1");
}

// A bad fourth file: nothing of the month changes, the month imported before stays whole, and every
// file is reported (the sound ones as checked and not stored).
TEST_F(ImportaFolhaTest, ABadFourthFileLeavesEveryTableAsItWasAndEveryFileIsReported) {
    escreveMes(2, "PRIMEIRA");
    ASSERT_TRUE(importa().sucesso());
    escreveMes(3, "SEGUNDA");
    const ArquivoFolha& ir = ArquivosFolha()[3];
    escreve(pasta.path() / NomeDoArquivo(ir, 2026, 1),
            linhaValida(ir, "057", "202601", "SEGUNDA") + "\r\n" + "\"954\",\"057\",1005\r\n");
    Registro observador;
    std::vector<Situacao> concluidos;
    observador.aoConcluir = [&](const ResultadoArquivo& r) { concluidos.push_back(r.situacao); };
    const ResultadoImportacao r =
        ImportaFolha(db.database(), {pasta.path(), 2026, 1, true, "057"}, observador);
    EXPECT_FALSE(r.sucesso());
    EXPECT_EQ(r.recusados(), 1);
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const ResultadoArquivo& a = r.arquivos[i];
        if (i == 3) {
            EXPECT_EQ(a.situacao, Situacao::Rejeitado);
            ASSERT_EQ(a.rejeicoes.size(), 1u);
            EXPECT_EQ(a.rejeicoes[0].linha, 2);
        } else {
            EXPECT_EQ(a.situacao, Situacao::NaoGravado) << DescreveResultado(a);
            EXPECT_EQ(a.linhasLidas, 3);
            EXPECT_EQ(a.registrosGravados, 0);
            EXPECT_NE(DescreveResultado(a).find("nada foi gravado"), std::string::npos)
                << DescreveResultado(a);
        }
        // Every table holds the month of the first import, whole.
        EXPECT_EQ(linhasDe(ArquivosFolha()[i].tabela), 2);
    }
    EXPECT_EQ(concluidos.size(), 9u);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM SIM958 WHERE TPFOPAGAME = 'PRIMEIRA'"), "2");
    const std::string texto = DescreveResultado(r.arquivos[3]);
    EXPECT_NE(texto.find("Erro ao importar arquivo. SIM954"), std::string::npos) << texto;
    EXPECT_NE(texto.find("linha 2"), std::string::npos) << texto;
    const std::string resumo = ResumoDaImportacao(r);
    EXPECT_NE(resumo.find("Nada foi importado: o arquivo IR202601.CPF foi recusado"), std::string::npos)
        << resumo;
}

TEST_F(ImportaFolhaTest, ASecondImportReplacesOnlyTheMonthOfTheFileMunicipalities) {
    const ArquivoFolha& fp = *ArquivoFolhaDe(958);
    escreveMes(2, "PRIMEIRA");
    ASSERT_TRUE(importa().sucesso());
    // Another municipality's month and another month of this one, stored meanwhile.
    db.execute(
        "INSERT INTO SIM958 (TPDOCUMENT, CDTCMCE, DTREFEDOCU, TPFOPAGAME) VALUES ('958', '058', '202601', 'OUTRO')");
    db.execute(
        "INSERT INTO SIM958 (TPDOCUMENT, CDTCMCE, DTREFEDOCU, TPFOPAGAME) VALUES ('958', '057', '202602', 'FEV')");
    escreve(pasta.path() / NomeDoArquivo(fp, 2026, 1), linhaValida(fp, "057", "202601", "NOVA") + "\n");
    const ResultadoImportacao r = importa();
    EXPECT_TRUE(r.sucesso());
    EXPECT_EQ(r.arquivos[7].registrosSubstituidos, 2);
    EXPECT_EQ(
        db.scalar("SELECT LIST(TPFOPAGAME) FROM SIM958 WHERE CDTCMCE = '057' AND DTREFEDOCU = '202601'"),
        "NOVA");
    EXPECT_EQ(linhasDe("SIM958", "CDTCMCE = '058'"), 1);
    EXPECT_EQ(linhasDe("SIM958", "DTREFEDOCU = '202602'"), 1);
}

TEST_F(ImportaFolhaTest, WithoutReplacingAMonthAlreadyThereIsSkippedAndTheOthersAreStored) {
    escreveMes(1);
    db.execute(
        "INSERT INTO SIM958 (TPDOCUMENT, CDTCMCE, DTREFEDOCU, TPFOPAGAME) VALUES ('958', '057', '202601', 'ANTES')");
    const ResultadoImportacao r = importa(false);
    EXPECT_FALSE(r.sucesso());
    EXPECT_EQ(r.arquivos[7].situacao, Situacao::JaImportado);
    EXPECT_EQ(r.arquivos[8].situacao, Situacao::Gravado);
    EXPECT_EQ(db.scalar("SELECT LIST(TPFOPAGAME) FROM SIM958"), "ANTES");
    EXPECT_EQ(linhasDe("SIM951"), 1);
}

TEST_F(ImportaFolhaTest, FilesAsTheyComeFromWindows) {
    // Lower-case name, CR LF, blank lines, a last line without its break, a Windows-1252 accent and a
    // quoted name with a comma; the folder given without its final separator.
    const ArquivoFolha& ir = *ArquivoFolhaDe(954);
    const std::string linha =
        "\"954\",\"057\",1001,\"1\",\"Gratifica\xe7\xe3o, fun\xe7\xe3o\",\"1\",\"LEI\",1,1,\"1\",1,1,\"1\",202601";
    escreve(pasta.path() / "ir202601.cpf", "\r\n" + linha + "\r\n\r\n" + linha);
    Registro observador;
    const fs::path semSeparador = pasta.path().string();
    const ResultadoImportacao r =
        ImportaFolha(db.database(), {semSeparador, 2026, 1, true, "057"}, observador);
    EXPECT_TRUE(r.sucesso());
    EXPECT_EQ(r.presentes(), 1);
    EXPECT_EQ(r.arquivos[3].situacao, Situacao::Gravado);
    EXPECT_EQ(r.arquivos[3].linhasLidas, 2);
    EXPECT_EQ(db.scalar("SELECT FIRST 1 DEITEMREMU FROM SIM954"), "Gratificação função");
    EXPECT_EQ(r.arquivos[0].situacao, Situacao::Ausente);
    (void)ir;
}

TEST_F(ImportaFolhaTest, AnEmptyFileEmptiesTheMonthOfTheModulesMunicipalityOnly) {
    const ArquivoFolha& ds = *ArquivoFolhaDe(952);
    db.execute("INSERT INTO SIM952 (TPDOCUMENT, CDTCMCE, DTREFEDOCU) VALUES ('952', '057', '202601')");
    db.execute("INSERT INTO SIM952 (TPDOCUMENT, CDTCMCE, DTREFEDOCU) VALUES ('952', '058', '202601')");
    escreve(pasta.path() / NomeDoArquivo(ds, 2026, 1), "");
    ResultadoImportacao r = importa(true, "57");
    EXPECT_EQ(r.arquivos[1].situacao, Situacao::Gravado);
    EXPECT_EQ(r.arquivos[1].registrosGravados, 0);
    EXPECT_EQ(db.scalar("SELECT LIST(CDTCMCE) FROM SIM952"), "058");

    // Without the module's municipality nothing tells whose month to empty.
    r = importa(true, "");
    EXPECT_EQ(r.arquivos[1].situacao, Situacao::Rejeitado);
    EXPECT_NE(r.arquivos[1].erro.find("UNIDADE"), std::string::npos);
    EXPECT_EQ(linhasDe("SIM952"), 1);
}

TEST_F(ImportaFolhaTest, AValueLongerThanItsColumnIsRejectedWithItsLineBeforeAnythingChanges) {
    const ArquivoFolha& fp = *ArquivoFolhaDe(958);
    db.execute(
        "INSERT INTO SIM958 (TPDOCUMENT, CDTCMCE, DTREFEDOCU, TPFOPAGAME) VALUES ('958', '057', '202601', 'ANTES')");
    escreve(pasta.path() / NomeDoArquivo(fp, 2026, 1),
            linhaValida(fp) + "\n" + linhaValida(fp, "057", "202601", std::string(25, 'X')) + "\n");
    const ResultadoImportacao r = importa();
    EXPECT_EQ(r.arquivos[7].situacao, Situacao::Rejeitado);
    ASSERT_EQ(r.arquivos[7].rejeicoes.size(), 1u);
    EXPECT_EQ(r.arquivos[7].rejeicoes[0].linha, 2);
    EXPECT_EQ(db.scalar("SELECT LIST(TPFOPAGAME) FROM SIM958"), "ANTES");
}

TEST_F(ImportaFolhaTest, RowsTheDatabaseRefusesAreListedAndNothingOfTheFileIsStored) {
    // A rule of the host's own table that the file breaks on two lines.
    db.execute("ALTER TABLE SIM958 ADD CONSTRAINT CK_TESTE_TIPO CHECK (TPFOPAGAME <> 'NAO')");
    db.execute(
        "INSERT INTO SIM958 (TPDOCUMENT, CDTCMCE, DTREFEDOCU, TPFOPAGAME) VALUES ('958', '057', '202601', 'ANTES')");
    const ArquivoFolha& fp = *ArquivoFolhaDe(958);
    escreve(pasta.path() / NomeDoArquivo(fp, 2026, 1),
            linhaValida(fp) + "\n" + linhaValida(fp, "057", "202601", "NAO") + "\n" + linhaValida(fp) + "\n" +
                linhaValida(fp, "057", "202601", "NAO") + "\n");
    Registro observador;
    bool sucessoAnunciado = false;
    observador.aoConcluir = [&](const ResultadoArquivo& r) {
        sucessoAnunciado |= r.situacao == Situacao::Gravado;
    };
    const ResultadoImportacao r =
        ImportaFolha(db.database(), {pasta.path(), 2026, 1, true, "057"}, observador);
    const ResultadoArquivo& folhas = r.arquivos[7];
    EXPECT_EQ(folhas.situacao, Situacao::Rejeitado);
    EXPECT_FALSE(sucessoAnunciado);
    EXPECT_EQ(folhas.totalRejeicoes, 2);
    ASSERT_EQ(folhas.rejeicoes.size(), 2u);
    EXPECT_EQ(folhas.rejeicoes[0].linha, 2);
    EXPECT_EQ(folhas.rejeicoes[1].linha, 4);
    EXPECT_NE(folhas.rejeicoes[0].motivo.find("CK_TESTE_TIPO"), std::string::npos)
        << folhas.rejeicoes[0].motivo;
    EXPECT_EQ(folhas.registrosGravados, 0);
    // The deletion of the month went with the rest, and so did the files stored before this one.
    EXPECT_EQ(db.scalar("SELECT LIST(TPFOPAGAME) FROM SIM958"), "ANTES");
    EXPECT_EQ(r.arquivos[0].situacao, Situacao::Ausente);
}

TEST_F(ImportaFolhaTest, ARowTheDatabaseRefusesInALaterFileUndoesTheEarlierFiles) {
    db.execute("ALTER TABLE SIM959 ADD CONSTRAINT CK_TESTE_ITEM CHECK (VLITEMREMU <> 'NAO')");
    escreveMes(2);
    const ArquivoFolha& af = *ArquivoFolhaDe(959);
    escreve(pasta.path() / NomeDoArquivo(af, 2026, 1),
            linhaValida(af) + "\n" + linhaValida(af, "057", "202601", "NAO") + "\n");
    const ResultadoImportacao r = importa();
    EXPECT_FALSE(r.sucesso());
    EXPECT_EQ(r.arquivos[8].situacao, Situacao::Rejeitado);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(r.arquivos[i].situacao, Situacao::NaoGravado);
        EXPECT_EQ(linhasDe(ArquivosFolha()[i].tabela), 0) << ArquivosFolha()[i].tabela;
    }
}

// The payroll program of some municipalities ends its lines with CR alone and quotes nothing.
TEST_F(ImportaFolhaTest, StoresEveryLineOfAFileWhoseLinesEndInCrAlone) {
    const ArquivoFolha& fp = *ArquivoFolhaDe(958);
    const ArquivoFolha& af = *ArquivoFolhaDe(959);
    std::string folhas, agentes;
    for (int k = 1; k <= 13; ++k)
        folhas +=
            "958,057,20260101,02,01,202601,AN,20260125,202601," + std::to_string(k) + "00.00,0,0,0,0,0,0,0\r";
    for (int k = 1; k <= 42; ++k)
        agentes += "959,057,20260101,02,01,202601,AN,20260125,1234567890" + std::to_string(k % 10) +
                   ",1,1,PORT,1001,100.00,1,202601,40\r";
    escreve(pasta.path() / NomeDoArquivo(fp, 2026, 1), folhas);
    escreve(pasta.path() / NomeDoArquivo(af, 2026, 1), agentes);
    const ResultadoImportacao r = importa();
    ASSERT_TRUE(r.sucesso()) << DescreveResultado(r.arquivos[7]) << "\n" << DescreveResultado(r.arquivos[8]);
    EXPECT_EQ(r.arquivos[7].linhasLidas, 13);
    EXPECT_EQ(linhasDe("SIM958"), 13);
    EXPECT_EQ(linhasDe("SIM959"), 42);
    EXPECT_EQ(linhasDe("SIM959", "CARGA_HORARIA = '40'"), 42);
}

// A FIFO (or a device) under a file's name is refused at once, never waited on; nothing is stored.
TEST_F(ImportaFolhaTest, AFifoInPlaceOfAFileIsRefusedWithoutWaiting) {
    escreveMes(1);
    const fs::path fifo = pasta.path() / NomeDoArquivo(*ArquivoFolhaDe(958), 2026, 1);
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::future<ResultadoImportacao> importacao = std::async(std::launch::async, [&] { return importa(); });
    if (importacao.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        // Let the blocked reader go, so that the test ends.
        std::ofstream(fifo) << "";
        FAIL() << "a importação esperou pelo FIFO";
    }
    const ResultadoImportacao r = importacao.get();
    EXPECT_EQ(r.arquivos[7].situacao, Situacao::Rejeitado);
    EXPECT_NE(r.arquivos[7].erro.find("não é um arquivo comum"), std::string::npos) << r.arquivos[7].erro;
    EXPECT_EQ(linhasDe("SIM951"), 0);
}

// Two imports of a month not yet in the database, on two attachments at once: the second waits for
// the first to end, then replaces what it stored, and the month holds one copy.
TEST_F(ImportaFolhaTest, TwoImportsOfTheSameMonthAtOnceLeaveOneCopy) {
    constexpr int kLinhas = 1200;  // more than one progress report per file while storing
    escreveMes(kLinhas);
    // The first import stops at its first progress report while storing, inside its transaction.
    struct Primeira : ObservadorImportacao {
        std::promise<void> dentro;
        std::shared_future<void> solta;
        bool gravando = false;
        bool parou = false;
        void gravacaoIniciada() override { gravando = true; }
        void andamento(std::size_t, long) override {
            if (!gravando || parou) return;
            parou = true;
            dentro.set_value();
            solta.wait();
        }
    } primeira;
    struct Segunda : ObservadorImportacao {
        std::promise<void> esperando;
        void aguardandoOutraImportacao() override { esperando.set_value(); }
    } segunda;
    std::promise<void> solta;
    primeira.solta = solta.get_future().share();
    const PedidoImportacao pedido{pasta.path(), 2026, 1, true, "057"};
    std::future<ResultadoImportacao> a =
        std::async(std::launch::async, [&] { return ImportaFolha(db.database(), pedido, primeira); });
    ASSERT_EQ(primeira.dentro.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);

    db::Database outra = db::Database::attach(test::EmbeddedParams(db.file()));
    // While the tables are held, the other attachment still reads them (a run of the month, say).
    std::future<std::int64_t> leitura = std::async(std::launch::async, [&] {
        db::Transaction t(outra, true);
        db::Statement contagem(outra, R"sql(SELECT COUNT(*) FROM SIM958)sql");
        db::Cursor cursor = contagem.open(t);
        cursor.next();
        return cursor.row().integer(0);
    });
    ASSERT_EQ(leitura.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(leitura.get(), 0);
    std::future<ResultadoImportacao> b =
        std::async(std::launch::async, [&] { return ImportaFolha(outra, pedido, segunda); });
    // The second import either waits for the first or, were the tables not held, runs through.
    std::future<void> esperando = segunda.esperando.get_future();
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (esperando.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready &&
           b.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < limite) {
    }
    const bool esperou = esperando.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
    solta.set_value();
    const ResultadoImportacao ra = a.get();
    const ResultadoImportacao rb = b.get();
    EXPECT_TRUE(esperou);
    EXPECT_TRUE(ra.sucesso()) << ResumoDaImportacao(ra);
    EXPECT_TRUE(rb.sucesso()) << ResumoDaImportacao(rb);
    EXPECT_EQ(rb.arquivos[7].registrosSubstituidos, kLinhas);
    outra.close();
    for (const ArquivoFolha& arquivo : ArquivosFolha())
        EXPECT_EQ(linhasDe(arquivo.tabela), kLinhas) << arquivo.tabela;
}

TEST_F(ImportaFolhaTest, NoFileAtAllIsNoSuccess) {
    const ResultadoImportacao r = importa();
    EXPECT_EQ(r.presentes(), 0);
    EXPECT_FALSE(r.sucesso());
}

TEST(ImportaFolhaPedido, RefusesAYearOrMonthOutOfRange) {
    test::FreshDatabase db;
    Registro observador;
    EXPECT_THROW(ImportaFolha(db.database(), {"/tmp", 26, 1, true, "057"}, observador),
                 std::invalid_argument);
    EXPECT_THROW(ImportaFolha(db.database(), {"/tmp", 2026, 13, true, "057"}, observador),
                 std::invalid_argument);
}

}  // namespace
}  // namespace simce::folha
