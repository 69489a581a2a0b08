// SPDX-License-Identifier: Proprietary
#include "folha/ComparaFolha.h"

#include <numeric>
#include <stdexcept>
#include <system_error>

#include "folha/LinhaFolha.h"
#include "funcoes/Decimal.h"
#include "funcoes/Funcoes.h"
#include "platform/Platform.h"

namespace simce::folha {

namespace fs = std::filesystem;

namespace {

// The query sums VADEM per settlement date and commitment, grouped by category, organ, company,
// commitment date and number and the whole payroll mark. TIPO is the first two characters of
// TCMCE_TIPOFOLHA, or "00" when it is null, which is the same expression the join to TCMCE_FOLHA
// compares. Only positive values between DTINI and DTFIM (both inclusive) are kept, from
// distributions with EXTRA = 'N', in organs whose CODIGO_MUN_ORG equals MUNICIPIO. Two marks that
// share their first two characters give separate rows with the same TIPO.
constexpr std::string_view kLiquidacoes = R"sql(SELECT
  D.CATEC, Z.CODIGO_ORG, Z.EMPRESA, D.DATAE,
  D.NEMPG, A.DATAE AS DTLIQ,
  EXTRACT(YEAR FROM A.DATAE) AS ANO,
  EXTRACT(MONTH FROM A.DATAE) AS MES,
  '000' AS "NUMSUB",
  CAST(COALESCE(SUBSTRING(D.TCMCE_TIPOFOLHA FROM 1 FOR 2),'00') AS VARCHAR(2)) AS "TIPO",
  SUM(A.VADEM) AS VADEM
FROM VIEWLIQ A
  INNER JOIN DESPES D          ON D.PKEMP      = A.PKEMP
  INNER JOIN DESDIS B          ON B.FICHA      = D.FICHA
  INNER JOIN TABEMPRESA Z      ON Z.EMPRESA    = B.EMPRESA
  INNER JOIN ORGAO_PRESTACAO O ON O.CODIGO_ORG = Z.CODIGO_ORG
  INNER JOIN DESFOR C          ON C.CODIF      = D.CODIF
  INNER JOIN TCMCE_FOLHA F     ON F.CATEC      = D.CATEC AND F.TIPO = CAST(COALESCE(SUBSTRING(D.TCMCE_TIPOFOLHA FROM 1 FOR 2),'00') AS VARCHAR(2))
WHERE
  (A.DATAE >= CAST(:DTINI AS DATE) AND A.DATAE <= CAST(:DTFIM AS DATE))
  AND (B.EXTRA = 'N')
  AND (A.VADEM > 0)
  AND (O.CODIGO_MUN_ORG = CAST(:MUNICIPIO AS BIGINT))
GROUP BY D.CATEC, Z.CODIGO_ORG, Z.EMPRESA, D.DATAE, D.NEMPG, A.DATAE, D.TCMCE_TIPOFOLHA)sql";

// A payroll file is a few hundred lines; anything near this size is not one.
constexpr std::uintmax_t kMaxBytesDaCopia = 512u * 1024u * 1024u;

// Every configured row, ordered by category and then type, so that PorQueNenhumaLiquidacao lists
// them in a stable order.
constexpr std::string_view kPadroes =
    R"sql(SELECT CATEC, TIPO, TIPO_FOLHA FROM TCMCE_FOLHA ORDER BY CATEC, TIPO)sql";

// Removes every double quote anywhere in the item, not only at its ends, and then passes the rest
// through Trim. For example, "A"B" becomes AB.
std::string semAspas(std::string_view item) {
    std::string out;
    for (char c : item)
        if (c != '"') out += c;
    return Trim(out);
}

}  // namespace

// January starts on its second day and every other month on its first: (2026, 1) gives Date{2026,
// 1, 2} and (2026, 3) gives Date{2026, 3, 1}.
Date PrimeiroDiaDaComparacao(int ano, int mes) {
    return Date{ano, mes, mes == 1 ? 2 : 1};
}

