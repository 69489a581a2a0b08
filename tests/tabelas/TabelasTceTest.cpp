// SPDX-License-Identifier: Proprietary
// The court's code tables: the text form read line by line (table of cases and a seeded fuzz), the
// data file written and read back, the round trips, and the import that replaces a table whole or
// changes nothing.
#include <gtest/gtest.h>

#include <random>

#include "funcoes/Funcoes.h"
#include "support/Files.h"
#include "tabelas/TabelasTce.h"

using namespace simce;
using namespace simce::tabelas;

namespace {

// Builds one line of the fixed-column text form with no line end: the code through TextoLargura at
// kLarguraCodigo, then the description as given. Example: linha("A", "X") puts X right after the
// code column.
std::string linha(std::string_view codigo, std::string_view descricao) {
    return TextoLargura(codigo, kLarguraCodigo) + std::string(descricao);
}

// One row of the table-driven test: the raw bytes, the codes expected from them in order, and the
// numbers of the lines expected to be refused.
struct CasoDeTexto {
    const char* nome;
    std::string bytes;
    std::vector<Codigo> codigos;
    // Numbered from 1 in file order, counting blank lines, as the tab case shows (refused line
    // {1}).
    std::vector<int> recusadas;  // line numbers
};

TEST(TextoDaTabela, ReadsLineByLine) {
    // The description column holds 250 characters, so of the 250 As plus the extra text only the
    // As are expected back.
    const std::string longa = linha("100002004", std::string(250, 'A') + "RESTO IGNORADO");
    const std::vector<CasoDeTexto> casos = {
        {"CR LF lines",
         linha("100002004", "Restos a Pagar 2004") + "\r\n" + linha("199999999", "Repasse") + "\r\n",
         {{"100002004", "Restos a Pagar 2004"}, {"199999999", "Repasse"}},
         {}},
        {"no final line break",
         linha("A", "CONVÊNIOS") + "\n" + linha("B", "SAÚDE"),
         {{"A", "CONVÊNIOS"}, {"B", "SAÚDE"}},
         {}},
        {"a short line is a code alone", "12345\r\n", {{"12345", ""}}, {}},
        {"blank lines are skipped",
         "\r\n" + linha("A", "X") + "\r\n   \r\n\r\n" + linha("B", "Y"),
         {{"A", "X"}, {"B", "Y"}},
         {}},
        {"past 270 characters is ignored", longa, {{"100002004", std::string(250, 'A')}}, {}},
        {"blanks around each part go",
         "  7  " + std::string(15, ' ') + "   desc   \r\n",
         {{"7", "desc"}},
         {}},
        {"Windows-1252 accents",
         std::string("E") + std::string(19, ' ') + "OUTROS CONV\xCANIOS ESTADUAIS\r\n",
         {{"E", "OUTROS CONVÊNIOS ESTADUAIS"}},
         {}},
        {"a tab shifts the columns", "100\tRestos\r\n" + linha("2", "Bom") + "\r\n", {{"2", "Bom"}}, {1}},
        {"a description without code",
         std::string(20, ' ') + "SEM CODIGO\r\n" + linha("3", "C"),
         {{"3", "C"}},
         {1}},
        {"a control character", linha("4", "a\x01z") + "\r\n" + linha("5", "ok"), {{"5", "ok"}}, {1}},
        {"quotes, percent and SQL are plain text in a description",
         linha("1", "50% \"x\" OR '1'='1"),
         {{"1", "50% \"x\" OR '1'='1"}},
         {}},
        {"a code with a separator or a blank inside",
         linha("1'; DROP", "x") + "\r\n" + linha("2", "ok"),
         {{"2", "ok"}},
         {1}},
        {"quotes and percent in a code come back", linha("2'%", "Repasse"), {{"2'%", "Repasse"}}, {}},
        {"a comma CSV", "1111,Restos a pagar\r\n", {}, {1}},
        {"a semicolon CSV",
         "1111;Restos a pagar\r\n2222;Repasse\r\n" + linha("3", "ok"),
         {{"3", "ok"}},
         {1, 2}},
        {"a code running into the description", "100002004 Restos a Pagar\r\n", {}, {1}},
        {"bytes of a binary file",
         std::string("PK\x03\x04\x14\x00\x08\x00\r\n\x81\x8D\x90garbage\r\n", 22),
         {},
         {1, 2}},
        {"a code repeated",
         linha("7", "a") + "\r\n" + linha("8", "b") + "\r\n" + linha("7", "c"),
         {{"7", "a"}, {"8", "b"}},
         {3}},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + linha("Ç", "ação"), {{"Ç", "ação"}}, {}},
        {"empty", "", {}, {}},
    };
    // The case name goes with each expectation, so a failure says which case broke.
    for (const CasoDeTexto& c : casos) {
        const TextoLido lido = LeTexto(c.bytes);
        EXPECT_EQ(lido.codigos, c.codigos) << c.nome;
        std::vector<int> recusadas;
        for (const LinhaRecusada& r : lido.recusadas) {
            recusadas.push_back(r.linha);
            // Every refused line must carry a reason as well as its number.
            EXPECT_FALSE(r.motivo.empty()) << c.nome;
        }
        EXPECT_EQ(recusadas, c.recusadas) << c.nome;
    }
}

