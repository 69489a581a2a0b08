// SPDX-License-Identifier: Proprietary
// In-memory tables saved as client-dataset XML: <DATAPACKET> with <METADATA><FIELDS> describing the
// columns and <ROWDATA><ROW> whose attributes are the field names. Used for the run's side files
// ("LOG_ERROS.XML", "DOC_OFICIO.XML", "DOC_ENTIDADE.XML", "DOC_ETIQUETA.XML").
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace simce::datapacket {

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

    std::string toXml() const;
    // Writes the file readable by its owner only. False when it cannot be written.
    bool save(const std::filesystem::path& file) const;

    // Reads a packet written by save(); nothing when the file is missing or not a data packet.
    static std::optional<DataPacket> fromXml(std::string_view xml);
    static std::optional<DataPacket> load(const std::filesystem::path& file);

  private:
    std::vector<Field> fields_;
    std::vector<Row> rows_;
};

}  // namespace simce::datapacket
