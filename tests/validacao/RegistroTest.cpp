// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include <tuple>

#include "validacao/Registro.h"

using namespace simce::validacao;

namespace {

// The reference period every record here is checked against. Dates and months outside it are
// reported under Verificacao::Completa.
const Periodo kFevereiro{2026, 2};

// A 605 record (cheque of a payment note) of February 2026, with one field replaced.
std::string linha605(int campo = 0, const std::string& valor = {}) {
    // Seventeen fields, the count FieldCountsOfTheTables states for 605. Quoted fields are codes
    // and texts, unquoted ones are numbers, months, dates and the amount.
    std::vector<std::string> f = {
        "\"605\"",      "\"057\"", "202600",       "\"01\"",   "\"01\"",     "20260203",
        "\"00000041\"", "\"001\"", "\"00009301\"", "\"0001\"", "\"012345\"", "\"0000123456\"",
        "\"00009301\"", "202602",  "20260205",     "500.00",   "2"};
    // campo is numbered from 1, as the problems report it. 0 leaves every field as it is.
    if (campo > 0) f[static_cast<std::size_t>(campo - 1)] = valor;
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i)
        out += (i ? "," : "") + f[i];
    return out;
}

}  // namespace

TEST(Registro, AGoodRecordHasNoProblem) {
    EXPECT_TRUE(ConfereRegistro(*EsquemaDe("605"), linha605(), kFevereiro, Verificacao::Completa).empty());
}

TEST(Registro, EachBrokenFieldIsNamedWithWhatWasFoundAndExpected) {
    struct Caso {
        int campo;
        std::string valor;
        std::string mensagem;
    };
    // Each case breaks exactly one field and expects exactly one problem with this message. An
    // empty message means the record must stay valid.
    const Caso casos[] = {
        {7, "\"0000041\"", "CÓDIGO COM 7 CARACTERES EM VEZ DE 8"},
        {7, "00000041", "O CAMPO DEVE ESTAR ENTRE ASPAS"},
        {3, "\"202600\"", "O CAMPO NÃO DEVE ESTAR ENTRE ASPAS"},
        {3, "202500", "DIFERENTE DO EXERCÍCIO DO ARQUIVO"},
        {14, "202613", "MÊS INVÁLIDO"},
        {15, "20260230", "DATA INVÁLIDA"},
        {15, "20260301", "DATA FORA DO MÊS DE REFERÊNCIA"},
        {15, "0", "DATA FORA DO MÊS DE REFERÊNCIA"},
        {16, "500.0", "VALOR INVÁLIDO"},
        {16, "500,00", "QUANTIDADE DE CAMPOS DIFERENTE DO LAYOUT"},
        {16, "1.000.00", "VALOR INVÁLIDO"},
        {11, "\"01234a\"", "CARACTERE NÃO PERMITIDO NO CÓDIGO: \"a\""},
        {13, "\"0000 301\"", ""},  // a blank inside a text of 8 is a text, not a problem
        {13, "\"000093011\"", "TEXTO MAIS LONGO QUE 8 CARACTERES (9)"},
        {13, "\"\"", "TEXTO VAZIO ENTRE AS ASPAS (UM CAMPO EM BRANCO TEM 8 BRANCOS)"},
        {13, "\"   \"", "CAMPO EM BRANCO COM 3 BRANCOS EM VEZ DE 8"},
        {13, "\"abc\"", "CARACTERE NÃO PERMITIDO NO TEXTO: \"a\""},
        {17, "x", "NÚMERO INVÁLIDO"},
        {1, "\"604\"", "CÓDIGO DO LAYOUT DIFERENTE DO ARQUIVO"},
        {13, "\"0000\"9301\"", "TEXTO DEPOIS DAS ASPAS DE FECHAMENTO"},
        {16, "50\"0", "ASPAS NO MEIO DE UM CAMPO SEM ASPAS"},
        {17, "\"2", "ASPAS SEM FECHAMENTO"},
    };
    for (const Caso& c : casos) {
        const auto problemas =
            ConfereRegistro(*EsquemaDe("605"), linha605(c.campo, c.valor), kFevereiro, Verificacao::Completa);
        if (c.mensagem.empty()) {
            EXPECT_TRUE(problemas.empty()) << c.valor;
            continue;
        }
        // Exactly one problem, so one broken field cannot cascade into problems in the fields
        // after it.
        ASSERT_EQ(problemas.size(), 1u) << c.valor;
        EXPECT_EQ(problemas[0].mensagem, c.mensagem) << c.valor;
        // The field number is skipped for a wrong field count and for messages about quote
        // structure. Those come from splitting the whole record, so they need not point at the
        // field that was changed.
        if (c.mensagem != "QUANTIDADE DE CAMPOS DIFERENTE DO LAYOUT" && c.mensagem.find("ASPAS") != 0 &&
            c.mensagem.find("TEXTO DEPOIS") != 0) {
            EXPECT_EQ(problemas[0].campo, c.campo) << c.valor;
        }
        // Every problem must say what was found or what was expected.
        EXPECT_FALSE(problemas[0].encontrado.empty() && problemas[0].esperado.empty()) << c.valor;
    }
}

