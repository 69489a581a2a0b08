// SPDX-License-Identifier: Proprietary
// The made-up municipality of the development database, Santa Luzia do Norte: four entities
// (prefeitura, câmara, health fund, pension institute), a dozen units with court codes and
// managers, a budget with its changes, a year of commitments with their settlements, payments,
// deductions and invoices, revenue, extra-budget movements, transfers, procurement, contracts,
// works, assets, imported payroll files and the pension scheme's registers.
//
// Everything is drawn from one seeded generator (Random.h), so the same options give the same
// rows. The volume grows linearly with the scale: scale 1 is a small town (about 3,000
// commitments, 6,000 settlements and 6,000 payments a year, 600 budget lines); the demo is the
// same generator at a tenth of that, plus the gaps below. Every month of the demo has at least
// one commitment, annulment, settlement reversal, payment reversal, per-diem, contract,
// homologated procurement, works report, asset movement, budget change of each kind, revenue
// annulment and extra-budget movement, so that a monthly run writes every layout.
//
// Deliberate gaps of the demo (none is fatal, so a monthly run completes with findings):
//  1. A supplier without CNPJ ("FORNECEDOR SEM DOCUMENTO"): it has commitments every month, so
//     the commitments file reports the missing creditor document.
//  2. A unit without court code, "CONTROLADORIA GERAL DO MUNICÍPIO" (02.02.01): it has no
//     manager, so the managers file leaves it out (a manager of a unit without code would stop
//     the run), but it has budget lines and commitments every month.
//  3. A manager without the number of the appointment act (the agriculture secretary): a
//     finding of the managers file.
//  4. A bank account without organ code (the prefeitura's FPM account, opened on the first
//     working day of January): a finding of the bank-accounts file of January.
// The synthetic municipality of --scale has no gaps: all codes and managers are filled.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "devdb/DevDb.h"
#include "devdb/Loader.h"
#include "devdb/Random.h"
#include "funcoes/Date.h"

