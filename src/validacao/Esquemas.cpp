// SPDX-License-Identifier: Proprietary
#include "validacao/Esquemas.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace simce::validacao {

namespace {

// The field tables of the court's layouts, one line per layout: the code, ":", then one token per
// field from field 1 on. Tokens:
//   tN  text N          cN  zeros N, text N       nN  digits, text N     zN  zeros N (bare)
//   i   plain number    v   value (vN: N decimals) d   date              a   year + 00
//   b   year + 01       m   month (yyyymm)        r   reference month   p   plain
//   q   quoted plain    e   the empty quoted text ""
// Suffixes: /e also "" (text) or empty (bare); /0 a month that may be "0"; /mes a date inside the
// reference month; /cpf, /cnpj, /doc (CPF or CNPJ) the check digits; /docN a CPF or CNPJ as the person
// type of field N says; /num a number (a plain amount or percentage, written as stored). "TOKEN*N"
// repeats a token.
// "L" stands for the eleven fields of a budget line (organ to source specification).
constexpr std::string_view kTabela = R"(
101: t3 t3 a i/e c2 c2 n11/cpf t1 t1 t10 d m t40 d c2 i
103: t3 t3 a c2 c2 t80 n14/cnpj t255 t8 c11 c11 t50
104: t3 t3 a c2 c2 c2 t80 t1
106: t3 t3 a c2 c2 c4 c6 c10 r d v i t2/e t255/e
107: t3 t3 a i/e r t80 v
108: t3 t3 a i c2 c2 d m t80 d t10
109: t3 t3 a i c2 c2 d n11/cpf t1 t1 t10 d m t40 d c2
200: t3 t3 a t10 v v v d d d
201: t3 t3 a c2 c2 n12 c1 c2 t120 v
202: t3 t3 a c2 c2 n8 t120 v
203: t3 t3 a c2 c2 c2 c3 c4 t1 c3 c4 t1 t120 t255 v
204: t3 t3 a c2 c2 c2 c3 c4 t1 c3 c4 n8 c1 c2 v
205: t3 t3 a c4 t120
301: t3 t3 a c2 c2 n12 c1 c2 b t1 v v v v v
302: t3 t3 a c2 c2 c2 c3 c4 t1 c3 c4 n8 c1 c2 r t1 v*27
303: t3 t3 a c2 c2 i b t1 v v v v
304: t3 t3 a c2 c2 i b t1 v v v v
401: t3 t3 a c2 c2 n12 c1 c2 t8 d/mes b v t255 t1 t25/doc14 t60 c4 t6 c10 t20 d p
402: t3 t3 a c2 c2 n12 c1 c2 t8 d/mes d b t1 v t255
403: t3 t3 a c2 c2 z9 t8 d/mes b v t255 t1 t25/doc12 t60 c4 t6 c10 t20 d p
404: t3 t3 a c2 c2 t9 t8 d/mes d b t1 v t255
501: t3 t3 d t15 t1 t512 v c11/cpf t40 c11/cpf d c2 c11/cpf t40 d/mes t5 d t1 t1 v t510 t510 t255 t255 r
502: t3 t3 d t15 t2 t1 t255 d r
503: t3 t3 c11/cpf d c2 t15 t1 d t15 r
504: t3 t3 c11/cpf d c2 c11/cpf t60 t255 t11 t1 d d r
505: t3 t3 d t15 t1 n25/doc5 t60 t255 t11 t8 t30 t2 r
506: t3 t3 d t15 p t255 t10 v v v t1 n25/doc11 r
507: t3 t3 d/mes t15 a L v r
511: t3 t3 c11/cpf n12 d t1 t2 n12 d d d t255 v d t1 c4 d r
513: t3 t3 c11/cpf n12 d n1 n25/doc6 t60 t255 t11 t8 t30 t2 r
601: t3 t3 a c2 c2 d/mes c8 m c2 c3 c4 t1 c3 c4 n8 c1 c2 e t1 t510 v v v c11/cpf n10 d t15 d t1 t1 t25/doc30 t60 t255 t11 t8 t30 t2 d t1 c4 c11/cpf
602: t3 t3 a c2 c2 d c8 d/mes t1 i/e m e e e n15 d i/e t2 d v v v v v i p p e n14/doc
603: t3 t3 a c2 c2 d c8 d/mes t1 n15 c3 t510 t10 v v v t8
604: t3 t3 a c2 c2 d c8 c3 n8 m n8 d/mes v v n11/cpf t40
605: t3 t3 a c2 c2 d c8 c3 c8 c4 c6 c10 t8 m d/mes v i
606: t3 t3 a c2 c2 d c8 c8 m d/mes t1 t255 v v v
607: t3 t3 d/mes i t1 c4 c6 c10 c20 c4 c6 c10 v t255 i r
609: t3 t3 a c2 c2 d c8 c3 n8 i/e m v t1
610: t3 t3 a c2 c2 d c8 d d/mes m t40 t255
611: t3 t3 a c2 c2 d c8 c3 n8 d/mes m t40 t255
612: t3 t3 a c2 c2 d c8 d/mes m n11/cpf t40 c3 v m/0 t2/e d v
613: t3 t3 a c2 c2 d c8 c3 n8 m t2 d/mes m v
614: t3 t3 a c2 c2 z9 c4 c6 c10 c20 m t8 d/mes v v i t60
615: t3 t3 a c2 c2 z9 c4 c6 c10 t20 d m t40 t255
701: t3 t3 a d/mes i L m t10 t10 t1 t1 v v v v
702: t3 t3 a d/mes i L v r
703: t3 t3 a d/mes i L m t10 t1 v
704: t3 t3 a d/mes i L m v
705: t3 t3 a d/mes i t1 L c1 c2 v m
805: t3 t3 a c2 c2 n11/cpf t10 d m t255 t40 t2 d d v1 v v d c8 c3 n8
807: t3 t3 t15 m n12 t2 i t60 t255 c4 c6 c10 d d d v v
901: t3 t3 d t1 c4 a c2 c2 t510 t9 t1 d v t25 t15 t40 t11/cpf d t25/doc t60 t25 t11 t255 t8 t30 t2 t20 t20 t12 t6 t8 t12
902: t3 t3 a c2 c2 d t8 d t1 c4 t2 v d n11/cpf t40 n11/cpf t40 n11/cpf t40 t12 t6
903: t3 n11/cpf t60
951: t3 t3 p t2 t2 t11/cpf t1 t1 q t1 p t1 t10 p p p q t1 t1 t1 t6 t2 p p t11 t13 t10 t15 t1 t1 t1 t40 t40 t40 q t11 p p p
952: t3 t3 p t2 t2 t11/cpf t1 t1 q t10 t1 t1 p p t11/cpf t40 t255 t11 p
953: t3 t3 p t2 t2 t11/cpf t1 t1 q t10 t10 t1 t1 p p t1 t10 p p p
954: t3 t3 p t1 t150 t1 t10 p p t10 p p t1 p
955: t3 t3 p t1 t150 t1 t10 p p t10 p p t1 p
956: t3 t3 p t2 t2 t11/cpf t1 t1 q p t10 t1 p p p
957: t3 t3 p t2 t2 t11/cpf t1 t1 q p t10 t1 p p p
958: t3 t3 p t2 t2 p t2 p p p/num*8
959: t3 t3 p t2 t2 p t2 p t11/cpf t1 t1 q p p/num t1 p p
965: t3 t3 n11/cpf d c2 t15 d t1 d t15 d r
966: t3 t3 n11/cpf d c2 n11/cpf t60 t255 t100 t11 d d t15 d t1 d r
967: t3 t3 a c2 c2 c4 c6 t10 n14/cnpj r t50 t3 v v v v
968: t3 t3 n11/cpf d c2 t15 d t1 t1 d t15 d r
969: t3 t3 n11/cpf d c2 n11/cpf t1 t60 t255 t100 t11 d d r
970: t3 t3 a c2 c2 t10 d t1 t200 t1 t10 d
971: t3 t3 a c2 c2 d v*16 r
972: t3 t3 a c2 c2 t10 d t10 d t200 v t10 d r
973:
974:
980: t3 t3 c20 m d t510 p i a c2 c2 t11/cpf t1 t1 n10 v v v c2 t255 t150 t6 t6 t20 t2 t30 t10
981: t3 t3 c20 d m a c2 c2 t11/cpf t1 t1 n10
982: t3 t3 c20 d m a c2 c2 t11/cpf t1 t1 n10 i v t255 v v c2
983: t3 t3 c20 a c2 c2 d n8 m
984: t3 t3 c20
999: t3 n11/cpf t40 t2 n11/cpf c11 t40 n14/cnpj t60 n11/cpf t40 n14/cnpj t60
)";