TEST(TextoDaTabela, WritesFixedColumnsInWindows1252) {
    const std::string texto = EscreveTexto(
        {{"100002004", "Restos a Pagar"}, {std::string(25, '9'), "Contribuição " + std::string(300, 'x')}});
    const std::size_t fim = texto.find("\r\n");
    // Each written line is 270 characters (a 20-character code column plus a 250-character
    // description column) and ends in CR LF, so a line takes 272 bytes.
    ASSERT_EQ(fim, 270u);
    EXPECT_EQ(texto.substr(0, 29), "100002004           Restos a ");
    // Two codes give exactly two lines, so the 300-character description is cut to fit rather than
    // wrapped onto another line.
    EXPECT_EQ(texto.size(), 2u * 272u);
    // A code of 25 nines is cut to the first 20, filling the code column of the second line, which
    // starts at byte 272.
    EXPECT_EQ(texto.substr(272, 20), std::string(20, '9'));  // the code cut to 20
    // The accented letters are written as one byte each, as Windows-1252, right after the
    // 20-character code column.
    EXPECT_EQ(texto.substr(292, 13), "Contribui\xE7\xE3o ");
}

TEST(TextoDaTabela, ExportThenImportGivesTheSameRows) {
    const std::vector<Codigo> codigos = {
        {"100002004", "Restos a Pagar 2004"}, {"A", "CONVÊNIOS ESTADUAIS PARA EDUCAÇÃO"}, {"X", ""}};
    const std::string texto = EscreveTexto(codigos);
    const TextoLido lido = LeTexto(texto);
    EXPECT_EQ(lido.codigos, codigos);
    EXPECT_TRUE(lido.recusadas.empty());
    // Writing what was read must reproduce the first text byte for byte, padding included.
    EXPECT_EQ(EscreveTexto(lido.codigos), texto);  // and the file again, byte for byte
}

// Random lines of printable Windows-1252 text, blanks, tabs and line ends: never a failure, every
// line either loaded or named, and what is loaded is written and read back unchanged.
TEST(TextoDaTabela, SeededFuzz) {
    // A fixed seed makes every run generate the same 300 rounds, so a failure can be reproduced.
    std::mt19937 aleatorio(20260117);
    // The tab and the control character are there to produce refused lines alongside loadable
    // ones.
    const std::string alfabeto = std::string("ABC xyz019 %'\";-_\t\xE7\xC7\xE3\xEA") + '\x01';
    for (int rodada = 0; rodada < 300; ++rodada) {
        std::string bytes;
        // 0 to 11 lines per round, each 0 to 319 characters, so some lines run past the
        // 270-character width.
        const int linhas = static_cast<int>(aleatorio() % 12);
        for (int l = 0; l < linhas; ++l) {
            const int tamanho = static_cast<int>(aleatorio() % 320);
            for (int i = 0; i < tamanho; ++i)
                bytes += alfabeto[aleatorio() % alfabeto.size()];
            // The last line ends with a break only half the time, covering files with and without
            // a final line end. Each break is CR LF or a bare LF at random.
            if (l + 1 < linhas || aleatorio() % 2) bytes += aleatorio() % 2 ? "\r\n" : "\n";
        }
        const TextoLido lido = LeTexto(bytes);
        // Blank lines are neither loaded nor refused, so loaded plus refused can be fewer than the
        // lines read but never more.
        EXPECT_LE(lido.codigos.size() + lido.recusadas.size(), static_cast<std::size_t>(lido.linhas));
        for (const Codigo& c : lido.codigos) {
            EXPECT_FALSE(c.codigo.empty());
            EXPECT_LE(Comprimento(c.codigo), kLarguraCodigo);
            EXPECT_LE(Comprimento(c.descricao), kLarguraDescricao);
        }
        // Whatever was loaded must survive writing and reading back, so nothing the reader accepts
        // is lost by the writer.
        EXPECT_EQ(LeTexto(EscreveTexto(lido.codigos)).codigos, lido.codigos) << "round " << rodada;
    }
}

