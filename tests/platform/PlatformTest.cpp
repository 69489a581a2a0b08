// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/Platform.h"
#include "support/Files.h"

namespace simce::platform {
namespace {

namespace fs = std::filesystem;

// The folder must be absolute and hold an entry whose stem is test_platform, so this passes only
// when the test binary has that name; comparing the stem ignores an extension such as .exe.
TEST(Platform, ExecutableFolderHoldsThisTest) {
    const fs::path folder = executableFolder();
    EXPECT_TRUE(folder.is_absolute());
    bool found = false;
    for (const auto& e : fs::directory_iterator(folder))
        found = found || e.path().stem() == "test_platform";
    EXPECT_TRUE(found) << folder;
}

TEST(Platform, EnvironmentMatchesTheProcessEnvironment) {
    // Each name is checked whichever way the process has it: a set variable must come back with
    // the same text, an unset one with no value, so the loop holds on any platform.
    for (const char* name : {"PATH", "HOME", "SIMCE_HOME", "APPDATA"}) {
        const char* expected = std::getenv(name);
        const auto value = environment(name);
        ASSERT_EQ(value.has_value(), expected != nullptr) << name;
        if (expected) {
            EXPECT_EQ(*value, expected) << name;
        }
    }
    // A name that should be set nowhere checks the no-value case even when all four names above
    // happen to exist.
    EXPECT_FALSE(environment("SIMCE_VARIAVEL_QUE_NAO_EXISTE_7f3a").has_value());
}

TEST(Platform, Utf8PathsRoundTripAndNameRealFiles) {
    // Accented letters, an en dash and the euro sign give multibyte UTF-8 sequences; the round
    // trip must give back the same bytes.
    const std::string name = "São João – ação €.txt";
    EXPECT_EQ(pathToUtf8(pathFromUtf8(name)), name);
    // The converted path must still split at the separator, so filename() gives back only the
    // name.
    EXPECT_EQ(pathToUtf8(pathFromUtf8("pasta/" + name).filename()), name);

    test::TempDir dir;
    test::WriteFile(dir.path() / pathFromUtf8(name), "x");
    int seen = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        seen += pathToUtf8(e.path().filename()) == name;
    EXPECT_EQ(seen, 1);

    std::FILE* f = openFile(dir.path() / pathFromUtf8(name), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fgetc(f), 'x');
    std::fclose(f);
    // Opening for writing inside a missing folder gives nullptr; the folder is not created on the
    // way.
    EXPECT_EQ(openFile(dir.path() / "nao" / "existe.txt", "wb"), nullptr);
}

TEST(Platform, RestrictToOwner) {
    test::TempDir dir;
    const fs::path file = dir.path() / "LOG_ERROS.XML";
    test::WriteFile(file, "<x/>");
    EXPECT_TRUE(restrictToOwner(file));
#ifndef _WIN32
    // Masking with perms::all drops the special bits, and only owner read and write may remain,
    // with nothing for group or others.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
#endif
    // A missing file is reported as a failure, not as already restricted.
    EXPECT_FALSE(restrictToOwner(dir.path() / "nao_existe.xml"));
}

#ifndef _WIN32
TEST(Platform, ExecutableFiles) {
    test::TempDir dir;
    const fs::path plain = dir.path() / "texto.txt";
    test::WriteFile(plain, "x");
    // replace sets exactly these bits, so no execute bit survives from how WriteFile created the
    // file; group_read makes it readable but still not executable.
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                    fs::perm_options::replace);
    EXPECT_FALSE(isExecutableFile(plain));
    // Adding owner_exec alone is enough for the file to count as executable.
    fs::permissions(plain, fs::perms::owner_exec, fs::perm_options::add);
    EXPECT_TRUE(isExecutableFile(plain));
    // A folder has execute bits but is not a regular file, so it is refused.
    EXPECT_FALSE(isExecutableFile(dir.path()));
    EXPECT_FALSE(isExecutableFile(dir.path() / "nao_existe"));
}

// The arguments reach the program one by one, with no shell reading them on the way.
TEST(Platform, StartProgramPassesArgumentsVerbatim) {
    test::TempDir dir;
    const fs::path script = dir.path() / "eco";
    // The first argument names the output; the rest are written one per line to a .tmp file and
    // then renamed, so the output appears only when complete and the polling below never reads
    // half a list.
    test::WriteFile(script,
                    "#!/bin/sh\n"
                    "out=\"$1\"; shift\n"
                    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\n"
                    "mv \"$out.tmp\" \"$out\"\n");
    // owner_all gives the owner read, write and execute, which startProgram needs, as the next
    // test shows.
    fs::permissions(script, fs::perms::owner_all, fs::perm_options::replace);
    const fs::path out = dir.path() / "saida.txt";
    // Each of these would change if a shell read it: the space splits, the quotes vanish, $HOME
    // and $(false) expand, the semicolon ends a command, * globs, the empty string disappears and
    // the backslashes can act as escapes.
    const std::vector<std::string> args = {"com espaço", "\"aspas\"", "$HOME", "a;b",
                                           "$(false)",   "*",         "",      "C:\\Arquivos\\GE201601.BAS"};
    std::vector<std::string> all = {pathToUtf8(out)};
    all.insert(all.end(), args.begin(), args.end());
    // startProgram returns without waiting for the program, so its output is awaited below.
    ASSERT_TRUE(startProgram(script, all));

    // Polls every 20 ms for at most 20 s; the rename in the script makes existence mean the list
    // is complete.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(out)) << "the program did not run";
    std::istringstream in(test::ReadFile(out));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // One line per argument in order; the empty argument shows up as an empty line, so the count
    // is checked too.
    EXPECT_EQ(lines, args);
}

TEST(Platform, StartProgramRefusesWhatItCannotRunSafely) {
    test::TempDir dir;
    const fs::path plain = dir.path() / "texto.txt";
    test::WriteFile(plain, "x");
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    EXPECT_FALSE(startProgram(plain, {}));                      // not executable
    EXPECT_FALSE(startProgram(dir.path() / "nao_existe", {}));  // missing
    EXPECT_FALSE(startProgram("sh", {"-c", "true"}));           // relative: no search path
    EXPECT_FALSE(startProgram(dir.path(), {}));                 // a folder
}

// Writes an sh script with the given body, makes it readable, writable and executable by its owner
// only, and returns its path.
fs::path shellScript(const fs::path& folder, const std::string& name, const std::string& body) {
    const fs::path script = folder / name;
    test::WriteFile(script, "#!/bin/sh\n" + body);
    fs::permissions(script, fs::perms::owner_all, fs::perm_options::replace);
    return script;
}

// The arguments arrive one by one, the output is captured whole (more than a pipe holds, so a
// reader that waits for the program before reading would hang), and the exit status comes back.
TEST(Platform, RunProgramCapturesOutputAndExitStatus) {
    test::TempDir dir;
    const fs::path script = shellScript(dir.path(), "eco",
                                        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done\n"
                                        "head -c 300000 /dev/zero | tr '\\000' x\n"
                                        "echo 'para o erro' >&2\n"
                                        "exit 3\n");
    const std::vector<std::string> args = {"com espaço", "\"aspas\"", "$HOME", "a;b", ""};
    const ProgramRun run = runProgram(script, args);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 3);
    // The stderr line is not part of the expected text, so output holds standard output only.
    const std::string expected = "com espaço\n\"aspas\"\n$HOME\na;b\n\n" + std::string(300000, 'x');
    // Sizes are compared first so a mismatch reports two numbers; the whole comparison then goes
    // through EXPECT_TRUE so gtest does not print two 300 KB strings.
    EXPECT_EQ(run.output.size(), expected.size());
    EXPECT_TRUE(run.output == expected);
}

