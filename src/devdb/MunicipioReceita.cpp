// SPDX-License-Identifier: Proprietary
// Revenue, extra-budget receipts, transfers, assets, the ledger's opening entries and the imported
// payroll files of the made-up municipality.
//
// Draws are made one per statement (argument evaluation order is unspecified).
#include <algorithm>
#include <map>
#include <string_view>

#include "devdb/Calendar.h"
#include "devdb/Municipio.h"
#include "devdb/Names.h"
#include "devdb/Valores.h"

namespace simce::devdb {

using db::Null;
using db::Param;

namespace {

// Month names indexed by month minus one, for m from 1 to 12, used in the histories of revenue,
// duodécimo and ledger entries.
const char* const kMeses[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                              "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};

// "1234.56": amounts in the payroll files are text with a decimal point.
std::string decimalText(Cents cents) {
    // A scale of 2 puts the decimal point two digits from the right of the cent count; used for
    // salaries, sheet totals and the RPPS bases of the payroll files.
    return Decimal{cents, 2}.toString();
}

// Occupation codes; each agent draws one into CODCBO of its 951 record.
const char* const kCbo[] = {"411005", "231105", "322205", "514320", "252105"};

// Concatenates the year with month and day passed through zeros at width 2, so 7 March of 2024
// gives "20240307"; the 958 and 959 rows carry the same issue date built this way.
std::string yyyymmdd(const Date& d) {
    return std::to_string(d.year) + zeros(d.month, 2) + zeros(d.day, 2);
}

// Template of one revenue line: entidade is 1-based (the code reads entidades_[entidade - 1]), the
// first four digits of codre decide whether the line reuses a budget-line ficha, and fonte fills
// FONGRUPO and, after the prefix "100", FONCODIGO.
struct ReceitaModelo {
    int entidade;
    const char* codre;
    const char* nome;
    const char* fonte;
    // In cents; receitas multiplies it by the volume scale and by a 90–110% draw.
    Cents anual;               // estimate at scale 1
    // Multiplied by the rounded scale, so 2 entries at a scale of 2.4 become 4.
    int porMes;                // entries a month at scale 1
    const char* conta;         // key of Entidade::contaFonte ("" = general account)
    const char* contribuinte;  // supplier kind of the payer ("" = a taxpayer)
};

// Keep the first six rows as the prefeitura's own taxes: the refund loop in receitas picks one of
// fichas[0] to fichas[5] by position. Lines sharing a CODRE, such as the three financial yields,
// are told apart by entidade and fonte.
const ReceitaModelo kReceitas[] = {
    {1, "1112020000", "IPTU", "1", 80000000, 2, "", ""},
    {1, "1112040000", "IRRF retido pelo município", "1", 120000000, 1, "", ""},
    {1, "1112080000", "ITBI", "1", 30000000, 1, "", ""},
    {1, "1113050000", "ISS", "1", 150000000, 2, "", ""},
    {1, "1121000000", "taxas de fiscalização", "1", 20000000, 1, "", ""},
    {1, "1122000000", "taxas de serviços", "1", 15000000, 1, "", ""},
    {1, "1240000000", "contribuição de iluminação pública", "1", 60000000, 1, "", ""},
    {1, "1325000000", "rendimentos de aplicações financeiras", "1", 10000000, 1, "", "orgao-UNIAO"},
    {1, "1721010200", "cota-parte do FPM", "1", 2000000000, 3, "fpm", "orgao-UNIAO"},
    {1, "1721010500", "cota-parte do ITR", "1", 2000000, 1, "fpm", "orgao-UNIAO"},
    {1, "1721350000", "salário-educação", "2", 60000000, 1, "2", "orgao-UNIAO"},
    {1, "1721410000", "transferências do FNAS", "6", 40000000, 1, "6", "orgao-UNIAO"},
    {1, "1722010100", "cota-parte do ICMS", "1", 800000000, 4, "icms", "orgao-ESTADO"},
    {1, "1722010200", "cota-parte do IPVA", "1", 70000000, 2, "icms", "orgao-ESTADO"},
    {1, "1724010000", "transferências do FUNDEB", "3", 1200000000, 4, "3", "orgao-ESTADO"},
    {1, "1922990000", "outras restituições", "1", 5000000, 1, "", ""},
    {3, "1721330000", "transferências do SUS - atenção básica", "5", 400000000, 2, "5", "orgao-UNIAO"},
    {3, "1721330200", "transferências do SUS - média e alta complexidade", "5", 600000000, 2, "5",
     "orgao-UNIAO"},
    {3, "1325000000", "rendimentos de aplicações financeiras", "5", 5000000, 1, "5", "orgao-UNIAO"},
    {4, "1210290100", "contribuição dos servidores ao RPPS", "7", 300000000, 1, "", "folha"},
    {4, "1325000000", "rendimentos de aplicações financeiras", "7", 40000000, 1, "investimentos",
     "orgao-UNIAO"},
};

}  // namespace

// ---- revenue ----

void Municipio::receitas() {
    // RECDIS and RECORC get one row per model with the same estimate; RECEIT gets the collection
    // entries, refunds, withholdings, duodécimos and corrections, all numbered from one shared
    // NLANC sequence.
    TableWriter recdis(loader_, "RECDIS",
                       {"FICHA", "CODRE", "EMPRESA", "EXTRA", "FONGRUPO", "FONCODIGO", "BALCO", "TOTOR"});
    TableWriter recorc(loader_, "RECORC", {"ID", "CODRE", "EMPRESA", "FONGRUPO", "FONCODIGO", "TOTOR"});
    TableWriter receit(
        loader_, "RECEIT",
        {"NLANC", "FICHA", "DTLAN", "DTREC", "HISTO", "VAREC", "CONTA", "CHEQUE", "CODIF", "PKEMP"});
    // Shared by every RECEIT row written in this method, so entry numbers run across all its kinds
    // of receipts.
    int nlanc = 0;
    int id = 0;
    // The scale never drops below 1; vezes rounds it to the nearest whole, so a factor of 2.4
    // gives 2 and 2.5 gives 3 entries per template entry.
    const double escala = std::max(1.0, factor_);
    const int vezes = std::max(1, static_cast<int>(escala + 0.5));
    // Records which ficha each model got, in kReceitas order; the refund loop relies on that
    // order.
    struct FichaReceita {
        int ficha;
        int entidade;
        const ReceitaModelo* modelo;
    };
    std::vector<FichaReceita> fichas;
    // As in the host product, revenue and expense records are numbered apart, and a transfer's
    // record bears the number of a budget line of the receiving entity (its main unit first): the
    // transfers file names the receiving body from the budget line with that number.
    std::map<int, std::vector<int>> fichasDeTransferencia;
    // Two passes over the budget lines: the first (principal 1) collects the lines of each
    // entity's main unit, the second the rest, so each entity's list holds main-unit fichas first.
    // Only lines marked orcamento are taken.
    for (int principal : {1, 0}) {
        for (const Linha& l : linhas_) {
            const Unidade& u = unidades_[static_cast<std::size_t>(l.unidade)];
            // Unidade::entidade is 1-based, hence the minus one.
            const Entidade& e = entidades_[static_cast<std::size_t>(u.entidade - 1)];
            if (l.orcamento && (e.unidade == l.unidade) == (principal == 1))
                fichasDeTransferencia[u.entidade].push_back(l.ficha);
        }
    }
    // How many of each entity's budget-line fichas have been handed out so far.
    std::map<int, std::size_t> transferenciasUsadas;
    for (const ReceitaModelo& r : kReceitas) {
        const std::string_view codre = r.codre;
        // Only CODRE beginning 1721 or 1722 counts: the ICMS line "1722010100" is a transfer,
        // while ISS and the FUNDEB line "1724010000" are not.
        const bool transferencia = codre.substr(0, 4) == "1721" || codre.substr(0, 4) == "1722";
        // operator[] inserts an empty list for an entity with no budget lines, so its transfers
        // fall back to new ficha numbers.
        const std::vector<int>& livres = fichasDeTransferencia[r.entidade];
        std::size_t& usadas = transferenciasUsadas[r.entidade];
        // Transfers take the entity's next unused budget-line ficha; once the list is exhausted,
        // and for every other revenue, the number comes from ++ultimaFicha_. With six transfer
        // models for entity 1 and three budget lines, the first three reuse those fichas and the
        // rest get fresh numbers.
        const int ficha = transferencia && usadas < livres.size() ? livres[usadas++] : ++ultimaFicha_;
        // A variation of ±10% on the annual estimate.
        const int variacao = random_.between(90, 110);
        // IPTU at scale 1 with a draw of 95: 80000000 × 95 / 100 = 76000000 cents. The
        // multiplication comes before the division so integer cents keep their precision.
        const Cents estimativa = static_cast<Cents>(static_cast<double>(r.anual) * escala) * variacao / 100;
        // EXTRA "N" marks budget revenue; BALCO stays null.
        recdis.add({integer(ficha), r.codre, integer(r.entidade), "N", r.fonte, std::string("100") + r.fonte,
                    Null, money(estimativa)});
        recorc.add({integer(++id), r.codre, integer(r.entidade), r.fonte, std::string("100") + r.fonte,
                    money(estimativa)});
        fichas.push_back({ficha, r.entidade, &r});
        const Entidade& e = entidades_[static_cast<std::size_t>(r.entidade - 1)];
        // A non-empty conta key selects the entity's account for that source through
        // contaPagadora; an empty key uses the entity's contaMovimento.
        const std::string conta = *r.conta ? contaPagadora(r.entidade, r.conta) : e.contaMovimento;
        // ICMS at 4 a month with vezes 2 gives 8 entries a month.
        const int porMes = r.porMes * vezes;
        for (int m = 1; m <= 12; ++m) {
            for (int k = 0; k < porMes; ++k) {
                // One entry a month falls on a random day 5–25; several are spread over the month
                // at k × 28 / porMes plus 0–2 days, so 4 entries start near days 1, 8, 15 and 22.
                const int dia =
                    porMes == 1 ? random_.between(5, 25) : 1 + (k * 28) / porMes + random_.between(0, 2);
                const Date data = diaUtil(m, dia);
                const int oscilacao = random_.between(70, 130);
                // Each division truncates: 76000000 / 12 / 2 = 3166666, times an oscillation of 70
                // / 100 gives 2216666; amounts below 1000 cents are raised to 1000.
                const Cents valor = std::max<Cents>(1000, estimativa / 12 / porMes * oscilacao / 100);
                int codif = 0;
                // A model with a contribuinte kind takes the first supplier of that kind;
                // otherwise 70% of entries get a random supplier code from 1 to the supplier
                // count, and the rest keep codif 0.
                if (*r.contribuinte) {
                    codif = fornecedoresPorRamo_[r.contribuinte].front();
                } else if (random_.percent(70)) {
                    codif = random_.between(1, static_cast<int>(fornecedores_.size()));
                }
                // 80% of entries carry a 6-digit document number, the others an empty text.
                const bool comDocumento = random_.percent(80);
                const std::string documento = comDocumento ? random_.digits(6) : "";
                // Collection date and receipt date are the same day; PKEMP is null for budget
                // revenue.
                receit.add({integer(++nlanc), integer(ficha), data, data,
                            "Arrecadação de " + std::string(r.nome) + " - " + kMeses[m - 1] + "/" +
                                std::to_string(year_),
                            money(valor), conta, text(documento), optionalInt(codif), Null});
            }
        }
    }
    // Refunds (annulments of revenue) of taxes: at least one a month.
    const int restituicoesPorMes = volume(2, 1);
    // Each refund is a negative entry on one of the first six fichas, booked to the prefeitura's
    // movement account.
    for (int m = 1; m <= 12; ++m) {
        for (int k = 0; k < restituicoesPorMes; ++k) {
            const FichaReceita& f =
                fichas[static_cast<std::size_t>(random_.between(0, 5))];  // taxes of the prefeitura
            const Date data = diaUtil(m, random_.between(5, 25));
            // Between 50 and 3000 reais, written negated so it annuls revenue.
            const Cents valor = random_.between(5000, 300000);
            const int codif = random_.between(1, static_cast<int>(fornecedores_.size()));
            receit.add({integer(++nlanc), integer(f.ficha), data, data,
                        "Restituição de tributo pago em duplicidade - processo " + random_.digits(5),
                        money(-valor), entidades_[0].contaMovimento, Null, integer(codif), Null});
        }
    }

    // Extra-budget receipts: what was withheld from each payment, on the day of the payment.
    for (const Empenho& e : empenhos_) {
        // The withholding lands on the extra-budget ficha the entity keeps for the discount's
        // account; extras.at throws std::out_of_range when the entity has no such account.
        const Entidade& ent = entidades_[static_cast<std::size_t>(e.entidade - 1)];
        for (const Pagamento& p : e.pagamentos) {
            for (const Desconto& d : p.descontos) {
                // Date, account, cheque digits, supplier and PKEMP all come from the payment and
                // its empenho, so each receipt can be traced back to the payment it was withheld
                // from.
                receit.add(
                    {integer(++nlanc), integer(ent.extras.at(d.conta)), p.data, p.data,
                     "Retenção de " + d.conta + " sobre o pagamento do empenho nº " + std::to_string(e.nempg),
                     money(d.valor), p.conta, text(onlyDigits(p.cheque)), integer(e.codif),
                     integer(e.pkemp)});
            }
        }
    }
    // The câmara's monthly share (excluded from the extra-budget revenue files by its account
    // 3237), and one correction of a withholding a month.
    Cents orcamentoCamara = 0;
    // The câmara's budget is the sum of the appropriations of every line whose unit belongs to
    // entity 2.
    for (const Linha& l : linhas_) {
        if (unidades_[static_cast<std::size_t>(l.unidade)].entidade == 2) orcamentoCamara += l.dotac;
    }
    // Thirteen slots so months index 1 to 12 directly; slot 0 stays 0. transferencias reads this
    // vector, so receitas must run before it.
    duodecimo_.assign(13, 0);
    const Entidade& camara = entidades_[1];
    for (int m = 1; m <= 12; ++m) {
        // Integer division drops the remainder: a budget of 1200000005 cents gives 100000000 a
        // month and the 5 cents are never booked.
        duodecimo_[static_cast<std::size_t>(m)] = orcamentoCamara / 12;
        const Date data = diaUtil(m, 20);
        // Received on the câmara's DUODECIMO extra ficha and movement account, with the first
        // payroll supplier as payer.
        receit.add({integer(++nlanc), integer(camara.extras.at("DUODECIMO")), data, data,
                    "Duodécimo de " + std::string(kMeses[m - 1]) + "/" + std::to_string(year_),
                    money(duodecimo_[static_cast<std::size_t>(m)]), camara.contaMovimento, Null,
                    integer(fornecedoresPorRamo_["folha"].front()), Null});
        // One correction a month on the prefeitura's ISS extra ficha, dated days 21–27 and written
        // negative.
        const Date estorno = diaUtil(m, random_.between(21, 27));
        const Cents valor = random_.between(1000, 50000);
        receit.add({integer(++nlanc), integer(entidades_[0].extras.at("ISS")), estorno, estorno,
                    "Estorno de retenção de ISS lançada em duplicidade", money(-valor),
                    entidades_[0].contaMovimento, Null, Null, Null});
    }
    // The count reported is the sum of the rows of all three tables.
    loader_.report("receitas", recdis.rows() + recorc.rows() + receit.rows());
}

// ---- transfers ----

void Municipio::transferencias() {
    // TRANSFERENCIA moves money between the prefeitura's own accounts; TRANSFENTIDADE moves it
    // from the prefeitura to the other entities.
    TableWriter contas(loader_, "TRANSFERENCIA",
                       {"NTRANSF", "DTLAN", "CONTAORIGEM", "CONTADESTINO", "CHEQN", "VALOR", "NOME"});
    TableWriter entidades(
        loader_, "TRANSFENTIDADE",
        {"TRANSFENTIDADE", "DTLAN", "CONTAORIGEM", "CONTADESTINO", "CHEQUE", "VALOR", "HISTO"});
    const Entidade& pm = entidades_[0];
    int n = 0;
    int ne = 0;
    const int porMes = volume(3, 2);
    for (int m = 1; m <= 12; ++m) {
        for (int k = 0; k < porMes; ++k) {
            // Even k draws from the FPM account and odd k from the ICMS account, so three a month
            // give FPM, ICMS, FPM; contaFonte.at throws if either key is missing.
            const bool fpm = k % 2 == 0;
            const std::string origem = fpm ? pm.contaFonte.at("fpm") : pm.contaFonte.at("icms");
            const Date data = diaUtil(m, random_.between(2, 27));
            const Cents valor = random_.between(1000000, 50000000);
            // Half the references get a "TED" prefix, the rest are 6 bare digits.
            const std::string cheque = random_.percent(50) ? "TED" + random_.digits(6) : random_.digits(6);
            contas.add({integer(++n), data, origem, pm.contaMovimento, cheque, money(valor),
                        std::string("Transferência de recursos da conta ") + (fpm ? "do FPM" : "do ICMS") +
                            " para a conta movimento"});
        }
        // The câmara's repasse goes out on the same day-20 date and for the same duodecimo_ amount
        // that receitas booked as the câmara's receipt, so both sides agree.
        const Date dia20 = diaUtil(m, 20);
        entidades.add({integer(++ne), dia20, pm.contaMovimento, entidades_[1].contaMovimento,
                       "TED" + random_.digits(6), money(duodecimo_[static_cast<std::size_t>(m)]),
                       "Repasse do duodécimo de " + std::string(kMeses[m - 1]) + " à Câmara Municipal"});
        // Amounts between 50 and 300 thousand reais to the health fund on day 10.
        const Cents saude = random_.between(5000000, 30000000);
        entidades.add({integer(++ne), diaUtil(m, 10), pm.contaMovimento, entidades_[2].contaMovimento,
                       "TED" + random_.digits(6), money(saude),
                       "Repasse de recursos próprios ao Fundo Municipal de Saúde"});
        // The RPPS contribution goes out on day 15, between 20 and 100 thousand reais.
        const Cents aporte = random_.between(2000000, 10000000);
        entidades.add({integer(++ne), diaUtil(m, 15), pm.contaMovimento, entidades_[3].contaMovimento,
                       "TED" + random_.digits(6), money(aporte),
                       "Aporte para cobertura do déficit atuarial do RPPS"});
    }
    // The count reported covers both transfer tables.
    loader_.report("transferências", contas.rows() + entidades.rows());
}

// ---- assets ----

void Municipio::patrimonio() {
    // Codes 1–20 and 1–10 are the ranges the real-estate rows draw CODIGO_RUA_PAT and
    // CODIGO_BAIRRO_PAT from.
    TableWriter rua(loader_, "CADRUA", {"CODIGO", "DESCRICAO"});
    TableWriter bairro(loader_, "CADBAIRRO", {"CODIGO", "DESCRICAO"});
    for (int i = 1; i <= 20; ++i)
        rua.add({integer(i), StreetName(random_)});
    for (int i = 1; i <= 10; ++i)
        bairro.add({integer(i), District(random_)});

    TableWriter departamento(loader_, "PT_CADPATD",
                             {"CODIGO_DES", "PODER_DES", "ORGAO_DES", "UNIDADE_DES", "DESCRICAO_DES"});
    TableWriter setor(loader_, "PT_CADPATS", {"CODIGO_SET", "CODIGO_DES_SET", "DESCRICAO_SET"});
    // One department and one sector per unit, both coded unit index plus one, so an asset's
    // CODIGO_SET_ATU_PAT of unidade + 1 names both.
    for (std::size_t i = 0; i < unidades_.size(); ++i) {
        const Unidade& u = unidades_[i];
        const auto codigo = static_cast<std::int64_t>(i + 1);
        // Unit names are cut to 60 characters.
        departamento.add({integer(codigo), u.poder, u.orgao, u.unidade, u.nome.substr(0, 60)});
        setor.add({integer(codigo), integer(codigo), "SETOR ADMINISTRATIVO"});
    }

    // Movements are buffered so they can be sorted by date before CODIGO_MOV is assigned.
    struct Movimento {
        int bem;
        Date data;
        std::string tipo;
        Cents valor;
        std::string depreciacao;
        std::string historico;
    };
    std::vector<Movimento> movimentos;
    TableWriter bem(loader_, "PT_CADPAT",
                    {"CODIGO_PAT", "EMPRESA_PAT", "CODIGO_SET_ATU_PAT", "DISCR_PAT", "CODIGO_TIP_PAT",
                     "VALRES_PAT", "PERCENQTD_PAT", "DTLAN_PAT", "NUMERO_RUA_PAT", "CIDADE_PAT", "UF_PAT",
                     "LATITUDE_PAT", "LONGITUDE_PAT", "NREGIS_PAT", "AREATOT_PAT", "CODIGO_RUA_PAT",
                     "CODIGO_BAIRRO_PAT", "CODIGO_CAR_PAT", "NEMPG_PAT"});
    int codigo = 0;
    // Codes of the earlier-year assets, the only pool the revaluations, depreciations and
    // write-offs below draw from.
    std::vector<int> antigos;
    // Assets of earlier years: furniture and vehicles, and some real estate with its address.
    const int quantos = volume(60, 20);
    const char* const moveis[] = {"Veículo utilitário tipo pick-up", "Ambulância tipo furgão",
                                  "Conjunto de carteiras escolares", "Trator agrícola de pneus",
                                  "Motocicleta 150 cilindradas",     "Arquivo de aço com quatro gavetas"};
    const char* const imoveis[] = {"Prédio da escola municipal", "Prédio do posto de saúde", "Terreno urbano",
                                   "Galpão da garagem municipal"};
    // About a quarter of the older assets are real estate, the rest furniture and vehicles.
    for (int k = 0; k < quantos; ++k) {
        const int unidade = random_.between(0, static_cast<int>(unidades_.size()) - 1);
        const Unidade& u = unidades_[static_cast<std::size_t>(unidade)];
        const bool imovel = random_.percent(25);
        // Acquired within the eight years before year_; the day stops at 28 so any month is valid.
        const Date data{random_.between(year_ - 8, year_ - 1), random_.between(1, 12),
                        random_.between(1, 28)};
        // Real estate costs 100 thousand to 2 million reais, movables 1 thousand to 300 thousand.
        const Cents valor = imovel ? random_.between(10000000, 200000000) : random_.between(100000, 30000000);
        ++codigo;
        if (imovel) {
            // Real estate: type 2, residual value half the cost at 50%, with address fields;
            // street and district codes fall inside the ranges written to CADRUA and CADBAIRRO.
            bem.add({integer(codigo), integer(u.entidade), integer(unidade + 1), random_.pick(imoveis),
                     integer(2), money(valor / 2), integer(50), data, std::to_string(random_.between(1, 999)),
                     "Santa Luzia do Norte", "CE", "-3." + random_.digits(4), "-39." + random_.digits(4),
                     random_.digits(6), std::to_string(random_.between(200, 5000)) + ".00",
                     integer(random_.between(1, 20)), integer(random_.between(1, 10)), Null, Null});
        } else {
            // Movables: type 1, residual value a tenth of the cost at 5–15%, with a random
            // supplier and no address.
            bem.add({integer(codigo), integer(u.entidade), integer(unidade + 1), random_.pick(moveis),
                     integer(1), money(valor / 10), integer(random_.between(5, 15)), data, Null, Null, Null,
                     Null, Null, Null, Null, Null, Null,
                     integer(random_.between(1, static_cast<int>(fornecedores_.size()))), Null});
        }
        // Every older asset gets an incorporation movement for its full cost, dated on its
        // acquisition.
        antigos.push_back(codigo);
        movimentos.push_back(
            {codigo, data, "A", valor, "N", "Incorporação de bem adquirido em exercício anterior"});
    }
    // Equipment bought this year: one asset per item, incorporated on the day it was settled.
    for (const Empenho& e : empenhos_) {
        // Only empenhos on an equipment line with a positive value, and a first settlement with a
        // positive value, become assets, dated on that first settlement.
        if (e.linha < 0 || elementoDa(e.linha) != Elemento::Equipamentos || e.valor <= 0) continue;
        if (e.liquidacoes.empty() || e.liquidacoes.front().valor <= 0) continue;
        const Linha& l = linhas_[static_cast<std::size_t>(e.linha)];
        const Date data = e.liquidacoes.front().data;
        // One asset per item at a tenth of its total, tied to the empenho's supplier and number.
        // These codes are not added to antigos, so they never get revaluations or write-offs.
        for (const Item& it : e.itens) {
            ++codigo;
            bem.add({integer(codigo), integer(e.entidade), integer(l.unidade + 1), it.descricao, integer(1),
                     money(it.total / 10), integer(10), data, Null, Null, Null, Null, Null, Null, Null, Null,
                     Null, integer(e.codif), integer(e.nempg)});
            movimentos.push_back({codigo, data, "A", it.total, "N",
                                  "Incorporação por aquisição - empenho nº " + std::to_string(e.nempg)});
        }
    }
    // Revaluations, depreciation and write-offs of the older assets: some every month.
    const int porMes = volume(4, 2);
    // Move k = 0 is always a revaluation or depreciation; later moves are one 70% of the time and
    // a write-off otherwise. 60% of them are depreciations, written negative and flagged "S".
    for (int m = 1; m <= 12; ++m) {
        for (int k = 0; k < porMes; ++k) {
            const int alvo = random_.pick(antigos);
            const Date data = diaUtil(m, random_.between(2, 27));
            if (k == 0 || random_.percent(70)) {
                const bool depreciacao = random_.percent(60);
                const Cents valor = random_.between(10000, 500000);
                movimentos.push_back(
                    {alvo, data, "R", depreciacao ? -valor : valor, depreciacao ? "S" : "N",
                     depreciacao ? "Depreciação mensal" : "Reavaliação conforme laudo técnico"});
            } else {
                // Write-offs are written negative, between 100 and 2000 reais.
                movimentos.push_back({alvo, data, "B", -random_.between(10000, 200000), "N",
                                      "Baixa por inservibilidade conforme termo de baixa"});
            }
        }
    }
    // stable_sort keeps insertion order among same-day movements, so an incorporation dated the
    // same day as a later-added revaluation stays ahead of it; earlier-year incorporations sort
    // before this year's movements.
    std::stable_sort(movimentos.begin(), movimentos.end(), [](const Movimento& a, const Movimento& b) {
        return DayNumber(a.data) < DayNumber(b.data);
    });
    TableWriter mov(loader_, "PT_MOVBEM",
                    {"CODIGO_MOV", "CODIGO_PAT_MOV", "DATA_MOV", "TIPO_MOV", "VALOR_MOV", "DEPRECIACAO_MOV",
                     "HISTORICO_MOV"});
    // Movement codes follow date order because numbering happens after the sort.
    int codigoMov = 0;
    for (const Movimento& m : movimentos) {
        mov.add({integer(++codigoMov), integer(m.bem), m.data, m.tipo, money(m.valor), m.depreciacao,
                 m.historico});
    }
    loader_.report("patrimônio",
                   rua.rows() + bairro.rows() + departamento.rows() + setor.rows() + bem.rows() + mov.rows());
}

// ---- ledger ----

void Municipio::diarioTce() {
    // Each entity gets four opening entries on January 1 and twelve monthly IE-5 entries on its
    // cash account, 16 rows per entity.
    TableWriter w(loader_, "CONDIA_TCE", {"ID", "EMPRESA", "DTLAN", "IE", "BALCO", "HISTO", "VALOR"});
    int id = 0;
    const Date abertura{year_, 1, 1};
    struct Abertura {
        int ie;
        const char* balco;
        const char* historico;
    };
    // The opening entries of the balance sheet: without one of them (IE 1 to 3 on an account
    // starting with 2) every monthly generation run stops.
    const Abertura aberturas[] = {
        {1, "111110100", "Saldo de abertura - caixa e equivalentes de caixa"},
        {1, "211110101", "Saldo de abertura - salários e remunerações a pagar"},
        {2, "218810102", "Saldo de abertura - INSS retido a recolher"},
        {3, "237110100", "Saldo de abertura - superávit acumulado de exercícios anteriores"},
    };
    for (const Entidade& e : entidades_) {
        for (const Abertura& a : aberturas) {
            // EMPRESA is the entity's codigo; amounts are random, between 1 thousand and 500
            // thousand reais.
            w.add({integer(++id), integer(e.codigo), abertura, integer(a.ie), a.balco, a.historico,
                   money(random_.between(100000, 50000000))});
        }
        for (int m = 1; m <= 12; ++m) {
            // The month's entry falls on diaUtil(m, 28).
            w.add({integer(++id), integer(e.codigo), diaUtil(m, 28), integer(5), "111110100",
                   "Movimento do mês de " + std::string(kMeses[m - 1]),
                   money(random_.between(100000, 5000000))});
        }
    }
    // The plan lists the same four accounts the opening entries use, each with monthly balances.
    TableWriter plano(loader_, "CONPLA_TCE", {"BALCO", "NOME", "D_C", "ISF"});
    TableWriter mes(loader_, "CONPLA_TCE_MES",
                    {"BALCO", "MES", "UG", "SALDO_INICIAL", "DEBIT", "CREDI", "SALDO_FINAL"});
    const char* const contas[][4] = {
        {"111110100", "Caixa e equivalentes de caixa", "D", "F"},
        {"211110101", "Salários, remunerações e benefícios a pagar", "C", "F"},
        {"218810102", "INSS retido a recolher", "C", "F"},
        {"237110100", "Superávits ou déficits acumulados", "C", "P"},
    };
    // Balances roll month to month: the final balance becomes the next month's opening. They are
    // drawn apart from the ledger rows above, so they need not match them.
    for (const auto& c : contas) {
        plano.add({c[0], c[1], c[2], c[3]});
        Cents saldo = random_.between(100000, 20000000);
        for (int m = 1; m <= 12; ++m) {
            const Cents debito = random_.between(0, 5000000);
            const Cents credito = random_.between(0, 5000000);
            // Debit-nature accounts ("D") grow by debit minus credit, the others by credit minus
            // debit; opening 1000000 with debit 300000 and credit 100000 on the cash account ends
            // at 1200000.
            const Cents final = saldo + (std::string(c[2]) == "D" ? debito - credito : credito - debito);
            mes.add({c[0], integer(m), "1", money(saldo), money(debito), money(credito), money(final)});
            saldo = final;
        }
    }
    loader_.report("diário com contas do tribunal", w.rows() + plano.rows() + mes.rows());
}

// ---- imported payroll files ----

// The nine payroll files as the import would have stored them: one set a month. The sheets
// (958) carry, per unit and payroll type, the month's payroll settlements of the entities other
// than the câmara, so that the payroll check of a consolidated prefeitura run agrees.
void Municipio::folhaImportada() {
    // One generated public agent; ativo is turned off by a dismissal and back on by a re-entry,
    // and inactive agents are left out of the monthly 951 and 959 rows.
    struct Agente {
        int unidade;
        std::string cpf, nome, mae, pai, endereco, fone, matricula, pis, rg, titulo, sexo, nascimento,
            admissao, cbo;
        Cents salario;
        bool efetivo;
        bool ativo = true;
    };
    // Only units with staff outside entity 2 (the câmara) receive agents.
    std::vector<int> unidadesComPessoal;
    for (std::size_t i = 0; i < unidades_.size(); ++i) {
        if (unidades_[i].pessoal && unidades_[i].entidade != 2)
            unidadesComPessoal.push_back(static_cast<int>(i));
    }
    const int quantos = volume(300, 30);
    std::vector<Agente> agentes;
    for (int k = 0; k < quantos; ++k) {
        Agente a;
        // Agents go round-robin over those units: agent k lands on unit k modulo their count.
        a.unidade = unidadesComPessoal[static_cast<std::size_t>(k) % unidadesComPessoal.size()];
        a.cpf = onlyDigits(NewCpf(random_));
        a.nome = PersonName(random_);
        a.mae = FirstName(random_) + " " + Surname(random_) + " " + Surname(random_);
        a.pai = FirstName(random_) + " " + Surname(random_) + " " + Surname(random_);
        a.endereco = StreetAddress(random_) + ", " + District(random_) + ", Santa Luzia do Norte - CE";
        // Phone numbers are "88" followed by 9 random digits.
        a.fone = "88" + random_.digits(9);
        a.matricula = random_.digits(6);
        a.pis = random_.digits(11);
        a.rg = random_.digits(10);
        a.titulo = random_.digits(12);
        a.sexo = random_.percent(55) ? "F" : "M";
        // Born 20 to 65 years before year_ and admitted 1 to 25 years before it; both days stop at
        // 28.
        const Date nascimento{random_.between(year_ - 65, year_ - 20), random_.between(1, 12),
                              random_.between(1, 28)};
        a.nascimento = yyyymmdd(nascimento);
        const Date admissao{random_.between(year_ - 25, year_ - 1), random_.between(1, 12),
                            random_.between(1, 28)};
        a.admissao = yyyymmdd(admissao);
        a.cbo = random_.pick(kCbo);
        // Base salaries between 1412 and 8000 reais, in cents.
        a.salario = random_.between(141200, 800000);
        // 75% are efetivo, which selects the ingress, bond and regime codes written in 951 and
        // 959.
        a.efetivo = random_.percent(75);
        agentes.push_back(a);
    }
    // The municipality code goes into CDTCMCE of every payroll row.
    const std::string municipio = zeros(municipio_, 3);
    TableWriter s951(
        loader_, "SIM951",
        {"TPDOCUMENT", "CDTCMCE",    "DTVERORCA",  "CDORGAO",    "CDUNIDADE",  "CDCPFAGENT", "FRMINGRESS",
         "TIPOVINCUL", "NUEXPENOME", "TPEXPENOME", "DTEXPENOME", "TIPOAMPARO", "NUMEAMPARO", "DATAAMPARO",
         "DTPBAMPARO", "DTPOSSE",    "MATRMUNICI", "SITUAFUNCI", "REGIMEJURI", "REGIMEPREV", "CODCBO",
         "CDCARGAGEN", "CARHORSEMA", "TPPISPASEP", "CDPISPASEP", "NUIDENTAGE", "SGORGEXAGE", "TITELEIAGE",
         "STCIVILAGE", "GRINSTRAGE", "SEXOAGENTE", "NOMEAGENTE", "NOMEMAE",    "NOMEPAI",    "ENDEREAGEN",
         "FONEAGENTE", "DTNASCAGEN", "NUDEPENDEN", "DTREFEDOCU"});
    TableWriter s952(
        loader_, "SIM952",
        {"TPDOCUMENT", "CDTCMCE", "DTVERORCA", "CDORGAO", "CDUNIDADE", "CDCPFAGENT", "FRMINGRESS",
         "TIPOVINCUL", "NUEXPENOME", "NUEXPEDESL", "TPDESLIGA", "TPEXPEDESL", "DTEXPEDESL", "DTPBEXDESL",
         "CDCPFPENSI", "NOMEPENSIO", "ENDEREPENS", "FONEPENSIO", "DTREFEDOCU"});
    TableWriter s953(
        loader_, "SIM953",
        {"TPDOCUMENT", "CDTCMCE",    "DTVERORCA",  "CDORGAO",    "CDUNIDADE",  "CDCPFAGENT", "FRMINGRESS",
         "TIPOVINCUL", "NUEXPENOME", "NUEXPEDESL", "NUEXPEREIN", "TPREINGRES", "TPEXPEREIN", "DTEXPEREIN",
         "DTPBEXREIN", "TIPOAMPARO", "NUMEAMPARO", "DATAAMPARO", "DTPBAMPARO", "DTREFEDOCU"});
    TableWriter s954(
        loader_, "SIM954",
        {"TPDOCUMENT", "CDTCMCE", "CDITEMREMU", "TPITEMREMU", "DEITEMREMU", "TIPOAMPARO", "NUMEAMPARO",
         "DATAAMPARO", "DTPBAMPARO", "NUDECRETO", "DTDECRETO", "DTPBDECRET", "CLASSIITEM", "DTREFEDOCU"});
    TableWriter s955(
        loader_, "SIM955",
        {"TPDOCUMENT", "CDTCMCE", "CDITEMREMU", "TPITEMREMU", "DEITEMREMU", "TIPOAMPARO", "NUMEAMPARO",
         "DATAAMPARO", "DTPBAMPARO", "NUDECRETO", "DTDECRETO", "DTPBDECRET", "CLASSIITEM", "DTREFEDOCU"});
    TableWriter s956(loader_, "SIM956",
                     {"TPDOCUMENT", "CDTCMCE", "DTVERORCA", "CDORGAO", "CDUNIDADE", "CDCPFAGENT",
                      "FRMINGRESS", "TIPOVINCUL", "NUEXPENOME", "CDITEMREMU", "NUEXPECONS", "TPEXPECONS",
                      "DTEXPECONS", "DTPBEXCONS", "DTREFEDOCU"});
    TableWriter s957(loader_, "SIM957",
                     {"TPDOCUMENT", "CDTCMCE", "DTVERORCA", "CDORGAO", "CDUNIDADE", "CDCPFAGENT",
                      "FRMINGRESS", "TIPOVINCUL", "NUEXPENOME", "CDITEMREMU", "NUEXPESUSP", "TPEXPESUSP",
                      "DTEXPESUSP", "DTPBEXSUSP", "DTREFEDOCU"});
    TableWriter s958(
        loader_, "SIM958",
        {"TPDOCUMENT", "CDTCMCE", "DTVERORCA", "CDORGAO", "CDUNIDADE", "DTCOMPFPAG", "TPFOPAGAME",
         "DTEMISFPAG", "DTREFEDOCU", "TTPROVORCA", "TTDEDUCOES", "TTPROVEXTR", "VAL_BCALC_RPPS",
         "VAL_CONSIG_RPPS", "VAL_PATRON_RPPS", "PER_BENEF_RPPS", "PER_PATRON_RPPS"});
    TableWriter s959(loader_, "SIM959",
                     {"TPDOCUMENT", "CDTCMCE", "DTVERORCA", "CDORGAO", "CDUNIDADE", "DTCOMPFPAG",
                      "TPFOPAGAME", "DTEMISFPAG", "CDCPFAGENT", "FRMINGRESS", "TIPOVINCUL", "NUEXPENOME",
                      "CDITEMREMU", "VLITEMREMU", "CLASSIITEM", "DTREFEDOCU", "CARGA_HORARIA"});
    // The budget version date is January 1 of year_.
    const std::string versao = std::to_string(year_) + "0101";
    struct ItemRemuneratorio {
        const char* codigo;
        const char* descricao;
    };
    // In 954 an item whose code starts with '1' is written as type "1", the others as "2".
    const ItemRemuneratorio itens[] = {
        {"1001", "Vencimento base"},
        {"1002", "Gratificação de função"},
        {"1003", "Adicional por tempo de serviço"},
        {"1004", "Adicional noturno"},
        {"2001", "Subsídio de vereador"},
        {"2002", "Verba de representação da presidência"},
    };
    // Payroll settled per month, unit and payroll type (entities other than the câmara).
    std::map<std::tuple<int, int, std::string>, std::pair<Cents, Cents>> folha;  // -> (gross, deductions)
    // Keyed like folha; each settlement overwrites the date, so a key keeps the date of the last
    // settlement processed for it.
    std::map<std::tuple<int, int, std::string>, Date> emissao;
    for (const Empenho& e : empenhos_) {
        // Skipped: empenhos without a budget line, without a payroll type, or of entity 2.
        if (e.linha < 0 || e.tipoFolha.empty() || e.entidade == 2) continue;
        const int unidade = linhas_[static_cast<std::size_t>(e.linha)].unidade;
        for (const Liquidacao& l : e.liquidacoes) {
            if (l.valor <= 0) continue;
            // The key takes the month of the settlement's date, the line's unit and the
            // settlement's own payroll type; operator[] starts each pair at zero.
            auto& soma = folha[{l.data.month, unidade, l.tipoFolha}];
            soma.first += l.valor;
            // Deductions are the discounts of the empenho's payments whose numliq matches this
            // settlement's numsub.
            for (const Pagamento& p : e.pagamentos) {
                if (p.numliq != l.numsub) continue;
                for (const Desconto& d : p.descontos)
                    soma.second += d.valor;
            }
            emissao[{l.data.month, unidade, l.tipoFolha}] = l.data;
        }
    }
    for (int m = 1; m <= 12; ++m) {
        // The reference month is year and month, e.g. "202403" for March 2024.
        const std::string referencia = std::to_string(year_) + zeros(m, 2);
        for (const ItemRemuneratorio& it : itens) {
            // The six pay items are re-sent each month with the same legal basis.
            s954.add({"954", municipio, it.codigo, std::string(it.codigo)[0] == '1' ? "1" : "2", it.descricao,
                      "1", "045/2019", "20190315", "20190320", "112/2019", "20190401", "20190405", "1",
                      referencia});
        }
        // One extinct item is reported only in June.
        if (m == 6) {
            s955.add({"955", municipio, "1005", "1",
                      "Gratificação de regência extinta pela lei de reestruturação", "1",
                      "078/" + std::to_string(year_), referencia + "10", referencia + "12",
                      "201/" + std::to_string(year_), referencia + "15", referencia + "16", "1", referencia});
        }
        // The index k fixes the nomination "PORT " plus k + 1 in four digits (k = 6 gives "PORT
        // 0007"); 952, 956 and 957 rebuild the same text from their drawn index to point at that
        // agent.
        for (std::size_t k = 0; k < agentes.size(); ++k) {
            Agente& a = agentes[k];
            if (!a.ativo) continue;
            const Unidade& u = unidades_[static_cast<std::size_t>(a.unidade)];
            const std::string nomeacao = "PORT " + zeros(static_cast<long>(k) + 1, 4);
            // Each active agent gets a 951 record each month, with k modulo 4 dependents.
            s951.add({"951",
                      municipio,
                      versao,
                      u.poder,
                      u.orgao,
                      a.cpf,
                      a.efetivo ? "1" : "2",
                      a.efetivo ? "1" : "3",
                      nomeacao,
                      "1",
                      a.admissao,
                      "1",
                      "LEI 045/19",
                      "20190315",
                      "20190320",
                      a.admissao,
                      a.matricula,
                      "1",
                      a.efetivo ? "1" : "2",
                      a.efetivo ? "2" : "1",
                      a.cbo,
                      "02",
                      "40",
                      "1",
                      a.pis,
                      a.rg,
                      "SSP/CE",
                      a.titulo,
                      "2",
                      "7",
                      a.sexo,
                      a.nome.substr(0, 60),
                      a.mae.substr(0, 60),
                      a.pai.substr(0, 60),
                      a.endereco,
                      a.fone,
                      a.nascimento,
                      std::to_string(k % 4),
                      referencia});
            // An agent is listed on the month's regular sheet of the unit, with that sheet's issue date
            // (the court pairs 959 with 958 by unit, month, type and issue date); a unit with no sheet
            // that month paid nobody through the payroll.
            const std::string tipo = "AN";
            // Only the regular type "AN" is looked up; an agent whose unit has no AN sheet that
            // month keeps its 951 row but gets no 959 row.
            const auto folhaDaUnidade = emissao.find({m, a.unidade, tipo});
            if (folhaDaUnidade == emissao.end()) continue;
            const std::string emitida = yyyymmdd(folhaDaUnidade->second);
            // Item 1001 pays the base salary; agents with k divisible by 3 also get item 1002 at a
            // fifth of it, so 500000 cents gives "1000.00".
            s959.add({"959", municipio, versao, u.poder, u.orgao, referencia, tipo, emitida, a.cpf,
                      a.efetivo ? "1" : "2", a.efetivo ? "1" : "3", nomeacao, "1001", decimalText(a.salario),
                      "1", referencia, "40"});
            if (k % 3 == 0) {
                s959.add({"959", municipio, versao, u.poder, u.orgao, referencia, tipo, emitida, a.cpf,
                          a.efetivo ? "1" : "2", a.efetivo ? "1" : "3", nomeacao, "1002",
                          decimalText(a.salario / 5), "1", referencia, "40"});
            }
        }
        // Each month: a concession, a suspension, a dismissal; every other month a re-entry.
        const std::size_t alvo = static_cast<std::size_t>(random_.between(0, quantos - 1));
        // The agent is drawn from all agents, active or not, for one concession (item 1004) and
        // one suspension (item 1002) a month.
        Agente& a = agentes[alvo];
        const Unidade& u = unidades_[static_cast<std::size_t>(a.unidade)];
        s956.add({"956", municipio, versao, u.poder, u.orgao, a.cpf, "1", "1",
                  "PORT " + zeros(static_cast<long>(alvo) + 1, 4), "1004",
                  "C" + zeros(m, 2) + "/" + std::to_string(year_), "1", referencia + "05", referencia + "06",
                  referencia});
        s957.add({"957", municipio, versao, u.poder, u.orgao, a.cpf, "1", "1",
                  "PORT " + zeros(static_cast<long>(alvo) + 1, 4), "1002",
                  "S" + zeros(m, 2) + "/" + std::to_string(year_), "1", referencia + "07", referencia + "08",
                  referencia});
        // A draw that hits an already inactive agent writes no dismissal that month.
        const std::size_t sai = static_cast<std::size_t>(random_.between(0, quantos - 1));
        Agente& d = agentes[sai];
        if (d.ativo) {
            const Unidade& ud = unidades_[static_cast<std::size_t>(d.unidade)];
            // 30% of dismissals are deaths ("O") and carry a pensioner's CPF, name, the agent's
            // address and phone; the others ("E") leave those fields null. Wrapping both branches
            // in Param gives the conditionals one type.
            const bool obito = random_.percent(30);
            s952.add(
                {"952", municipio, versao, ud.poder, ud.orgao, d.cpf, "1", "1",
                 "PORT " + zeros(static_cast<long>(sai) + 1, 4),
                 "D" + zeros(m, 2) + "/" + std::to_string(year_), obito ? "O" : "E", "1", referencia + "10",
                 referencia + "11", obito ? Param{onlyDigits(NewCpf(random_))} : Param{Null},
                 obito ? Param{PersonName(random_).substr(0, 60)} : Param{Null},
                 obito ? Param{d.endereco} : Param{Null}, obito ? Param{d.fone} : Param{Null}, referencia});
            d.ativo = false;
        }
        // In even months the first inactive agent in vector order is reinstated; the break limits
        // it to one a month.
        if (m % 2 == 0) {
            for (Agente& r : agentes) {
                if (r.ativo) continue;
                const Unidade& ur = unidades_[static_cast<std::size_t>(r.unidade)];
                // Re-entries use the fixed nomination "PORT 9999" and dismissal document "D01/" of
                // the year.
                s953.add({"953",
                          municipio,
                          versao,
                          ur.poder,
                          ur.orgao,
                          r.cpf,
                          "1",
                          "1",
                          "PORT 9999",
                          "D01/" + std::to_string(year_),
                          "R" + zeros(m, 2) + "/" + std::to_string(year_),
                          "1",
                          "1",
                          referencia + "12",
                          referencia + "13",
                          "1",
                          "LEI 045/19",
                          "20190315",
                          "20190320",
                          referencia});
                r.ativo = true;
                break;
            }
        }
        // All keys are scanned each month and only those of month m are written.
        for (const auto& [chave, soma] : folha) {
            if (std::get<0>(chave) != m) continue;
            const Unidade& uf = unidades_[static_cast<std::size_t>(std::get<1>(chave))];
            const std::string& tipo = std::get<2>(chave);
            // The RPPS base is the whole gross: 14% consigned and 22% employer share, so 1000000
            // cents gives "1400.00" and "2200.00"; extra-budget provisions are "0.00".
            const Cents base = soma.first;
            s958.add({"958", municipio, versao, uf.poder, uf.orgao, referencia, tipo,
                      yyyymmdd(emissao.at(chave)), referencia, decimalText(base), decimalText(soma.second),
                      "0.00", decimalText(base), decimalText(base * 14 / 100), decimalText(base * 22 / 100),
                      "14.00", "22.00"});
            // The regular sheets list the agents above; a sheet of retirees or pensioners lists its
            // beneficiary (one per sheet here, paid the sheet's whole gross).
            if (tipo != "AN") {
                // The beneficiary's number is 900000000 + m × 1000 + the 958 rows written so far;
                // in March with 5 rows that is 900003005, passed to CpfDigits. The row count grows
                // after each sheet, so consecutive sheets get different numbers.
                const std::string beneficiario =
                    CpfDigits(std::to_string(900000000 + m * 1000 + static_cast<int>(s958.rows())));
                s959.add({"959", municipio, versao, uf.poder, uf.orgao, referencia, tipo,
                          yyyymmdd(emissao.at(chave)), beneficiario, "1", "1", "PORT 9000", "1001",
                          decimalText(base), "1", referencia, "40"});
            }
        }
    }
    // The count reported is the sum of the rows of all nine payroll tables.
    loader_.report("folha importada", s951.rows() + s952.rows() + s953.rows() + s954.rows() + s955.rows() +
                                          s956.rows() + s957.rows() + s958.rows() + s959.rows());
}

}  // namespace simce::devdb