// The eleven tokens that "L" stands for in kTabela. LeNotacao parses this text each time it meets
// L, so changing it changes every layout that uses L.
constexpr std::string_view kLinhaOrcamentaria = "c2 c2 c2 c3 c4 t1 c3 c4 n8 c1 c2";

// Accepts 1 to 4 ASCII digits, so the value stays within 0–9999 and std::stoi cannot overflow.
// Anything else, including a missing width after the letter, throws invalid_argument naming the
// whole token.
int leNumero(std::string_view texto, std::string_view token) {
    if (texto.empty() || texto.size() > 4 ||
        !std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw std::invalid_argument("campo de esquema inválido: " + std::string(token));
    return std::stoi(std::string(texto));
}

// Everything after the first '/' is a list of marks separated by '/'. "t25/doc14" gives base "t25"
// and mark "doc14": a text of width 25 holding a CPF or CNPJ, chosen by field 14.
CampoEsquema leToken(std::string_view token) {
    std::string_view base = token;
    std::vector<std::string_view> marcas;
    if (auto barra = token.find('/'); barra != std::string_view::npos) {
        base = token.substr(0, barra);
        std::string_view resto = token.substr(barra + 1);
        while (!resto.empty()) {
            const auto proxima = resto.find('/');
            marcas.push_back(resto.substr(0, proxima));
            resto = proxima == std::string_view::npos ? std::string_view{} : resto.substr(proxima + 1);
        }
    }
    // A token such as "/e" has an empty base and is refused.
    if (base.empty()) throw std::invalid_argument("campo de esquema inválido: " + std::string(token));
    CampoEsquema campo;
    // The width text after the type letter; it is empty for one-letter tokens.
    const std::string_view largura = base.substr(1);
    switch (base[0]) {
        case 't':
            campo.tipo = Tipo::Texto;
            campo.largura = leNumero(largura, token);
            break;
        case 'c':
            campo.tipo = Tipo::Codigo;
            campo.largura = leNumero(largura, token);
            break;
        case 'n':
            campo.tipo = Tipo::Digitos;
            campo.largura = leNumero(largura, token);
            break;
        case 'z':
            campo.tipo = Tipo::Zeros;
            campo.largura = leNumero(largura, token);
            break;
        case 'v':
            campo.tipo = Tipo::Valor;
            // A bare "v" means two decimals, while "v1" means one.
            campo.largura = largura.empty() ? 2 : leNumero(largura, token);
            break;
        default: {
            static const std::map<char, Tipo> semLargura = {
                {'i', Tipo::Inteiro}, {'d', Tipo::Data},     {'a', Tipo::AnoZero},
                {'b', Tipo::AnoUm},   {'m', Tipo::Mes},      {'r', Tipo::Referencia},
                {'p', Tipo::Simples}, {'q', Tipo::ComAspas}, {'e', Tipo::Vazio}};
            const auto it = semLargura.find(base[0]);
            // Letters without a width must stand alone: "d" is a date, but "d8" throws.
            if (it == semLargura.end() || base.size() != 1)
                throw std::invalid_argument("campo de esquema inválido: " + std::string(token));
            campo.tipo = it->second;
        }
    }
    // A zero width is refused for the sized types ("t0" throws), but "v0", a value with no
    // decimals, passes.
    if (campo.largura < 0 || (campo.tipo != Tipo::Valor && campo.largura == 0 && base.size() > 1))
        throw std::invalid_argument("campo de esquema inválido: " + std::string(token));
    // Marks are applied in order, so a later content mark overrides an earlier one: "t11/cpf/cnpj"
    // ends as Cnpj. An unknown mark, including an empty one from "//", throws.
    for (std::string_view marca : marcas) {
        if (marca == "e")
            campo.aceitaVazio = true;
        else if (marca == "0")
            campo.aceitaZero = true;
        else if (marca == "mes")
            campo.noMes = true;
        else if (marca == "cpf")
            campo.conteudo = Conteudo::Cpf;
        else if (marca == "cnpj")
            campo.conteudo = Conteudo::Cnpj;
        else if (marca == "num")
            campo.conteudo = Conteudo::Numero;
        else if (marca.rfind("doc", 0) == 0) {
            campo.conteudo = Conteudo::CpfOuCnpj;
            // "doc" alone leaves campoTipoPessoa at its default, while "doc30" reads 30 through
            // leNumero.
            if (marca.size() > 3) campo.campoTipoPessoa = leNumero(marca.substr(3), token);
        } else
            throw std::invalid_argument("marca de esquema inválida: " + std::string(token));
    }
    return campo;
}

// Parses kTabela one line at a time. The raw string starts with a newline, which gives an empty
// first line that is skipped. Codes with nothing after ':', such as 973, get an empty field list.
std::vector<EsquemaLayout> carregaTabela() {
    std::vector<EsquemaLayout> todos;
    std::string_view resto = kTabela;
    while (!resto.empty()) {
        const auto fim = resto.find('\n');
        std::string_view linha = resto.substr(0, fim);
        resto = fim == std::string_view::npos ? std::string_view{} : resto.substr(fim + 1);
        if (linha.empty()) continue;
        const auto doisPontos = linha.find(':');
        if (doisPontos == std::string_view::npos) throw std::logic_error("linha de esquema sem código");
        // The code is the text before ':' taken unchanged, so it must contain no blanks for
        // EsquemaDe to find it.
        todos.push_back({std::string(linha.substr(0, doisPontos)), LeNotacao(linha.substr(doisPontos + 1))});
    }
    // The sort is what allows the binary search in EsquemaDe. Every code is three digits, so
    // string order equals numeric order. Repeated codes are not detected.
    std::sort(todos.begin(), todos.end(), [](const auto& a, const auto& b) { return a.codigo < b.codigo; });
    return todos;
}

const std::vector<EsquemaLayout>& tabela() {
    // Built once, on first use; initializing a function-local static is thread-safe. A malformed
    // line in kTabela throws from that first call of EsquemaDe or Esquemas.
    static const std::vector<EsquemaLayout> todos = carregaTabela();
    return todos;
}

}  // namespace