// Wall time covers the whole program, CPU time only what it computed, and the peak memory is the
// program's own, not the caller's.
TEST(Platform, RunProgramMeasuresTimeAndMemory) {
    test::TempDir dir;
    const ProgramRun sleeper = runProgram(shellScript(dir.path(), "dorme", "sleep 0.3\n"), {});
    ASSERT_TRUE(sleeper.started);
    EXPECT_EQ(sleeper.exitCode, 0);
    // sleep 0.3 takes at least 0.3 s of wall time while using almost no CPU, so the CPU time must
    // stay below it.
    EXPECT_GE(sleeper.wallSeconds, 0.3);
    EXPECT_LT(sleeper.cpuSeconds, sleeper.wallSeconds);

    const ProgramRun busy = runProgram(
        shellScript(dir.path(), "conta", "i=0; while [ $i -lt 150000 ]; do i=$((i+1)); done\n"), {});
    ASSERT_TRUE(busy.started);
    EXPECT_GT(busy.cpuSeconds, 0.05);

    // The shell keeps the 16 MB text in a variable; the plain one stays small.
    const ProgramRun big = runProgram(
        shellScript(dir.path(), "grande", "x=$(head -c 16000000 /dev/zero | tr '\\000' a); echo ${#x}\n"),
        {});
    ASSERT_TRUE(big.started);
    EXPECT_EQ(big.output, "16000000\n");
    const ProgramRun small = runProgram(shellScript(dir.path(), "pequeno", "echo ok\n"), {});
    ASSERT_TRUE(small.started);
    // ${#x} prints 16000000, the length held in the variable, so the shell's peak resident size
    // must reach at least that many bytes.
    EXPECT_GE(big.peakResidentBytes, 16'000'000);
    EXPECT_GT(small.peakResidentBytes, 0);
    // The trivial script must report a measured, nonzero peak that stays under 8,000,000 bytes.
    EXPECT_LT(small.peakResidentBytes, 8'000'000);
}

