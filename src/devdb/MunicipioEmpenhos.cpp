// SPDX-License-Identifier: Proprietary
// A year of commitments of the made-up municipality and everything that follows them:
// settlements (and their reversals), payments (and their reversals), deductions, apportionment
// of payments over bank accounts, payment orders, invoices and settled items, per-diems,
// annulments, procurement processes and contracts, works, and the extra-budget commitments that
// remit the withheld amounts and pay commitments of earlier years.
//
// Draws are made one per statement: the evaluation order of function arguments is unspecified,
// and the data must not depend on the compiler.
#include <algorithm>
#include <map>

#include "devdb/Calendar.h"
#include "devdb/Municipio.h"
#include "devdb/Names.h"
#include "devdb/Valores.h"

namespace simce::devdb {

using db::Null;
using db::Param;

namespace {

// Month names indexed by month minus one. They are used in commitment histories and in the
// references of withholding remittances.
const char* const kMeses[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                              "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};

bool isPayroll(Elemento e) {
    return e == Elemento::Pessoal || e == Elemento::Aposentadoria || e == Elemento::Pensao;
}

// Goods get settled items and a goods invoice with an access key, and their procurement may list
// several items.
bool isGoods(Elemento e) {
    return e == Elemento::Material || e == Elemento::Distribuicao || e == Elemento::Equipamentos;
}

// Elements whose commitments carry an invoice when the supplier is a legal person (see
// Empenho::nota in executa).
bool isFirmWork(Elemento e) {
    return isGoods(e) || e == Elemento::ServicoPJ || e == Elemento::Tic || e == Elemento::Obras ||
           e == Elemento::Passagens;
}

// Compares by day number; on equal days returns a.
Date later(const Date& a, const Date& b) {
    return DayNumber(a) < DayNumber(b) ? b : a;
}

bool before(const Date& a, const Date& b) {
    return DayNumber(a) < DayNumber(b);
}

// Template of a settled or catalogued item; preco is in cents.
struct ItemModelo {
    const char* descricao;
    const char* unidade;
    const char* ncm;
    Cents preco;
};

// Consumption goods, drawn for every goods element except equipment. Their order gives them
// catalogue codes 1 to 10 in CADEST.
const ItemModelo kConsumo[] = {
    {"Papel A4 75g/m2, resma com 500 folhas", "RESMA", "48025610", 2890},
    {"Gasolina comum", "LITRO", "27101259", 629},
    {"Óleo diesel S10", "LITRO", "27101921", 612},
    {"Dipirona sódica 500mg, caixa com 10 comprimidos", "CX", "30049099", 1250},
    {"Arroz branco tipo 1, pacote de 1kg", "KG", "10063021", 649},
    {"Feijão carioca tipo 1, pacote de 1kg", "KG", "07133319", 799},
    {"Detergente neutro 500ml", "UND", "34022000", 329},
    {"Toner para impressora laser", "UND", "84439933", 18900},
    {"Luva de procedimento, caixa com 100", "CX", "40151900", 3450},
    {"Cimento Portland CP II, saco de 50kg", "SACO", "25232910", 3690},
};

// Permanent goods, drawn only for equipment, catalogued right after the consumption goods.
const ItemModelo kPermanente[] = {
    {"Computador desktop com monitor de 21 polegadas", "UND", "84714900", 389000},
    {"Cadeira giratória com braços", "UND", "94013000", 52000},
    {"Condicionador de ar split 12.000 BTUs", "UND", "84151011", 219000},
    {"Impressora multifuncional laser", "UND", "84433111", 159000},
    {"Mesa de escritório em MDF", "UND", "94033000", 68000},
    {"Refrigerador frost free 340 litros", "UND", "84181000", 279000},
    {"Maca hospitalar com grades", "UND", "94029020", 310000},
};

// Per-diem destinations as (city, state). A city listed twice is drawn twice as often.
const char* const kDestinos[][2] = {
    {"Fortaleza", "CE"}, {"Fortaleza", "CE"}, {"Sobral", "CE"},   {"Juazeiro do Norte", "CE"},
    {"Brasília", "DF"},  {"Recife", "PE"},    {"Teresina", "PI"},
};

const char* const kMotivos[] = {
    "Participação em capacitação promovida pelo Tribunal de Contas",
    "Entrega de documentação na Secretaria Estadual",
    "Reunião na Associação dos Municípios",
    "Acompanhamento de paciente em tratamento fora do domicílio",
    "Participação em audiência sobre convênio estadual",
};

}  // namespace

// ---- helpers ----

int Municipio::entidadeDa(int linha) const {
    // Entity code of the unit owning the line; entidades_[code - 1] holds that entity.
    return unidades_[static_cast<std::size_t>(linhas_[static_cast<std::size_t>(linha)].unidade)].entidade;
}

// Allocation at the date (the base plus every change dated on or before it) less everything
// charged to the line, whatever its date. gravaEmpenhos uses it for each commitment's balance.
Cents Municipio::disponivel(const Linha& l, const Date& data) const {
    Cents total = l.dotac;
    const long d = DayNumber(data);
    for (const auto& [dia, delta] : l.alteracoes) {
        if (dia <= d) total += delta;
    }
    return total - l.empenhado;
}

// What may still be committed on the line at a date without its balance ever going negative:
// the allocation at that date or at any later date (a later decree may take allocation away),
// whichever is lowest, less what is committed.
Cents Municipio::livre(const Linha& l, const Date& data) const {
    std::vector<std::pair<long, Cents>> alteracoes = l.alteracoes;
    // A sorted copy, because alteracoes is kept in entry order and the split into past and future
    // changes needs day order.
    std::sort(alteracoes.begin(), alteracoes.end());
    const long d = DayNumber(data);
    Cents dotacao = l.dotac;
    std::size_t i = 0;
    for (; i < alteracoes.size() && alteracoes[i].first <= d; ++i)
        dotacao += alteracoes[i].second;
    // Worked: dotac 1,000, +200 on day 10 and -500 on day 20, nothing committed. At day 5 the
    // allocation is 1,000, later 1,200 and then 700, so livre gives 700 while disponivel would
    // give 1,000.
    Cents menor = dotacao;
    for (; i < alteracoes.size(); ++i) {
        dotacao += alteracoes[i].second;
        menor = std::min(menor, dotacao);
    }
    return menor - l.empenhado;
}

// entidade is the 1-based code. A source group with its own paying account uses that account; any
// other, including the empty source of extra-budget commitments unless it is mapped, pays from the
// general account.
std::string Municipio::contaPagadora(int entidade, const std::string& fonte) {
    const Entidade& e = entidades_[static_cast<std::size_t>(entidade - 1)];
    const auto it = e.contaFonte.find(fonte);
    return it != e.contaFonte.end() ? it->second : e.contaMovimento;
}

std::string Municipio::proximoCheque(const std::string& conta) {
    int& last = cheques_[conta];
    // An account's first cheque starts at a random thousand above 850,000: a draw of 3 gives
    // 853,001, then 853,002 and so on. Cheques follow the order of paga calls, not payment dates.
    if (last == 0) last = 850000 + static_cast<int>(random_.between(0, 99)) * 1000;
    return std::to_string(++last);
}

std::vector<Desconto> Municipio::descontos(const Empenho& e, Cents base) const {
    std::vector<Desconto> out;
    // Extra-budget commitments (linha < 0), such as the remittances themselves, withhold nothing;
    // neither does a zero or negative base.
    if (e.linha < 0 || base <= 0) return out;
    auto add = [&](const char* conta, Cents permil) {
        // Rates are in thousandths of the payment, truncated. For example, 100,000 cents of
        // ServicoPJ withholds ISS 5,000 and IRRF 1,200. Amounts that come to zero are left out.
        const Cents v = base * permil / 1000;
        if (v > 0) out.push_back({conta, v});
    };
    switch (elementoDa(e.linha)) {
        case Elemento::Pessoal:
            // Temporary staff (3.1.90.04.00) contribute to INSS at 11%, and other active staff to
            // RPPS at 14%.
            add(e.catec == "3.1.90.04.00" ? "INSS" : "RPPS", e.catec == "3.1.90.04.00" ? 110 : 140);
            add("CONSIG", 40);
            add("IRRF", 30);
            break;
        case Elemento::Aposentadoria:
        case Elemento::Pensao:
            add("IRRF", 20);
            add("CONSIG", 40);
            break;
        case Elemento::ServicoPJ:
        case Elemento::Tic:
        case Elemento::Passagens:
            add("ISS", 50);
            add("IRRF", 12);
            break;
        case Elemento::Obras:
            add("INSS", 110);
            add("ISS", 50);
            break;
        case Elemento::ServicoPF:
            add("INSS", 110);
            break;
        // Material, distribution, equipment, per-diems, aid, employer contributions and debt have
        // no withholdings.
        default:
            break;
    }
    return out;
}

// Withholdings are computed on the gross payment; gravaEmpenhos later splits the bank rows into
// net and withheld. Each call takes the next cheque of the paying account.
Pagamento Municipio::paga(const Empenho& e, int numsub, int numliq, const Date& data, Cents valor) {
    Pagamento p;
    p.numsub = numsub;
    p.numliq = numliq;
    p.data = data;
    p.valor = valor;
    p.descontos = descontos(e, valor);
    const std::string fonte = e.linha >= 0 ? linhas_[static_cast<std::size_t>(e.linha)].fongrupo : "";
    p.conta = contaPagadora(e.entidade, fonte);
    p.cheque = proximoCheque(p.conta);
    return p;
}

// Settles the commitment in `partes` parts (monthly for global and estimated commitments) and
// pays each part a few days later; nothing falls after the end of the exercise (or, with
// mesmoMes, after the end of the commitment's month).
void Municipio::liquidaEPaga(Empenho& e, int partes, bool mesmoMes, const std::string& tipoFolha) {
    Cents restante = e.valor;
    // Everything must fall by this date: the last day of the commitment's month with mesmoMes,
    // else December 31.
    const Date limite = mesmoMes ? LastDayOfMonth(year_, e.data.month) : fimDoAno();
    for (int i = 1; i <= partes && restante > 0; ++i) {
        Date data;
        // The first settlement comes a few days after the commitment (up to 4 within the month, up
        // to 20 otherwise), moved to a working day. Later parts fall one per following month
        // between days 5 and 25 and stop after December.
        if (i == 1) {
            const int atraso = mesmoMes ? random_.between(0, 4) : random_.between(0, 20);
            data = WorkingDayFrom(AddDays(e.data, atraso));
        } else {
            const int mes = e.data.month + i - 1;
            if (mes > 12) break;
            const int d = random_.between(5, 25);
            data = diaUtil(mes, d);
        }
        // A settlement past the limit ends the loop, so part of the commitment may stay unsettled.
        if (before(limite, data)) break;
        Cents parte = restante;
        // All parts but the last take the even share of what remains, scaled by 85% to 115%; the
        // last takes the rest. Worked: 120,000 in 3 parts gives a first part of 34,000 to 46,000,
        // a second around half of what is left, and a third with everything left.
        if (i < partes) {
            const Cents media = restante / (partes - i + 1);
            parte = std::min(restante, media * random_.between(85, 115) / 100);
        }
        restante -= parte;
        Liquidacao l;
        // NUMSUB runs 1, 2, and so on. The payment of part i gets the same number and points to
        // settlement i.
        l.numsub = i;
        l.data = data;
        l.valor = parte;
        l.tipoFolha = tipoFolha;
        e.liquidacoes.push_back(l);
        const int atraso = mesmoMes ? random_.between(0, 2) : random_.between(0, 12);
        Date pagamento = WorkingDayFrom(AddDays(data, atraso));
        // A payment that would fall past the limit is moved back to its settlement's date, which
        // is within the limit. So each settlement made here gets a payment of the same amount.
        if (before(limite, pagamento)) pagamento = data;
        if (!before(limite, pagamento)) e.pagamentos.push_back(paga(e, i, i, pagamento, parte));
    }
}

// Builds an annulment as a new commitment with a negative value and PKEMPA pointing to the
// annulled one; numera remaps that key. The annulment copies the line, category, supplier, kind
// and restos year. The caller appends it to empenhos_.
Empenho Municipio::anulacao(const Empenho& e, const Date& data, Cents valor) {
    Empenho a;
    a.pkemp = ++ultimoPkemp_;
    a.entidade = e.entidade;
    a.ficha = e.ficha;
    a.linha = e.linha;
    a.data = data;
    a.valor = -valor;
    a.pkempa = e.pkemp;
    a.tpem = e.tpem;
    a.produ = "Anulação parcial do empenho por saldo não utilizado. " + e.produ;
    // The history is cut to 500 bytes.
    if (a.produ.size() > 500) a.produ.resize(500);
    a.catec = e.catec;
    a.codif = e.codif;
    a.anoResto = e.anoResto;
    // The line's committed total is not lowered here: the annulment is dated later than the
    // commitments still to be planned before it, which must not use the amount it frees.
    return a;
}

std::vector<Item> Municipio::itensPara(Elemento elemento, Cents total) {
    std::vector<Item> itens;
    const bool permanente = elemento == Elemento::Equipamentos;
    // One to three items whose totals add up to exactly total.
    const int n = random_.between(1, 3);
    Cents restante = total;
    for (int i = 1; i <= n && restante > 0; ++i) {
        const ItemModelo& m = permanente ? random_.pick(kPermanente) : random_.pick(kConsumo);
        Item it;
        it.descricao = m.descricao;
        it.unidade = m.unidade;
        it.ncm = m.ncm;
        // Worked: total 100,000 in two items at a price of 2,890. The first gets 50,000 / 2,890 =
        // 17 units for 49,130, and the last takes the 50,870 left as one lot. Quantity and unit
        // price are stored in ten-thousandths.
        if (i < n) {
            const Cents parte = restante / (n - i + 1);
            const Cents preco = std::max<Cents>(1, m.preco * random_.between(90, 110) / 100);
            const std::int64_t quantidade = std::max<std::int64_t>(1, parte / preco);
            it.quantidade = quantidade * 10000;
            it.unitario = preco * 100;
            it.total = quantidade * preco;
        } else {
            // The last item takes what is left, as one lot.
            it.quantidade = 10000;
            it.unitario = restante * 100;
            it.total = restante;
        }
        restante -= it.total;
        itens.push_back(it);
    }
    return itens;
}

// The text depends on the element. Payroll, contributions and debt name the month; purchases and
// services name the unit in lowercase.
std::string Municipio::historico(Elemento elemento, const Unidade& u, const Date& data) {
    const std::string unidade = lowerPt(u.nome);
    const std::string mes = std::string(kMeses[data.month - 1]) + "/" + std::to_string(data.year);
    switch (elemento) {
        case Elemento::Pessoal:
            return "Folha de pagamento dos servidores ativos referente a " + mes;
        case Elemento::Aposentadoria:
            return "Folha de pagamento dos aposentados referente a " + mes;
        case Elemento::Pensao:
            return "Folha de pagamento dos pensionistas referente a " + mes;
        case Elemento::Encargos:
            return "Obrigações patronais sobre a folha de " + mes;
        case Elemento::Juros:
            return "Juros da dívida contratual referentes a " + mes;
        case Elemento::Amortizacao:
            return "Amortização da dívida contratual referente a " + mes;
        case Elemento::Diarias:
            return "Diárias para viagem a serviço da " + unidade;
        case Elemento::Material:
            return "Aquisição de material de consumo para a " + unidade;
        case Elemento::Distribuicao:
            return "Aquisição de material para distribuição gratuita à população";
        case Elemento::Passagens:
            return "Aquisição de passagens para servidores da " + unidade;
        case Elemento::ServicoPF:
            return "Prestação de serviços por pessoa física à " + unidade;
        case Elemento::ServicoPJ:
            return "Contratação de serviços de terceiros para a " + unidade;
        case Elemento::Tic:
            return "Serviços de tecnologia da informação para a " + unidade;
        case Elemento::Auxilio:
            return "Concessão de auxílio financeiro a família em situação de vulnerabilidade";
        case Elemento::Obras:
            return "Execução de obra de engenharia sob responsabilidade da " + unidade;
        case Elemento::Equipamentos:
            return "Aquisição de equipamentos e material permanente para a " + unidade;
    }
    return "Despesa da " + unidade;
}

// ---- works ----

void Municipio::criaObras() {
    // Only works lines of the budget law; lines opened by special credits are left out.
    std::vector<int> linhasObra;
    for (std::size_t i = 0; i < linhas_.size(); ++i) {
        if (categoriaDa(linhas_[i]).elemento == Elemento::Obras && linhas_[i].orcamento) {
            linhasObra.push_back(static_cast<int>(i));
        }
    }
    if (linhasObra.empty()) return;
    // At least 12 works, so that works k = 0 to 11 cover every report month. Works are handed to
    // the works lines round robin, reusing lines when there are fewer lines than works.
    const int total = volume(12, 12);
    const char* const objetos[] = {"Construção de escola de ensino fundamental",
                                   "Reforma de unidade básica de saúde",
                                   "Pavimentação em paralelepípedo de vias urbanas",
                                   "Construção de praça pública",
                                   "Ampliação do hospital municipal",
                                   "Construção de quadra poliesportiva"};
    for (int k = 0; k < total; ++k) {
        Obra o;
        o.codigo = k + 1;
        o.linha = linhasObra[static_cast<std::size_t>(k) % linhasObra.size()];
        o.unidade = linhas_[static_cast<std::size_t>(o.linha)].unidade;
        o.codif = fornecedorPara(Elemento::Obras);
        // One report a month: work k is reported in month k % 12 + 1 and started before.
        const int mes = k % 12 + 1;
        o.prestacao = diaUtil(mes, random_.between(5, 25));
        // The start month is drawn from 1 to the report month. In the report month itself the
        // start day is at most the report day, and the clamp below keeps the start on or before
        // the report date after the move to a working day.
        const int inicio = random_.between(1, mes);
        o.inicio = inicio == mes ? diaUtil(mes, random_.between(1, o.prestacao.day))
                                 : diaUtil(inicio, random_.between(1, 25));
        if (before(o.prestacao, o.inicio)) o.inicio = o.prestacao;
        // Between 200,000.00 and 1,500,000.00.
        o.valor = valor(20000000, 150000000);
        o.descricao = std::string(random_.pick(objetos)) + " no bairro " + District(random_);
        obras_.push_back(o);
    }
}

void Municipio::gravaObras() {
    TableWriter cadobra(loader_, "CADOBRA", {"SEQUENCIAL", "DESCRICAO", "DATAINI", "DATACON"});
    TableWriter obra(loader_, "TCMCE_OBRA",
                     {"CODIGO_OBR",
                      "DATA_CAD_OBR",
                      "DATA_INI_OBR",
                      "TIPO_OBR",
                      "DATA_PRESTACAO_OBR",
                      "REGISTRO_OBR",
                      "ORGAO_OBR",
                      "DESCRICAO_OBR",
                      "TIPO_EXEC_OBR",
                      "DATA_TERMINO_OBR",
                      "VALOR_OBR",
                      "REG_ENGENHEIRO_OBR",
                      "NOME_ENGENHEIRO_OBR",
                      "CPF_ENGENHEIRO_OBR",
                      "DATA_INI_ENGENHEIRO_OBR",
                      "CNPJ_EMP_ENGENHEIRO_OBR",
                      "NOME_EMP_ENGENHEIRO_OBR",
                      "REG_EMP_OBR",
                      "FONE_EMP_OBR",
                      "ENDERECO_EMP_OBR",
                      "CEP_EMP_OBR",
                      "CIDADE_EMP_OBR",
                      "UF_EMP_OBR",
                      "NUMERO_OBR",
                      "UNI_ORCAMENTARIA_OBR",
                      "PATRIMONIO_OBR",
                      "ENDERECO_OBR",
                      "CATEGORIA_OBR",
                      "FONTE_OBR",
                      "SITUACAO_OBR"});
    for (const Obra& o : obras_) {
        const Unidade& u = unidades_[static_cast<std::size_t>(o.unidade)];
        const Fornecedor& f = fornecedores_[static_cast<std::size_t>(o.codif - 1)];
        // The contract date is ten days before the start; it is also written as the register date
        // of the work.
        const Date contrato = AddDays(o.inicio, -10);
        cadobra.add({integer(o.codigo), o.descricao, o.inicio, contrato});
        // Most engineer and firm fields are random filler. The value is written in currency units
        // as a double, and the budget unit is the unit's orgao as an integer.
        obra.add({integer(o.codigo),
                  contrato,
                  o.inicio,
                  random_.percent(80) ? "O" : "S",
                  o.prestacao,
                  random_.digits(12),
                  u.poder + u.orgao,
                  o.descricao,
                  "I",
                  AddDays(o.inicio, random_.between(180, 400)),
                  static_cast<double>(o.valor) / 100.0,
                  "CE" + random_.digits(7),
                  PersonName(random_).substr(0, 40),
                  onlyDigits(NewCpf(random_)),
                  o.inicio,
                  text(onlyDigits(f.documento)),
                  f.nome.substr(0, 60),
                  "CE" + random_.digits(6),
                  "88" + random_.digits(9),
                  StreetAddress(random_),
                  "62" + random_.digits(6),
                  "Santa Luzia do Norte",
                  "CE",
                  integer(o.codigo),
                  integer(std::stoi(u.orgao)),
                  "S",
                  StreetAddress(random_),
                  "1",
                  linhas_[static_cast<std::size_t>(o.linha)].fongrupo,
                  "A"});
    }
    loader_.report("obras", cadobra.rows() + obra.rows());
}

// ---- procurement and contracts ----

// Gives the commitment a contract, signed just before it and published in the same month, that
// comes out of a procurement process homologated a few days earlier, with two losing bidders.
void Municipio::contrata(Empenho& e, const Pedido& pedido) {
    // The line's element picks the kind of process. Works go by TOM3 with commission 3; everything
    // else goes by PP01 with commission 2, matching the commissions gravaLicitacoesEContratos
    // writes.
    const Elemento elemento = elementoDa(e.linha);
    Processo p;
    // Process numbers follow creation order, three digits over the year, with suffix -TP for works
    // and -PE otherwise.
    p.numlic = zeros(static_cast<long>(processos_.size()) + 1, 3) + "/" + std::to_string(year_) +
               (elemento == Elemento::Obras ? "-TP" : "-PE");
    p.modalidade = elemento == Elemento::Obras ? "TOM3" : "PP01";
    p.objeto = e.produ;
    p.codif = e.codif;
    p.linha = e.linha;
    p.comissao = elemento == Elemento::Obras ? 3 : 2;
    // The process is valued 5% to 30% above the commitment.
    p.valor = e.valor * random_.between(105, 130) / 100;
    const Date inicioDoMes{year_, e.data.month, 1};
    const int diasHom = random_.between(1, 5);
    // Homologation is 1 to 5 days before the commitment, never before the first of its month. The
    // process opens 10 to 25 days earlier, but no earlier than the month's first day for
    // same-month requests, or January 2 otherwise.
    p.dthom = later(AddDays(e.data, -diasHom), inicioDoMes);
    const int diasProc = random_.between(10, 25);
    p.datae = later(AddDays(p.dthom, -diasProc), pedido.mesmoMes ? inicioDoMes : Date{year_, 1, 2});
    // The winner, the commitment's supplier, is always the first bidder. Two more bidders of the
    // same element are drawn and a repeated one is dropped, so a process may have fewer than
    // three.
    p.licitantes.push_back(e.codif);
    for (int k = 0; k < 2; ++k) {
        const int outro = fornecedorPara(elemento);
        if (std::find(p.licitantes.begin(), p.licitantes.end(), outro) == p.licitantes.end()) {
            p.licitantes.push_back(outro);
        }
    }
    processos_.push_back(p);

    Contrato c;
    c.codigo = zeros(static_cast<long>(contratos_.size()) + 1, 3) + "/" + std::to_string(year_);
    c.entidade = e.entidade;
    c.codif = e.codif;
    c.obra = e.codobra;
    // Signed up to 2 days before the commitment, but not before homologation and not after the
    // commitment.
    c.assinatura = later(p.dthom, AddDays(e.data, -random_.between(0, 2)));
    if (before(e.data, c.assinatura)) c.assinatura = e.data;
    c.publicacao = AddDays(c.assinatura, random_.between(0, 2));
    // Published up to 2 days after signing, or on the signing day if the later date would leave
    // the month.
    if (c.publicacao.month != c.assinatura.month) c.publicacao = c.assinatura;
    c.valor = p.valor;
    c.objeto = e.produ;
    contratos_.push_back(c);

    // The commitment takes the contract code, process number and modality name that DESPES writes.
    e.contrato = c.codigo;
    e.numlic = p.numlic;
    e.licit = elemento == Elemento::Obras ? "TOMADA DE PRECOS" : "PREGAO";
}

void Municipio::gravaLicitacoesEContratos() {
    TableWriter comissao(loader_, "COMISSAO",
                         {"CODCOMISS", "DATA", "PORTARIA", "TIPO", "DT_INI_PI", "DT_FIM_PI"});
    TableWriter membros(loader_, "MEMBROS", {"CODCOMISS", "CPF", "NOME", "ENDERECO", "TELEFONE", "CARGO"});
    const char* const cargos[] = {"PRESIDENTE", "MEMBRO", "MEMBRO", "SUPLENTE"};
    // Three commissions valid for the whole year, each with four members. Commission 2 is the
    // pregão one (type E); the others are type P. The process kinds in contrata use commissions 2
    // and 3.
    for (int c = 1; c <= 3; ++c) {
        const Date data{year_, 1, 2};
        comissao.add({integer(c), data, zeros(c, 3) + "/" + std::to_string(year_), c == 2 ? "E" : "P", data,
                      Date{year_, 12, 31}});
        for (const char* cargo : cargos) {
            membros.add(
                {integer(c), NewCpf(random_), PersonName(random_).substr(0, 60), StreetAddress(random_),
                 Phone(random_),
                 std::string(cargo) + (c == 2 ? " DA COMISSÃO DE PREGÃO" : " DA COMISSÃO DE LICITAÇÃO")});
        }
    }
    TableWriter cadlic(loader_, "CADLIC",
                       {"NUMLIC", "MODLIC", "DISCR7", "DISCR", "DTPUB", "NROPUBL", "NUMPRO", "DATAE", "VALOR",
                        "DTHOM", "DTENV", "DTADJ", "HORABE", "TIPOPUBL", "NOMPUBL"});
    TableWriter licitcomiss(loader_, "LICITCOMISS", {"NUMLIC", "CODCOMISS"});
    TableWriter prolic(loader_, "PROLIC", {"NUMLIC", "CODIF", "NOME"});
    TableWriter cadest(loader_, "CADEST", {"CADPRO", "DISC1", "UNID1"});
    TableWriter cadpro(loader_, "CADPRO",
                       {"NUMLIC", "ITEM", "CODIF", "CADPRO", "QUAN1", "VAUN1", "SUBEM", "FICHA", "VATO1"});
    // The item catalogue: consumption goods, permanent goods, then services.
    int catalogo = 0;
    for (const ItemModelo& m : kConsumo)
        cadest.add({integer(++catalogo), m.descricao, m.unidade});
    for (const ItemModelo& m : kPermanente)
        cadest.add({integer(++catalogo), m.descricao, m.unidade});
    const int servico = ++catalogo;
    cadest.add({integer(servico), "Prestação de serviços conforme termo de referência", "SERV"});
    const int obra = ++catalogo;
    cadest.add({integer(obra), "Execução de obra conforme projeto básico e planilha orçamentária", "GLOBAL"});
    const int nConsumo = static_cast<int>(std::size(kConsumo));
    const int nPermanente = static_cast<int>(std::size(kPermanente));

    const char* const publicacoes[][2] = {
        {"Diário Oficial do Estado", "Diário Oficial do Estado do Ceará"},
        {"Diário Oficial da União", "Diário Oficial da União - Seção 3"},
        {"Jornal de Grande Circulação", "Jornal O Povo do Nordeste"},
        {"Diário Oficial dos Municípios", "Diário Oficial dos Municípios do Ceará"}};
    // Each process gets one CADLIC row, a link to its commission, one PROLIC row per bidder, and
    // one CADPRO row per bidder for each item.
    for (const Processo& p : processos_) {
        const Elemento elemento = elementoDa(p.linha);
        const auto& pub = random_.pick(publicacoes);
        // Published 1 to 3 days after opening; the same date is written as DTENV.
        const Date publicacao = AddDays(p.datae, random_.between(1, 3));
        cadlic.add({p.numlic, p.modalidade,
                    elemento == Elemento::Obras || elemento == Elemento::ServicoPJ ? "Menor Preco Global"
                                                                                   : "Menor Preco Unitario",
                    p.objeto, publicacao, random_.digits(4),
                    zeros(random_.between(1, 9999), 4) + "/" + std::to_string(year_), p.datae, money(p.valor),
                    p.dthom, publicacao, p.dthom, "09:00", pub[0], pub[1]});
        licitcomiss.add({p.numlic, integer(p.comissao)});
        for (int codif : p.licitantes) {
            prolic.add({p.numlic, integer(codif),
                        fornecedores_[static_cast<std::size_t>(codif - 1)].nome.substr(0, 60)});
        }
        const int itens = isGoods(elemento) ? random_.between(1, 3) : 1;
        for (int i = 1; i <= itens; ++i) {
            int produto = servico;
            if (elemento == Elemento::Obras) {
                produto = obra;
            } else if (elemento == Elemento::Equipamentos) {
                // Equipment draws from the permanent part of the catalogue and other goods from
                // the consumption part. Services and works each use their single catalogue item.
                produto = nConsumo + random_.between(1, nPermanente);
            } else if (isGoods(elemento)) {
                produto = random_.between(1, nConsumo);
            }
            const std::int64_t quantidade = isGoods(elemento) ? random_.between(10, 500) : 1;
            // A unit target that makes the winning bids add up to about the process value. For
            // example, a 120,000 process with 2 items of 40 units gives 1,500 a unit; integer
            // division may drop a remainder.
            const Cents alvo = p.valor / itens / quantidade;
            for (std::size_t b = 0; b < p.licitantes.size(); ++b) {
                // The winner bids lowest.
                const Cents preco =
                    std::max<Cents>(1, alvo * (b == 0 ? 100 : random_.between(103, 125)) / 100);
                // SUBEM 1 marks the winner, bidder 0. The value is quantity times the bid price.
                cadpro.add({p.numlic, integer(i), integer(p.licitantes[b]), integer(produto),
                            Decimal{quantidade * 10000, 4}, Decimal{preco * 100, 4}, integer(b == 0 ? 1 : 0),
                            integer(linhas_[static_cast<std::size_t>(p.linha)].ficha),
                            money(quantidade * preco)});
            }
        }
    }
    TableWriter contratos(loader_, "CONTRATOS",
                          {"CODIGO", "EMPRESA", "CODIF", "DTASSI", "DTPUBL", "TIPOCO", "VIGENI", "VIGENF",
                           "OBJETO", "VALCON", "NUMOBRA"});
    for (const Contrato& c : contratos_) {
        // Valid for 365 days from signing. NUMOBRA comes from the commitment's work when it has
        // one.
        contratos.add({c.codigo, integer(c.entidade), integer(c.codif), c.assinatura, c.publicacao,
                       random_.percent(85) ? "O1" : "A1", c.assinatura, AddDays(c.assinatura, 365),
                       c.objeto.substr(0, 255), money(c.valor), optionalInt(c.obra)});
    }
    loader_.report("licitações e contratos", comissao.rows() + membros.rows() + cadlic.rows() +
                                                 licitcomiss.rows() + prolic.rows() + cadest.rows() +
                                                 cadpro.rows() + contratos.rows());
}

// ---- planning ----

void Municipio::empenhos() {
    // Indexed by element and sized beyond the number of enumerators. It holds every line in
    // linhas_ at this point, including lines opened by decrees.
    linhasPorElemento_.assign(32, {});
    for (std::size_t i = 0; i < linhas_.size(); ++i) {
        linhasPorElemento_[static_cast<std::size_t>(categoriaDa(linhas_[i]).elemento)].push_back(
            static_cast<int>(i));
    }
    // Works are created first because planejaRegulares and planejaForcados attach commitments to
    // them.
    criaObras();
    std::vector<Pedido> pedidos;
    planejaMensais(pedidos);
    planejaRegulares(pedidos);
    planejaDiarias(pedidos);
    planejaForcados(pedidos);
    // stable_sort keeps the planning order among requests of the same day, so payroll goes before
    // ordinary purchases on a shared date. Executing in date order lets each commitment see what
    // earlier ones took from its line.
    std::stable_sort(pedidos.begin(), pedidos.end(),
                     [](const Pedido& a, const Pedido& b) { return DayNumber(a.data) < DayNumber(b.data); });
    for (const Pedido& p : pedidos)
        executa(p);
    // The heavy month runs after the normal year, on the allocation left. It runs before
    // planejaExtras so that withholdings on its ServicoPF payments are remitted too.
    if (options_.mesCheio > 0) mesCheio();
    planejaExtras();
    // Numbering needs every commitment and annulment in place, and the writers need the final
    // keys.
    numera();
    gravaEmpenhos();
    gravaLicitacoesEContratos();
    gravaObras();
}

// Payroll, employer contributions and debt service: one commitment a month per line, settled
// and paid in the month; in December a second payroll commitment for the 13th salary.
void Municipio::planejaMensais(std::vector<Pedido>& pedidos) {
    for (std::size_t i = 0; i < linhas_.size(); ++i) {
        const Linha& l = linhas_[i];
        const Elemento e = categoriaDa(l).elemento;
        if (!isPayroll(e) && e != Elemento::Encargos && e != Elemento::Juros && e != Elemento::Amortizacao)
            continue;
        if (!l.orcamento) continue;
        // Employer contributions and debt have no payroll type, so they get no 13th-salary
        // commitment.
        const std::string tipo = e == Elemento::Pessoal         ? "AN"
                                 : e == Elemento::Aposentadoria ? "IN"
                                 : e == Elemento::Pensao        ? "PN"
                                                                : "";
        for (int m = 1; m <= 12; ++m) {
            Pedido p;
            p.linha = static_cast<int>(i);
            const int dia = random_.between(2, 6);
            p.data = diaUtil(m, dia);
            const int variacao = random_.between(97, 103);
            // The allocation is split into thirteen shares: twelve months plus the 13th salary.
            // Worked: dotac 130,000,000 gives 10,000,000 a month, scaled by 97% to 103%.
            p.alvo = l.dotac / 13 * variacao / 100;
            p.tpem = "ES";
            p.codif = fornecedorPara(e);
            p.mesmoMes = true;
            p.tipoFolha = tipo;
            pedidos.push_back(p);
            if (m == 12 && !tipo.empty()) {
                Pedido decimo = p;
                decimo.data = diaUtil(12, 10);
                decimo.alvo = l.dotac / 13;
                decimo.tipoFolha = tipo.substr(0, 1) + "D";  // AD, ID, PD: the 13th salary
                decimo.produ = "Décimo terceiro salário de " + std::to_string(year_);
                pedidos.push_back(decimo);
            }
        }
    }
}

// The ordinary purchases and services of the year.
void Municipio::planejaRegulares(std::vector<Pedido>& pedidos) {
    struct Peso {
        Elemento elemento;
        int peso;
    };
    // The weights add up to 100 and give each element's share of the ordinary commitments.
    const Peso pesos[] = {
        {Elemento::Material, 30},    {Elemento::ServicoPJ, 25}, {Elemento::ServicoPF, 12},
        {Elemento::Distribuicao, 5}, {Elemento::Passagens, 3},  {Elemento::Tic, 5},
        {Elemento::Auxilio, 5},      {Elemento::Obras, 5},      {Elemento::Equipamentos, 10}};
    int soma = 0;
    for (const Peso& p : pesos)
        soma += p.peso;
    // 2,300 a year per unit of scale, at least 150.
    const int total = volume(2300, 150);
    for (int k = 0; k < total; ++k) {
        // Weighted draw. A draw of 40 passes Material (30, leaving 10) and stops at ServicoPJ
        // (weight 25).
        int sorteio = random_.between(0, soma - 1);
        Elemento e = pesos[0].elemento;
        int pesoDele = pesos[0].peso;
        for (const Peso& p : pesos) {
            if (sorteio < p.peso) {
                e = p.elemento;
                pesoDele = p.peso;
                break;
            }
            sorteio -= p.peso;
        }
        const auto& candidatas = linhasPorElemento_[static_cast<std::size_t>(e)];
        // An element without lines wastes its draw, so the year may get fewer than total requests.
        if (candidatas.empty()) continue;
        Pedido p;
        p.linha = random_.pick(candidatas);
        const Linha& l = linhas_[static_cast<std::size_t>(p.linha)];
        const int tp = random_.between(0, 99);
        // Works are always global. Otherwise the kind is 45% ordinary, 30% global and 25%
        // estimated.
        p.tpem = e == Elemento::Obras ? "GL" : tp < 45 ? "OR" : tp < 75 ? "GL" : "ES";
        // Global and estimated commitments start by September so that their monthly settlements
        // have months left.
        const int mes = p.tpem == "OR" ? random_.between(1, 12) : random_.between(1, 9);
        const int dia = random_.between(1, 28);
        p.data = diaUtil(mes, dia);
        // Spread the line's allocation over the commitments it is expected to get.
        const double esperados =
            static_cast<double>(total) * pesoDele / soma / static_cast<double>(candidatas.size());
        // Expected commitments per line of this element: 2,300 requests at weight 25 over 20 lines
        // gives 28.75. 80% of the allocation is spread over them, and each request draws 40% to
        // 160% of its share; executa later caps it at what the line has left.
        const Cents base = static_cast<Cents>(static_cast<double>(l.dotac) * 0.8 / std::max(1.0, esperados));
        p.alvo = base * random_.between(40, 160) / 100;
        p.codif = fornecedorPara(e);
        p.partes = p.tpem == "OR" ? 1 : p.tpem == "GL" ? random_.between(2, 4) : random_.between(2, 6);
        const int caso = random_.between(0, 999);
        // 5% annulments, 2% settlement reversals and 1.5% payment reversals; the rest are normal.
        // The special cases are settled in a single part.
        p.caso = caso < 50   ? Pedido::Caso::Anulacao
                 : caso < 70 ? Pedido::Caso::EstornoLiquidacao
                 : caso < 85 ? Pedido::Caso::EstornoPagamento
                             : Pedido::Caso::Normal;
        if (p.caso != Pedido::Caso::Normal) p.partes = 1;
        const Fornecedor& f = fornecedores_[static_cast<std::size_t>(p.codif - 1)];
        // A quarter of the non-ordinary commitments to firms get a contract, and works always ask
        // for one. executa still gives no contract to a natural person.
        p.contrato = !f.pessoa && p.tpem != "OR" && random_.percent(25);
        if (e == Elemento::Obras) {
            // A works commitment is tied to a work of the same unit when one exists.
            std::vector<int> daUnidade;
            for (const Obra& o : obras_) {
                if (o.unidade == l.unidade) daUnidade.push_back(o.codigo);
            }
            if (!daUnidade.empty()) p.obra = random_.pick(daUnidade);
            p.contrato = true;
        }
        pedidos.push_back(p);
    }
}

void Municipio::planejaDiarias(std::vector<Pedido>& pedidos) {
    const auto& candidatas = linhasPorElemento_[static_cast<std::size_t>(Elemento::Diarias)];
    if (candidatas.empty()) return;
    // Twelve a month per unit of scale, at least one. Only the first of each month is obligatorio
    // and may move to another per-diem line.
    const int porMes = volume(12, 1);
    for (int m = 1; m <= 12; ++m) {
        for (int k = 0; k < porMes; ++k) {
            Pedido p;
            p.linha = random_.pick(candidatas);
            const int dia = random_.between(1, 20);
            p.data = diaUtil(m, dia);
            const int meiasDiarias = random_.between(2, 8);
            const Cents unitario = random_.between(150, 400) * 100;
            // Halves of a day times the daily rate, halved: 5 halves at 25,000 cents give 62,500.
            p.alvo = unitario * meiasDiarias / 2;
            p.codif = fornecedorPara(Elemento::Diarias);
            p.mesmoMes = true;
            p.obrigatorio = k == 0;  // at least one a month
            pedidos.push_back(p);
        }
    }
}

// What every month must have, so that each monthly file of the demo has records: a purchase
// from the supplier without document (gap 1), a commitment of the unit without court code
// (gap 2), an annulment, a settlement reversal, a payment reversal, an equipment purchase
// (assets), a commitment of works and one under a new contract.
void Municipio::planejaForcados(std::vector<Pedido>& pedidos) {
    // A random budget-law line of the element, optionally limited to one unit; -1 when there is
    // none.
    auto linhaDa = [&](Elemento e, int unidade) {
        const auto& candidatas = linhasPorElemento_[static_cast<std::size_t>(e)];
        std::vector<int> filtradas;
        for (int i : candidatas) {
            const Linha& l = linhas_[static_cast<std::size_t>(i)];
            if ((unidade < 0 || l.unidade == unidade) && l.orcamento) filtradas.push_back(i);
        }
        return filtradas.empty() ? -1 : random_.pick(filtradas);
    };
    auto pedido = [&](int linha, int mes, int diaMin, int diaMax, Pedido::Caso caso) {
        Pedido p;
        p.linha = linha;
        const int dia = random_.between(diaMin, diaMax);
        p.data = diaUtil(mes, dia);
        const Linha& l = linhas_[static_cast<std::size_t>(linha)];
        // About 0.5% of the line's allocation (50% to 150% of that), never below 50,000 cents.
        p.alvo = std::max<Cents>(50000, l.dotac / 200 * random_.between(50, 150) / 100);
        p.codif = fornecedorPara(elementoDa(linha));
        p.caso = caso;
        p.mesmoMes = true;
        // Every forced request is obligatorio and is settled, paid and annulled within its month.
        p.obrigatorio = true;
        return p;
    };
    // The unit found by the code 020201. The result is -1 when no unit has that code, which skips
    // its requests.
    const int controladoria = [&] {
        for (std::size_t i = 0; i < unidades_.size(); ++i) {
            if (unidades_[i].codlo() == "020201") return static_cast<int>(i);
        }
        return -1;
    }();
    for (int m = 1; m <= 12; ++m) {
        const int material = linhaDa(Elemento::Material, -1);
        if (material >= 0) {
            Pedido p = pedido(material, m, 2, 8, Pedido::Caso::Normal);
            // semDocumento_ is 0 when no supplier lacks a document, and then the drawn supplier
            // stays.
            if (semDocumento_ != 0) p.codif = semDocumento_;
            pedidos.push_back(p);
            // Early in each month there is one annulment, one settlement reversal and one payment
            // reversal, each on a material line.
            pedidos.push_back(pedido(linhaDa(Elemento::Material, -1), m, 1, 6, Pedido::Caso::Anulacao));
            pedidos.push_back(
                pedido(linhaDa(Elemento::Material, -1), m, 1, 6, Pedido::Caso::EstornoLiquidacao));
            pedidos.push_back(
                pedido(linhaDa(Elemento::Material, -1), m, 1, 6, Pedido::Caso::EstornoPagamento));
        }
        if (controladoria >= 0) {
            const int l = linhaDa(Elemento::Material, controladoria);
            if (l >= 0) {
                Pedido p = pedido(l, m, 5, 15, Pedido::Caso::Normal);
                // mesmaUnidade keeps a rerouted request inside its unit, so that unit still gets
                // its monthly commitment.
                p.mesmaUnidade = true;
                pedidos.push_back(p);
            }
        }
        const int equipamento = linhaDa(Elemento::Equipamentos, -1);
        if (equipamento >= 0) pedidos.push_back(pedido(equipamento, m, 2, 12, Pedido::Caso::Normal));
        const int servico = linhaDa(Elemento::ServicoPJ, -1);
        if (servico >= 0) {
            // Late in the month, a global commitment to a firm under a new contract.
            Pedido p = pedido(servico, m, 20, 26, Pedido::Caso::Normal);
            const int codif = fornecedorPara(Elemento::ServicoPJ);
            p.codif = codif;
            p.contrato = true;
            p.tpem = "GL";
            pedidos.push_back(p);
        }
        // A works commitment of the work reported this month.
        for (const Obra& o : obras_) {
            if (o.prestacao.month != m) continue;
            // The window opens on the work's start day when the work started this month, capped at
            // 26 to stay within the window; otherwise it opens on the 1st.
            const int primeiro = std::min(26, o.inicio.month == m ? o.inicio.day : 1);
            Pedido p = pedido(o.linha, m, primeiro, 26, Pedido::Caso::Normal);
            p.codif = o.codif;
            p.obra = o.codigo;
            p.tpem = "GL";
            p.mesmaUnidade = true;
            pedidos.push_back(p);
            // Only the first work reported in the month gets this commitment.
            break;
        }
    }
}

// Makes one planned commitment: the amount is limited to what is left on the line at its date.
void Municipio::executa(const Pedido& original) {
    Pedido pedido = original;
    // Only obligatorio requests are rerouted, and only when their line cannot cover the full
    // target at that date.
    if (pedido.obrigatorio &&
        livre(linhas_[static_cast<std::size_t>(pedido.linha)], pedido.data) < pedido.alvo) {
        // The line is spent: the line of the same kind (and unit) with the most allocation left.
        const Linha& antes = linhas_[static_cast<std::size_t>(pedido.linha)];
        // The current line's free amount is the bar to beat. If no line beats it, the request
        // stays and gets a smaller amount.
        Cents melhor = livre(antes, pedido.data);
        for (int i : linhasPorElemento_[static_cast<std::size_t>(elementoDa(pedido.linha))]) {
            const Linha& candidata = linhas_[static_cast<std::size_t>(i)];
            if (pedido.mesmaUnidade && candidata.unidade != antes.unidade) continue;
            const Cents resta = livre(candidata, pedido.data);
            if (resta > melhor) {
                melhor = resta;
                pedido.linha = i;
            }
        }
    }
    Linha& l = linhas_[static_cast<std::size_t>(pedido.linha)];
    // Capped at what the line can take without its balance going negative at any later date.
    const Cents quanto = std::min(pedido.alvo, livre(l, pedido.data));
    // Nothing is made below 5,000 cents, so even a forced request can drop out when every line is
    // spent.
    if (quanto < 5000) return;  // the line has no allocation left
    const Elemento elemento = categoriaDa(l).elemento;
    const Unidade& u = unidades_[static_cast<std::size_t>(l.unidade)];

    // The full amount is charged to the line before any annulment made below.
    Empenho e = empenhoNaLinha(pedido.linha, pedido.data, quanto, pedido.tpem,
                               pedido.produ.empty() ? historico(elemento, u, pedido.data) : pedido.produ,
                               pedido.codif);
    e.codobra = pedido.obra;
    e.tipoFolha = pedido.tipoFolha;
    const Fornecedor& f = fornecedores_[static_cast<std::size_t>(e.codif - 1)];
    // Invoices are issued only for firm work by a legal person.
    e.nota = isFirmWork(elemento) && !f.pessoa;
    if (pedido.contrato && !f.pessoa) {
        contrata(e, pedido);
    } else if (elemento == Elemento::Material && quanto < 1760000 && random_.percent(60)) {
        e.licit = "DISPENSA";
    } else if (elemento == Elemento::ServicoPF && random_.percent(20)) {
        e.licit = "INEXIGIBILIDADE";
    }
    // Goods commitments get items adding up to the committed amount.
    if (isGoods(elemento)) e.itens = itensPara(elemento, quanto);

    const bool mesmoMes = pedido.mesmoMes;
    const Date fimDoMes = LastDayOfMonth(year_, e.data.month);
    // A working day minimo to maximo days after d. It falls back to d itself when it would leave
    // the month (same-month requests) or the year.
    auto diaDepois = [&](const Date& d, int minimo, int maximo) {
        const int dias = random_.between(minimo, maximo);
        Date x = WorkingDayFrom(AddDays(d, dias));
        if (mesmoMes && before(fimDoMes, x)) x = d;
        if (before(fimDoAno(), x)) x = d;
        return x;
    };
    std::vector<Empenho> anulacoes;
    switch (pedido.caso) {
        case Pedido::Caso::Normal:
            liquidaEPaga(e, pedido.partes, mesmoMes, pedido.tipoFolha);
            break;
        case Pedido::Caso::Anulacao: {
            // Part is settled and paid; what was not used is annulled.
            const Cents anulado = std::max<Cents>(100, quanto * random_.between(10, 30) / 100);
            const Date liq = diaDepois(e.data, 1, 6);
            e.liquidacoes.push_back({1, liq, quanto - anulado, 0, ""});
            e.pagamentos.push_back(paga(e, 1, 1, diaDepois(liq, 0, 3), quanto - anulado));
            anulacoes.push_back(anulacao(e, diaDepois(liq, 2, 8), anulado));
            break;
        }
        case Pedido::Caso::EstornoLiquidacao: {
            // Settled in full, part of the settlement reversed, the rest paid, the reversed part
            // annulled.
            const Cents estorno = std::max<Cents>(100, quanto * random_.between(10, 40) / 100);
            const Date liq = diaDepois(e.data, 1, 5);
            const Date rev = diaDepois(liq, 1, 6);
            // NUMSUBA 2 on the first settlement points to its reversal, settlement 2, which has a
            // negative value. The payment is the settled amount less the reversal.
            e.liquidacoes.push_back({1, liq, quanto, 2, ""});
            e.liquidacoes.push_back({2, rev, -estorno, 0, ""});
            e.pagamentos.push_back(paga(e, 1, 1, diaDepois(rev, 0, 3), quanto - estorno));
            anulacoes.push_back(anulacao(e, rev, estorno));
            break;
        }
        case Pedido::Caso::EstornoPagamento: {
            // Settled and paid in full; then part of the payment comes back: the payment is
            // reversed on the annulment that goes with it, and the settlement is reversed too.
            const Cents estorno = std::max<Cents>(100, quanto * random_.between(10, 40) / 100);
            const Date liq = diaDepois(e.data, 0, 3);
            const Date pag = diaDepois(liq, 0, 3);
            const Date rev = diaDepois(pag, 1, 8);
            e.liquidacoes.push_back({1, liq, quanto, 2, ""});
            e.liquidacoes.push_back({2, rev, -estorno, 0, ""});
            e.pagamentos.push_back(paga(e, 1, 1, pag, quanto));
            Empenho a = anulacao(e, rev, estorno);
            // The returned payment is a negative payment on the annulment. It uses the original
            // payment's bank account and the cheque mark ESTORNO, and has no withholdings.
            Pagamento volta;
            volta.numsub = 1;
            volta.data = rev;
            volta.valor = -estorno;
            volta.conta = e.pagamentos.front().conta;
            volta.cheque = "ESTORNO";
            a.pagamentos.push_back(volta);
            anulacoes.push_back(a);
            break;
        }
    }
    // One per-diem record per positive settlement, in settlement order; gravaEmpenhos pairs them
    // back the same way. The beneficiary is the supplier, with its name and CPF digits.
    if (elemento == Elemento::Diarias) {
        for (const Liquidacao& liq : e.liquidacoes) {
            if (liq.valor <= 0) continue;
            const auto& destino = random_.pick(kDestinos);
            Diaria d;
            d.portaria = zeros(random_.between(1, 999), 3) + "/" + std::to_string(year_ % 100);
            d.portariaData = e.data;
            d.cidade = destino[0];
            d.uf = destino[1];
            d.motivo = random_.pick(kMotivos);
            d.nome = f.nome;
            d.cpf = onlyDigits(f.documento);
            d.matricula = random_.digits(6);
            d.saida = liq.data;
            // The duration is drawn again from 2 to 8 halves, independent of the planned amount.
            // The rate is derived so that halves times rate over 2 equals the settlement: 62,500
            // over 5 halves gives 25,000.
            d.quantidade = static_cast<int>(random_.between(2, 8));
            // Return after whole days only: 5 halves give 2 days.
            d.chegada = AddDays(d.saida, d.quantidade / 2);
            d.unitario = liq.valor * 2 / d.quantidade;
            e.diarias.push_back(d);
        }
    }
    // The commitment goes in first and then its annulments. Its provisional key is lower, so
    // numera keeps it first on a shared day.
    empenhos_.push_back(std::move(e));
    for (Empenho& a : anulacoes)
        empenhos_.push_back(std::move(a));
}

Empenho Municipio::empenhoNaLinha(int linha, const Date& data, Cents valor, std::string tpem,
                                  std::string produ, int codif) {
    Linha& l = linhas_[static_cast<std::size_t>(linha)];
    Empenho e;
    e.pkemp = ++ultimoPkemp_;
    e.entidade = unidades_[static_cast<std::size_t>(l.unidade)].entidade;
    e.ficha = l.ficha;
    e.linha = linha;
    e.data = data;
    e.valor = valor;
    e.tpem = std::move(tpem);
    e.produ = std::move(produ);
    e.catec = categoriaDa(l).catec;
    e.codif = codif;
    // The line's committed total grows by the full value; livre and disponivel read it while
    // planning.
    l.empenhado += valor;
    return e;
}

// The heavy month: many small ordinary commitments of material, each settled once and paid within
// the month, spread over the material lines that still have allocation. Half of them go to the
// heavy month's own supplier (which has no document when findings are asked for), the others to
// the usual suppliers of material. Draws come from a generator of their own, so that the rest of
// the year is the same as without the heavy month.
void Municipio::mesCheio() {
    const int mes = options_.mesCheio;
    // A second generator seeded from the options. Swapping it in leaves random_ untouched, so the
    // later steps draw the same as without the heavy month.
    Random proprio(options_.seed * 7919 + 104729);
    std::swap(random_, proprio);
    // Lines of the entities a consolidated prefeitura run reports (not the câmara's).
    std::vector<int> candidatas;
    for (Elemento elemento : {Elemento::Material, Elemento::ServicoPF}) {
        for (int i : linhasPorElemento_[static_cast<std::size_t>(elemento)]) {
            // Lines of entities of tipo 2 are left out.
            if (entidades_[static_cast<std::size_t>(entidadeDa(i) - 1)].tipo != 2) candidatas.push_back(i);
        }
    }
    std::vector<Cents> folga(candidatas.size());
    const Date fim = LastDayOfMonth(year_, mes);
    // Each line's room is computed once, at the month's last day. The loop charges it down itself
    // instead of calling livre again.
    for (std::size_t i = 0; i < candidatas.size(); ++i)
        folga[i] = livre(linhas_[static_cast<std::size_t>(candidatas[i])], fim);
    const int total = options_.empenhosMesCheio;
    std::size_t proxima = 0;
    int feitos = 0;
    for (int k = 0; k < total; ++k) {
        // Small amounts, 500 to 2,500 cents.
        const Cents valor = random_.between(500, 2500);
        // The next line (round robin) with room for the amount.
        std::size_t tentativas = 0;
        // Round robin from where the last commitment stopped. A full turn without room ends the
        // heavy month early.
        while (tentativas < candidatas.size() && folga[proxima] < valor) {
            proxima = (proxima + 1) % candidatas.size();
            ++tentativas;
        }
        if (tentativas == candidatas.size()) break;  // no line has room left
        const int linha = candidatas[proxima];
        folga[proxima] -= valor;
        proxima = (proxima + 1) % candidatas.size();

        const Linha& l = linhas_[static_cast<std::size_t>(linha)];
        const Elemento elemento = categoriaDa(l).elemento;
        const Unidade& u = unidades_[static_cast<std::size_t>(l.unidade)];
        // Drawn in this order: the day, the history, the supplier.
        const Date data = diaUtil(mes, random_.between(1, 20));
        std::string produ = historico(elemento, u, data);
        // Even k uses the heavy month's supplier and odd k a usual supplier of the element.
        const int codif = k % 2 == 0 ? fornecedorMesCheio_ : fornecedorPara(elemento);
        Empenho e = empenhoNaLinha(linha, data, valor, "OR", std::move(produ), codif);
        liquidaEPaga(e, 1, true, "");
        empenhos_.push_back(std::move(e));
        ++feitos;
    }
    // Restores the main generator. The heavy month's generator is dropped when the function ends.
    std::swap(random_, proprio);
    loader_.report("empenhos do mês cheio", feitos);
}

// Extra-budget commitments: each month's withholdings are remitted on the 20th of the next
// month (January remits the previous December); the prefeitura pays commitments of the previous
// exercise in the first half of the year and cancels part of one every month (refunded to the
// bank, so that the month's annulments of extra-budget commitments have their bank rows).
void Municipio::planejaExtras() {
    // Totals withheld per (entity, withholding account, month of payment), over every payment made
    // so far.
    std::map<std::tuple<int, std::string, int>, Cents> retido;  // (entity, account, month)
    for (const Empenho& e : empenhos_) {
        for (const Pagamento& p : e.pagamentos) {
            for (const Desconto& d : p.descontos)
                retido[{e.entidade, d.conta, p.data.month}] += d.valor;
        }
    }
    // Withholding accounts that have a remittance, each paid to the first supplier of the named
    // branch. Other extra accounts, such as RP, are skipped.
    const std::map<std::string, std::string> destinatario = {{"INSS", "orgao-INSS"},
                                                             {"IRRF", "orgao-IRRF"},
                                                             {"ISS", "orgao-ISS"},
                                                             {"RPPS", "orgao-RPPS"},
                                                             {"CONSIG", "orgao-CONSIG"}};
    // An extra-budget commitment: no line (linha stays -1), no category and no saldo, kind OR.
    auto extra = [&](int entidade, int ficha, const Date& data, Cents valor, int codif,
                     const std::string& produ) {
        Empenho e;
        e.pkemp = ++ultimoPkemp_;
        e.entidade = entidade;
        e.ficha = ficha;
        e.data = data;
        e.valor = valor;
        e.tpem = "OR";
        e.produ = produ;
        e.codif = codif;
        return e;
    };
    for (const Entidade& ent : entidades_) {
        for (const auto& [conta, ficha] : ent.extras) {
            const auto it = destinatario.find(conta);
            if (it == destinatario.end()) continue;
            const int codif = fornecedoresPorRamo_[it->second].front();
            for (int m = 1; m <= 12; ++m) {
                Cents valor = 0;
                std::string referencia;
                // January remits half of its own month's withholdings, standing for the previous
                // December. Months 2 to 12 remit the previous month's, so December's withholdings
                // are not remitted in this exercise.
                if (m == 1) {
                    valor = retido.count({ent.codigo, conta, 1}) ? retido[{ent.codigo, conta, 1}] / 2 : 0;
                    referencia = "dezembro/" + std::to_string(year_ - 1);
                } else {
                    // A missing key reads as 0, and the month is skipped.
                    valor = retido[{ent.codigo, conta, m - 1}];
                    referencia = std::string(kMeses[m - 2]) + "/" + std::to_string(year_);
                }
                if (valor <= 0) continue;
                Empenho e = extra(ent.codigo, ficha, diaUtil(m, 20), valor, codif,
                                  "Recolhimento das retenções de " + conta + " referentes a " + referencia);
                // Paid in full on the same day, from the account paga picks for the empty source,
                // with NUMLIQ 0.
                e.pagamentos.push_back(paga(e, 1, 0, e.data, valor));
                empenhos_.push_back(std::move(e));
            }
        }
    }
    // Commitments of the previous exercise: some paid in full, and one a month paid in part
    // whose rest is cancelled later in the month (refunded to the bank, so that the month's
    // annulments of extra-budget commitments have their bank rows).
    Entidade& pm = entidades_[0];
    const int rpFicha = pm.extras.at("RP");
    const std::string anoResto = std::to_string(year_ - 1);
    // 30 per unit of scale, at least 6, dated January to June and paid in full on the day.
    const int quantos = volume(30, 6);
    for (int k = 0; k < quantos; ++k) {
        const int mes = random_.between(1, 6);
        const int dia = random_.between(2, 25);
        const Cents valor = random_.between(100000, 5000000);
        const int codif = fornecedorPara(random_.percent(50) ? Elemento::Material : Elemento::ServicoPJ);
        Empenho e = extra(1, rpFicha, diaUtil(mes, dia), valor, codif,
                          "Pagamento de restos a pagar processados do exercício de " + anoResto);
        e.anoResto = anoResto;
        e.pagamentos.push_back(paga(e, 1, 0, e.data, valor));
        empenhos_.push_back(std::move(e));
    }
    for (int m = 1; m <= 12; ++m) {
        const int dia = random_.between(2, 10);
        const Cents valor = random_.between(100000, 5000000);
        const int codif = fornecedorPara(Elemento::ServicoPJ);
        Empenho e = extra(1, rpFicha, diaUtil(m, dia), valor, codif,
                          "Pagamento parcial de restos a pagar do exercício de " + anoResto);
        e.anoResto = anoResto;
        // 1% to 10% is cancelled, at least 100 cents. The rest is paid on day 2 to 10 and the
        // cancellation falls on day 21 to 27 of the same month.
        const Cents cancelado = std::max<Cents>(100, valor * random_.between(1, 10) / 100);
        e.pagamentos.push_back(paga(e, 1, 0, e.data, valor - cancelado));
        Empenho a = extra(1, rpFicha, diaUtil(m, random_.between(21, 27)), -cancelado, codif,
                          "Cancelamento do saldo de restos a pagar do exercício de " + anoResto);
        a.pkempa = e.pkemp;
        a.anoResto = anoResto;
        // Makes gravaEmpenhos write a CANCELAMENTO bank row with this negative amount.
        a.rateioAnulacao = -cancelado;
        empenhos_.push_back(std::move(e));
        empenhos_.push_back(std::move(a));
    }
}

// Final keys and numbers in date order: PKEMP over the whole database, NEMPG per entity.
void Municipio::numera() {
    // Ties on the date keep provisional-key order, which is creation order, so an annulment stays
    // after its commitment on a shared day. Restos a pagar are sorted by their date in this
    // exercise.
    std::stable_sort(empenhos_.begin(), empenhos_.end(), [](const Empenho& a, const Empenho& b) {
        const long da = DayNumber(a.data);
        const long db = DayNumber(b.data);
        if (da != db) return da < db;
        return a.pkemp < b.pkemp;
    });
    // Maps the old key to the new one so PKEMPA can be remapped after every key has changed. at()
    // requires the referenced commitment to be in empenhos_.
    std::map<int, int> novo;
    int pkemp = 0;
    for (Empenho& e : empenhos_) {
        novo[e.pkemp] = ++pkemp;
        e.pkemp = pkemp;
        // NEMPG counts per entity, continuing from Entidade::nempg.
        e.nempg = ++entidades_[static_cast<std::size_t>(e.entidade - 1)].nempg;
    }
    for (Empenho& e : empenhos_) {
        if (e.pkempa != 0) e.pkempa = novo.at(e.pkempa);
    }
}

namespace {

// A commitment of an earlier exercise paid in this one (restos a pagar) keeps the date it has in its
// own exercise, as the payments' files show it; it is planned, numbered and paid by its payment
// date. Its annulment (the cancelled rest) is this exercise's act and keeps its own date.
Date dataGravada(const Empenho& e) {
    // Annulments (pkempa set) and this exercise's commitments keep their date. The day is clamped
    // to the earlier year's month, so day 29 of February in a leap exercise becomes day 28 in a
    // non-leap year.
    if (e.anoResto.empty() || e.pkempa != 0) return e.data;
    const int ano = std::stoi(e.anoResto);
    return Date{ano, e.data.month, std::min(e.data.day, LastDayOfMonth(ano, e.data.month).day)};
}

}  // namespace

void Municipio::gravaEmpenhos() {
    // The allocation balance after each commitment or annulment, line by line in date order.
    std::vector<std::vector<std::size_t>> porLinha(linhas_.size());
    for (std::size_t i = 0; i < empenhos_.size(); ++i) {
        if (empenhos_[i].linha >= 0) porLinha[static_cast<std::size_t>(empenhos_[i].linha)].push_back(i);
    }
    for (std::size_t li = 0; li < linhas_.size(); ++li) {
        Linha& l = linhas_[li];
        Cents empenhado = 0;
        for (std::size_t i : porLinha[li]) {
            Empenho& e = empenhos_[i];
            // The running total includes annulments with their negative values. After the pass
            // each line's empenhado holds its year total.
            empenhado += e.valor;
            l.empenhado = empenhado;
            // Worked: allocation 100,000 with a commitment of 30,000 and then an annulment of
            // 5,000 gives balances of 70,000 and 75,000.
            e.saldo = disponivel(l, e.data);
        }
    }

    // The commitment's payroll mark, which the comparison of the payroll file joins with the kind of
    // the payroll categories: "F" for the payroll the month's files carry (every entity but the
    // câmara, as the sheets of 958); the settlements keep their payroll type.
    auto marcaDaFolha = [](const Empenho& e) -> std::string {
        // Worked: an AN commitment of entity 1 is marked F, while the same for entity 2 keeps AN.
        // Commitments without a payroll type write an empty text.
        return !e.tipoFolha.empty() && e.entidade != 2 ? "F" : e.tipoFolha;
    };
    TableWriter despes(loader_, "DESPES",
                       {"PKEMP",     "FICHA",          "NEMPG",    "DATAE",          "VADEM",     "SATUA",
                        "PKEMPA",    "TPEM",           "PRODU",    "CATEC",          "CATEGORIA", "GRUPO",
                        "ELEMENTO",  "CODIF",          "CONTRATO", "NUMLIC",         "LICIT",     "CODOBRA",
                        "ANO_RESTO", "TRANSFENTIDADE", "DTPAG",    "TCMCE_TIPOFOLHA"});
    TableWriter liquidacao(loader_, "LIQUIDACAO",
                           {"PKEMP", "NUMSUB", "NUMSUBA", "DATAE", "VADEM", "TCMCE_TIPOFOLHA"});
    TableWriter item(loader_, "LIQUIDACAO_ITEM",
                     {"PKEMP", "ITEM", "DESCR", "UND", "QTD", "NCM", "VLUNIT", "VLTOTAL"});
    TableWriter dessub(loader_, "DESSUB", {"PKEMP", "NUMSUB", "NUMLIQ", "DTPAG", "VADEM"});
    TableWriter descsub(loader_, "DESCSUB", {"PKEMP", "NUMSUB", "FICHA", "VALOR"});
    TableWriter rateio(loader_, "RATEIO_PAGAMENTO",
                       {"ID", "PKEMP", "NUMSUB", "DTLAN", "CONTA", "CHEQN", "VALOR"});
    TableWriter subord(loader_, "SUBORD", {"PKEMP", "NUMSUB", "ORDPGSEQ"});
    TableWriter nota(
        loader_, "NOTA",
        {"ID", "PKEMP", "NUMSUB", "DTLAN", "NOTA", "CONTROLE", "MODELO_NF", "SERIE_SELO", "NUMERO_SELO",
         "CHAVE_NOTA", "NFE_AUTORIZACAO", "VALOR", "VLR_BRUTO", "VLR_DESCONTO", "ISS_DESTACADO"});
    TableWriter diaria(
        loader_, "TCMCE_DIARIA",
        {"PKEMP", "NUMSUB", "PORTARIA", "DT_PORTARIA", "MATRICULA", "NOME", "CPF", "CIDADE", "UF", "DT_SAIDA",
         "HORA_SAIDA", "DT_CHEGADA", "HORA_CHEGADA", "DT_EMISSAO", "MOTIVO", "QTD", "VLR_UNI", "VLR_TOTAL"});
    int idRateio = 0;
    int idNota = 0;
    int ordem = 0;
    std::map<int, int> numeroNota;  // supplier -> last invoice number
    for (const Empenho& e : empenhos_) {
        // Date of the last positive payment in list order; reversals are ignored. A Date left at
        // its default has year 0 and writes NULL.
        Date ultimoPagamento;
        for (const Pagamento& p : e.pagamentos) {
            if (p.valor > 0) ultimoPagamento = p.data;
        }
        // CATEGORIA, GRUPO and ELEMENTO are cut from the category code: 3.1.90.04.00 gives 3, 1
        // and 04. Extra-budget commitments have no category code and write NULL.
        const std::string catec = e.catec;
        despes.add({integer(e.pkemp),
                    integer(e.ficha),
                    integer(e.nempg),
                    dataGravada(e),
                    money(e.valor),
                    e.linha >= 0 ? money(e.saldo) : Param{Null},
                    optionalInt(e.pkempa),
                    e.tpem,
                    e.produ.substr(0, 510),
                    text(catec),
                    catec.empty() ? Param{Null} : Param{catec.substr(0, 1)},
                    catec.empty() ? Param{Null} : Param{catec.substr(2, 1)},
                    catec.empty() ? Param{Null} : Param{catec.substr(7, 2)},
                    integer(e.codif),
                    text(e.contrato),
                    text(e.numlic),
                    text(e.licit),
                    optionalInt(e.codobra),
                    text(e.anoResto),
                    Null,
                    ultimoPagamento.year == 0 ? Param{Null} : Param{ultimoPagamento},
                    text(marcaDaFolha(e))});
        for (const Liquidacao& l : e.liquidacoes) {
            liquidacao.add({integer(e.pkemp), integer(l.numsub), optionalInt(l.numsuba), l.data,
                            money(l.valor), text(l.tipoFolha)});
        }
        int numeroItem = 0;
        for (const Item& it : e.itens) {
            item.add({integer(e.pkemp), integer(++numeroItem), it.descricao, it.unidade,
                      Decimal{it.quantidade, 4}, it.ncm, Decimal{it.unitario, 4}, money(it.total)});
        }
        for (const Pagamento& p : e.pagamentos) {
            dessub.add({integer(e.pkemp), integer(p.numsub), optionalInt(p.numliq), p.data, money(p.valor)});
            subord.add({integer(e.pkemp), integer(p.numsub), integer(++ordem)});
            Cents retido = 0;
            // Each withholding is written against the entity's extra-budget ficha for its account.
            // at() requires the entity to have that account.
            for (const Desconto& d : p.descontos) {
                const int ficha = entidades_[static_cast<std::size_t>(e.entidade - 1)].extras.at(d.conta);
                descsub.add({integer(e.pkemp), integer(p.numsub), integer(ficha), money(d.valor)});
                retido += d.valor;
            }
            // The bank gets the net amount on the cheque, and a second row marked DESCONTO carries
            // the withheld total, so the rows add up to the payment. For example, 100,000 with
            // 6,200 withheld gives 93,800 and 6,200.
            rateio.add({integer(++idRateio), integer(e.pkemp), integer(p.numsub), p.data, p.conta, p.cheque,
                        money(p.valor - retido)});
            if (retido > 0) {
                rateio.add({integer(++idRateio), integer(e.pkemp), integer(p.numsub), p.data, p.conta,
                            "DESCONTO", money(retido)});
            }
        }
        // The cancelled rest of a commitment of an earlier year goes back to the entity's general
        // account.
        if (e.rateioAnulacao != 0) {
            const std::string& conta = entidades_[static_cast<std::size_t>(e.entidade - 1)].contaMovimento;
            rateio.add({integer(++idRateio), integer(e.pkemp), integer(1), e.data, conta, "CANCELAMENTO",
                        money(e.rateioAnulacao)});
        }
        // One invoice per positive settlement. Numbers run per supplier from a random start, so a
        // supplier's first invoice is numbered 101 to 5,001.
        if (e.nota) {
            const Fornecedor& f = fornecedores_[static_cast<std::size_t>(e.codif - 1)];
            const bool mercadoria = isGoods(elementoDa(e.linha));
            for (const Liquidacao& l : e.liquidacoes) {
                if (l.valor <= 0) continue;
                int& numero = numeroNota[e.codif];
                if (numero == 0) numero = static_cast<int>(random_.between(100, 5000));
                ++numero;
                // A supplier without document contributes fourteen zeros.
                const std::string cnpj = f.documento.empty() ? std::string(14, '0') : onlyDigits(f.documento);
                std::string chave;
                // Goods get an access key and an authorisation number. Service invoices have
                // neither, and carry ISS at 5% of the settlement (100,000 gives 5,000).
                if (mercadoria) {
                    chave = "23" + zeros(l.data.year % 100, 2) + zeros(l.data.month, 2) + cnpj + "55001" +
                            zeros(numero, 9) + "1" + random_.digits(8);
                    chave += random_.digits(1);
                }
                nota.add({integer(++idNota), integer(e.pkemp), integer(l.numsub), l.data, zeros(numero, 9),
                          mercadoria ? "M" : "S", mercadoria ? "NF-e (ICMS)" : "NFS-e", "1",
                          random_.digits(8), text(chave),
                          mercadoria ? Param{random_.digits(15)} : Param{Null}, money(l.valor),
                          money(l.valor), money(0), money(mercadoria ? 0 : l.valor * 5 / 100)});
            }
        }
        // Pairs per-diem records with positive settlements in the order executa built them.
        std::size_t k = 0;
        for (const Liquidacao& l : e.liquidacoes) {
            if (l.valor <= 0 || k >= e.diarias.size()) continue;
            const Diaria& d = e.diarias[k++];
            // QTD is in days (5 halves give 2.5), and the values are in currency units.
            diaria.add({integer(e.pkemp), integer(l.numsub), d.portaria, d.portariaData, d.matricula,
                        d.nome.substr(0, 80), d.cpf.substr(0, 11), d.cidade, d.uf, d.saida, "07:00",
                        d.chegada, "18:00", d.portariaData, d.motivo, d.quantidade / 2.0,
                        static_cast<double>(d.unitario) / 100.0, static_cast<double>(l.valor) / 100.0});
        }
    }
    loader_.report("empenhos e anulações", despes.rows());
    loader_.report("liquidações", liquidacao.rows() + item.rows());
    loader_.report("pagamentos", dessub.rows() + descsub.rows() + rateio.rows() + subord.rows());
    loader_.report("notas fiscais e diárias", nota.rows() + diaria.rows());
}

}  // namespace simce::devdb
