// s: the self-extracting archive runs here and still opens in LHA readers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "lha_test_support.h"

namespace lha::test {
namespace {

// Builds archives, turns them into programs with `s`, and checks the result from several sides.
// The first test runs the program in an empty folder and compares the tree it unpacks with the
// source, then opens it with lhasa, 7z, bsdtar and the archiver itself, which must refuse to add
// to it. The second looks only at the name given to the program.
TEST(SelfExtracting, RunsHereAndOpensInOtherReaders) {
    ScratchDirectory dir;
    WriteFile(dir / "src/README.TXT", std::string(5000, 'r'));
    WriteFile(dir / "src/sub/data.bin", std::string(70000, '\x01') + "end");
    TestEnvironment maker(dir / "src");
    ASSERT_EQ(maker.Run("a -r2x1 ../OLD.LZH *"), 0) << maker.errors;
    fs::create_directories(dir / "d");
    TestEnvironment env(dir.path());
    ASSERT_EQ(env.Run("s OLD.LZH d/"), 0) << env.errors;
    fs::path program = dir / "d/OLD.EXE";
    struct stat info {};
    ASSERT_EQ(stat(program.c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR);

    fs::create_directories(dir / "run");
    ToolResult run = RunTool(Quoted(program), dir / "run");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(TreeContents(dir / "run"), TreeContents(dir / "src"));

    EXPECT_EQ(RunTool("lhasa t " + Quoted(program)).status, 0);
    ToolResult listed = RunTool("lhasa l " + Quoted(program));
    // Two files and the entry for the folder sub make three.
    EXPECT_NE(listed.output.find("3 files"), std::string::npos) << listed.output;
    ToolResult seven = RunTool("7z t " + Quoted(program));
    EXPECT_NE(seven.output.find("Everything is Ok"), std::string::npos) << seven.output;
    EXPECT_EQ(RunTool("bsdtar -xOf " + Quoted(program) + " > /dev/null").status, 0);

    EXPECT_EQ(env.Run("t d/OLD.EXE"), 0) << env.errors;
    EXPECT_EQ(env.Run("a d/OLD.EXE src/README.TXT"), 2);
    EXPECT_NE(env.errors.find("self-extracting"), std::string::npos);
}

TEST(SelfExtracting, TheNameFollowsTheArchivesCase) {
    ScratchDirectory dir;
    WriteFile(dir / "a.txt", "a");
    TestEnvironment env(dir.path());
    ASSERT_EQ(env.Run("a small a.txt"), 0);
    ASSERT_EQ(env.Run("s small"), 0) << env.errors;
    EXPECT_TRUE(fs::exists(dir / "small.exe"));
}

}  // namespace
}  // namespace lha::test
