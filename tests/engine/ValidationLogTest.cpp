// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ValidationLog.h"
#include "platform/Platform.h"
#include "support/Files.h"

using namespace simce::engine;

namespace {

// Every text is fixed and only the column changes; add stores the column as seq and the value as
// corrigir.
Finding finding(int coluna) {
    return {.coluna = coluna, .id = "ID", .erro = "E", .valor = "V", .solucao = "S"};
}

// LogRow is compared field by field; the value lives in corrigir.
bool sameRows(const std::vector<LogRow>& a, const std::vector<LogRow>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const LogRow &x = a[i], &y = b[i];
        if (x.seq != y.seq || x.status != y.status || x.tipo != y.tipo || x.id != y.id || x.erro != y.erro ||
            x.solucao != y.solucao || x.corrigir != y.corrigir || x.linha != y.linha)
            return false;
    }
    return true;
}

// Findings with every text the log file must carry: markup characters, quotes and apostrophes,
// line ends and tabs inside the record line, accents of Windows-1252, texts at and past the field sizes,
// empty texts, a line longer than a block of the table.
struct Logged {
    std::string tipo;
    Finding finding;
    ValidationLog::Kind kind;
    std::string linha;
};
// Each row tests something: a 70-character tipo past the limit of 60, empty texts, column -1, a
// line of 70,000 bytes ending in a multi-byte character, and a line with a literal "&amp;" that
// must not be unescaped when read back.
std::vector<Logged> trickyFindings() {
    // Past the field sizes (60 and 256 characters) in characters, not bytes.
    const char* const kAccents[] = {"ç", "ã", "é", "º"};
    std::string accents;
    // 300 characters taken in turn from four that each take two bytes in UTF-8: 600 bytes, so a
    // cut that counts bytes would keep half as many characters.
    for (int i = 0; i < 300; ++i)
        accents += kAccents[i % 4];
    return {
        {"101 - GESTORES",
         {.coluna = 4,
          .id = "CÓDIGO \"X\" <&>",
          .erro = "O CÓDIGO, PRECISA",
          .valor = "CAMPO VAZIO",
          .solucao = "INFORME 'O' CÓDIGO"},
         ValidationLog::Kind::Erro,
         "\"101\",\"057\",202600\r\nsecond\tthird"},
        {"601 - NOTAS DE EMPENHOS",
         {.coluna = 7,
          .id = "AÇÃO",
          .erro = "ÓRGÃO Nº 1 & 2 < 3 > 0",
          .valor = "'ç'ã\"é\"º",
          .solucao = "AÇÕES DO EXERCÍCIO"},
         ValidationLog::Kind::Advertencia,
         "\"601\",\"JOÃO D'ÁVILA <ME>\",1.234,56"},
        {"601 - NOTAS DE EMPENHOS",
         {.coluna = 0, .id = "", .erro = "", .valor = "", .solucao = ""},
         ValidationLog::Kind::Erro,
         ""},
        {std::string(70, 'T'),
         {.coluna = 12, .id = accents, .erro = accents, .valor = accents, .solucao = accents},
         ValidationLog::Kind::Erro,
         std::string(70000, 'x') + "º"},
        {"612 - LIQUIDAÇÕES",
         {.coluna = -1, .id = "ID", .erro = "E", .valor = "V", .solucao = "S"},
         ValidationLog::Kind::Erro,
         "\"612\",\"&amp;\""},
    };
}

}  // namespace

