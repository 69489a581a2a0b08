// SPDX-License-Identifier: Proprietary
#include "saldos/BalanceteDespesa.h"

#include <memory>
#include <stdexcept>

namespace simce::saldos {

namespace {

constexpr int kColunasDaChave = 11;

// Each movement query sums its figures per allocation record first (the joins that give the key then
// run once per record, not once per movement) and adds the records up under the line's full key.
// Grouping by position keeps the key's eleven columns in one order in every query, so that a line
// and its movements meet on the same text. The source classification is the line query's own.
constexpr std::string_view kLinhas = R"sql(SELECT
  D.ORGAO, D.UNIDADE, E.EMPRESA, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.ACAO, D.CATEC,
  CASE WHEN FGT.FONTIPO = '1' THEN '1' ELSE '2' END AS GRUPOFONTE,
  FC.FONCODIGOTCE AS ESPECFONTE,
  SUM(D.DOTAC) AS DOTAC
FROM
  DESDIS D
  INNER JOIN TABCATEC T      ON T.CATEC      = D.CATEC
  INNER JOIN TABEMPRESA E    ON E.EMPRESA    = D.EMPRESA
  INNER JOIN TABPROJATIV P   ON P.PROJATIV   = D.PROJATIV
  LEFT JOIN FONGRUPO FG      ON FG.FONGRUPO  = D.FONGRUPO
  LEFT JOIN FONGRUPOTIPO FGT ON FGT.FONTIPO  = FG.FONTIPO
  LEFT JOIN FONCODIGO FC     ON FC.FONCODIGO = D.FONCODIGO
WHERE
  (D.EXTRA = 'N')
  AND (D.EMPRESA IN ({ENTIDADES}))
GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11
ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)sql";

// Kinds 8 and 9 are reallocations (out of the line when negative, into it when positive); every
// other kind is a supplementary allocation when positive and an annulment when negative.
constexpr std::string_view kAlteracoes = R"sql(SELECT
  D.ORGAO, D.UNIDADE, D.EMPRESA, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.ACAO, D.CATEC,
  CASE WHEN FGT.FONTIPO = '1' THEN '1' ELSE '2' END AS GRUPOFONTE,
  FC.FONCODIGOTCE AS ESPECFONTE,
  SUM(X.SUPLEMENTADO_MES) AS SUPLEMENTADO_MES,
  SUM(X.SUPLEMENTADO) AS SUPLEMENTADO,
  SUM(X.ANULACAO_MES) AS ANULACAO_MES,
  SUM(X.ANULACAO) AS ANULACAO,
  SUM(X.SUBTRAIDO_MES) AS SUBTRAIDO_MES,
  SUM(X.SUBTRAIDO) AS SUBTRAIDO,
  SUM(X.ACRESCIMO_MES) AS ACRESCIMO_MES,
  SUM(X.ACRESCIMO) AS ACRESCIMO
FROM
  (SELECT S.FICHA,
     SUM(CASE WHEN S.DTLAN >= {DATA_INI} AND S.VALOR > 0 AND S.IE <> 8 AND S.IE <> 9 THEN S.VALOR ELSE 0 END) AS SUPLEMENTADO_MES,
     SUM(CASE WHEN S.VALOR > 0 AND S.IE <> 8 AND S.IE <> 9 THEN S.VALOR ELSE 0 END) AS SUPLEMENTADO,
     SUM(CASE WHEN S.DTLAN >= {DATA_INI} AND S.VALOR < 0 AND S.IE <> 8 AND S.IE <> 9 THEN -S.VALOR ELSE 0 END) AS ANULACAO_MES,
     SUM(CASE WHEN S.VALOR < 0 AND S.IE <> 8 AND S.IE <> 9 THEN -S.VALOR ELSE 0 END) AS ANULACAO,
     SUM(CASE WHEN S.DTLAN >= {DATA_INI} AND S.VALOR < 0 AND (S.IE = 8 OR S.IE = 9) THEN -S.VALOR ELSE 0 END) AS SUBTRAIDO_MES,
     SUM(CASE WHEN S.VALOR < 0 AND (S.IE = 8 OR S.IE = 9) THEN -S.VALOR ELSE 0 END) AS SUBTRAIDO,
     SUM(CASE WHEN S.DTLAN >= {DATA_INI} AND S.VALOR > 0 AND (S.IE = 8 OR S.IE = 9) THEN S.VALOR ELSE 0 END) AS ACRESCIMO_MES,
     SUM(CASE WHEN S.VALOR > 0 AND (S.IE = 8 OR S.IE = 9) THEN S.VALOR ELSE 0 END) AS ACRESCIMO
   FROM DESALD S
   WHERE S.DTLAN <= {DATA_FIM}
   GROUP BY S.FICHA) X
  INNER JOIN DESDIS D        ON D.FICHA      = X.FICHA
  LEFT JOIN FONGRUPO FG      ON FG.FONGRUPO  = D.FONGRUPO
  LEFT JOIN FONGRUPOTIPO FGT ON FGT.FONTIPO  = FG.FONTIPO
  LEFT JOIN FONCODIGO FC     ON FC.FONCODIGO = D.FONCODIGO
WHERE
  (D.EMPRESA IN ({ENTIDADES}))
GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)sql";

