// SPDX-License-Identifier: Proprietary
#include "folha/ImportaFolha.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "folha/ConfiguracaoFolha.h"
#include "folha/LinhaFolha.h"
#include "funcoes/Funcoes.h"
#include "platform/Platform.h"

namespace simce::folha {

namespace {

// A month's file of the largest municipalities is a few dozen megabytes.
constexpr std::uintmax_t kMaxBytes = 512u * 1024u * 1024u;
// Rows between two progress reports.
constexpr long kPasso = 500;

// Lock conflict on a transaction that does not wait, and the time-out of one that waits.
constexpr std::int64_t kConflitoDeBloqueio = 335544345;
// Both codes are tested with DbError::hasCode. In reserva, the first one leads to a single retry
// that waits. In grava, either one ends the import with the message about another import.
constexpr std::int64_t kTempoDeEsperaEsgotado = 335544510;

// Accepts 1 to 9 digits, so a later std::stoll on the text cannot throw or overflow. "" and
// "1234567890" are both refused.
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
    // The widths come from Firebird's system tables. Field names there are padded, hence the TRIM.
    // RDB$CHARACTER_LENGTH is null for non-text columns, which is stored as 0, and
    // problemaDoRegistro skips a width of 0.
    db::Statement statement(database,
                            R"sql(SELECT TRIM(RF.RDB$FIELD_NAME) AS COLUNA, F.RDB$CHARACTER_LENGTH AS LARGURA
FROM RDB$RELATION_FIELDS RF
JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
WHERE RF.RDB$RELATION_NAME = ?)sql");
    statement.bind(0, std::string(arquivo.tabela));
    db::Cursor cursor = statement.open(transaction);
    // std::less<> lets find take the string_view column names without building a string.
    std::map<std::string, int, std::less<>> porNome;
    while (cursor.next()) {
        const db::Row& row = cursor.row();
        porNome[row.text("COLUNA")] = row.isNull("LARGURA") ? 0 : static_cast<int>(row.integer("LARGURA"));
    }
    std::vector<int> larguras;
    // The widths are pushed in the order of arquivo.colunas, so width i belongs to value i in
    // problemaDoRegistro.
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
    // Columns A, B, C give "INSERT INTO SIM951 (A, B, C) VALUES (?, ?, ?)". gravaArquivo binds the
    // markers by position, in the same order.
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
    // Uses the same WHERE as consultaDoMes: the month as yyyymm and the municipality code, both
    // cast to BIGINT. The check and the delete therefore cover the same rows.
    return "DELETE FROM " + std::string(arquivo.tabela) +
           " WHERE DTREFEDOCU = CAST(? AS BIGINT) AND CDTCMCE = CAST(? AS BIGINT)";
}

std::string consultaDoMes(const ArquivoFolha& arquivo) {
    // FIRST 1 stops at the first row found, since only whether the month exists matters.
    return "SELECT FIRST 1 1 FROM " + std::string(arquivo.tabela) +
           " WHERE DTREFEDOCU = CAST(? AS BIGINT) AND CDTCMCE = CAST(? AS BIGINT)";
}

// Every rejection is counted in `total`, but at most kMaxRejeicoesListadas are kept with their
// reasons. DescreveResultado reports the difference as "e mais".
void rejeita(std::vector<Rejeicao>& lista, long& total, long linha, std::string motivo) {
    ++total;
    if (lista.size() < kMaxRejeicoesListadas) lista.push_back({linha, std::move(motivo)});
}

// The record of a line: its cleaned items, one per column, in `valores`; or why the line has none.
std::optional<std::string> leLinha(std::string_view bruta, const ArquivoFolha& arquivo,
                                   std::vector<std::string>& valores) {
    const std::size_t colunas = arquivo.colunas.size();
    const std::string registro =
        " o registro " + std::to_string(arquivo.codigo) + " tem " + std::to_string(colunas);
    // DivideLinha is allowed kItensAlemDasColunas items beyond the columns before it reports
    // excedeLimite. Only that error also states how many columns the record has.
    ItensDaLinha itens = DivideLinha(bruta, colunas + kItensAlemDasColunas);
    if (!itens.ok()) {
        if (itens.excedeLimite) return itens.erro + ";" + registro;
        return itens.erro;
    }
    // A line with too few items is refused. Extra items within the limit are accepted, and only
    // the first `colunas` are used.
    if (itens.itens.size() < colunas)
        return "a linha tem " + std::to_string(itens.itens.size()) + " itens;" + registro;
    valores.resize(colunas);
    // Only the column at colunaComoLida skips LimpaItem. With -1, every column is cleaned.
    for (std::size_t i = 0; i < colunas; ++i) {
        // Cleaned as bytes: the blanks and the comma are the same in Windows-1252 and UTF-8.
        valores[i] = FromWindows1252(
            static_cast<int>(i) == arquivo.colunaComoLida ? itens.itens[i] : LimpaItem(itens.itens[i]));
    }
    return std::nullopt;
}

// The reason a record cannot be stored, or nothing.
std::optional<std::string> problemaDoRegistro(const std::vector<std::string>& valores,
                                              const ArquivoFolha& arquivo, const std::string& referencia,
                                              std::span<const int> larguras) {
    // The checks run in this order: type, municipality, month, widths. The first one that fails is
    // the reason. For example, a line starting with "952" in the 951 file is refused.
    if (valores[0] != std::to_string(arquivo.codigo))
        return "o tipo do registro (item 1) é " + entreAspas(valores[0]) + ", não " +
               entreAspas(std::to_string(arquivo.codigo));
    if (!soDigitos(valores[1]))
        return "o código do município (item 2) " + entreAspas(valores[1]) + " não é um número";
    // The month item must equal the yyyymm text exactly. For 2026 and month 1, that text is
    // "202601".
    const int mesItem = arquivo.indiceDe("DTREFEDOCU");
    if (valores[static_cast<std::size_t>(mesItem)] != referencia)
        return "o mês de referência (item " + std::to_string(mesItem + 1) + ") é " +
               entreAspas(valores[static_cast<std::size_t>(mesItem)]) + ", não " + referencia;
    for (std::size_t i = 0; i < valores.size() && i < larguras.size(); ++i) {
        const int largura = larguras[i];
        // Lengths are counted with Comprimento on the converted UTF-8 text and compared with the
        // column's declared width.
        if (largura > 0 && Comprimento(valores[i]) > largura)
            return "o item " + std::to_string(i + 1) + " (" + std::string(arquivo.colunas[i]) + ") tem " +
                   std::to_string(Comprimento(valores[i])) + " caracteres; a coluna aceita " +
                   std::to_string(largura);
    }
    return std::nullopt;
}

}  // namespace