// Tokens are split on one or more spaces. The '*' count is read before the marks, so "v*27" yields
// 27 identical value fields and "p/num*8" yields eight plain number fields. "L" is recognized only
// as a whole token.
std::vector<CampoEsquema> LeNotacao(std::string_view notacao) {
    std::vector<CampoEsquema> campos;
    std::size_t i = 0;
    while (i < notacao.size()) {
        while (i < notacao.size() && notacao[i] == ' ')
            ++i;
        std::size_t j = i;
        while (j < notacao.size() && notacao[j] != ' ')
            ++j;
        // Reached only when the rest of the text is spaces.
        if (j == i) break;
        std::string_view token = notacao.substr(i, j - i);
        i = j;
        // kLinhaOrcamentaria contains no L, so this recursion goes only one level deep.
        if (token == "L") {
            for (const CampoEsquema& c : LeNotacao(kLinhaOrcamentaria))
                campos.push_back(c);
            continue;
        }
        int vezes = 1;
        if (auto estrela = token.find('*'); estrela != std::string_view::npos) {
            // The count comes from leNumero, so it ranges from 0 to 9999; "*0" adds no field.
            vezes = leNumero(token.substr(estrela + 1), token);
            token = token.substr(0, estrela);
        }
        const CampoEsquema campo = leToken(token);
        for (int k = 0; k < vezes; ++k)
            campos.push_back(campo);
    }
    return campos;
}

