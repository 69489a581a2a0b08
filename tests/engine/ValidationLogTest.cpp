// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include "engine/ValidationLog.h"

using namespace simce::engine;

namespace {

Finding finding(int coluna) {
    return {.coluna = coluna, .id = "ID", .erro = "E", .valor = "V", .solucao = "S"};
}

}  // namespace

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
    EXPECT_EQ(log.filesWithFindings(), (std::vector<std::string>{"101 - GESTORES", "106 - CONTAS"}));
    EXPECT_EQ(log.rows().size(), 4u);
    EXPECT_EQ(log.rows()[0].status, "ERRO");
    EXPECT_EQ(log.rows()[0].seq, 4);
    EXPECT_EQ(log.rows()[0].corrigir, "V");
    EXPECT_EQ(log.rows()[0].solucao, "S");
    EXPECT_EQ(log.rows()[0].linha, "L");
    log.reset();
    EXPECT_EQ(log.errorLabel(), "...");
    EXPECT_TRUE(log.rows().empty() && log.filesWithFindings().empty());
}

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

TEST(ValidationLog, KeepsAtMostSixHundredFilesWithFindings) {
    ValidationLog log;
    for (int i = 0; i < 610; ++i)
        log.add("F" + std::to_string(i), finding(0), ValidationLog::Kind::Erro, "");
    EXPECT_EQ(log.filesWithFindings().size(), 600u);
    EXPECT_EQ(log.errorCount(), 610) << "every error counts even when the file list is full";
}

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
    EXPECT_EQ(LogColumnWidth(rows, LogColumn::Seq, "CAMPO"), 50);
}

TEST(ValidationLog, SurvivesTheXmlFile) {
    ValidationLog log;
    log.add("101 - GESTORES",
            {.coluna = 4,
             .id = "CÓDIGO \"X\" <&>",
             .erro = "O CÓDIGO, PRECISA",
             .valor = "CAMPO VAZIO",
             .solucao = "INFORME"},
            ValidationLog::Kind::Erro, "\"101\",\"057\",202600\r\nsecond");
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