// With no error the label is "..."; one error is written in the singular and more in the plural.
// Warnings are stored with status ADVERTENCIA but not counted, so the three errors here give 3
// while there are 4 rows.
TEST(ValidationLog, CountsErrorsAndNotWarnings) {
    ValidationLog log;
    EXPECT_EQ(log.errorLabel(), "...");
    log.add("101 - GESTORES", finding(4), ValidationLog::Kind::Erro, "L");
    EXPECT_EQ(log.errorLabel(), "1 Erro Encontrado.");
    const LogRow& warning = log.add("101 - GESTORES", finding(5), ValidationLog::Kind::Advertencia, "L");
    EXPECT_EQ(warning.status, "ADVERTENCIA");
    EXPECT_EQ(log.errorCount(), 1);
    log.add("101 - GESTORES", finding(6), ValidationLog::Kind::Erro, "L");
    log.add("106 - CONTAS", finding(5), ValidationLog::Kind::Erro, "L");
    EXPECT_EQ(log.errorLabel(), "3 Erros Encontrados.");
    // Files are listed once each, in the order first seen, though "101 - GESTORES" has three
    // findings.
    EXPECT_EQ(log.filesWithFindings(), (std::vector<std::string>{"101 - GESTORES", "106 - CONTAS"}));
    EXPECT_EQ(log.rows().size(), 4u);
    EXPECT_EQ(log.rows()[0].status, "ERRO");
    EXPECT_EQ(log.rows()[0].seq, 4);
    EXPECT_EQ(log.rows()[0].corrigir, "V");
    EXPECT_EQ(log.rows()[0].solucao, "S");
    EXPECT_EQ(log.rows()[0].linha, "L");
    // reset clears the rows, the file list and the count.
    log.reset();
    EXPECT_EQ(log.errorLabel(), "...");
    EXPECT_TRUE(log.rows().empty() && log.filesWithFindings().empty());
}

// Cuts are counted in characters: tipo and id keep 60, and erro, solucao and corrigir keep 256.
// With two-byte "Ç", id keeps 60 characters, or 120 bytes. The record line is never cut, so all
// 2000 characters stay.
TEST(ValidationLog, CutsTextsToTheFieldSizesAndKeepsTheLineWhole) {
    ValidationLog log;
    std::string longText;
    for (int i = 0; i < 300; ++i)
        longText += "Ç";
    const std::string line(2000, 'x');
    const LogRow& row =
        log.add(std::string(70, 'T'),
                {.coluna = 1, .id = longText, .erro = longText, .valor = longText, .solucao = longText},
                ValidationLog::Kind::Erro, line);
    EXPECT_EQ(row.tipo, std::string(60, 'T'));
    std::string sixty, twoFiftySix;
    for (int i = 0; i < 60; ++i)
        sixty += "Ç";
    for (int i = 0; i < 256; ++i)
        twoFiftySix += "Ç";
    EXPECT_EQ(row.id, sixty);
    EXPECT_EQ(row.erro, twoFiftySix);
    EXPECT_EQ(row.solucao, twoFiftySix);
    EXPECT_EQ(row.corrigir, twoFiftySix);
    EXPECT_EQ(row.linha, line);
}

// 610 distinct files: the list stops at 600, and the count still reaches 610.
TEST(ValidationLog, KeepsAtMostSixHundredFilesWithFindings) {
    ValidationLog log;
    for (int i = 0; i < 610; ++i)
        log.add("F" + std::to_string(i), finding(0), ValidationLog::Kind::Erro, "");
    EXPECT_EQ(log.filesWithFindings().size(), 600u);
    EXPECT_EQ(log.errorCount(), 610) << "every error counts even when the file list is full";
}

// The minimum is 5 characters that are not spaces, counted as characters. "AB CD" has 4 and is
// logged, while " A B C D E " has 5 and is not; "JOÃO" is 4 characters in 5 bytes and is logged.
// An empty or blank value gets the bare message, and any other value is quoted after it with a
// trailing space.
TEST(ValidationLog, VerificaTamanho) {
    struct Case {
        const char* value;
        bool logged;
        const char* corrigir;
    };
    const Case cases[] = {
        {"ABCDE", false, ""},
        {"AB CD", true, "CAMPO COM TAMANHO INVÁLIDO. VALOR DO CAMPO: \"AB CD\" "},
        {"", true, "CAMPO COM TAMANHO INVÁLIDO"},
        {"     ", true, "CAMPO COM TAMANHO INVÁLIDO"},
        {"JOÃO", true, "CAMPO COM TAMANHO INVÁLIDO. VALOR DO CAMPO: \"JOÃO\" "},
        {"JOÃOS", false, ""},
        {" A B C D E ", false, ""},
    };
    for (const Case& c : cases) {
        auto f = VerificaTamanho(13, "NOME DO GESTOR", c.value, "SOL");
        EXPECT_EQ(f.has_value(), c.logged) << c.value;
        if (!f) continue;
        EXPECT_EQ(f->coluna, 13);
        EXPECT_EQ(f->id, "NOME DO GESTOR");
        EXPECT_EQ(f->erro, "CONTEÚDO DO CAMPO ESTA MENOR QUE O TAMANHO MÍNIMO (5 CARACTER).");
        EXPECT_EQ(f->valor, c.corrigir);
        EXPECT_EQ(f->solucao, "SOL");
    }
}

