// SPDX-License-Identifier: Proprietary
// Whole-file reading that opens only regular files, and writing through a temporary file and a
// rename that never leaves a partial file under the real name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <iterator>
#include <optional>
#include <tuple>

#include "platform/FileKinds.h"
#include "platform/Platform.h"
#include "support/Files.h"

namespace simce::platform {
namespace {

namespace fs = std::filesystem;

// The test makes later writes fail; whatever happens, the writes after it work again.
struct FailingWrites {
    // The fault is set through a free function, so it holds for every write until reset. The
    // destructor resets it to None even when an assertion leaves the scope early.
    explicit FailingWrites(testing::WriteStep step) { testing::failWritesAt(step); }
    ~FailingWrites() { testing::failWritesAt(testing::WriteStep::None); }
};

// Each case gets its own folder, so a FIFO, link or sparse file left by one case cannot be found
// by the next.
TEST(ReadRegularFile, EveryKindOfFile) {
    for (const auto& c : test::kFileKinds) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path file = dir.path() / "SIMCE.ini";
        test::makeFileOfKind(file, c.kind, "[CONEXAO]\r\nUsuario=ana\r\n");
        // A FIFO must be refused at once, not waited on: the read runs apart and is given a few
        // seconds.
        auto pending = std::async(std::launch::async, [&] { return readRegularFile(file); });
        // A read that blocked on the FIFO, waiting for a writer, would show up here as a timeout
        // instead of a result.
        ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        const FileRead r = pending.get();
        EXPECT_EQ(r.problem, c.problem);
        // A good read gives the exact bytes and an empty reason. Any problem gives no bytes and a
        // reason that names the path.
        if (c.problem == ReadProblem::None) {
            EXPECT_EQ(r.bytes, "[CONEXAO]\r\nUsuario=ana\r\n");
            EXPECT_TRUE(r.reason.empty());
        } else {
            EXPECT_TRUE(r.bytes.empty());
            EXPECT_NE(r.reason.find(file.string()), std::string::npos) << r.reason;
        }
    }
}

// The reader in pieces opens the same kinds of file as the whole-file read (any size: it has no
// limit of its own) and, once open, reads as a plain blocking file.
TEST(RegularFileReader, EveryKindOfFileAndTheBytesInPieces) {
    for (const auto& c : test::kFileKinds) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path file = dir.path() / "HISTORICO_ENVIOS.XML";
        test::makeFileOfKind(file, c.kind, "[CONEXAO]\r\nUsuario=ana\r\n");
        auto pending = std::async(std::launch::async, [&] {
            // The reader is opened inside the task, so a block while opening the FIFO is caught by
            // the same timeout as a block while reading.
            RegularFileReader reader(file);
            std::string bytes;
            // A 7-byte buffer forces several reads: the 24-byte content comes back as 7, 7, 7 and
            // 3 bytes, then 0 at the end.
            char piece[7];
            long long n = 0;
            // The size guard skips reading through the large sparse file; for that case only the
            // opening is judged.
            while (reader.ok() && reader.size() < 1024 && (n = reader.read(piece, sizeof piece)) > 0)
                bytes.append(piece, static_cast<std::size_t>(n));
            return std::make_tuple(reader.problem(), reader.reason(), bytes, n);
        });
        ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        const auto [problem, reason, bytes, last] = pending.get();
        // TooLarge is not a problem for this reader, which has no size limit, so the oversized
        // file must open cleanly.
        if (c.problem == ReadProblem::None || c.problem == ReadProblem::TooLarge) {
            EXPECT_EQ(problem, ReadProblem::None);
            if (c.problem == ReadProblem::None) {
                EXPECT_EQ(last, 0);
                EXPECT_EQ(bytes, "[CONEXAO]\r\nUsuario=ana\r\n");
            }
        } else {
            EXPECT_EQ(problem, c.problem);
            EXPECT_TRUE(bytes.empty());
            EXPECT_NE(reason.find(file.string()), std::string::npos) << reason;
        }
    }
}

// The second argument is the limit. A 5-byte file is read with limit 5 but refused with limit 4,
// so the limit itself is allowed.
TEST(ReadRegularFile, TheLimitIsInclusiveAndAnEmptyFileIsRead) {
    test::TempDir dir;
    const fs::path file = dir.path() / "x.xml";
    test::makeFileOfKind(file, test::FileKind::Regular, "12345");
    EXPECT_EQ(readRegularFile(file, 5).bytes, "12345");
    EXPECT_EQ(readRegularFile(file, 4).problem, ReadProblem::TooLarge);
    // The same path is rewritten with no content; an empty regular file is a good read, not a
    // problem.
    test::makeFileOfKind(file, test::FileKind::Regular, "");
    const FileRead empty = readRegularFile(file);
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.bytes.empty());
}