TEST(Platform, RunProgramRefusesWhatItCannotRunSafely) {
    test::TempDir dir;
    const fs::path plain = dir.path() / "texto.txt";
    test::WriteFile(plain, "x");
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    // The same four refusals as startProgram: not executable, missing, a bare name with no folder,
    // and a folder.
    for (const fs::path& program : {plain, dir.path() / "nao_existe", fs::path("sh"), dir.path()}) {
        const ProgramRun run = runProgram(program, {"-c", "true"});
        EXPECT_FALSE(run.started) << program;
        // A run that never started reports exit code -1 and no output.
        EXPECT_EQ(run.exitCode, -1) << program;
        EXPECT_TRUE(run.output.empty()) << program;
    }
}
#endif

#ifndef _WIN32
// Two holders of one lock file exclude each other, in one process as in two; the lock is the
// holder's until it releases it or ends, however it ends.
TEST(Platform, AnExclusiveLockHasOneHolderAtATime) {
    const test::TempDir dir;
    const fs::path file = dir.path() / "trava.lock";
    // The second argument is how long to wait in milliseconds; the lock is free here, so it is
    // taken at once.
    ExclusiveLock first(file, 0);
    ASSERT_TRUE(first.held()) << first.error();
    EXPECT_TRUE(first.error().empty());
    const auto started = std::chrono::steady_clock::now();
    const ExclusiveLock second(file, 200);
    EXPECT_FALSE(second.held());
    // busy tells that another holder has the lock, apart from other failures, and the error text
    // must name the file.
    EXPECT_TRUE(second.busy());
    EXPECT_NE(second.error().find(pathToUtf8(file)), std::string::npos) << second.error();
    // Measured from before the constructor: a refused lock waits its whole 200 ms before giving
    // up.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200)) << "it waited";
    // A lock released while another waits is taken by the waiter.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        first.release();
    });
    // The waiter may wait up to 5 s; the other thread releases after about 100 ms, so it gets the
    // lock well within that.
    ExclusiveLock third(file, 5000);
    releaser.join();
    EXPECT_TRUE(third.held()) << third.error();
    // No lock file is left in the folder once the lock is let go.
    third.release();
    EXPECT_FALSE(fs::exists(file));
}