const EsquemaLayout* EsquemaDe(std::string_view codigo) {
    const auto& todos = tabela();
    // Finds the first code not less than the one asked for. The equality check then turns an
    // unknown code into nullptr: "100" lands on "101" and fails.
    auto it = std::lower_bound(todos.begin(), todos.end(), codigo,
                               [](const EsquemaLayout& e, std::string_view c) { return e.codigo < c; });
    return it != todos.end() && it->codigo == codigo ? &*it : nullptr;
}

std::span<const EsquemaLayout> Esquemas() {
    // The span views the static vector, so it stays valid for the whole run and is in code order.
    return tabela();
}

// The wording of a field's expected form, as used in messages. Of the marks, only /0 on a month
// changes the text.
std::string DescreveCampo(const CampoEsquema& campo) {
    const std::string n = std::to_string(campo.largura);
    switch (campo.tipo) {
        case Tipo::Texto:
            return "texto " + n;
        case Tipo::Codigo:
            return "código de " + n + " caracteres entre aspas";
        case Tipo::Digitos:
            return "dígitos entre aspas, até " + n;
        case Tipo::Zeros:
            return n + " dígitos";
        case Tipo::Inteiro:
            return "número";
        case Tipo::Valor:
            // "v1" gives "valor com 1 decimal"; any other count takes the plural.
            return "valor com " + n + (campo.largura == 1 ? " decimal" : " decimais");
        case Tipo::Data:
            return "data AAAAMMDD ou 0";
        case Tipo::AnoZero:
            return "ano do exercício seguido de 00";
        case Tipo::AnoUm:
            return "ano do exercício seguido de 01";
        case Tipo::Mes:
            return campo.aceitaZero ? "mês AAAAMM ou 0" : "mês AAAAMM";
        case Tipo::Referencia:
            return "mês de referência AAAAMM";
        case Tipo::Simples:
            return "texto sem aspas";
        case Tipo::ComAspas:
            return "texto entre aspas";
        case Tipo::Vazio:
            return "texto vazio \"\"";
    }
    // Reached only for a tipo outside the listed enumerators, which yields an empty text.
    return {};
}

}  // namespace simce::validacao
