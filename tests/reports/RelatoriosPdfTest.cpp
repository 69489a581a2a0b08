// SPDX-License-Identifier: Proprietary
// The three reports rendered to PDF and read back with pdftotext.
#include <gtest/gtest.h>

#include <QPdfWriter>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "PdfTexto.h"
#include "reports/RelatorioErros.h"
#include "reports/RelatorioEtiquetas.h"
#include "reports/RelatorioOficio.h"
#include "support/Files.h"

namespace simce::reports {
namespace {

using testing::Junta;
using testing::PaginasDoPdf;

// renderiza saves through SalvaPdf and reads the pages back. A failed save is a non-fatal
// expectation carrying the error text, and the page checks that follow then fail on whatever text
// pdftotext returns.
class RelatoriosPdf : public ::testing::Test {
  protected:
    std::vector<std::string> renderiza(const Relatorio& r, const char* nome) {
        const auto pdf = pasta_ / nome;
        const platform::FileOutcome gravado = SalvaPdf(r, pdf);
        EXPECT_TRUE(gravado) << gravado.error;
        return PaginasDoPdf(pdf);
    }

    // The endereco field is left at its default here. The error report test clears it explicitly
    // to get "Não Informado".
    static Cabecalho cabecalho() {
        Cabecalho c;
        c.exercicio = "2026";
        c.entidade = "PREFEITURA MUNICIPAL DE SANTA LUZIA DO NORTE";
        c.cidade = "Santa Luzia do Norte";
        c.prefeito = "JOSÉ DA SILVA";
        c.cnpj = "12.345.678/0001-90";
        return c;
    }

