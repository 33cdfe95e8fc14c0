/*
 * Runs the file and environment commands through the interpreter and then looks at the host's
 * files, the screen text or the variables to see what they did. Within a test the commands build
 * on each other, so their order matters: a later step often relies on files an earlier one made or
 * renamed. Drives C and D are the folders "c" and "d" under root_.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "shell_fixture.h"

namespace kestrun::testing {
namespace {

// Gives 0 when the file cannot be examined, because info starts zeroed.
std::time_t Modified(const std::filesystem::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mtime;
}

TEST_F(ShellTest, CopyKeepsTheStampAndTakesTemplatesAndDirectories) {
    const std::filesystem::path source = Write("c/docs/notes.txt", "notes");
    Write("c/docs/plan.txt", "plan");
    // Access and modification time both go far into the past, so a copy stamped with the current
    // time could not pass for one that kept the stamp.
    const struct timespec old[2] = {{315532800 + 86400 * 400, 0}, {315532800 + 86400 * 400, 0}};
    ::utimensat(AT_FDCWD, source.c_str(), old, 0);
    std::filesystem::create_directories(root_ / "d" / "save");

    EXPECT_NE(Run("copy c:\\docs\\*.txt d:\\save").find("2 file(s) copied"), std::string::npos);
    EXPECT_EQ(Read(root_ / "d" / "save" / "notes.txt"), "notes");
    EXPECT_EQ(Modified(root_ / "d" / "save" / "notes.txt"), Modified(source));

    shell_.RunCommand("copy c:\\docs\\*.txt c:\\docs\\*.bak");
    EXPECT_EQ(Read(root_ / "c" / "docs" / "plan.bak"), "plan");

    // Several sources with one plain file name as target are joined in name order: "notes" then
    // "plan".
    shell_.RunCommand("copy c:\\docs\\*.txt d:\\all.txt");
    EXPECT_EQ(Read(root_ / "d" / "all.txt"), "notesplan");

    // Naming the source's own directory leads back to the source itself. The copy must be refused
    // before the target is opened for writing, or the contents would be lost; the next check makes
    // sure of them.
    EXPECT_NE(Run("copy c:\\docs\\notes.txt c:\\docs").find("cannot be copied onto itself"), std::string::npos);
    EXPECT_EQ(Read(source), "notes");
}

// A limit on file size stands for a full disk: the write comes up short.
TEST_F(ShellTest, CopyOntoAFullDiskSaysSoAndLeavesNoPart) {
    Write("c/docs/big.txt", std::string(50000, 'b'));
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // By default this signal ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error that COPY can report.
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit drops, to 4,096 of the 50,000 bytes needed, so the process may raise it
    // again afterwards.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const std::string screen = Run("copy c:\\docs\\big.txt d:\\");
    const std::string joined = Run("copy c:\\docs\\*.txt d:\\all.txt");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    // Checks wait until limit and signal are restored, since both apply to the whole test process
    // and not just to COPY.
    EXPECT_NE(screen.find("Insufficient disk space"), std::string::npos) << screen;
    EXPECT_NE(screen.find("0 file(s) copied"), std::string::npos) << screen;
    EXPECT_NE(joined.find("Insufficient disk space"), std::string::npos) << joined;
    EXPECT_FALSE(std::filesystem::exists(root_ / "d" / "big.txt"));
    EXPECT_FALSE(std::filesystem::exists(root_ / "d" / "all.txt"));
}

TEST_F(ShellTest, TypeStopsAtControlZ) {
    Write("c/readme.txt", "line one\r\nline two\r\n\x1a garbage");
    shell_.RunCommand("type readme.txt > d:\\shown.txt");
    // Output ends before the 1Ah byte, even when it is redirected to a file.
    EXPECT_EQ(Read(root_ / "d" / "shown.txt"), "line one\r\nline two\r\n");
}

TEST_F(ShellTest, DelRenMdRdChangeTheDisk) {
    Write("c/a.txt", "a");
    Write("c/b.txt", "b");
    Write("c/keep.doc", "k");
    shell_.RunCommand("ren *.txt *.old");
    EXPECT_TRUE(std::filesystem::exists(root_ / "c" / "a.old"));
    // Both names exist by now, so REN must refuse and leave b.old as it was.
    EXPECT_NE(Run("ren a.old b.old").find("Duplicate file name or file not found"), std::string::npos);
    EXPECT_EQ(Read(root_ / "c" / "b.old"), "b");

    shell_.RunCommand("del *.old");
    EXPECT_FALSE(std::filesystem::exists(root_ / "c" / "a.old"));
    EXPECT_TRUE(std::filesystem::exists(root_ / "c" / "keep.doc"));

    // The answer has to be queued before the command runs, because the prompt reads it from there.
    host_.AddKeys("n\r");
    EXPECT_NE(Run("erase *.*").find("Are you sure (Y/N)?n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(root_ / "c" / "keep.doc"));

    shell_.RunCommand("md new");
    EXPECT_TRUE(std::filesystem::is_directory(root_ / "c" / "new"));
    EXPECT_NE(Run("mkdir new").find("Unable to create directory"), std::string::npos);
    shell_.RunCommand("cd new");
    EXPECT_NE(Run("rd \\new").find("Attempt to remove current directory"), std::string::npos);
    shell_.RunCommand("cd ..");
    shell_.RunCommand("rmdir new");
    EXPECT_FALSE(std::filesystem::exists(root_ / "c" / "new"));
}

TEST_F(ShellTest, SetAndPathKeepTheEnvironment) {
    shell_.RunCommand("set archive=c:\\arc");
    // SET stores the name in capitals but keeps the value's case, whereas PATH below capitalizes
    // its value too.
    EXPECT_EQ(shell_.Variable("ARCHIVE"), "c:\\arc");
    EXPECT_NE(Run("set").find("ARCHIVE=c:\\arc"), std::string::npos);
    // An empty value removes the variable, and an unset one reads as "".
    shell_.RunCommand("set archive=");
    EXPECT_EQ(shell_.Variable("ARCHIVE"), "");
    EXPECT_NE(Run("path").find("No Path"), std::string::npos);
    shell_.RunCommand("path c:\\dos;d:\\util");
    EXPECT_NE(Run("path").find("PATH=C:\\DOS;D:\\UTIL"), std::string::npos);
}

}  // namespace
}  // namespace kestrun::testing
