/*
 * Runs CopyFile and DeleteFile on files in a directory tree mapped as drive C and compares the
 * status they hand back with what is then on disk. The fixture stacks a Dos on the tree's drive
 * table and a MachineFiles on that Dos. Tests act through the top of the stack but mostly look at
 * the result through the tree, so the layers being tested do not vouch for themselves. The
 * expected status is 0 for success, a DOS error code for a missing source, and -1 when creating,
 * reading or writing fails.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <cstdint>
#include <filesystem>
#include <string>

#include "program/program.h"
#include "tests/support/kestrun_run.h"

namespace kestrun {
namespace {

using testing::DriveTree;

class CopyFileTest : public ::testing::Test {
protected:
    CopyFileTest() : cDrive_(tree_.Map('C', "c")), dos_(tree_.table(), cDrive_), files_(dos_) {
        std::filesystem::create_directories(cDrive_ / "out");
    }

    // A file whose bytes show where a block boundary went wrong.
    std::string Contents(std::size_t size) {
        std::string bytes(size, '\0');
        // The first term repeats every 256 bytes, so i / 4096 is what tells blocks apart: byte 0
        // is 0, while byte 4096 is (28672 + 1) & 0xFF = 1. A block written twice or out of order
        // therefore changes the contents.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
        return bytes;
    }

    void StampOld(const std::string& relative) {
        // 400 days back, so a copy stamped with the current time cannot match its source by
        // chance.
        const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
        std::filesystem::last_write_time(tree_.root() / relative, old);
    }

    std::pair<std::uint16_t, std::uint16_t> Stamp(const std::string& dosPath) {
        int handle = 0;
        EXPECT_EQ(dos_.Open(dosPath, handle), 0) << dosPath;
        std::uint16_t date = 0, time = 0;
        dos_.GetDateTime(handle, date, time);
        dos_.Close(handle);
        return {date, time};
    }

    // Declaration order matters: members are initialized in this order, and each one here is built
    // from those above it.
    DriveTree tree_;
    std::filesystem::path cDrive_;
    Dos dos_;
    MachineFiles files_;
};

TEST_F(CopyFileTest, CopiesEveryByteAndKeepsTheStampAcrossBlockBoundaries) {
    // Covers nothing at all, a single byte, both sides of 4096, exact multiples, and three full
    // blocks with a tail of 5.
    for (const std::size_t size : {0, 1, 4095, 4096, 4097, 8192, 3 * 4096 + 5}) {
        SCOPED_TRACE(size);
        const std::string name = "SRC" + std::to_string(size) + ".BIN";
        tree_.WriteFile("c/" + name, Contents(size));
        StampOld("c/" + name);
        // No expected status is 99, so a call that never sets it fails the test.
        short status = 99;
        CopyFile(files_, "C:\\" + name, "C:\\out\\" + name, status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(tree_.ReadFile("c/out/" + name), Contents(size));
        EXPECT_EQ(Stamp("C:\\out\\" + name), Stamp("C:\\" + name));
    }
}

TEST_F(CopyFileTest, OverwritesAnExistingDestination) {
    tree_.WriteFile("c/NEW.TXT", "short");
    // Longer than the new contents, so a copy that overwrote without truncating would leave a tail
    // of x's.
    tree_.WriteFile("c/out/OLD.TXT", std::string(10000, 'x'));
    short status = 99;
    CopyFile(files_, "C:\\NEW.TXT", "C:\\out\\OLD.TXT", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tree_.ReadFile("c/out/OLD.TXT"), "short");
}

TEST_F(CopyFileTest, AMissingSourceGivesItsDosCodeAndCreatesNothing) {
    struct Case {
        const char* source;
        short status;
    };
    // DOS tells a missing file (2) from a missing directory on the way to it (3).
    for (const Case c : {Case{"C:\\NONE.TXT", 2}, Case{"C:\\nodir\\NONE.TXT", 3}}) {
        SCOPED_TRACE(c.source);
        short status = 99;
        CopyFile(files_, c.source, "C:\\out\\COPY.TXT", status);
        EXPECT_EQ(status, c.status);
        EXPECT_FALSE(tree_.Exists("c/out/COPY.TXT"));
    }
}

TEST_F(CopyFileTest, ADestinationThatCannotBeCreatedGivesMinusOneAndLeavesTheSource) {
    tree_.WriteFile("c/KEEP.TXT", "keep me");
    short status = 99;
    CopyFile(files_, "C:\\KEEP.TXT", "C:\\nodir\\KEEP.TXT", status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(tree_.ReadFile("c/KEEP.TXT"), "keep me");
}

// DOS has few handles; a copy that left one open would soon make every open fail.
TEST_F(CopyFileTest, ClosesItsFilesOnEveryWayOut) {
    tree_.WriteFile("c/A.TXT", "a");
    for (int i = 0; i < 64; ++i) {
        short status = 99;
        CopyFile(files_, "C:\\A.TXT", "C:\\out\\A.TXT", status);
        ASSERT_EQ(status, 0) << i;
        CopyFile(files_, "C:\\A.TXT", "C:\\nodir\\A.TXT", status);
        ASSERT_EQ(status, -1) << i;
    }
    int handle = 0;
    EXPECT_EQ(dos_.Open("C:\\A.TXT", handle), 0);
    dos_.Close(handle);
}

// A full disk: the file size limit makes writes past it come back short.
TEST_F(CopyFileTest, AShortWriteGivesMinusOneAndRemovesThePartialCopy) {
    tree_.WriteFile("c/BIG.BIN", Contents(10000));
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process; once it is ignored, a write beyond the limit fails with
    // an error instead.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit drops, since an unprivileged process could not raise a lowered hard
    // limit again. 5000 lies inside the 10000 bytes, so part of the copy fits first.
    small.rlim_cur = 5000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    short status = 99;
    CopyFile(files_, "C:\\BIG.BIN", "C:\\out\\BIG.BIN", status);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(tree_.Exists("c/out/BIG.BIN"));
    EXPECT_EQ(tree_.ReadFile("c/BIG.BIN"), Contents(10000));
}

// A source that opens but cannot be read (the first page of a process's
// memory is never mapped) is a failed copy, not an empty one.
TEST_F(CopyFileTest, AFailedReadGivesMinusOneAndLeavesNoCopy) {
    Dos::DriveTable drives = tree_.table();
    // The table is indexed by drive letter from A, so P is entry 15.
    drives['P' - 'A'] = "/proc/self";
    Dos dos(drives, cDrive_);
    int handle = 0;
    if (dos.Open("P:\\MEM", handle) != 0) GTEST_SKIP() << "no readable /proc/self/mem";
    dos.Close(handle);
    short status = 99;
    MachineFiles files(dos);
    CopyFile(files, "P:\\MEM", "C:\\out\\MEM.BIN", status);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(tree_.Exists("c/out/MEM.BIN"));
}

TEST_F(CopyFileTest, DeleteFileReportsItsDosCodes) {
    tree_.WriteFile("c/GONE.TXT", "x");
    struct Case {
        std::string path;
        short status;
    };
    // The order counts: the second case deletes the file, and the third repeats the same path to
    // find it gone.
    for (const Case& c :
         {Case{"", 1}, Case{std::string("C:\\GONE.TXT") + '\0', 0}, Case{std::string("C:\\GONE.TXT") + '\0', 2},
          Case{std::string("C:\\nodir\\X.TXT") + '\0', 3}}) {
        SCOPED_TRACE(c.path);
        short status = 99;
        DeleteFile(files_, c.path, status);
        EXPECT_EQ(status, c.status);
    }
    EXPECT_FALSE(tree_.Exists("c/GONE.TXT"));
}

}  // namespace
}  // namespace kestrun
