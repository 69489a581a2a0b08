// SPDX-License-Identifier: Proprietary
#include "rpps/Tabelas.h"

#include <array>

namespace simce::rpps {

namespace {

// The mask of every date editor; with size 10 it holds dd/mm/aaaa.
constexpr std::string_view kData = "99/99/9999";
// The CPF editors' mask. With a mask, an editor holding only its separators counts as empty.
constexpr std::string_view kCpf = "999.999.999-99";
// Matches the ten-character cap of the INTEGER parse in Registro.cpp. A ten-digit code above the
// INTEGER limit is still refused.
constexpr int kCodigo = 10;  // codes are typed with at most ten characters
// The width of amount editors. erroDeForma checks length only for text editors, so this size is
// not checked there.
constexpr int kValor = 20;

// Campo's members are given in order: column, label, type, size, mask, then lookup and options
// where used. These helpers keep each editor of a table to one line.
constexpr Campo data(std::string_view coluna, std::string_view rotulo) {
    return {coluna, rotulo, Tipo::Data, 10, kData};
}
// A whole-number code with no mask. With a Busca, the editor is looked up by Procura and gets a
// search window from PesquisaDe.
constexpr Campo codigo(std::string_view coluna, std::string_view rotulo, Busca busca = Busca::Nenhuma) {
    return {coluna, rotulo, Tipo::Inteiro, kCodigo, {}, busca};
}
// Free text of at most `tamanho` characters. It is checked against the database's character set
// and stored trimmed and upper-cased.
constexpr Campo texto(std::string_view coluna, std::string_view rotulo, int tamanho,
                      Busca busca = Busca::Nenhuma) {
    return {coluna, rotulo, Tipo::Texto, tamanho, {}, busca};
}
// A text editor whose value must be one of the option codes, compared in upper case. The size is
// the codes' length.
constexpr Campo lista(std::string_view coluna, std::string_view rotulo, int tamanho,
                      std::span<const Opcao> opcoes) {
    return {coluna, rotulo, Tipo::Texto, tamanho, {}, Busca::Nenhuma, opcoes};
}
// An amount editor, read with the formats of Registro.cpp's amount parser and shown with two
// decimals.
constexpr Campo valor(std::string_view coluna, std::string_view rotulo) {
    return {coluna, rotulo, Tipo::Real, kValor};
}
// A rule with no `se` column: the editor must not be empty.
constexpr Verificacao obrigatorio(std::string_view coluna, std::string_view mensagem) {
    return {Regra::Obrigatorio, coluna, mensagem};
}

// Messages shared by several tables, so the same rule reads the same in each window.
constexpr std::string_view kEntidadeObrigatoria = "Campo Entidade Obrigatório!";
constexpr std::string_view kDataReferenciaObrigatoria = "Campo Data Referencia Obrigatório!";
constexpr std::string_view kInstrucaoLegalObrigatoria = "Campo Instrução Legal Obrigatório!";
// Used with Regra::ObrigatorioSe: the date is required only when the extinction act's code is
// filled.
constexpr std::string_view kDataExtincaoObrigatoria =
    "Campo Data Extinção Obrigatório quando o Cód. do Instrum. Extinção for Informado!";
constexpr std::string_view kCpfObrigatorio = "Campo CPF do Membro Obrigatório!";
constexpr std::string_view kCpfInvalido = "CPF do Membro Inválido!";

// ---- option lists ----

constexpr std::array<Opcao, 3> kFuncoes = {{
    {"1", "Criação do RPPS"},
    {"2", "Reestruturação ou Alteração"},
    {"3", "Extinção"},
}};

// Single-letter codes, matching the size 1 of the TIPO editor.
constexpr std::array<Opcao, 5> kTiposDeAto = {{
    {"L", "Lei"},
    {"D", "Decreto"},
    {"P", "Portaria"},
    {"R", "Resolução"},
    {"I", "Instrução Normativa"},
}};

// Single-letter codes for TIPO_CONSELHO, whose size is 1.
constexpr std::array<Opcao, 2> kTiposDeConselho = {{
    {"F", "Conselho Fiscal"},
    {"A", "Conselho Administrativo ou Previdenciário"},
}};

// Single-character codes 1 to 4 and 9, matching the size 1 of TIPO_REPRES.
constexpr std::array<Opcao, 5> kRepresentacoes = {{
    {"1", "Poder Executivo"},
    {"2", "Poder Legislativo"},
    {"3", "Servidores Ativos"},
    {"4", "Servidores Inativos"},
    {"9", "Outros"},
}};

// Three-character codes, matching the size 3 of ALOCACAO. The texts also label the percentages of
// table 971.
constexpr std::array<Opcao, 16> kClasses = {{
    {"101", "Títulos Tesouro Nacional - SELIC - Art. 7º, I, \"a\""},
    {"102", "FI 100% títulos TN - Art. 7º, I, \"b\""},
    {"103", "Operações Compromissadas - Art. 7º, II"},
    {"104", "FI Renda Fixa/Referenciados RF - Art. 7º, III"},
    {"105", "FI de Renda Fixa - Art. 7º, IV"},
    {"106", "Poupança - Art. 7º, V"},
    {"107", "FI em Direitos Creditórios – Aberto - Art. 7º, VI"},
    {"108", "FI em Direitos Creditórios – Fechado - Art. 7º, VII, \"a\""},
    {"109", "FI Renda Fixa \"Crédito Privado\" - Art. 7º, VII, \"b\""},
    {"201", "FI Ações referenciados - Art. 8º, I"},
    {"202", "FI de Índices Referenciados em Ações - Art. 8º, II"},
    {"203", "FI em Ações - Art. 8º, III"},
    {"204", "FI Multimercado - aberto - Art. 8º, IV"},
    {"205", "FI em Participações - fechado - Art. 8º, V"},
    {"206", "FI Imobiliário - cotas negociadas em bolsa - Art. 8º, VI"},
    {"999", "Outros"},
}};

// ---- 970 legislation ----

constexpr std::array<Campo, 7> kCamposLegislacao = {{
    codigo("NUM_INSTR_LEGAL", "Número da Instrução Legal"),
    lista("FUNCAO", "Função", 1, kFuncoes),
    lista("TIPO", "Tipo", 1, kTiposDeAto),
    data("DATA_PUBL", "Data da Publicação"),
    texto("EMENTA", "Ementa", 200),
    texto("NUM_LEGIS_REVOG", "Número da Legislação Revogadora", 10),
    data("DATA_LEGIS_REVOG", "Data da Revogação"),
}};
// A one-column key: updates and deletions name a row by its act number alone.
constexpr std::array<std::string_view, 1> kChaveLegislacao = {"NUM_INSTR_LEGAL"};
// In the window's order; Verifica stops at the first rule that fails.
constexpr std::array<Verificacao, 5> kVerificacoesLegislacao = {{
    obrigatorio("NUM_INSTR_LEGAL", "Campo Numero de Instrução Obrigatório!"),
    obrigatorio("FUNCAO", "Campo Função Obrigatório!"),
    obrigatorio("TIPO", "Campo Tipo Obrigatório!"),
    obrigatorio("DATA_PUBL", "Campo Data da Publicação Obrigatório!"),
    obrigatorio("EMENTA", "Campo Ementa Obrigatório!"),
}};

// ---- 965 committee ----

constexpr std::array<Campo, 8> kCamposComite = {{
    codigo("ENTIDADE", "Entidade", Busca::Entidade),
    codigo("COD_COMITE", "Código do Comitê"),
    texto("CPF_GESTOR", "CPF do Gestor", 14, Busca::Gestor),
    data("DATA_CRIACAO", "Data da Criação"),
    data("DATA_REF", "Data de Referência"),
    codigo("NUM_INSTR_LEGAL", "Instrução Legal de Criação", Busca::Legislacao),
    codigo("NUM_INSTR_LEGAL_EXTINCAO", "Instrução Legal de Extinção", Busca::LegislacaoExtincao),
    data("DATA_EXTINCAO", "Data da Extinção"),
}};
// Keyed by the committee's code alone. ENTIDADE is required but is not part of the key.
constexpr std::array<std::string_view, 1> kChaveComite = {"COD_COMITE"};
// In the last rule, the fourth member is the `se` column: DATA_EXTINCAO is required when
// NUM_INSTR_LEGAL_EXTINCAO is filled.
constexpr std::array<Verificacao, 7> kVerificacoesComite = {{
    obrigatorio("ENTIDADE", kEntidadeObrigatoria),
    obrigatorio("COD_COMITE", "Campo Código do Comitê Obrigatório!"),
    obrigatorio("CPF_GESTOR", "Campo CPF Gestor Obrigatório!"),
    obrigatorio("DATA_CRIACAO", "Campo Data da Criação Obrigatório!"),
    obrigatorio("DATA_REF", kDataReferenciaObrigatoria),
    obrigatorio("NUM_INSTR_LEGAL", kInstrucaoLegalObrigatoria),
    {Regra::ObrigatorioSe, "DATA_EXTINCAO", kDataExtincaoObrigatoria, "NUM_INSTR_LEGAL_EXTINCAO"},
}};

// ---- 966 committee members ----

constexpr std::array<Campo, 12> kCamposMembroComite = {{
    codigo("COD_COMITE", "Código do Comitê", Busca::Comite),
    codigo("COD_MEMBRO", "Código do Membro"),
    {"CPF", "CPF do Membro", Tipo::Texto, 14, kCpf},
    texto("NOME", "Nome", 60),
    texto("ENDERECO", "Endereço", 255),
    texto("EMAIL", "E-mail", 100),
    texto("TELEFONE", "Telefone", 11),
    data("DATA_ADMISSAO", "Data da Admissão"),
    data("DATA_DEMISSAO", "Data da Demissão"),
    codigo("NUM_INSTR_LEGAL", "Instrução Legal de Nomeação", Busca::Legislacao),
    data("DATA_PUBL_EXTINCAO", "Data da Publicação da Extinção"),
    data("DATA_REF", "Data de Referência"),
}};
// A two-column key: UPDATE and DELETE bind COD_COMITE, then COD_MEMBRO, and the grid is ordered by
// them.
constexpr std::array<std::string_view, 2> kChaveMembroComite = {"COD_COMITE", "COD_MEMBRO"};
// The required rule for CPF comes before the Cpf rule, so an empty CPF gets kCpfObrigatorio and an
// invalid one gets kCpfInvalido.
constexpr std::array<Verificacao, 8> kVerificacoesMembroComite = {{
    obrigatorio("COD_COMITE", "Campo Código do Comitê Obrigatório!"),
    obrigatorio("COD_MEMBRO", "Campo Código do Membro Obrigatório!"),
    obrigatorio("CPF", kCpfObrigatorio),
    {Regra::Cpf, "CPF", kCpfInvalido},
    obrigatorio("NOME", "Campo Nome do Membro Obrigatório!"),
    obrigatorio("DATA_ADMISSAO", "Campo Data da Admissão Obrigatório!"),
    obrigatorio("DATA_REF", kDataReferenciaObrigatoria),
    obrigatorio("NUM_INSTR_LEGAL", kInstrucaoLegalObrigatoria),
}};

// ---- 967 investments ----

constexpr std::array<Campo, 11> kCamposInvestimento = {{
    codigo("ENTIDADE", "Entidade", Busca::Entidade),
    codigo("COD_INVEST", "Código do Investimento"),
    texto("CNPJ_FUNDO", "CNPJ do Fundo", 18, Busca::Fundo),
    lista("ALOCACAO", "Alocação", 3, kClasses),
    data("DATA_REF", "Data de Referência"),
    texto("DESCR_INVEST", "Descrição", 50),
    texto("COD_CONTA", "Conta Bancária", 12, Busca::ContaBancaria),
    valor("VALOR_APLIC", "Valor da Aplicação"),
    valor("VALOR_RESGATE", "Valor do Resgate"),
    valor("VALOR_RENDIMENTO", "Valor do Rendimento"),
    valor("SALDO_ATUAL", "Saldo Atual"),
}};
// Keyed by the investment's code alone.
constexpr std::array<std::string_view, 1> kChaveInvestimento = {"COD_INVEST"};
// VALOR_APLIC is the only required amount; the other amounts may be left empty and are stored as
// NULL.
constexpr std::array<Verificacao, 8> kVerificacoesInvestimento = {{
    obrigatorio("ENTIDADE", kEntidadeObrigatoria),
    obrigatorio("COD_INVEST", "Campo Código do Investimento Obrigatório!"),
    obrigatorio("CNPJ_FUNDO", "Campo CNPJ do Fundo Obrigatório!"),
    obrigatorio("ALOCACAO", "Campo Alocação Obrigatório!"),
    obrigatorio("DATA_REF", kDataReferenciaObrigatoria),
    obrigatorio("DESCR_INVEST", "Campo Descrição Obrigatório!"),
    obrigatorio("COD_CONTA", "Campo Conta Bancaria Obrigatório!"),
    obrigatorio("VALOR_APLIC", "Campo Valor da Aplicação Obrigatório!"),
}};

// ---- 968 council ----

constexpr std::array<Campo, 9> kCamposConselho = {{
    codigo("ENTIDADE", "Entidade", Busca::Entidade),
    codigo("COD_CONSELHO", "Código do Conselho"),
    texto("CPF_GESTOR", "CPF do Gestor", 14, Busca::Gestor),
    data("DATA_CRIACAO", "Data da Criação"),
    data("DATA_REF", "Data de Referência"),
    codigo("NUM_INSTR_LEGAL", "Instrução Legal de Criação", Busca::Legislacao),
    lista("TIPO_CONSELHO", "Tipo de Conselho", 1, kTiposDeConselho),
    codigo("NUM_INSTR_LEGAL_EXTINCAO", "Instrução Legal de Extinção", Busca::LegislacaoExtincao),
    data("DATA_EXTINCAO", "Data da Extinção"),
}};
// Keyed by the council's code alone.
constexpr std::array<std::string_view, 1> kChaveConselho = {"COD_CONSELHO"};
// The committee's rules plus TIPO_CONSELHO, with the same conditional rule for the extinction
// date.
constexpr std::array<Verificacao, 8> kVerificacoesConselho = {{
    obrigatorio("ENTIDADE", kEntidadeObrigatoria),
    obrigatorio("COD_CONSELHO", "Campo Código do Conselho Obrigatório!"),
    obrigatorio("CPF_GESTOR", "Campo CPF Gestor Obrigatório!"),
    obrigatorio("DATA_CRIACAO", "Campo Data da Criação Obrigatório!"),
    obrigatorio("DATA_REF", kDataReferenciaObrigatoria),
    obrigatorio("NUM_INSTR_LEGAL", kInstrucaoLegalObrigatoria),
    obrigatorio("TIPO_CONSELHO", "Campo Tipo de Conselho Obrigatório!"),
    {Regra::ObrigatorioSe, "DATA_EXTINCAO", kDataExtincaoObrigatoria, "NUM_INSTR_LEGAL_EXTINCAO"},
}};

// ---- 969 council members ----

constexpr std::array<Campo, 11> kCamposMembroConselho = {{
    codigo("COD_CONSELHO", "Código do Conselho", Busca::Conselho),
    codigo("COD_MEMBROS", "Código do Membro"),
    {"CPF", "CPF do Membro", Tipo::Texto, 14, kCpf},
    lista("TIPO_REPRES", "Representatividade", 1, kRepresentacoes),
    texto("NOME", "Nome", 60),
    texto("ENDERECO", "Endereço", 255),
    texto("EMAIL", "E-mail", 100),
    texto("TELEFONE", "Telefone", 11),
    data("DATA_ADMISSAO", "Data da Admissão"),
    data("DATA_DEMISSAO", "Data da Demissão"),
    data("DATA_REF", "Data de Referência"),
}};
// The member code column is COD_MEMBROS here, against COD_MEMBRO in table 966.
constexpr std::array<std::string_view, 2> kChaveMembroConselho = {"COD_CONSELHO", "COD_MEMBROS"};
// Unlike committee members, council members need no act, but they need a representativeness.
constexpr std::array<Verificacao, 8> kVerificacoesMembroConselho = {{
    obrigatorio("COD_CONSELHO", "Campo Código do Conselho Obrigatório!"),
    obrigatorio("COD_MEMBROS", "Campo Código do Membro Obrigatório!"),
    obrigatorio("CPF", kCpfObrigatorio),
    {Regra::Cpf, "CPF", kCpfInvalido},
    obrigatorio("TIPO_REPRES", "Campo Representatividade do Conselho Obrigatório!"),
    obrigatorio("NOME", "Campo Nome do Membro Obrigatório!"),
    obrigatorio("DATA_ADMISSAO", "Campo Data da Admissão Obrigatório!"),
    obrigatorio("DATA_REF", kDataReferenciaObrigatoria),
}};

// ---- 971 allocation of resources ----

// Each percentage is labelled with the text of its class, two of them shortened.
constexpr std::array<Campo, 19> kCamposAlocacao = {{
    codigo("ENTIDADE", "Entidade", Busca::Entidade),
    data("DATA_APROV", "Data de Aprovação"),
    valor("PERC_TES_NAC", kClasses[0].texto),
    valor("PERC_TIT_TN", kClasses[1].texto),
    valor("PERC_OPER_COMPROM", kClasses[2].texto),
    valor("PERC_RENDAFIXA_REF", kClasses[3].texto),
    valor("PERC_RENDA_FIXA", kClasses[4].texto),
    valor("PERC_POUPANCA", kClasses[5].texto),
    valor("PERC_DIREITOS_CRED_ABERTO", kClasses[6].texto),
    valor("PERC_DIREITOS_CRED_FECHADO", kClasses[7].texto),
    valor("PERC_RENDA_FIXA_PRIVADO", kClasses[8].texto),
    valor("PERC_ACOES_REFER", kClasses[9].texto),
    valor("PERC_IND_REFER_ACOES", kClasses[10].texto),
    valor("PERC_ACOES", kClasses[11].texto),
    valor("PERC_MULTIMERCADO", "Multimercado - aberto - Art. 8º, IV"),
    valor("PERC_PARTICIPACOES", kClasses[13].texto),
    valor("PERC_IMOBILIARIO", kClasses[14].texto),
    valor("PERC_OUTROS_INVESTIMENTOS", "Outros Investimentos"),
    data("DATA_REF", "Data de Referência"),
}};
// Rows are named by entity and approval date together. The date is bound as a Date in the WHERE,
// so both must be filled.
constexpr std::array<std::string_view, 2> kChaveAlocacao = {"ENTIDADE", "DATA_APROV"};
// None of the percentages is required.
constexpr std::array<Verificacao, 3> kVerificacoesAlocacao = {{
    obrigatorio("ENTIDADE", kEntidadeObrigatoria),
    obrigatorio("DATA_APROV", "Data de Aprovação Obrigatório!"),
    obrigatorio("DATA_REF", kDataReferenciaObrigatoria),
}};

// ---- 972 instalment agreements ----

constexpr std::array<Campo, 10> kCamposParcelamento = {{
    codigo("ENTIDADE", "Entidade", Busca::Entidade),
    texto("NUMERO_LEI", "Número da Lei", 10),
    data("DATA_PUBL", "Data da Publicação"),
    texto("NUMERO_TERMO", "Número do Termo", 10),
    data("DATA_TERMO", "Data do Termo"),
    texto("COMPET_PARC", "Competências Parceladas", 200),
    valor("VALOR_PARCELA", "Valor da Parcela"),
    texto("NUMERO_TERMO_REVOG", "Número do Termo de Revogação", 10),
    data("DATA_REVOG_PARC", "Data da Revogação"),
    data("DATA_REF", "Data de Referência"),
}};
// NUMERO_LEI is text, so the key is bound trimmed and upper-cased, as ValorDoEditor gives it.
constexpr std::array<std::string_view, 2> kChaveParcelamento = {"ENTIDADE", "NUMERO_LEI"};
// Only the law's data, the instalment periods and the reference date are required; the term,
// amount and revocation fields may be empty.
constexpr std::array<Verificacao, 5> kVerificacoesParcelamento = {{
    obrigatorio("ENTIDADE", kEntidadeObrigatoria),
    obrigatorio("NUMERO_LEI", "Campo Numero Lei Obrigatório!"),
    obrigatorio("DATA_PUBL", "Campo Data da Publicação Obrigatório!"),
    obrigatorio("COMPET_PARC", "Campo Competencias Parceladas Obrigatório!"),
    obrigatorio("DATA_REF", "Campo Data de Referencia Obrigatório!"),
}};

// Each entry gives a code, the table's name, two texts, then the editors, key and rules. Cadastro
// builds every statement from these, and Verifica runs the rules.
const std::array<Tabela, 8> kTabelas = {{
    {965, "RPPS_COMITE", "Comitê do RPPS", "Digitação do Comitê do RPPS", kCamposComite, kChaveComite,
     kVerificacoesComite},
    {966, "RPPS_COMITE_MEMBROS", "Membros do Comitê do RPPS", "Digitação de Membros do Comitê do RPPS",
     kCamposMembroComite, kChaveMembroComite, kVerificacoesMembroComite},
    {967, "RPPS_INVESTIMENTO", "Investimentos do RPPS", "Digitação dos Investimentos do RPPS",
     kCamposInvestimento, kChaveInvestimento, kVerificacoesInvestimento},
    {968, "RPPS_CONSELHO", "Conselho do RPPS", "Digitação do Conselho do RPPS", kCamposConselho,
     kChaveConselho, kVerificacoesConselho},
    {969, "RPPS_CONSELHO_MEMBROS", "Membros do Conselho do RPPS", "Digitação de Membros do Conselho do RPPS",
     kCamposMembroConselho, kChaveMembroConselho, kVerificacoesMembroConselho},
    {970, "RPPS_LEGISLACAO", "Legislação do RPPS", "Digitação da Legislação do RPPS", kCamposLegislacao,
     kChaveLegislacao, kVerificacoesLegislacao},
    {971, "RPPS_ALOCACAO_RECURSOS", "Alocação de Recursos do RPPS",
     "Digitação da Alocação de Recursos do RPPS", kCamposAlocacao, kChaveAlocacao, kVerificacoesAlocacao},
    {972, "RPPS_PARCELAMENTO", "Parcelamentos do RPPS", "Digitação do Parcelamento do RPPS",
     kCamposParcelamento, kChaveParcelamento, kVerificacoesParcelamento},
}};

// The menu has ten items, but only 965 to 972 have a Tabela; TabelaDoCodigo returns nullptr for
// 973 and 974.
constexpr std::array<ItemDaLista, 10> kItens = {{
    {965, "965 - Comitê de Investimentos"},
    {966, "966 - Membros do Comitê de Investimentos"},
    {967, "967 - Investimentos"},
    {968, "968 - Conselho"},
    {969, "969 - Membros do Conselho"},
    {970, "970 - Legislação"},
    {971, "971 - Alocação de Recursos"},
    {972, "972 - Parcelamentos"},
    {973, "973 - Beneficios Segurado"},
    {974, "974 - Pensionistas"},
}};

}  // namespace

std::span<const Tabela> Tabelas() {
    return kTabelas;
}

// A linear search over the eight tables; nullptr for a code without a table.
const Tabela* TabelaDoCodigo(int codigo) {
    for (const Tabela& t : kTabelas)
        if (t.codigo == codigo) return &t;
    return nullptr;
}

// A linear search by column name. The nullptr is left to callers, and both Cadastro.cpp and
// Verifica turn it into std::logic_error.
const Campo* CampoDe(const Tabela& tabela, std::string_view coluna) {
    for (const Campo& c : tabela.campos)
        if (c.coluna == coluna) return &c;
    return nullptr;
}

// The same list that checks the ALOCACAO editor of table 967.
std::span<const Opcao> ClassesDeAlocacao() {
    return kClasses;
}

// The menu entries, including the codes that have no Tabela.
std::span<const ItemDaLista> ItensDaLista() {
    return kItens;
}

}  // namespace simce::rpps