TEST(ArquivoDaTabela, NamesAndRoundTrip) {
    test::TempDir dir;
    // Only known list names are accepted, so "OUTRA" gives an empty result.
    ASSERT_TRUE(ListaDeNome("EXTRA_ORC"));
    EXPECT_FALSE(ListaDeNome("OUTRA"));
    EXPECT_EQ(ArquivoTexto(dir.path(), kFonteRecurso).filename(), "TCMCE_FONTE_RECURSO.TXT");
    EXPECT_EQ(ArquivoDeDados(dir.path(), kExtraOrcamentaria).filename(), "TCMCE_EXTRA_ORC.XML");

    const auto arquivo = ArquivoDeDados(dir.path(), kExtraOrcamentaria);
    // Reading before anything has been written reports the file as absent, not as empty or
    // unreadable.
    EXPECT_EQ(LeTabela(arquivo).estado, EstadoDoArquivo::Ausente);
    // The code and description hold XML markup characters and quotes, so a write that failed to
    // escape them would not read back equal.
    const std::vector<Codigo> codigos = {{"1'<&>\"", "Descrição com <marcas> & \"aspas\""}, {"2", ""}};
    ASSERT_TRUE(GravaTabela(arquivo, codigos));
    const Leitura lida = LeTabela(arquivo);
    ASSERT_EQ(lida.estado, EstadoDoArquivo::Lido);
    EXPECT_EQ(lida.codigos, codigos);
    // The written data file states the code field as a 20-wide string in its field metadata.
    EXPECT_NE(test::ReadFile(arquivo).find("attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\""),
              std::string::npos);
}

TEST(ArquivoDaTabela, AFileInAnotherFormIsNamedAndKept) {
    test::TempDir dir;
    const auto arquivo = dir / "TCMCE_EXTRA_ORC.XML";
    // Three kinds of bad content: raw binary bytes, plain text, and a well-formed packet whose
    // only field is not the one a table needs. Each must read as unreadable.
    for (const std::string& conteudo :
         {std::string("\x96\x00\x00\x00\x03\x00\x00\x00"
                      "binario",
                      15),
          std::string("lixo"),
          std::string(
              "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"X\"/></FIELDS></METADATA></DATAPACKET>")}) {
        // Rewritten at the start of each round, so the forced import of the round before does not
        // carry over.
        test::WriteFile(arquivo, conteudo);
        const Leitura lida = LeTabela(arquivo);
        EXPECT_EQ(lida.estado, EstadoDoArquivo::Ilegivel);
        // The reason names the file, so the user can tell which table is unreadable.
        EXPECT_NE(lida.motivo.find("TCMCE_EXTRA_ORC.XML"), std::string::npos) << lida.motivo;
        // An import does not replace it unless told to.
        test::WriteFile(dir / "t.txt", linha("1", "UM"));
        const Importacao recusada = Importa(dir / "t.txt", arquivo);
        EXPECT_EQ(recusada.resultado, ResultadoDaImportacao::DadosIlegiveis);
        // A refused import leaves the unreadable file byte for byte as it was.
        EXPECT_EQ(test::ReadFile(arquivo), conteudo);
        // The third argument asks for the replacement anyway, and the table then holds just the
        // imported row.
        EXPECT_EQ(Importa(dir / "t.txt", arquivo, true).resultado, ResultadoDaImportacao::Importado);
        EXPECT_EQ(LeTabela(arquivo).codigos, (std::vector<Codigo>{{"1", "UM"}}));
    }
}

