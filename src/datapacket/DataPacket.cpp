// SPDX-License-Identifier: Proprietary
#include "datapacket/DataPacket.h"

#include <pugixml.hpp>
#include <sstream>

#include "funcoes/Funcoes.h"
#include "funcoes/Utf8.h"
#include "platform/Platform.h"

namespace simce::datapacket {

namespace {

// Pairs a field type with its name in the packet format.
struct TypeName {
    FieldType type;
    const char* name;
};
// The field type names of the client-dataset format.
constexpr TypeName kTypeNames[] = {
    {FieldType::Integer, "i4"}, {FieldType::Text, "string"}, {FieldType::Memo, "bin.hex"},
    {FieldType::Float, "r8"},   {FieldType::Currency, "r8"}, {FieldType::Date, "date"},
};

// The first match wins, so Float and Currency both write "r8"; Currency is told apart by SUBTYPE
// "Money". A type missing from the table writes as "string".
const char* typeName(FieldType type) {
    for (const auto& t : kTypeNames)
        if (t.type == type) return t.name;
    return "string";
}

// The inverse of typeName. An absent or unknown fieldtype reads as Text, and "r8" reads as
// Currency only with SUBTYPE exactly "Money".
FieldType typeFromXml(const pugi::xml_node& field) {
    std::string_view name = field.attribute("fieldtype").as_string();
    std::string_view subtype = field.attribute("SUBTYPE").as_string();
    if (name == "bin.hex") return FieldType::Memo;
    if (name == "r8") return subtype == "Money" ? FieldType::Currency : FieldType::Float;
    if (name == "i4") return FieldType::Integer;
    if (name == "date") return FieldType::Date;
    return FieldType::Text;
}

// Below 0x20 only tab, line feed and carriage return are allowed; the code points FFFE and FFFF
// are refused.
bool allowedInXml(char32_t code) {
    if (code < 0x20) return code == 0x09 || code == 0x0A || code == 0x0D;
    return code != 0xFFFE && code != 0xFFFF;
}

// Appends the text as an attribute value, with the escapes the document writer uses: "&", "<" and
// the double quote as entities, the control characters left (tab, line feed, carriage return) as
// two-digit character references, everything else as it is.
void appendAttributeValue(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // code is below 32, so two digits always suffice: tab 9 gives "&#09;", carriage
                // return 13 gives "&#13;".
                if (static_cast<unsigned char>(c) < 0x20) {
                    const auto code = static_cast<unsigned char>(c);
                    out += "&#";
                    out += static_cast<char>('0' + code / 10);
                    out += static_cast<char>('0' + code % 10);
                    out += ';';
                } else {
                    // '>' and bytes of 0x80 and above go out unchanged.
                    out += c;
                }
        }
    }
}

void appendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    appendAttributeValue(out, value);
    out += '"';
}

// The attribute for any text: what appendAttribute(out, name, XmlText(text)) writes, in one walk.
// Runs of characters that need nothing go in whole; only the others are decoded one by one.
void appendTextAttribute(std::string& out, std::string_view name, std::string_view text) {
    out += ' ';
    out += name;
    out += "=\"";
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t plain = pos;
        // Bytes 0x20 to 0x7F other than & < and " are copied in bulk. For "a<b", "a" is copied,
        // "<" goes through the decoder, then "b" is copied.
        while (plain < text.size()) {
            const auto c = static_cast<unsigned char>(text[plain]);
            if (c < 0x20 || c >= 0x80 || c == '&' || c == '<' || c == '"') break;
            ++plain;
        }
        out.append(text.data() + pos, plain - pos);
        pos = plain;
        // Without this check, utf8::next would be called at the end of the text.
        if (pos == text.size()) break;
        // next advances pos past one character. Invalid sequences and disallowed code points are
        // dropped entirely, as XmlText drops them.
        const utf8::Char ch = utf8::next(text, pos);
        if (ch.valid && allowedInXml(ch.code)) appendAttributeValue(out, ch.bytes);
    }
    out += '"';
}

}  // namespace

std::string XmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Invalid UTF-8 and characters XML cannot carry are left out; every other character is
    // appended as ch.bytes holds it.
    utf8::forEach(text, [&](const utf8::Char& ch) {
        if (ch.valid && allowedInXml(ch.code)) out.append(ch.bytes);
    });
    return out;
}

DataPacket::DataPacket(std::vector<Field> fields) : fields_(std::move(fields)) {}

// Exact, case-sensitive match. With duplicate names the first field wins; -1 when absent.
int DataPacket::fieldIndex(std::string_view name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == name) return static_cast<int>(i);
    return -1;
}

