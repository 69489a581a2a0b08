// SPDX-License-Identifier: Proprietary
// The line syntax of the payroll files: splitting, cleaning, and a file read whole with its bad
// lines named by number; and a seeded fuzz run over real-looking lines and their mutations.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "folha/ArquivosFolha.h"
#include "folha/ImportaFolha.h"
#include "folha/LinhaFolha.h"
#include "funcoes/Funcoes.h"

namespace simce::folha {
namespace {

using Itens = std::vector<std::string>;

struct CasoDivisao {
    const char* nome;
    std::string linha;
    Itens itens;
    bool ok = true;
};

TEST(DivideLinha, SplitsAtCommasOnlyWithQuotedItems) {
    const CasoDivisao casos[] = {
        {"simple", R"("951","057",20260101)", {"951", "057", "20260101"}},
        {"comma inside quotes stays", R"("SILVA, JOSE",1)", {"SILVA, JOSE", "1"}},
        {"doubled quote is one quote", R"("DIZ ""OI""",2)", {"DIZ \"OI\"", "2"}},
        {"blank in an unquoted item does not split", "RUA A 10,2", {"RUA A 10", "2"}},
        {"blanks around items are trimmed", "  a ,\tb  , c ", {"a", "b", "c"}},
        {"blanks inside quotes stay", R"(" a b ",x)", {" a b ", "x"}},
        {"two commas give an empty item", "a,,b", {"a", "", "b"}},
        {"trailing comma gives a trailing empty item", "a,b,", {"a", "b", ""}},
        {"trailing comma and blank", "a,b, ", {"a", "b", ""}},
        {"only a comma", ",", {"", ""}},
        {"empty quoted item", R"("",x)", {"", "x"}},
        {"blank after closing quote", R"("a"  ,b)", {"a", "b"}},
        {"quote inside an unquoted item is kept", R"(ab"c,d)", {"ab\"c", "d"}},
        {"unclosed quote", R"("abc,1)", {}, false},
        {"text after the closing quote", R"("abc"def,1)", {}, false},
    };
    for (const CasoDivisao& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const ItensDaLinha r = DivideLinha(caso.linha);
        EXPECT_EQ(r.ok(), caso.ok) << r.erro;
        if (caso.ok) {
            EXPECT_EQ(r.itens, caso.itens);
        }
    }
}

TEST(LimpaItem, RemovesTheFirstCommaOnlyAndTrims) {
    EXPECT_EQ(LimpaItem("SILVA, JOSE"), "SILVA JOSE");
    EXPECT_EQ(LimpaItem("A,B,C"), "AB,C");
    EXPECT_EQ(LimpaItem("  x  "), "x");
    EXPECT_EQ(LimpaItem(" , x"), "x");
    EXPECT_EQ(LimpaItem(""), "");
    EXPECT_TRUE(LinhaEmBranco(" \t\r"));
    EXPECT_FALSE(LinhaEmBranco(" a "));
}

// A line of 954 (14 items) of January 2026 with the given description.
std::string linha954(std::string_view descricao, std::string_view mes = "202601") {
    return "\"954\",\"057\",1001,\"1\"," + std::string(descricao) +
           ",\"1\",\"LEI 045/19\",20190315,20190320,\"112/2019\",20190401,20190405,\"1\"," + std::string(mes);
}

TEST(LeArquivoFolha, ReadsTheRecordsAndNamesEveryRejectedLine) {
    const ArquivoFolha& ir = *ArquivoFolhaDe(954);
    // CR LF and LF, a blank line in the middle and at the end, a Windows-1252 accent, a quoted
    // comma, a line of another month, a short line, a bad municipality, an unclosed quote and a
    // last line without its line break.
    const std::string bytes =
        linha954(
            "\"Subs\xed"
            "dio, de vereador\"") +
        "\r\n" +                                                                      // 1
        "\r\n" +                                                                      // 2 blank
        linha954("\"Abono\"", "202602") + "\n" +                                      // 3 other month
        "\"954\",\"057\",1001\r\n" +                                                  // 4 short
        "\"954\",\"5A\",1001,\"1\",\"X\",\"1\",\"L\",1,1,\"1\",1,1,\"1\",202601\n" +  // 5
        "\"954\",\"057\",\"1001,\"1\"\n" +                                            // 6 unclosed quote
        linha954("\"Vencimento base\"") + ",extra\n" +                                // 7 extra item ignored
        "   \n" +                                                                     // 8 blank
        linha954("Gratificacao");                                                     // 9, no line break
    const ArquivoLido lido = LeArquivoFolha(bytes, ir, 2026, 1);
    EXPECT_EQ(lido.linhasLidas, 7);
    ASSERT_EQ(lido.registros.size(), 3u);
    EXPECT_EQ(lido.linhas, (std::vector<long>{1, 7, 9}));
    EXPECT_EQ(lido.registros[0][4], "Subsídio de vereador");
    EXPECT_EQ(lido.registros[0].size(), 14u);
    EXPECT_EQ(lido.registros[2][4], "Gratificacao");
    ASSERT_EQ(lido.totalRejeicoes, 4);
    EXPECT_EQ(lido.rejeicoes[0].linha, 3);
    EXPECT_NE(lido.rejeicoes[0].motivo.find("202602"), std::string::npos) << lido.rejeicoes[0].motivo;
    EXPECT_EQ(lido.rejeicoes[1].linha, 4);
    EXPECT_NE(lido.rejeicoes[1].motivo.find("3 itens"), std::string::npos) << lido.rejeicoes[1].motivo;
    EXPECT_EQ(lido.rejeicoes[2].linha, 5);
    EXPECT_NE(lido.rejeicoes[2].motivo.find("município"), std::string::npos);
    EXPECT_EQ(lido.rejeicoes[3].linha, 6);
    EXPECT_NE(lido.rejeicoes[3].motivo.find("aspas"), std::string::npos);
}

TEST(LeArquivoFolha, KeepsTheAddressOfTheAgentAsRead) {
    const ArquivoFolha& ap = *ArquivoFolhaDe(951);
    std::string linha = "\"951\",\"057\"";
    for (std::size_t i = 2; i < ap.colunas.size(); ++i) {
        if (ap.colunas[i] == "NOMEAGENTE")
            linha += ",\"SILVA, JOSE\"";
        else if (ap.colunas[i] == "ENDEREAGEN")
            linha += ",\" Rua A, 10, Centro \"";
        else if (ap.colunas[i] == "DTREFEDOCU")
            linha += ",202601";
        else
            linha += ",1";
    }
    const ArquivoLido lido = LeArquivoFolha(linha, ap, 2026, 1);
    ASSERT_EQ(lido.registros.size(), 1u) << (lido.rejeicoes.empty() ? "" : lido.rejeicoes[0].motivo);
    EXPECT_EQ(lido.registros[0][static_cast<std::size_t>(ap.indiceDe("NOMEAGENTE"))], "SILVA JOSE");
    EXPECT_EQ(lido.registros[0][static_cast<std::size_t>(ap.indiceDe("ENDEREAGEN"))], " Rua A, 10, Centro ");
}

TEST(LeArquivoFolha, RejectsAnItemLongerThanItsColumnAndAnotherRecordType) {
    const ArquivoFolha& ir = *ArquivoFolhaDe(954);
    std::vector<int> larguras(ir.colunas.size(), 0);
    larguras[4] = 10;
    const std::string bytes = linha954("\"Uma descricao longa\"") + "\n" + linha954("\"Curta\"") + "\n" +
                              "\"955\"" + linha954("\"Curta\"").substr(5) + "\n";
    const ArquivoLido lido = LeArquivoFolha(bytes, ir, 2026, 1, larguras);
    ASSERT_EQ(lido.totalRejeicoes, 2);
    EXPECT_EQ(lido.rejeicoes[0].linha, 1);
    EXPECT_NE(lido.rejeicoes[0].motivo.find("DEITEMREMU"), std::string::npos) << lido.rejeicoes[0].motivo;
    EXPECT_EQ(lido.rejeicoes[1].linha, 3);
    EXPECT_NE(lido.rejeicoes[1].motivo.find("tipo do registro"), std::string::npos);
    EXPECT_EQ(lido.registros.size(), 1u);
}

TEST(LeArquivoFolha, EmptyFileHasNoRecords) {
    const ArquivoLido lido = LeArquivoFolha("", *ArquivoFolhaDe(958), 2026, 1);
    EXPECT_EQ(lido.linhasLidas, 0);
    EXPECT_TRUE(lido.registros.empty());
    EXPECT_EQ(lido.totalRejeicoes, 0);
}

// ---- seeded fuzz run ----
//
// Real-looking lines of the nine files, cut, joined and mutated (quotes, commas, blanks, CR, bytes
// of Windows-1252 and control bytes). SIMCE_FUZZ_ITERACOES sets the number of inputs (ten million
// outside CI); SIMCE_FUZZ_SEMENTE the seed.

const char* const kCorpus[] = {
    R"("951","057",20260101,"02","01","12345678909","1","1","PORT 0001","1",20190301,"1","LEI 045/19",20190315,20190320,20190401,"000123","1","1","2","231105","02",40,1,"12345678901","2001234567","SSP/CE","123456789012","2","7","F","MARIA DA SILVA","ANA DA SILVA","JOSE DA SILVA","Rua A, 10, Centro","8834111234",19850512,2,202601)",
    R"("952","057",20260101,"02","01","12345678909","1","1","PORT 1","PORT 33","O","1",20260110,20260111,"98765432100","ROSA","RUA B","8899990000",202601)",
    R"("954","057",1001,"1","Subsídio ""especial"", vereador","1","LEI 045/19",20190315,20190320,"112/2019",20190401,20190405,"1",202601)",
    R"("958","057",20260101,"02","01",202601,"AN",20260125,202601,4000.00,350.00,0.00,4000.00,440.00,880.00,11.00,22.00)",
    R"("959","057",20260101,"02","01",202601,"AN",20260125,"12345678909","1","1","PORT 1",1001,2500.00,"1",202601,40)",
    "\"956\",\"057\",20260101,\"02\",\"01\",\"1\",\"1\",\"1\",\"S/N\",1002,\"S/N\",\"1\",20260110,20260111,202601,",
    "\"955\",\"057\",1005,\"1\",\"Gratifica\xe7\xe3o\",,,,,,,,,202601\r",
};

long iteracoes() {
    if (const char* n = std::getenv("SIMCE_FUZZ_ITERACOES")) return std::atol(n);
    return 20000;
}

std::string muta(std::mt19937_64& gerador, std::string linha) {
    static const char kInteressantes[] = {'"',    ',',    ' ',    '\t',   '\r', '\0',
                                          '\x7f', '\xe7', '\x81', '\xff', 'a',  '9'};
    std::uniform_int_distribution<int> quantas(0, 6);
    const int n = quantas(gerador);
    for (int i = 0; i < n; ++i) {
        if (linha.empty()) {
            linha.push_back(kInteressantes[gerador() % sizeof(kInteressantes)]);
            continue;
        }
        const std::size_t pos = gerador() % (linha.size() + 1);
        switch (gerador() % 5) {
            case 0:
                linha.insert(pos, 1, kInteressantes[gerador() % sizeof(kInteressantes)]);
                break;
            case 1:
                if (pos < linha.size()) linha.erase(pos, 1 + gerador() % 8);
                break;
            case 2:
                if (pos < linha.size()) linha[pos] = static_cast<char>(gerador() & 0xff);
                break;
            case 3:
                linha.insert(pos, linha.substr(gerador() % linha.size(), gerador() % 16));
                break;
            default:
                linha.resize(pos);
                break;
        }
    }
    return linha;
}

TEST(FuzzLinhaFolha, NoCrashNoHangAndEveryRejectedLineNamed) {
    std::uint64_t semente = 20260101;
    if (const char* s = std::getenv("SIMCE_FUZZ_SEMENTE")) semente = std::strtoull(s, nullptr, 10);
    std::mt19937_64 gerador(semente);
    const long n = iteracoes();
    const auto inicio = std::chrono::steady_clock::now();
    for (long k = 0; k < n; ++k) {
        // One to three lines, joined by LF or CR LF, sometimes without the last line break.
        std::string bytes;
        const int linhas = 1 + static_cast<int>(gerador() % 3);
        for (int l = 0; l < linhas; ++l) {
            bytes += muta(gerador, kCorpus[gerador() % std::size(kCorpus)]);
            if (l + 1 < linhas || gerador() % 2) bytes += gerador() % 2 ? "\r\n" : "\n";
        }
        (void)DivideLinha(FromWindows1252(bytes));
        const long maiorLinha = static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
        const ArquivoFolha& arquivo = ArquivosFolha()[gerador() % 9];
        const ArquivoLido lido = LeArquivoFolha(bytes, arquivo, 2026, 1);
        ASSERT_EQ(static_cast<long>(lido.registros.size()) + lido.totalRejeicoes, lido.linhasLidas)
            << "semente " << semente;
        long anterior = 0;
        for (const Rejeicao& r : lido.rejeicoes) {
            ASSERT_GT(r.linha, anterior) << "semente " << semente << ", entrada " << k;
            ASSERT_LE(r.linha, maiorLinha);
            ASSERT_FALSE(r.motivo.empty());
            anterior = r.linha;
        }
        for (const auto& registro : lido.registros)
            ASSERT_EQ(registro.size(), arquivo.colunas.size());
    }
    const auto segundos =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - inicio).count();
    std::cout << n << " entradas em " << segundos << " s (semente " << semente << ")\n";
}

}  // namespace
}  // namespace simce::folha