// Only the line's position is stored, and the values are rebuilt by parsing the same bytes again.
// Because those bytes already passed leLinha, any problem now throws std::logic_error.
void ArquivoLido::registro(std::size_t k, std::vector<std::string>& valores) const {
    // at() throws std::out_of_range for an index past the stored records.
    const LinhaDoRegistro& l = linhas.at(k);
    const std::string_view bruta = std::string_view(bytes_).substr(l.inicio, l.tamanho);
    if (leLinha(bruta, *arquivo_, valores))
        throw std::logic_error("a linha " + std::to_string(l.numero) + " mudou depois de conferida");
}

// Builds a new vector on each call. The other overload lets gravaArquivo reuse one vector for
// every row.
std::vector<std::string> ArquivoLido::registro(std::size_t k) const {
    std::vector<std::string> valores;
    registro(k, valores);
    return valores;
}

// A Rejeitado or ErroNaBase file counts as present. Only Ausente and NaoProcessado do not.
int ResultadoImportacao::presentes() const {
    return static_cast<int>(std::count_if(arquivos.begin(), arquivos.end(), [](const ResultadoArquivo& r) {
        return r.situacao != Situacao::Ausente && r.situacao != Situacao::NaoProcessado;
    }));
}

int ResultadoImportacao::recusados() const {
    return static_cast<int>(std::count_if(arquivos.begin(), arquivos.end(),
                                          [](const ResultadoArquivo& r) { return r.recusado(); }));
}