TEST(ValidationLog, FiltersSortsAndSizesColumns) {
    ValidationLog log;
    log.add("101 - GESTORES", {.coluna = 13, .id = "B", .erro = "", .valor = "", .solucao = ""},
            ValidationLog::Kind::Erro, "");
    log.add("107 - CONTAS", {.coluna = 8, .id = "A", .erro = "", .valor = "", .solucao = ""},
            ValidationLog::Kind::Advertencia, "");
    log.add("107 - CONTAS", {.coluna = 2, .id = "C", .erro = "", .valor = "", .solucao = ""},
            ValidationLog::Kind::Erro, "");
    const auto& rows = log.rows();
    EXPECT_EQ(FilterLog(rows, StatusFilter::Erros, "TODOS"), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(FilterLog(rows, StatusFilter::Advertencias, "TODOS"), (std::vector<std::size_t>{1}));
    EXPECT_EQ(FilterLog(rows, StatusFilter::Todos, "107 - CONTAS"), (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(FilterLog(rows, StatusFilter::Erros, "107 - CONTAS"), (std::vector<std::size_t>{2}));
    EXPECT_EQ(FilterLog(rows, StatusFilter::Vazio, ""), (std::vector<std::size_t>{0, 1, 2}));

    // SortLog reorders the indexes in place. By id, ascending: A, B, C is rows 1, 0, 2. By seq
    // (13, 8, 2), ascending: rows 2, 1, 0. By tipo, starting from {2,1,0}: row 0 ("101") comes
    // first, and rows 2 and 1 share "107" and keep their order.
    std::vector<std::size_t> idx{0, 1, 2};
    SortLog(rows, idx, LogColumn::Id, true);
    EXPECT_EQ(idx, (std::vector<std::size_t>{1, 0, 2}));
    SortLog(rows, idx, LogColumn::Id, false);
    EXPECT_EQ(idx, (std::vector<std::size_t>{2, 0, 1}));
    SortLog(rows, idx, LogColumn::Seq, true);
    EXPECT_EQ(idx, (std::vector<std::size_t>{2, 1, 0}));
    SortLog(rows, idx, LogColumn::Tipo, true);  // stable: equal types keep their order
    EXPECT_EQ(idx, (std::vector<std::size_t>{0, 2, 1}));

    // The longest, "101 - GESTORES", has 14 characters: 112 pixels; a longer title wins with 10 each.
    EXPECT_EQ(LogColumnWidth(rows, LogColumn::Tipo, "TIPO"), 112);
    // The longest seq, "13", needs 2 × 8 = 16 pixels, below the 5 × 10 = 50 that the title needs.
    EXPECT_EQ(LogColumnWidth(rows, LogColumn::Seq, "CAMPO"), 50);
}

// The round trip through the XML text and fromDataPacket must keep quotes, markup characters,
// accents and the CR LF inside the line.
TEST(ValidationLog, SurvivesTheXmlFile) {
    ValidationLog log;
    log.add("101 - GESTORES",
            {.coluna = 4,
             .id = "CÓDIGO \"X\" <&>",
             .erro = "O CÓDIGO, PRECISA",
             .valor = "CAMPO VAZIO",
             .solucao = "INFORME"},
            ValidationLog::Kind::Erro, "\"101\",\"057\",202600\r\nsecond");
    // fromXml gives a value that tests false when the text does not parse, which is why the test
    // stops there on failure.
    auto packet = simce::datapacket::DataPacket::fromXml(log.toDataPacket().toXml());
    ASSERT_TRUE(packet);
    auto rows = ValidationLog::fromDataPacket(*packet);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].seq, 4);
    EXPECT_EQ(rows[0].status, "ERRO");
    EXPECT_EQ(rows[0].id, "CÓDIGO \"X\" <&>");
    EXPECT_EQ(rows[0].erro, "O CÓDIGO, PRECISA");
    EXPECT_EQ(rows[0].linha, "\"101\",\"057\",202600\r\nsecond");
}

// Each of the three rounds adds the same five findings, so there are 15 rows, and every row must
// read back as add returned it.
TEST(ValidationLog, KeepsEveryTextOfEveryFindingAsLogged) {
    ValidationLog log;
    std::vector<LogRow> expected;
    for (int round = 0; round < 3; ++round)  // the same texts again: kept once, read back every time
        for (const Logged& f : trickyFindings())
            expected.push_back(log.add(f.tipo, f.finding, f.kind, f.linha));
    EXPECT_EQ(log.size(), expected.size());
    EXPECT_TRUE(sameRows(log.rows(), expected));
    ASSERT_EQ(log.table().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The table's view of each row must show the same line, file and column as the stored row.
        const LogRowView v = log.table()[i];
        EXPECT_EQ(v.linha, expected[i].linha);
        EXPECT_EQ(v.tipo, expected[i].tipo);
        EXPECT_EQ(v.seq, expected[i].seq);
    }
    // Copying view by view into a new LogTable must rebuild the same rows.
    LogTable copy;
    for (LogRowView r : log.table())
        copy.push_back(r);
    EXPECT_TRUE(sameRows(copy.toRows(), expected));
    log.reset();
    EXPECT_EQ(log.table().size(), 0u);
    // After reset the table holds no bytes at all, not just no rows.
    EXPECT_EQ(log.table().bytesHeld(), 0u);
}

// The limit: the bytes held must stay at or below 1.5 times the text logged, and above a third of
// it.
TEST(ValidationLog, FiftyThousandFindingsHoldAtMostOneAndAHalfTimesTheirText) {
    // A month whose settlements carry one finding each, some two on the same record: the file, the
    // field and its messages repeat, the value found and the record line differ from record to record.
    ValidationLog log;
    std::size_t text = 0;
    const int fields[] = {5, 9, 14};
    // i counts findings and record counts records; the inner loop checks i too, so the run stops
    // at exactly 50,000 even in the middle of a record.
    for (int i = 0, record = 0; i < 50000; ++record) {
        const std::string linha = "\"612\",\"057\",\"202612\",\"" + std::to_string(100000 + record) +
                                  "\",\"20261215\",\"LIQUIDAÇÃO DA NOTA DE EMPENHO " +
                                  std::to_string(record) +
                                  " DO FORNECEDOR DE MATERIAL DE EXPEDIENTE E LIMPEZA\",\"" +
                                  std::to_string(record * 37 % 99991) + ",00\",\"00000000000191\"";
        // Every fifth record (record % 5 == 0) gets two findings, on different fields through
        // (record + k) % 3.
        for (int k = 0; k < (record % 5 == 0 ? 2 : 1) && i < 50000; ++k, ++i) {
            const int field = fields[(record + k) % 3];
            const Finding f{
                .coluna = field,
                .id = "CAMPO " + std::to_string(field) + " DA LIQUIDAÇÃO",
                .erro = "O VALOR DA LIQUIDAÇÃO É MAIOR QUE O SALDO DO EMPENHO",
                .valor = record % 3 == 0 ? std::string("CAMPO VAZIO") : std::to_string(record * 7) + ",00",
                .solucao = "CORRIJA A LIQUIDAÇÃO NA CONTABILIDADE, EM EMPENHOS > LIQUIDAÇÕES",
            };
            const LogRow& row = log.add("612 - LIQUIDAÇÕES DE EMPENHOS", f, ValidationLog::Kind::Erro, linha);
            // The text is counted from the row as stored, after any cut, across all seven strings.
            text += row.status.size() + row.tipo.size() + row.id.size() + row.erro.size() +
                    row.solucao.size() + row.corrigir.size() + row.linha.size();
        }
    }
    ASSERT_EQ(log.size(), 50000u);
    const std::size_t held = log.bytesHeld();
    EXPECT_LE(held, text * 3 / 2) << held / 50000 << " bytes per finding for " << text / 50000
                                  << " bytes of text";
    // The figure counts the lines themselves: it cannot be below the distinct lines' bytes.
    EXPECT_GT(held, text / 3) << held / 50000 << " bytes per finding";
}

// save streams the file, and its bytes must equal toDataPacket().toXml() exactly; the file read
// back through DataPacket::load must give the logged rows, with or without findings.
TEST(ValidationLog, TheStreamedFileReadsBackAsTheFindingsAndIsTheDocumentsBytes) {
    struct Case {
        const char* name;
        std::vector<Logged> findings;
    };
    const Case cases[] = {
        {"no findings", {}},
        {"markup, quotes, apostrophes, line ends and accents", trickyFindings()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValidationLog log;
        std::vector<LogRow> expected;
        for (const Logged& f : c.findings)
            expected.push_back(log.add(f.tipo, f.finding, f.kind, f.linha));
        simce::test::TempDir dir;
        const std::filesystem::path file = dir / "LOG_ERROS.XML";
        // save reports success through ok(); the file is read only after it succeeds.
        ASSERT_TRUE(log.save(file).ok());
        // The bytes of the document writer, and back through the reader the reports use.
        const std::string written = simce::test::ReadFile(file), document = log.toDataPacket().toXml();
        EXPECT_TRUE(written == document) << simce::test::FirstDifference(written, document);
        const auto packet = simce::datapacket::DataPacket::load(file);
        ASSERT_TRUE(packet);
        EXPECT_TRUE(sameRows(ValidationLog::fromDataPacket(*packet), expected));
        // The directory must hold only the log file once save returns.
        EXPECT_EQ(simce::test::EntriesIn(dir.path()), 1) << "a temporary file was left behind";
    }
}

// The expected bytes: in attributes, < and & are escaped while > is not, " becomes &quot;, the
// apostrophe stays, CR, LF and tab become &#13;, &#10; and &#09;, and "ç" stays UTF-8. SEQ holds
// the column, 4, and the FIELD widths are 11, 60, 60 and 256 for the three message fields.
TEST(ValidationLog, TheStreamedFileHasTheBytesWrittenByHand) {
    ValidationLog log;
    log.add("101 - GESTORES",
            {.coluna = 4, .id = "NOME", .erro = "<&>", .valor = "D'ÁVILA \"Nº\"", .solucao = "ç"},
            ValidationLog::Kind::Advertencia, "a\r\nb\tc");
    simce::test::TempDir dir;
    ASSERT_TRUE(log.save(dir / "LOG_ERROS.XML").ok());
    EXPECT_EQ(
        simce::test::ReadFile(dir / "LOG_ERROS.XML"),
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><DATAPACKET Version="2.0"><METADATA><FIELDS>)"
        R"(<FIELD attrname="SEQ" fieldtype="i4"/><FIELD attrname="STATUS" fieldtype="string" WIDTH="11"/>)"
        R"(<FIELD attrname="TIPO" fieldtype="string" WIDTH="60"/><FIELD attrname="ID" fieldtype="string" WIDTH="60"/>)"
        R"(<FIELD attrname="ERRO" fieldtype="string" WIDTH="256"/><FIELD attrname="SOLUCAO" fieldtype="string" WIDTH="256"/>)"
        R"(<FIELD attrname="CORRIGIR" fieldtype="string" WIDTH="256"/>)"
        R"(<FIELD attrname="LINHA" fieldtype="bin.hex" SUBTYPE="Text" WIDTH="1"/></FIELDS><PARAMS/></METADATA>)"
        R"(<ROWDATA><ROW SEQ="4" STATUS="ADVERTENCIA" TIPO="101 - GESTORES" ID="NOME" ERRO="&lt;&amp;>" SOLUCAO="ç")"
        R"( CORRIGIR="D'ÁVILA &quot;Nº&quot;" LINHA="a&#13;&#10;b&#09;c"/></ROWDATA></DATAPACKET>)");
}
