// SPDX-License-Identifier: Proprietary
// Which run the side files belong to: the period from the generated files' names, the entities,
// and when each file used was written.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/SideTables.h"
#include "reports/ArquivosDaGeracao.h"

namespace simce::reports {
namespace {

namespace fs = std::filesystem;

class ArquivosDaGeracao : public ::testing::Test {
  protected:
    // One folder per test, named after the running test, is wiped first so nothing left by an
    // earlier run is read.
    void SetUp() override {
        pasta_ =
            fs::temp_directory_path() /
            ("simce-geracao-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(pasta_);
        fs::create_directories(pasta_);
    }
    void TearDown() override { fs::remove_all(pasta_); }

    // Writes a side file and dates it.
    void grava(const datapacket::DataPacket& pacote, const char* nome, const QDateTime& quando) {
        // The packet is saved and then reopened for writing so its modification time can be set;
        // an ASSERT here returns only from this helper, not from the test.
        ASSERT_TRUE(pacote.save(pasta_ / nome));
        QFile arquivo(QString::fromStdString((pasta_ / nome).string()));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
        ASSERT_TRUE(arquivo.setFileTime(quando, QFileDevice::FileModificationTime));
    }

    fs::path pasta_;
};

using Arquivos = std::vector<std::pair<std::string, std::string>>;

// Flattens the files used into name and date pairs so one EXPECT_EQ compares them with the
// expected list.
Arquivos arquivos(const IdentificacaoDaGeracao& g) {
    Arquivos out;
    for (const auto& a : g.arquivos)
        out.emplace_back(a.nome, a.gravadoEm);
    return out;
}

TEST_F(ArquivosDaGeracao, TheSideFilesTellThePeriodTheEntitiesAndWhenTheyWereWritten) {
    // The expected dates are these times written day/month/year hour:minute:second, e.g. 9 March
    // 2026 14:05:07 becomes 09/03/2026 14:05:07.
    const QDateTime marco(QDate(2026, 3, 9), QTime(14, 5, 7));
    const QDateTime abril(QDate(2026, 4, 2), QTime(8, 0, 1));
    engine::EtiquetaRow etiqueta;
    etiqueta.lista = "GE.BAS";
    etiqueta.disco = "Fevereiro/2026       Disco ORIGINAL 1/1";
    std::vector<engine::EntidadeRow> muitas;
    for (int i = 1; i <= 7; ++i)
        muitas.push_back({"0" + std::to_string(i), "ENTIDADE " + std::to_string(i), "1"});

    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::string relatorio;
        std::string periodo;
        Arquivos usados;
        std::string texto;  // a part of the description
    };
    // Each case writes its files, names the report being printed and gives the expected period,
    // the files used with their dates in order, and a fragment of the description; a file that is
    // absent is listed with an empty date.
    const std::vector<Caso> casos = {
        {"the cover letter names the period in its files",
         [&] {
             // The period comes from the generated file's name: GE202601.BAS gives 01/2026.
             grava(engine::OficioPacket({{"101", 1, "BAS", "GE202601.BAS", "GESTORES", 3, 0, ""}}),
                   engine::kOficioFile, marco);
             grava(engine::EntidadePacket({{"01", "PREFEITURA", "1"}, {"AA", "CONSOLIDADO", "1"}}),
                   engine::kEntidadeFile, marco);
         },
         engine::kOficioFile,
         "01/2026",
         {{"DOC_OFICIO.XML", "09/03/2026 14:05:07"}, {"DOC_ENTIDADE.XML", "09/03/2026 14:05:07"}},
         "Geração: período 01/2026; entidades: 01 - PREFEITURA, AA - CONSOLIDADO\n"},
        {"the labels name the period on their disk line",
         [&] { grava(engine::EtiquetaPacket({etiqueta}), engine::kEtiquetaFile, abril); },
         engine::kEtiquetaFile,
         "Fevereiro/2026",
         {{"DOC_ETIQUETA.XML", "02/04/2026 08:00:01"}, {"DOC_ENTIDADE.XML", ""}},
         "Geração: período Fevereiro/2026; entidades não informadas\n  DOC_ETIQUETA.XML gravado em "
         "02/04/2026 08:00:01\n  DOC_ENTIDADE.XML: não encontrado\n"},
        {"the error log names no period: the cover letter's files do, with their own date",
         [&] {
             // The error log has no period of its own, so the period 12/2025 comes from
             // CT202512.ORC in the cover letter, and each file keeps its own date.
             grava(engine::ValidationLog().toDataPacket(), engine::kLogErrosFile, abril);
             grava(engine::OficioPacket({{"601", 1, "ORC", "CT202512.ORC", "ORCAMENTO", 1, 0, ""}}),
                   engine::kOficioFile, marco);
             // Seven entities: the description names them up to 05 and then adds e mais 2 for the
             // rest.
             grava(engine::EntidadePacket(muitas), engine::kEntidadeFile, marco);
         },
         engine::kLogErrosFile,
         "12/2025",
         {{"LOG_ERROS.XML", "02/04/2026 08:00:01"},
          {"DOC_OFICIO.XML", "09/03/2026 14:05:07"},
          {"DOC_ENTIDADE.XML", "09/03/2026 14:05:07"}},
         "05 - ENTIDADE 5 e mais 2\n"},
        {"a cover letter without generated files names no period",
         [&] {
             // X is not the name of a generated file, so no period is found.
             grava(engine::OficioPacket({{"101", 1, "BAS", "X", "GESTORES", 3, 0, ""}}), engine::kOficioFile,
                   marco);
         },
         engine::kOficioFile,
         "",
         {{"DOC_OFICIO.XML", "09/03/2026 14:05:07"}, {"DOC_ENTIDADE.XML", ""}},
         "Geração: período não informado; entidades não informadas\n"},
    };
    for (const Caso& c : casos) {
        // All four side files are removed before each case so a file written by one case never
        // shows up in the next; removing a missing file is not an error.
        for (const char* nome :
             {engine::kOficioFile, engine::kEntidadeFile, engine::kEtiquetaFile, engine::kLogErrosFile})
            fs::remove(pasta_ / nome);
        c.prepara();
        const IdentificacaoDaGeracao g = IdentificaGeracao(pasta_, c.relatorio);
        EXPECT_EQ(g.periodo, c.periodo) << c.nome;
        EXPECT_EQ(arquivos(g), c.usados) << c.nome;
        const std::string texto = DescreveGeracao(g);
        EXPECT_NE(texto.find(c.texto), std::string::npos) << c.nome << "\n" << texto;
        // Every description must end with this note about the dates.
        EXPECT_NE(texto.find("as datas acima são as da última gravação de cada arquivo"), std::string::npos)
            << c.nome;
    }
}

}  // namespace
}  // namespace simce::reports