namespace simce::devdb {

using Cents = std::int64_t;

// Kinds of expense element, which decide suppliers, documents, deductions and settlements.
enum class Elemento {
    Pessoal,        // 3.1.90.11 and 3.1.90.04: payroll (AN)
    Aposentadoria,  // 3.1.90.01: payroll (IN)
    Pensao,         // 3.1.90.03: payroll (PN)
    Encargos,       // 3.1.90.13
    Diarias,        // 3.3.90.14
    Material,       // 3.3.90.30
    Distribuicao,   // 3.3.90.32
    Passagens,      // 3.3.90.33
    ServicoPF,      // 3.3.90.36
    ServicoPJ,      // 3.3.90.39
    Tic,            // 3.3.90.40
    Auxilio,        // 3.3.90.48
    Juros,          // 3.2.90.21
    Obras,          // 4.4.90.51
    Equipamentos,   // 4.4.90.52
    Amortizacao,    // 4.6.90.71
};

struct Categoria {
    std::string catec;
    std::string nome;
    Elemento elemento;
};

struct Entidade {
    int codigo = 0;
    std::string nome;
    int tipo = 0;
    std::string cnpj;
    int unidade = 0;             // index of its main unit (court code = entity number)
    std::string contaMovimento;  // DESCON.CONTA of its general account
    std::string contaCaixa;
    std::vector<std::string> contas;                // every bank account (not the cash account)
    std::map<std::string, int> extras;              // "INSS", "ISS", ... -> EXTRA number
    std::map<std::string, std::string> contaFonte;  // source group -> paying bank account
    int nempg = 0;                                  // last commitment number
};

struct Acao {
    std::string projativ;  // type character + three digits; also the action code
    std::string nome;
    std::string funcao, subfuncao, programa;
};

struct Unidade {
    std::string poder, orgao, unidade, nome;
    std::string codtce;  // empty: no court code (gap 2)
    int entidade = 0;
    std::string fonte;       // source group of its own lines besides "1"
    std::vector<int> acoes;  // indexes into acoes_
    bool pessoal = true;
    std::string codlo() const { return poder + orgao + unidade; }
};

struct Linha {  // budget line (DESDIS, EXTRA = 'N')
    int ficha = 0;
    int unidade = 0;
    int acao = 0;
    int categoria = 0;
    std::string fongrupo, foncodigo;
    Cents dotac = 0;
    bool orcamento = true;  // in the budget law (has a DESORC row)
    std::string credito;
    std::vector<std::pair<long, Cents>> alteracoes;  // (day number, change) of DESALD
    Cents empenhado = 0;                             // net committed so far (while planning)
};

struct Fornecedor {
    int codif = 0;
    std::string documento;  // formatted CPF/CNPJ, empty for gap 1
    std::string nome;
    bool pessoa = false;
    std::string ramo;
};

struct Liquidacao {
    int numsub = 0;
    Date data;
    Cents valor = 0;
    int numsuba = 0;  // on a reversed settlement: its reversal's NUMSUB
    std::string tipoFolha;
};

struct Desconto {
    std::string conta;  // key of Entidade::extras
    Cents valor = 0;
};

struct Pagamento {
    int numsub = 0;
    int numliq = 0;
    Date data;
    Cents valor = 0;
    std::vector<Desconto> descontos;
    std::string conta;   // bank account
    std::string cheque;  // cheque number
};

struct Item {
    std::string descricao, unidade, ncm;
    std::int64_t quantidade = 0;  // in ten-thousandths
    std::int64_t unitario = 0;    // in ten-thousandths
    Cents total = 0;
};

struct Diaria {
    std::string portaria, cidade, uf, motivo, nome, cpf, matricula;
    Date portariaData, saida, chegada;
    int quantidade = 0;  // in halves of a day
    Cents unitario = 0;
};

struct Empenho {
    int pkemp = 0;  // provisional while planning; final after numbering (by date)
    int entidade = 0;
    int ficha = 0;
    int linha = -1;  // index into linhas_, -1 for extra-budget commitments
    Date data;
    Cents valor = 0;
    Cents saldo = 0;  // SATUA, budget commitments only
    int pkempa = 0;
    std::string tpem, produ, catec, contrato, numlic, licit, anoResto, tipoFolha;
    int codif = 0;
    int codobra = 0;
    int nempg = 0;
    bool nota = false;
    Cents rateioAnulacao = 0;  // an annulment of an extra-budget commitment refunded to the bank
    std::vector<Liquidacao> liquidacoes;
    std::vector<Pagamento> pagamentos;
    std::vector<Item> itens;
    std::vector<Diaria> diarias;  // one per settlement, for per-diems
};

// A commitment to be made: planned first, then made in date order so that each one sees the
// allocation left on its line.
struct Pedido {
    enum class Caso { Normal, Anulacao, EstornoLiquidacao, EstornoPagamento };
    int linha = 0;
    Date data;
    Cents alvo = 0;
    std::string tpem = "OR";
    int codif = 0;
    Caso caso = Caso::Normal;
    int partes = 1;
    bool mesmoMes = false;      // settle, pay and annul within the commitment's month
    bool obrigatorio = false;   // must happen: another line of the same kind is used if this one is spent
    bool mesmaUnidade = false;  // ... of the same unit
    bool contrato = false;
    int obra = 0;
    std::string tipoFolha;
    std::string produ;
};

struct Obra {
    int codigo = 0;
    int unidade = 0;
    int linha = 0;
    int codif = 0;  // the contracted firm
    Date inicio, prestacao;
    Cents valor = 0;
    std::string descricao;
};

struct Processo {
    std::string numlic, modalidade, objeto;
    Date datae, dthom;
    int codif = 0;
    int linha = 0;
    int comissao = 0;
    Cents valor = 0;
    std::vector<int> licitantes;
};

struct Contrato {
    std::string codigo, objeto;
    int entidade = 0;
    int codif = 0;
    int obra = 0;
    Date assinatura, publicacao;
    Cents valor = 0;
};

class Municipio {
  public:
    Municipio(Loader& loader, const DevDbOptions& options);
    void generate();

