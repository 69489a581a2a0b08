// SPDX-License-Identifier: Proprietary
// The checks of "Confirmar" for the eight registers, without a database: the required editors in
// each window's order with their messages, the extinction date, the member CPF, and the form of
// codes, dates, amounts, texts and list entries; then the values bound for the editors' text.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "rpps/Registro.h"
#include "rpps/Tabelas.h"

using namespace simce;
using namespace simce::rpps;

namespace simce::rpps {
// Checks Verifica against one valid row per register, kept in kValidos. Each test copies a row,
// changes or removes a single editor with com, and compares the Recusa returned with the expected
// column and message. Because Verifica reports only the first failing check, changing one editor
// of an otherwise valid row pins the message to that editor. The later tests call CpfValido,
// ValorDoEditor, ItensDaLista, Tabelas and TabelaDoCodigo directly on the register descriptions,
// and PrintTo lets gtest print a Recusa.
void PrintTo(const Recusa& r, std::ostream* os) {
    *os << r.coluna << ": " << r.mensagem;
}
}  // namespace simce::rpps

namespace {

// A row of each register that may be saved.
const std::map<int, Registro> kValidos = {
    {965,
     {{"ENTIDADE", "1"},
      {"COD_COMITE", "1"},
      {"CPF_GESTOR", "123.456.789-09"},
      {"DATA_CRIACAO", "02/08/2023"},
      {"DATA_REF", "31/01/2026"},
      {"NUM_INSTR_LEGAL", "101"}}},
    {966,
     {{"COD_COMITE", "1"},
      {"COD_MEMBRO", "1"},
      {"CPF", "529.982.247-25"},
      {"NOME", "José da Silva"},
      {"DATA_ADMISSAO", "01/09/2023"},
      {"DATA_REF", "31/01/2026"},
      {"NUM_INSTR_LEGAL", "101"}}},
    {967,
     {{"ENTIDADE", "4"},
      {"COD_INVEST", "10"},
      {"CNPJ_FUNDO", "12.345.678/0001-95"},
      {"ALOCACAO", "102"},
      {"DATA_REF", "31/03/2026"},
      {"DESCR_INVEST", "FI Renda Fixa"},
      {"COD_CONTA", "1001"},
      {"VALOR_APLIC", "1.500,00"}}},
    {968,
     {{"ENTIDADE", "4"},
      {"COD_CONSELHO", "1"},
      {"CPF_GESTOR", "123.456.789-09"},
      {"DATA_CRIACAO", "01/04/2020"},
      {"DATA_REF", "31/01/2026"},
      {"NUM_INSTR_LEGAL", "101"},
      {"TIPO_CONSELHO", "F"}}},
    {969,
     {{"COD_CONSELHO", "1"},
      {"COD_MEMBROS", "1"},
      {"CPF", "529.982.247-25"},
      {"TIPO_REPRES", "3"},
      {"NOME", "Maria do Carmo"},
      {"DATA_ADMISSAO", "02/01/2025"},
      {"DATA_REF", "31/01/2026"}}},
    {970,
     {{"NUM_INSTR_LEGAL", "101"},
      {"FUNCAO", "1"},
      {"TIPO", "L"},
      {"DATA_PUBL", "15/03/2020"},
      {"EMENTA", "Institui o RPPS"}}},
    {971, {{"ENTIDADE", "4"}, {"DATA_APROV", "20/12/2025"}, {"DATA_REF", "31/01/2026"}}},
    {972,
     {{"ENTIDADE", "1"},
      {"NUMERO_LEI", "045/2025"},
      {"DATA_PUBL", "05/11/2025"},
      {"COMPET_PARC", "01/2024 a 12/2024"},
      {"DATA_REF", "31/01/2026"}}},
};

// Dereferences the register, so codigo must be one of the eight; the row is judged with no row as
// read, so every editor is checked.
std::optional<Recusa> verifica(int codigo, const Registro& registro) {
    return Verifica(*TabelaDoCodigo(codigo), registro);
}

// A copy of the register's valid row with one editor replaced; map::at throws for a code without a
// valid row.
Registro com(int codigo, const std::string& coluna, const std::string& texto) {
    Registro r = kValidos.at(codigo);
    r[coluna] = texto;
    return r;
}

// Guards the base rows, since a refusal here would make the other cases fail on the wrong editor.
TEST(RppsRegistro, TheValidRowsPass) {
    for (const auto& [codigo, registro] : kValidos)
        EXPECT_EQ(verifica(codigo, registro), std::nullopt) << codigo;
}

// Every required editor gives its own message when blank, when holding only its mask or when
// removed from the row; the wording differs between registers, as with DATA_REF in 972 and
// DATA_APROV without "Campo".
TEST(RppsRegistro, EachRequiredEditorHasItsMessage) {
    struct Caso {
        int codigo;
        std::string coluna;
        std::string mensagem;
    };
    const std::vector<Caso> casos = {
        {965, "ENTIDADE", "Campo Entidade Obrigatório!"},
        {965, "COD_COMITE", "Campo Código do Comitê Obrigatório!"},
        {965, "CPF_GESTOR", "Campo CPF Gestor Obrigatório!"},
        {965, "DATA_CRIACAO", "Campo Data da Criação Obrigatório!"},
        {965, "DATA_REF", "Campo Data Referencia Obrigatório!"},
        {965, "NUM_INSTR_LEGAL", "Campo Instrução Legal Obrigatório!"},
        {966, "COD_COMITE", "Campo Código do Comitê Obrigatório!"},
        {966, "COD_MEMBRO", "Campo Código do Membro Obrigatório!"},
        {966, "CPF", "Campo CPF do Membro Obrigatório!"},
        {966, "NOME", "Campo Nome do Membro Obrigatório!"},
        {966, "DATA_ADMISSAO", "Campo Data da Admissão Obrigatório!"},
        {966, "DATA_REF", "Campo Data Referencia Obrigatório!"},
        {966, "NUM_INSTR_LEGAL", "Campo Instrução Legal Obrigatório!"},
        {967, "ENTIDADE", "Campo Entidade Obrigatório!"},
        {967, "COD_INVEST", "Campo Código do Investimento Obrigatório!"},
        {967, "CNPJ_FUNDO", "Campo CNPJ do Fundo Obrigatório!"},
        {967, "ALOCACAO", "Campo Alocação Obrigatório!"},
        {967, "DATA_REF", "Campo Data Referencia Obrigatório!"},
        {967, "DESCR_INVEST", "Campo Descrição Obrigatório!"},
        {967, "COD_CONTA", "Campo Conta Bancaria Obrigatório!"},
        {967, "VALOR_APLIC", "Campo Valor da Aplicação Obrigatório!"},
        {968, "ENTIDADE", "Campo Entidade Obrigatório!"},
        {968, "COD_CONSELHO", "Campo Código do Conselho Obrigatório!"},
        {968, "CPF_GESTOR", "Campo CPF Gestor Obrigatório!"},
        {968, "DATA_CRIACAO", "Campo Data da Criação Obrigatório!"},
        {968, "DATA_REF", "Campo Data Referencia Obrigatório!"},
        {968, "NUM_INSTR_LEGAL", "Campo Instrução Legal Obrigatório!"},
        {968, "TIPO_CONSELHO", "Campo Tipo de Conselho Obrigatório!"},
        {969, "COD_CONSELHO", "Campo Código do Conselho Obrigatório!"},
        {969, "COD_MEMBROS", "Campo Código do Membro Obrigatório!"},
        {969, "CPF", "Campo CPF do Membro Obrigatório!"},
        {969, "TIPO_REPRES", "Campo Representatividade do Conselho Obrigatório!"},
        {969, "NOME", "Campo Nome do Membro Obrigatório!"},
        {969, "DATA_ADMISSAO", "Campo Data da Admissão Obrigatório!"},
        {969, "DATA_REF", "Campo Data Referencia Obrigatório!"},
        {970, "NUM_INSTR_LEGAL", "Campo Numero de Instrução Obrigatório!"},
        {970, "FUNCAO", "Campo Função Obrigatório!"},
        {970, "TIPO", "Campo Tipo Obrigatório!"},
        {970, "DATA_PUBL", "Campo Data da Publicação Obrigatório!"},
        {970, "EMENTA", "Campo Ementa Obrigatório!"},
        {971, "ENTIDADE", "Campo Entidade Obrigatório!"},
        {971, "DATA_APROV", "Data de Aprovação Obrigatório!"},
        {971, "DATA_REF", "Campo Data Referencia Obrigatório!"},
        {972, "ENTIDADE", "Campo Entidade Obrigatório!"},
        {972, "NUMERO_LEI", "Campo Numero Lei Obrigatório!"},
        {972, "DATA_PUBL", "Campo Data da Publicação Obrigatório!"},
        {972, "COMPET_PARC", "Campo Competencias Parceladas Obrigatório!"},
        {972, "DATA_REF", "Campo Data de Referencia Obrigatório!"},
    };
    for (const Caso& c : casos) {
        // CampoDe gives nullptr for a column the register has no editor for.
        const Campo* campo = CampoDe(*TabelaDoCodigo(c.codigo), c.coluna);
        ASSERT_NE(campo, nullptr) << c.coluna;
        // An editor is empty when blank; a date or masked editor also when it holds only its mask.
        std::vector<std::string> vazios = {"", "   "};
        if (campo->tipo == Tipo::Data) vazios.push_back("  /  /    ");
        if (c.coluna == "CPF") vazios.push_back("___.___.___-__");
        for (const std::string& vazio : vazios) {
            const Registro sem = com(c.codigo, c.coluna, vazio);
            // The whole Recusa is compared, so both the column named and the exact message must
            // match.
            EXPECT_EQ(verifica(c.codigo, sem), (Recusa{c.coluna, c.mensagem})) << c.codigo << " " << c.coluna;
            Registro ausente = kValidos.at(c.codigo);
            // A column missing from the row must count as empty too.
            ausente.erase(c.coluna);
            EXPECT_EQ(verifica(c.codigo, ausente), (Recusa{c.coluna, c.mensagem}))
                << c.codigo << " " << c.coluna;
        }
    }
}

TEST(RppsRegistro, TheFirstFailingCheckInTheWindowsOrderIsShown) {
    // An empty window stops at its first editor's message.
    EXPECT_EQ(verifica(965, {}), (Recusa{"ENTIDADE", "Campo Entidade Obrigatório!"}));
    EXPECT_EQ(verifica(970, {}), (Recusa{"NUM_INSTR_LEGAL", "Campo Numero de Instrução Obrigatório!"}));
    // A missing name comes before an admission date that is not a date: the required checks come
    // first, the form of the editors after them.
    Registro r = com(966, "NOME", "");
    // 31/02/2026 would be refused as an invalid date, yet the message names NOME.
    r["DATA_ADMISSAO"] = "31/02/2026";
    EXPECT_EQ(verifica(966, r), (Recusa{"NOME", "Campo Nome do Membro Obrigatório!"}));
}

// In both 965 and 968 an extinction act requires an extinction date, and a date that holds only
// its mask counts as none.
TEST(RppsRegistro, AnActOfExtinctionNeedsItsDate) {
    const std::string mensagem =
        "Campo Data Extinção Obrigatório quando o Cód. do Instrum. Extinção for Informado!";
    for (int codigo : {965, 968}) {
        Registro r = com(codigo, "NUM_INSTR_LEGAL_EXTINCAO", "102");
        EXPECT_EQ(verifica(codigo, r), (Recusa{"DATA_EXTINCAO", mensagem})) << codigo;
        r["DATA_EXTINCAO"] = "  /  /    ";
        EXPECT_EQ(verifica(codigo, r), (Recusa{"DATA_EXTINCAO", mensagem})) << codigo;
        r["DATA_EXTINCAO"] = "31/12/2025";
        EXPECT_EQ(verifica(codigo, r), std::nullopt) << codigo;
        // Neither the act nor the date, or a date alone: saved.
        EXPECT_EQ(verifica(codigo, kValidos.at(codigo)), std::nullopt) << codigo;
        EXPECT_EQ(verifica(codigo, com(codigo, "DATA_EXTINCAO", "31/12/2025")), std::nullopt) << codigo;
    }
}

// CpfValido accepts eleven digits separated by dots, blanks, slashes, underscores or a dash, and
// refuses a comma, a letter, ten or twelve digits, repeated digits, and wrong check digits (…-26
// and …-15 next to the valid …-25).
TEST(RppsRegistro, TheMemberCpfCheck) {
    struct Caso {
        std::string cpf;
        bool valido;
    };
    const std::vector<Caso> casos = {
        {"529.982.247-25", true},  {"52998224725", true},      {" 529 982 247 25 ", true},
        {"529/982_247-25", true},  {"111.444.777-35", true},   {"111.111.111-11", false},
        {"000.000.000-00", false}, {"529.982.247-2A", false},  {"529.982.247-2", false},
        {"5299822472", false},     {"529.982.247-26", false},  {"529.982.247-15", false},
        {"529,982,247-25", false}, {"529.982.247-255", false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(CpfValido(c.cpf), c.valido) << c.cpf;
        for (int codigo : {966, 969}) {
            // Both member registers apply the same CPF check with the same message.
            const std::optional<Recusa> r = verifica(codigo, com(codigo, "CPF", c.cpf));
            if (c.valido)
                EXPECT_EQ(r, std::nullopt) << codigo << " " << c.cpf;
            else
                EXPECT_EQ(r, (Recusa{"CPF", "CPF do Membro Inválido!"})) << codigo << " " << c.cpf;
        }
    }
    // The manager's CPF is taken from the suppliers as registered: it has no CPF check.
    EXPECT_EQ(verifica(965, com(965, "CPF_GESTOR", "111.111.111-11")), std::nullopt);
}

TEST(RppsRegistro, TheFormOfEveryFilledEditor) {
    struct Caso {
        int codigo;
        std::string coluna;
        std::string texto;
        std::string mensagem;  // empty: accepted
    };
    // The shared suffix of every whole-number message.
    const std::string inteiro = " deve ser um número inteiro de até 10 algarismos!";
    // Integer codes accept blanks and leading zeros, and accept 2147483647 but refuse 2147483648
    // and any sign. Dates must exist, so 29/02/2024 passes and 31/02/2026 fails, and must fall
    // between 1900 and 2099. Amounts allow one comma, dot thousands in groups of three, one
    // leading minus and no exponent. List entries accept lower case.
    const std::vector<Caso> casos = {
        {965, "ENTIDADE", "1A", "Campo Entidade" + inteiro},
        {965, "ENTIDADE", "1 OR 1=1", "Campo Entidade" + inteiro},
        {965, "COD_COMITE", "'1'", "Campo Código do Comitê" + inteiro},
        {965, "COD_COMITE", "-1", "Campo Código do Comitê" + inteiro},
        {965, "COD_COMITE", "2147483648", "Campo Código do Comitê" + inteiro},
        {965, "COD_COMITE", "2147483647", ""},
        {965, "COD_COMITE", " 07 ", ""},
        {965, "NUM_INSTR_LEGAL", "x", "Campo Instrução Legal de Criação" + inteiro},
        {965, "DATA_CRIACAO", "31/02/2026", "Campo Data da Criação com data inválida!"},
        {965, "DATA_CRIACAO", "2026", "Campo Data da Criação com data inválida!"},
        {965, "DATA_CRIACAO", "01/01/0202",
         "Campo Data da Criação com data fora do intervalo de 01/01/1900 a 31/12/2099!"},
        {965, "DATA_CRIACAO", "01/01/2100",
         "Campo Data da Criação com data fora do intervalo de 01/01/1900 a 31/12/2099!"},
        {965, "DATA_CRIACAO", "29/02/2024", ""},
        {967, "VALOR_APLIC", "12a,00", "Campo Valor da Aplicação com valor inválido!"},
        {967, "VALOR_APLIC", "1.23,00", "Campo Valor da Aplicação com valor inválido!"},
        {967, "VALOR_APLIC", "1,2,3", "Campo Valor da Aplicação com valor inválido!"},
        {967, "VALOR_APLIC", "1e5", "Campo Valor da Aplicação com valor inválido!"},
        {967, "VALOR_RESGATE", "--1", "Campo Valor do Resgate com valor inválido!"},
        {967, "VALOR_APLIC", "1.234.567,89", ""},
        {967, "VALOR_APLIC", "1234,5", ""},
        {967, "VALOR_APLIC", "1234.56", ""},
        {967, "VALOR_RESGATE", "-10,50", ""},
        {967, "ALOCACAO", "301", "Campo Alocação com opção inválida!"},
        {967, "ALOCACAO", "999", ""},
        {970, "TIPO", "X", "Campo Tipo com opção inválida!"},
        {970, "TIPO", "l", ""},
        {969, "TIPO_REPRES", "5", "Campo Representatividade com opção inválida!"},
        {968, "TIPO_CONSELHO", "a", ""},
        {970, "EMENTA", std::string(201, 'A'), "Campo Ementa aceita no máximo 200 caracteres!"},
        {970, "EMENTA", std::string(200, 'A'), ""},
        // Two hundred characters of two bytes each still fit.
        {970, "EMENTA",
         [] {
             std::string s;
             for (int i = 0; i < 200; ++i)
                 s += "Ç";
             return s;
         }(),
         ""},
        {966, "NOME", "Ana \xF0\x9F\x98\x80", "Campo Nome com caracteres que a base de dados não aceita!"},
        {966, "NOME", "Ana \xFF", "Campo Nome com caracteres que a base de dados não aceita!"},
        {966, "NOME", "O'Brien 100% ; DROP TABLE RPPS_COMITE --", ""},
        {966, "TELEFONE", "889999900001", "Campo Telefone aceita no máximo 11 caracteres!"},
    };
    for (const Caso& c : casos) {
        // An empty message means the row must pass; any other means it must be refused with
        // exactly that message.
        const std::optional<Recusa> r = verifica(c.codigo, com(c.codigo, c.coluna, c.texto));
        if (c.mensagem.empty())
            EXPECT_EQ(r, std::nullopt) << c.codigo << " " << c.coluna << " " << c.texto;
        else
            EXPECT_EQ(r, (Recusa{c.coluna, c.mensagem})) << c.codigo << " " << c.coluna << " " << c.texto;
    }
}

// ValorDoEditor turns an editor's text into the db::Param that is bound: a double from either
// decimal form, an int64 from a trimmed code without its leading zeros, a Date, or trimmed
// upper-case text; an empty or mask-only editor gives std::monostate, and text that is not a
// number throws std::invalid_argument.
TEST(RppsRegistro, TheValuesBoundForTheEditors) {
    const Tabela& investimento = *TabelaDoCodigo(967);
    const Tabela& membro = *TabelaDoCodigo(966);
    auto valor = [](const Tabela& t, std::string_view coluna, std::string_view texto) {
        return ValorDoEditor(*CampoDe(t, coluna), texto);
    };
    // A std::monostate parameter is how a NULL value is held.
    auto nulo = [](const db::Param& p) { return std::holds_alternative<std::monostate>(p); };
    EXPECT_DOUBLE_EQ(std::get<double>(valor(investimento, "VALOR_APLIC", "1.234,56")), 1234.56);
    EXPECT_DOUBLE_EQ(std::get<double>(valor(investimento, "VALOR_APLIC", "1234,5")), 1234.5);
    EXPECT_DOUBLE_EQ(std::get<double>(valor(investimento, "VALOR_APLIC", "1234.56")), 1234.56);
    EXPECT_DOUBLE_EQ(std::get<double>(valor(investimento, "VALOR_APLIC", "-0,75")), -0.75);
    EXPECT_TRUE(nulo(valor(investimento, "VALOR_APLIC", "")));
    EXPECT_EQ(std::get<std::int64_t>(valor(investimento, "COD_INVEST", " 0012 ")), 12);
    // Date is built as year, month and day from the day-first text.
    EXPECT_EQ(std::get<Date>(valor(investimento, "DATA_REF", "05/03/2026")), (Date{2026, 3, 5}));
    EXPECT_TRUE(nulo(valor(investimento, "DATA_REF", "  /  /    ")));
    // Texts in upper case, accented letters included, without blanks around them; quotes stay.
    EXPECT_EQ(std::get<std::string>(valor(membro, "NOME", "  joão d'ávila  ")), "JOÃO D'ÁVILA");
    EXPECT_EQ(std::get<std::string>(valor(membro, "EMAIL", "a_b%c@x.br")), "A_B%C@X.BR");
    EXPECT_TRUE(nulo(valor(membro, "CPF", "___.___.___-__")));
    EXPECT_THROW(valor(investimento, "VALOR_APLIC", "abc"), std::invalid_argument);
}

TEST(RppsRegistro, TheManualListAndTheRegisters) {
    // The manual list has ten entries but there are only eight registers: 973 is listed without a
    // Tabela, and TabelaDoCodigo returns nullptr for it and for 974.
    ASSERT_EQ(ItensDaLista().size(), 10u);
    EXPECT_EQ(ItensDaLista()[0].texto, "965 - Comitê de Investimentos");
    EXPECT_EQ(ItensDaLista()[8].texto, "973 - Beneficios Segurado");
    EXPECT_EQ(TabelaDoCodigo(973), nullptr);
    EXPECT_EQ(TabelaDoCodigo(974), nullptr);
    ASSERT_EQ(Tabelas().size(), 8u);
    // The first editor of each window, focused by "Incluir" and "Alterar".
    const std::map<int, std::string> primeiro = {
        {965, "ENTIDADE"},     {966, "COD_COMITE"},      {967, "ENTIDADE"}, {968, "ENTIDADE"},
        {969, "COD_CONSELHO"}, {970, "NUM_INSTR_LEGAL"}, {971, "ENTIDADE"}, {972, "ENTIDADE"}};
    for (const Tabela& t : Tabelas()) {
        // campos.front() is the editor that gets focus, so reordering campos changes which editor
        // Incluir and Alterar focus.
        EXPECT_EQ(t.campos.front().coluna, primeiro.at(t.codigo)) << t.codigo;
        // Every check and key names an editor of the window.
        for (const Verificacao& v : t.verificacoes)
            EXPECT_NE(CampoDe(t, v.coluna), nullptr) << t.codigo << " " << v.coluna;
        for (std::string_view k : t.chave)
            EXPECT_NE(CampoDe(t, k), nullptr) << t.codigo << " " << k;
    }
    EXPECT_EQ(TabelaDoCodigo(971)->campos.size(), 19u);  // entity, approval, sixteen classes, reference
    // The label is looked up by column name through CampoDe.
    EXPECT_EQ(CampoDe(*TabelaDoCodigo(971), "PERC_OUTROS_INVESTIMENTOS")->rotulo, "Outros Investimentos");
}

}  // namespace
