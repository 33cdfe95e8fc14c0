// The archiver as a program killed at random moments of an update or a move,
// and writing to a full disk: the old archive stays whole, no source is lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "lha_test_support.h"

namespace lha::test {
namespace {

using Clock = std::chrono::steady_clock;

// Runs the archiver as a child process, kills it or limits its file size or memory, then checks
// what is left in the directory. File contents follow from an index alone, so a test can make the
// expected bytes again at any time. The fixture starts from eight sources and an archive of the
// first two, whose bytes are kept as the measure of an unchanged archive. Rounds of killed updates
// and moves restore that state first, because a run may have replaced the archive or deleted
// sources.
std::string Content(int index, std::size_t size) {
    std::mt19937 generator(static_cast<unsigned>(index));
    std::string text;
    while (text.size() < size)
        text += "line " + std::to_string(generator() % 5000) + " of file " + std::to_string(index) + "\n";
    // The loop stops at the first whole line that reaches the size; cutting here makes the length
    // exact.
    text.resize(size);
    return text;
}

// Forks, sets up the child's directory, limit and standard output, and runs the archiver without a
// shell, so "*.txt" reaches it unexpanded. The caller owns the returned process and has to wait
// for it. Standard error is inherited, which lets a caller redirect it beforehand.
pid_t Start(const fs::path& directory, const std::vector<std::string>& arguments, rlim_t fileSizeLimit = RLIM_INFINITY,
            const char* output = "/dev/null") {
    pid_t child = fork();
    if (child == 0) {
        if (chdir(directory.c_str()) != 0) _exit(127);
        struct rlimit limit {
            fileSizeLimit, fileSizeLimit
        };
        // The limit outlasts execv. Writing past it raises SIGXFSZ, which by default ends the
        // process, so the tests that expect status 2 also require the archiver to survive that
        // signal and see the write fail.
        setrlimit(RLIMIT_FSIZE, &limit);
        int out = open(output, O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(out, 1);
        std::vector<char*> argv;
        std::string program = LhaProgram().string();
        argv.push_back(program.data());
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit leaves without flushing output buffers copied from
        // the test process or running its exit handlers.
        _exit(127);
    }
    return child;
}

// Gives -1 for a child ended by a signal, so a killed run is never mistaken for one that exited
// with a status.
int Wait(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Interruptions : public ::testing::Test {
protected:
    static constexpr int kFiles = 8;

    void SetUp() override {
        // Only files 0 and 1 go into the old archive, so adding "*.txt" must write a different
        // one, and ExpectNothingLost can tell the two apart by their bytes.
        for (int i = 0; i < kFiles; ++i) WriteFile(dir / Name(i), Content(i, 400000));
        TestEnvironment env(dir.path());
        ASSERT_EQ(env.Run("a old.lzh " + Name(0) + " " + Name(1)), 0) << env.errors;
        oldArchive = ReadFile(dir / "old.lzh");
    }

    static std::string Name(int i) { return "file" + std::to_string(i) + ".txt"; }

    // Puts back the archive and only those sources that are missing; the ones still there were
    // checked by ExpectNothingLost or never changed. Leftover temporary files go too, since
    // SIGKILL gives a process no chance to remove its own.
    void Restore() {
        WriteFile(dir / "old.lzh", oldArchive);
        for (int i = 0; i < kFiles; ++i)
            if (!fs::exists(dir / Name(i))) WriteFile(dir / Name(i), Content(i, 400000));
        for (auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().string().find(".lhtmp-") != std::string::npos) fs::remove(entry.path());
    }

    // The archive is the old one or a whole new one; a file that is gone is in it.
    void ExpectNothingLost(const std::string& when) {
        std::string archive = ReadFile(dir / "old.lzh");
        // Any difference counts as a replacement, so a half-written archive is not excused: it has
        // to pass the archiver's own test below.
        bool replaced = archive != oldArchive;
        if (replaced) {
            TestEnvironment check(dir.path());
            ASSERT_EQ(check.Run("t old.lzh"), 0) << when << check.errors;
        }
        for (int i = 0; i < kFiles; ++i) {
            if (fs::exists(dir / Name(i))) {
                EXPECT_EQ(ReadFile(dir / Name(i)), Content(i, 400000)) << when;
                continue;
            }
            // A source may be gone only if a new archive took the old one's place, and its full
            // contents must then come out of that archive.
            ASSERT_TRUE(replaced) << Name(i) << " deleted while the old archive stayed, " << when;
            TestEnvironment print(dir.path());
            ASSERT_EQ(print.Run("p old.lzh " + Name(i)), 0) << when;
            EXPECT_EQ(print.output, Content(i, 400000)) << Name(i) << " lost, " << when;
        }
    }

    // Times one undisturbed run, then kills 30 more at moments spread over that time. The first
    // run also has to succeed, or the measured time would mean nothing.
    void KillAtRandomMoments(const std::vector<std::string>& arguments) {
        Clock::time_point start = Clock::now();
        ASSERT_EQ(Wait(Start(dir.path(), arguments)), 0);
        auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        std::mt19937 generator(42);
        for (int round = 0; round < 30; ++round) {
            Restore();
            // The remainder covers both ends: for a run of 20000 us the delay is 0 to 20000 us.
            // The seed fixes the random numbers, but the delays still vary with the measured time.
            auto delay = std::chrono::microseconds(generator() % (whole + 1));
            pid_t child = Start(dir.path(), arguments);
            std::this_thread::sleep_for(delay);
            kill(child, SIGKILL);
            // The child may have finished before the kill; until it is waited for, its process
            // number stays taken, so the signal cannot hit another process. Its status is ignored,
            // as both endings are allowed, but it must be gone before the files are examined.
            Wait(child);
            ExpectNothingLost("killed after " + std::to_string(delay.count()) + " us");
        }
    }

    ScratchDirectory dir;
    std::string oldArchive;
};

TEST_F(Interruptions, AKilledUpdateLeavesTheOldArchiveWhole) { KillAtRandomMoments({"a", "old.lzh", "*.txt"}); }

TEST_F(Interruptions, AKilledMoveLosesNoFile) { KillAtRandomMoments({"m", "-c", "old.lzh", "*.txt"}); }

TEST_F(Interruptions, AFullDiskLeavesTheOldArchiveAndEverySource) {
    for (const char* command : {"a", "m"}) {
        int errors[2];
        ASSERT_EQ(pipe(errors), 0);
        pid_t child = fork();
        if (child == 0) {
            dup2(errors[1], 2);
            close(errors[0]);
            // Start redirects only standard output, so this process in between points standard
            // error at the pipe and passes the archiver's status on. A -1 from Wait becomes 255
            // here, which still differs from the expected 2.
            _exit(Wait(Start(dir.path(), {command, "-c", "-z1", "old.lzh", "*.txt"}, 1000000)));
        }
        // Without this the parent would hold a write end itself and the read loop would never see
        // the end of the pipe. Reading before waiting also keeps a full pipe from blocking the
        // child.
        close(errors[1]);
        std::string message;
        char block[512];
        for (ssize_t got; (got = read(errors[0], block, sizeof block)) > 0;)
            message.append(block, static_cast<std::size_t>(got));
        close(errors[0]);
        EXPECT_EQ(Wait(child), 2) << command;
        EXPECT_NE(message.find("cannot write old.lzh: File too large; the archive is unchanged"), std::string::npos)
            << message;
        EXPECT_EQ(ReadFile(dir / "old.lzh"), oldArchive) << command;
        for (int i = 0; i < kFiles; ++i) EXPECT_TRUE(fs::exists(dir / Name(i))) << command;
        for (auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().string().find(".lhtmp-"), std::string::npos) << entry.path();
    }
}

TEST_F(Interruptions, AFullDiskDuringExtractionLeavesNoPartialFile) {
    fs::create_directories(dir / "out");
    // Each member is 400000 bytes, so the limit of 100000 stops the first file partway; the
    // directory is empty only if that part is removed.
    pid_t child = Start(dir / "out", {"x", "../old.lzh"}, 100000);
    EXPECT_EQ(Wait(child), 2);
    EXPECT_TRUE(fs::is_empty(dir / "out"));
}

// Killed while it extracts, on one thread or several, the archiver leaves
// whole files only: nothing half-written under a member's name or any other.
TEST_F(Interruptions, AKilledExtractionLeavesOnlyWholeFiles) {
    TestEnvironment env(dir.path());
    ASSERT_EQ(env.Run("a all.lzh *.txt"), 0) << env.errors;
    const fs::path out = dir / "out";
    fs::create_directories(out);
    Clock::time_point start = Clock::now();
    ASSERT_EQ(Wait(Start(out, {"x", "-j1", "../all.lzh"})), 0);
    auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    std::mt19937 generator(15);
    for (int round = 0; round < 30; ++round) {
        fs::remove_all(out);
        fs::create_directories(out);
        auto delay = std::chrono::microseconds(generator() % (whole + 1));
        // Even rounds use one thread and odd rounds four, with delays drawn from the time of the
        // one-thread run.
        pid_t child = Start(out, {"x", round % 2 ? "-j4" : "-j1", "../all.lzh"});
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
        Wait(child);
        for (auto& entry : fs::directory_iterator(out)) {
            const std::string name = entry.path().filename().string();
            // The digit follows "file", at position 4: "file3.txt" gives 3. The name is checked
            // before that character is used, and one digit is enough for eight files.
            const std::size_t digit = std::string("file").size();
            ASSERT_TRUE(name.size() == Name(0).size() && name.starts_with("file") && name.ends_with(".txt"))
                << name << " left by a kill after " << delay.count() << " us";
            EXPECT_EQ(ReadFile(entry.path()), Content(name[digit] - '0', 400000)) << name;
        }
    }
}

// Memory running out ends the command with a message and a failing status,
// on one thread or several (whose stacks count too), and the archive it was
// rewriting stays as it was: inside the front end it must not end the program.
TEST_F(Interruptions, RunningOutOfMemoryEndsTheCommandAndLeavesTheOldArchive) {
    for (const char* jobs : {"-j1", "-j4"}) {
        Restore();
        const ToolResult run =
            RunTool("ulimit -d 8192 && " + Quoted(LhaProgram()) + " a -ox " + jobs + " old.lzh '*.txt'", dir.path());
        EXPECT_EQ(run.status, 2) << jobs << ": " << run.output;
        EXPECT_NE(run.output.find("lha: not enough memory"), std::string::npos) << run.output;
        EXPECT_EQ(ReadFile(dir / "old.lzh"), oldArchive) << jobs;
        for (auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().string().find(".lhtmp-"), std::string::npos) << entry.path();
    }
}

// A run ended by a signal that can be handled removes its temporary file.
TEST_F(Interruptions, AnEndingSignalLeavesNoTemporaryFile) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        Restore();
        pid_t child = Start(dir.path(), {"a", "-ox", "old.lzh", "*.txt"});
        bool seen = false;
        // Waits at least two seconds in all for the temporary file. A signal sent before it exists
        // would leave nothing to clean up and prove nothing.
        for (int poll = 0; poll < 20000 && !seen; ++poll) {
            for (auto& entry : fs::directory_iterator(dir.path()))
                seen = seen || entry.path().string().find(".lhtmp-") != std::string::npos;
            if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        ASSERT_TRUE(seen) << "no temporary file appeared";
        kill(child, signal);
        int status = 0;
        waitpid(child, &status, 0);
        // Wait would reduce this to -1. The status is read directly because the run must end by
        // the very signal sent, not by an ordinary exit after the cleanup.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_EQ(ReadFile(dir / "old.lzh"), oldArchive) << signal;
        for (auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().string().find(".lhtmp-"), std::string::npos) << signal << " " << entry.path();
    }
}

// d tells of a member deleted only once the archive without it is in place.
TEST_F(Interruptions, DeleteThatCannotWriteTellsOfNoDeletion) {
    const fs::path report = dir / "report.txt";
    pid_t child = fork();
    if (child == 0) {
        int out = open(report.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(out, 2);
        // Both output streams append to the same report, so neither overwrites the other's text.
        // The remaining member alone needs far more than 1000 bytes, so the new archive cannot be
        // written.
        _exit(Wait(Start(dir.path(), {"d", "old.lzh", Name(1)}, 1000, report.c_str())));
    }
    EXPECT_EQ(Wait(child), 2);
    EXPECT_EQ(ReadFile(dir / "old.lzh"), oldArchive);
    const std::string text = ReadFile(report);
    EXPECT_NE(text.find("the archive is unchanged"), std::string::npos) << text;
    EXPECT_EQ(text.find("deleted"), std::string::npos) << text;
}

}  // namespace
}  // namespace lha::test