TEST(ReadRegularFile, AFileTheUserMayNotReadIsUnreadable) {
    // The superuser is not stopped by permission bits, so this case would find the file readable.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads any file";
    test::TempDir dir;
    const fs::path file = dir.path() / "x.ini";
    test::makeFileOfKind(file, test::FileKind::Regular, "a");
    // perms::none clears every bit, the owner's read bit included.
    fs::permissions(file, fs::perms::none);
    EXPECT_EQ(readRegularFile(file).problem, ReadProblem::Unreadable);
}

TEST(WriteFileAtomically, WritesNewAndReplacesOldFilesWhole) {
    test::TempDir dir;
    const fs::path file = dir.path() / "TCMCEPARAM.ini";
    ASSERT_TRUE(writeFileAtomically(file, "primeiro").ok());
    EXPECT_EQ(test::ReadFile(file), "primeiro");
    // 3 MiB plus 7 bytes.
    const std::string big(3 * 1024 * 1024 + 7, 'x');  // more than one write call
    ASSERT_TRUE(writeFileAtomically(file, big).ok());
    EXPECT_EQ(test::ReadFile(file), big);
    // Empty content replaces the old file with a zero-byte one; the old content is not kept.
    ASSERT_TRUE(writeFileAtomically(file, "").ok());
    EXPECT_EQ(fs::file_size(file), 0u);
    // Only the target is left in the folder, so each temporary file was renamed away.
    EXPECT_EQ(test::EntriesIn(dir.path()), 1) << "a temporary file was left behind";
}

