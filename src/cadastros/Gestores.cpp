// SPDX-License-Identifier: Proprietary
#include "cadastros/Gestores.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "funcoes/Funcoes.h"

namespace simce::cadastros {

// Code and label pairs. The codes match the one-character INGRESSO field of kCampos.
const std::array<Opcao, 11> kFormasDeIngresso = {{
    {"C", "Nomeação de Cargo Efetivo"},
    {"M", "Admissão em Emprego Público"},
    {"N", "Nomeação de Cargo Comissionado"},
    {"T", "Contratação por Tempo Determinado"},
    {"R", "Regime Especial"},
    {"D", "Contratação por Temporária (autônomos)"},
    {"G", "Estágio ou Bolsa"},
    {"E", "Eleição"},
    {"P", "Beneficiário de pensão"},
    {"V", "Convênio"},
    {"S", "Cargo Político Administrativo"},
}};

const std::array<Opcao, 15> kVinculos = {{
    {"J", "Cargo Efetivo"},
    {"M", "Emprego Público"},
    {"E", "Cargo Comissionado"},
    {"L", "Cargo Eletivo"},
    {"F", "Estagiário ou Bolsista"},
    {"H", "Prestador de Serviço (contratos)"},
    {"I", "Regime Especial"},
    {"P", "Pensionista"},
    {"V", "Conveniado"},
    {"S", "Político Administrativo"},
    {"A", "Cargo Efetivo – Ativ. Adicional"},
    {"B", "Emprego Público – Ativ. Adicional"},
    {"C", "Prestação de Serviço (contratos) – Ativ. Adicional"},
    {"D", "Regime Especial – Ativ. Adicional"},
    {"", ""},
}};

const std::array<Opcao, 27> kTiposDeCargo = {{
    {"00", "00 - Prefeito"},
    {"01", "01 - Vice-Prefeito"},
    {"02", "02 - Presidente da Câmara"},
    {"03", "03 - Secretário"},
    {"04", "04 - Coordenador ou Gerente de Fundo"},
    {"05", "05 - Superintendente de Órgão"},
    {"06", "06 - Presidente de Órgão"},
    {"10", "10 - Procurador Municipal"},
    {"11", "11 - Diretor Geral de Órgão"},
    {"20", "20 - Subsecretário"},
    {"30", "30 - Coordenador"},
    {"31", "31 - Diretor"},
    {"32", "32 - Diretor de Departamento"},
    {"33", "33 - Diretor de Divisão"},
    {"40", "40 - Gerente de Célula"},
    {"41", "41 - Diretor de Núcleo"},
    {"42", "42 - Diretor de Centro"},
    {"50", "50 - Diretor de Função"},
    {"51", "51 - Diretor de Programa"},
    {"52", "52 - Diretor de Sub-programa"},
    {"53", "53 - Gerente de Projeto"},
    {"54", "54 - Coordenador de Atividade"},
    {"55", "55 - Diretor de Subfunção"},
    {"56", "56 - Agente Público"},
    {"57", "57 - Pensionista"},
    {"58", "58 - Vereador"},
    {"90", "90 - Outros Cargos"},
}};

const std::array<Opcao, 3> kPapeisDoGestor = {{
    {"1", "ORDENADOR DE DESPESA"},
    {"2", "RESPONSÁVEL PATRIMONIO"},
    {"3", "RESPONSÁVEL LICITAÇÃO"},
}};

namespace {

// The position of each field matters: unidadeComDotacao takes CODLO's width from kCampos[1].
// UNIDADE is filled by the LEFT JOIN of kConsultaRegistro, not from a column of TCMCE_GEST.
constexpr std::array<Campo, 13> kCampos = {{
    {"CODIGO", "Código", TipoCampo::Inteiro, 0, true},
    {"CODLO", "Unidade Gestora", TipoCampo::Texto, 8},
    {"CPF", "CPF do Gestor", TipoCampo::Texto, 18},
    {"NOME", "Nome do Gestor", TipoCampo::Texto, 40},
    {"INGRESSO", "Forma de Ingresso", TipoCampo::Texto, 1},
    {"VINCULO", "Vinculo com o Orgão Público", TipoCampo::Texto, 1},
    {"NOMEACAO", "Nomeação ou Posse", TipoCampo::Texto, 10},
    {"NUMEXP", "Número do Expediente", TipoCampo::Texto, 10},
    {"DT_INICIO", "Data Início", TipoCampo::Data},
    {"DT_FIM", "Data Fim", TipoCampo::Data},
    {"CARGO", "Tipo de Cargo", TipoCampo::Texto, 2},
    {"TIPO", "Vincular ao Cargo", TipoCampo::Texto, 1},
    {"UNIDADE", "Unidade", TipoCampo::Texto, 60, false, false},
}};

constexpr std::string_view kConsultaRegistro = R"sql(SELECT G.*, T.NOME AS UNIDADE
FROM TCMCE_GEST G
LEFT JOIN TABUNIDADE T ON T.CODLO = G.CODLO
WHERE G.CODIGO = ?)sql";

constexpr std::string_view kConsultaLista =
    R"sql(SELECT G.CODIGO, G.NOME, G.DT_INICIO, G.DT_FIM, G.TIPO, G.CODLO
FROM TCMCE_GEST G)sql";

