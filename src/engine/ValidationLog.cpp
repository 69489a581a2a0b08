// SPDX-License-Identifier: Proprietary
#include "engine/ValidationLog.h"

#include <algorithm>

#include "funcoes/Funcoes.h"

namespace simce::engine {

namespace {

// Assigns into `out`, reusing its storage, the text cut to `size` characters.
void assignCut(std::string& out, std::string_view text, int size) {
    // A text of at most `size` bytes cannot have more than `size` characters, so the character
    // count is taken only for texts longer in bytes than the limit, and only those that are really
    // too long are copied through SubTexto.
    if (text.size() <= static_cast<std::size_t>(size) || Comprimento(text) <= size)
        out.assign(text);
    else
        out = SubTexto(text, 1, size);
}

// A default-constructed string reports the capacity of the buffer inside the object, so only a
// larger capacity means a heap allocation, which is counted with one byte for the terminator.
std::size_t heapBytes(const std::string& text) {
    // The characters of a short string live inside the object itself.
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

// Blocks of text are this large; a longer text takes a block of its own.
constexpr std::size_t kBlockBytes = 64 * 1024;

// The field list is built once and shared. Its order is the order in which toDataPacket and save
// append the values of each row, and fromDataPacket reads the same names. SEQ and LINHA are
// declared with size 0, and LINHA is the only field not cut by assignCut.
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

// ---- LogTable ----

LogRow LogRowView::toRow() const {
    LogRow r;
    r.seq = seq;
    r.status = std::string(status);
    r.tipo = std::string(tipo);
    r.id = std::string(id);
    r.erro = std::string(erro);
    r.solucao = std::string(solucao);
    r.corrigir = std::string(corrigir);
    r.linha = std::string(linha);
    return r;
}

// `index` must be below size(). The views point into the table's text blocks and stay valid only
// while the table is not cleared, reassigned or destroyed.
LogRowView LogTable::operator[](std::size_t index) const {
    const Entry& e = entries_[index];
    return {e.seq,
            textAt(e.text[0]),
            textAt(e.text[1]),
            textAt(e.text[2]),
            textAt(e.text[3]),
            textAt(e.text[4]),
            textAt(e.text[5]),
            textAt(e.text[6])};
}

// Going through a view costs no copy here: intern copies every text into the table's own blocks,
// so `row` need not outlive the call.
void LogTable::push_back(const LogRow& row) {
    push_back(
        LogRowView{row.seq, row.status, row.tipo, row.id, row.erro, row.solucao, row.corrigir, row.linha});
}

// The texts are interned in the order status, tipo, id, erro, solucao, corrigir, linha, which is
// the order operator[] reads `text` back. Two findings with an equal text share one stored copy
// and one index.
void LogTable::push_back(const LogRowView& row) {
    Entry e{};
    e.seq = row.seq;
    const std::string_view texts[7] = {row.status,  row.tipo,     row.id,   row.erro,
                                       row.solucao, row.corrigir, row.linha};
    for (int i = 0; i < 7; ++i)
        e.text[i] = intern(texts[i]);
    entries_.push_back(e);
}

// Move-assigning a fresh table frees every block and all container capacity, not just the
// contents, so every view taken before is left dangling.
void LogTable::clear() {
    *this = LogTable();
}

std::vector<LogRow> LogTable::toRows() const {
    std::vector<LogRow> out;
    out.reserve(size());
    for (LogRowView r : *this)
        out.push_back(r.toRow());
    return out;
}

// Capacities are counted, not sizes, because reserved but unused room is held as well. The text
// characters are counted only through blockBytes_, since each Text points into a block.
std::size_t LogTable::bytesHeld() const {
    return blockBytes_ + blocks_.capacity() * sizeof(blocks_[0]) + texts_.capacity() * sizeof(Text) +
           slots_.capacity() * sizeof(std::uint32_t) + entries_.capacity() * sizeof(Entry);
}

// The stored copy has no terminator, so callers keep the size alongside the pointer. An empty text
// returns a literal and takes no block room.
const char* LogTable::store(std::string_view text) {
    if (text.empty()) return "";
    // The threshold is a quarter of a block, 16 384 bytes. A 20 000-byte text gets a block of
    // exactly 20 000 bytes, and free_ and freeSize_ keep pointing at the current block's unused
    // end.
    if (text.size() > kBlockBytes / 4) {
        // A long text takes a block of its own; the current block keeps its free end.
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(text.size()));
        blockBytes_ += text.size();
        std::copy(text.begin(), text.end(), blocks_.back().get());
        return blocks_.back().get();
    }
    // When the text does not fit, what is left of the current block is abandoned: with 50 bytes
    // free, a 100-byte text opens a new 64 KiB block and those 50 bytes stay unused.
    if (freeSize_ < text.size()) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
        blockBytes_ += kBlockBytes;
        free_ = blocks_.back().get();
        freeSize_ = kBlockBytes;
    }
    char* at = free_;
    std::copy(text.begin(), text.end(), at);
    free_ += text.size();
    freeSize_ -= text.size();
    return at;
}

// The slot count starts at 64 and doubles, so it stays a power of two and `hash & mask` picks a
// slot. The table is rebuilt from the stored hashes without hashing any text again.
void LogTable::growSlots() {
    std::vector<std::uint32_t> slots(slots_.empty() ? 64 : slots_.size() * 2, 0);
    const std::size_t mask = slots.size() - 1;
    for (std::uint32_t i = 0; i < texts_.size(); ++i) {
        std::size_t at = texts_[i].hash & mask;
        while (slots[at] != 0)
            at = (at + 1) & mask;
        // Slots hold the index plus one, so that zero can mean empty.
        slots[at] = i + 1;
    }
    slots_ = std::move(slots);
}

std::uint32_t LogTable::intern(std::string_view text) {
    // At most half of the slots are taken, so a probe ends soon at an empty one.
    if ((texts_.size() + 1) * 2 > slots_.size()) growSlots();
    // The hash is cut to 32 bits. It is stored with the text so that a probe can reject most
    // candidates without comparing characters, and so that growSlots can rebuild the table.
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at] != 0) {
        const std::uint32_t index = slots_[at] - 1;
        const Text& t = texts_[index];
        if (t.hash == hash && textAt(index) == text) return index;
        at = (at + 1) & mask;
    }
    // The probe stopped at an empty slot, which is where the new text goes. The text is stored in
    // a block before its Text entry is appended.
    const auto index = static_cast<std::uint32_t>(texts_.size());
    texts_.push_back({store(text), static_cast<std::uint32_t>(text.size()), hash});
    slots_[at] = index + 1;
    return index;
}

