// SPDX-License-Identifier: Proprietary
#include "engine/ValidationLog.h"

#include <algorithm>

#include "funcoes/Funcoes.h"

namespace simce::engine {

namespace {

std::string cut(std::string_view text, int size) {
    return Comprimento(text) > size ? SubTexto(text, 1, size) : std::string(text);
}

const std::vector<datapacket::Field>& logFields() {
    using datapacket::FieldType;
    static const std::vector<datapacket::Field> fields = {
        {"SEQ", FieldType::Integer, 0},
        {"STATUS", FieldType::Text, LogFieldSizes::status},
        {"TIPO", FieldType::Text, LogFieldSizes::tipo},
        {"ID", FieldType::Text, LogFieldSizes::id},
        {"ERRO", FieldType::Text, LogFieldSizes::erro},
        {"SOLUCAO", FieldType::Text, LogFieldSizes::solucao},
        {"CORRIGIR", FieldType::Text, LogFieldSizes::corrigir},
        {"LINHA", FieldType::Memo, 0},
    };
    return fields;
}

}  // namespace

const char* const kStatusFilterItems[4] = {"Erros", "Advertências", "Erros e Advertências", ""};

void ValidationLog::reset() {
    rows_.clear();
    files_.clear();
    errorCount_ = 0;
}

const LogRow& ValidationLog::add(std::string_view tipo, const Finding& finding, Kind kind,
                                 std::string_view linha) {
    std::string key(tipo);
    if (std::find(files_.begin(), files_.end(), key) == files_.end() && files_.size() < kMaxFilesWithFindings)
        files_.push_back(key);
    if (kind == Kind::Erro) ++errorCount_;
    LogRow row;
    row.seq = finding.coluna;
    row.status = std::string(kind == Kind::Advertencia ? kStatusAdvertencia : kStatusErro);
    row.tipo = cut(tipo, LogFieldSizes::tipo);
    row.id = cut(finding.id, LogFieldSizes::id);
    row.erro = cut(finding.erro, LogFieldSizes::erro);
    row.solucao = cut(finding.solucao, LogFieldSizes::solucao);
    row.corrigir = cut(finding.valor, LogFieldSizes::corrigir);
    row.linha = std::string(linha);
    rows_.push_back(std::move(row));
    return rows_.back();
}

std::string ValidationLog::errorLabel() const {
    if (errorCount_ == 0) return "...";
    return std::to_string(errorCount_) + (errorCount_ == 1 ? " Erro Encontrado." : " Erros Encontrados.");
}

datapacket::DataPacket ValidationLog::toDataPacket() const {
    datapacket::DataPacket packet(logFields());
    for (const LogRow& r : rows_)
        packet.append(
            {std::to_string(r.seq), r.status, r.tipo, r.id, r.erro, r.solucao, r.corrigir, r.linha});
    return packet;
}

std::vector<LogRow> ValidationLog::fromDataPacket(const datapacket::DataPacket& packet) {
    std::vector<LogRow> out;
    for (const auto& row : packet.rows()) {
        LogRow r;
        try {
            r.seq = std::stoi(packet.cell(row, "SEQ"));
        } catch (...) {
            r.seq = 0;
        }
        r.status = packet.cell(row, "STATUS");
        r.tipo = packet.cell(row, "TIPO");
        r.id = packet.cell(row, "ID");
        r.erro = packet.cell(row, "ERRO");
        r.solucao = packet.cell(row, "SOLUCAO");
        r.corrigir = packet.cell(row, "CORRIGIR");
        r.linha = packet.cell(row, "LINHA");
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<Finding> VerificaTamanho(int colunaArq, std::string_view id, std::string_view value,
                                       std::string_view solucao) {
    const std::string compact = TiraEspacos(value);
    if (Comprimento(compact) >= 5) return std::nullopt;
    return Finding{
        .coluna = colunaArq,
        .id = std::string(id),
        .erro = "CONTEÚDO DO CAMPO ESTA MENOR QUE O TAMANHO MÍNIMO (5 CARACTER).",
        .valor = compact.empty()
                     ? std::string("CAMPO COM TAMANHO INVÁLIDO")
                     : "CAMPO COM TAMANHO INVÁLIDO. VALOR DO CAMPO: \"" + std::string(value) + "\" ",
        .solucao = std::string(solucao),
    };
}

std::vector<std::size_t> FilterLog(const std::vector<LogRow>& rows, StatusFilter status,
                                   std::string_view file) {
    std::vector<std::size_t> out;
    const bool allFiles = file.empty() || file == kFiltroTodosArquivos;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LogRow& r = rows[i];
        if (status == StatusFilter::Erros && r.status != kStatusErro) continue;
        if (status == StatusFilter::Advertencias && r.status != kStatusAdvertencia) continue;
        if (!allFiles && r.tipo != file) continue;
        out.push_back(i);
    }
    return out;
}

namespace {

const std::string& textOf(const LogRow& r, LogColumn column) {
    switch (column) {
        case LogColumn::Status:
            return r.status;
        case LogColumn::Tipo:
            return r.tipo;
        case LogColumn::Id:
            return r.id;
        case LogColumn::Erro:
            return r.erro;
        case LogColumn::Corrigir:
            return r.corrigir;
        case LogColumn::Solucao:
            return r.solucao;
        case LogColumn::Linha:
            return r.linha;
        case LogColumn::Seq:
            break;
    }
    static const std::string empty;
    return empty;
}

}  // namespace

void SortLog(const std::vector<LogRow>& rows, std::vector<std::size_t>& indexes, LogColumn column,
             bool ascending) {
    auto less = [&](std::size_t a, std::size_t b) {
        if (column == LogColumn::Seq) return rows[a].seq < rows[b].seq;
        return textOf(rows[a], column) < textOf(rows[b], column);
    };
    if (ascending)
        std::stable_sort(indexes.begin(), indexes.end(), less);
    else
        std::stable_sort(indexes.begin(), indexes.end(),
                         [&](std::size_t a, std::size_t b) { return less(b, a); });
}

int LogColumnWidth(const std::vector<LogRow>& rows, LogColumn column, std::string_view title) {
    int longest = 0;
    for (const LogRow& r : rows) {
        int n = column == LogColumn::Seq ? static_cast<int>(std::to_string(r.seq).size())
                                         : Comprimento(textOf(r, column));
        longest = std::max(longest, n);
    }
    const int titleLength = Comprimento(title);
    return titleLength > longest ? titleLength * 10 : longest * 8;
}

}  // namespace simce::engine