Date UltimoDiaDaComparacao(int ano, int mes) {
    // UltimoDiaMes takes the month first and the year second, the reverse of this function's own
    // parameters.
    return Date{ano, mes, UltimoDiaMes(mes, ano)};
}

std::vector<LiquidacaoFolha> LiquidacoesDaFolha(db::Database& database, int ano, int mes,
                                                std::string_view municipio) {
    // The code is trimmed and must be 1 to 9 digits before std::stoll, so the conversion cannot
    // throw or overflow. For example, " 123 " is bound as 123 and "12a" throws.
    const std::string codigo = Trim(municipio);
    if (codigo.empty() || codigo.size() > 9 || codigo.find_first_not_of("0123456789") != std::string::npos)
        throw std::invalid_argument("código do município inválido");
    // Only the month is validated here. The year goes straight into the dates.
    if (mes < 1 || mes > 12) throw std::invalid_argument("mês inválido");
    // The transaction lives until the function returns, which keeps the cursor opened on it usable
    // while the rows are read.
    db::Transaction transaction(database, true);
    db::Statement statement(database, kLiquidacoes);
    statement.bind("DTINI", PrimeiroDiaDaComparacao(ano, mes));
    statement.bind("DTFIM", UltimoDiaDaComparacao(ano, mes));
    // Bound as a 64-bit integer to match CAST(:MUNICIPIO AS BIGINT) in the query.
    statement.bind("MUNICIPIO", static_cast<std::int64_t>(std::stoll(codigo)));
    db::Cursor cursor = statement.open(transaction);
    std::vector<LiquidacaoFolha> out;
    while (cursor.next()) {
        const db::Row& row = cursor.row();
        // ano and mes come from EXTRACT on the settlement date (A.DATAE), not on the commitment
        // date. VADEM is turned into cents by Centavos.
        out.push_back({.catec = row.text("CATEC"),
                       .tipo = row.text("TIPO"),
                       .orgao = row.text("CODIGO_ORG"),
                       .empresa = row.integer("EMPRESA"),
                       .data = row.date("DATAE"),
                       .empenho = row.integer("NEMPG"),
                       .parcela = row.text("NUMSUB"),
                       .dataLiquidacao = row.date("DTLIQ"),
                       .ano = static_cast<int>(row.integer("ANO")),
                       .mes = static_cast<int>(row.integer("MES")),
                       .centavos = Centavos(row.decimal("VADEM"))});
    }
    return out;
}

std::vector<PadraoDaFolha> PadroesDaFolha(db::Database& database) {
    db::Transaction transaction(database, true);
    db::Statement statement(database, kPadroes);
    db::Cursor cursor = statement.open(transaction);
    std::vector<PadraoDaFolha> out;
    while (cursor.next()) {
        const db::Row& row = cursor.row();
        // Each configured row becomes one PadraoDaFolha, in the query's order.
        out.push_back({row.text("CATEC"), row.text("TIPO"), row.text("TIPO_FOLHA")});
    }
    return out;
}

std::string PorQueNenhumaLiquidacao(const std::vector<PadraoDaFolha>& padroes, int ano, int mes,
                                    std::string_view municipio) {
    // The period is built with the same two functions the query binds, so the dates shown match
    // the ones searched.
    std::string texto = "Nenhuma liquidação de folha de " + PrimeiroDiaDaComparacao(ano, mes).toDisplay() +
                        " a " + UltimoDiaDaComparacao(ano, mes).toDisplay() + " nos órgãos do município " +
                        Trim(municipio) + ". ";
    // With no configured rows, the inner join to TCMCE_FOLHA can match nothing, and the message
    // stops at that reason.
    if (padroes.empty())
        return texto +
               "Não há categorias configuradas em \"Relacionamento das Tabelas\" > \"Configuração dos Tipos "
               "de Folha de Pagamento para LIQUIDAÇÃO\": a pesquisa não tem o que procurar.";
    texto +=
        "A pesquisa lista as liquidações cujo empenho tem a categoria econômica igual a uma categoria "
        "configurada e, no tipo de folha do empenho, o tipo dela. Procurou: ";
    // At most 20 patterns are written out and the rest are only counted. With 25 patterns, the
    // text lists 20 and ends in "; e mais 5".
    constexpr std::size_t kMostrados = 20;
    bool curinga = false;
    for (std::size_t i = 0; i < padroes.size(); ++i) {
        // The wildcard test runs before the continue, so a "_" in a pattern past the twentieth
        // still adds the warning.
        curinga |= padroes[i].catec.find('_') != std::string::npos;
        if (i >= kMostrados) continue;
        if (i > 0) texto += "; ";
        texto += padroes[i].catec + " tipo " + padroes[i].tipo;
    }
    if (padroes.size() > kMostrados) texto += "; e mais " + std::to_string(padroes.size() - kMostrados);
    texto += ".";
    // The query joins on F.CATEC = D.CATEC by equality, so "_" matches only itself.
    if (curinga)
        texto +=
            " Uma categoria com \"_\" é comparada como está escrita, sem curinga: só uma categoria "
            "completa (9.9.99.99.99) seleciona empenhos nesta pesquisa.";
    return texto;
}