// An annulment is a commitment row with a negative amount.
constexpr std::string_view kEmpenhos = R"sql(SELECT
  D.ORGAO, D.UNIDADE, D.EMPRESA, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.ACAO, D.CATEC,
  CASE WHEN FGT.FONTIPO = '1' THEN '1' ELSE '2' END AS GRUPOFONTE,
  FC.FONCODIGOTCE AS ESPECFONTE,
  SUM(X.EMPENHO_MES) AS EMPENHO_MES,
  SUM(X.EMPENHO) AS EMPENHO,
  SUM(X.ANULACAO_EMP_MES) AS ANULACAO_EMP_MES,
  SUM(X.ANULACAO_EMP) AS ANULACAO_EMP
FROM
  (SELECT E.FICHA,
     SUM(CASE WHEN E.DATAE >= {DATA_INI} AND E.VADEM > 0 THEN E.VADEM ELSE 0 END) AS EMPENHO_MES,
     SUM(CASE WHEN E.VADEM > 0 THEN E.VADEM ELSE 0 END) AS EMPENHO,
     SUM(CASE WHEN E.DATAE >= {DATA_INI} AND E.VADEM < 0 THEN -E.VADEM ELSE 0 END) AS ANULACAO_EMP_MES,
     SUM(CASE WHEN E.VADEM < 0 THEN -E.VADEM ELSE 0 END) AS ANULACAO_EMP
   FROM DESPES E
   WHERE E.DATAE <= {DATA_FIM}
   GROUP BY E.FICHA) X
  INNER JOIN DESDIS D        ON D.FICHA      = X.FICHA
  LEFT JOIN FONGRUPO FG      ON FG.FONGRUPO  = D.FONGRUPO
  LEFT JOIN FONGRUPOTIPO FGT ON FGT.FONTIPO  = FG.FONTIPO
  LEFT JOIN FONCODIGO FC     ON FC.FONCODIGO = D.FONCODIGO
WHERE
  (D.EMPRESA IN ({ENTIDADES}))
GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)sql";

// Only the settlements of the month repeat the budget-line condition, as the court's figures have
// always had it: a settlement of an extra-budget record sharing a line's key counts in its
// year-to-date figure only.
constexpr std::string_view kLiquidacoes = R"sql(SELECT
  D.ORGAO, D.UNIDADE, D.EMPRESA, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.ACAO, D.CATEC,
  CASE WHEN FGT.FONTIPO = '1' THEN '1' ELSE '2' END AS GRUPOFONTE,
  FC.FONCODIGOTCE AS ESPECFONTE,
  SUM(CASE WHEN D.EXTRA = 'N' THEN X.LIQUIDADO_MES ELSE 0 END) AS LIQUIDADO_MES,
  SUM(X.LIQUIDADO) AS LIQUIDADO,
  SUM(X.ESTORNO_LIQ_MES) AS ESTORNO_LIQ_MES,
  SUM(X.ESTORNO_LIQ) AS ESTORNO_LIQ
FROM
  (SELECT P.FICHA,
     SUM(CASE WHEN L.DATAE >= {DATA_INI} AND L.VADEM > 0 THEN L.VADEM ELSE 0 END) AS LIQUIDADO_MES,
     SUM(CASE WHEN L.VADEM > 0 THEN L.VADEM ELSE 0 END) AS LIQUIDADO,
     SUM(CASE WHEN L.DATAE >= {DATA_INI} AND L.VADEM < 0 THEN -L.VADEM ELSE 0 END) AS ESTORNO_LIQ_MES,
     SUM(CASE WHEN L.VADEM < 0 THEN -L.VADEM ELSE 0 END) AS ESTORNO_LIQ
   FROM VIEWLIQ L INNER JOIN DESPES P ON P.PKEMP = L.PKEMP
   WHERE L.DATAE <= {DATA_FIM}
   GROUP BY P.FICHA) X
  INNER JOIN DESDIS D        ON D.FICHA      = X.FICHA
  LEFT JOIN FONGRUPO FG      ON FG.FONGRUPO  = D.FONGRUPO
  LEFT JOIN FONGRUPOTIPO FGT ON FGT.FONTIPO  = FG.FONTIPO
  LEFT JOIN FONCODIGO FC     ON FC.FONCODIGO = D.FONCODIGO
