// SPDX-License-Identifier: Proprietary
// In-memory tables saved as client-dataset XML: <DATAPACKET> with <METADATA><FIELDS> describing the
// columns and <ROWDATA><ROW> whose attributes are the field names. Used for the run's side files
// ("LOG_ERROS.XML", "DOC_OFICIO.XML", "DOC_ENTIDADE.XML", "DOC_ETIQUETA.XML").
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace simce::datapacket {

// The text as XML 1.0 can hold it: the characters it forbids even as references (the control
// characters U+0000 to U+001F but tab, line feed and carriage return; U+FFFE and U+FFFF) and bytes
// that are no UTF-8 are left out; everything else is kept as it is.
std::string XmlText(std::string_view text);

enum class FieldType { Integer, Text, Memo, Float, Currency, Date };

struct Field {
    std::string name;
    FieldType type = FieldType::Text;
    int width = 0;  // characters, for Text
};

// A table of text cells; numbers are kept in their plain decimal text ("." as decimal point).
class DataPacket {
  public:
    DataPacket() = default;
    explicit DataPacket(std::vector<Field> fields);

    const std::vector<Field>& fields() const { return fields_; }
    int fieldIndex(std::string_view name) const;  // -1 when absent

    using Row = std::vector<std::string>;
    const std::vector<Row>& rows() const { return rows_; }
    std::vector<Row>& rows() { return rows_; }
    // Appends a row; missing cells are empty, Text cells longer than their width are cut (in
    // characters).
    void append(Row row);
    void clear() { rows_.clear(); }

    // Cell of a row by field name; empty when the field or cell is absent.
    std::string cell(const Row& row, std::string_view field) const;

    // Cell texts and field names pass through XmlText: what XML cannot hold is left out of the file.
    std::string toXml() const;
    // Writes the file readable by its owner only, through a temporary file and a rename: a failed
    // write leaves the old file whole and the outcome says why.
    platform::FileOutcome save(const std::filesystem::path& file) const;

    // Reads a packet written by save(); nothing when the file is missing, is no regular file (a
    // FIFO, a device, a folder), is larger than platform::kMaxFileBytes or is not a data packet.
    static std::optional<DataPacket> fromXml(std::string_view xml);
    static std::optional<DataPacket> load(const std::filesystem::path& file);

  private:
    std::vector<Field> fields_;
    std::vector<Row> rows_;
};

// A data packet written row by row: the bytes DataPacket::save writes for the same fields and rows,
// without the table or the document in memory. The rows go to a temporary file beside `file`, which
// finish() renames over it; a writer dropped before finish(), or a failed write, leaves the old file
// whole.
class DataPacketWriter {
  public:
    DataPacketWriter(const std::filesystem::path& file, std::vector<Field> fields,
                     platform::NewFilePermissions permissions = platform::NewFilePermissions::OwnerOnly);

    // The cells of a row in field order, as DataPacket::append takes them: missing cells are empty,
    // Text cells longer than their width are cut.
    void append(std::span<const std::string_view> cells);
    void append(std::initializer_list<std::string_view> cells) {
        append(std::span(cells.begin(), cells.size()));
    }
    platform::FileOutcome finish();

  private:
    std::vector<Field> fields_;
    std::vector<std::string> names_;  // the fields' names as attribute names
    platform::AtomicFileWriter file_;
    std::string row_;
    bool anyRow_ = false;
};

}  // namespace simce::datapacket