  private:
    // Municipio.cpp: registers
    void cliente();
    void entidades();
    void unidades();
    void gestores();
    void classificacoes();
    void fornecedores();
    void contasBancarias();
    void contasExtra();
    // MunicipioDespesa.cpp: budget and its changes
    void orcamento();
    void alteracoes();
    // MunicipioEmpenhos.cpp: commitments and what follows them
    void empenhos();
    void criaObras();
    void planejaRegulares(std::vector<Pedido>& pedidos);
    void planejaMensais(std::vector<Pedido>& pedidos);
    void planejaDiarias(std::vector<Pedido>& pedidos);
    void planejaForcados(std::vector<Pedido>& pedidos);
    void executa(const Pedido& pedido);
    void mesCheio();
    void planejaExtras();
    void numera();
    void gravaEmpenhos();
    void gravaLicitacoesEContratos();
    void gravaObras();
    // MunicipioReceita.cpp: revenue, transfers, assets, payroll files
    void receitas();
    void transferencias();
    void patrimonio();
    void diarioTce();
    void folhaImportada();
    // MunicipioRpps.cpp: the pension scheme's registers
    void previdencia();

    // helpers
    Date dia(int month, int day) const;      // a date of the exercise, clamped to the month
    Date diaUtil(int month, int day) const;  // the same or the next working day, in the month
    Date fimDoAno() const { return Date{year_, 12, 31}; }
    int volume(double perUnitOfScale, int minimum) const;
    Cents valor(Cents lo, Cents hi) { return random_.between(lo, hi); }
    const Categoria& categoriaDa(const Linha& l) const {
        return categorias_[static_cast<std::size_t>(l.categoria)];
    }
    Elemento elementoDa(int linha) const {
        return categoriaDa(linhas_[static_cast<std::size_t>(linha)]).elemento;
    }
    int entidadeDa(int linha) const;
    int fornecedorPara(Elemento elemento);
    Cents disponivel(const Linha& l, const Date& data) const;
    Cents livre(const Linha& l, const Date& data) const;
    std::string contaPagadora(int entidade, const std::string& fonte);
    std::string proximoCheque(const std::string& conta);
    void liquidaEPaga(Empenho& e, int partes, bool mesmoMes, const std::string& tipoFolha);
    Pagamento paga(const Empenho& e, int numsub, int numliq, const Date& data, Cents valor);
    std::vector<Desconto> descontos(const Empenho& e, Cents valor) const;
    Empenho anulacao(const Empenho& e, const Date& data, Cents valor);
    std::vector<Item> itensPara(Elemento elemento, Cents total);
    void contrata(Empenho& e, const Pedido& pedido);
    std::string historico(Elemento elemento, const Unidade& u, const Date& data);
    // A commitment of `valor` on line `linha`, charged to the line: its number, entity, allocation
    // record, category and the given date, kind, history and supplier.
    Empenho empenhoNaLinha(int linha, const Date& data, Cents valor, std::string tpem, std::string produ,
                           int codif);

    Loader& loader_;
    Random random_;
    DevDbOptions options_;
    bool demo_;
    double factor_;
    int year_;
    int municipio_ = 112;  // court code of the municipality (TABEMPRESA.CODMUNTCE)

    std::vector<Entidade> entidades_;
    std::vector<Unidade> unidades_;
    std::vector<Acao> acoes_;
    std::vector<Categoria> categorias_;
    std::vector<Linha> linhas_;
    std::vector<Fornecedor> fornecedores_;
    std::vector<Empenho> empenhos_;
    std::vector<Obra> obras_;
    std::vector<Processo> processos_;
    std::vector<Contrato> contratos_;
    std::map<std::string, std::vector<int>> fornecedoresPorRamo_;
    std::map<std::string, int> cheques_;  // bank account -> last cheque number
    std::vector<std::vector<int>> linhasPorElemento_;
    std::vector<Cents> duodecimo_;  // monthly transfer to the câmara (index 1 to 12)
    int semDocumento_ = 0;          // CODIF of gap 1
    int fornecedorMesCheio_ = 0;    // CODIF of the heavy month's supplier (DevDbOptions::mesCheio)
    int proximaAtividade_ = 17;     // number of the next activity added (2017, 2018, ...)
    int ultimaFicha_ = 0;
    int ultimoPkemp_ = 0;
    int ultimaConta_ = 1000;
    int ultimoExtra_ = 0;
};

}  // namespace simce::devdb