ArquivoDaFolha LeArquivoDaFolha(std::string_view bytes) {
    // Items 1 to 10 are all the list shows.
    constexpr std::size_t kItensUsados = 10;
    // Lines are read as views into `bytes`, so `bytes` must outlive the loop. Only the strings
    // built from them end up in `out`.
    ArquivoDaFolha out;
    LinhasDoArquivo linhas(bytes);
    std::string_view bruta;
    long numero = 0;
    std::vector<std::string> itens;
    while (linhas.proxima(bruta, numero)) {
        // Blank lines are neither parsed nor listed as refused.
        if (LinhaEmBranco(bruta)) continue;
        itens.clear();
        // Splitting stops at ten items. Text after the tenth comma is never split or converted,
        // and the tenth item runs up to that comma.
        for (std::size_t at = 0; itens.size() < kItensUsados;) {
            const std::size_t virgula = bruta.find(',', at);
            // Each item is converted from Windows-1252 before its quotes are removed. When no
            // comma remains, substr takes the rest of the line.
            itens.push_back(semAspas(FromWindows1252(bruta.substr(
                at, virgula == std::string_view::npos ? std::string_view::npos : virgula - at))));
            if (virgula == std::string_view::npos) break;
            at = virgula + 1;
        }
        // For example, "958,1,2" yields 3 items and is listed as refused with the count 3.
        if (itens.size() < kItensUsados) {
            out.recusadas.push_back(
                {numero, "a linha tem " + std::to_string(itens.size()) +
                             " itens; a folha de pagamento (958) precisa de ao menos 10"});
            continue;
        }
        FolhaDoArquivo folha;
        // Items 3 and 9 (indices 2 and 8) are read but not kept.
        folha.arquivo = itens[0];
        folha.municipio = itens[1];
        folha.orgao = itens[3];
        folha.unidade = itens[4];
        folha.tipo = itens[6];
        const std::string& competencia = itens[5];
        // A six-digit competence such as "202601" becomes "01/2026". Any other shape is kept as
        // read.
        if (competencia.size() == 6 && SoNumeros(competencia) == competencia)
            folha.referencia = competencia.substr(4, 2) + "/" + competencia.substr(0, 4);
        else
            folha.referencia = competencia;
        const std::string& emissao = itens[7];
        // An empty emission date leaves folha.data at its default and the line is still accepted.
        if (!emissao.empty()) {
            std::optional<Date> data;
            // "20260115" is rearranged to "15/01/2026" for Date::parse. The wrong length, a
            // non-digit or a date Date::parse refuses all leave `data` empty, and the line is
            // refused.
            if (emissao.size() == 8 && SoNumeros(emissao) == emissao)
                data = Date::parse(emissao.substr(6, 2) + "/" + emissao.substr(4, 2) + "/" +
                                   emissao.substr(0, 4));
            if (!data) {
                out.recusadas.push_back(
                    {numero, "a data de emissão (item 8) \"" + emissao + "\" não é uma data"});
                continue;
            }
            folha.data = *data;
        }
        // An empty total leaves centavos at 0 and the line is accepted.
        if (!itens[9].empty()) {
            const std::optional<Decimal> valor = Decimal::parse(itens[9]);
            if (!valor) {
                out.recusadas.push_back(
                    {numero, "o total de proventos (item 10) \"" + itens[9] + "\" não é um valor"});
                continue;
            }
            folha.centavos = Centavos(*valor);
        }
        // A line reaches the list only after the item count, date and amount checks have all
        // passed.
        out.folhas.push_back(std::move(folha));
    }
    return out;
}

