// SPDX-License-Identifier: Proprietary
#include "datapacket/DataPacket.h"

#include <pugixml.hpp>
#include <sstream>

#include "funcoes/Funcoes.h"
#include "funcoes/Utf8.h"
#include "platform/Platform.h"

namespace simce::datapacket {

namespace {

struct TypeName {
    FieldType type;
    const char* name;
};
// The field type names of the client-dataset format.
constexpr TypeName kTypeNames[] = {
    {FieldType::Integer, "i4"}, {FieldType::Text, "string"}, {FieldType::Memo, "bin.hex"},
    {FieldType::Float, "r8"},   {FieldType::Currency, "r8"}, {FieldType::Date, "date"},
};

const char* typeName(FieldType type) {
    for (const auto& t : kTypeNames)
        if (t.type == type) return t.name;
    return "string";
}

FieldType typeFromXml(const pugi::xml_node& field) {
    std::string_view name = field.attribute("fieldtype").as_string();
    std::string_view subtype = field.attribute("SUBTYPE").as_string();
    if (name == "bin.hex") return FieldType::Memo;
    if (name == "r8") return subtype == "Money" ? FieldType::Currency : FieldType::Float;
    if (name == "i4") return FieldType::Integer;
    if (name == "date") return FieldType::Date;
    return FieldType::Text;
}

bool allowedInXml(char32_t code) {
    if (code < 0x20) return code == 0x09 || code == 0x0A || code == 0x0D;
    return code != 0xFFFE && code != 0xFFFF;
}

}  // namespace

std::string XmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    utf8::forEach(text, [&](const utf8::Char& ch) {
        if (ch.valid && allowedInXml(ch.code)) out.append(ch.bytes);
    });
    return out;
}

DataPacket::DataPacket(std::vector<Field> fields) : fields_(std::move(fields)) {}

int DataPacket::fieldIndex(std::string_view name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == name) return static_cast<int>(i);
    return -1;
}

void DataPacket::append(Row row) {
    row.resize(fields_.size());
    for (size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        if (f.type == FieldType::Text && f.width > 0 && Comprimento(row[i]) > f.width)
            row[i] = SubTexto(row[i], 1, f.width);
    }
    rows_.push_back(std::move(row));
}

std::string DataPacket::cell(const Row& row, std::string_view field) const {
    int i = fieldIndex(field);
    if (i < 0 || static_cast<size_t>(i) >= row.size()) return {};
    return row[static_cast<size_t>(i)];
}

std::string DataPacket::toXml() const {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    auto root = doc.append_child("DATAPACKET");
    root.append_attribute("Version") = "2.0";
    auto metadata = root.append_child("METADATA");
    auto fields = metadata.append_child("FIELDS");
    for (const Field& f : fields_) {
        auto node = fields.append_child("FIELD");
        node.append_attribute("attrname") = XmlText(f.name).c_str();
        node.append_attribute("fieldtype") = typeName(f.type);
        if (f.type == FieldType::Text) node.append_attribute("WIDTH") = f.width;
        if (f.type == FieldType::Memo) {
            node.append_attribute("SUBTYPE") = "Text";
            node.append_attribute("WIDTH") = 1;
        }
        if (f.type == FieldType::Currency) node.append_attribute("SUBTYPE") = "Money";
    }
    metadata.append_child("PARAMS");
    auto rowdata = root.append_child("ROWDATA");
    for (const Row& row : rows_) {
        auto node = rowdata.append_child("ROW");
        for (size_t i = 0; i < fields_.size() && i < row.size(); ++i) {
            // Absent attributes are NULL; an empty text is kept as an empty attribute.
            node.append_attribute(XmlText(fields_[i].name).c_str()) = XmlText(row[i]).c_str();
        }
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

platform::FileOutcome DataPacket::save(const std::filesystem::path& file) const {
    return platform::writeFileAtomically(file, toXml(), platform::NewFilePermissions::OwnerOnly);
}

std::optional<DataPacket> DataPacket::fromXml(std::string_view xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8))
        return std::nullopt;
    auto root = doc.child("DATAPACKET");
    if (!root) return std::nullopt;
    std::vector<Field> fields;
    for (auto f : root.child("METADATA").child("FIELDS").children("FIELD")) {
        Field field;
        field.name = f.attribute("attrname").as_string();
        field.type = typeFromXml(f);
        field.width = f.attribute("WIDTH").as_int();
        fields.push_back(std::move(field));
    }
    DataPacket packet(std::move(fields));
    for (auto r : root.child("ROWDATA").children("ROW")) {
        Row row(packet.fields_.size());
        for (size_t i = 0; i < packet.fields_.size(); ++i)
            row[i] = r.attribute(packet.fields_[i].name.c_str()).as_string();
        packet.rows_.push_back(std::move(row));
    }
    return packet;
}

std::optional<DataPacket> DataPacket::load(const std::filesystem::path& file) {
    const platform::FileRead read = platform::readRegularFile(file);
    if (!read.ok()) return std::nullopt;
    return fromXml(read.bytes);
}

}  // namespace simce::datapacket
