// SPDX-License-Identifier: Proprietary
// The import of the nine payroll files into a fresh development database: what is stored, what is
// replaced, what a failed file leaves, and what the observer is told and when.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

TEST_F(ImportaFolhaTest, AFailureInTheFifthFileKeepsTheFirstFourAndLeavesTheFifthTableAsItWas) {
    escreveMes(2);
    db.execute(
        "INSERT INTO SIM955 (TPDOCUMENT, CDTCMCE, DTREFEDOCU, DEITEMREMU) VALUES ('955', '057', '202601', 'ANTES')");
    const ArquivoFolha& er = ArquivosFolha()[4];
    escreve(pasta.path() / NomeDoArquivo(er, 2026, 1),
            linhaValida(er) + "\r\n" + linhaValida(er) + "\r\n" + "\"955\",\"057\",1005\r\n");
    const ResultadoImportacao r = importa();
    EXPECT_FALSE(r.sucesso());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.arquivos[static_cast<std::size_t>(i)].situacao, Situacao::Gravado);
    const ResultadoArquivo& quinto = r.arquivos[4];
    EXPECT_EQ(quinto.situacao, Situacao::Rejeitado);
    ASSERT_EQ(quinto.rejeicoes.size(), 1u);
    EXPECT_EQ(quinto.rejeicoes[0].linha, 3);
    const std::string texto = DescreveResultado(quinto);
    EXPECT_NE(texto.find("Erro ao importar arquivo. SIM955"), std::string::npos) << texto;
    EXPECT_NE(texto.find("linha 3"), std::string::npos) << texto;
    EXPECT_EQ(db.scalar("SELECT LIST(DEITEMREMU) FROM SIM955"), "ANTES");
    for (std::size_t i = 5; i < 9; ++i)
        EXPECT_EQ(r.arquivos[i].situacao, Situacao::NaoProcessado);
    EXPECT_EQ(linhasDe("SIM954"), 2);
    EXPECT_EQ(linhasDe("SIM956"), 0);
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
    // The deletion of the month went with the rest.
    EXPECT_EQ(db.scalar("SELECT LIST(TPFOPAGAME) FROM SIM958"), "ANTES");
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