// True only with no general error, at least one Gravado file and every other file Ausente. One
// Gravado and one JaImportado give false.
bool ResultadoImportacao::sucesso() const {
    if (!erro.empty()) return false;
    bool algum = false;
    for (const ResultadoArquivo& r : arquivos) {
        if (r.situacao == Situacao::Gravado) algum = true;
        if (r.situacao != Situacao::Gravado && r.situacao != Situacao::Ausente) return false;
    }
    return algum;
}

// The bytes are moved into the ArquivoLido before any line is viewed, so the stored offsets point
// into memory that the result owns.
ArquivoLido LeArquivoFolha(std::string bytes, const ArquivoFolha& arquivo, int ano, int mes,
                           std::span<const int> larguras) {
    ArquivoLido lido(arquivo, std::move(bytes));
    // 2026 and month 3 give "202603", the text form of the referencia_ that Importador binds as a
    // number.
    const std::string referencia =
        PreencheZeros(std::to_string(ano), 4) + PreencheZeros(std::to_string(mes), 2);
    std::set<std::int64_t> municipios;
    std::vector<std::string> valores;
    // The bytes stay where the ArquivoLido keeps them; the lines are views into them.
    LinhasDoArquivo linhas(lido.conteudo());
    std::string_view bruta;
    long numero = 0;
    while (linhas.proxima(bruta, numero)) {
        if (LinhaEmBranco(bruta)) continue;
        // Counts every non-blank line, refused ones included. DescreveResultado shows refused
        // lines as a count out of this total.
        ++lido.linhasLidas;
        std::optional<std::string> problema = leLinha(bruta, arquivo, valores);
        // The record checks run only when the line split into enough items.
        if (!problema) problema = problemaDoRegistro(valores, arquivo, referencia, larguras);
        if (problema) {
            rejeita(lido.rejeicoes, lido.totalRejeicoes, numero, std::move(*problema));
            continue;
        }
        // valores[1] has passed soDigitos, so stoll cannot throw. The set removes duplicates and
        // keeps the codes sorted.
        municipios.insert(std::stoll(valores[1]));
        lido.linhas.push_back(
            {linhas.inicio(), static_cast<std::uint32_t>(bruta.size()), static_cast<std::uint32_t>(numero)});
    }
    lido.municipios.assign(municipios.begin(), municipios.end());
    return lido;
}

namespace {

// Work is done in two phases. Every one of the nine files is read and checked first. Then, only if
// none was refused, all checked files are stored in one transaction that reserves all nine tables.
class Importador {
  public:
    // referencia_ is ano * 100 + mes, for example 202603. It is bound as the BIGINT in the check
    // and the delete.
    Importador(db::Database& database, const PedidoImportacao& pedido, ObservadorImportacao& observador)
        : database_(database),
          pedido_(pedido),
          observador_(observador),
          referencia_(static_cast<std::int64_t>(pedido.ano) * 100 + pedido.mes) {}

