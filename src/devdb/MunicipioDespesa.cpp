// SPDX-License-Identifier: Proprietary
// The expense side of the made-up municipality: budget lines and their changes, procurement and
// contracts, works, and a year of commitments with settlements, payments, deductions, invoices
// and per-diems; then the extra-budget commitments that remit what was withheld.
#include <algorithm>
#include <cmath>
#include <map>

#include "devdb/Calendar.h"
#include "devdb/Municipio.h"
#include "devdb/Names.h"
#include "devdb/Valores.h"

namespace simce::devdb {

using db::Null;
using db::Param;

namespace {

// True for the three payroll elements (active staff, retirees, pensioners). Payroll lines are
// among those that also get the unit's own source as a second line.
bool isPayroll(Elemento e) {
    return e == Elemento::Pessoal || e == Elemento::Aposentadoria || e == Elemento::Pensao;
}

// Allocation range of a budget line, by element (cents).
std::pair<Cents, Cents> dotacao(Elemento e) {
    // Ranges are in cents, so Pessoal draws between 600,000.00 and 3,000,000.00. orcamento then
    // rounds the draw down to whole currency units.
    switch (e) {
        case Elemento::Pessoal:
            return {60000000, 300000000};
        case Elemento::Aposentadoria:
            return {50000000, 200000000};
        case Elemento::Pensao:
            return {20000000, 80000000};
        case Elemento::Encargos:
            return {10000000, 50000000};
        case Elemento::Juros:
            return {5000000, 20000000};
        case Elemento::Amortizacao:
            return {10000000, 60000000};
        case Elemento::Diarias:
            return {1500000, 6000000};
        case Elemento::Material:
            return {5000000, 60000000};
        case Elemento::Distribuicao:
            return {3000000, 20000000};
        case Elemento::Passagens:
            return {1000000, 4000000};
        case Elemento::ServicoPF:
            return {3000000, 20000000};
        case Elemento::ServicoPJ:
            return {8000000, 90000000};
        case Elemento::Tic:
            return {2000000, 15000000};
        case Elemento::Auxilio:
            return {2000000, 20000000};
        case Elemento::Obras:
            return {40000000, 300000000};
        case Elemento::Equipamentos:
            return {3000000, 40000000};
    }
    // Reached only for a value outside the enumerators handled above.
    return {1000000, 10000000};
}

}  // namespace

// ---- budget ----

void Municipio::orcamento() {
    // One PARAMORC row. The law number is three zero-padded digits over the previous year, PERCE
    // is 30.00 (3000 with two decimal places), and the law is dated and published in mid-December
    // of the previous year.
    TableWriter param(loader_, "PARAMORC", {"ANO", "LEI", "PERCE", "DTLEI", "DTPUBLICACAO"});
    param.add({std::to_string(year_), zeros(random_.between(60, 150), 3) + "/" + std::to_string(year_ - 1),
               Decimal{3000, 2}, Date{year_ - 1, 12, 15}, Date{year_ - 1, 12, 18}});

    // Returns the index of the first category with that element. For Pessoal, temporario picks the
    // 3.1.90.04.00 category (true) or any other Pessoal category (false). Falls back to index 0
    // when nothing matches.
    auto categoria = [&](Elemento e, bool temporario = false) {
        for (std::size_t i = 0; i < categorias_.size(); ++i) {
            if (categorias_[i].elemento == e &&
                (e != Elemento::Pessoal || (categorias_[i].catec == "3.1.90.04.00") == temporario)) {
                return static_cast<int>(i);
            }
        }
        return 0;
    };
    for (std::size_t ui = 0; ui < unidades_.size(); ++ui) {
        const Unidade& u = unidades_[ui];
        for (std::size_t k = 0; k < u.acoes.size(); ++k) {
            const Acao& a = acoes_[static_cast<std::size_t>(u.acoes[k])];
            std::vector<int> cats;
            // The action code decides which categories get lines. A first character '0' gives debt
            // service, '1' gives projects (works and equipment), and action 2014 gives the pension
            // payrolls. Every other action gets the running costs below.
            if (a.projativ[0] == '0') {
                cats = {categoria(Elemento::Juros), categoria(Elemento::Amortizacao)};
            } else if (a.projativ[0] == '1') {
                cats = {categoria(Elemento::Obras), categoria(Elemento::Equipamentos)};
            } else if (a.projativ == "2014") {
                cats = {categoria(Elemento::Aposentadoria), categoria(Elemento::Pensao)};
            } else {
                // Only a unit's first action carries its payroll, and only when the unit has
                // pessoal set. Units of poder 04 also get the temporary-staff category.
                if (k == 0 && u.pessoal) {
                    cats = {categoria(Elemento::Pessoal), categoria(Elemento::Encargos)};
                    if (u.poder == "04") cats.push_back(categoria(Elemento::Pessoal, true));
                }
                for (Elemento e : {Elemento::Material, Elemento::ServicoPJ, Elemento::ServicoPF,
                                   Elemento::Diarias, Elemento::Equipamentos}) {
                    cats.push_back(categoria(e));
                }
                if (u.poder == "01" || u.poder == "02" || u.poder == "03") {
                    cats.push_back(categoria(Elemento::Tic));
                    cats.push_back(categoria(Elemento::Passagens));
                }
                if (u.poder == "05") cats.push_back(categoria(Elemento::Distribuicao));
                if (u.poder == "07") {
                    cats.push_back(categoria(Elemento::Auxilio));
                    cats.push_back(categoria(Elemento::Distribuicao));
                }
            }
            for (int c : cats) {
                const Elemento e = categorias_[static_cast<std::size_t>(c)].elemento;
                std::vector<std::string> fontes;
                if (u.fonte == "3" || u.fonte == "7") {
                    fontes = {u.fonte};  // FUNDEB and the pension institute spend only their own resources
                } else {
                    // Any other unit funds all its lines from source 1. Payroll, material,
                    // firm-service and works lines get a second line from the unit's own source
                    // when it has one, so each (category, source) pair is its own line.
                    fontes = {"1"};
                    if (!u.fonte.empty() && (isPayroll(e) || e == Elemento::Material ||
                                             e == Elemento::ServicoPJ || e == Elemento::Obras)) {
                        fontes.push_back(u.fonte);
                    }
                }
                for (const std::string& f : fontes) {
                    Linha l;
                    // Fichas are numbered across all units in creation order. alteracoes continues
                    // the same counter for the lines it opens.
                    l.ficha = ++ultimaFicha_;
                    l.unidade = static_cast<int>(ui);
                    l.acao = u.acoes[k];
                    l.categoria = c;
                    l.fongrupo = f;
                    l.foncodigo = "100" + f;
                    const auto [lo, hi] = dotacao(e);
                    // Rounded down to whole currency units: a draw of 12,345,678 cents becomes
                    // 12,345,600.
                    l.dotac = valor(lo, hi) / 100 * 100;
                    linhas_.push_back(l);
                }
            }
        }
    }

    TableWriter desdis(
        loader_, "DESDIS",
        {"FICHA", "EMPRESA", "PODER", "ORGAO", "UNIDADE", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "PROJATIV",
         "ACAO", "CATEC", "FONGRUPO", "FONCODIGO", "DOTAC", "EXTRA", "CODLO", "CREDITO"});
    TableWriter desorc(loader_, "DESORC",
                       {"FICHA", "EMPRESA", "PODER", "ORGAO", "UNIDADE", "FUNCAO", "SUBFUNCAO", "PROGRAMA",
                        "PROJATIV", "ACAO", "CATEC", "ESFERA", "FONGRUPO", "FONCODIGO", "DOTAC"});
    // Every line at this point is in the budget law, so each gets a DESDIS row (EXTRA 'N', no
    // credit kind) and a DESORC row with the same allocation.
    for (const Linha& l : linhas_) {
        const Unidade& u = unidades_[static_cast<std::size_t>(l.unidade)];
        const Acao& a = acoes_[static_cast<std::size_t>(l.acao)];
        const std::string& catec = categoriaDa(l).catec;
        desdis.add({integer(l.ficha), integer(u.entidade), u.poder, u.orgao, u.unidade, a.funcao, a.subfuncao,
                    a.programa, a.projativ, a.projativ, catec, l.fongrupo, l.foncodigo, money(l.dotac), "N",
                    u.codlo(), Null});
        // Health, social assistance and social security belong to the social-security budget.
        const int esfera = a.funcao == "10" || a.funcao == "08" || a.funcao == "09" ? 20 : 10;
        desorc.add({integer(l.ficha), integer(u.entidade), u.poder, u.orgao, u.unidade, a.funcao, a.subfuncao,
                    a.programa, a.projativ, a.projativ, catec, integer(esfera), l.fongrupo, l.foncodigo,
                    money(l.dotac)});
    }
    loader_.report("orçamento (linhas)", desdis.rows() + desorc.rows() + param.rows());
}

// Budget changes by decree: every month a supplementary credit funded by an annulment (kinds 3
// and 1), a reallocation (8 or 9, out of one line into another) and a change of source (7);
// every other month a supplementary credit from excess revenue (5); every quarter a special
// credit (4) that opens a line not in the budget law; once a year an extraordinary credit (2).
void Municipio::alteracoes() {
    TableWriter decretos(loader_, "CADDECRETO", {"DECRETO", "DTDECRETO", "LEI", "DTLEI"});
    TableWriter desald(loader_, "DESALD", {"NLANC", "FICHA", "DECRETO", "DTLAN", "IE", "VALOR"});
    TableWriter novas(
        loader_, "DESDIS",
        {"FICHA", "EMPRESA", "PODER", "ORGAO", "UNIDADE", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "PROJATIV",
         "ACAO", "CATEC", "FONGRUPO", "FONCODIGO", "DOTAC", "EXTRA", "CODLO", "CREDITO"});
    int decreto = 0;
    int nlanc = 0;
    const std::string lei = zeros(random_.between(60, 150), 3) + "/" + std::to_string(year_ - 1);
    const Date dataLei{year_ - 1, 12, 15};
    // Lines that may give or take: not payroll, not debt.
    std::vector<int> candidatas;
    // Payroll, employer-contribution and debt lines never give or take allocation, so their
    // monthly commitments can count on the original allocation.
    for (std::size_t i = 0; i < linhas_.size(); ++i) {
        const Elemento e = categoriaDa(linhas_[i]).elemento;
        if (!isPayroll(e) && e != Elemento::Encargos && e != Elemento::Juros && e != Elemento::Amortizacao) {
            candidatas.push_back(static_cast<int>(i));
        }
    }
    // Writes the DESALD row and records the dated change on the line, so disponivel and livre
    // count it from that day on. nlanc numbers the entries across all decrees.
    auto lancamento = [&](int linha, int numero, const Date& data, int ie, Cents delta) {
        Linha& l = linhas_[static_cast<std::size_t>(linha)];
        desald.add({integer(++nlanc), integer(l.ficha), integer(numero), data, integer(ie), money(delta)});
        l.alteracoes.emplace_back(DayNumber(data), delta);
    };
    // Based on the original allocation only, ignoring earlier changes. A line of 10,000,000 cents
    // gives 100,000 to 500,000, rounded to whole units and never less than 100,000.
    auto fatia = [&](int linha) {
        const Cents d = linhas_[static_cast<std::size_t>(linha)].dotac;
        return std::max<Cents>(100000, valor(d / 100, d / 20) / 100 * 100);  // 1% to 5% of the line
    };
    // Draws again until a different line comes up, so candidatas must hold at least two distinct
    // lines.
    auto outra = [&](int linha) {
        int other = random_.pick(candidatas);
        while (other == linha)
            other = random_.pick(candidatas);
        return other;
    };
    // Grows with the scale; the demo has at least one such decree a month.
    const int porMes = volume(2, 1);
    for (int m = 1; m <= 12; ++m) {
        for (int k = 0; k < porMes; ++k) {
            // Each of these decrees carries three pairs of entries that cancel out in total: the
            // annulment-funded credit, the reallocation and the change of source.
            const Date data = diaUtil(m, random_.between(3, 26));
            decretos.add({integer(++decreto), data, lei, dataLei});
            // Supplementary credit funded by an annulment.
            const int de = random_.pick(candidatas);
            const int para = outra(de);
            const Cents x = fatia(de);
            lancamento(para, decreto, data, 3, x);
            lancamento(de, decreto, data, 1, -x);
            // Reallocation.
            const int ie = random_.percent(70) ? 8 : 9;
            const int de2 = random_.pick(candidatas);
            const int para2 = outra(de2);
            const Cents y = fatia(de2);
            lancamento(de2, decreto, data, ie, -y);
            lancamento(para2, decreto, data, ie, y);
            // Change of source: out of a line, into another of a different source group.
            const int de3 = random_.pick(candidatas);
            int para3 = outra(de3);
            // Up to 20 redraws for a line of another source group. After that the last draw is
            // kept even if its group is the same.
            for (int tries = 0; tries < 20 && linhas_[static_cast<std::size_t>(para3)].fongrupo ==
                                                  linhas_[static_cast<std::size_t>(de3)].fongrupo;
                 ++tries) {
                para3 = outra(de3);
            }
            const Cents z = fatia(de3);
            lancamento(de3, decreto, data, 7, -z);
            lancamento(para3, decreto, data, 7, z);
        }
        if (m % 2 == 0) {
            const Date data = diaUtil(m, random_.between(3, 26));
            decretos.add({integer(++decreto), data, lei, dataLei});
            const int para = random_.pick(candidatas);
            lancamento(para, decreto, data, 5, fatia(para));
        }
        // Quarterly decree: months 3, 6, 9 and 12; only the June one is kind 2.
        if (m % 3 == 0) {
            const Date data = diaUtil(m, random_.between(3, 26));
            decretos.add({integer(++decreto), data, lei, dataLei});
            const int ie = m == 6 ? 2 : 4;  // June: an extraordinary credit (public calamity)
            // A new line of an existing action, funded by agreement resources.
            const Linha& modelo = linhas_[static_cast<std::size_t>(random_.pick(candidatas))];
            // The new line copies the model's unit, action and category. It starts with no
            // allocation, source group 8, outside the budget law, with credit kind EX or ES, no
            // changes and nothing committed.
            Linha l = modelo;
            l.ficha = ++ultimaFicha_;
            l.fongrupo = "8";
            l.foncodigo = "1008";
            l.dotac = 0;
            l.orcamento = false;
            l.credito = ie == 2 ? "EX" : "ES";
            l.alteracoes.clear();
            l.empenhado = 0;
            linhas_.push_back(l);
            const Unidade& u = unidades_[static_cast<std::size_t>(l.unidade)];
            const Acao& a = acoes_[static_cast<std::size_t>(l.acao)];
            novas.add({integer(l.ficha), integer(u.entidade), u.poder, u.orgao, u.unidade, a.funcao,
                       a.subfuncao, a.programa, a.projativ, a.projativ, categoriaDa(l).catec, l.fongrupo,
                       l.foncodigo, money(0), "N", u.codlo(), l.credito});
            const int nova = static_cast<int>(linhas_.size()) - 1;
            // The new line joins the candidates at once, so this very draw may pick it, and later
            // decrees may move allocation into or out of it.
            candidatas.push_back(nova);
            const int de = random_.pick(candidatas);
            // If the draw is the new line itself, a fixed 5,000,000 cents opens it with no
            // offsetting entry. Otherwise a slice of the donor opens it; a special credit (4)
            // takes that slice out of the donor as an annulment, while the June extraordinary
            // credit (2) leaves the donor as it is.
            const Cents x = de == nova ? 5000000 : fatia(de);
            lancamento(nova, decreto, data, ie, x);
            if (de != nova && ie == 4) lancamento(de, decreto, data, 1, -x);
        }
    }
    loader_.report("alterações orçamentárias", decretos.rows() + desald.rows() + novas.rows());
}

}  // namespace simce::devdb