TEST(Importacao, ReplacesTheTableOrChangesNothing) {
    test::TempDir dir;
    const auto dados = dir / "TCMCE_FONTE_RECURSO.XML";
    const auto texto = dir / "TCMCE_FONTE_RECURSO.TXT";

    // Neither file exists yet. The missing text file is reported first.
    EXPECT_EQ(Importa(texto, dados).resultado, ResultadoDaImportacao::TextoAusente);
    // The second line starts with a tab, which makes that line refused.
    test::WriteFile(texto, linha("A", "NOVA") + "\r\n\tRUIM\r\n" + linha("B", "OUTRA"));
    const Importacao semDados = Importa(texto, dados);
    // With the text present but no data file, the import refuses and says where the file was
    // expected.
    EXPECT_EQ(semDados.resultado, ResultadoDaImportacao::DadosAusentes);
    EXPECT_NE(semDados.motivo.find("não foi encontrado na pasta Padrão do Banco de Dados"),
              std::string::npos);

    // One line refused: nothing is replaced, and the line is named.
    const std::vector<Codigo> antigos = {{"VELHO", "SAI"}, {"A", "ANTIGA"}};
    ASSERT_TRUE(GravaTabela(dados, antigos));
    const Importacao recusada = Importa(texto, dados);
    // One refused line is enough to stop the whole import: nothing is imported and the old rows
    // stay.
    EXPECT_EQ(recusada.resultado, ResultadoDaImportacao::NadaAImportar);
    EXPECT_EQ(recusada.importados, 0);
    ASSERT_EQ(recusada.recusadas.size(), 1u);
    // The refused line is reported by its number in the text, here 2.
    EXPECT_EQ(recusada.recusadas[0].linha, 2);
    EXPECT_NE(recusada.motivo.find("A tabela não foi alterada"), std::string::npos) << recusada.motivo;
    EXPECT_EQ(LeTabela(dados).codigos, antigos);

    // A semicolon CSV or a binary file changes nothing either.
    for (const std::string& outro : {std::string("1111;Restos a pagar\r\n2222;Repasse\r\n"),
                                     std::string("\x7F"
                                                 "ELF\x02\x01\x01\x00\x00\x00\n\x90\xFF\xFE",
                                                 14)}) {
        test::WriteFile(texto, outro);
        // Every line of these is refused, so there is nothing to import and the table keeps the
        // old rows.
        EXPECT_EQ(Importa(texto, dados).resultado, ResultadoDaImportacao::NadaAImportar);
        EXPECT_EQ(LeTabela(dados).codigos, antigos);
    }

    // A clean file replaces the whole table.
    test::WriteFile(texto, linha("A", "NOVA") + "\r\n" + linha("B", "OUTRA"));
    const Importacao feita = Importa(texto, dados);
    ASSERT_EQ(feita.resultado, ResultadoDaImportacao::Importado) << feita.motivo;
    EXPECT_EQ(feita.importados, 2);
    EXPECT_TRUE(feita.recusadas.empty());
    // The import replaces the whole table rather than merging, so a code found only in the old
    // table disappears.
    EXPECT_EQ(LeTabela(dados).codigos,
              (std::vector<Codigo>{{"A", "NOVA"}, {"B", "OUTRA"}}));  // VELHO is gone

    // Nothing to load: the table is left as it was.
    test::WriteFile(texto, "\t\r\n\r\n");
    EXPECT_EQ(Importa(texto, dados).resultado, ResultadoDaImportacao::NadaAImportar);
    EXPECT_EQ(LeTabela(dados).codigos.size(), 2u);

    // A write that fails leaves the earlier file whole and no temporary file behind.
    test::WriteFile(texto, linha("C", "TERCEIRA"));
    const std::string antes = test::ReadFile(dados);
    // Makes the write step fail for the Importa call that follows. It is turned off right after
    // that call, before any assertion, so later writes are not affected.
    platform::testing::failWritesAt(platform::testing::WriteStep::Write);
    const Importacao falha = Importa(texto, dados);
    platform::testing::failWritesAt(platform::testing::WriteStep::None);
    EXPECT_EQ(falha.resultado, ResultadoDaImportacao::FalhaAoGravar);
    // The earlier data file must still be there, byte for byte.
    EXPECT_EQ(test::ReadFile(dados), antes);
    int arquivos = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++arquivos;
    // Only the text file and the data file may be left, so a failed import leaves no temporary
    // file in the folder.
    EXPECT_EQ(arquivos, 2);
}

TEST(Pesquisa, DescriptionContainsTheTextInAnyCase) {
    const Codigo restos{"100002004", "Restos a Pagar 2004"};
    const Codigo conv{"A", "CONVÊNIOS ESTADUAIS"};
    EXPECT_TRUE(DescricaoContem(restos, "restos"));
    EXPECT_TRUE(DescricaoContem(restos, "PAGAR 20"));
    // A search of blanks alone matches this description.
    EXPECT_TRUE(DescricaoContem(restos, "   "));
    // Case-insensitive matching covers accented letters too: a lowercase search finds the
    // uppercase description.
    EXPECT_TRUE(DescricaoContem(conv, "convênios"));
    EXPECT_FALSE(DescricaoContem(restos, "'"));
    EXPECT_FALSE(DescricaoContem(restos, "%"));
    // % is matched as a plain character, not as a wildcard, so "Restos%2004" does not match.
    EXPECT_FALSE(DescricaoContem(restos, "Restos%2004"));
}

TEST(Pesquisa, TextRowsInCodeOrderWithTheDatabaseCodesOnce) {
    const auto linhas = LinhasParaTexto(
        {{"3", "C"}, {"1", "A"}}, {{"1", "JÁ ESTÁ"}, {"  9 ", "NOVA"}, {"9", "REPETIDA"}, {"", "VAZIA"}});
    // The result is sorted by code. For code 1 the row from the first list wins. "  9 " is trimmed
    // to "9" and the later "9" is dropped, and the row with an empty code is left out.
    EXPECT_EQ(linhas, (std::vector<Codigo>{{"1", "A"}, {"3", "C"}, {"9", "NOVA"}}));
}

}  // namespace
