// SPDX-License-Identifier: Proprietary
// The pension scheme's registers of the made-up municipality: its legislation, the investment
// committee and the councils with their members, the investments of every month, the approved
// allocation of resources and the instalment agreements of contributions owed to it. The pension
// institute (entity 4) keeps them; the instalments are the prefeitura's. January has a row of every
// register, so that a January run writes every pension-scheme file.
//
// Draws are made one per statement (argument evaluation order is unspecified).
#include <string>
#include <vector>

#include "devdb/Calendar.h"
#include "devdb/Municipio.h"
#include "devdb/Names.h"
#include "devdb/Valores.h"

namespace simce::devdb {

using db::Null;

namespace {

// Month names in calendar order, indexed by m - 1, so month 1 gives "janeiro"; each portaria's
// EMENTA names its month from here.
const char* const kMeses[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                              "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};

}  // namespace

// Writes the pension-scheme registers one table after another and then reports how many rows they
// hold in total. Each field that needs a random value draws from random_ in statement order, so
// moving or reordering statements changes every value generated after that point.
void Municipio::previdencia() {
    TableWriter lei(
        loader_, "RPPS_LEGISLACAO",
        {"NUM_INSTR_LEGAL", "DATA_PUBL", "FUNCAO", "EMENTA", "TIPO", "NUM_LEGIS_REVOG", "DATA_LEGIS_REVOG"});
    // Law 101 creates the scheme six years before year_ and revokes nothing; both councils cite it
    // as their founding instrument.
    lei.add({integer(101), Date{year_ - 6, 3, 15}, "1",
             "Institui o Regime Próprio de Previdência Social do Município", "L", Null, Null});
    // Decree 102 revokes instrument "098/<year_ - 3>" on 10 April of year_, and committee 1 and
    // its members cite it.
    lei.add({integer(102), Date{year_ - 3, 8, 2}, "2", "Dispõe sobre o Comitê de Investimentos do RPPS", "D",
             "098/" + std::to_string(year_ - 3), Date{year_, 4, 10}});
    // Portarias are numbered from 103, one per month, so January gets 103 and May (m = 5) gets
    // 107, the instrument that committee 2 and its members cite.
    int numero = 102;
    for (int m = 1; m <= 12; ++m) {
        lei.add({integer(++numero), diaUtil(m, random_.between(2, 26)), "2",
                 "Portaria de concessão de benefícios previdenciários de " + std::string(kMeses[m - 1]), "P",
                 Null, Null});
    }
    // One manager CPF is drawn once and reused for both committees and both councils.
    const std::string gestor = NewCpf(random_);
    TableWriter comite(loader_, "RPPS_COMITE",
                       {"COD_COMITE", "ENTIDADE", "DATA_CRIACAO", "CPF_GESTOR", "NUM_INSTR_LEGAL",
                        "NUM_INSTR_LEGAL_EXTINCAO", "DATA_EXTINCAO", "DATA_REF"});
    TableWriter membro(
        loader_, "RPPS_COMITE_MEMBROS",
        {"COD_MEMBRO", "COD_COMITE", "CPF", "NOME", "ENDERECO", "EMAIL", "TELEFONE", "DATA_ADMISSAO",
         "DATA_DEMISSAO", "NUM_INSTR_LEGAL", "DATA_PUBL_EXTINCAO", "DATA_REF"});
    // Committee 1 dates from the decree that created it and has its reference at the end of
    // January. Committee 2 is created on 1 July with its reference at the end of July.
    comite.add({integer(1), integer(4), Date{year_ - 3, 8, 2}, gestor, integer(102), Null, Null,
                Date{year_, 1, 31}});
    comite.add(
        {integer(2), integer(4), Date{year_, 7, 1}, gestor, integer(107), Null, Null, Date{year_, 7, 31}});
    // COD_MEMBRO restarts at 1 for each committee, so only the pair with COD_COMITE identifies a
    // member. Admission dates work out to 1 February of year_ - 1 when c = 1 and to 1 July of
    // year_ when c = 2.
    for (int c = 1; c <= 2; ++c) {
        for (int k = 1; k <= 3; ++k) {
            const std::string nome = PersonName(random_);
            membro.add({integer(k), integer(c), NewCpf(random_), nome.substr(0, 60), StreetAddress(random_),
                        "membro" + std::to_string(k) + "@previdencia.santaluziadonorte.ce.gov.br",
                        "88" + random_.digits(9), Date{year_ - 1 + c - 1, c == 1 ? 2 : 7, 1}, Null,
                        integer(c == 1 ? 102 : 107), Null, Date{year_, c == 1 ? 1 : 7, c == 1 ? 31 : 31}});
        }
    }
    TableWriter investimento(loader_, "RPPS_INVESTIMENTO",
                             {"COD_INVEST", "ENTIDADE", "COD_CONTA", "CNPJ_FUNDO", "DATA_REF", "DESCR_INVEST",
                              "ALOCACAO", "VALOR_APLIC", "VALOR_RESGATE", "VALOR_RENDIMENTO", "SALDO_ATUAL"});
    // Entity 4 sits at index 3. at() throws std::out_of_range if that entity has no
    // "investimentos" account.
    const std::string conta = entidades_[3].contaFonte.at("investimentos");
    // Each fund carries a running balance that is updated every month.
    struct Fundo {
        std::string cnpj, nome, alocacao;
        double saldo;
    };
    std::vector<Fundo> fundos;
    // Each template pairs a fund name with the allocation code written to ALOCACAO. Funds cycle
    // through the three templates.
    const char* const nomes[][2] = {{"FI RENDA FIXA TÍTULOS PÚBLICOS IMA-B", "101"},
                                    {"FI RENDA FIXA REFERENCIADO DI", "104"},
                                    {"FI EM AÇÕES DIVIDENDOS", "203"}};
    const int quantosFundos = volume(30, 3);
    for (int k = 0; k < quantosFundos; ++k) {
        // Funds after the third get a numeric suffix. With k = 3, 4 and 5, k / 3 + 1 gives " 2",
        // and with k = 6 it gives " 3".
        const auto& n = nomes[k % 3];
        fundos.push_back({NewCnpj(random_),
                          std::string(n[0]) + (k >= 3 ? " " + std::to_string(k / 3 + 1) : ""), n[1],
                          static_cast<double>(random_.between(100000000, 900000000)) / 100.0});
    }
    // Codes run on across months, and each month covers every fund. With n funds, fund i in month
    // m gets (m - 1) * n + i + 1.
    int codigo = 0;
    for (int m = 1; m <= 12; ++m) {
        for (Fundo& f : fundos) {
            const double aplicado = static_cast<double>(random_.between(0, 20000000)) / 100.0;
            const double resgatado = static_cast<double>(random_.between(0, 10000000)) / 100.0;
            // Income is 0.30% to 1.10% of the balance before this month's movements. For example,
            // a balance of 1,000,000.00 with a draw of 50 gives 5,000.00.
            const double rendimento = f.saldo * static_cast<double>(random_.between(30, 110)) / 10000.0;
            // The balance is updated before the row is written, so SALDO_ATUAL holds the closing
            // balance of month m.
            f.saldo += aplicado - resgatado + rendimento;
            investimento.add({integer(++codigo), integer(4), conta, f.cnpj, LastDayOfMonth(year_, m),
                              f.nome.substr(0, 50), f.alocacao, aplicado, resgatado, rendimento, f.saldo});
        }
    }
    TableWriter conselho(loader_, "RPPS_CONSELHO",
                         {"COD_CONSELHO", "ENTIDADE", "DATA_CRIACAO", "CPF_GESTOR", "NUM_INSTR_LEGAL",
                          "TIPO_CONSELHO", "DATA_EXTINCAO", "NUM_INSTR_LEGAL_EXTINCAO", "DATA_REF"});
    TableWriter conselheiro(loader_, "RPPS_CONSELHO_MEMBROS",
                            {"COD_MEMBROS", "COD_CONSELHO", "CPF", "TIPO_REPRES", "NOME", "ENDERECO", "EMAIL",
                             "TELEFONE", "DATA_ADMISSAO", "DATA_DEMISSAO", "DATA_REF"});
    // The two councils share a creation date and the founding law, and differ only in
    // TIPO_CONSELHO.
    conselho.add({integer(1), integer(4), Date{year_ - 6, 4, 1}, gestor, integer(101), "A", Null, Null,
                  Date{year_, 1, 31}});
    conselho.add({integer(2), integer(4), Date{year_ - 6, 4, 1}, gestor, integer(101), "F", Null, Null,
                  Date{year_, 1, 31}});
    // Representation codes go to members in k order, so each council has one member of each code.
    const char* const representacao[] = {"1", "2", "3", "4"};
    for (int c = 1; c <= 2; ++c) {
        for (int k = 1; k <= 4; ++k) {
            const std::string nome = PersonName(random_);
            // Every council member gets the same admission date, the same e-mail and a reference
            // at the end of January.
            conselheiro.add({integer(k), integer(c), NewCpf(random_), representacao[k - 1],
                             nome.substr(0, 60), StreetAddress(random_),
                             "conselho@previdencia.santaluziadonorte.ce.gov.br", "88" + random_.digits(9),
                             Date{year_ - 1, 1, 2}, Null, Date{year_, 1, 31}});
        }
    }
    TableWriter alocacao(
        loader_, "RPPS_ALOCACAO_RECURSOS",
        {"ENTIDADE", "DATA_APROV", "PERC_TES_NAC", "PERC_TIT_TN", "PERC_OPER_COMPROM", "PERC_RENDAFIXA_REF",
         "PERC_RENDA_FIXA", "PERC_POUPANCA", "PERC_DIREITOS_CRED_ABERTO", "PERC_DIREITOS_CRED_FECHADO",
         "PERC_RENDA_FIXA_PRIVADO", "PERC_ACOES_REFER", "PERC_IND_REFER_ACOES", "PERC_ACOES",
         "PERC_MULTIMERCADO", "PERC_PARTICIPACOES", "PERC_IMOBILIARIO", "PERC_OUTROS_INVESTIMENTOS",
         "DATA_REF"});
    // The approved percentages add up to 40 + 10 + 15 + 10 + 5 + 10 + 5 + 5 = 100.
    alocacao.add({integer(4), Date{year_ - 1, 12, 20}, 40.0, 10.0, 0.0, 15.0, 10.0, 0.0, 5.0, 0.0, 0.0, 10.0,
                  0.0, 5.0, 5.0, 0.0, 0.0, 0.0, Date{year_, 1, 31}});
    TableWriter parcelamento(
        loader_, "RPPS_PARCELAMENTO",
        {"NUMERO_LEI", "ENTIDADE", "DATA_PUBL", "NUMERO_TERMO", "DATA_TERMO", "COMPET_PARC", "VALOR_PARCELA",
         "NUMERO_TERMO_REVOG", "DATA_REVOG_PARC", "DATA_REF"});
    // The current agreement belongs to entity 1, not to the institute. The instalment is drawn in
    // cents, which gives 10,000.00 to 50,000.00.
    parcelamento.add(
        {"045/" + std::to_string(year_ - 1), integer(1), Date{year_ - 1, 11, 5},
         "001/" + std::to_string(year_), Date{year_, 2, 10},
         "Contribuições patronais de 01/" + std::to_string(year_ - 3) + " a 12/" + std::to_string(year_ - 2),
         static_cast<double>(random_.between(1000000, 5000000)) / 100.0, Null, Null, Date{year_, 2, 28}});
    // An older agreement whose term was revoked and replaced in January.
    parcelamento.add({"012/" + std::to_string(year_ - 4), integer(1), Date{year_ - 4, 5, 20},
                      "003/" + std::to_string(year_ - 4), Date{year_ - 4, 6, 1},
                      "Contribuições dos servidores de 07/" + std::to_string(year_ - 5) + " a 12/" +
                          std::to_string(year_ - 5),
                      static_cast<double>(random_.between(500000, 2000000)) / 100.0,
                      "002/" + std::to_string(year_), diaUtil(1, 15), Date{year_, 1, 31}});
    // The total counts the rows of all eight registers under a single label.
    loader_.report("previdência própria", lei.rows() + comite.rows() + membro.rows() + investimento.rows() +
                                              conselho.rows() + conselheiro.rows() + alocacao.rows() +
                                              parcelamento.rows());
}

}  // namespace simce::devdb
