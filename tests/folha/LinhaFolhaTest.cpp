// SPDX-License-Identifier: Proprietary
// The line syntax of the payroll files: line ends, splitting (with its item limit), cleaning, and a
// file read whole with its bad lines named by number; and a seeded fuzz run over real-looking lines
// and their mutations.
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

// One splitting case: the line, the items it must give, and whether DivideLinha must accept it;
// for a refused line `itens` stays empty and is never compared.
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
        // A line break is never part of an item: it would cut the record in two when written back.
        {"stray CR inside an unquoted item", "951,40\r959,x", {}, false},
        {"stray LF inside an unquoted item", "951,40\n959,x", {}, false},
        {"CR between quotes", "951,\"RUA A\rCENTRO\",x", {}, false},
        {"CR among the blanks around an item is a blank", "951, \r40 \r,x", {"951", "40", "x"}},
    };
    // SCOPED_TRACE puts the case's name on any failure inside the loop, so a broken case is named
    // without counting entries.
    for (const CasoDivisao& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const ItensDaLinha r = DivideLinha(caso.linha);
        EXPECT_EQ(r.ok(), caso.ok) << r.erro;
        // Items are compared only for lines that must split; a refused line only has to say it was
        // refused, with `erro` printed to explain a mismatch.
        if (caso.ok) {
            EXPECT_EQ(r.itens, caso.itens);
        }
    }
}