// Holders that come and go (each removing the file as it lets go) never hold the lock two at once.
TEST(Platform, AnExclusiveLockTakenAndLetGoInTurnHasOneHolderAtATime) {
    const test::TempDir dir;
    const fs::path file = dir.path() / "trava.lock";
    // inside counts current holders, overlaps counts entries made while another holder was inside,
    // and taken counts successful locks.
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> taken{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 40; ++i) {
                // A 20 s wait is long enough for every one of the 4 × 40 = 160 attempts to get the
                // lock, which the count below requires.
                const ExclusiveLock lock(file, 20000);
                if (!lock.held()) continue;
                ++taken;
                // The increment gives the new count; anything but 1 means another thread held the
                // lock at the same moment.
                if (++inside != 1) ++overlaps;
                // Holding the lock for a while gives the other threads time to collide if
                // exclusion failed, including while the file is removed and made again.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                --inside;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(taken.load(), 160);
    EXPECT_EQ(overlaps.load(), 0);
}

TEST(Platform, AnExclusiveLockIsNeverTakenThroughALinkOrOnAFolder) {
    const test::TempDir dir;
    const fs::path target = dir.path() / "alvo";
    test::WriteFile(target, "not a lock file");
    // A link to an ordinary file and a folder, both named like lock files.
    fs::create_symlink(target, dir.path() / "link.lock");
    fs::create_directories(dir.path() / "pasta.lock");
    for (const char* name : {"link.lock", "pasta.lock"}) {
        const ExclusiveLock lock(dir.path() / name, 0);
        EXPECT_FALSE(lock.held()) << name;
        // Neither counts as busy: the refusal is an error that names the path, not a report of
        // another holder.
        EXPECT_FALSE(lock.busy()) << name;
        EXPECT_NE(lock.error().find(name), std::string::npos) << lock.error();
    }
    // The target's text is unchanged, so nothing was written or truncated through the link.
    EXPECT_EQ(test::ReadFile(target), "not a lock file");
}

TEST(Platform, AnExclusiveLockDiesWithItsHolder) {
    const test::TempDir dir;
    const fs::path file = dir.path() / "trava.lock";
    // The pipe lets the child report whether it got the lock before the parent tests it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child takes the lock, reports y or n, then pauses forever still holding it until it is
    // killed.
    if (child == 0) {
        const ExclusiveLock held(file, 0);
        const char answer = held.held() ? 'y' : 'n';
        // _exit leaves the forked child without running the atexit handlers and test teardown it
        // shares with the parent.
        if (write(ready[1], &answer, 1) != 1) _exit(1);
        for (;;)
            pause();
    }
    // The parent closes its write end, so read returns 0 instead of blocking if the child dies
    // before writing.
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    ASSERT_EQ(answer, 'y');
    // A wait of 0 finds the lock busy while the child is alive.
    EXPECT_TRUE(ExclusiveLock(file, 0).busy()) << "the other process holds it";
    // SIGKILL gives the child no chance to release the lock; waitpid reaps it, so it has ended
    // before the next attempt.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const ExclusiveLock after(file, 0);
    EXPECT_TRUE(after.held()) << "a killed holder leaves no lock behind: " << after.error();
}

TEST(Platform, ProcessIdIsThisProcess) {
    // processId returns long, so getpid is cast to match.
    EXPECT_EQ(processId(), static_cast<long>(getpid()));
}
#endif

TEST(Platform, LocalTimeAndTerminal) {
    const std::tm now = localTime();
    // tm_year counts from 1900 and tm_mon from 0, hence the offset and the 0 to 11 range.
    EXPECT_GE(now.tm_year + 1900, 2024);
    EXPECT_GE(now.tm_mon, 0);
    EXPECT_LE(now.tm_mon, 11);
    EXPECT_GE(now.tm_mday, 1);
    EXPECT_LE(now.tm_mday, 31);
    EXPECT_FALSE(isTerminal(99));  // no such stream
}

}  // namespace
}  // namespace simce::platform