// ---- ValidationLog ----

void ValidationLog::reset() {
    // last_ is left alone so that its strings keep their storage for the next add.
    rows_.clear();
    files_.clear();
    errorCount_ = 0;
}

const LogRow& ValidationLog::add(std::string_view tipo, const Finding& finding, Kind kind,
                                 std::string_view linha) {
    // The list keeps each distinct `tipo` once, in the order first seen, found by a linear search.
    // Once it holds 600 names, new files are no longer listed, but their findings are still logged
    // and counted.
    if (std::find(files_.begin(), files_.end(), tipo) == files_.end() &&
        files_.size() < kMaxFilesWithFindings)
        files_.emplace_back(tipo);
    if (kind == Kind::Erro) ++errorCount_;
    // Reusing last_ lets each assign reuse the capacity left from the previous finding. rows_
    // interns its own copies, so the returned reference changes on the next add without touching
    // the logged rows.
    LogRow& row = last_;
    row.seq = finding.coluna;
    row.status.assign(kind == Kind::Advertencia ? kStatusAdvertencia : kStatusErro);
    assignCut(row.tipo, tipo, LogFieldSizes::tipo);
    assignCut(row.id, finding.id, LogFieldSizes::id);
    assignCut(row.erro, finding.erro, LogFieldSizes::erro);
    assignCut(row.solucao, finding.solucao, LogFieldSizes::solucao);
    assignCut(row.corrigir, finding.valor, LogFieldSizes::corrigir);
    // The record line is not cut, unlike the other texts.
    row.linha.assign(linha);
    rows_.push_back(row);
    return row;
}

std::size_t ValidationLog::bytesHeld() const {
    // The vector's slots are counted by capacity, and each name only when its characters are on
    // the heap.
    std::size_t bytes = rows_.bytesHeld() + files_.capacity() * sizeof(std::string);
    for (const std::string& f : files_)
        bytes += heapBytes(f);
    for (const std::string* s :
         {&last_.status, &last_.tipo, &last_.id, &last_.erro, &last_.solucao, &last_.corrigir, &last_.linha})
        bytes += heapBytes(*s);
    return bytes;
}

std::string ValidationLog::errorLabel() const {
    // An error count of 1 gives "1 Erro Encontrado." and 3 gives "3 Erros Encontrados.". Warnings
    // do not count, so a log with only warnings still shows "...".
    if (errorCount_ == 0) return "...";
    return std::to_string(errorCount_) + (errorCount_ == 1 ? " Erro Encontrado." : " Erros Encontrados.");
}

datapacket::DataPacket ValidationLog::toDataPacket() const {
    datapacket::DataPacket packet(logFields());
    // Each row is copied out of the table's views into strings, in the field order of logFields.
    for (LogRowView r : rows_)
        packet.append({std::to_string(r.seq), std::string(r.status), std::string(r.tipo), std::string(r.id),
                       std::string(r.erro), std::string(r.solucao), std::string(r.corrigir),
                       std::string(r.linha)});
    return packet;
}

platform::FileOutcome ValidationLog::save(const std::filesystem::path& file) const {
    datapacket::DataPacketWriter writer(file, logFields(), platform::NewFilePermissions::OwnerOnly);
    // The rows are passed straight from the table's views, so no LogRow copy of the log is built.
    for (LogRowView r : rows_) {
        const std::string seq = std::to_string(r.seq);
        writer.append({seq, r.status, r.tipo, r.id, r.erro, r.solucao, r.corrigir, r.linha});
    }
    return writer.finish();
}