TEST(Registro, SyntaxOnlyLeavesContentAlone) {
    const std::string foraDoMes = linha605(15, "20260301");
    // Sintaxe checks form only, so a date outside the month passes. Completa reports it as one
    // problem.
    EXPECT_TRUE(ConfereRegistro(*EsquemaDe("605"), foraDoMes, kFevereiro, Verificacao::Sintaxe).empty());
    EXPECT_EQ(ConfereRegistro(*EsquemaDe("605"), foraDoMes, kFevereiro, Verificacao::Completa).size(), 1u);
}

TEST(Registro, CpfAndCnpjCheckDigits) {
    EXPECT_TRUE(CpfValido("52998224725"));
    EXPECT_FALSE(CpfValido("52998224726"));
    // A CPF must have 11 digits, so 10 digits fail before any check digit is computed.
    EXPECT_FALSE(CpfValido("5299822472"));
    EXPECT_TRUE(CnpjValido("11222333000181"));
    EXPECT_FALSE(CnpjValido("11222333000182"));
    // A letter in the place of a digit fails the CNPJ check.
    EXPECT_FALSE(CnpjValido("1122233300018A"));

    // 999: CPFs and CNPJs between quotes, not zero-filled; blanks are not checked.
    auto linha999 = [](const std::string& cpf, const std::string& cnpj) {
        // The CPF goes into fields 2 and 5 and the CNPJ into field 8. The other document fields
        // hold fixed valid values, so only these three can be reported.
        return "\"999\",\"" + cpf + "\",\"JOSE\",\"01\",\"" + cpf + "\",\"CE070998 03\",\"ANA\",\"" + cnpj +
               "\",\"ESCRITORIO\",\"52998224725\",\"PEDRO\",\"11222333000181\",\"EMPRESA\"";
    };
    const auto& e = *EsquemaDe("999");
    EXPECT_TRUE(
        ConfereRegistro(e, linha999("52998224725", "11222333000181"), kFevereiro, Verificacao::Completa)
            .empty());
    EXPECT_TRUE(
        ConfereRegistro(e, linha999("           ", "              "), kFevereiro, Verificacao::Completa)
            .empty());
    const auto ruins =
        ConfereRegistro(e, linha999("52998224726", "11222333000182"), kFevereiro, Verificacao::Completa);
    // The bad values give three problems, reported in field order: 2, 5, then 8.
    ASSERT_EQ(ruins.size(), 3u);
    EXPECT_EQ(ruins[0].campo, 2);
    EXPECT_EQ(ruins[0].mensagem, "CPF INVÁLIDO (DÍGITOS VERIFICADORES)");
    EXPECT_EQ(ruins[1].campo, 5);
    EXPECT_EQ(ruins[2].campo, 8);
    EXPECT_EQ(ruins[2].mensagem, "CNPJ INVÁLIDO (DÍGITOS VERIFICADORES)");
    const auto zeros =
        ConfereRegistro(e, linha999("00000000000", "11222333000181"), kFevereiro, Verificacao::Completa);
    // Zeros are not taken as blanks: both CPF fields are reported, and the CNPJ is valid.
    EXPECT_EQ(zeros.size(), 2u);  // a CPF of zeros is no CPF
}