// With a limit given, DivideLinha stops collecting once the line passes it, so the item vector
// never grows past the limit, even for a line of 2^20 commas, which would otherwise give 1,048,577
// empty items.
TEST(DivideLinha, StopsAtTheItemLimitWhateverTheLineLength) {
    struct Caso {
        const char* nome;
        std::string linha;
        std::size_t limite;
        bool ok;
    };
    // "a,b,c," has four items, the last empty, so a limit of 3 refuses it; in "\"a,b,c,d\",e" the
    // commas between quotes do not split, so the line has two items and passes a limit of 2.
    const Caso casos[] = {
        {"as many items as allowed", "a,b,c", 3, true},
        {"trailing comma is one item more", "a,b,c,", 3, false},
        {"one item more", "a,b,c,d", 3, false},
        {"a megabyte of commas", std::string(1u << 20, ','), 25, false},
        {"quoted commas do not count", "\"a,b,c,d\",e", 2, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const ItensDaLinha r = DivideLinha(caso.linha, caso.limite);
        EXPECT_EQ(r.ok(), caso.ok) << r.erro;
        // In these cases the only possible failure is the limit, so `excedeLimite` must be set
        // exactly when the line is refused.
        EXPECT_EQ(r.excedeLimite, !caso.ok);
        // This bound holds for refused lines too, which shows the splitting stopped at the limit
        // instead of collecting everything first.
        EXPECT_LE(r.itens.size(), caso.limite);
        if (!caso.ok) {
            // The message carries the limit itself, e.g. "mais de 3 itens" for the first three
            // cases and "mais de 25 itens" for the megabyte of commas.
            EXPECT_NE(r.erro.find("mais de " + std::to_string(caso.limite) + " itens"), std::string::npos)
                << r.erro;
        }
    }
}

// Lines end at CR LF, LF or a lone CR, mixed in any way; blank lines are skipped and counted.
TEST(LinhasDoArquivo, EndAtCrLfLfOrALoneCr) {
    // The file's bytes, the lines expected without their ends, and the line number each is given.
    struct Caso {
        const char* nome;
        std::string bytes;
        std::vector<std::string> linhas;
        std::vector<long> numeros;
    };
    const Caso casos[] = {
        {"CR LF", "a\r\nb\r\nc\r\n", {"a", "b", "c"}, {1, 2, 3}},
        {"LF", "a\nb\nc\n", {"a", "b", "c"}, {1, 2, 3}},
        {"CR alone", "a\rb\rc\r", {"a", "b", "c"}, {1, 2, 3}},
        {"CR alone, last line without its end", "a\rb\rc", {"a", "b", "c"}, {1, 2, 3}},
        {"mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}, {1, 2, 3, 4}},
        {"blank lines of each kind", "a\r\r\n\nb\r\r", {"a", "", "", "b", ""}, {1, 2, 3, 4, 5}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}, {1, 2, 3}},
        {"nothing", "", {}, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // `proxima` hands each line as a view without its end and the line's number, and returns
        // false once the bytes are exhausted.
        LinhasDoArquivo linhas(caso.bytes);
        std::string_view linha;
        long numero = 0;
        std::vector<std::string> lidas;
        std::vector<long> numeros;
        while (linhas.proxima(linha, numero)) {
            // `inicio()` must be the offset of the line just returned within the bytes, so the
            // same number of bytes at that offset equals the view.
            EXPECT_EQ(caso.bytes.substr(linhas.inicio(), linha.size()), linha);
            lidas.emplace_back(linha);
            numeros.push_back(numero);
        }
        EXPECT_EQ(lidas, caso.linhas);
        EXPECT_EQ(numeros, caso.numeros);
    }
}

// The first comma goes before trimming: " , x" becomes "  x" and then "x"; in "A,B,C" only the
// first comma is dropped, giving "AB,C".
TEST(LimpaItem, RemovesTheFirstCommaOnlyAndTrims) {
    EXPECT_EQ(LimpaItem("SILVA, JOSE"), "SILVA JOSE");
    EXPECT_EQ(LimpaItem("A,B,C"), "AB,C");
    EXPECT_EQ(LimpaItem("  x  "), "x");
    EXPECT_EQ(LimpaItem(" , x"), "x");
    EXPECT_EQ(LimpaItem(""), "");
    // Space, tab and CR all count as blank for LinhaEmBranco.
    EXPECT_TRUE(LinhaEmBranco(" \t\r"));
    EXPECT_FALSE(LinhaEmBranco(" a "));
}

// The file line number of each record kept, in order, so a test can see which lines became
// records.
std::vector<long> numeros(const ArquivoLido& lido) {
    std::vector<long> out;
    for (const LinhaDoRegistro& l : lido.linhas)
        out.push_back(l.numero);
    return out;
}

// A line of 954 (14 items) of January 2026 with the given description.
std::string linha954(std::string_view descricao, std::string_view mes = "202601") {
    // Fourteen items: the description, passed with its own quotes or without them, is the fifth
    // (index 4) and the month the last.
    return "\"954\",\"057\",1001,\"1\"," + std::string(descricao) +
           ",\"1\",\"LEI 045/19\",20190315,20190320,\"112/2019\",20190401,20190405,\"1\"," + std::string(mes);
}

// The accented byte is closed off in its own literal because a hex escape swallows every hex digit
// that follows it, so "\xed" "dio" keeps the 'd' as a letter.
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
    // Nine lines, two of them blank (2 and 8); the seven others split into three records and four
    // rejections, so blank lines count in neither.
    EXPECT_EQ(lido.linhasLidas, 7);
    ASSERT_EQ(lido.registros(), 3u);
    EXPECT_EQ(numeros(lido), (std::vector<long>{1, 7, 9}));
    // The Windows-1252 byte comes out as "í", and cleaning took the first comma out of the
    // description.
    EXPECT_EQ(lido.registro(0)[4], "Subsídio de vereador");
    EXPECT_EQ(lido.registro(0).size(), 14u);
    EXPECT_EQ(lido.registro(2)[4], "Gratificacao");
    EXPECT_EQ(lido.municipios, (std::vector<std::int64_t>{57}));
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

// The same three records of 958 in every line-end style a payroll program writes: each is a record
// of its own (a file of lone CRs was once read as one line holding every sheet).
TEST(LeArquivoFolha, ReadsEveryLineEndStyle) {
    const ArquivoFolha& fp = *ArquivoFolhaDe(958);
    const std::string folha[] = {
        "958,057,20260101,02,01,202601,AN,20260125,202601,1000.00,0,0,0,0,0,0,40",
        "958,057,20260101,02,01,202601,PN,20260125,202601,500.50,0,0,0,0,0,0,40",
        "958,057,20260101,02,01,202601,IN,20260125,202601,250.25,0,0,0,0,0,0,40",
    };
    struct Caso {
        const char* nome;
        std::string fim;     // after each line
        std::string ultimo;  // after the last one
    };
    const Caso casos[] = {
        {"CR LF", "\r\n", "\r\n"},
        {"LF", "\n", "\n"},
        {"CR alone", "\r", "\r"},
        {"CR alone, no end", "\r", ""},
        {"CR alone, blank lines", "\r\r", "\r\r"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case puts `fim` after the first two lines and `ultimo` after the third; with "\r\r"
        // every record is followed by an empty line.
        const std::string bytes = folha[0] + caso.fim + folha[1] + caso.fim + folha[2] + caso.ultimo;
        const ArquivoLido lido = LeArquivoFolha(bytes, fp, 2026, 1);
        EXPECT_EQ(lido.totalRejeicoes, 0) << (lido.rejeicoes.empty() ? "" : lido.rejeicoes[0].motivo);
        ASSERT_EQ(lido.registros(), 3u);
        // Blank lines, including the trailing one of the last case, never add to `linhasLidas`.
        EXPECT_EQ(lido.linhasLidas, 3);
        EXPECT_EQ(lido.registro(0)[6], "AN");
        EXPECT_EQ(lido.registro(1)[9], "500.50");
        // Index 16 is the seventeenth item, the last of the 17 a 958 record has.
        EXPECT_EQ(lido.registro(2)[16], "40");
        const long passo = caso.fim == "\r\r" ? 2 : 1;
        EXPECT_EQ(numeros(lido), (std::vector<long>{1, 1 + passo, 1 + 2 * passo}));
    }
}

TEST(LeArquivoFolha, RefusesALineWithFarMoreItemsThanItsRecord) {
    const ArquivoFolha& fp = *ArquivoFolhaDe(958);
    const std::string boa = "958,057,20260101,02,01,202601,AN,20260125,202601,1000.00,0,0,0,0,0,0,40";
    // A few items beyond the last column are ignored, as the payroll programs sometimes add them.
    const std::string extras = boa + std::string(kItensAlemDasColunas, ',');
    const std::string demais = boa + std::string(kItensAlemDasColunas + 1, ',');
    const ArquivoLido lido =
        LeArquivoFolha(extras + "\n" + demais + "\n" + std::string(100000, ',') + "\n", fp, 2026, 1);
    EXPECT_EQ(lido.registros(), 1u);
    ASSERT_EQ(lido.totalRejeicoes, 2);
    EXPECT_EQ(lido.rejeicoes[0].linha, 2);
    EXPECT_EQ(lido.rejeicoes[1].linha, 3);
    EXPECT_NE(lido.rejeicoes[1].motivo.find("a linha tem mais de 25 itens; o registro 958 tem 17"),
              std::string::npos)
        << lido.rejeicoes[1].motivo;
}

TEST(LeArquivoFolha, KeepsTheAddressOfTheAgentAsRead) {
    const ArquivoFolha& ap = *ArquivoFolhaDe(951);
    // Items are built by column name, so the test holds whatever the 951 column order is; the
    // first two items are the type and the municipality.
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
    ASSERT_EQ(lido.registros(), 1u) << (lido.rejeicoes.empty() ? "" : lido.rejeicoes[0].motivo);
    // The name is cleaned (first comma removed), while the address keeps its commas and its blanks
    // inside the quotes exactly as read.
    EXPECT_EQ(lido.registro(0)[static_cast<std::size_t>(ap.indiceDe("NOMEAGENTE"))], "SILVA JOSE");
    EXPECT_EQ(lido.registro(0)[static_cast<std::size_t>(ap.indiceDe("ENDEREAGEN"))], " Rua A, 10, Centro ");
}

TEST(LeArquivoFolha, RejectsAnItemLongerThanItsColumnAndAnotherRecordType) {
    const ArquivoFolha& ir = *ArquivoFolhaDe(954);
    // Widths for every column, zero everywhere except index 4, the description (DEITEMREMU), which
    // gets 10.
    std::vector<int> larguras(ir.colunas.size(), 0);
    larguras[4] = 10;
    // "Uma descricao longa" has 19 characters, more than 10, and "Curta" has 5; on the third line
    // `substr(5)` drops the five characters "\"954\"", so only the record type differs.
    const std::string bytes = linha954("\"Uma descricao longa\"") + "\n" + linha954("\"Curta\"") + "\n" +
                              "\"955\"" + linha954("\"Curta\"").substr(5) + "\n";
    const ArquivoLido lido = LeArquivoFolha(bytes, ir, 2026, 1, larguras);
    ASSERT_EQ(lido.totalRejeicoes, 2);
    EXPECT_EQ(lido.rejeicoes[0].linha, 1);
    EXPECT_NE(lido.rejeicoes[0].motivo.find("DEITEMREMU"), std::string::npos) << lido.rejeicoes[0].motivo;
    EXPECT_EQ(lido.rejeicoes[1].linha, 3);
    EXPECT_NE(lido.rejeicoes[1].motivo.find("tipo do registro"), std::string::npos);
    EXPECT_EQ(lido.registros(), 1u);
}

// Empty bytes give no line at all, so there is nothing to count, keep or reject.
TEST(LeArquivoFolha, EmptyFileHasNoRecords) {
    const ArquivoLido lido = LeArquivoFolha("", *ArquivoFolhaDe(958), 2026, 1);
    EXPECT_EQ(lido.linhasLidas, 0);
    EXPECT_EQ(lido.registros(), 0u);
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

// `atol` turns a value that is not a number into 0, which runs no inputs; without the variable the
// run has 20000.
long iteracoes() {
    if (const char* n = std::getenv("SIMCE_FUZZ_ITERACOES")) return std::atol(n);
    return 20000;
}

// Applies zero to six random edits; `pos` may equal the length, so an insertion can land at the
// end, and erasing or overwriting is skipped there.
std::string muta(std::mt19937_64& gerador, std::string linha) {
    // A plain char array with no terminating zero, so `sizeof` is its twelve entries, '\0' among
    // them.
    static const char kInteressantes[] = {'"',    ',',    ' ',    '\t',   '\r', '\0',
                                          '\x7f', '\xe7', '\x81', '\xff', 'a',  '9'};
    std::uniform_int_distribution<int> quantas(0, 6);
    const int n = quantas(gerador);
    for (int i = 0; i < n; ++i) {
        // An empty line gets one byte instead of an edit, since case 3 takes a start modulo the
        // length.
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
                // Copies up to 15 bytes from a random start back into the line; `substr` cuts a
                // copy that would run past the end.
                linha.insert(pos, linha.substr(gerador() % linha.size(), gerador() % 16));
                break;
            default:
                // The default cuts the line at `pos`, losing everything after it.
                linha.resize(pos);
                break;
        }
    }
    return linha;
}

TEST(FuzzLinhaFolha, NoCrashNoHangAndEveryRejectedLineNamed) {
    std::uint64_t semente = 20260101;
    // The seed goes into every failure message, so the same inputs can be replayed by setting
    // SIMCE_FUZZ_SEMENTE.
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
            // Every line but the last is always ended; the last gets LF or CR LF only half of the
            // time.
            if (l + 1 < linhas || gerador() % 2) bytes += gerador() % 2 ? "\r\n" : "\n";
        }
        (void)DivideLinha(FromWindows1252(bytes));
        // Every CR and every LF may end a line.
        const long maiorLinha = static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n') +
                                                  std::count(bytes.begin(), bytes.end(), '\r')) +
                                1;
        // Each input is read as one of the nine files chosen at random, so most inputs carry the
        // wrong record type for their file.
        const ArquivoFolha& arquivo = ArquivosFolha()[gerador() % 9];
        const ArquivoLido lido = LeArquivoFolha(bytes, arquivo, 2026, 1);
        // Every non-blank line ends as exactly one record or one rejection.
        ASSERT_EQ(static_cast<long>(lido.registros()) + lido.totalRejeicoes, lido.linhasLidas)
            << "semente " << semente;
        long anterior = 0;
        for (const Rejeicao& r : lido.rejeicoes) {
            // Rejections come in line order with no number repeated, each no higher than the count
            // of CR and LF plus one and each with a reason; CR LF is counted twice there, which
            // only loosens the bound.
            ASSERT_GT(r.linha, anterior) << "semente " << semente << ", entrada " << k;
            ASSERT_LE(r.linha, maiorLinha);
            ASSERT_FALSE(r.motivo.empty());
            anterior = r.linha;
        }
        for (std::size_t r = 0; r < lido.registros(); ++r) {
            const std::vector<std::string> registro = lido.registro(r);
            // However many items a line had, a kept record has exactly one per column.
            ASSERT_EQ(registro.size(), arquivo.colunas.size());
            for (const std::string& item : registro)
                ASSERT_EQ(item.find_first_of("\r\n"), std::string::npos) << "semente " << semente;
        }
    }
    // Elapsed time is printed with the seed, to size the long runs set by SIMCE_FUZZ_ITERACOES.
    const auto segundos =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - inicio).count();
    std::cout << n << " entradas em " << segundos << " s (semente " << semente << ")\n";
}

}  // namespace
}  // namespace simce::folha
