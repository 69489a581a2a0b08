// SPDX-License-Identifier: Proprietary
// The side files' XML: text from the database as XML can hold it, files that are no regular file,
// and writes that fail.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <iterator>
#include <random>

#include "datapacket/DataPacket.h"
#include "platform/FileKinds.h"
#include "platform/Platform.h"
#include "support/Files.h"

namespace simce::datapacket {
namespace {

namespace fs = std::filesystem;

// Tests the XML form of DataPacket. It checks which characters survive XmlText, that load reads
// only regular files, and that save replaces the target but keeps the old file when a write step
// fails. It also checks that the streaming DataPacketWriter writes exactly the bytes of
// DataPacket::toXml. packetWith builds a packet with an Integer and a Memo field and a single row;
// tests read packets back through fromXml or load. platform::testing::failWritesAt makes one write
// step fail, and the tests reset it to WriteStep::None straight after each use. Loads and saves on
// unusual file kinds run under std::async with a ten-second wait, so one that blocks fails the
// assertion.
DataPacket packetWith(const std::string& text) {
    DataPacket p({{"CODIGO", FieldType::Integer, 0}, {"NOME", FieldType::Memo, 0}});
    p.append({"1", text});
    return p;
}

// Why the text is no well-formed XML 1.0 as far as characters go, or empty: a raw control character
// but tab, LF and CR, or a character reference to one, or to U+FFFE / U+FFFF.
std::string forbiddenCharacterIn(const std::string& xml) {
    // The first pass refuses any raw byte below 0x20 other than tab, LF and CR. Bytes of 0x80 and
    // above are not looked at here.
    for (unsigned char c : xml)
        if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) return "raw byte " + std::to_string(c);
    // The second pass parses each character reference, as hex after &#x and as decimal after &#,
    // and refuses the same control range plus 0xFFFE and 0xFFFF. The search resumes two bytes past
    // each match.
    for (std::size_t at = xml.find("&#"); at != std::string::npos; at = xml.find("&#", at + 2)) {
        const std::size_t end = xml.find(';', at);
        std::string digits = xml.substr(at + 2, end - at - 2);
        const bool hex = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
        const unsigned long code = std::stoul(hex ? digits.substr(1) : digits, nullptr, hex ? 16 : 10);
        if ((code < 0x20 && code != 0x09 && code != 0x0A && code != 0x0D) || code == 0xFFFE || code == 0xFFFF)
            return "reference &#" + digits + ";";
    }
    // An empty result means nothing forbidden was found; the tests compare against "".
    return {};
}

TEST(DataPacket, TextIsWrittenAsXmlAllowsAndWhatItAllowsComesBack) {
    struct Case {
        const char* name;
        std::string text;
        std::string readBack;
    };
    // Each case pairs a stored text with what XmlText should make of it. Forbidden controls,
    // noncharacters and bytes that are not UTF-8 are dropped; everything else is kept byte for
    // byte, markup included, since escaping belongs to the writer. The literals are split so that
    // a hex escape does not take the next letter as a digit. In the NUL case, the length 14 counts
    // the 13 characters plus the literal's terminating NUL, so the text holds two NULs, and both
    // are dropped.
    const Case cases[] = {
        {"escape", "PREFEITURA\x1b[31m DE X", "PREFEITURA[31m DE X"},
        {"NUL and other C0",
         std::string("A\0B\x01"
                     "C\x08"
                     "D\x0b"
                     "E\x0c"
                     "F\x1f"
                     "G",
                     14),
         "ABCDEFG"},
        {"tab, line feed, carriage return", "a\tb\nc\rd\r\ne", "a\tb\nc\rd\r\ne"},
        {"blanks at the ends", "  x  ", "  x  "},
        {"markup characters", "<a href=\"x\">&amp;'</a>", "<a href=\"x\">&amp;'</a>"},
        {"accents and symbols", "São João – ação €ºª°§¹²³", "São João – ação €ºª°§¹²³"},
        {"DEL and C1 controls are allowed",
         "a\x7f"
         "b\xc2\x85"
         "c\xc2\x9f",
         "a\x7f"
         "b\xc2\x85"
         "c\xc2\x9f"},
        {"noncharacters U+FFFE and U+FFFF",
         "a\xef\xbf\xbe"
         "b\xef\xbf\xbf"
         "c",
         "abc"},
        {"characters past the basic plane", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {"bytes that are no UTF-8",
         "a\xff"
         "b\xc3"
         "c\xed\xa0\x80"
         "d",
         "abcd"},
        {"only controls", "\x1b\x1b\x07", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // XmlText alone must give readBack. The full trip through toXml and fromXml must then give
        // the same text, so the cleaning and the writer agree.
        EXPECT_EQ(XmlText(c.text), c.readBack);
        const std::string xml = packetWith(c.text).toXml();
        // Whatever the input, the written document must hold no forbidden raw byte or character
        // reference.
        EXPECT_EQ(forbiddenCharacterIn(xml), "") << xml;
        const auto back = DataPacket::fromXml(xml);
        ASSERT_TRUE(back.has_value()) << xml;
        ASSERT_EQ(back->rows().size(), 1u);
        EXPECT_EQ(back->cell(back->rows()[0], "NOME"), c.readBack);
        // The integer cell of the same row is unaffected by what the text cell held.
        EXPECT_EQ(back->cell(back->rows()[0], "CODIGO"), "1");
    }
}

// test::kFileKinds lists file kinds, each with the ReadProblem it should meet. load must return a
// packet only for the kinds whose problem is None.
TEST(DataPacket, OnlyRegularFilesAreRead) {
    const std::string xml = packetWith("PREFEITURA").toXml();
    for (const auto& c : test::kFileKinds) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path file = dir.path() / "DOC_ENTIDADE.XML";
        test::makeFileOfKind(file, c.kind, xml);
        // The load runs on another thread, so a kind whose open would block is caught by the
        // ten-second wait below.
        auto pending = std::async(std::launch::async, [&] { return DataPacket::load(file); });
        ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        const auto packet = pending.get();
        ASSERT_EQ(packet.has_value(), c.problem == platform::ReadProblem::None);
        if (packet) {
            EXPECT_EQ(packet->cell(packet->rows().at(0), "NOME"), "PREFEITURA");
        }
    }
}

// Whatever stood under the name, a link or a FIFO included, save must end with a regular file in
// its place, readable and writable by the owner only.
TEST(DataPacket, SaveReplacesWhateverHasTheNameAndKeepsItPrivate) {
    for (auto kind : {test::FileKind::Missing, test::FileKind::Regular, test::FileKind::LinkToRegular,
                      test::FileKind::Fifo}) {
        SCOPED_TRACE(static_cast<int>(kind));
        test::TempDir dir;
        const fs::path file = dir.path() / "DOC_ENTIDADE.XML";
        test::makeFileOfKind(file, kind, "velho");
        auto pending = std::async(std::launch::async, [&] { return packetWith("novo").save(file); });
        ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        const platform::FileOutcome outcome = pending.get();
        ASSERT_TRUE(outcome.ok()) << outcome.error;
        // symlink_status looks at the name itself, so a link left in place would fail here even if
        // its target were a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        const auto back = DataPacket::load(file);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->cell(back->rows().at(0), "NOME"), "novo");
    }
}

// For each write step made to fail, save returns an outcome that is not ok and whose error names
// the file, and the old bytes stay unchanged.
TEST(DataPacket, AFailedSaveLeavesTheOldFileAndSaysWhy) {
    using platform::testing::WriteStep;
    for (WriteStep step : {WriteStep::Create, WriteStep::Write, WriteStep::Flush, WriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        test::TempDir dir;
        const fs::path file = dir.path() / "LOG_ERROS.XML";
        const std::string old = packetWith("nove erros").toXml();
        test::makeFileOfKind(file, test::FileKind::Regular, old);
        platform::testing::failWritesAt(step);
        const platform::FileOutcome outcome = packetWith("").save(file);
        // Reset right after the save, so the checks and later tests write normally.
        platform::testing::failWritesAt(WriteStep::None);
        EXPECT_FALSE(outcome.ok());
        EXPECT_NE(outcome.error.find("LOG_ERROS.XML"), std::string::npos) << outcome.error;
        EXPECT_EQ(test::ReadFile(file), old);
    }
    // A real failure: a folder of that name.
    test::TempDir dir;
    // A directory under the name gives a real failure, with no step injected.
    fs::create_directory(dir.path() / "LOG_ERROS.XML");
    EXPECT_FALSE(packetWith("x").save(dir.path() / "LOG_ERROS.XML").ok());
}

// Rows of texts made of pieces that each take another path through the writer: plain ASCII runs,
// markup and quotes, control characters, accents, characters XML cannot hold, bytes that are no
// UTF-8; long enough, now and then, to be cut at the width of NOME.
std::vector<std::vector<std::string>> seededRows(int count) {
    // The pieces mix whole multi-byte characters, cut sequences, forbidden controls and markup, so
    // random texts cross every branch of the cleaning and escaping.
    static const char* const pieces[] = {
        "abc",  "NOTA DE EMPENHO ",
        "&",    "<",
        ">",    "\"",
        "'",    "\t",
        "\r\n", "\x01",
        "\x1f", "\x7f",
        "ç",    "Ã",
        "º",    "€",
        "😀",    "\xef\xbf\xbe",
        "\xff", "\x80",
        "\xc3", "\xe2\x82",
        " ",
    };
    // A fixed seed gives the same 500 rows on every run, so a failure can be reproduced.
    std::mt19937 random(20261213);
    // Each text has 0 to 12 pieces, so empty texts occur too.
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1), length(0, 12);
    const auto text = [&] {
        std::string t;
        for (std::size_t n = length(random); n > 0; --n)
            t += pieces[piece(random)];
        return t;
    };
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({std::to_string(i), text(), text(), "", "", "", text()});
    return rows;
}

// The row-by-row writer against the document writer: the same bytes for the same packet.
TEST(DataPacketWriter, WritesTheBytesOfTheDocumentWriter) {
    // This text holds every ASCII byte but NUL, so all the forbidden controls and every markup
    // character appear in one text.
    std::string everyAscii;
    for (int c = 1; c < 0x80; ++c)
        everyAscii += static_cast<char>(c);
    // There is one field of each FieldType. NOME has width 10, so the longer texts test that both
    // writers cut it at the same place.
    const std::vector<Field> allTypes = {
        {"SEQ", FieldType::Integer, 0}, {"NOME", FieldType::Text, 10},     {"LINHA", FieldType::Memo, 0},
        {"VALOR", FieldType::Float, 0}, {"TOTAL", FieldType::Currency, 0}, {"DATA", FieldType::Date, 0},
        {"LIVRE", FieldType::Text, 0},
    };
    struct Case {
        const char* name;
        std::vector<Field> fields;
        std::vector<std::vector<std::string>> rows;
    };
    // The cases include rows with fewer cells than fields and rows with cells but no fields, to
    // show both writers treat missing and extra cells alike.
    const Case cases[] = {
        {"no fields, no rows", {}, {}},
        {"no rows", allTypes, {}},
        {"no fields, two rows", {}, {{}, {"ignored"}}},
        {"every type",
         allTypes,
         {{"1", "curto", "linha", "1.5", "10.25", "2026-01-31", ""}, {"2", "", "", "", "", "", "x"}}},
        {"markup, quotes, apostrophes, line ends and tabs",
         allTypes,
         {{"3", "<a>&\"'", "<ROW A=\"1\"/>\r\n\t'x' & \"y\"", "", "", "", "a > b"}}},
        {"accents and texts cut in characters",
         allTypes,
         {{"4", "AÇÃOÉº ção é ã longo demais", "São João – ação €ºª°§", "", "", "", "ç"}}},
        {"every ASCII character, forbidden ones left out", allTypes, {{"5", everyAscii, everyAscii}}},
        {"bytes that are no UTF-8",
         allTypes,
         {{"6",
           "a\xff"
           "b",
           "c\xc3"
           "d\xef\xbf\xbe"}}},
        {"missing cells", allTypes, {{"7"}}},
        {"seeded texts of plain runs, markup, controls, accents and broken UTF-8", allTypes, seededRows(500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataPacket packet(c.fields);
        for (const auto& row : c.rows)
            packet.append(row);
        test::TempDir dir;
        const fs::path file = dir.path() / "LOG_ERROS.XML";
        DataPacketWriter writer(file, c.fields);
        for (const auto& row : c.rows) {
            // DataPacketWriter::append takes string_views, here viewing the test's own strings,
            // which outlive the call.
            const std::vector<std::string_view> cells(row.begin(), row.end());
            writer.append(cells);
        }
        // finish must succeed before the file is read; the file was opened with the writer's
        // construction.
        ASSERT_TRUE(writer.finish().ok());
        const std::string written = test::ReadFile(file), document = packet.toXml();
        // The comparison uses == with FirstDifference rather than EXPECT_EQ, so a mismatch in a
        // large document reports only where the bytes part.
        EXPECT_TRUE(written == document) << test::FirstDifference(written, document);
        // The streamed file gets the same owner-only permissions as DataPacket::save gives.
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        const auto back = DataPacket::load(file);
        ASSERT_TRUE(back) << written;
        // What the file holds is what XML can: the rows as appended, less what XmlText leaves out.
        std::vector<DataPacket::Row> held = packet.rows();
        for (auto& row : held)
            for (auto& cell : row)
                cell = XmlText(cell);
        EXPECT_EQ(back->rows(), held);
    }
}

// A writer destroyed without finish, or one whose finish fails at the flush, must leave the old
// file as it was and nothing else in the folder.
TEST(DataPacketWriter, AWriterNotFinishedOrFailedLeavesTheOldFile) {
    test::TempDir dir;
    const fs::path file = dir.path() / "LOG_ERROS.XML";
    const std::string old = packetWith("nove erros").toXml();
    test::makeFileOfKind(file, test::FileKind::Regular, old);
    {
        DataPacketWriter writer(file, {{"NOME", FieldType::Memo, 0}});
        writer.append({"novo"});
    }
    // Destroying the first writer without finish must not have touched the old file.
    EXPECT_EQ(test::ReadFile(file), old);
    {
        DataPacketWriter writer(file, {{"NOME", FieldType::Memo, 0}});
        writer.append({"novo"});
        platform::testing::failWritesAt(platform::testing::WriteStep::Flush);
        const platform::FileOutcome outcome = writer.finish();
        platform::testing::failWritesAt(platform::testing::WriteStep::None);
        EXPECT_FALSE(outcome.ok());
        EXPECT_NE(outcome.error.find("LOG_ERROS.XML"), std::string::npos) << outcome.error;
    }
    EXPECT_EQ(test::ReadFile(file), old);
    // A single entry, the old file, means nothing the two writers wrote stays in the folder.
    EXPECT_EQ(test::EntriesIn(dir.path()), 1) << "a temporary file was left behind";
}

}  // namespace
}  // namespace simce::datapacket
