// SPDX-License-Identifier: Proprietary
#include "folha/ImportaFolha.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "folha/LinhaFolha.h"
#include "funcoes/Funcoes.h"
#include "platform/Platform.h"

namespace simce::folha {

namespace {

// A month's file of the largest municipalities is a few dozen megabytes.
constexpr std::uintmax_t kMaxBytes = 512u * 1024u * 1024u;
// Rows between two progress reports.
constexpr long kPasso = 500;

bool soDigitos(std::string_view text) {
    return !text.empty() && text.size() <= 9 &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string entreAspas(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The widths of the table's text columns, in file order, from the database's own description.
// A column the table lacks is an error of the database's structure.
std::vector<int> largurasDaTabela(db::Database& database, const ArquivoFolha& arquivo) {
    db::Transaction transaction(database, true);
    db::Statement statement(database,
                            R"sql(SELECT TRIM(RF.RDB$FIELD_NAME) AS COLUNA, F.RDB$CHARACTER_LENGTH AS LARGURA
FROM RDB$RELATION_FIELDS RF
JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
WHERE RF.RDB$RELATION_NAME = ?)sql");
    statement.bind(0, std::string(arquivo.tabela));
    db::Cursor cursor = statement.open(transaction);
    std::map<std::string, int, std::less<>> porNome;
    while (cursor.next()) {
        const db::Row& row = cursor.row();
        porNome[row.text("COLUNA")] = row.isNull("LARGURA") ? 0 : static_cast<int>(row.integer("LARGURA"));
    }
    std::vector<int> larguras;
    for (std::string_view coluna : arquivo.colunas) {
        auto it = porNome.find(coluna);
        if (it == porNome.end())
            throw std::runtime_error("a tabela " + std::string(arquivo.tabela) + " não tem a coluna " +
                                     std::string(coluna) + " (estrutura da base de dados)");
        larguras.push_back(it->second);
    }
    return larguras;
}

// The INSERT of a table, from its column list.
std::string insercao(const ArquivoFolha& arquivo) {
    std::string sql = "INSERT INTO " + std::string(arquivo.tabela) + " (";
    std::string marcas;
    for (std::size_t i = 0; i < arquivo.colunas.size(); ++i) {
        if (i > 0) {
            sql += ", ";
            marcas += ", ";
        }
        sql += arquivo.colunas[i];
        marcas += "?";
    }
    return sql + ") VALUES (" + marcas + ")";
}

std::string exclusao(const ArquivoFolha& arquivo) {
    return "DELETE FROM " + std::string(arquivo.tabela) +
           " WHERE DTREFEDOCU = CAST(? AS BIGINT) AND CDTCMCE = CAST(? AS BIGINT)";
}

std::string consultaDoMes(const ArquivoFolha& arquivo) {
    return "SELECT FIRST 1 1 FROM " + std::string(arquivo.tabela) +
           " WHERE DTREFEDOCU = CAST(? AS BIGINT) AND CDTCMCE = CAST(? AS BIGINT)";
}

void rejeita(ArquivoLido& lido, long linha, std::string motivo) {
    ++lido.totalRejeicoes;
    if (lido.rejeicoes.size() < kMaxRejeicoesListadas) lido.rejeicoes.push_back({linha, std::move(motivo)});
}

// The reason a line cannot be stored, or nothing.
std::optional<std::string> problemaDaLinha(const std::vector<std::string>& valores,
                                           const ArquivoFolha& arquivo, const std::string& referencia,
                                           std::span<const int> larguras) {
    if (valores[0] != std::to_string(arquivo.codigo))
        return "o tipo do registro (item 1) é " + entreAspas(valores[0]) + ", não " +
               entreAspas(std::to_string(arquivo.codigo));
    if (!soDigitos(valores[1]))
        return "o código do município (item 2) " + entreAspas(valores[1]) + " não é um número";
    const int mesItem = arquivo.indiceDe("DTREFEDOCU");
    if (valores[static_cast<std::size_t>(mesItem)] != referencia)
        return "o mês de referência (item " + std::to_string(mesItem + 1) + ") é " +
               entreAspas(valores[static_cast<std::size_t>(mesItem)]) + ", não " + referencia;
    for (std::size_t i = 0; i < valores.size() && i < larguras.size(); ++i) {
        const int largura = larguras[i];
        if (largura > 0 && Comprimento(valores[i]) > largura)
            return "o item " + std::to_string(i + 1) + " (" + std::string(arquivo.colunas[i]) + ") tem " +
                   std::to_string(Comprimento(valores[i])) + " caracteres; a coluna aceita " +
                   std::to_string(largura);
    }
    return std::nullopt;
}

}  // namespace

int ResultadoImportacao::presentes() const {
    return static_cast<int>(std::count_if(arquivos.begin(), arquivos.end(), [](const ResultadoArquivo& r) {
        return r.situacao != Situacao::Ausente && r.situacao != Situacao::NaoProcessado;
    }));
}

bool ResultadoImportacao::sucesso() const {
    bool algum = false;
    for (const ResultadoArquivo& r : arquivos) {
        if (r.situacao == Situacao::Gravado) algum = true;
        if (r.situacao != Situacao::Gravado && r.situacao != Situacao::Ausente) return false;
    }
    return algum;
}

ArquivoLido LeArquivoFolha(std::string_view bytes, const ArquivoFolha& arquivo, int ano, int mes,
                           std::span<const int> larguras) {
    ArquivoLido lido;
    const std::string referencia =
        PreencheZeros(std::to_string(ano), 4) + PreencheZeros(std::to_string(mes), 2);
    const std::size_t colunas = arquivo.colunas.size();
    long numero = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t fim = bytes.find('\n', pos);
        if (fim == std::string_view::npos) fim = bytes.size();
        std::string_view bruta = bytes.substr(pos, fim - pos);
        pos = fim + 1;
        ++numero;
        if (!bruta.empty() && bruta.back() == '\r') bruta.remove_suffix(1);
        if (LinhaEmBranco(bruta)) continue;
        ++lido.linhasLidas;
        const ItensDaLinha itens = DivideLinha(FromWindows1252(bruta));
        if (!itens.ok()) {
            rejeita(lido, numero, itens.erro);
            continue;
        }
        if (itens.itens.size() < colunas) {
            rejeita(lido, numero,
                    "a linha tem " + std::to_string(itens.itens.size()) + " itens; o registro " +
                        std::to_string(arquivo.codigo) + " tem " + std::to_string(colunas));
            continue;
        }
        std::vector<std::string> valores;
        valores.reserve(colunas);
        for (std::size_t i = 0; i < colunas; ++i) {
            valores.push_back(static_cast<int>(i) == arquivo.colunaComoLida ? itens.itens[i]
                                                                            : LimpaItem(itens.itens[i]));
        }
        if (auto problema = problemaDaLinha(valores, arquivo, referencia, larguras)) {
            rejeita(lido, numero, *problema);
            continue;
        }
        lido.registros.push_back(std::move(valores));
        lido.linhas.push_back(numero);
    }
    return lido;
}

namespace {

class Importador {
  public:
    Importador(db::Database& database, const PedidoImportacao& pedido, ObservadorImportacao& observador)
        : database_(database),
          pedido_(pedido),
          observador_(observador),
          referencia_(static_cast<std::int64_t>(pedido.ano) * 100 + pedido.mes) {}

