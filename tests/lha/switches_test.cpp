// Switches as users of other LHA programs type them on host paths: each is
// given the meaning they expect or refused with a message naming it, and
// nothing is deleted, extracted or archived that the user did not mean.
#include <gtest/gtest.h>

#include "lha/command_line.h"
#include "lha_test_support.h"

namespace lha::test {
namespace {

// Checks switches in two ways: the fixture runs the real program on a small archive and looks at
// the files and messages, while the last test calls the parser directly and looks at the fields it
// sets. The fixture packs two files from one directory and runs commands from another, empty one,
// so whatever a command extracts there stands out. The archive lies one level up, hence the
// relative paths.
class ForeignSwitches : public ::testing::Test {
protected:
    ForeignSwitches() {
        WriteFile(work / "src/A.TXT", "alpha\n");
        WriteFile(work / "src/sub/B.TXT", "beta\n");
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_EQ(Lha("a -r2x1 ../ARC.LZH A.TXT sub", work / "src").status, 0);
        fs::create_directories(work / "here");
    }
    ToolResult Lha(const std::string& arguments, const fs::path& in) {
        return RunTool(Quoted(LhaProgram()) + " " + arguments, in);
    }
    ToolResult Lha(const std::string& arguments) { return Lha(arguments, work / "here"); }
    std::string Members() { return Lha("l ../ARC.LZH").output; }

    ScratchDirectory work;
};

TEST_F(ForeignSwitches, RefusedSwitchesAreNamedAndChangeNothing) {
    const std::string before = ReadFile(work / "ARC.LZH");
    struct Case {
        const char* arguments;
        const char* named;
    } cases[] = {
        {"d -n ../ARC.LZH A.TXT", "switch -n"}, {"x -n ../ARC.LZH", "switch -n"},  {"e -n ../ARC.LZH", "switch -n"},
        {"x -i ../ARC.LZH", "switch -i"},       {"x -xi ../ARC.LZH", "switch -i"}, {"x -w ../ARC.LZH", "switch -w"},
        {"x -w= ../ARC.LZH", "switch -w"},      {"x -f ../ARC.LZH", "switch -f"},
    };
    // A switch inside a group is named by its own letter: "-xi" must be reported as "switch -i".
    // The unchanged archive covers the d case, and the empty directory covers x and e.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolResult run = Lha(c.arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
    }
    EXPECT_EQ(ReadFile(work / "ARC.LZH"), before);
    EXPECT_TRUE(fs::is_empty(work / "here"));
}

// -wDIR and -w=DIR extract into DIR, and a file of a member's name in the
// current directory stays as it was.
TEST_F(ForeignSwitches, WorkDirectorySwitchIsWhereExtractionGoes) {
    WriteFile(work / "here/A.TXT", "mine");
    for (const char* to : {"-w=../out1", "-w../out2"}) {
        SCOPED_TRACE(to);
        const ToolResult run = Lha(std::string("x ") + to + " ../ARC.LZH");
        EXPECT_EQ(run.status, 0) << run.output;
        // Drops the switch and the "../" to get the name under the scratch directory: 6 characters
        // for "-w=../out1", 5 for "-w../out2".
        const fs::path out = work / (std::string(to).substr(to[2] == '=' ? 6 : 5));
        EXPECT_EQ(ReadFile(out / "A.TXT"), "alpha\n");
        EXPECT_EQ(ReadFile(out / "sub/B.TXT"), "beta\n");
    }
    // The member is stored as sub/B.TXT, yet its bare name selects it, and e writes it without the
    // directory.
    const ToolResult named = Lha("e -w=../out3 ../ARC.LZH B.TXT");
    EXPECT_EQ(named.status, 0) << named.output;
    EXPECT_EQ(ReadFile(work / "out3/B.TXT"), "beta\n");
    EXPECT_FALSE(fs::exists(work / "out3/A.TXT"));
    EXPECT_EQ(ReadFile(work / "here/A.TXT"), "mine");
    EXPECT_FALSE(fs::exists(work / "here/sub"));
}

// After "--" every argument is a name, even one that starts with "-".
TEST_F(ForeignSwitches, DoubleDashEndsTheSwitches) {
    WriteFile(work / "here/-weird.txt", "weird");
    WriteFile(work / "here/other.txt", "other");
    const ToolResult run = Lha("a z.lzh -- -weird.txt");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string list = Lha("l z.lzh").output;
    EXPECT_NE(list.find("-weird.txt"), std::string::npos) << list;
    EXPECT_EQ(list.find("other.txt"), std::string::npos) << list;
    // Extracts in another directory, so that the file found there can only have come from the
    // archive.
    EXPECT_EQ(Lha("e ../here/z.lzh -- -weird.txt", work / "src").status, 0);
    EXPECT_EQ(ReadFile(work / "src/-weird.txt"), "weird");
}

// What DOS LHA's users type keeps its meaning.
TEST(DosSwitches, KeepTheirMeaning) {
    struct Case {
        std::vector<std::string> arguments;
        bool dos;
        int recursion;
        bool withPaths, quiet;
    } cases[] = {
        {{"a", "/r2x1", "a:\\DISK.LZH", "c:\\"}, true, 2, true, false},
        {{"a", "-r2x1", "a:\\DISK.LZH", "c:\\"}, true, 2, true, false},
        {{"a", "-r2x1", "DISK.LZH", "dir/"}, false, 2, true, false},
        {{"e", "/n", "/i", "/w", "A.LZH"}, true, 0, false, false},
        {{"e", "/n2", "/i1", "/wc:\\tmp", "A.LZH"}, true, 0, false, true},
        {{"x", "-n2", "-i1", "-w1", "A.LZH"}, false, 0, false, true},
        {{"a", "-wtmp", "A.LZH", "F"}, false, 0, false, false},
    };
    // The number decides for n: "/n" leaves quiet off, "/n2" turns it on. With dos set, "/r2x1"
    // and "-r2x1" give the same result, recursion 2 with paths. On host paths "-w1" with x and
    // "-wtmp" with a leave extractTo empty, unlike the "-w../out2" that x follows above.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        CommandLine line;
        const Outcome failure = ParseCommandLine(c.arguments, c.dos, line);
        ASSERT_FALSE(failure) << failure->what();
        EXPECT_EQ(line.recursion, c.recursion);
        EXPECT_EQ(line.withPaths, c.withPaths);
        EXPECT_EQ(line.quiet, c.quiet);
        EXPECT_TRUE(line.extractTo.empty()) << "a work directory is not where e and x extract";
    }
}

}  // namespace
}  // namespace lha::test
