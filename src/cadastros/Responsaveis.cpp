// SPDX-License-Identifier: Proprietary
#include "cadastros/Responsaveis.h"

#include <array>

namespace simce::cadastros {

namespace {

// The thirteen columns of TCMCE_RESP. CODIGO is the only integer, and each text field carries its
// column width, 18 for every CPF and CNPJ.
constexpr std::array<Campo, 13> kCampos = {{
    {"CODIGO", "Código", TipoCampo::Inteiro, 0, true},
    {"GESTOR_CPF", "CPF do Gestor", TipoCampo::Texto, 18},
    {"GESTOR_NOME", "Nome do Gestor", TipoCampo::Texto, 40},
    {"GESTOR_CARGO", "Tipo de Cargo", TipoCampo::Texto, 2},
    {"CONT_CPF", "CPF do Responsável", TipoCampo::Texto, 18},
    {"CONT_NOME", "Nome do Responsável", TipoCampo::Texto, 40},
    {"CONT_CRC", "CRC do Responsável", TipoCampo::Texto, 18},
    {"EMP_CNPJ", "CNPJ da Empresa de Contabilidade", TipoCampo::Texto, 18},
    {"EMP_NOME", "Nome da Empresa de Contabilidade", TipoCampo::Texto, 60},
    {"INF_CPF", "CPF do Assessor", TipoCampo::Texto, 18},
    {"INF_NOME", "Nome do Assessor", TipoCampo::Texto, 40},
    {"INF_CNPJ", "CNPJ da Empresa de Informática", TipoCampo::Texto, 18},
    {"INF_EMPRESA", "Nome da Empresa de Informática", TipoCampo::Texto, 60},
}};

// The list's columns, in the order of the ColunaDaLista enum (code, name, cargo), each mapped to
// its column on the alias R of the list query.
constexpr std::array<Coluna, 3> kColunas = {{
    {"CODIGO", "R.CODIGO"},
    {"GESTOR_NOME", "R.GESTOR_NOME"},
    {"GESTOR_CARGO", "R.GESTOR_CARGO"},
}};

}  // namespace

Responsaveis::Responsaveis(db::Database& base) : Cadastro(base, descricaoDeResponsaveis()) {}

const DescricaoDeCadastro& Responsaveis::descricaoDeResponsaveis() {
    // The record is read by CODIGO, and the list initially sorts on ColunaNome.
    static const DescricaoDeCadastro d{
        .tabela = {"TCMCE_RESP", kCampos},
        .consultaRegistro = R"sql(SELECT * FROM TCMCE_RESP WHERE CODIGO = ?)sql",
        .lista = {R"sql(SELECT R.CODIGO, R.GESTOR_NOME, R.GESTOR_CARGO
FROM TCMCE_RESP R)sql",
                  kColunas, "R.CODIGO", "R.GESTOR_NOME"},
        .ordemInicial = {ColunaNome, false},
    };
    return d;
}

// Loads the row with key "1". If it is missing, builds an empty record from the same field list,
// sets CODIGO to "1" and writes it. The returned record is the one just built, not one read back
// from the table.
Registro Responsaveis::garanteRegistro() {
    if (std::optional<Registro> r = carrega({"1"})) return std::move(*r);
    Registro novo(descricaoDeResponsaveis().tabela.campos);
    novo.define("CODIGO", "1");
    grava(novo);
    return novo;
}

}  // namespace simce::cadastros