    ResultadoImportacao importa() {
        ResultadoImportacao resultado;
        const auto& arquivos = ArquivosFolha();
        for (std::size_t i = 0; i < arquivos.size(); ++i)
            resultado.arquivos[i].arquivo = &arquivos[i];
        for (std::size_t i = 0; i < arquivos.size(); ++i) {
            ResultadoArquivo& r = resultado.arquivos[i];
            observador_.arquivoIniciado(i, arquivos[i]);
            importaArquivo(i, r);
            observador_.arquivoConcluido(i, r);
            if (r.situacao == Situacao::Rejeitado || r.situacao == Situacao::ErroNaBase) break;
        }
        return resultado;
    }

  private:
    void importaArquivo(std::size_t indice, ResultadoArquivo& r) {
        const ArquivoFolha& arquivo = *r.arquivo;
        r.caminho = CaminhoDoArquivo(pedido_.pasta, arquivo, pedido_.ano, pedido_.mes);
        std::error_code ec;
        if (!std::filesystem::exists(r.caminho, ec)) {
            r.situacao = Situacao::Ausente;
            return;
        }
        const platform::FileRead leitura = platform::readRegularFile(r.caminho, kMaxBytes);
        if (!leitura.ok()) {
            r.situacao = Situacao::Rejeitado;
            r.erro = leitura.reason;
            return;
        }
        std::vector<int> larguras;
        try {
            larguras = largurasDaTabela(database_, arquivo);
        } catch (const std::exception& e) {
            r.situacao = Situacao::ErroNaBase;
            r.erro = e.what();
            return;
        }
        ArquivoLido lido = LeArquivoFolha(leitura.bytes, arquivo, pedido_.ano, pedido_.mes, larguras);
        r.linhasLidas = lido.linhasLidas;
        observador_.andamento(indice, r.linhasLidas);
        if (lido.totalRejeicoes > 0) {
            r.situacao = Situacao::Rejeitado;
            r.rejeicoes = std::move(lido.rejeicoes);
            r.totalRejeicoes = lido.totalRejeicoes;
            return;
        }

        std::set<std::int64_t> codigos;
        for (const auto& registro : lido.registros)
            codigos.insert(std::stoll(registro[1]));
        if (codigos.empty()) {
            const std::string municipio = Trim(pedido_.municipio);
            if (!soDigitos(municipio)) {
                r.situacao = Situacao::Rejeitado;
                r.erro =
                    "o arquivo está vazio e o código do município do módulo (UNIDADE, em TCMCEPARAM.ini) "
                    "não está informado: não se sabe de qual município substituir o mês";
                return;
            }
            codigos.insert(std::stoll(municipio));
        }
        for (std::int64_t codigo : codigos)
            r.municipios.push_back(PreencheZeros(std::to_string(codigo), 3));

        try {
            grava(indice, arquivo, lido, codigos, r);
        } catch (const db::DbError& e) {
            r.situacao = Situacao::ErroNaBase;
            r.registrosGravados = 0;
            r.registrosSubstituidos = 0;
            r.erro = e.what();
        }
    }

