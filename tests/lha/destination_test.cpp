// A destination the archiver cannot reach ends the command with a message
// and status 2, never with a crash, whatever stands in the way.
#include <gtest/gtest.h>

#include <unistd.h>

#include "lha_test_support.h"

namespace lha::test {
namespace {

class UnreachableDestination : public ::testing::Test {
protected:
    UnreachableDestination() {
        WriteFile(work / "A.TXT", "alpha\n");
        WriteFile(work / "sub/B.TXT", "beta\n");
        EXPECT_EQ(RunTool(Quoted(LhaProgram()) + " a -r2x1 ARC.LZH A.TXT sub", work.path()).status, 0);
    }

    ToolResult Lha(const std::string& arguments) {
        return RunTool(Quoted(LhaProgram()) + " " + arguments, work.path());
    }

    ScratchDirectory work;
};

TEST_F(UnreachableDestination, FailsWithAMessageAndStatusTwo) {
    WriteFile(work / "afile", "a file, not a folder");
    struct Case {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"e ARC.LZH none/deeper/", "cannot find directory none/deeper/"},
        {"x ARC.LZH none/deeper/", "cannot find directory none/deeper/"},
        {"x ARC afile/", "a file stands where a directory should be"},
        {"e ARC.LZH afile/inner/", "a file stands where a directory should be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ToolResult run = Lha(c.arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    EXPECT_FALSE(fs::exists(work / "none"));
    EXPECT_EQ(ReadFile(work / "afile"), "a file, not a folder");
}

// Two base directories, one of them unreachable: the other still gets its members.
TEST_F(UnreachableDestination, TheReachableBaseStillGetsItsMembers) {
    fs::create_directories(work / "out");
    ToolResult run = Lha("e ARC.LZH none/deeper/ A.TXT out/ B.TXT");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(ReadFile(work / "out/B.TXT"), "beta\n");
}

// A folder nobody may write to: by its permissions, or for root (whom
// permissions do not stop) by the immutable attribute.
TEST_F(UnreachableDestination, AReadOnlyFolderIsReported) {
    const fs::path locked = work / "locked";
    fs::create_directories(locked);
    const bool root = geteuid() == 0;
    const std::string lock = root ? "chattr +i " + Quoted(locked) : "chmod 0555 " + Quoted(locked);
    if (RunTool(lock).status != 0) GTEST_SKIP() << "cannot make a read-only folder here: " << lock;
    struct Unlock {
        fs::path path;
        bool root;
        ~Unlock() { RunTool((root ? "chattr -i " : "chmod 0755 ") + Quoted(path)); }
    } unlock{locked, root};
    if (mkdir((locked / "probe").c_str(), 0777) == 0) GTEST_SKIP() << "the folder can still be written to";

    ToolResult made = Lha("x ARC.LZH locked/new/");
    EXPECT_EQ(made.status, 2) << made.output;
    EXPECT_NE(made.output.find("cannot make directory locked/new/"), std::string::npos) << made.output;
    ToolResult into = Lha("x ARC.LZH locked/");
    EXPECT_EQ(into.status, 2) << into.output;
    EXPECT_NE(into.output.find("A.TXT"), std::string::npos) << into.output;
    // The reason given is the one the directory was refused for.
    const std::string reason = root ? "Operation not permitted" : "Permission denied";
    EXPECT_NE(into.output.find("cannot make directory sub: " + reason), std::string::npos) << into.output;
    EXPECT_TRUE(fs::is_empty(locked));
}

}  // namespace
}  // namespace lha::test