    test::TempDir temp_;
    // As in the other fixture, pasta_ depends on temp_ being declared before it.
    const std::filesystem::path pasta_ = temp_.path();
};

engine::OficioRow oficio(const char* codigo, int ordem, const char* tipo, const char* arquivo,
                         const char* descricao, long linhas, double valor, const char* obs) {
    // The braces fill OficioRow in its declared order: code, order, type, file, description, line
    // count, amount, observation.
    return engine::OficioRow{codigo, ordem, tipo, arquivo, descricao, linhas, valor, obs};
}

bool tem(const std::string& texto, const std::string& trecho) {
    return texto.find(trecho) != std::string::npos;
}

TEST_F(RelatoriosPdf, CoverLetterListsFilesByGroupAndClosesOnTheSamePageWhenItFits) {
    DadosOficio dados;
    dados.cabecalho = cabecalho();
    // Even with no president named, the closing still prints "Conselheiro Presidente" and the
    // court, as the closing checks below require.
    dados.tribunal.presidente = "";
    dados.data = Date{2026, 2, 5};
    dados.linhas = {
        oficio("101", 1, "BAS", "GE202601.BAS", "GESTORES", 12, 0, ""),
        oficio("106", 1, "BAS", "CB202601.BAS", "CONTAS BANCÁRIAS DO MUNICÍPIO", 3, 0, ""),
        oficio("301", 1, "BAL", "BR202601.BAL", "BALANCETES DE RECEITAS ORÇAMENTÁRIAS", 40, 1234.5,
               "Receita Orçada"),
        oficio("301", 2, "BAL", "BR202601.BAL", "BALANCETES DE RECEITAS ORÇAMENTÁRIAS", 40, 99.99,
               "Segunda linha"),
        oficio("301", 3, "BAL", "BR202601.BAL", "BALANCETES DE RECEITAS ORÇAMENTÁRIAS", 40, 7654321.25,
               "Arrecadada"),
        oficio("302", 1, "BAL", "BD202601.BAL", "BALANCETES DE DESPESAS ORÇAMENTÁRIAS", 5, 0, "Sem valor"),
        oficio("303", 2, "BAL", "RX202601.BAL", "BALANCETES DE RECEITAS EXTRA-ORÇAMENTÁRIAS", 7, 0,
               "Ordem dois"),
    };
    // The consolidated row carries the prefeitura's name, which is also an entity of the run.
    dados.entidades = {{"AA", "PREFEITURA MUNICIPAL DE SANTA LUZIA DO NORTE", "845120"},
                       {"01", "Prefeitura Municipal de Santa Luzia do Norte ", "845120"},
                       {"03", "FUNDO MUNICIPAL DE SAÚDE", "845120"}};
    const auto paginas = renderiza(RelatorioOficio(dados), "oficio.pdf");
    // Seven rows and the closing must fit on one page; the size assertion stops the test before
    // paginas[0] is read.
    ASSERT_EQ(paginas.size(), 1u) << Junta(paginas);
    const std::string& t = paginas[0];

    // The page header.
    for (const char* trecho :
         {"1ª. VIA", "Ofício nº. ______/ _____", "Santa Luzia do Norte, 5 de fevereiro de 2026",
          "Página 1 de 1", "SENHOR PRESIDENTE,",
          "Envio ao T.C.M. o conteúdo da documentação do município de Santa Luzia do Norte através de "
          "arquivos "
          "digitais gravados em mídia eletrônica",
          "OBS.: Envio do tipo DOCUMENTAÇÃO MENSAL ( conforme manual do SIM 2011, item 4.7)",
          "Arquivos por Grupo", "Nº lin.", "Nome Arquivo", "Descrição do Arquivo", "Somatório"})
        EXPECT_TRUE(tem(t, trecho)) << trecho << "\n" << t;

    // One line per file: six-digit line count, file name, description; the amount only when it is
    // positive or the file's first row is of order 2; further amounts from order 3 on.
    EXPECT_TRUE(tem(t, "BAS 000012 GE202601.BAS GESTORES")) << t;
    EXPECT_TRUE(tem(t, "000003 CB202601.BAS CONTAS BANCÁRIAS DO MUNICÍPIO")) << t;
    EXPECT_TRUE(tem(t, "BAL 000040 BR202601.BAL BALANCETES DE RECEITAS")) << t;
    EXPECT_TRUE(tem(t, "1.234,50 Receita Orçada")) << t;
    EXPECT_TRUE(tem(t, "7.654.321,25 Arrecadada")) << t;
    // The second BR202601 row has order 2 but is not the file's first row, so neither its 99,99
    // nor its note may print.
    EXPECT_FALSE(tem(t, "99,99")) << t;
    EXPECT_FALSE(tem(t, "Segunda linha")) << t;
    EXPECT_TRUE(tem(t, "000005 BD202601.BAL")) << t;
    // BD202601's only row has order 1 and amount 0, so the line shows its count and name but no
    // amount or note.
    EXPECT_FALSE(tem(t, "Sem valor")) << t;
    // RX202601's first row has order 2, so its zero amount still prints as 0,00 with its note.
    EXPECT_TRUE(tem(t, "0,00 Ordem dois")) << t;

    // The closing part follows the list, with the signatures.
    for (const char* trecho :
         {"Unidades Administrativas Munícipais Representadas na Documentação Descriminada Anteriormente:",
          "FUNDO MUNICIPAL DE SAÚDE", "Valor do Lote: 845120",
          "Finalmente, atesto a legitimidade, veracidade e tempestividade das informações dos arquivos "
          "digitais, "
          "constantes nos disquetes aqui relacionados.",
          "Cordialmente,", "Assessoria Contábil", "Assessoria de informática", "JOSÉ DA SILVA Prefeito",
          "Exmo. Sr.", "Conselheiro Presidente", "Tribunal de Contas dos Municípios do Estado do Ceará",
          "Fortaleza - CE"})
        EXPECT_TRUE(tem(t, trecho)) << trecho << "\n" << t;
    // The last list line comes before the closing text, so the closing follows the list rather
    // than sitting above it.
    EXPECT_LT(t.find("0,00 Ordem dois"), t.find("Unidades Administrativas")) << t;
    // Each entity once, whatever the case and spaces of its name.
    const std::string prefeitura = "PREFEITURA MUNICIPAL DE SANTA LUZIA DO NORTE";
    // Searching from "Unidades Administrativas" counts only the entity list in the closing.
    const auto primeira = t.find(prefeitura, t.find("Unidades Administrativas"));
    ASSERT_NE(primeira, std::string::npos) << t;
    // "AA" and "01" differ only in case and a trailing space, so the name must appear once, in the
    // upper-case form of the first row.
    EXPECT_EQ(t.find(prefeitura, primeira + 1), std::string::npos) << t;
    EXPECT_FALSE(tem(t, "Prefeitura Municipal de Santa Luzia")) << t;
}

TEST_F(RelatoriosPdf, CoverLetterEntitiesAreNamedOnceInTheRunsOrder) {
    const std::vector<engine::EntidadeRow> entidades = {{"AA", "PREFEITURA MUNICIPAL", "1"},
                                                        {"01", " prefeitura municipal", "1"},
                                                        {"04", "", "1"},
                                                        {"03", "FUNDO DE SAÚDE", "1"},
                                                        {"05", "CÂMARA", "1"},
                                                        {"06", "FUNDO DE SAÚDE", "1"}};
    // Trace: "AA" stays; " prefeitura municipal" matches it once trimmed and compared without
    // case, so it is dropped; "04" has an empty name and is dropped; "FUNDO DE SAÚDE" and "CÂMARA"
    // stay; "06" repeats a name and is dropped. What is left keeps the order of first appearance.
    EXPECT_EQ(EntidadesDoOficio(entidades),
              (QStringList{QStringLiteral("PREFEITURA MUNICIPAL"), QStringLiteral("FUNDO DE SAÚDE"),
                           QStringLiteral("CÂMARA")}));
}

TEST_F(RelatoriosPdf, CoverLetterRepeatsItsHeaderOnEveryListPageAndKeepsTheClosingWhole) {
    DadosOficio dados;
    dados.cabecalho = cabecalho();
    dados.tribunal.presidente = "CONSELHEIRA MARIA PRADO";
    dados.tribunal.endereco = "Av. Central, 100";
    dados.data = Date{2026, 2, 5};
    dados.entidades = {{"AA", "PREFEITURA MUNICIPAL DE SANTA LUZIA DO NORTE", "845120"}};
    // Lists of several lengths: the closing part shares the list's last page when it fits there,
    // and otherwise moves whole to a continuation page.
    bool fechoNaPropriaPagina = false;
    // These two flags record which layout each list length produced. The check after the loop
    // needs the chosen lengths to produce both.
    bool fechoComALista = false;
    for (int arquivos : {60, 75, 90, 100, 110}) {
        dados.linhas.clear();
        for (int i = 0; i < arquivos; ++i) {
            // Codes 500 and up are unique, so each row is its own file line, and its line count i
            // differs for each row.
            const std::string codigo = std::to_string(500 + i);
            dados.linhas.push_back(
                oficio(codigo.c_str(), 1, "LCO", ("L" + codigo + ".LCO").c_str(), "ARQUIVO", i, 0, ""));
        }
        const auto paginas = renderiza(RelatorioOficio(dados), "oficio-longo.pdf");
        ASSERT_GE(paginas.size(), 2u) << arquivos;
        const std::string total = std::to_string(paginas.size());
        // The last file's name is looked for in the whole text, so a row dropped at a page break
        // would fail the check.
        const std::string ultimaLinha = "L" + std::to_string(500 + arquivos - 1) + ".LCO";
        for (std::size_t k = 0; k < paginas.size(); ++k) {
            const std::string& p = paginas[k];
            EXPECT_TRUE(tem(p, "Página " + std::to_string(k + 1) + " de " + total)) << p;
            // Every page names the letter and its date; a page with files has the whole header.
            EXPECT_TRUE(tem(p, "Ofício nº. ______/ _____")) << p;
            EXPECT_TRUE(tem(p, "Santa Luzia do Norte, 5 de fevereiro de 2026")) << p;
            // The salutation appears exactly on the pages that list files. A continuation page
            // that holds only the closing still has the page number, the letter number and the
            // date, but no "SENHOR PRESIDENTE,".
            EXPECT_EQ(tem(p, "SENHOR PRESIDENTE,"), tem(p, ".LCO")) << arquivos << " " << k << "\n" << p;
        }
        const std::string& ultima = paginas.back();
        for (const char* trecho :
             {"Unidades Administrativas", "Valor do Lote: 845120", "Cordialmente,", "Assessoria Contábil",
              "Prefeito", "CONSELHEIRA MARIA PRADO Conselheiro Presidente", "Av. Central, 100"})
            EXPECT_TRUE(tem(ultima, trecho)) << arquivos << " " << trecho << "\n" << ultima;
        EXPECT_TRUE(tem(Junta(paginas), ultimaLinha)) << arquivos;
        // The last page counts as "closing with the list" if any file line reached it.
        if (tem(ultima, ".LCO"))
            fechoComALista = true;
        else
            fechoNaPropriaPagina = true;
    }
    EXPECT_TRUE(fechoComALista && fechoNaPropriaPagina) << "the lengths tried cover both cases";
}

TEST_F(RelatoriosPdf, LabelsPrintTheOriginalAndTheBackupLabel) {
    engine::EtiquetaRow e;
    e.lista = "GE.BAS   CB.BAS   BR.BAL";
    e.municipio = "Município de Santa Luzia do Norte";
    e.entidade = "PREFEITURA MUNICIPAL DE SANTA LUZIA DO NORTE";
    // The runs of spaces in disco and backup print as one space below, because PaginasDoPdf
    // collapses whitespace.
    e.disco = "Janeiro/2026       Disco ORIGINAL 1/1";
    e.backup = "Janeiro/2026       Disco BACKUP 1/1";
    e.prefeito = "Ass.: JOSÉ DA SILVA";
    const auto paginas = renderiza(RelatorioEtiquetas(e), "etiquetas.pdf");
    ASSERT_EQ(paginas.size(), 1u);
    const std::string& t = paginas[0];
    for (const char* trecho :
         {"ETIQUETAS A SEREM COLADAS NOS DISCOS", "- responsável deve assinar nos locais indicados",
          "- recortar as etiquetas abaixo, nas bordas das linhas",
          "- colar nos discos gerados, se for o caso", "Janeiro/2026 Disco ORIGINAL 1/1",
          "Janeiro/2026 Disco BACKUP 1/1"})
        EXPECT_TRUE(tem(t, trecho)) << trecho << "\n" << t;
    // conta restarts one character past each match, so it counts every occurrence, overlapping
    // ones included.
    auto conta = [&](const std::string& trecho) {
        int n = 0;
        for (auto p = t.find(trecho); p != std::string::npos; p = t.find(trecho, p + 1))
            ++n;
        return n;
    };
    // The original label and the backup label each carry the list, the city and the signature
    // line, so each text appears exactly twice.
    EXPECT_EQ(conta("arquivos contidos no disco"), 2);
    EXPECT_EQ(conta("GE.BAS CB.BAS BR.BAL"), 2);
    EXPECT_EQ(conta("Município de Santa Luzia do Norte"), 2);
    EXPECT_EQ(conta("Ass.: JOSÉ DA SILVA"), 2);
}

// Only tipo, id, seq and erro vary between findings. Status, the field value and the solution are
// the same text in every row.
engine::LogRow achado(const std::string& tipo, const std::string& id, int seq, const std::string& erro) {
    engine::LogRow r;
    r.status = "ERRO";
    r.tipo = tipo;
    r.id = id;
    r.seq = seq;
    r.erro = erro;
    r.corrigir = "CAMPO VAZIO";
    r.solucao = "INFORME O NÚMERO DO ATO NO CADASTRO DE GESTORES (MENU CADASTROS).";
    return r;
}

TEST_F(RelatoriosPdf, ErrorReportGroupsFindingsByFileAndField) {
    Cabecalho c = cabecalho();
    // An empty address, like one of spaces, must print "Não Informado" in the header line.
    c.endereco = "";
    const std::vector<engine::LogRow> rows = {
        achado("101 - GESTORES", "NÚMERO DO ATO DE NOMEAÇÃO", 10, "NÚMERO DO ATO NÃO INFORMADO."),
        achado("106 - CONTAS BANCÁRIAS DO MUNICÍPIO", "CÓDIGO DO ÓRGÃO", 5, "ÓRGÃO SEM CÓDIGO DO TCM."),
    };
    const auto paginas = renderiza(RelatorioErros(c, rows), "erros.pdf");
    ASSERT_EQ(paginas.size(), 1u);
    const std::string& t = paginas[0];
    for (const char* trecho : {"Exercício: 2026", "RELATORIO DE ERROS - EXPORTAÇÃO SIM",
                               "PREFEITURA MUNICIPAL DE SANTA LUZIA DO NORTE",
                               "Endereço: Não Informado - CNPJ: 12.345.678/0001-90",
                               "Tipo: 101 - GESTORES ID: NÚMERO DO ATO DE NOMEAÇÃO",
                               "Campo: 10 Erro: NÚMERO DO ATO NÃO INFORMADO.", "Valor do Campo: CAMPO VAZIO",
                               "Solução: INFORME O NÚMERO DO ATO NO CADASTRO DE GESTORES (MENU CADASTROS).",
                               "Tipo: 106 - CONTAS BANCÁRIAS DO MUNICÍPIO ID: CÓDIGO DO ÓRGÃO",
                               "Campo: 5 Erro: ÓRGÃO SEM CÓDIGO DO TCM.", "Página 1 de 1"})
        EXPECT_TRUE(tem(t, trecho)) << trecho << "\n" << t;
    // The findings keep their input order, 101 before 106.
    EXPECT_LT(t.find("Tipo: 101"), t.find("Tipo: 106"));
}

TEST_F(RelatoriosPdf, ErrorReportNumbersEveryPageWithTheCount) {
    std::vector<engine::LogRow> rows;
    for (int i = 0; i < 120; ++i)
        rows.push_back(
            achado("601 - NOTAS DE EMPENHOS", "CPF/CNPJ DO CREDOR " + std::to_string(i / 7), i,
                   "DOCUMENTO DO CREDOR NÃO INFORMADO NO EMPENHO " + std::to_string(1000 + i) + "."));
    const RelatorioErros relatorio(cabecalho(), rows);
    const auto paginas = renderiza(relatorio, "erros-longo.pdf");
    ASSERT_GE(paginas.size(), 3u);
    // The count printed is the count of pages the PDF has.
    const std::string total = std::to_string(paginas.size());
    for (std::size_t k = 0; k < paginas.size(); ++k) {
        EXPECT_TRUE(tem(paginas[k], "Página " + std::to_string(k + 1) + " de " + total)) << paginas[k];
        EXPECT_TRUE(tem(paginas[k], "RELATORIO DE ERROS - EXPORTAÇÃO SIM")) << k;
    }
    const std::string tudo = Junta(paginas);
    // The first and last numbers, 1000 and 1119, show that no finding was lost at either end.
    EXPECT_TRUE(tem(tudo, "EMPENHO 1000.")) << tudo;
    EXPECT_TRUE(tem(tudo, "EMPENHO 1119.")) << tudo;
}

// A PDF is on the disk whole or not at all: every failure names the file and says why, a PDF that
// was there stays as it was, and no partial file is left in the folder.
TEST_F(RelatoriosPdf, APdfThatCannotBeWrittenWholeIsReportedAndLeavesNoPart) {
    using platform::testing::WriteStep;
    // A one-file label report is enough here, since only the saving is under test.
    engine::EtiquetaRow e;
    e.lista = "GE.BAS";
    const RelatorioEtiquetas relatorio(e);
    struct Caso {
        const char* nome;
        std::filesystem::path arquivo;
        WriteStep falha;
        bool existente;  // a previous PDF is there
    };
    const std::filesystem::path pdf = pasta_ / "etiquetas.pdf";
    // A folder with the PDF's name makes the target a directory, a failure that needs no injected
    // write step.
    std::filesystem::create_directories(pasta_ / "uma pasta.pdf");
    const std::vector<Caso> casos = {
        {"the folder does not exist", pasta_ / "nao-existe" / "x.pdf", WriteStep::None, false},
        {"the name is taken by a folder", pasta_ / "uma pasta.pdf", WriteStep::None, false},
        {"the temporary file cannot be created", pdf, WriteStep::Create, true},
        {"the disk fills up", pdf, WriteStep::Write, true},
        {"the data does not reach the disk", pdf, WriteStep::Flush, true},
        {"the rename fails", pdf, WriteStep::Rename, true},
        {"the disk fills up, no previous file", pdf, WriteStep::Write, false},
    };
    for (const Caso& c : casos) {
        // Each case starts with no PDF and then writes a marker file in the cases that need one,
        // so the checks can tell the old file from a new or partial one.
        std::filesystem::remove(pdf);
        if (c.existente) std::ofstream(pdf, std::ios::binary) << "o PDF anterior";
        platform::testing::failWritesAt(c.falha);
        const platform::FileOutcome gravado = SalvaPdf(relatorio, c.arquivo);
        // The injected failure is cleared right after the call, so it affects only this SalvaPdf
        // and not the final save below.
        platform::testing::failWritesAt(WriteStep::None);
        EXPECT_FALSE(gravado) << c.nome;
        // The message names the exact path in quotes, followed by a reason after the colon.
        EXPECT_TRUE(tem(gravado.error, "Não foi possível gravar \"" + c.arquivo.string() + "\": "))
            << c.nome << ": " << gravado.error;
        if (c.existente) {
            std::ifstream antigo(pdf, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(antigo), {}), "o PDF anterior") << c.nome;
        } else {
            EXPECT_FALSE(std::filesystem::exists(pdf)) << c.nome;
        }
        // Only the PDF and the folder may remain in the directory, so a temporary file left by the
        // save shows up here.
        for (const auto& entrada : std::filesystem::directory_iterator(pasta_))
            EXPECT_TRUE(entrada.path() == pdf || entrada.path() == pasta_ / "uma pasta.pdf")
                << c.nome << ": left behind " << entrada.path();
    }
    // Without a failure the same call replaces the previous PDF with a whole one.
    std::ofstream(pdf, std::ios::binary) << "o PDF anterior";
    // With nothing failing, the marker is replaced by a readable PDF that contains the label's
    // list.
    ASSERT_TRUE(SalvaPdf(relatorio, pdf));
    EXPECT_TRUE(tem(Junta(PaginasDoPdf(pdf)), "GE.BAS"));
}

// No text of a report lies within the 10 mm along the sheet's edges, which printers do not print.
TEST_F(RelatoriosPdf, EveryReportKeepsItsTextTenMillimetresFromTheEdges) {
    DadosOficio oficioDados;
    oficioDados.cabecalho = cabecalho();
    oficioDados.data = Date{2026, 2, 5};
    oficioDados.entidades = {{"AA", "PREFEITURA MUNICIPAL DE SANTA LUZIA DO NORTE", "845120"}};
    // The data is sized to stress the margins: 70 rows with long descriptions and amounts, a
    // 200-character file list, and 60 findings with 170-character errors, so text wraps and
    // spreads over several pages.
    for (int i = 0; i < 70; ++i) {
        const std::string codigo = std::to_string(600 + i);
        oficioDados.linhas.push_back(
            oficio(codigo.c_str(), 1, "DCD", ("N" + codigo + ".DCD").c_str(),
                   "NOTAS DE EMPENHOS COM UMA DESCRIÇÃO BEM LONGA PARA QUEBRAR A LINHA", 123456, 9876543.21,
                   "Valor empenhado no mês de referência"));
    }
    engine::EtiquetaRow etiqueta;
    etiqueta.lista = std::string(200, 'X');
    etiqueta.municipio = "Município de Santa Luzia do Norte";
    etiqueta.entidade = "PREFEITURA MUNICIPAL DE SANTA LUZIA DO NORTE";
    etiqueta.disco = "Janeiro/2026       Disco ORIGINAL 1/1";
    etiqueta.backup = "Janeiro/2026       Disco BACKUP 1/1";
    etiqueta.prefeito = "Ass.: JOSÉ DA SILVA";
    std::vector<engine::LogRow> achados;
    for (int i = 0; i < 60; ++i)
        achados.push_back(achado("601 - NOTAS DE EMPENHOS", "CPF/CNPJ DO CREDOR " + std::to_string(i / 5), i,
                                 "DOCUMENTO " + std::string(170, 'E')));

    const RelatorioOficio relOficio(oficioDados);
    const RelatorioEtiquetas relEtiquetas(etiqueta);
    const RelatorioErros relErros(cabecalho(), achados);
    const std::pair<const Relatorio*, const char*> relatorios[] = {{&relOficio, "margem-oficio.pdf"},
                                                                   {&relEtiquetas, "margem-etiquetas.pdf"},
                                                                   {&relErros, "margem-erros.pdf"}};
    // 72 points per inch over 25.4 mm per inch: a 10 mm margin is about 28.35 points, and 27.85
    // after the half-point allowance.
    constexpr double kPontosPorMm = 72.0 / 25.4;
    const double minimo = kMargemMinima * kPontosPorMm - 0.5;  // half a point for rounding
    for (const auto& [relatorio, nome] : relatorios) {
        const QMarginsF margens = relatorio->pagina().margins(QPageLayout::Millimeter);
        // The page layout's own margins are checked in millimetres before any rendering.
        EXPECT_GE(std::min({margens.left(), margens.top(), margens.right(), margens.bottom()}), kMargemMinima)
            << nome;
        const platform::FileOutcome gravado = SalvaPdf(*relatorio, pasta_ / nome);
        ASSERT_TRUE(gravado) << nome << gravado.error;
        const auto palavras = testing::PalavrasDoPdf(pasta_ / nome);
        // More than 20 words guards against a PDF that reads as nearly empty passing the edge
        // checks with nothing to check.
        ASSERT_GT(palavras.size(), 20u) << nome;
        for (const auto& w : palavras) {
            EXPECT_GE(w.xMin, minimo) << nome << " p" << w.pagina << " " << w.texto;
            EXPECT_GE(w.yMin, minimo) << nome << " p" << w.pagina << " " << w.texto;
            EXPECT_LE(w.xMax, w.larguraPagina - minimo) << nome << " p" << w.pagina << " " << w.texto;
            EXPECT_LE(w.yMax, w.alturaPagina - minimo) << nome << " p" << w.pagina << " " << w.texto;
        }
        // Rules and boxes too: no ink of any page nearer the edges than the margin (less a pixel).
        constexpr int kDpi = 100;
        const std::vector<QImage> paginas = testing::ImagensDoPdf(pasta_ / nome, kDpi);
        ASSERT_FALSE(paginas.empty()) << nome;
        for (std::size_t i = 0; i < paginas.size(); ++i)
            EXPECT_GE(testing::TintaMaisPertoDaBorda(paginas[i], kDpi), kMargemMinima - 25.4 / kDpi)
                << nome << " p" << (i + 1);
    }
}

}  // namespace
}  // namespace simce::reports