WHERE
  (D.EMPRESA IN ({ENTIDADES}))
GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)sql";

constexpr std::string_view kPagamentos = R"sql(SELECT
  D.ORGAO, D.UNIDADE, D.EMPRESA, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.ACAO, D.CATEC,
  CASE WHEN FGT.FONTIPO = '1' THEN '1' ELSE '2' END AS GRUPOFONTE,
  FC.FONCODIGOTCE AS ESPECFONTE,
  SUM(X.PAGO_MES) AS PAGO_MES,
  SUM(X.PAGO) AS PAGO,
  SUM(X.ESTORNO_PAGO_MES) AS ESTORNO_PAGO_MES,
  SUM(X.ESTORNO_PAGO) AS ESTORNO_PAGO
FROM
  (SELECT P.FICHA,
     SUM(CASE WHEN L.DTPAG >= {DATA_INI} AND L.VADEM > 0 THEN L.VADEM ELSE 0 END) AS PAGO_MES,
     SUM(CASE WHEN L.VADEM > 0 THEN L.VADEM ELSE 0 END) AS PAGO,
     SUM(CASE WHEN L.DTPAG >= {DATA_INI} AND L.VADEM < 0 THEN -L.VADEM ELSE 0 END) AS ESTORNO_PAGO_MES,
     SUM(CASE WHEN L.VADEM < 0 THEN -L.VADEM ELSE 0 END) AS ESTORNO_PAGO
   FROM DESSUB L INNER JOIN DESPES P ON P.PKEMP = L.PKEMP
   WHERE L.DTPAG <= {DATA_FIM}
   GROUP BY P.FICHA) X
  INNER JOIN DESDIS D        ON D.FICHA      = X.FICHA
  LEFT JOIN FONGRUPO FG      ON FG.FONGRUPO  = D.FONGRUPO
  LEFT JOIN FONGRUPOTIPO FGT ON FGT.FONTIPO  = FG.FONTIPO
  LEFT JOIN FONCODIGO FC     ON FC.FONCODIGO = D.FONCODIGO
WHERE
  (D.EMPRESA IN ({ENTIDADES}))
GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)sql";

// The first measure each movement query fills; its sums follow in the measures' order.
constexpr std::array<std::size_t, 5> kPrimeiraMedida = {SuplementadoMes, EmpenhoMes, LiquidadoMes, PagoMes,
                                                        kMedidas};

// The line's full key as one text. The database compares codes without their trailing blanks, and a
// null code is a group of its own, apart from an empty one.
std::string chave(const db::Row& row) {
    std::string key;
    for (int i = 0; i < kColunasDaChave; ++i) {
        if (row.isNull(i)) {
            key += '\x01';
        } else {
            std::string parte = row.text(i);
            while (!parte.empty() && parte.back() == ' ')
                parte.pop_back();
            key += parte;
        }
        key += '\x1f';
    }
    return key;
}