    ResultadoImportacao importa() {
        const auto& arquivos = ArquivosFolha();
        // Every result points at its file before any check, so even a file never reached can be
        // named.
        for (std::size_t i = 0; i < arquivos.size(); ++i)
            resultado_.arquivos[i].arquivo = &arquivos[i];
        // Every file is checked even after one is refused, so the user sees all problems at once.
        for (std::size_t i = 0; i < arquivos.size(); ++i) {
            observador_.arquivoIniciado(i, arquivos[i]);
            confere(i, resultado_.arquivos[i]);
            observador_.arquivoConferido(i, resultado_.arquivos[i]);
        }
        const bool algumConferido =
            std::any_of(resultado_.arquivos.begin(), resultado_.arquivos.end(),
                        [](const ResultadoArquivo& r) { return r.situacao == Situacao::Conferido; });
        // A single refused file means nothing of the month is stored. The storing also needs at
        // least one checked file.
        if (resultado_.recusados() == 0 && algumConferido) grava();
        // Whatever was checked and not stored: nothing of the month changed.
        for (ResultadoArquivo& r : resultado_.arquivos) {
            // Checked files that were not stored become NaoGravado. This covers both the skipped
            // storing and a rolled-back or failed commit.
            if (r.situacao == Situacao::Conferido) r.situacao = Situacao::NaoGravado;
        }
        for (std::size_t i = 0; i < arquivos.size(); ++i)
            observador_.arquivoConcluido(i, resultado_.arquivos[i]);
        return std::move(resultado_);
    }

  private:
    // Reads and checks a file; its content waits in lidos_ for the storing.
    void confere(std::size_t indice, ResultadoArquivo& r) {
        const ArquivoFolha& arquivo = *r.arquivo;
        r.caminho = CaminhoDoArquivo(pedido_.pasta, arquivo, pedido_.ano, pedido_.mes);
        // The file is read whole, capped at kMaxBytes. A missing file is Ausente, not an error,
        // since a month need not have all nine files.
        platform::FileRead leitura = platform::readRegularFile(r.caminho, kMaxBytes);
        if (leitura.problem == platform::ReadProblem::Missing) {
            r.situacao = Situacao::Ausente;
            return;
        }
        if (!leitura.ok()) {
            r.situacao = Situacao::Rejeitado;
            r.erro = leitura.reason;
            return;
        }
        std::vector<int> larguras;
        try {
            // The widths are read before parsing. A database failure here marks only this file, as
            // ErroNaBase.
            larguras = largurasDaTabela(database_, arquivo);
        } catch (const std::exception& e) {
            r.situacao = Situacao::ErroNaBase;
            r.erro = e.what();
            return;
        }
        ArquivoLido lido =
            LeArquivoFolha(std::move(leitura.bytes), arquivo, pedido_.ano, pedido_.mes, larguras);
        r.linhasLidas = lido.linhasLidas;
        observador_.andamento(indice, r.linhasLidas);
        // One refused line refuses the whole file, and its rejection list moves into the result.
        if (lido.totalRejeicoes > 0) {
            r.situacao = Situacao::Rejeitado;
            r.rejeicoes = std::move(lido.rejeicoes);
            r.totalRejeicoes = lido.totalRejeicoes;
            return;
        }
        std::vector<std::int64_t> codigos = lido.municipios;
        // A file with no accepted lines has no municipality of its own. The module's code is used
        // instead, so that file's month for that municipality is deleted and replaced by nothing.
        if (codigos.empty()) {
            const std::string municipio = Trim(pedido_.municipio);
            if (!soDigitos(municipio)) {
                r.situacao = Situacao::Rejeitado;
                r.erro =
                    "o arquivo está vazio e o código do município do módulo (UNIDADE, em TCMCEPARAM.ini) "
                    "não está informado: não se sabe de qual município substituir o mês";
                return;
            }
            codigos.push_back(std::stoll(municipio));
        }
        // Codes are padded to three digits for display. For example, 7 becomes "007".
        for (std::int64_t codigo : codigos)
            r.municipios.push_back(PreencheZeros(std::to_string(codigo), 3));
        // The fallback code is written back into lido, so gravaArquivo deletes by it too.
        lido.municipios = std::move(codigos);
        lidos_[indice] = std::move(lido);
        r.situacao = Situacao::Conferido;
    }

    std::vector<std::string> tabelas() const {
        std::vector<std::string> nomes;
        for (const ArquivoFolha& a : ArquivosFolha())
            nomes.emplace_back(a.tabela);
        return nomes;
    }

