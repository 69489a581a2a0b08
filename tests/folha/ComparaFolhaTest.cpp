// SPDX-License-Identifier: Proprietary
// The comparison of the payroll file with the payroll settlements: the settlement list of the month
// for the module's municipality, the file's sheets, the verdict and the file copy.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "devdb/DevDb.h"
#include "devdb/FolhaDemo.h"
#include "devdb/ScriptRunner.h"
#include "folha/ComparaFolha.h"
#include "platform/Platform.h"
#include "support/TestSupport.h"

namespace simce::folha {
namespace {

namespace fs = std::filesystem;

// The tests depend on this data. Company 1 is tied to organ '01' of municipality 57, and category
// 3.1.90.11.00 of kind AN is configured for payroll. Commitment 9001 is in that category and 9002
// is in another. 9001 is settled on 1 Jan, 2 Jan, 31 Jan and 1 Feb, and 9002 on 10 Jan.
constexpr std::string_view kFixture = R"sql(UPDATE TABEMPRESA SET CODIGO_ORG = '01' WHERE EMPRESA = 1;
INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG, NOME_ORG) VALUES ('01', 57, 'PREFEITURA');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, CODLO) VALUES (91, 1, '02', '02', '01', 'N', '020201');
INSERT INTO DESFOR (CODIF, INSMF, NOME) VALUES (900, '11.222.333/0001-81', 'Mercadinho Central Ltda');
INSERT INTO TCMCE_FOLHA (CATEC, TIPO, TIPO_FOLHA) VALUES ('3.1.90.11.00', 'AN', 'AN');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CATEC, CODIF, TCMCE_TIPOFOLHA) VALUES (9001, 91, 901, '01.01.2026', 9000.00, '3.1.90.11.00', 900, 'AN');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CATEC, CODIF, TCMCE_TIPOFOLHA) VALUES (9002, 91, 902, '01.01.2026', 9000.00, '3.3.90.39.00', 900, 'AN');
INSERT INTO LIQUIDACAO (PKEMP, NUMSUB, DATAE, VADEM) VALUES (9001, 1, '01.01.2026', 111.00);
INSERT INTO LIQUIDACAO (PKEMP, NUMSUB, DATAE, VADEM) VALUES (9001, 2, '02.01.2026', 1000.00);
INSERT INTO LIQUIDACAO (PKEMP, NUMSUB, DATAE, VADEM) VALUES (9001, 3, '31.01.2026', 750.75);
INSERT INTO LIQUIDACAO (PKEMP, NUMSUB, DATAE, VADEM) VALUES (9001, 4, '01.02.2026', 300.00);
INSERT INTO LIQUIDACAO (PKEMP, NUMSUB, DATAE, VADEM) VALUES (9002, 1, '10.01.2026', 99.00);
)sql";

class ComparaFolhaDb : public ::testing::Test {
  protected:
    // The fixture's UPDATE of TABEMPRESA changes only a row the base script has already created,
    // so the base script must run first.
    void SetUp() override {
        devdb::RunScript(db.database(), test::ReadFile(SIMCE_GOLDEN_BASE_SQL), "base.sql");
        devdb::RunScript(db.database(), kFixture, "fixture");
    }
    test::FreshDatabase db;
};