std::int64_t TotalCentavos(const std::vector<LiquidacaoFolha>& liquidacoes) {
    // Sums in int64 starting from 0, so an empty list totals 0.
    return std::accumulate(liquidacoes.begin(), liquidacoes.end(), std::int64_t{0},
                           [](std::int64_t soma, const LiquidacaoFolha& l) { return soma + l.centavos; });
}

std::int64_t TotalCentavos(const std::vector<FolhaDoArquivo>& folhas) {
    return std::accumulate(folhas.begin(), folhas.end(), std::int64_t{0},
                           [](std::int64_t soma, const FolhaDoArquivo& f) { return soma + f.centavos; });
}

Conferencia ConfereTotais(const std::vector<LiquidacaoFolha>& liquidacoes,
                          const std::vector<FolhaDoArquivo>& folhas) {
    // Either list being empty gives Indefinida, so an empty file against an empty list is not
    // reported as matching, even though 0 equals 0.
    if (liquidacoes.empty() || folhas.empty()) return Conferencia::Indefinida;
    return TotalCentavos(liquidacoes) == TotalCentavos(folhas) ? Conferencia::Conferem
                                                               : Conferencia::NaoConferem;
}

fs::path DestinoDaCopia(const fs::path& pastaSaida, int mes, const fs::path& origem) {
    // For example, pastaSaida "saida", mes 3 and origem ".../FP202603.CPF" give
    // "saida/03/FP202603.CPF".
    return pastaSaida / PreencheZeros(std::to_string(mes), 2) / origem.filename();
}

ResultadoCopia CopiaArquivo(const fs::path& origem, const fs::path& destino) {
    // The whole source is read into memory, capped at kMaxBytesDaCopia, before the destination is
    // touched. A failed read therefore changes nothing at the destination.
    const platform::FileRead leitura = platform::readRegularFile(origem, kMaxBytesDaCopia);
    // A missing source gets the fixed message kOrigemNaoEncontrada. Any other read problem is
    // reported with its reason.
    if (leitura.problem == platform::ReadProblem::Missing) return {false, std::string(kOrigemNaoEncontrada)};
    if (!leitura.ok()) return {false, "Não foi possível ler o arquivo de origem: " + leitura.reason};
    std::error_code ec;
    const fs::path pasta = destino.parent_path();
    // If is_directory fails, it reports false, and creation is attempted. create_directory makes
    // only the last level, so a missing grandparent ends the copy with the error's message.
    if (!pasta.empty() && !fs::is_directory(pasta, ec)) {
        fs::create_directory(pasta, ec);
        if (ec)
            return {false,
                    "Não foi possível criar a pasta " + platform::pathToUtf8(pasta) + ": " + ec.message()};
    }
    // A link at the destination is replaced by the copy; the copy takes nothing of what it pointed to.
    const bool link = fs::is_symlink(destino, ec);
    // When the destination is a link, the new file gets owner-only permissions instead of anything
    // taken from the link's target. Otherwise the existing file's permissions are kept.
    const platform::FileOutcome gravado = platform::writeFileAtomically(
        destino, leitura.bytes,
        link ? platform::NewFilePermissions::OwnerOnly : platform::NewFilePermissions::KeepExisting);
    // The message promises that an earlier copy is unchanged, which holds because
    // writeFileAtomically replaces the destination only with a whole file.
    if (!gravado)
        return {false, "Não foi possível copiar o arquivo: " + gravado.error +
                           ". Uma cópia anterior que havia no destino ficou como estava."};
    return {true, std::string(kArquivoCopiado)};
}

}  // namespace simce::folha