constexpr std::array<Coluna, 6> kColunas = {{
    {"CODIGO", "G.CODIGO"},
    {"NOME", "G.NOME"},
    {"DT_INICIO", "G.DT_INICIO"},
    {"DT_FIM", "G.DT_FIM"},
    {"TIPO", "G.TIPO"},
    {"CODLO", "G.CODLO"},
}};

constexpr std::string_view kUnidadeComDotacao =
    R"sql(SELECT DISTINCT U.PODER, U.ORGAO, U.UNIDADE, U.NOME, U.CODLO
FROM TABUNIDADE U
INNER JOIN DESDIS D ON D.PODER = U.PODER AND D.ORGAO = U.ORGAO AND D.UNIDADE = U.UNIDADE
WHERE D.EXTRA = 'N' AND U.CODLO = ?)sql";

// Every unit with the court codes of its organ and budget unit; the import matches the file's codes
// against them as numbers, so that "01" in the file finds "1" in the table, and no code of the file
// ever reaches SQL.
constexpr std::string_view kUnidadesPorCodigoTce =
    R"sql(SELECT U.CODLO, U.CODTCE AS UG, P.CODTCE AS PODERTCE, O.CODTCE AS ORGAOTCE
FROM TABUNIDADE U
INNER JOIN TABORGAO O ON O.PODER = U.PODER AND O.ORGAO = U.ORGAO
INNER JOIN TABPODER P ON P.PODER = U.PODER
ORDER BY U.PODER, U.ORGAO, U.UNIDADE)sql";

// A line with fewer parts is refused; parts beyond these sixteen are accepted and ignored.
constexpr std::size_t kPartesDaLinha = 16;

// Splits on commas outside double quotes and drops the quotes themselves, then trims each part:
// `a,"b,c", d` gives "a", "b,c" and "d". An empty input gives one empty part.
std::vector<std::string> partesDaLinha(std::string_view linha) {
    std::vector<std::string> partes(1);
    bool aspas = false;
    for (char c : linha) {
        if (c == '"')
            aspas = !aspas;
        else if (c == ',' && !aspas)
            partes.emplace_back();
        else
            partes.back() += c;
    }
    for (std::string& p : partes)
        p = Trim(p);
    return partes;
}

std::optional<std::int64_t> numero(const std::string& texto) {
    // Digits only, one to nine of them, so the value always fits and stoll cannot throw. "01"
    // gives 1, while "-1", "1.0" and "" give nothing.
    if (texto.empty() || texto.size() > 9) return std::nullopt;
    for (char c : texto)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoll(texto);
}

// The date of a field of eight characters (year, month, day), "" for another length; nothing when
// eight characters are no date.
std::optional<std::string> dataDoArquivo(const std::string& texto) {
    // A blank field passes as an empty date. Eight characters must all be digits and form a valid
    // year, month and day (YYYYMMDD); month 13 or eight letters give nothing.
    if (Comprimento(texto) != 8) return std::string();
    if (!numero(texto)) return std::nullopt;
    const Date d{std::stoi(texto.substr(0, 4)), std::stoi(texto.substr(4, 2)), std::stoi(texto.substr(6, 2))};
    if (!d.isValid()) return std::nullopt;
    return d.toDisplay();
}

using Identidade = std::tuple<std::string, std::string, std::string, std::string>;

Identidade identidade(const std::string& cpf, const std::string& codlo, const std::string& tipo,
                      const std::string& inicio) {
    // CPF reduced to its digits and the other parts trimmed, so a file and the table that write
    // the same manager differently still compare equal.
    return {SoNumeros(cpf), Trim(codlo), Trim(tipo), Trim(inicio)};
}

}  // namespace