    void grava(std::size_t indice, const ArquivoFolha& arquivo, const ArquivoLido& lido,
               const std::set<std::int64_t>& codigos, ResultadoArquivo& r) {
        db::Transaction transaction(database_);
        if (!pedido_.substituir) {
            db::Statement consulta(database_, consultaDoMes(arquivo));
            for (std::int64_t codigo : codigos) {
                consulta.bind(0, referencia_);
                consulta.bind(1, codigo);
                if (consulta.open(transaction).next()) {
                    r.situacao = Situacao::JaImportado;
                    return;  // rolled back by the transaction's end
                }
            }
        }
        db::Statement apaga(database_, exclusao(arquivo));
        long substituidos = 0;
        for (std::int64_t codigo : codigos) {
            apaga.bind(0, referencia_);
            apaga.bind(1, codigo);
            substituidos += static_cast<long>(apaga.execute(transaction));
        }
        db::Statement insere(database_, insercao(arquivo));
        std::vector<Rejeicao> rejeicoes;
        long totalRejeicoes = 0;
        long gravados = 0;
        for (std::size_t k = 0; k < lido.registros.size(); ++k) {
            const auto& registro = lido.registros[k];
            for (std::size_t i = 0; i < registro.size(); ++i)
                insere.bind(static_cast<int>(i), registro[i]);
            try {
                insere.execute(transaction);
                ++gravados;
            } catch (const db::DbError& e) {
                // A failed statement leaves the transaction usable: the other lines are still
                // checked, so that the user sees every line the database refuses at once.
                ++totalRejeicoes;
                if (rejeicoes.size() < kMaxRejeicoesListadas)
                    rejeicoes.push_back(
                        {lido.linhas[k], std::string("a base de dados recusou a linha: ") + e.what()});
            }
            if ((k + 1) % kPasso == 0) observador_.andamento(indice, static_cast<long>(k + 1));
        }
        if (totalRejeicoes > 0) {
            transaction.rollback();
            r.situacao = Situacao::Rejeitado;
            r.rejeicoes = std::move(rejeicoes);
            r.totalRejeicoes = totalRejeicoes;
            return;
        }
        transaction.commit();
        r.situacao = Situacao::Gravado;
        r.registrosGravados = gravados;
        r.registrosSubstituidos = substituidos;
    }

    db::Database& database_;
    const PedidoImportacao& pedido_;
    ObservadorImportacao& observador_;
    std::int64_t referencia_;
};

}  // namespace

ResultadoImportacao ImportaFolha(db::Database& database, const PedidoImportacao& pedido,
                                 ObservadorImportacao& observador) {
    if (pedido.ano < 1000 || pedido.ano > 9999) throw std::invalid_argument("ano do exercício inválido");
    if (pedido.mes < 1 || pedido.mes > 12) throw std::invalid_argument("mês inválido");
    return Importador(database, pedido, observador).importa();
}

std::string DescreveResultado(const ResultadoArquivo& r) {
    const std::string nome = r.caminho.empty() ? std::string(r.arquivo ? r.arquivo->tabela : "")
                                               : platform::pathToUtf8(r.caminho.filename());
    switch (r.situacao) {
        case Situacao::NaoProcessado:
            return nome + ": não processado (a importação parou num arquivo anterior)";
        case Situacao::Ausente:
            return nome + ": arquivo não encontrado";
        case Situacao::JaImportado:
            return nome +
                   ": o mês já foi importado; nada foi alterado (use a opção de excluir os dados já importados)";
        case Situacao::Gravado: {
            std::string texto = nome + ": " + std::to_string(r.linhasLidas) + " linhas lidas, " +
                                std::to_string(r.registrosGravados) + " registros gravados";
            if (r.registrosSubstituidos > 0)
                texto += " (" + std::to_string(r.registrosSubstituidos) +
                         " registros anteriores do mês substituídos)";
            return texto;
        }
        case Situacao::Rejeitado:
        case Situacao::ErroNaBase: {
            std::string texto = "Erro ao importar arquivo. " + std::string(r.arquivo->tabela) + " - " + nome;
            if (!r.erro.empty()) texto += ": " + r.erro;
            if (r.totalRejeicoes > 0) {
                texto += ": " + std::to_string(r.totalRejeicoes) + " de " + std::to_string(r.linhasLidas) +
                         " linhas recusadas; nada deste arquivo foi gravado";
                for (const Rejeicao& rej : r.rejeicoes)
                    texto += "\n  linha " + std::to_string(rej.linha) + ": " + rej.motivo;
                if (r.totalRejeicoes > static_cast<long>(r.rejeicoes.size()))
                    texto += "\n  ... e mais " +
                             std::to_string(r.totalRejeicoes - static_cast<long>(r.rejeicoes.size()));
            } else {
                texto += "; nada deste arquivo foi gravado";
            }
            return texto;
        }
    }
    return nome;
}

}  // namespace simce::folha