TEST(WriteFileAtomically, KeepsTheModeOfTheFileItReplacesOrMakesItOwnerOnly) {
    test::TempDir dir;
    const fs::path file = dir.path() / "TCMCEPARAM.ini";
    test::makeFileOfKind(file, test::FileKind::Regular, "velho");
    // An unusual mode (rw-rw-r--) is set, so keeping it cannot be mistaken for some default mode.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read);
    const fs::perms before = fs::status(file).permissions();
    ASSERT_TRUE(writeFileAtomically(file, "novo").ok());
    EXPECT_EQ(fs::status(file).permissions(), before);

    const fs::path side = dir.path() / "LOG_ERROS.XML";
    test::makeFileOfKind(side, test::FileKind::Regular, "velho");
    fs::permissions(side, fs::perms::all);
    // With OwnerOnly the result is rw------- even though the file it replaces had every bit set.
    ASSERT_TRUE(writeFileAtomically(side, "<x/>", NewFilePermissions::OwnerOnly).ok());
    EXPECT_EQ(fs::status(side).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(WriteFileAtomically, AFailedWriteLeavesTheOldFileAndSaysWhy) {
    struct Case {
        testing::WriteStep step;
        // Fragments are used instead of whole words, so the match does not depend on capitals or
        // on the exact wording of the system text.
        const char* reason;  // part of the operating system's text for the simulated fault
    };
    const Case cases[] = {
        {testing::WriteStep::Create, "ermission"},
        {testing::WriteStep::Write, "space"},
        {testing::WriteStep::Flush, "output"},
        {testing::WriteStep::Rename, "link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        test::TempDir dir;
        const fs::path file = dir.path() / "TCMCEPARAM.ini";
        test::makeFileOfKind(file, test::FileKind::Regular, "[TCMCE]\r\nBLOCO_NOTAS=notas\r\n");
        FileOutcome outcome;
        {
            FailingWrites failing(c.step);
            outcome = writeFileAtomically(file, "[TCMCE]\r\n");
        }
        EXPECT_FALSE(outcome.ok());
        EXPECT_FALSE(static_cast<bool>(outcome));
        EXPECT_NE(outcome.error.find("TCMCEPARAM.ini"), std::string::npos) << outcome.error;
        EXPECT_NE(outcome.error.find(c.reason), std::string::npos) << outcome.error;
        // The old content survives even a failure at Rename, after the temporary file was fully
        // written, and no temporary file is left behind.
        EXPECT_EQ(test::ReadFile(file), "[TCMCE]\r\nBLOCO_NOTAS=notas\r\n");
        EXPECT_EQ(test::EntriesIn(dir.path()), 1) << "a temporary file was left behind";
    }
}

TEST(WriteFileAtomically, RealFailuresAndNamesThatAreNoRegularFile) {
    test::TempDir dir;
    // No folder to write in.
    EXPECT_FALSE(writeFileAtomically(dir.path() / "nao-existe" / "x.xml", "x").ok());
    // A folder under the name is not replaced.
    fs::create_directory(dir.path() / "pasta");
    fs::path inside = dir.path() / "pasta" / "dentro";
    test::makeFileOfKind(inside, test::FileKind::Regular, "fica");
    // A folder at the target name makes the write fail, and the files inside it stay untouched.
    EXPECT_FALSE(writeFileAtomically(dir.path() / "pasta", "x").ok());
    EXPECT_EQ(test::ReadFile(inside), "fica");
    // A link is replaced by the file, never written through: its target keeps its content.
    const fs::path link = dir.path() / "DOC_OFICIO.XML";
    test::makeFileOfKind(link, test::FileKind::LinkToRegular, "alvo");
    // The link is replaced by a regular file, and the file it pointed to keeps "alvo".
    ASSERT_TRUE(writeFileAtomically(link, "novo").ok());
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(test::ReadFile(link), "novo");
    EXPECT_EQ(test::ReadFile(dir.path() / "alvo-de-DOC_OFICIO.XML"), "alvo");
    // A FIFO is replaced at once instead of waiting for a reader.
    const fs::path fifo = dir.path() / "DOC_ENTIDADE.XML";
    test::makeFileOfKind(fifo, test::FileKind::Fifo, "");
    // Opening a FIFO for writing could wait for a reader, so the write runs in a task and is given
    // a time limit.
    auto pending = std::async(std::launch::async, [&] { return writeFileAtomically(fifo, "<x/>"); });
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(pending.get().ok());
    // symlink_status looks at the name itself, so a link left in place would not pass as a regular
    // file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(fifo)));
    EXPECT_EQ(test::ReadFile(fifo), "<x/>");
}

TEST(AtomicFileWriter, PiecesMakeTheFileOnlyWhenCommitted) {
    test::TempDir dir;
    const fs::path file = dir.path() / "LOG_ERROS.XML";
    test::makeFileOfKind(file, test::FileKind::Regular, "velho");
    std::string expected;
    {
        AtomicFileWriter writer(file, NewFilePermissions::OwnerOnly);
        // Small pieces that fill the buffer many times, one larger than the buffer, an empty one.
        for (int i = 0; i < 20000; ++i) {
            const std::string piece = "<ROW N=\"" + std::to_string(i) + "\"/>";
            writer.write(piece);
            expected += piece;
        }
        const std::string big(200 * 1024, 'x');
        writer.write(big);
        writer.write("");
        expected += big;
        // Halfway through writing, the file on disk still holds its old content.
        EXPECT_EQ(test::ReadFile(file), "velho") << "the old file stays until the commit";
        ASSERT_TRUE(writer.commit().ok());
    }
    EXPECT_EQ(test::ReadFile(file), expected);
    // The old file here had the default mode; after the commit it is owner-only, as asked.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(test::EntriesIn(dir.path()), 1) << "a temporary file was left behind";

    // A writer dropped before its commit (an exception on the way) leaves the file as it was.
    {
        // The writer is destroyed without a commit, so the temporary file is discarded and the 100
        // KiB never appear.
        AtomicFileWriter writer(file);
        writer.write(std::string(100 * 1024, 'y'));
    }
    EXPECT_EQ(test::ReadFile(file), expected);
    EXPECT_EQ(test::EntriesIn(dir.path()), 1) << "a temporary file was left behind";
}

TEST(AtomicFileWriter, AFailureOnTheWayIsToldAtTheCommitAndLeavesTheOldFile) {
    for (const auto step : {testing::WriteStep::Create, testing::WriteStep::Write, testing::WriteStep::Flush,
                            testing::WriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        test::TempDir dir;
        const fs::path file = dir.path() / "achados.csv";
        test::makeFileOfKind(file, test::FileKind::Regular, "velho");
        // The optional lets the Create case build the writer inside the failing scope, where the
        // fault hits the writer's own file creation. Every other step builds it before the fault
        // is set.
        std::optional<AtomicFileWriter> writer;
        if (step != testing::WriteStep::Create) {
            writer.emplace(file);
            writer->write(std::string(100 * 1024, 'a'));  // past the buffer: written before the commit
        }
        {
            FailingWrites failing(step);
            if (!writer) writer.emplace(file);
            // These writes do not report the fault; it is held until commit(), which must fail and
            // name the file.
            writer->write(std::string(100 * 1024, 'b'));
            writer->write("c");
            const FileOutcome outcome = writer->commit();
            EXPECT_FALSE(outcome.ok());
            EXPECT_NE(outcome.error.find("achados.csv"), std::string::npos) << outcome.error;
        }
        // Whichever step failed, the old content stays and no temporary file is left in the
        // folder.
        EXPECT_EQ(test::ReadFile(file), "velho");
        EXPECT_EQ(test::EntriesIn(dir.path()), 1) << "a temporary file was left behind";
    }
}

}  // namespace
}  // namespace simce::platform