    // The transaction of the month, once no other import holds the tables.
    db::Transaction reserva() {
        try {
            // The first attempt waits 0 seconds. Only a lock conflict is retried, and other errors
            // propagate to grava.
            return db::Transaction(database_, db::TableReservation{tabelas(), 0});
        } catch (const db::DbError& e) {
            if (!e.hasCode(kConflitoDeBloqueio)) throw;
        }
        // The observer hears of the wait before the second attempt, which waits up to
        // kEsperaPorOutraImportacaoSegundos.
        observador_.aguardandoOutraImportacao();
        return db::Transaction(database_, db::TableReservation{tabelas(), kEsperaPorOutraImportacaoSegundos});
    }

    void grava() {
        // Held in an optional because the transaction is built inside the try, but used after it.
        std::optional<db::Transaction> transaction;
        try {
            transaction.emplace(reserva());
        } catch (const db::DbError& e) {
            if (e.hasCode(kTempoDeEsperaEsgotado) || e.hasCode(kConflitoDeBloqueio))
                resultado_.erro = "outra importação da folha nesta base de dados não terminou em " +
                                  std::to_string(kEsperaPorOutraImportacaoSegundos / 60) +
                                  " minutos; nada foi gravado. Importe o mês de novo quando ela terminar.";
            else
                resultado_.erro = std::string("a base de dados recusou a importação: ") + e.what();
            return;
        }
        observador_.gravacaoIniciada();
        bool recusado = false;
        bool algumGravado = false;
        for (std::size_t i = 0; i < resultado_.arquivos.size(); ++i) {
            ResultadoArquivo& r = resultado_.arquivos[i];
            if (r.situacao != Situacao::Conferido) continue;
            try {
                // A database error on one file marks that file ErroNaBase, and the loop goes on to
                // the others.
                gravaArquivo(i, *transaction, r);
            } catch (const db::DbError& e) {
                r.situacao = Situacao::ErroNaBase;
                r.erro = e.what();
            }
            recusado |= r.recusado();
            // gravaArquivo leaves a file Conferido only when its rows went in.
            algumGravado |= r.situacao == Situacao::Conferido;
        }
        // If any file is refused, or none stored rows (all JaImportado, for example), everything
        // is rolled back. The counters are zeroed so no counts are shown for undone work.
        if (recusado || !algumGravado) {
            transaction->rollback();
            for (ResultadoArquivo& r : resultado_.arquivos) {
                r.registrosGravados = 0;
                r.registrosSubstituidos = 0;
            }
            return;
        }
        try {
            transaction->commit();
        } catch (const db::DbError& e) {
            // After a failed commit, the files are still Conferido, and importa then turns them
            // into NaoGravado.
            resultado_.erro = std::string("a base de dados não confirmou a gravação: ") + e.what();
            for (ResultadoArquivo& r : resultado_.arquivos) {
                r.registrosGravados = 0;
                r.registrosSubstituidos = 0;
            }
            return;
        }
        for (ResultadoArquivo& r : resultado_.arquivos) {
            // A file becomes Gravado only after the commit succeeds.
            if (r.situacao == Situacao::Conferido) r.situacao = Situacao::Gravado;
        }
    }

