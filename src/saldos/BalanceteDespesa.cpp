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

// Every allocation record of the entities with its line's full key, in the line query's columns and
// classification, and whether it is extra-budget. Movements are read per allocation record or per
// commitment, with no join, and added up under the key of their record here in the program: reading
// each movement once is the whole cost, where grouping the joined rows by the key in the database
// sorted every movement of the year.
constexpr std::string_view kRegistros = R"sql(SELECT
  D.FICHA,
  D.ORGAO, D.UNIDADE, D.EMPRESA, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.ACAO, D.CATEC,
  CASE WHEN FGT.FONTIPO = '1' THEN '1' ELSE '2' END AS GRUPOFONTE,
  FC.FONCODIGOTCE AS ESPECFONTE,
  D.EXTRA
FROM
  DESDIS D
  LEFT JOIN FONGRUPO FG      ON FG.FONGRUPO  = D.FONGRUPO
  LEFT JOIN FONGRUPOTIPO FGT ON FGT.FONTIPO  = FG.FONTIPO
  LEFT JOIN FONCODIGO FC     ON FC.FONCODIGO = D.FONCODIGO
WHERE
  (D.EMPRESA IN ({ENTIDADES})))sql";

// Kinds 8 and 9 are reallocations (out of the line when negative, into it when positive); every
// other kind is a supplementary allocation when positive and an annulment when negative.
constexpr std::string_view kAlteracoes = R"sql(SELECT S.FICHA,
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
GROUP BY S.FICHA)sql";

// Every commitment: those up to the month's end are the commitment figures (an annulment is a row
// with a negative amount), and all of them give the allocation record of their settlements and
// payments.
constexpr std::string_view kEmpenhos = R"sql(SELECT E.PKEMP, E.FICHA, E.DATAE, E.VADEM
FROM DESPES E)sql";

// A reversal is a row with a negative amount.
constexpr std::string_view kLiquidacoes = R"sql(SELECT L.PKEMP, L.DATAE, L.VADEM
FROM VIEWLIQ L
WHERE L.DATAE <= {DATA_FIM})sql";

constexpr std::string_view kPagamentos = R"sql(SELECT L.PKEMP, L.DTPAG, L.VADEM
FROM DESSUB L
WHERE L.DTPAG <= {DATA_FIM})sql";

enum Fonte : std::size_t {
    FonteRegistros,
    FonteAlteracoes,
    FonteEmpenhos,
    FonteLiquidacoes,
    FontePagamentos
};

// The line's full key as one text. The database compares codes without their trailing blanks, and a
// null code is a group of its own, apart from an empty one.
std::string chave(const db::Row& row, int primeira) {
    std::string key;
    for (int i = primeira; i < primeira + kColunasDaChave; ++i) {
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
const std::array<std::string_view, 5> kConsultasMovimentos = {kRegistros, kAlteracoes, kEmpenhos,
                                                              kLiquidacoes, kPagamentos};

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

QuadroEmMontagem::QuadroEmMontagem(const Date& dataIni, const Date& dataFim)
    : referencia_(std::to_string(dataIni.year) + zeros2(dataIni.month)),
      dataIni_(dataIni),
      dataFim_(dataFim) {}

namespace {

// A movement row's amount in cents and whether it falls up to the month's end and in the month;
// rows without date or amount count nowhere, as in a conditional sum.
struct Movimento {
    bool conta = false;
    bool noMes = false;
    std::int64_t centavos = 0;
};

Movimento movimento(const db::Row& row, int data, int valor, const Date& dataIni, const Date& dataFim) {
    Movimento m;
    if (row.isNull(data) || row.isNull(valor)) return m;
    const Date quando = row.date(data);
    m.conta = quando <= dataFim;
    m.noMes = m.conta && quando >= dataIni;
    m.centavos = Centavos(row.decimal(valor));
    return m;
}

// Adds an amount to the figure pair of its sign (`positivo` for a positive amount, `negativo` for the
// magnitude of a negative one); each pair is the month's figure followed by the year-to-date one.
void soma(std::array<std::int64_t, kMedidas>& medidas, const Movimento& m, std::size_t positivo,
          std::size_t negativo) {
    if (!m.conta || m.centavos == 0) return;
    const std::size_t par = m.centavos > 0 ? positivo : negativo;
    const std::int64_t magnitude = m.centavos > 0 ? m.centavos : -m.centavos;
    if (m.noMes) medidas[par] += magnitude;
    medidas[par + 1] += magnitude;
}

}  // namespace

void QuadroEmMontagem::somaMovimentos(std::size_t fonte, const db::Row& row) {
    switch (fonte) {
        case FonteRegistros: {
            std::string extra = row.isNull(12) ? std::string() : row.text(12);
            while (!extra.empty() && extra.back() == ' ')
                extra.pop_back();
            registros_[row.integer(0)] = {chave(row, 1), extra == "N"};
            break;
        }
        case FonteAlteracoes: {
            std::array<std::int64_t, kMedidas>& medidas = porFicha_[row.integer(0)];
            for (std::size_t m = SuplementadoMes; m <= Acrescimo; ++m)
                medidas[m] += Centavos(row.decimal(static_cast<int>(1 + m - SuplementadoMes)));
            break;
        }
        case FonteEmpenhos: {
            if (row.isNull(0) || row.isNull(1)) break;
            // The figures of a record stay where they are while the map grows, so each commitment keeps
            // its record's figures at hand for its settlements and payments.
            std::array<std::int64_t, kMedidas>& medidas = porFicha_[row.integer(1)];
            figurasDoEmpenho_[row.integer(0)] = &medidas;
            soma(medidas, movimento(row, 2, 3, dataIni_, dataFim_), EmpenhoMes, AnulacaoEmpenhoMes);
            break;
        }
        case FonteLiquidacoes:
        case FontePagamentos: {
            if (row.isNull(0)) break;
            const auto empenho = figurasDoEmpenho_.find(row.integer(0));
            if (empenho == figurasDoEmpenho_.end()) break;
            const Movimento m = movimento(row, 1, 2, dataIni_, dataFim_);
            if (fonte == FonteLiquidacoes)
                soma(*empenho->second, m, LiquidadoMes, EstornoLiquidadoMes);
            else
                soma(*empenho->second, m, PagoMes, EstornoPagoMes);
            break;
        }
        default:
            throw std::logic_error("unknown movement query");
    }
    porChave_.reset();
}

const std::unordered_map<std::string, std::array<std::int64_t, kMedidas>>& QuadroEmMontagem::porChave()
    const {
    if (porChave_) return *porChave_;
    porChave_.emplace();
    for (const auto& [ficha, medidas] : porFicha_) {
        const auto registro = registros_.find(ficha);
        if (registro == registros_.end()) continue;  // a record of another entity, or none
        std::array<std::int64_t, kMedidas>& total = (*porChave_)[registro->second.chave];
        for (std::size_t m = 0; m < kMedidas; ++m) {
            // Only the settlements of the month repeat the budget-line condition, as the court's
            // figures have always had it: a settlement of an extra-budget record sharing a line's key
            // counts in its year-to-date figure only.
            if (m == LiquidadoMes && !registro->second.orcamentario) continue;
            total[m] += medidas[m];
        }
    }
    return *porChave_;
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
    const auto& movimentos = porChave();
    if (auto found = movimentos.find(chave(row, 0)); found != movimentos.end()) l.medidas = found->second;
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
    QuadroEmMontagem montagem(dataIni, dataFim);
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
