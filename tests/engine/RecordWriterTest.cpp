// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/RecordWriter.h"
#include "support/TestSupport.h"

using namespace simce::engine;

TEST(Record, WritesFieldsInTheRecordNotation) {
    Record r;
    r.text("101", 3).text("57", 3).plain("201600");
    r.plain("").text("", 3).zerosText(2, "1").digitsText("123.456.789-09", 11).date(simce::Date{2016, 1, 31});
    r.date(simce::Date{})
        .value(1234.5)
        .value(simce::Decimal{-4, 3})
        .quoted("12")
        .pad("7", 3)
        .zeros(6, "12-345");
    EXPECT_EQ(
        r.line(),
        "\"101\",\"57\",201600,,\"   \",\"01\",\"12345678909\",20160131,0,1234.50,-0.00,\"12\",007,012345");
    EXPECT_EQ(r.fieldCount(), 14);
    r.clear();
    EXPECT_TRUE(r.empty());
    EXPECT_EQ(r.line(), "");
}

namespace {

// Takes bytes until its budget runs out, then fails like a full disk.
class FailingSink : public ByteSink {
  public:
    FailingSink(std::string& into, std::size_t budget) : into_(into), budget_(budget) {}
    void write(std::string_view bytes) override {
        if (bytes.size() > budget_) throw WriteError("/saida/GE202601.BAS", "No space left on device");
        budget_ -= bytes.size();
        into_.append(bytes);
    }
    void close() override {}

  private:
    std::string& into_;
    std::size_t budget_;
};

}  // namespace

TEST(LayoutFile, WritesWindows1252WithCrLfAfterEveryLine) {
    simce::test::TempDir dir;
    const auto path = dir.path() / "GE201601.BAS";
    {
        LayoutFile file(std::make_unique<FileSink>(path));
        file.writeLine("\"101\",\"SÃO\"");
        // On disk after every line, before the file is closed.
        EXPECT_EQ(simce::test::ReadFile(path), "\"101\",\"S\xC3O\"\r\n");
        file.writeLine("2,€");
        EXPECT_EQ(file.linesWritten(), 2);
        file.close();
    }
    EXPECT_EQ(simce::test::ReadFile(path), "\"101\",\"S\xC3O\"\r\n2,\x80\r\n");
}

TEST(LayoutFile, AWriteFailureNamesTheFile) {
    std::string written;
    LayoutFile file(std::make_unique<FailingSink>(written, 12));
    file.writeLine("1234567890");  // 12 bytes with CR LF
    try {
        file.writeLine("x");
        FAIL() << "the second line does not fit";
    } catch (const WriteError& e) {
        EXPECT_NE(std::string(e.what()).find("GE202601.BAS"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos);
    }
    EXPECT_EQ(written, "1234567890\r\n");
}

// Either policy gives the same bytes once the file is closed; only the per-write policy has them
// on disk before.
TEST(LayoutFile, BothFlushPoliciesGiveTheSameFile) {
    simce::test::TempDir dir;
    for (FlushPolicy policy : {FlushPolicy::EveryWrite, FlushPolicy::AtClose}) {
        const auto path = dir.path() / (policy == FlushPolicy::AtClose ? "B.BAS" : "A.BAS");
        LayoutFile file(std::make_unique<FileSink>(path, policy));
        std::string expected;
        for (int i = 0; i < 20000; ++i) {  // past the sink's block
            const std::string line = "\"" + std::to_string(i) + "\",\"AÇÃO\"";
            file.writeLine(line);
            expected += "\"" + std::to_string(i) + "\",\"A\xC7\xC3O\"\r\n";
        }
        if (policy == FlushPolicy::EveryWrite) {
            EXPECT_EQ(simce::test::ReadFile(path), expected);
        }
        file.close();
        EXPECT_EQ(simce::test::ReadFile(path), expected);
        file.close();  // a second close does nothing
    }
}

#ifdef __linux__
// A device that is always full: the per-write policy fails on the first line, the buffered one
// when the file is closed (its lines fit in the block); both name the file.
TEST(LayoutFile, AFullDiskFailsTheFileUnderEitherPolicy) {
    const std::filesystem::path full = "/dev/full";
    if (!std::filesystem::exists(full)) GTEST_SKIP() << "no /dev/full";
    for (FlushPolicy policy : {FlushPolicy::EveryWrite, FlushPolicy::AtClose}) {
        LayoutFile file(std::make_unique<FileSink>(full, policy));
        bool failed = false;
        try {
            file.writeLine("\"101\"");
            file.writeLine("\"102\"");
            EXPECT_EQ(policy, FlushPolicy::AtClose) << "the per-write policy fails on the first line";
            file.close();
        } catch (const WriteError& e) {
            failed = true;
            EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
            EXPECT_EQ(e.file(), full);
        }
        EXPECT_TRUE(failed) << (policy == FlushPolicy::AtClose ? "AtClose" : "EveryWrite");
    }
}
#endif

TEST(LayoutFile, AFolderThatIsGoneIsAWriteError) {
    simce::test::TempDir dir;
    EXPECT_THROW(FileSink(dir.path() / "missing" / "GE201601.BAS"), WriteError);
}