TEST_F(ComparaFolhaDb, ListsThePayrollSettlementsOfTheMonthForTheModulesMunicipality) {
    // January from its second day; a category outside the payroll configuration is not listed.
    const auto janeiro = LiquidacoesDaFolha(db.database(), 2026, 1, "057");
    // Tracing January: 9001's settlement of 1 Jan falls before the first compared day, 2 Jan.
    // 9002's 99.00 is in a category that is not configured. That leaves 1000.00 + 750.75 = 175075
    // cents in two settlements.
    ASSERT_EQ(janeiro.size(), 2u);
    EXPECT_EQ(TotalCentavos(janeiro), 175075);
    EXPECT_EQ(janeiro[0].tipo, "AN");
    EXPECT_EQ(janeiro[0].parcela, "000");
    EXPECT_EQ(janeiro[0].empenho, 901);
    // "57" without the leading zero selects the same municipality as "057". February holds only
    // the settlement of 1 Feb.
    const auto fevereiro = LiquidacoesDaFolha(db.database(), 2026, 2, "57");
    ASSERT_EQ(fevereiro.size(), 1u);
    EXPECT_EQ(fevereiro[0].dataLiquidacao, (Date{2026, 2, 1}));
    // Another municipality's organs are not this one's.
    EXPECT_TRUE(LiquidacoesDaFolha(db.database(), 2026, 1, "058").empty());
    // The code is bound as a number: text that is no code never reaches the query.
    EXPECT_THROW(LiquidacoesDaFolha(db.database(), 2026, 1, "57 OR 1=1"), std::invalid_argument);
    // An empty code is refused the same way as text that is not a code.
    EXPECT_THROW(LiquidacoesDaFolha(db.database(), 2026, 1, ""), std::invalid_argument);
}

TEST(ComparaFolha, ReadsTheSheetsOfThePayrollFileAndTheirTotal) {
    const std::string bytes =
        "\"958\",\"057\",20260101,\"02\",\"01\",202601,\"AN\",20260125,202601,1000.00,0.00\r\n"
        "\r\n"
        "\"958\",\"057\",20260101,\"02\",\"01\",202601,\"PN\",20260125,202601,500.50\r\n"
        "\"958\",\"057\",20260101,\"02\",\"01\",202601,\"AC\",20261332,202601,9.99\r\n"
        "\"958\",\"057\",20260101\r\n"
        "\"958\",\"057\",20260101,\"02\",\"01\",202601,\"IN\",20260125,202601,250.25";
    const ArquivoDaFolha lido = LeArquivoDaFolha(bytes);
    ASSERT_EQ(lido.folhas.size(), 3u);
    EXPECT_EQ(TotalCentavos(lido.folhas), 175075);
    EXPECT_EQ(lido.folhas[0].arquivo, "958");
    EXPECT_EQ(lido.folhas[0].municipio, "057");
    EXPECT_EQ(lido.folhas[0].referencia, "01/2026");
    EXPECT_EQ(lido.folhas[0].data, (Date{2026, 1, 25}));
    EXPECT_EQ(lido.folhas[1].tipo, "PN");
    ASSERT_EQ(lido.recusadas.size(), 2u);
    EXPECT_EQ(lido.recusadas[0].linha, 4);
    EXPECT_EQ(lido.recusadas[1].linha, 5);
    // Reading the same file again gives the same list.
    EXPECT_EQ(LeArquivoDaFolha(bytes).folhas.size(), 3u);
}

TEST(ComparaFolha, TheVerdictNeedsBothListsAndAgreesToTheCent) {
    // The verdict compares sums in cents: 100000 + 75075 matches 175075 exactly, and one cent less
    // disagrees. An empty list on either side gives Indefinida rather than a mismatch.
    std::vector<LiquidacaoFolha> liquidacoes(1);
    liquidacoes[0].centavos = 175075;
    std::vector<FolhaDoArquivo> folhas(2);
    folhas[0].centavos = 100000;
    folhas[1].centavos = 75075;
    EXPECT_EQ(ConfereTotais(liquidacoes, folhas), Conferencia::Conferem);
    folhas[1].centavos = 75074;
    EXPECT_EQ(ConfereTotais(liquidacoes, folhas), Conferencia::NaoConferem);
    EXPECT_EQ(ConfereTotais({}, folhas), Conferencia::Indefinida);
    EXPECT_EQ(ConfereTotais(liquidacoes, {}), Conferencia::Indefinida);
    // January's comparison starts on the 2nd, other months on the 1st, and February 2024 ends on
    // the 29th.
    EXPECT_EQ(PrimeiroDiaDaComparacao(2026, 1), (Date{2026, 1, 2}));
    EXPECT_EQ(PrimeiroDiaDaComparacao(2026, 3), (Date{2026, 3, 1}));
    EXPECT_EQ(UltimoDiaDaComparacao(2024, 2), (Date{2024, 2, 29}));
}