TEST(Registro, QuotedPlainFieldsMayHoldCommas) {
    // 959: field 12 is the stored text between quotes, not cleaned.
    const std::string linha =
        "\"959\",\"057\",202600,\"02\",\"01\",202602,\"AN\",20260225,\"52998224725\",\"1\",\"1\","
        "\"001/2026, anexo\",101,1500.00,\"1\",202602,40";
    // The comma inside the quoted field 12 does not split it, so the record keeps its 17 fields.
    EXPECT_TRUE(ConfereRegistro(*EsquemaDe("959"), linha, kFevereiro, Verificacao::Completa).empty());
    Problema p;
    const auto campos = DivideRegistro(linha, &p);
    ASSERT_TRUE(campos);
    // DivideRegistro removes the quotes and leaves the text as stored; index 11 is field 12.
    EXPECT_EQ(campos->valores[11], "001/2026, anexo");
}

TEST(Registro, ALayoutWithoutRecordsHasNoGoodLine) {
    // 973 has no fields, so any line is one problem even under Verificacao::Sintaxe.
    EXPECT_EQ(ConfereRegistro(*EsquemaDe("973"), "\"973\",\"057\"", kFevereiro, Verificacao::Sintaxe).size(),
              1u);
}

TEST(Registro, ThePersonTypeSaysWhetherADocumentIsACpfOrACnpj) {
    // 401: field 14 the person type, field 15 the contributor's document.
    auto linha401 = [](const std::string& tipo, const std::string& documento) {
        return "\"401\",\"057\",202600,\"01\",\"01\",\"111250010000\",\"1\",\"00\",\"00000012\",20260210,202601,"
               "350.25,\"IPTU\",\"" +
               tipo + "\",\"" + documento +
               "\",\"JOSE\",\"0001\",\"012345\",\"0000123456\",\"12\",20260210,1";
    };
    const std::tuple<std::string, std::string, std::string> casos[] = {
        {"2", "52998224725", ""},
        {"1", "11222333000181", ""},
        {"7", "LANCMENTO 2", ""},  // several contributors: no document to check
        {"6", "66666666666", ""},  // the court's placeholder of a payroll
        {"2", "52998224726", "CPF INVÁLIDO (DÍGITOS VERIFICADORES)"},
        {"1", "52998224725", "CNPJ INVÁLIDO (DÍGITOS VERIFICADORES)"},
        {"2", "529.982.247", "CPF/CNPJ COM CARACTERES QUE NÃO SÃO DÍGITOS"},
    };
    // Each case changes only the person type and the document. Valid pairs must give no problem,
    // and a bad one must give exactly one problem on field 15.
    for (const auto& [tipo, documento, mensagem] : casos) {
        const auto problemas =
            ConfereRegistro(*EsquemaDe("401"), linha401(tipo, documento), kFevereiro, Verificacao::Completa);
        if (mensagem.empty()) {
            EXPECT_TRUE(problemas.empty()) << tipo << " " << documento;
        } else {
            ASSERT_EQ(problemas.size(), 1u) << tipo << " " << documento;
            // The problem is reported on the document field, not on the person type that chose the
            // check.
            EXPECT_EQ(problemas[0].campo, 15);
            EXPECT_EQ(problemas[0].mensagem, mensagem);
        }
    }
}
