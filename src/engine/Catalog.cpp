// SPDX-License-Identifier: Proprietary
#include "engine/Catalog.h"

#include "funcoes/Funcoes.h"

namespace simce::engine {

namespace {

// Stored as the original table: code | file | who x3 | send types x4 | description.
constexpr const char* kRows[] = {
    "101 |GE.BAS  |PR|CA|--|O|-|E|A|GESTORES",
    "103 |OR.BAS  |PR|--|--|O|-|-|A|ÓRGÃOS",
    "104 |UO.BAS  |PR|--|--|O|-|-|A|UNIDADES ORÇAMENTÁRIAS",
    "106 |CB.BAS  |PR|CA|UG|O|-|E|A|CONTAS BANCÁRIAS DO MUNICÍPIO",
    "107 |XC.BAS  |PR|CA|--|O|-|E|-|CONTAS EXTRA-ORÇAMENTÁRIAS",
    "108 |UG.BAS  |PR|CA|--|O|-|E|A|UNIDADES GESTORAS",
    "109 |OD.BAS  |PR|CA|--|O|-|E|A|ORDENADORES DE DESPESAS",
    "200 |DO.ORC  |PR|--|--|O|-|-|-|DADOS DO ORÇAMENTO",
    "201 |RE.ORC  |PR|--|--|O|-|-|-|ORÇAMENTO DE RECEITAS POR CATEG. ECONÔMICA",
    "202 |DE.ORC  |PR|--|--|O|-|-|-|ORÇAMENTO DE DESPESAS POR CATEG. ECONÔMICA",
    "203 |PA.ORC  |PR|--|--|O|-|-|-|ORÇAMENTO DE DESPESAS POR PROJETOS E ATIVIDADES",
    "204 |EP.ORC  |PR|--|--|O|-|-|-|ELEMENTOS DE DESPESAS POR PROJETOS E ATIVIDADES",
    "205 |PG.ORC  |PR|--|--|O|-|-|-|PROGRAMAS DE GOVERNO",
    "301 |BR.BAL  |PR|--|UG|-|M|-|-|BALANCETES DE RECEITAS ORÇAMENTÁRIAS",
    "302 |BD.BAL  |PR|CA|UG|-|M|-|-|BALANCETES DE DESPESAS ORÇAMENTÁRIAS",
    "303 |RX.BAL  |PR|CA|UG|-|M|-|-|BALANCETES DE RECEITAS EXTRA-ORÇAMENTÁRIAS",
    "304 |DX.BAL  |PR|CA|UG|-|M|-|-|BALANCETES DE DESPESAS EXTRA-ORÇAMENTÁRIAS",
    "401 |TR.DCR  |PR|--|UG|-|M|-|A|TALÕES DE RECEITAS ORÇAMENTÁRIAS",
    "402 |AT.DCR  |PR|--|UG|-|-|E|-|ANULAÇÕES DE TALÕES DE RECEITAS ORÇAMENTÁRIAS",
    "403 |TX.DCR  |PR|CA|UG|-|M|-|A|TALÕES DE RECEITAS EXTRA-ORÇAMENTÁRIAS",
    "404 |AX.DCR  |PR|CA|UG|-|-|E|-|ANULAÇÕES DE TALÕES DE RECEITAS  EXTRA-ORÇAMENTÁRIAS",
    "501 |LI.LCO  |PR|CA|UG|-|-|E|A|PROCESSOS ADMINISTRATIVOS PARA AQUISIÇÕES DE BENS E SERVIÇOS",
    "502 |PE.LCO  |PR|CA|UG|-|-|E|A|PUBLICAÇÕES DE PROCS. ADMIN. PARA AQUISIÇÕES DE BENS E SERVIÇOS",
    "503 |CL.LCO  |PR|CA|UG|-|-|E|A|COMISSÕES DE LICITAÇÃO",
    "504 |MC.LCO  |PR|CA|UG|-|-|E|A|MEMBROS DAS COMISSÕES DE LICITAÇÃO",
    "505 |LT.LCO  |PR|CA|UG|-|-|E|A|LICITANTES E FORNECEDORES DE BENS E SERVIÇOS",
    "506 |TL.LCO  |PR|CA|UG|-|-|E|A|ITENS QUE COMPÕEM OS BENS E SERVIÇOS",
    "507 |DL.LCO  |PR|CA|UG|-|-|E|-|DOTAÇÕES UTILIZADAS PARA AQUISIÇÃO DE BENS E SERVIÇOS",
    "511 |CO.LCO  |PR|CA|UG|-|-|E|A|CONTRATOS",
    "513 |CT.LCO  |PR|CA|UG|-|-|E|A|CONTRATADOS",
    "601 |NE.DCD  |PR|CA|UG|-|M|-|A|NOTAS DE EMPENHOS",
    "602 |NF.DCD  |PR|CA|UG|-|M|-|-|NOTAS FISCAIS",
    "603 |IF.DCD  |PR|CA|UG|-|M|-|-|ITENS DAS NOTAS FISCAIS",
    "604 |NP.DCD  |PR|CA|UG|-|M|-|-|NOTAS DE PAGAMENTOS",
    "605 |CP.DCD  |PR|CA|UG|-|M|-|-|CHEQUES DAS NOTAS DE PAGAMENTOS",
    "606 |AE.DCD  |PR|CA|UG|-|-|E|-|NOTAS DE ANULAÇÕES DE EMPENHOS",
    "607 |EF.DCD  |PR|CA|UG|-|-|E|-|ESTORNOS E TRANSFERÊNCIAS FINANCEIRAS",
    "609 |DP.DCD  |PR|CA|UG|-|M|-|-|DEDUÇÕES DE NOTAS DE PAGAMENTOS",
    "610 |EL.DCD  |PR|CA|UG|-|-|E|-|ESTORNOS DE LIQUIDAÇÃO",
    "611 |EG.DCD  |PR|CA|UG|-|-|E|-|ESTORNOS DE PAGAMENTOS",
    "612 |LQ.DCD  |PR|CA|UG|-|M|-|-|LIQUIDAÇÕES",
    "613 |PF.DCD  |PR|CA|UG|-|M|-|-|NOTAS DE PAGAMENTOS DAS FOLHAS",
    "614 |XD.DCD  |PR|CA|UG|-|M|-|-|DESPESAS EXTRA-ORÇAMENTÁRIAS",
    "615 |XE.DCD  |PR|CA|UG|-|-|E|-|ESTORNOS DE DESPESAS EXTRA-ORÇAMENTÁRIAS",
    "701 |CA.CRD  |PR|CA|--|-|-|E|-|ABERTURA DE CRÉDITOS ADICIONAIS",
    "702 |FA.CRD  |PR|CA|--|-|-|E|-|FONTES PARA ABERT. DE CRÉDITO POR ANULAÇÃO DE DOTAÇÃO",
    "703 |RT.CRD  |PR|--|--|-|-|E|-|REMANEJAMENTOS, TRANSPOSIÇÕES E TRANSFERÊNCIAS DE DOTAÇÕES",
    "704 |DT.CRD  |PR|--|--|-|-|E|-|DESTINAÇÃO DE REMANEJAM., TRANSPOSIÇÕES E TRANSF. DE DOTAÇÃO",
    "705 |MF.CRD  |PR|--|--|-|-|E|-|MOVIMENTAÇÃO DE FONTE DE RECURSOS",
    "805 |DA.OUT  |PR|CA|UG|-|-|E|A|DIÁRIAS",
    "807 |TF.OUT  |PR|--|--|-|-|E|A|TRANSFERÊNCIAS FEDERAIS E ESTADUAIS",
    "901 |OS.OSE  |PR|CA|UG|-|-|E|A|OBRAS MUNICIPAIS OU SERVIÇOS DE ENGENHARIA",
    "902 |MO.OSE  |PR|CA|UG|-|-|E|-|MEDIÇÕES DE OBRAS DO MUNICÍPIO",
    "903 |SO.OSE  |PR|CA|UG|-|M|-|-|STATUS DA OBRA OU SERVIÇO DE ENGENHARIA",
    "951 |AP.CPF  |PR|CA|--|O|-|E|A|AGENTES PÚBLICOS MUNICIPAIS",
    "952 |DS.CPF  |PR|CA|--|-|-|E|A|DESLIGAMENTOS DE AGENTES PÚBLICOS",
    "953 |RA.CPF  |PR|CA|--|-|-|E|A|REINGRESSOS DE AGENTES PÚBLICOS",
    "954 |IR.CPF  |PR|CA|--|-|-|E|A|ITENS REMUNERATÓRIOS",
    "955 |ER.CPF  |PR|CA|--|-|-|E|A|EXTINÇÃO DE ITENS REMUNERATÓRIOS",
    "956 |CR.CPF  |PR|CA|UG|O|-|E|A|CONCESSÃO DE ITENS REMUNERATÓRIOS A AGENTES. PÚBLICOS",
    "957 |SR.CPF  |PR|CA|UG|-|-|E|A|SUSPENSÃO DE ITENS REMUNERATÓRIOS A AGENTES. PÚBLICOS",
    "958 |FP.CPF  |PR|CA|UG|-|M|-|-|FOLHAS DE PAGAMENTOS",
    "959 |AF.CPF  |PR|CA|UG|-|M|-|-|AGENTES PÚBLICOS DA FOLHA",
    "965 |CI.RPP  |PR|--|UG|-|-|E|A|COMITÊ DE INVESTIMENTOS DO RPPS",
    "966 |MI.RPP  |PR|--|UG|-|-|E|A|MEMBROS DO COMITÊ DE INVESTIMENTOS DO RPPS",
    "967 |IN.RPP  |PR|--|UG|-|M|-|-|INVESTIMENTOS DO RPPS",
    "968 |CN.RPP  |PR|--|UG|-|-|E|A|CONSELHO DO RPPS",
    "969 |ME.RPP  |PR|--|UG|-|-|E|A|MEMBROS DO CONSELHO DO RPPS",
    "970 |LR.RPP  |PR|--|UG|-|-|E|A|LEGISLAÇÃO DO RPPS",
    "971 |AR.RPP  |PR|--|UG|-|-|E|A|ALOCAÇÃO DE RECURSOS DO RPPS",
    "972 |PR.RPP  |PR|--|UG|-|-|E|A|PARCELAMENTOS DO RPPS",
    "973 |BS.RPP  |PR|--|UG|-|-|E|A|BENEFÍCIO SEGURADO RPPS",
    "974 |PN.RPP  |PR|--|UG|-|-|E|A|PENSIONISTAS",
    "980 |BP.PAT  |PR|CA|UG|-|-|E|-|BENS INCORPORADOS AO PATRIMÔNIO DO MUNICÍPIO",
    "981 |BO.PAT  |PR|CA|UG|-|-|E|-|CONTROLE DE BENS POR UNIDADES ORÇAMENTÁRIAS",
    "982 |RB.PAT  |PR|CA|UG|-|-|E|-|REAVALIAÇÕES E BAIXAS DE BENS DO MUNICÍPIO",
    "983 |BN.PAT  |PR|CA|UG|-|-|E|-|CONTROLE DE BENS POR NOTAS DE EMPENHOS",
    "984 |RP.PAT  |PR|CA|UG|-|-|E|-|CONTAS REDUTORAS DOS BENS INCORPORADOS AO PATRIMÔNIO DO MUNICÍPIO",
    "999 |RC.CTR  |PR|CA|UG|-|M|-|-|RESPONSÁVEIS PELA GERAÇÃO E ENVIO DE CONTAS MENSAIS",
};

// Pairs a file extension with its display label; FileGroups returns them in this order, and
// FindGroup searches them.
constexpr FileGroup kGroups[] = {
    {"ORC", "Orçamento (.ORC)"},           {"BAS", "Inf. Básicas (.BAS)"},
    {"BAL", "Balancetes (.BAL)"},          {"DCR", "Compr. Receita (.DCR)"},
    {"LCO", "Proc. Aquis. Contr. (.LCO)"}, {"DCD", "Compr. Despesa (.DCD)"},
    {"CRD", "Abert. Cred. Adic. (.CRD)"},  {"CTR", "Controle (.CTR)"},
    {"PAT", "Contr. Patrimonio (.PAT)"},   {"CPF", "Cad. Pessoal Folha (.CPF)"},
    {"OSE", "Obras Serv. Engenh. (.OSE)"}, {"OUT", "Outros Tipos Docs. (.OUT)"},
    {"RPP", "Documentação RPPS (.RPP)"},
};

// Splits on every '|', keeping empty fields and the text after the last bar: "a||b" gives three
// fields, and text with no bar gives one. A catalog row needs nine bars to make its ten fields.
std::vector<std::string> splitFields(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

}  // namespace

// The first two characters of each label are the acronym ResponsabilidadeSigla returns.
const std::array<const char*, 3> kResponsabilidadeItens = {"PR - Prefeitura", "CA - Câmara Municipal",
                                                           "UG - Unidades Gestoras"};
// Each label starts with the letter TipoEnvioLetra uses; its letters array lists X, O, M, E, A in
// this same order and is indexed by the enum's integer value.
const std::array<const char*, 5> kTipoEnvioItens = {
    "X - Padrão", "O - Envio por Alterações Estruturais do Orçamento", "M - Mensal",
    "E - Motivos Especificos", "A - Reenvios Devido a Atualizações de Dados"};
// The index equals the month number; entry 0 stands for generating the budget.
const std::array<const char*, 13> kReferenciaItens = {
    "00 - Gerar Orçamento", "01 - Janeiro",  "02 - Fevereiro", "03 - Março",
    "04 - Abril",           "05 - Maio",     "06 - Junho",     "07 - Julho",
    "08 - Agosto",          "09 - Setembro", "10 - Outubro",   "11 - Novembro",
    "12 - Dezembro"};

std::string_view ResponsabilidadeSigla(Responsabilidade r) {
    switch (r) {
        case Responsabilidade::PR:
            return "PR";
        case Responsabilidade::CA:
            return "CA";
        case Responsabilidade::UG:
            return "UG";
    }
    // Reached only by a value outside the three cases, which then counts as "PR".
    return "PR";
}

std::string_view TipoEnvioLetra(TipoEnvio t) {
    static constexpr std::string_view letters[] = {"X", "O", "M", "E", "A"};
    // The enum value is used directly as an index into five letters, with no range check.
    return letters[static_cast<int>(t)];
}

std::string SimFileSpec::extension() const {
    auto dot = fileName.find('.');
    // Takes everything after the first dot, so "GE.BAS" gives "BAS"; with no dot the result is
    // empty.
    return dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
}

std::string SimFileSpec::checkListText() const {
    // For row 101 this gives "GE.BAS 101-GESTORES".
    return fileName + " " + code + "-" + description;
}

std::string SimFileSpec::whoSet() const {
    return who[0] + "," + who[1] + "," + who[2];
}

std::string SimFileSpec::typeSet() const {
    return send[0] + "," + send[1] + "," + send[2] + "," + send[3];
}

// Plain substring searches on the comma-joined sets. Placeholders "--" and "-" never contain an
// acronym or a letter, so they never match. Row 103 ("PR,--,--") rejects CA. X passes whenever the
// responsibility matches. Row 601 (send "-,M,-,A") allows M but not E.
bool SimFileSpec::allows(Responsabilidade r, TipoEnvio t) const {
    if (whoSet().find(ResponsabilidadeSigla(r)) == std::string::npos) return false;
    if (t == TipoEnvio::X) return true;
    return typeSet().find(TipoEnvioLetra(t)) != std::string::npos;
}

std::optional<SimFileSpec> ParseCatalogRow(std::string_view text) {
    std::vector<std::string> f = splitFields(text);
    // A row must split into exactly ten fields, or it is rejected with nullopt.
    if (f.size() != 10) return std::nullopt;
    // The nine short fields, such as "101 " and "GE.BAS  ", go through TiraEspacos; the
    // description instead gets TrimDireitaEspacos.
    for (int i = 0; i < 9; ++i)
        f[i] = TiraEspacos(f[i]);
    SimFileSpec spec;
    spec.code = f[0];
    spec.fileName = f[1];
    spec.who = {f[2], f[3], f[4]};
    spec.send = {f[5], f[6], f[7], f[8]};
    spec.description = TrimDireitaEspacos(f[9]);
    return spec;
}

std::span<const char* const> CatalogRows() {
    // A view over the static raw rows, valid for the whole run, as is the view FileGroups returns.
    return kRows;
}

SimFileCatalog::SimFileCatalog() {
    // Rows that do not parse are skipped without any error, and rows_ keeps the table's order.
    for (const char* row : kRows) {
        auto spec = ParseCatalogRow(row);
        if (!spec) continue;
        rows_.push_back(std::move(*spec));
    }
}

const SimFileCatalog& SimFileCatalog::instance() {
    // A function-local static, built on the first call; the language makes that initialization run
    // once even with concurrent callers.
    static const SimFileCatalog catalog;
    return catalog;
}

// A linear search returning the first exact code match, or nullptr. The pointer points into rows_,
// so for the singleton it stays valid for the whole run.
const SimFileSpec* SimFileCatalog::find(std::string_view code) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].code == code) return &rows_[i];
    return nullptr;
}

std::span<const FileGroup> FileGroups() {
    return kGroups;
}

const FileGroup* FindGroup(std::string_view extension) {
    // Exact, case-sensitive comparison; "bas" does not find the "BAS" group.
    for (const auto& g : kGroups)
        if (g.extension == extension) return &g;
    return nullptr;
}

// Keeps the first two characters of the file name, inserts the period text, then appends the
// extension including its dot. "GE.BAS" with "01" gives "GE01.BAS"; with no dot there is no
// extension.
std::string LayoutFileName(const SimFileSpec& spec, std::string_view periodText) {
    auto dot = spec.fileName.find('.');
    if (dot == std::string::npos) return spec.fileName.substr(0, 2) + std::string(periodText);
    return spec.fileName.substr(0, 2) + std::string(periodText) + spec.fileName.substr(dot);
}

}  // namespace simce::engine