TEST(ComparaFolha, CopiesTheFileIntoTheMonthsFolderReplacingAnEarlierCopy) {
    // The destination is the file name under a month folder inside the output folder. A missing
    // source is reported before anything else is needed. Once "saida" exists, the copy creates the
    // month folder "12" itself, and the second copy replaces the first copy's content.
    test::TempDir dir;
    const fs::path origem = dir.path() / "FP202612.CPF";
    const fs::path destino = DestinoDaCopia(dir.path() / "saida", 12, origem);
    EXPECT_EQ(destino, dir.path() / "saida" / "12" / "FP202612.CPF");
    EXPECT_EQ(CopiaArquivo(origem, destino).mensagem, kOrigemNaoEncontrada);
    fs::create_directories(dir.path() / "saida");
    { std::ofstream(origem, std::ios::binary) << "NOVO"; }
    ResultadoCopia r = CopiaArquivo(origem, destino);
    EXPECT_TRUE(r.ok) << r.mensagem;
    EXPECT_EQ(r.mensagem, kArquivoCopiado);
    { std::ofstream(origem, std::ios::binary) << "OUTRO"; }
    r = CopiaArquivo(origem, destino);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(test::ReadFile(destino), "OUTRO");
    // Only one level of folder is created.
    r = CopiaArquivo(origem, dir.path() / "nao" / "existe" / "FP.CPF");
    EXPECT_FALSE(r.ok);
}

// The copy goes to a temporary name beside the destination and is renamed over it when whole.
TEST(ComparaFolha, TheCopyNeverWritesThroughALinkAndAFailedCopyKeepsTheEarlierOne) {
    test::TempDir dir;
    const fs::path origem = dir.path() / "FP202601.CPF";
    { std::ofstream(origem, std::ios::binary) << "FOLHA NOVA"; }
    const fs::path saida = dir.path() / "saida" / "01";
    fs::create_directories(saida);
    const fs::path destino = saida / "FP202601.CPF";

    // A link planted at the destination: the file it points to stays as it was.
    const fs::path alvo = dir.path() / "alheio.txt";
    { std::ofstream(alvo, std::ios::binary) << "NAO MEXA"; }
    // After the copy, the destination is a plain file holding the new content, and the file the
    // link pointed to still holds its old text.
    fs::create_symlink(alvo, destino);
    ResultadoCopia r = CopiaArquivo(origem, destino);
    EXPECT_TRUE(r.ok) << r.mensagem;
    EXPECT_EQ(test::ReadFile(alvo), "NAO MEXA");
    EXPECT_FALSE(fs::is_symlink(destino));
    EXPECT_EQ(test::ReadFile(destino), "FOLHA NOVA");

    // A full disk: the copy fails, says so, and the earlier copy is whole under its name.
    { std::ofstream(origem, std::ios::binary) << "FOLHA DE FEVEREIRO, MAIOR"; }
    // Writes are made to fail and then reset at once, so the later FIFO copies run normally. The
    // folder count of one shows that no temporary file is left beside the earlier copy.
    platform::testing::failWritesAt(platform::testing::WriteStep::Write);
    r = CopiaArquivo(origem, destino);
    platform::testing::failWritesAt(platform::testing::WriteStep::None);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.mensagem.find("ficou como estava"), std::string::npos) << r.mensagem;
    EXPECT_EQ(test::ReadFile(destino), "FOLHA NOVA");
    EXPECT_EQ(std::distance(fs::directory_iterator(saida), fs::directory_iterator()), 1);

    // A FIFO as the source is refused at once; one at the destination is replaced.
    const fs::path fifo = dir.path() / "FP202602.CPF";
    // mkfifo creates named pipes at both ends. A pipe as source must be refused, and a pipe at the
    // destination must end up replaced by a regular file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    r = CopiaArquivo(fifo, saida / "FP202602.CPF");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.mensagem.find("não é um arquivo comum"), std::string::npos) << r.mensagem;
    const fs::path fifoNoDestino = saida / "FIFO.CPF";
    ASSERT_EQ(::mkfifo(fifoNoDestino.c_str(), 0600), 0);
    r = CopiaArquivo(origem, fifoNoDestino);
    EXPECT_TRUE(r.ok) << r.mensagem;
    EXPECT_TRUE(fs::is_regular_file(fifoNoDestino));
}