ArquivoDeGestores LeArquivoDeGestores(std::string_view bytes) {
    // The bytes are converted from Windows-1252 before splitting. Line numbers count every line,
    // blank ones too, so messages point at the file's real lines.
    const std::string texto = FromWindows1252(bytes);
    ArquivoDeGestores out;
    int numeroDaLinha = 0;
    std::size_t inicio = 0;
    // `<=` lets the last line be read even without a final newline. A file ending in a newline
    // adds one empty line, which is skipped.
    while (inicio <= texto.size()) {
        std::size_t fim = texto.find('\n', inicio);
        if (fim == std::string::npos) fim = texto.size();
        std::string linha = texto.substr(inicio, fim - inicio);
        inicio = fim + 1;
        ++numeroDaLinha;
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        if (Trim(linha).empty()) continue;
        const std::vector<std::string> p = partesDaLinha(linha);
        if (p.size() < kPartesDaLinha) {
            out.erros.push_back({numeroDaLinha, "a linha tem " + std::to_string(p.size()) +
                                                    " campos, e o registro de gestores tem " +
                                                    std::to_string(kPartesDaLinha)});
            continue;
        }
        GestorDoArquivo g;
        g.linha = numeroDaLinha;
        std::string motivo;
        // Fields 4 to 6 (p[3] to p[5]) hold the three codes. A blank one stays empty, and the
        // message counts fields from 1, hence 4 + i.
        std::optional<std::int64_t>* codigos[3] = {&g.ug, &g.orgao, &g.unidade};
        for (int i = 0; i < 3 && motivo.empty(); ++i) {
            const std::string& parte = p[static_cast<std::size_t>(3 + i)];
            if (parte.empty()) continue;
            *codigos[i] = numero(parte);
            if (!*codigos[i])
                motivo = "o código \"" + parte + "\" do campo " + std::to_string(4 + i) + " não é um número";
        }
        // Both dates are parsed, but a bad code is reported before a bad date, and only one reason
        // per line is given.
        const std::optional<std::string> dataInicio = dataDoArquivo(p[10]);
        const std::optional<std::string> dataFim = dataDoArquivo(p[13]);
        if (motivo.empty() && !dataInicio)
            motivo = "a data de início \"" + p[10] + "\" não é uma data válida";
        if (motivo.empty() && !dataFim) motivo = "a data de fim \"" + p[13] + "\" não é uma data válida";
        if (!motivo.empty()) {
            out.erros.push_back({numeroDaLinha, motivo});
            continue;
        }
        // Parts are already trimmed by partesDaLinha. Field 12 (p[11]) is not read.
        g.cpf = p[6];
        g.ingresso = p[7];
        g.vinculo = p[8];
        g.expediente = p[9];
        g.inicio = *dataInicio;
        g.nome = p[12];
        g.fim = *dataFim;
        g.cargo = p[14];
        g.tipo = p[15];
        out.gestores.push_back(std::move(g));
    }
    return out;
}

Gestores::Gestores(db::Database& base) : Cadastro(base, descricaoDeGestores()) {}

const DescricaoDeCadastro& Gestores::descricaoDeGestores() {
    // A static description, so the reference Cadastro keeps stays valid for the program's life.
    // The list first opens sorted by the name column.
    static const DescricaoDeCadastro d{
        .tabela = {"TCMCE_GEST", kCampos},
        .consultaRegistro = kConsultaRegistro,
        .lista = {kConsultaLista, kColunas, "G.CODIGO", "G.NOME"},
        .ordemInicial = {ColunaNome, false},
    };
    return d;
}

std::optional<UnidadeGestora> Gestores::unidadeComDotacao(std::string_view codlo) const {
    // A text longer than the column is no unit's code (and the server would refuse to bind it).
    if (EstaVazio(codlo) || Comprimento(codlo) > kCampos[1].tamanho) return std::nullopt;
    const Linhas l = LeLinhas(base(), kUnidadeComDotacao, {std::string(codlo)});
    if (l.empty()) return std::nullopt;
    // Only the first row is used. The same code joined to several organs gives the same CODLO and
    // name.
    return UnidadeGestora{l.valor(0, "CODLO"), l.valor(0, "NOME")};
}

std::vector<std::string> Gestores::verifica(const Registro& registro) const {
    std::vector<std::string> erros = Cadastro::verifica(registro);
    const std::string codlo = registro.texto("CODLO");
    // The unit is checked only when CODLO is filled and was changed, so a record saved before
    // keeps saving while its unit is untouched.
    if (!EstaVazio(codlo) && registro.alterado(static_cast<std::size_t>(registro.indice("CODLO"))) &&
        !unidadeComDotacao(codlo))
        erros.emplace_back(kCodigoNaoLocalizado);
    return erros;
}

void Gestores::antesDeGravar(db::Transaction& transacao, Registro& registro) {
    // Only a new record is numbered. Reading MAX in the save's own transaction makes 41 give 42;
    // COALESCE makes an empty table give 1.
    if (!registro.novo()) return;
    db::Statement ultimo(base(), R"sql(SELECT COALESCE(MAX(CODIGO), 0) FROM TCMCE_GEST)sql");
    db::Cursor c = ultimo.open(transacao);
    c.next();
    registro.define("CODIGO", std::to_string(c.row().integer(0) + 1));
}