    // Replaces the month of the file's municipalities. The file stays Conferido when its rows went
    // in; JaImportado or Rejeitado otherwise.
    void gravaArquivo(std::size_t indice, db::Transaction& transaction, ResultadoArquivo& r) {
        const ArquivoFolha& arquivo = *r.arquivo;
        const ArquivoLido& lido = *lidos_[indice];
        // Without `substituir`, an existing row of the month for any of the file's municipalities
        // stops the file as JaImportado, before anything is deleted.
        if (!pedido_.substituir) {
            db::Statement consulta(database_, consultaDoMes(arquivo));
            for (std::int64_t codigo : lido.municipios) {
                // The parameters are bound again for each municipality before each open.
                consulta.bind(0, referencia_);
                consulta.bind(1, codigo);
                if (consulta.open(transaction).next()) {
                    r.situacao = Situacao::JaImportado;
                    return;
                }
            }
        }
        // Deletes the month of each municipality in the file. The deleted row counts are summed as
        // the replaced records.
        db::Statement apaga(database_, exclusao(arquivo));
        long substituidos = 0;
        for (std::int64_t codigo : lido.municipios) {
            apaga.bind(0, referencia_);
            apaga.bind(1, codigo);
            substituidos += static_cast<long>(apaga.execute(transaction));
        }
        db::Statement insere(database_, insercao(arquivo));
        std::vector<std::string> registro;
        long gravados = 0;
        for (std::size_t k = 0; k < lido.registros(); ++k) {
            // Rebuilds the row into the reused vector and binds every column by position, matching
            // insercao's marker order.
            lido.registro(k, registro);
            for (std::size_t i = 0; i < registro.size(); ++i)
                insere.bind(static_cast<int>(i), registro[i]);
            try {
                insere.execute(transaction);
                ++gravados;
            } catch (const db::DbError& e) {
                // A failed statement leaves the transaction usable: the other lines are still
                // checked, so that the user sees every line the database refuses at once.
                rejeita(r.rejeicoes, r.totalRejeicoes, static_cast<long>(lido.linhas[k].numero),
                        std::string("a base de dados recusou a linha: ") + e.what());
            }
            // Progress is reported every kPasso rows: at 500, 1000 and so on.
            if ((k + 1) % kPasso == 0) observador_.andamento(indice, static_cast<long>(k + 1));
        }
        // Any refused row makes the file Rejeitado. grava then rolls back the whole month,
        // including the deletes.
        if (r.totalRejeicoes > 0) {
            r.situacao = Situacao::Rejeitado;
            return;
        }
        r.registrosGravados = gravados;
        r.registrosSubstituidos = substituidos;
    }

    db::Database& database_;
    // Held by reference, so the request must outlive the Importador. ImportaFolha keeps it alive
    // for the whole call.
    const PedidoImportacao& pedido_;
    ObservadorImportacao& observador_;
    std::int64_t referencia_;
    ResultadoImportacao resultado_;
    // One slot per file, at its index in ArquivosFolha. Only Conferido files fill their slot, and
    // gravaArquivo reads it.
    std::array<std::optional<ArquivoLido>, 9> lidos_;
};

std::string nomeDoArquivo(const ResultadoArquivo& r) {
    // Uses the file name when a path was built, otherwise the table's name, or empty text when
    // there is no file.
    return r.caminho.empty() ? std::string(r.arquivo ? r.arquivo->tabela : "")
                             : platform::pathToUtf8(r.caminho.filename());
}

}  // namespace

ResultadoImportacao ImportaFolha(db::Database& database, const PedidoImportacao& pedido,
                                 ObservadorImportacao& observador) {
    // The year must have four digits and the month must be 1 to 12 before any file is read.
    if (pedido.ano < 1000 || pedido.ano > 9999) throw std::invalid_argument("ano do exercício inválido");
    if (pedido.mes < 1 || pedido.mes > 12) throw std::invalid_argument("mês inválido");
    return Importador(database, pedido, observador).importa();
}