void DataPacket::append(Row row) {
    // Short rows are padded with empty cells and long ones are cut to the field count. A Text cell
    // longer than its width, counted by Comprimento, is cut, e.g. width 3 turns "abcde" into
    // "abc". Width 0 means no limit.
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
    // An unknown field and a missing cell both read as an empty string.
    if (i < 0 || static_cast<size_t>(i) >= row.size()) return {};
    return row[static_cast<size_t>(i)];
}

// Builds the whole packet in memory; DataPacketWriter streams the same layout by hand.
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
        // A Memo field gets SUBTYPE "Text" and a WIDTH of 1 instead of its own width.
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
    // format_raw writes no indentation or line breaks, so the output matches DataPacketWriter's.
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

platform::FileOutcome DataPacket::save(const std::filesystem::path& file) const {
    // The file is written atomically, as a new file readable only by its owner.
    return platform::writeFileAtomically(file, toXml(), platform::NewFilePermissions::OwnerOnly);
}

std::optional<DataPacket> DataPacket::fromXml(std::string_view xml) {
    pugi::xml_document doc;
    // A parse error, or a document without a DATAPACKET root, gives nullopt.
    if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8))
        return std::nullopt;
    auto root = doc.child("DATAPACKET");
    if (!root) return std::nullopt;
    std::vector<Field> fields;
    // Missing METADATA or FIELDS nodes give an empty range under pugixml, so the packet has no
    // fields.
    for (auto f : root.child("METADATA").child("FIELDS").children("FIELD")) {
        Field field;
        field.name = f.attribute("attrname").as_string();
        field.type = typeFromXml(f);
        // as_int gives 0 for an absent WIDTH, which append treats as no limit.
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
    // Any read failure, such as a missing or oversized file, gives nullopt.
    if (!read.ok()) return std::nullopt;
    return fromXml(read.bytes);
}

// The header goes to the file at once. append then streams rows, and finish must run last to close
// the document and commit the file.
DataPacketWriter::DataPacketWriter(const std::filesystem::path& file, std::vector<Field> fields,
                                   platform::NewFilePermissions permissions)
    : fields_(std::move(fields)), file_(file, permissions) {
    std::string head =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><DATAPACKET Version="2.0"><METADATA>)";
    std::string fieldList;
    for (const Field& f : fields_) {
        names_.push_back(XmlText(f.name));
        fieldList += "<FIELD";
        appendAttribute(fieldList, "attrname", names_.back());
        appendAttribute(fieldList, "fieldtype", typeName(f.type));
        if (f.type == FieldType::Text) appendAttribute(fieldList, "WIDTH", std::to_string(f.width));
        if (f.type == FieldType::Memo) {
            appendAttribute(fieldList, "SUBTYPE", "Text");
            appendAttribute(fieldList, "WIDTH", "1");
        }
        if (f.type == FieldType::Currency) appendAttribute(fieldList, "SUBTYPE", "Money");
        fieldList += "/>";
    }
    // A packet without fields writes "<FIELDS/>".
    head += fieldList.empty() ? "<FIELDS/>" : "<FIELDS>" + fieldList + "</FIELDS>";
    head += "<PARAMS/></METADATA>";
    file_.write(head);
}

void DataPacketWriter::append(std::span<const std::string_view> cells) {
    // ROWDATA opens with the first row, so a packet with no rows can close it as "<ROWDATA/>" in
    // finish. row_ is reused between calls.
    row_ = anyRow_ ? "<ROW" : "<ROWDATA><ROW";
    anyRow_ = true;
    auto cell = cells.begin();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // Missing cells are written as empty attributes, and cells beyond the field count are
        // ignored.
        std::string_view text = cell != cells.end() ? *cell++ : std::string_view();
        const Field& f = fields_[i];
        std::string cut;
        // A text no longer in bytes than the width is no longer in characters either.
        if (f.type == FieldType::Text && f.width > 0 && text.size() > static_cast<std::size_t>(f.width) &&
            Comprimento(text) > f.width) {
            cut = SubTexto(text, 1, f.width);
            text = cut;
        }
        // names_ already went through XmlText in the constructor, so only the cell text is
        // filtered here.
        appendTextAttribute(row_, names_[i], text);
    }
    row_ += "/>";
    file_.write(row_);
}

platform::FileOutcome DataPacketWriter::finish() {
    // Picks the closing tags by whether any row was written, then commits the file and returns its
    // outcome.
    file_.write(anyRow_ ? "</ROWDATA></DATAPACKET>" : "<ROWDATA/></DATAPACKET>");
    return file_.commit();
}

}  // namespace simce::datapacket