std::vector<LogRow> ValidationLog::fromDataPacket(const datapacket::DataPacket& packet) {
    std::vector<LogRow> out;
    for (const auto& row : packet.rows()) {
        LogRow r;
        // A SEQ cell that std::stoi rejects, whether empty, not a number or out of range, becomes
        // 0 instead of failing the whole read. A cell that only starts with digits, such as "12x",
        // gives 12.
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
    // Nearly every value passes on its first characters: five ASCII characters other than a space
    // before any other byte settle it without copying the value.
    int ascii = 0;
    // For "AB CDEF", A, B, C, D and E make five characters other than a space, so the check ends
    // with no finding. The scan is byte-wise and stops at the first byte of 0x80 or above.
    for (char ch : value) {
        // Such a byte may be part of a multibyte character, so bytes no longer count characters
        // and the full check below decides.
        if (static_cast<unsigned char>(ch) >= 0x80) break;
        if (ch != ' ' && ++ascii == 5) return std::nullopt;
    }
    const std::string compact = TiraEspacos(value);
    // The length is in characters, after the spaces are removed: "AB C" gives "ABC", 3 characters,
    // and so a finding.
    if (Comprimento(compact) >= 5) return std::nullopt;
    // The finding quotes the value as given, spaces included. A value made only of spaces, or an
    // empty value, gets the shorter text without the value.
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

namespace {

// The template serves both row kinds. For a LogTable, `rows[i]` returns a view by value, and
// binding it to `const auto&` extends its lifetime to the end of the iteration.
template <typename Rows>
std::vector<std::size_t> filterRows(const Rows& rows, StatusFilter status, std::string_view file) {
    std::vector<std::size_t> out;
    const bool allFiles = file.empty() || file == kFiltroTodosArquivos;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        if (status == StatusFilter::Erros && r.status != kStatusErro) continue;
        if (status == StatusFilter::Advertencias && r.status != kStatusAdvertencia) continue;
        // The file must equal the whole `tipo`: code, " - " and description.
        if (!allFiles && r.tipo != file) continue;
        out.push_back(i);
    }
    return out;
}

template <typename Row>
std::string_view textOf(const Row& r, LogColumn column) {
    // Seq has no text and yields an empty view; sortRows and columnWidth handle Seq before they
    // call here.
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
    return {};
}

template <typename Rows>
void sortRows(const Rows& rows, std::vector<std::size_t>& indexes, LogColumn column, bool ascending) {
    // Texts are compared byte by byte through string_view, not by any locale.
    auto less = [&](std::size_t a, std::size_t b) {
        const auto& ra = rows[a];
        const auto& rb = rows[b];
        if (column == LogColumn::Seq) return ra.seq < rb.seq;
        return textOf(ra, column) < textOf(rb, column);
    };
    // Descending order swaps the comparator's arguments instead of reversing the sorted result.
    // With a stable sort, rows with equal keys keep their log order in both directions.
    if (ascending)
        std::stable_sort(indexes.begin(), indexes.end(), less);
    else
        std::stable_sort(indexes.begin(), indexes.end(),
                         [&](std::size_t a, std::size_t b) { return less(b, a); });
}

template <typename Rows>
int columnWidth(const Rows& rows, LogColumn column, std::string_view title) {
    int longest = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        // The width of SEQ is the digit count of the number as decimal text, a minus sign
        // included.
        int n = column == LogColumn::Seq ? static_cast<int>(std::to_string(r.seq).size())
                                         : Comprimento(textOf(r, column));
        longest = std::max(longest, n);
    }
    const int titleLength = Comprimento(title);
    // With a longest text of 12 characters and the title "STATUS", the width is 12 * 8 = 96. A
    // 14-character title over texts of at most 5 characters gives 14 * 10 = 140. Equal lengths
    // take the text rule.
    return titleLength > longest ? titleLength * 10 : longest * 8;
}

}  // namespace

std::vector<std::size_t> FilterLog(const std::vector<LogRow>& rows, StatusFilter status,
                                   std::string_view file) {
    return filterRows(rows, status, file);
}

std::vector<std::size_t> FilterLog(const LogTable& rows, StatusFilter status, std::string_view file) {
    return filterRows(rows, status, file);
}

void SortLog(const std::vector<LogRow>& rows, std::vector<std::size_t>& indexes, LogColumn column,
             bool ascending) {
    sortRows(rows, indexes, column, ascending);
}

void SortLog(const LogTable& rows, std::vector<std::size_t>& indexes, LogColumn column, bool ascending) {
    sortRows(rows, indexes, column, ascending);
}

int LogColumnWidth(const std::vector<LogRow>& rows, LogColumn column, std::string_view title) {
    return columnWidth(rows, column, title);
}

int LogColumnWidth(const LogTable& rows, LogColumn column, std::string_view title) {
    return columnWidth(rows, column, title);
}

}  // namespace simce::engine
