// SPDX-License-Identifier: Proprietary
// The values fixed at the start of a generation run, and the expansion of the named run values in a
// layout's query text into bound parameters.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"
#include "engine/Catalog.h"
#include "funcoes/Date.h"

namespace simce::engine {

struct RunValues {
    std::string exercicio;  // four digits, CADCLI.MEXER
    int ano = 0;
    std::string municipio;  // three digits
    int referencia = 1;     // 0 = budget, 1..12 = month
    Responsabilidade responsabilidade = Responsabilidade::PR;
    TipoEnvio tipoEnvio = TipoEnvio::X;
    bool consolidar = false;
    std::int64_t entidade = 0;            // the chosen entity ("Cód. Entidade")
    std::vector<std::int64_t> entidades;  // {ENTIDADES}
    Date dataIni;                         // {DATA_INI}
    Date dataFim;                         // {DATA_FIM}
    std::string periodo;                  // year + month of {DATA_FIM}, six digits
    std::string tceceRec;                 // CADCLI.TCECE_REC as stored
    std::string orgaoRec;                 // {ORGAO_REC}: characters 1-2 of TCECE_REC
    std::string unidadeRec;               // {UNIDADE_REC}: characters 3-4 of TCECE_REC
    std::string lote;                     // batch number
    std::string unidadeGestorLicitacao;   // the unit whose manager 501 names (module settings)
    char letraEntidade = 'P';             // P, C or I, for PR, CA or UG (the archive's name)

    int mes() const { return referencia == 0 ? 1 : referencia; }
    std::string mesTexto() const;  // two digits
    std::string anoMes() const { return periodo; }
    std::string ano00() const { return exercicio + "00"; }
    std::string ano01() const { return exercicio + "01"; }
    std::string ano0101() const { return exercicio + "0101"; }
    std::string entidadesTexto() const;   // "1,2,5"
    std::string referenciaTexto() const;  // the reference entry, e.g. "01 - Janeiro"

    // Sets the month and the dates of a reference for the given year (month "01" for reference 0).
    void setReferencia(int reference, int year);
};

struct RunValues;

// The text of a query fragment a layout supplies by name, or nothing when the name is not one of
// its fragments. Fragments are chosen from constants and may hold named run values.
using QueryFragments = std::optional<std::string_view> (*)(std::string_view name, const RunValues& values);

// A query ready to prepare: the text with "?" markers and the values to bind, in order.
struct BoundQuery {
    std::string sql;
    std::vector<db::Param> params;
};

// The bound values in order, as the SQL log shows them: dates as dd.mm.yyyy, texts quoted.
std::string DescribeParams(const std::vector<db::Param>& params);

// Expands the named run values of a query text:
//   {ENTIDADES}                 the entity list, written from the integers read back from the database;
//   {DATA_INI}, {DATA_FIM}      bound dates;
//   {ORGAO_REC}, {UNIDADE_REC}  bound texts;
//   {MUNICIPIO}                 the municipality code, bound as an integer;
// then a fragment of `fragments`, expanded in turn, and any name of `extra`, bound as given. An unknown
// name is a programming error (std::logic_error).
BoundQuery ExpandQuery(std::string_view text, const RunValues& values,
                       const std::map<std::string, db::Param, std::less<>>& extra = {},
                       QueryFragments fragments = nullptr);

}  // namespace simce::engine