TEST_F(ComparaFolhaDb, SaysWhatTheSearchLookedForWhenItFindsNothing) {
    // With no March settlements, the text must name the period, the municipality and each
    // configured category with its kind. A category holding underscores adds the "sem curinga"
    // remark. Once every category is deleted, the text says none are configured.
    const std::string texto = PorQueNenhumaLiquidacao(PadroesDaFolha(db.database()), 2026, 3, "057");
    for (const char* trecho :
         {"Nenhuma liquidação de folha de 01/03/2026 a 31/03/2026", "município 057", "3.1.90.11.00 tipo AN"})
        EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << "\n" << texto;
    db.execute("INSERT INTO TCMCE_FOLHA (CATEC, TIPO, TIPO_FOLHA) VALUES ('3.1.90.04.__', 'F', 'AN')");
    const std::string comCuringa = PorQueNenhumaLiquidacao(PadroesDaFolha(db.database()), 2026, 3, "057");
    EXPECT_NE(comCuringa.find("3.1.90.04.__ tipo F"), std::string::npos) << comCuringa;
    EXPECT_NE(comCuringa.find("sem curinga"), std::string::npos) << comCuringa;
    db.execute("DELETE FROM TCMCE_FOLHA");
    const std::string semPadroes = PorQueNenhumaLiquidacao(PadroesDaFolha(db.database()), 2026, 3, "057");
    EXPECT_NE(semPadroes.find("Não há categorias configuradas"), std::string::npos) << semPadroes;
}

// The development municipalities (the demo and one of --scale) hold payroll settlements that the
// comparison's own categories and kinds select, and their payroll file agrees with them.
TEST(ComparaFolhaDemo, TheDevelopmentMunicipalitiesPayrollSettlementsAgreeWithTheirPayrollFile) {
    // Scale 0 builds the demo database and scale 1 the scaled one. For January and December, each
    // must list settlements for municipality "112" and write a payroll file with no refused lines
    // that agrees to the cent. The name pads the month, so 1 gives FP202601.CPF and 12 gives
    // FP202612.CPF.
    for (const int escala : {0, 1}) {
        SCOPED_TRACE(escala == 0 ? "demo" : "escala 1");
        test::TempDir dir;
        devdb::DevDbOptions opcoes;
        opcoes.demo = escala == 0;
        opcoes.scale = escala;
        devdb::CreateDevelopmentDatabase(dir.path() / "base.fdb", opcoes);
        test::TestDatabase base(dir.path() / "base.fdb");
        for (const int mes : {1, 12}) {
            SCOPED_TRACE(mes);
            const auto liquidacoes = LiquidacoesDaFolha(base.database(), 2026, mes, "112");
            EXPECT_FALSE(liquidacoes.empty());
            devdb::EscreveArquivosFolha(base.database(), 2026, mes, dir.path() / "folha");
            const ArquivoDaFolha arquivo = LeArquivoDaFolha(
                test::ReadFile(dir.path() / "folha" /
                               ("FP2026" + std::string(mes < 10 ? "0" : "") + std::to_string(mes) + ".CPF")));
            EXPECT_TRUE(arquivo.recusadas.empty());
            EXPECT_EQ(TotalCentavos(liquidacoes), TotalCentavos(arquivo.folhas));
            EXPECT_EQ(ConfereTotais(liquidacoes, arquivo.folhas), Conferencia::Conferem);
        }
    }
}

}  // namespace
}  // namespace simce::folha
