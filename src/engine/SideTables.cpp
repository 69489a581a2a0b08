// SPDX-License-Identifier: Proprietary
#include "engine/SideTables.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "funcoes/Funcoes.h"
#include "platform/Platform.h"

namespace simce::engine {

using datapacket::DataPacket;
using datapacket::FieldType;

namespace {

long toLong(const std::string& text) {
    long value = 0;
    // from_chars leaves value at 0 on empty, non-numeric or out-of-range text. It also stops at
    // the first non-digit, so "12x" reads 12 and " 12" reads 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The amounts are written with "." whatever the locale, so they are read back without it.
double toDouble(const std::string& text) {
    double value = 0;
    // As with toLong, a failed or out-of-range parse leaves 0; a leading '+' or space also gives
    // 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

DataPacket OficioPacket(const std::vector<OficioRow>& rows) {
    // The fields fix the column order that each append below must follow.
    DataPacket packet({{"CODIGO", FieldType::Text, 3},
                       {"ORDEM", FieldType::Integer, 0},
                       {"TIPO", FieldType::Text, 20},
                       {"ARQUIVO", FieldType::Text, 20},
                       {"DESCRICAO", FieldType::Text, 80},
                       {"LINHAS", FieldType::Integer, 0},
                       {"VALOR", FieldType::Currency, 0},
                       {"OBS", FieldType::Text, 80}});
    for (const OficioRow& r : rows)
        packet.append({r.codigo, std::to_string(r.ordem), r.tipo, r.arquivo, r.descricao,
                       std::to_string(r.linhas), FormataValor(r.valor, 4), r.obs});
    return packet;
}

std::vector<OficioRow> OficioRows(const DataPacket& packet) {
    std::vector<OficioRow> out;
    for (const auto& row : packet.rows()) {
        OficioRow r;
        r.codigo = packet.cell(row, "CODIGO");
        r.ordem = static_cast<int>(toLong(packet.cell(row, "ORDEM")));
        r.tipo = packet.cell(row, "TIPO");
        r.arquivo = packet.cell(row, "ARQUIVO");
        r.descricao = packet.cell(row, "DESCRICAO");
        r.linhas = toLong(packet.cell(row, "LINHAS"));
        r.valor = toDouble(packet.cell(row, "VALOR"));
        r.obs = packet.cell(row, "OBS");
        out.push_back(std::move(r));
    }
    // The sort is stable, so rows with equal CODIGO and ORDEM keep their packet order. CODIGO
    // compares as plain text, so "A10" sorts before "A9".
    std::stable_sort(out.begin(), out.end(), [](const OficioRow& a, const OficioRow& b) {
        return a.codigo != b.codigo ? a.codigo < b.codigo : a.ordem < b.ordem;
    });
    return out;
}

DataPacket EntidadePacket(const std::vector<EntidadeRow>& rows) {
    DataPacket packet(
        {{"CODIGO", FieldType::Text, 6}, {"NOME", FieldType::Text, 80}, {"LOTE", FieldType::Text, 10}});
    for (const EntidadeRow& r : rows)
        packet.append({r.codigo, r.nome, r.lote});
    return packet;
}

std::vector<EntidadeRow> EntidadeRows(const DataPacket& packet) {
    std::vector<EntidadeRow> out;
    // Unlike OficioRows, the rows keep the packet's order.
    for (const auto& row : packet.rows())
        out.push_back({packet.cell(row, "CODIGO"), packet.cell(row, "NOME"), packet.cell(row, "LOTE")});
    return out;
}

DataPacket EtiquetaPacket(const std::vector<EtiquetaRow>& rows) {
    DataPacket packet({{"LISTA", FieldType::Memo, 0},
                       {"MUNICIPIO", FieldType::Text, 80},
                       {"ENTIDADE", FieldType::Text, 80},
                       {"DISCO", FieldType::Text, 80},
                       {"BACKUP", FieldType::Text, 80},
                       {"PREFEITO", FieldType::Text, 80}});
    for (const EtiquetaRow& r : rows)
        packet.append({r.lista, r.municipio, r.entidade, r.disco, r.backup, r.prefeito});
    return packet;
}

std::vector<EtiquetaRow> EtiquetaRows(const DataPacket& packet) {
    std::vector<EtiquetaRow> out;
    for (const auto& row : packet.rows())
        out.push_back({packet.cell(row, "LISTA"), packet.cell(row, "MUNICIPIO"), packet.cell(row, "ENTIDADE"),
                       packet.cell(row, "DISCO"), packet.cell(row, "BACKUP"), packet.cell(row, "PREFEITO")});
    return out;
}

namespace {

// This one table gives the stored text in both directions, so writing and reading always agree.
constexpr std::pair<SituacaoGeracao, const char*> kSituacoes[] = {
    {SituacaoGeracao::EmAndamento, "EM ANDAMENTO"},
    {SituacaoGeracao::Concluida, "CONCLUIDA"},
    {SituacaoGeracao::Interrompida, "INTERROMPIDA"},
};

}  // namespace

DataPacket SituacaoPacket(SituacaoGeracao situacao) {
    DataPacket packet({{"SITUACAO", FieldType::Text, 20}});
    // Only the matching entry is appended, so a value missing from the table gives a packet with
    // no rows.
    for (const auto& [valor, texto] : kSituacoes)
        if (valor == situacao) packet.append({texto});
    return packet;
}

std::optional<SituacaoGeracao> SituacaoDoPacket(const DataPacket& packet) {
    // A packet with no rows or several rows records no state, and so does a text not in
    // kSituacoes.
    if (packet.rows().size() != 1) return std::nullopt;
    const std::string texto = packet.cell(packet.rows().front(), "SITUACAO");
    for (const auto& [valor, nome] : kSituacoes)
        if (texto == nome) return valor;
    return std::nullopt;
}

std::optional<SituacaoGeracao> SituacaoDaGeracao(const std::filesystem::path& programFolder) {
    const auto packet = DataPacket::load(programFolder / kSituacaoFile);
    // A missing or unreadable file yields no packet, and so no state.
    if (!packet) return std::nullopt;
    return SituacaoDoPacket(*packet);
}

void ApagaArquivosDaGeracao(const std::filesystem::path& programFolder) {
    // The side files of a run under way (another program on this folder) are that run's.
    const platform::ExclusiveLock trava(programFolder / kTravaGeracaoFile, 0);
    // When another run holds the lock, every side file is left in place.
    if (trava.busy()) return;
    // With the error_code overload, a missing or undeletable file is skipped without throwing.
    // DOC_GERACAO.XML goes first, so a stop partway leaves the remaining files with no state file,
    // and SituacaoDaGeracao then reports no state.
    std::error_code ec;
    for (const char* name : {kSituacaoFile, kEntidadeFile, kOficioFile, kLogErrosFile, kEtiquetaFile})
        std::filesystem::remove(programFolder / name, ec);
}

}  // namespace simce::engine