std::string DescreveResultado(const ResultadoArquivo& r) {
    const std::string nome = nomeDoArquivo(r);
    const std::string lidas = std::to_string(r.linhasLidas) + " linhas lidas";
    switch (r.situacao) {
        case Situacao::NaoProcessado:
            return nome + ": não processado";
        case Situacao::Ausente:
            return nome + ": arquivo não encontrado";
        case Situacao::Conferido:
            return nome + ": " + lidas + " e conferidas";
        case Situacao::JaImportado:
            return nome +
                   ": o mês já foi importado; nada foi alterado (use a opção de excluir os dados já importados)";
        case Situacao::NaoGravado:
            return nome + ": " + lidas +
                   " e conferidas; nada foi gravado, porque o mês é importado inteiro "
                   "ou não é importado";
        case Situacao::Gravado: {
            std::string texto =
                nome + ": " + lidas + ", " + std::to_string(r.registrosGravados) + " registros gravados";
            if (r.registrosSubstituidos > 0)
                texto += " (" + std::to_string(r.registrosSubstituidos) +
                         " registros anteriores do mês substituídos)";
            return texto;
        }
        case Situacao::Rejeitado:
        case Situacao::ErroNaBase: {
            // Rejeitado and ErroNaBase share the text. A general error comes first, then either
            // the counted and listed lines or the note that nothing was stored.
            std::string texto = "Erro ao importar arquivo. " + std::string(r.arquivo->tabela) + " - " + nome;
            if (!r.erro.empty()) texto += ": " + r.erro;
            if (r.totalRejeicoes > 0) {
                texto += ": " + std::to_string(r.totalRejeicoes) + " de " + std::to_string(r.linhasLidas) +
                         " linhas recusadas; nada deste arquivo foi gravado";
                for (const Rejeicao& rej : r.rejeicoes)
                    texto += "\n  linha " + std::to_string(rej.linha) + ": " + rej.motivo;
                // If more lines were refused than listed, the remainder is counted. For example,
                // 130 refused with 100 listed adds "... e mais 30".
                if (r.totalRejeicoes > static_cast<long>(r.rejeicoes.size()))
                    texto += "\n  ... e mais " +
                             std::to_string(r.totalRejeicoes - static_cast<long>(r.rejeicoes.size()));
            } else {
                texto += "; nada deste arquivo foi gravado";
            }
            return texto;
        }
    }
    // Reached only by a value outside the enum's cases.
    return nome;
}

std::string ResumoDaImportacao(const ResultadoImportacao& resultado) {
    // The checks run in order: no file present, success, general error, refused files. Whatever
    // remains is reported as files whose month already existed.
    if (resultado.presentes() == 0) return "Nenhum arquivo .CPF do mês foi encontrado nesta pasta.";
    if (resultado.sucesso()) return std::string(kFimDaImportacao);
    if (!resultado.erro.empty()) return "Nada foi importado: " + resultado.erro;
    if (const int recusados = resultado.recusados(); recusados > 0) {
        std::string nomes;
        for (const ResultadoArquivo& r : resultado.arquivos) {
            if (!r.recusado()) continue;
            if (!nomes.empty()) nomes += ", ";
            nomes += nomeDoArquivo(r);
        }
        return "Nada foi importado: " +
               (recusados == 1 ? std::string("o arquivo ") + nomes + " foi recusado"
                               : std::to_string(recusados) + " arquivos foram recusados (" + nomes + ")") +
               ". Os dados do mês na base não foram alterados; corrija o que a lista aponta e importe o mês "
               "de novo.";
    }
    // Lists the JaImportado files. The opening of the message depends on whether any other file
    // was stored.
    std::string nomes;
    int jaImportados = 0;
    for (const ResultadoArquivo& r : resultado.arquivos) {
        if (r.situacao != Situacao::JaImportado) continue;
        ++jaImportados;
        if (!nomes.empty()) nomes += ", ";
        nomes += nomeDoArquivo(r);
    }
    const bool algumGravado =
        std::any_of(resultado.arquivos.begin(), resultado.arquivos.end(),
                    [](const ResultadoArquivo& r) { return r.situacao == Situacao::Gravado; });
    return std::string(algumGravado ? "Importação concluída, mas " : "Nada foi importado: ") +
           (jaImportados == 1 ? "o arquivo " + nomes + " não foi importado porque o seu mês já está"
                              : std::to_string(jaImportados) + " arquivos (" + nomes +
                                    ") não foram importados porque o seu mês já está") +
           " na base. Para substituí-lo, marque \"Excluir dados ja Importados do Periodo Selecionado?\" (na "
           "linha de comando, --substituir).";
}

}  // namespace simce::folha
