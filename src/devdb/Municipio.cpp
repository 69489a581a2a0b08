// SPDX-License-Identifier: Proprietary
// The registers of the made-up municipality: client header, entities, units, managers,
// classifications, suppliers and bank and extra-budget accounts.
#include "devdb/Municipio.h"

#include <algorithm>
#include <cmath>

#include "devdb/Calendar.h"
#include "devdb/Names.h"
#include "devdb/Valores.h"

namespace simce::devdb {

using db::Null;
using db::Param;

namespace {

// One row of kUnidades: poder, orgao and unidade are the unit's codes, and entidade is the code (1
// to 4) of its entity in entidades_.
struct UnidadeBase {
    const char* poder;
    const char* orgao;
    const char* unidade;
    const char* nome;
    int entidade;
    const char* codtce;  // "" only for the unit of gap 2 in the demo
    const char* fonte;   // its second source group ("" for ordinary resources only)
    bool pessoal;
};

// The dozen units of the municipality. The main unit of each entity has the entity's number as
// court code: the revenue layouts find an entity's organ and unit through that code.
const UnidadeBase kUnidades[] = {
    {"01", "01", "01", "CÂMARA MUNICIPAL DE SANTA LUZIA DO NORTE", 2, "2", "", true},
    {"02", "01", "01", "GABINETE DO PREFEITO", 1, "1", "", true},
    {"03", "01", "10", "SECRETARIA DE ADMINISTRAÇÃO", 1, "5", "", true},
    {"03", "02", "01", "SECRETARIA DE FINANÇAS", 1, "6", "", true},
    {"04", "01", "01", "SECRETARIA DE EDUCAÇÃO", 1, "7", "2", true},
    {"04", "02", "01", "FUNDO DE MANUTENÇÃO DA EDUCAÇÃO BÁSICA - FUNDEB", 1, "8", "3", true},
    {"05", "01", "01", "FUNDO MUNICIPAL DE SAÚDE", 3, "3", "4", true},
    {"05", "02", "01", "HOSPITAL MUNICIPAL SÃO VICENTE", 3, "9", "5", true},
    {"06", "01", "01", "SECRETARIA DE INFRAESTRUTURA E URBANISMO", 1, "10", "8", true},
    {"07", "01", "01", "SECRETARIA DE ASSISTÊNCIA SOCIAL", 1, "11", "6", true},
    {"08", "01", "01", "SECRETARIA DE AGRICULTURA E RECURSOS HÍDRICOS", 1, "12", "", true},
    {"09", "01", "01", "INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES", 4, "4", "7", false},
    {"02", "02", "01", "CONTROLADORIA GERAL DO MUNICÍPIO", 1, "", "", true},
};

// Each poder's code and name; TABPODER gets the code as both PODER and CODTCE.
const char* const kPoderes[][2] = {
    {"01", "CÂMARA MUNICIPAL"},
    {"02", "GABINETE DO PREFEITO"},
    {"03", "SECRETARIA DE ADMINISTRAÇÃO E FINANÇAS"},
    {"04", "SECRETARIA DE EDUCAÇÃO"},
    {"05", "SECRETARIA DE SAÚDE"},
    {"06", "SECRETARIA DE INFRAESTRUTURA E URBANISMO"},
    {"07", "SECRETARIA DE ASSISTÊNCIA SOCIAL"},
    {"08", "SECRETARIA DE AGRICULTURA E RECURSOS HÍDRICOS"},
    {"09", "PREVIDÊNCIA MUNICIPAL"},
};

// unidade is a position in kUnidades (0 is the câmara, 12 the controladoria); each unit's first
// action later serves as the model for the activities added to it.
struct AcaoBase {
    int unidade;  // index into kUnidades
    const char* projativ;
    const char* nome;
    const char* funcao;
    const char* subfuncao;
    const char* programa;
};

// The base actions: 2xxx activities, 1xxx projects and one 0xxx special operation; the first
// character decides the indicator written to TABPROJATIV.
const AcaoBase kAcoes[] = {
    {0, "2001", "Manutenção das Atividades Legislativas", "01", "031", "0001"},
    {1, "2002", "Manutenção do Gabinete do Prefeito", "04", "122", "0002"},
    {2, "2003", "Manutenção da Secretaria de Administração", "04", "122", "0002"},
    {3, "2004", "Gestão Tributária e Financeira", "04", "123", "0003"},
    {3, "0001", "Amortização e Encargos da Dívida Contratual", "28", "843", "0004"},
    {4, "2005", "Manutenção do Ensino Fundamental", "12", "361", "0005"},
    {4, "2006", "Manutenção da Educação Infantil", "12", "365", "0005"},
    {4, "1001", "Construção e Reforma de Escolas", "12", "361", "0005"},
    {5, "2007", "Remuneração dos Profissionais da Educação Básica", "12", "361", "0005"},
    {6, "2008", "Manutenção da Atenção Básica à Saúde", "10", "301", "0006"},
    {6, "2009", "Ações de Vigilância em Saúde", "10", "305", "0006"},
    {7, "2010", "Manutenção do Hospital Municipal", "10", "302", "0006"},
    {7, "1002", "Aquisição de Equipamentos Hospitalares", "10", "302", "0006"},
    {8, "2011", "Manutenção dos Serviços Urbanos", "15", "452", "0007"},
    {8, "1003", "Pavimentação de Vias Urbanas", "15", "451", "0007"},
    {9, "2012", "Manutenção da Proteção Social Básica", "08", "244", "0008"},
    {10, "2013", "Apoio ao Pequeno Produtor Rural", "20", "606", "0009"},
    {11, "2014", "Pagamento de Aposentadorias e Pensões", "09", "272", "0010"},
    {11, "2015", "Gestão do Regime Próprio de Previdência", "09", "122", "0010"},
    {12, "2016", "Manutenção da Controladoria Geral", "04", "124", "0002"},
};

// Code and name of each program for TABPROGRAMA; the programa field of every action refers to one
// of them.
const char* const kProgramas[][2] = {
    {"0001", "Ação Legislativa"},
    {"0002", "Gestão Administrativa"},
    {"0003", "Gestão Fiscal e Tributária"},
    {"0004", "Operações Especiais: Serviço da Dívida"},
    {"0005", "Educação Básica de Qualidade"},
    {"0006", "Saúde para Todos"},
    {"0007", "Cidade Bem Cuidada"},
    {"0008", "Proteção Social"},
    {"0009", "Desenvolvimento Rural Sustentável"},
    {"0010", "Previdência do Servidor"},
};

// Subjects of the activities added when a larger town needs more budget lines.
const char* const kAtividades[] = {
    "Transporte Escolar",
    "Alimentação Escolar",
    "Manutenção da Frota",
    "Limpeza Pública",
    "Iluminação Pública",
    "Programa Saúde da Família",
    "Assistência Farmacêutica",
    "Centro de Referência de Assistência Social",
    "Apoio à Cultura",
    "Esporte e Lazer",
    "Defesa Civil",
    "Manutenção de Praças e Jardins",
    "Capacitação de Servidores",
    "Comunicação Institucional",
    "Conselho Tutelar",
    "Saúde Bucal",
    "Atenção Especializada",
    "Manutenção de Estradas Vicinais",
    "Abastecimento de Água",
    "Apoio ao Turismo",
};

}  // namespace

// random_ is seeded from options.seed, so the same seed draws the same data; factor_ is 0.1 when
// scale is 0, which volume then raises to each minimum.
Municipio::Municipio(Loader& loader, const DevDbOptions& options)
    : loader_(loader),
      random_(options.seed),
      options_(options),
      demo_(options.demo),
      factor_(options.scale > 0 ? static_cast<double>(options.scale) : 0.1),
      year_(options.year) {}

// Each step reads what earlier ones filled: fornecedores reuses CNPJs of entidades_,
// classificacoes extends the actions of unidades_, and the account steps use the units of
// entidades_; the order of the random draws follows this sequence too. The final commit sends the
// last batch of fewer than kCommitEvery rows.
void Municipio::generate() {
    cliente();
    entidades();
    unidades();
    gestores();
    classificacoes();
    fornecedores();
    contasBancarias();
    contasExtra();
    orcamento();
    alteracoes();
    empenhos();
    receitas();
    transferencias();
    patrimonio();
    diarioTce();
    folhaImportada();
    previdencia();
    loader_.commit();
}

// Rounds perUnitOfScale times factor_ and raises it to minimum: volume(200, 60) is 600 at scale 3,
// and for the demo lround(20) = 20 is raised to 60.
int Municipio::volume(double perUnitOfScale, int minimum) const {
    const auto n = static_cast<int>(std::lround(perUnitOfScale * factor_));
    return std::max(n, minimum);
}

// Clamps the day to the month's length: dia(2, 31) in 2026 is 28 February.
Date Municipio::dia(int month, int day) const {
    return Date{year_, month, std::clamp(day, 1, DaysInMonth(year_, month))};
}

Date Municipio::diaUtil(int month, int day) const {
    Date d = WorkingDayFrom(dia(month, day));
    // In 2026, diaUtil(5, 31) starts on Sunday 31 May and WorkingDayFrom reaches Monday 1 June, so
    // it falls back to 31 May and steps back over the weekend to Friday 29 May.
    if (d.month != month) {  // past the month's end: the last working day of the month
        d = LastDayOfMonth(year_, month);
        while (IsWeekend(d))
            d = AddDays(d, -1);
    }
    return d;
}

// ---- client and entities ----

void Municipio::cliente() {
    // A braced list is evaluated left to right, unlike function arguments, so the four NewCnpj
    // draws happen in the order written. The fifth value of each entity (1, 0, 6, 11) is a
    // position in kUnidades whose unit carries that same entity code.
    entidades_ = {
        {1, "PREFEITURA MUNICIPAL DE SANTA LUZIA DO NORTE", 1, NewCnpj(random_), 1, "", "", {}, {}, {}, 0},
        {2, "CÂMARA MUNICIPAL DE SANTA LUZIA DO NORTE", 2, NewCnpj(random_), 0, "", "", {}, {}, {}, 0},
        {3,
         "FUNDO MUNICIPAL DE SAÚDE DE SANTA LUZIA DO NORTE",
         3,
         NewCnpj(random_),
         6,
         "",
         "",
         {},
         {},
         {},
         0},
        {4,
         "INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES DE SANTA LUZIA DO NORTE",
         4,
         NewCnpj(random_),
         11,
         "",
         "",
         {},
         {},
         {},
         0},
    };
    // One CADCLI row, for the prefeitura; MEXER gets the exercise year as text.
    TableWriter cadcli(
        loader_, "CADCLI",
        {"CGC", "MEXER", "CLNT1", "CID", "PRE", "ENDERE", "TCECE_REC", "BLOQBANCO", "BLOQNOME", "BLOQMSG"});
    // TCECE_REC: court organ and unit of the revenue (Secretaria de Finanças, 03 and 02).
    cadcli.add({entidades_[0].cnpj, std::to_string(year_), entidades_[0].nome, "Santa Luzia do Norte",
                PersonName(random_), "Praça Padre Cícero, 100 - Centro", "0302", "N", Null, Null});

    // Two accountability organs: 01 executive, 02 legislature, the values TABEMPRESA writes as
    // CODIGO_ORG.
    TableWriter orgaos(loader_, "ORGAO_PRESTACAO", {"CODIGO_ORG", "CODIGO_MUN_ORG", "NOME_ORG"});
    orgaos.add({"01", integer(municipio_), "PODER EXECUTIVO MUNICIPAL"});
    orgaos.add({"02", integer(municipio_), "PODER LEGISLATIVO MUNICIPAL"});
    loader_.report("cadastro do cliente", cadcli.rows() + orgaos.rows());
}

void Municipio::entidades() {
    TableWriter w(
        loader_, "TABEMPRESA",
        {"EMPRESA", "NOME", "TIPO", "CODMUNTCE", "TIPO_TCE", "CGC", "ENDERECO", "BAIRRO", "CEP", "FONE",
         "FAX", "EMAIL_EMPRESA", "PODER", "ADM", "CPF_AUTORID", "CPF_ORDENA", "NOME_ORDENA", "CODIGO_ORG"});
    // These arrays run parallel to entidades_ by position: the prefeitura, the câmara, the health
    // fund and the institute.
    const char* const poderes[] = {"02", "01", "05", "09"};
    const int tiposTce[] = {1, 2, 4, 5};
    const char* const emails[] = {"gabinete@santaluziadonorte.ce.gov.br",
                                  "camara@santaluziadonorte.ce.leg.br", "saude@santaluziadonorte.ce.gov.br",
                                  "previdencia@santaluziadonorte.ce.gov.br"};
    for (std::size_t i = 0; i < entidades_.size(); ++i) {
        const Entidade& e = entidades_[i];
        // One phone draw serves as both FONE and FAX.
        const std::string fone = Phone(random_);
        // ADM is "I" for type 4 (the institute) and "D" for the others; CODIGO_ORG is "02" only
        // for type 2, the câmara.
        w.add({integer(e.codigo), e.nome, integer(e.tipo), integer(municipio_), integer(tiposTce[i]), e.cnpj,
               StreetAddress(random_), "Centro", Cep(random_), fone, fone, emails[i], poderes[i],
               e.tipo == 4 ? "I" : "D", NewCpf(random_), NewCpf(random_), PersonName(random_),
               e.tipo == 2 ? "02" : "01"});
    }
    loader_.report("entidades", w.rows());
}

void Municipio::unidades() {
    // The fixed units are copied in table order, so positions in unidades_ match kUnidades and
    // AcaoBase::unidade.
    for (const UnidadeBase& b : kUnidades) {
        Unidade u;
        u.poder = b.poder;
        u.orgao = b.orgao;
        u.unidade = b.unidade;
        u.nome = b.nome;
        u.entidade = b.entidade;
        u.codtce = b.codtce;
        u.fonte = b.fonte;
        u.pessoal = b.pessoal;
        unidades_.push_back(u);
    }
    // Gap 2 exists only in the demo; the synthetic town gives that unit a code too.
    int proximoCodigo = 13;
    // The base court codes run from 1 to 12; outside the demo the controladoria, last in
    // kUnidades, gets 13, and the added departments continue from 14.
    if (!demo_) unidades_.back().codtce = std::to_string(proximoCodigo++);

    // Each action is appended to acoes_, and its position is recorded on its unit.
    for (const AcaoBase& a : kAcoes) {
        acoes_.push_back({a.projativ, a.nome, a.funcao, a.subfuncao, a.programa});
        unidades_[static_cast<std::size_t>(a.unidade)].acoes.push_back(static_cast<int>(acoes_.size()) - 1);
    }

    // A larger town has more units: departments under the secretariats of the prefeitura.
    // Organ codes have two digits: at most 90 departments under each of the six secretariats.
    const int extra = factor_ > 1.0 ? std::min(540, static_cast<int>(std::lround(4.0 * (factor_ - 1.0)))) : 0;
    // extra is 4 per unit of scale above 1: scale 10 gives lround(36) = 36 departments, and the
    // cap of 540 (90 for each of six secretariats) is reached at scale 136.
    const char* const poderesExtra[] = {"03", "04", "05", "06", "07", "08"};
    std::map<std::string, int> proximoOrgao;
    for (int k = 0; k < extra; ++k) {
        const std::string poder = poderesExtra[k % 6];
        // The organ counter is kept per poder and starts at 3 because the base units already use
        // organs 01 and 02; departments are dealt round-robin over the six poderes.
        int& orgao = proximoOrgao[poder];
        if (orgao == 0) orgao = 3;
        Unidade u;
        u.poder = poder;
        u.orgao = zeros(orgao++, 2);
        u.unidade = "01";
        // Subjects cycle every 20 departments, with a number added from the 21st on: k = 25 takes
        // the sixth subject with the suffix 2.
        u.nome = upperPt("DEPARTAMENTO DE " + std::string(kAtividades[k % 20]) +
                         (k >= 20 ? " " + std::to_string(k / 20 + 1) : ""));
        // Health departments (poder 05) belong to entity 3, the health fund; all others to the
        // prefeitura.
        u.entidade = poder == "05" ? 3 : 1;
        u.codtce = std::to_string(proximoCodigo++);
        // Second source group by secretariat: 2 for education, 4 for health, 6 for assistance,
        // none for the rest, as in kUnidades.
        u.fonte = poder == "04" ? "2" : poder == "05" ? "4" : poder == "07" ? "6" : "";
        // Its own activity, classified like the activities of its secretariat.
        for (const Unidade& base : unidades_) {
            if (base.poder != poder) continue;
            Acao a = acoes_[static_cast<std::size_t>(base.acoes.front())];
            // The subject index is proximaAtividade_ - 17, so the value 17 takes the first
            // subject, and a "Núcleo" number is appended from the 21st subject position on.
            a.projativ = "2" + zeros(proximaAtividade_, 3);
            a.nome = "Manutenção de " + std::string(kAtividades[(proximaAtividade_ - 17) % 20]) +
                     (proximaAtividade_ - 17 >= 20
                          ? " - Núcleo " + std::to_string((proximaAtividade_ - 17) / 20 + 1)
                          : "");
            ++proximaAtividade_;
            acoes_.push_back(a);
            u.acoes.push_back(static_cast<int>(acoes_.size()) - 1);
            break;
        }
        unidades_.push_back(u);
    }

    // TABPODER gets all nine poderes, whether or not a unit uses them.
    TableWriter poderes(loader_, "TABPODER", {"PODER", "CODTCE", "NOME"});
    for (const auto& p : kPoderes)
        poderes.add({p[0], p[0], p[1]});
    TableWriter orgaos(loader_, "TABORGAO", {"PODER", "ORGAO", "CODTCE", "NOME"});
    TableWriter tabunidade(loader_, "TABUNIDADE",
                           {"PODER", "ORGAO", "UNIDADE", "NOME", "CODTCE", "LEI_NUMERO", "DT_LEI", "CODLO"});
    // One TABORGAO row per poder and organ pair, named after the first unit met with it; the key
    // joins both codes, e.g. "03" + "02".
    std::map<std::string, bool> orgaoGravado;
    for (const Unidade& u : unidades_) {
        if (!orgaoGravado[u.poder + u.orgao]) {
            // Names are cut to 60 characters, in TABORGAO and TABUNIDADE alike.
            orgaos.add({u.poder, u.orgao, u.orgao, u.nome.substr(0, 60)});
            orgaoGravado[u.poder + u.orgao] = true;
        }
        // A random law number and date per unit; the day stops at 28 so that every month is valid,
        // and the year runs from 1990 to two years before the exercise.
        tabunidade.add(
            {u.poder, u.orgao, u.unidade, u.nome.substr(0, 60), text(u.codtce),
             integer(random_.between(1, 999)),
             Date{random_.between(1990, year_ - 2), random_.between(1, 12), random_.between(1, 28)},
             u.codlo()});
    }
    loader_.report("unidades", poderes.rows() + orgaos.rows() + tabunidade.rows());
}

void Municipio::gestores() {
    TableWriter w(loader_, "TCMCE_GEST",
                  {"CODIGO", "CODLO", "CPF", "NOME", "INGRESSO", "VINCULO", "NOMEACAO", "NUMEXP", "DT_INICIO",
                   "DT_FIM", "CARGO", "TIPO"});
    // Managers are numbered from 1 in the order they are written.
    int codigo = 0;
    // Every manager starts on 2 January of the year before the exercise.
    const Date inicio{year_ - 1, 1, 2};
    for (std::size_t i = 0; i < unidades_.size(); ++i) {
        const Unidade& u = unidades_[i];
        if (u.codtce.empty()) continue;  // gap 2: no manager for the unit without court code
        // The act number joins the unit's position plus one with inicio's year.
        const std::string ato = zeros(static_cast<int>(i) + 1, 3) + "/" + std::to_string(inicio.year);
        const bool semAto = demo_ && u.codlo() == "080101";  // gap 3
        // The first unit (the câmara) gets cargo 03, the second (the gabinete) 01, and every other
        // unit 02.
        const std::string cargo = i == 0 ? "03" : i == 1 ? "01" : "02";
        w.add({integer(++codigo), u.codlo(), onlyDigits(NewCpf(random_)), PersonName(random_).substr(0, 40),
               "C", "E", semAto ? Param{Null} : Param{ato}, semAto ? Param{Null} : Param{ato}, inicio, Null,
               cargo, "1"});
        // The unit with codlo 030110 gets two more managers, TIPO 2 and 3 with cargo 04, and fixed
        // acts 101 and 102 of the year before.
        if (u.codlo() == "030110") {
            // The administration also keeps the heads of assets and procurement.
            w.add({integer(++codigo), u.codlo(), onlyDigits(NewCpf(random_)),
                   PersonName(random_).substr(0, 40), "N", "E", "101/" + std::to_string(year_ - 1),
                   "101/" + std::to_string(year_ - 1), inicio, Null, "04", "2"});
            w.add({integer(++codigo), u.codlo(), onlyDigits(NewCpf(random_)),
                   PersonName(random_).substr(0, 40), "N", "E", "102/" + std::to_string(year_ - 1),
                   "102/" + std::to_string(year_ - 1), inicio, Null, "04", "3"});
        }
    }
    TableWriter resp(loader_, "TCMCE_RESP",
                     {"CODIGO", "GESTOR_CPF", "GESTOR_NOME", "GESTOR_CARGO", "CONT_CPF", "CONT_NOME",
                      "CONT_CRC", "EMP_CNPJ", "EMP_NOME", "INF_CPF", "INF_NOME", "INF_CNPJ", "INF_EMPRESA"});
    // A single TCMCE_RESP row of made-up people and companies; the CRC number is drawn digit by
    // digit.
    resp.add({integer(1), NewCpf(random_), PersonName(random_).substr(0, 40), "01", NewCpf(random_),
              PersonName(random_).substr(0, 40), "CE-0" + random_.digits(5) + "/O-" + random_.digits(1),
              NewCnpj(random_), CompanyName(random_, "servicos").substr(0, 60), NewCpf(random_),
              PersonName(random_).substr(0, 40), NewCnpj(random_),
              CompanyName(random_, "servicos").substr(0, 60)});
    loader_.report("gestores e responsáveis", w.rows() + resp.rows());
}

// ---- classifications ----

void Municipio::classificacoes() {
    // Each category code carries its Elemento, the kind of expense that fornecedorPara maps to a
    // group of suppliers.
    categorias_ = {
        {"3.1.90.01.00", "Aposentadorias do RPPS", Elemento::Aposentadoria},
        {"3.1.90.03.00", "Pensões do RPPS", Elemento::Pensao},
        {"3.1.90.04.00", "Contratação por Tempo Determinado", Elemento::Pessoal},
        {"3.1.90.11.00", "Vencimentos e Vantagens Fixas - Pessoal Civil", Elemento::Pessoal},
        {"3.1.90.13.00", "Obrigações Patronais", Elemento::Encargos},
        {"3.2.90.21.00", "Juros sobre a Dívida por Contrato", Elemento::Juros},
        {"3.3.90.14.00", "Diárias - Civil", Elemento::Diarias},
        {"3.3.90.30.00", "Material de Consumo", Elemento::Material},
        {"3.3.90.32.00", "Material, Bem ou Serviço para Distribuição Gratuita", Elemento::Distribuicao},
        {"3.3.90.33.00", "Passagens e Despesas com Locomoção", Elemento::Passagens},
        {"3.3.90.36.00", "Outros Serviços de Terceiros - Pessoa Física", Elemento::ServicoPF},
        {"3.3.90.39.00", "Outros Serviços de Terceiros - Pessoa Jurídica", Elemento::ServicoPJ},
        {"3.3.90.40.00", "Serviços de Tecnologia da Informação e Comunicação", Elemento::Tic},
        {"3.3.90.48.00", "Outros Auxílios Financeiros a Pessoas Físicas", Elemento::Auxilio},
        {"4.4.90.51.00", "Obras e Instalações", Elemento::Obras},
        {"4.4.90.52.00", "Equipamentos e Material Permanente", Elemento::Equipamentos},
        {"4.6.90.71.00", "Principal da Dívida Contratual Resgatado", Elemento::Amortizacao},
    };
    TableWriter catec(loader_, "TABCATEC", {"CATEC", "NOME"});
    for (const Categoria& c : categorias_)
        catec.add({c.catec, c.nome});

    // The patterns of 601 (LIKE), and the whole payroll categories with the same kind for the
    // comparison of the payroll file, which compares a commitment's category as written; the kind is
    // "F" either way, so 601 takes the same kind whichever row it meets first.
    TableWriter folha(loader_, "TCMCE_FOLHA", {"CATEC", "TIPO", "TIPO_FOLHA"});
    // Under LIKE, "__" matches any two characters, so each pattern covers every subelement of its
    // element; diárias take kind "D".
    folha.add({"3.1.90.01.__", "F", "IN"});
    folha.add({"3.1.90.03.__", "F", "PN"});
    folha.add({"3.1.90.04.__", "F", "AN"});
    folha.add({"3.1.90.11.__", "F", "AN"});
    folha.add({"3.3.90.14.__", "D", "AN"});
    folha.add({"3.1.90.01.00", "F", "IN"});
    folha.add({"3.1.90.03.00", "F", "PN"});
    folha.add({"3.1.90.04.00", "F", "AN"});
    folha.add({"3.1.90.11.00", "F", "AN"});

    // Two resource types; each source group in fontes points to one of them.
    TableWriter tipos(loader_, "FONGRUPOTIPO", {"FONTIPO", "DESCRICAO"});
    tipos.add({integer(1), "RECURSOS DO TESOURO"});
    tipos.add({integer(2), "RECURSOS DE OUTRAS FONTES"});
    struct Fonte {
        const char* grupo;
        const char* tce;
        const char* nome;
        int tipo;
    };
    // The grupo values "1" to "8" are the second source groups named in kUnidades; some of them
    // also key contaFonte in contasBancarias.
    const Fonte fontes[] = {
        {"1", "00", "RECURSOS ORDINÁRIOS", 1},
        {"2", "01", "RECEITA DE IMPOSTOS E TRANSFERÊNCIAS - EDUCAÇÃO", 1},
        {"3", "02", "TRANSFERÊNCIAS DO FUNDEB", 2},
        {"4", "03", "RECEITA DE IMPOSTOS E TRANSFERÊNCIAS - SAÚDE", 1},
        {"5", "04", "TRANSFERÊNCIAS FUNDO A FUNDO DO SUS", 2},
        {"6", "05", "TRANSFERÊNCIAS DO FUNDO NACIONAL DE ASSISTÊNCIA SOCIAL", 2},
        {"7", "06", "RECURSOS VINCULADOS AO RPPS", 2},
        {"8", "07", "CONVÊNIOS E OPERAÇÕES DE CRÉDITO", 2},
    };
    TableWriter grupos(loader_, "FONGRUPO", {"FONGRUPO", "FONGRUPOTCE", "FONGRUPODESC", "FONTIPO"});
    TableWriter codigos(loader_, "FONCODIGO", {"FONCODIGO", "FONCODIGOTCE", "DESCRICAO"});
    for (const Fonte& f : fontes) {
        grupos.add({f.grupo, f.tce, f.nome, integer(f.tipo)});
        // The source code is "100" followed by the group: group 3 gives 1003.
        codigos.add({std::string("100") + f.grupo, f.tce, f.nome});
    }

    TableWriter programas(loader_, "TABPROGRAMA", {"PROGRAMA", "NOME"});
    for (const auto& p : kProgramas)
        programas.add({p[0], p[1]});

    // More activities for a larger town, so that it reaches its number of budget lines.
    const int alvoLinhas = volume(600, 0);
    const int linhasBase = 150;
    // novas is the number of activities needed above the 150 base lines, divided by 7 and rounded
    // up: scale 2 targets 1200 lines and adds (1050 + 6) / 7 = 150 activities, while the demo
    // targets 60 and adds none.
    int novas = alvoLinhas > linhasBase ? (alvoLinhas - linhasBase + 6) / 7 : 0;
    std::size_t unidade = 0;
    std::vector<int> reusadas;
    while (novas-- > 0) {
        // Units are taken in turn, so the added activities spread evenly over unidades_,
        // departments included.
        const Unidade& u = unidades_[unidade % unidades_.size()];
        const Acao& modelo = acoes_[static_cast<std::size_t>(u.acoes.front())];
        // Codes are "2" plus three digits, so 2999 is the last available activity code.
        if (proximaAtividade_ <= 999) {
            Acao a = modelo;
            a.projativ = "2" + zeros(proximaAtividade_, 3);
            a.nome = std::string(kAtividades[(proximaAtividade_ - 17) % 20]);
            if (proximaAtividade_ - 17 >= 20)
                a.nome += " - Núcleo " + std::to_string((proximaAtividade_ - 17) / 20 + 1);
            ++proximaAtividade_;
            acoes_.push_back(a);
            unidades_[unidade % unidades_.size()].acoes.push_back(static_cast<int>(acoes_.size()) - 1);
            // reusadas holds only the actions added in this loop, the pool drawn on once codes run
            // out.
            reusadas.push_back(static_cast<int>(acoes_.size()) - 1);
        } else {
            // Action codes run out in a very large town: an action is then shared by two units.
            const int shared = reusadas.empty() ? u.acoes.front()
                                                : reusadas[static_cast<std::size_t>(novas) % reusadas.size()];
            // The shared action is picked from reusadas by the remaining count; with none added,
            // the unit takes its own first action again.
            unidades_[unidade % unidades_.size()].acoes.push_back(shared);
        }
        ++unidade;
    }
    TableWriter projativ(loader_, "TABPROJATIV", {"PROJATIV", "NOME", "INDICADOR"});
    for (const Acao& a : acoes_) {
        // Operations without product (type 0) have no indicator: the layout then uses the name.
        const char tipo = a.projativ[0];
        // Projects (first character '1') get a works indicator; every other non-zero code, the
        // 2xxx activities, gets a services one.
        const Param indicador = tipo == '0'   ? Param{Null}
                                : tipo == '1' ? Param{std::string("Obras concluídas (unidade)")}
                                              : Param{std::string("Atendimentos realizados (unidade)")};
        projativ.add({a.projativ, a.nome, indicador});
    }

    struct Receita {
        const char* codre;
        const char* nome;
    };
    // Budget revenue codes and names for RECTAB.
    const Receita receitas[] = {
        {"1112020000", "Imposto sobre a Propriedade Predial e Territorial Urbana - IPTU"},
        {"1112040000", "Imposto sobre a Renda Retido na Fonte - IRRF"},
        {"1112080000", "Imposto sobre a Transmissão de Bens Imóveis - ITBI"},
        {"1113050000", "Imposto sobre Serviços de Qualquer Natureza - ISS"},
        {"1121000000", "Taxas pelo Exercício do Poder de Polícia"},
        {"1122000000", "Taxas pela Prestação de Serviços"},
        {"1240000000", "Contribuição para o Custeio do Serviço de Iluminação Pública"},
        {"1210290100", "Contribuição do Servidor Ativo ao RPPS"},
        {"1325000000", "Remuneração de Depósitos Bancários"},
        {"1721010200", "Cota-Parte do Fundo de Participação dos Municípios - FPM"},
        {"1721010500", "Cota-Parte do Imposto Territorial Rural - ITR"},
        {"1721330000", "Transferências de Recursos do SUS - Atenção Básica"},
        {"1721330200", "Transferências de Recursos do SUS - Média e Alta Complexidade"},
        {"1721350000", "Transferência do Salário-Educação"},
        {"1721410000", "Transferências do Fundo Nacional de Assistência Social"},
        {"1722010100", "Cota-Parte do ICMS"},
        {"1722010200", "Cota-Parte do IPVA"},
        {"1724010000", "Transferências do FUNDEB"},
        {"1922990000", "Outras Restituições"},
    };
    TableWriter rectab(loader_, "RECTAB", {"CODRE", "NOMRE"});
    for (const Receita& r : receitas)
        rectab.add({r.codre, r.nome});
    // Extra-budget revenue records carry their account as revenue code.
    rectab.add({"218810102", "INSS Retido na Fonte"});
    // The seven account codes added here are the BALCO values of the EXTRA accounts that
    // contasExtra creates, which RECDIS then uses as CODRE.
    rectab.add({"218810104", "ISS Retido na Fonte"});
    rectab.add({"218810108", "IRRF Retido na Fonte"});
    rectab.add({"218810111", "Contribuição ao RPPS Retida"});
    rectab.add({"218920700", "Consignações em Folha"});
    rectab.add({"321100000", "Restos a Pagar Processados"});
    rectab.add({"323700001", "Transferência Financeira Recebida - Duodécimo"});
    loader_.report("classificações", catec.rows() + folha.rows() + tipos.rows() + grupos.rows() +
                                         codigos.rows() + programas.rows() + projativ.rows() + rectab.rows());
}

// ---- suppliers ----

void Municipio::fornecedores() {
    // DESFOR holds every supplier, the public bodies included.
    TableWriter w(loader_, "DESFOR",
                  {"CODIF", "INSMF", "NOME", "ENDER", "TELEF", "CEP", "CEPCI", "UF", "INEST", "TIPO_EMPRESA",
                   "CODTIP"});
    auto add = [&](const std::string& doc, const std::string& nome, bool pessoa, const std::string& ramo,
                   bool tipoInformado = true) {
        // codif is the position plus one, so codes run 1, 2, 3 in the order suppliers are added;
        // names are cut to 80 characters.
        Fornecedor f{static_cast<int>(fornecedores_.size()) + 1, doc, nome.substr(0, 80), pessoa, ramo};
        const std::string cidade = CearaCity(random_);
        // INEST is drawn only for companies; TIPO_EMPRESA is "2" for persons and "1" for companies
        // when tipoInformado, null otherwise; CODTIP is "02" or "01" in the same way.
        w.add({integer(f.codif), text(doc), f.nome, StreetAddress(random_) + " - " + District(random_),
               Phone(random_), Cep(random_), cidade, "CE",
               pessoa ? Param{Null}
                      : Param{"06." + random_.digits(3) + "." + random_.digits(3) + "-" + random_.digits(1)},
               tipoInformado ? Param{pessoa ? "2" : "1"} : Param{Null}, pessoa ? "02" : "01"});
        fornecedores_.push_back(f);
        // Suppliers are grouped by ramo; fornecedorPara picks from these lists.
        fornecedoresPorRamo_[ramo].push_back(f.codif);
        return f.codif;
    };
    // Public bodies that receive withholdings or send transfers.
    const std::pair<const char*, const char*> orgaos[] = {
        {"INSTITUTO NACIONAL DO SEGURO SOCIAL - INSS", "orgao-INSS"},
        {"SECRETARIA DA RECEITA FEDERAL DO BRASIL", "orgao-IRRF"},
        {"BANCO CONSIGNATÁRIO DOS SERVIDORES S.A.", "orgao-CONSIG"},
        {"SECRETARIA DO TESOURO NACIONAL", "orgao-UNIAO"},
        {"GOVERNO DO ESTADO DO CEARÁ", "orgao-ESTADO"},
    };
    // Each of the five bodies gets a fresh CNPJ.
    for (const auto& [nome, ramo] : orgaos) {
        const std::string cnpj = NewCnpj(random_);
        add(cnpj, nome, false, ramo);
    }
    // These three reuse the CNPJs of the prefeitura and the institute, so the same document
    // appears under more than one supplier code.
    add(entidades_[0].cnpj, "PREFEITURA MUNICIPAL DE SANTA LUZIA DO NORTE - ISS", false, "orgao-ISS");
    add(entidades_[3].cnpj, entidades_[3].nome, false, "orgao-RPPS");
    add(entidades_[0].cnpj, "FOLHA DE PAGAMENTO DOS SERVIDORES MUNICIPAIS", false, "folha");
    if (demo_) {
        // Gap 1: a supplier without CNPJ.
        semDocumento_ = add("", "MERCADINHO " + Surname(random_) + " LTDA - ME", false, "comercio");
    }
    const char* const ramos[] = {"comercio",    "comercio", "servicos",    "servicos",
                                 "construtora", "saude",    "combustivel", "equipamentos"};
    // total counts every supplier, the bodies above included: 200 at scale 1, and 60 for the demo,
    // whose 20 is below the minimum.
    const int total = volume(40 + 160, 60);  // about 200 per unit of scale
    while (static_cast<int>(fornecedores_.size()) < total) {
        // One draw per statement: the order in which function arguments are evaluated is
        // unspecified, and the data must not depend on the compiler.
        if (random_.percent(40)) {
            const std::string cpf = NewCpf(random_);
            const std::string nome = PersonName(random_);
            // About 10 percent of suppliers leave TIPO_EMPRESA null.
            const bool tipoInformado = random_.percent(90);
            add(cpf, nome, true, "pessoa", tipoInformado);
        } else {
            // commerce and services each appear twice in ramos, so each is picked twice as often
            // as any other branch.
            const std::string ramo = random_.pick(ramos);
            const std::string cnpj = NewCnpj(random_);
            const std::string nome = CompanyName(random_, ramo);
            const bool tipoInformado = random_.percent(90);
            add(cnpj, nome, false, ramo, tipoInformado);
        }
    }
    if (options_.mesCheio > 0) {
        // The same draws with or without findings, so that both databases differ only in the
        // document of this supplier.
        const std::string cnpj = NewCnpj(random_);
        const std::string nome = CompanyName(random_, "comercio");
        // With achadosMesCheio the document is empty. Its ramo "mes-cheio" is one that
        // fornecedorPara never asks for, so random picks never choose this supplier; its code
        // stays in fornecedorMesCheio_.
        fornecedorMesCheio_ = add(options_.achadosMesCheio ? std::string() : cnpj, nome, false, "mes-cheio");
    }
    loader_.report("fornecedores", w.rows());
}

// Picks a supplier code by kind of expense; an empty group falls back to the services group.
int Municipio::fornecedorPara(Elemento elemento) {
    auto from = [&](const char* ramo) {
        const auto& list = fornecedoresPorRamo_[ramo];
        return list.empty() ? random_.pick(fornecedoresPorRamo_["servicos"]) : random_.pick(list);
    };
    switch (elemento) {
        case Elemento::Pessoal:
        case Elemento::Aposentadoria:
        case Elemento::Pensao:
            return from("folha");
        case Elemento::Encargos:
            // Employer charges go half to the INSS body and half to the RPPS institute.
            return from(random_.percent(50) ? "orgao-INSS" : "orgao-RPPS");
        case Elemento::Juros:
        case Elemento::Amortizacao:
            return from("orgao-UNIAO");
        case Elemento::Diarias:
        case Elemento::ServicoPF:
        case Elemento::Auxilio:
            return from("pessoa");
        case Elemento::Material:
            // Material: 25% fuel; of the rest, 30% health, i.e. 22.5% overall; the remaining 52.5%
            // commerce.
            return from(random_.percent(25) ? "combustivel" : random_.percent(30) ? "saude" : "comercio");
        case Elemento::Distribuicao:
            return from("comercio");
        case Elemento::Passagens:
        case Elemento::Tic:
        case Elemento::ServicoPJ:
            return from("servicos");
        case Elemento::Obras:
            return from("construtora");
        case Elemento::Equipamentos:
            return from("equipamentos");
    }
    // Reached only for an Elemento value that none of the cases above lists.
    return from("servicos");
}

// ---- bank and extra-budget accounts ----

void Municipio::contasBancarias() {
    // Resource-link groups and codes that VINGRUPO and VINCODIGO of each account below refer to.
    TableWriter grupos(loader_, "VINGRUPO", {"VINGRUPO", "DESCRICAO"});
    grupos.add({integer(1), "RECURSOS PRÓPRIOS"});
    grupos.add({integer(2), "RECURSOS VINCULADOS"});
    TableWriter codigos(loader_, "VINCODIGO", {"VINGRUPO", "VINCODIGO", "DESCRICAO"});
    codigos.add({integer(1), integer(1), "LIVRE"});
    codigos.add({integer(2), integer(1), "EDUCAÇÃO"});
    codigos.add({integer(2), integer(2), "SAÚDE"});
    codigos.add({integer(2), integer(3), "ASSISTÊNCIA SOCIAL"});
    codigos.add({integer(2), integer(4), "PREVIDÊNCIA"});

    TableWriter w(loader_, "DESCON",
                  {"CONTA", "EMPRESA", "BANCO", "AGENCIA", "CONTAC", "BALCO", "DTLAN", "SALDOINICIAL", "TIPO",
                   "RECUR", "ORGAO_TCE", "UNIDADE_TCE", "VINGRUPO", "VINCODIGO"});
    // 2 January or the next working day; 2 January 2026 is a Friday and stays.
    const Date abertura = diaUtil(1, 2);
    // Adds one account and returns its number from the ultimaConta_ sequence. Bank "000" is the
    // cash account: it has no agency or account number and is kept as the entity's contaCaixa,
    // while any other bank adds its number to e.contas.
    auto add = [&](int entidade, const std::string& banco, const std::string& tipo, const std::string& nome,
                   const std::string& balco, Date data, int vingrupo, int vincodigo, bool semOrgao = false) {
        // entidade is the entity's code, 1 to 4, so the code minus one is its position.
        Entidade& e = entidades_[static_cast<std::size_t>(entidade - 1)];
        const Unidade& u = unidades_[static_cast<std::size_t>(e.unidade)];
        const std::string conta = std::to_string(++ultimaConta_);
        // With semOrgao, ORGAO_TCE and UNIDADE_TCE stay null; otherwise they take the poder and
        // orgao of the entity's unit.
        w.add({conta, integer(entidade), banco,
               banco == "000" ? Param{Null} : Param{random_.digits(4) + "-" + random_.digits(1)},
               banco == "000" ? Param{Null} : Param{random_.digits(5) + "-" + random_.digits(1)}, balco, data,
               money(valor(500000, 90000000)), tipo, nome, semOrgao ? Param{Null} : Param{u.poder},
               semOrgao ? Param{Null} : Param{u.orgao}, integer(vingrupo), integer(vincodigo)});
        if (banco == "000") {
            e.contaCaixa = conta;
        } else {
            e.contas.push_back(conta);
        }
        return conta;
    };
    // Every entity's cash account is created before any bank account.
    for (Entidade& e : entidades_) {
        add(e.codigo, "000", "PR", "CAIXA", "111110100", abertura, 1, 1);
    }
    Entidade& pm = entidades_[0];
    pm.contaMovimento =
        add(1, "001", "PR", "MOVIMENTO GERAL - RECURSOS PRÓPRIOS", "111120101", abertura, 1, 1);
    // contaFonte keys are either names ("fpm", "icms", "investimentos") or source groups of
    // kUnidades ("2", "3", "5", "6"); in the demo this FPM account has no organ or unit (gap 4).
    pm.contaFonte["fpm"] = add(1, "001", "PR", "FPM - FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS", "111120102",
                               abertura, 1, 1, demo_);  // gap 4
    pm.contaFonte["icms"] = add(1, "104", "PR", "ICMS - COTA-PARTE", "111120103", abertura, 1, 1);
    pm.contaFonte["3"] =
        add(1, "001", "FU", "FUNDEB 70% - REMUNERAÇÃO DO MAGISTÉRIO", "111120201", abertura, 2, 1);
    add(1, "001", "FA", "FUNDEB 30% - OUTRAS DESPESAS", "111120202", abertura, 2, 1);
    pm.contaFonte["2"] =
        add(1, "104", "ED", "MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO", "111120203", abertura, 2, 1);
    add(1, "001", "QE", "SALÁRIO-EDUCAÇÃO - QUOTA MUNICIPAL", "111120204", abertura, 2, 1);
    pm.contaFonte["6"] = add(1, "104", "AA", "FNAS - ASSISTÊNCIA SOCIAL", "111120301", abertura, 2, 3);
    add(1, "001", "PR", "APLICAÇÃO FINANCEIRA - RECURSOS PRÓPRIOS", "312100001", abertura, 1, 1);
    // The other entities each get a movement account; the health fund and the institute also get
    // source accounts.
    entidades_[1].contaMovimento =
        add(2, "001", "PR", "MOVIMENTO DA CÂMARA MUNICIPAL", "111120101", abertura, 1, 1);
    entidades_[2].contaMovimento =
        add(3, "001", "SD", "FUNDO MUNICIPAL DE SAÚDE - MOVIMENTO", "111120101", abertura, 2, 2);
    entidades_[2].contaFonte["5"] = add(3, "001", "SA", "SUS - ATENÇÃO BÁSICA", "111120102", abertura, 2, 2);
    add(3, "104", "SA", "SUS - MÉDIA E ALTA COMPLEXIDADE", "111120103", abertura, 2, 2);
    entidades_[3].contaMovimento = add(4, "001", "PR", "RPPS - MOVIMENTO", "111120101", abertura, 2, 4);
    entidades_[3].contaFonte["investimentos"] =
        add(4, "104", "PR", "RPPS - INVESTIMENTOS", "111130101", abertura, 2, 4);
    // Agreement accounts opened during the year, at least one a month (so that the monthly
    // bank-accounts file always has something to send).
    const char* const convenios[] = {"CE", "TE", "DD", "EA"};
    // porMes is the scale rounded, at least 1: one account a month for the demo and scale 1, ten
    // at scale 10, over the eleven months from February to December.
    const int porMes = volume(1, 1);
    for (int m = 2; m <= 12; ++m) {
        for (int k = 0; k < porMes; ++k) {
            const std::string banco = random_.percent(50) ? "001" : "104";
            const std::string nome =
                "CONVÊNIO " + zeros(random_.between(1, 999), 3) + "/" + std::to_string(year_) + " - " +
                (m % 2 == 0 ? "PROGRAMA DE APOIO À EDUCAÇÃO" : "PROGRAMA ESTADUAL DE INFRAESTRUTURA");
            // A random day from 1 to 25, moved to a working day of that month.
            const Date data = diaUtil(m, random_.between(1, 25));
            // The account type cycles through convenios by month plus k, so consecutive months
            // differ.
            add(1, banco, convenios[(m + k) % 4], nome, "111120401", data, 2, 1);
        }
    }
    loader_.report("contas bancárias", w.rows() + grupos.rows() + codigos.rows());
}

void Municipio::contasExtra() {
    // chave is the key in the entity's extras, balco the account code written as both BALCO and
    // BALCO_TCE.
    struct Modelo {
        const char* chave;
        const char* balco;
        const char* descricao;
    };
    const Modelo comuns[] = {
        {"INSS", "218810102", "INSS RETIDO NA FONTE"},
        {"IRRF", "218810108", "IMPOSTO DE RENDA RETIDO NA FONTE"},
        {"ISS", "218810104", "ISS RETIDO NA FONTE"},
        {"RPPS", "218810111", "CONTRIBUIÇÃO AO RPPS RETIDA DOS SERVIDORES"},
        {"CONSIG", "218920700", "CONSIGNAÇÕES EM FOLHA - EMPRÉSTIMOS"},
    };
    TableWriter extra(loader_, "EXTRA",
                      {"EXTRA", "EMPRESA", "BALCO", "BALCO_TCE", "DESCRICAO", "SALDO_INICIAL"});
    TableWriter desdis(
        loader_, "DESDIS",
        {"FICHA", "EMPRESA", "PODER", "ORGAO", "UNIDADE", "EXTRA", "FICHA_EXTRA", "CODLO", "BALCO", "DOTAC"});
    TableWriter recdis(loader_, "RECDIS",
                       {"FICHA", "CODRE", "EMPRESA", "EXTRA", "FICHA_EXTRA", "BALCO", "TOTOR"});
    // Extra-budget accounts share one sequence with the budget records, after them, so that
    // the account number also names its expense and revenue records.
    ultimoExtra_ = 900000;
    // Each extra-budget account writes one EXTRA row and its matching DESDIS and RECDIS rows, all
    // under the same number and with zero budgeted amounts.
    auto add = [&](Entidade& e, const std::string& chave, const std::string& balco,
                   const std::string& descricao) {
        const Unidade& u = unidades_[static_cast<std::size_t>(e.unidade)];
        // The first account is 900001.
        const int numero = ++ultimoExtra_;
        extra.add({integer(numero), integer(e.codigo), balco, balco, descricao, money(valor(0, 5000000))});
        desdis.add({integer(numero), integer(e.codigo), u.poder, u.orgao, u.unidade, "S", integer(numero),
                    u.codlo(), balco, money(0)});
        recdis.add({integer(numero), balco, integer(e.codigo), "S", integer(numero), balco, money(0)});
        e.extras[chave] = numero;
    };
    // Five common accounts for each of the four entities take 900001 to 900020; RP for the
    // prefeitura and DUODECIMO for the câmara follow as 900021 and 900022.
    for (Entidade& e : entidades_) {
        for (const Modelo& m : comuns)
            add(e, m.chave, m.balco, m.descricao);
    }
    add(entidades_[0], "RP", "321100000", "RESTOS A PAGAR PROCESSADOS DE EXERCÍCIOS ANTERIORES");
    add(entidades_[1], "DUODECIMO", "323700001", "TRANSFERÊNCIA FINANCEIRA RECEBIDA - DUODÉCIMO");
    // One progress line covers all three tables.
    loader_.report("contas extraorçamentárias", extra.rows() + desdis.rows() + recdis.rows());
}

}  // namespace simce::devdb