ResultadoDaImportacao Gestores::importa(std::string_view bytes) {
    ArquivoDeGestores arquivo = LeArquivoDeGestores(bytes);
    ResultadoDaImportacao resultado;
    resultado.erros = std::move(arquivo.erros);

    // The unit's code keyed by its three court codes as numbers. Rows with a code that is not a
    // number are left out. On a repeated triple, emplace keeps the first row in the query's order.
    std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, std::string> unidades;
    {
        const Linhas l = LeLinhas(base(), kUnidadesPorCodigoTce);
        for (std::size_t i = 0; i < l.size(); ++i) {
            const auto ug = numero(l.valor(i, "UG")), poder = numero(l.valor(i, "PODERTCE")),
                       orgao = numero(l.valor(i, "ORGAOTCE"));
            if (ug && poder && orgao)
                unidades.emplace(std::make_tuple(*ug, *poder, *orgao), l.valor(i, "CODLO"));
        }
    }

    // One transaction holds the read of existing managers and every insert, so they commit
    // together or not at all.
    db::Transaction transacao(base());
    std::set<Identidade> conhecidos;
    // The highest existing CODIGO. New managers are numbered after it, from 1 when the table is
    // empty.
    std::int64_t ultimo = 0;
    {
        db::Statement existentes(base(),
                                 R"sql(SELECT CODIGO, CPF, CODLO, TIPO, DT_INICIO FROM TCMCE_GEST)sql");
        db::Cursor c = existentes.open(transacao);
        while (c.next()) {
            // Existing rows fill the identities, so a line matching a stored manager counts as
            // repeated instead of being inserted.
            ultimo = std::max(ultimo, c.row().integer(0));
            conhecidos.insert(identidade(c.row().text(1), c.row().text(2), c.row().text(3), c.row().text(4)));
        }
    }
    for (const GestorDoArquivo& g : arquivo.gestores) {
        // A manager without a unit is no manager the run can write, and one stored so would come back
        // as a new manager at every import of the same file: the line is refused and named.
        std::string codlo;
        if (g.ug && g.orgao && g.unidade)
            if (auto u = unidades.find({*g.ug, *g.orgao, *g.unidade}); u != unidades.end()) codlo = u->second;
        if (codlo.empty()) {
            // A blank code appears as "vazio" in the message.
            auto codigo = [](const std::optional<std::int64_t>& n) {
                return n ? std::to_string(*n) : std::string("vazio");
            };
            resultado.erros.push_back(
                {g.linha,
                 "nenhuma unidade do cadastro tem os códigos do TCE " + codigo(g.ug) + ", " +
                     codigo(g.orgao) + " e " + codigo(g.unidade) +
                     " (campos 4, 5 e 6: unidade gestora, poder e órgão); o gestor não foi importado"});
            continue;
        }
        Registro r(descricaoDeGestores().tabela.campos);
        r.define("CODLO", codlo);
        r.define("CPF", g.cpf);
        r.define("INGRESSO", g.ingresso);
        r.define("VINCULO", g.vinculo);
        r.define("NOMEACAO", g.expediente);
        r.define("NUMEXP", g.expediente);
        r.define("DT_INICIO", g.inicio);
        r.define("DT_FIM", g.fim);
        r.define("NOME", g.nome);
        r.define("CARGO", g.cargo);
        r.define("TIPO", g.tipo);
        // Checked by field kind without column widths. Only the first fault of a line is reported.
        if (std::vector<std::string> erros = VerificaCampos(r); !erros.empty()) {
            resultado.erros.push_back({g.linha, erros.front()});
            continue;
        }
        // insert both tests and records the identity, so a second identical line in the same file
        // is also counted as repeated.
        if (!conhecidos.insert(identidade(g.cpf, codlo, g.tipo, g.inicio)).second) {
            ++resultado.repetidos;
            continue;
        }
        // A code is given only after every check passes, so refused lines use up no numbers.
        r.define("CODIGO", std::to_string(++ultimo));
        Insere(transacao, descricaoDeGestores().tabela, r);
        ++resultado.importados;
    }
    transacao.commit();
    // Parse errors and import errors end up in line order. The order between two messages for the
    // same line is not fixed, since std::sort is not stable.
    std::sort(resultado.erros.begin(), resultado.erros.end(),
              [](const ErroDeLinha& a, const ErroDeLinha& b) { return a.linha < b.linha; });
    return resultado;
}

}  // namespace simce::cadastros