std::string zeros2(int n) {
    return std::string(n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

const std::string_view kConsultaLinhas = kLinhas;
const std::array<std::string_view, 4> kConsultasMovimentos = {kAlteracoes, kEmpenhos, kLiquidacoes,
                                                              kPagamentos};

std::int64_t LinhaBalancete::saldoDotacao() const {
    return orcamento + medidas[Suplementado] + medidas[Acrescimo] - medidas[AnulacaoDotacao] -
           medidas[Subtraido];
}

std::int64_t LinhaBalancete::empenhadoAPagar() const {
    return (medidas[Empenho] - medidas[AnulacaoEmpenho]) - (medidas[Pago] - medidas[EstornoPago]);
}

std::array<std::int64_t, 23> LinhaBalancete::valores() const {
    std::array<std::int64_t, 23> v{};
    std::size_t i = 0;
    v[i++] = orcamento;
    for (std::size_t m = SuplementadoMes; m <= Acrescimo; ++m)
        v[i++] = medidas[m];
    v[i++] = saldoDotacao();
    for (std::size_t m = EmpenhoMes; m <= AnulacaoEmpenho; ++m)
        v[i++] = medidas[m];
    v[i++] = empenhadoAPagar();
    for (std::size_t m = LiquidadoMes; m <= EstornoPago; ++m)
        v[i++] = medidas[m];
    return v;
}

QuadroEmMontagem::QuadroEmMontagem(const Date& dataIni)
    : referencia_(std::to_string(dataIni.year) + zeros2(dataIni.month)) {}

void QuadroEmMontagem::somaMovimentos(std::size_t fonte, const db::Row& row) {
    if (fonte >= kConsultasMovimentos.size()) throw std::logic_error("unknown movement query");
    std::array<std::int64_t, kMedidas>& medidas = movimentos_[chave(row)];
    int coluna = kColunasDaChave;
    for (std::size_t m = kPrimeiraMedida[fonte]; m < kPrimeiraMedida[fonte + 1]; ++m)
        medidas[m] += Centavos(row.decimal(coluna++));
}

LinhaBalancete QuadroEmMontagem::linha(const db::Row& row) const {
    LinhaBalancete l;
    l.orgao = row.text(0);
    l.unidade = row.text(1);
    l.empresa = row.integer(2);
    l.funcao = row.text(3);
    l.subfuncao = row.text(4);
    l.programa = row.text(5);
    const std::string projativ = row.text(6);
    l.projtip = projativ.substr(0, 1);
    l.projativ = projativ.size() > 1 ? projativ.substr(1, 3) : std::string();
    l.acao = row.text(7);
    l.catec = row.text(8);
    l.grupoFonte = row.text(9);
    l.especFonte = row.text(10);
    l.referencia = referencia_;
    l.orcamento = Centavos(row.decimal(kColunasDaChave));
    if (auto found = movimentos_.find(chave(row)); found != movimentos_.end()) l.medidas = found->second;
    return l;
}

ConsultaLigada Liga(std::string_view texto, const std::vector<std::int64_t>& entidades, const Date& dataIni,
                    const Date& dataFim) {
    ConsultaLigada out;
    std::size_t at = 0;
    while (at < texto.size()) {
        const std::size_t open = texto.find('{', at);
        if (open == std::string_view::npos) {
            out.sql.append(texto.substr(at));
            break;
        }
        const std::size_t close = texto.find('}', open);
        if (close == std::string_view::npos) throw std::logic_error("unclosed name in a balance query");
        out.sql.append(texto.substr(at, open - at));
        const std::string_view nome = texto.substr(open + 1, close - open - 1);
        if (nome == "ENTIDADES") {
            if (entidades.empty()) throw std::logic_error("empty entity list");
            for (std::size_t i = 0; i < entidades.size(); ++i) {
                out.sql += i == 0 ? "?" : ", ?";
                out.params.emplace_back(entidades[i]);
            }
        } else if (nome == "DATA_INI" || nome == "DATA_FIM") {
            out.sql += '?';
            out.params.emplace_back(nome == "DATA_INI" ? dataIni : dataFim);
        } else {
            throw std::logic_error("unknown name in a balance query: " + std::string(nome));
        }
        at = close + 1;
    }
    return out;
}

namespace {

db::Cursor abre(db::Database& database, db::Transaction& transaction, const ConsultaLigada& consulta,
                std::unique_ptr<db::Statement>& statement) {
    statement = std::make_unique<db::Statement>(database, consulta.sql);
    for (std::size_t i = 0; i < consulta.params.size(); ++i)
        statement->bind(static_cast<int>(i), consulta.params[i]);
    return statement->open(transaction);
}

}  // namespace

std::vector<LinhaBalancete> GeraQuadro(db::Database& database, db::Transaction& transaction,
                                       const std::vector<std::int64_t>& entidades, const Date& dataIni,
                                       const Date& dataFim) {
    std::vector<LinhaBalancete> quadro;
    if (entidades.empty()) return quadro;
    QuadroEmMontagem montagem(dataIni);
    std::unique_ptr<db::Statement> statement;
    for (std::size_t fonte = 0; fonte < kConsultasMovimentos.size(); ++fonte) {
        db::Cursor cursor = abre(database, transaction,
                                 Liga(kConsultasMovimentos[fonte], entidades, dataIni, dataFim), statement);
        while (cursor.next())
            montagem.somaMovimentos(fonte, cursor.row());
    }
    db::Cursor cursor =
        abre(database, transaction, Liga(kConsultaLinhas, entidades, dataIni, dataFim), statement);
    while (cursor.next())
        quadro.push_back(montagem.linha(cursor.row()));
    return quadro;
}

}  // namespace simce::saldos
