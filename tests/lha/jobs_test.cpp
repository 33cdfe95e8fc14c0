// Compressing on several threads: the same archive whatever the count, by
// every way the count can be given, and one other readers open.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <random>

#include "lha/command_line.h"
#include "lha_test_support.h"

namespace lha::test {
namespace {

// A byte takes one of 64 values, 6 bits of information in 8, so 400000 bytes cannot be coded in
// much less than 300000.
std::string Noise(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator() % 64);  // shrinks a little, never by much
    return bytes;
}

std::string Words(std::size_t size) {
    static const char* words[] = {"chunk ", "window ", "thread ", "the ", "of ", "block ", "\n", "join "};
    std::mt19937 generator(3);
    std::string text;
    while (text.size() < size) text += words[generator() % 8];
    text.resize(size);
    return text;
}

TEST(Jobs, SwitchTakesACountOfOneOrMore) {
    struct Case {
        const char* text;
        bool ok;
        int jobs;
    } cases[] = {{"-j1", true, 1}, {"/j16", true, 16}, {"/r2j4", true, 4}, {"-j", false, 0}, {"-j0", false, 0}};
    for (const Case& c : cases) {
        CommandLine line;
        const Outcome failure = ParseCommandLine({"a", c.text, "ARC"}, true, line);
        EXPECT_EQ(!failure, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(line.jobs, c.jobs) << c.text;
        } else if (failure) {
            EXPECT_NE(failure->message().find("-j"), std::string::npos) << failure->what();
        }
    }
}

class JobsArchive : public ::testing::Test {
protected:
    void SetUp() override {
        // Members of several chunks whose matches cross the chunk ends (one
        // prepared ahead of its turn, one too large for that, coded as it is
        // read), large and small ones that do not shrink, and small ones
        // that are compressed ahead of their turn.
        const std::string text = Words(1500000);
        WriteFile(scratch_ / "in/large.txt", text + Noise(400000, 1) + text);
        WriteFile(scratch_ / "in/larger.txt", text + text + Noise(300000, 2) + text + text);
        std::mt19937 generator(9);
        std::string random(2200000, '\0');
        for (char& c : random) c = static_cast<char>(generator());
        WriteFile(scratch_ / "in/random.bin", random);
        WriteFile(scratch_ / "in/small-random.bin", random.substr(0, 5000));
        WriteFile(scratch_ / "in/empty", "");
        for (int i = 0; i < 20; ++i)
            WriteFile(scratch_ / ("in/small" + std::to_string(i) + ".txt"), Words(3000 + 500 * i));
    }

    // Adds in/ with these switches as the program would, returning the archive's bytes.
    std::string AddWith(const std::string& switches, const std::string& environment = "") {
        const fs::path archive = scratch_ / "out.lzh";
        // The a command adds to an archive that is already there, so a leftover from the previous
        // call would change the bytes being compared.
        fs::remove(archive);
        // An assignment such as KESTRUN_JOBS=3 in front of the program sets the variable for that
        // command only. The archive is made beside in/, not inside it, and so never contains
        // itself.
        const ToolResult run = RunTool(
            environment + " " + Quoted(LhaProgram()) + " a -r2 -x1 " + switches + " out.lzh in", scratch_.path());
        EXPECT_EQ(run.status, 0) << switches << environment << run.output;
        return ReadFile(archive);
    }

    ScratchDirectory scratch_;
};

TEST_F(JobsArchive, SameArchiveForAnyCountAndOtherReadersOpenIt) {
    const std::string single = AddWith("-j1");
    // ReadFile returns an empty string for a missing file, so without this check two failed runs
    // would compare as equal.
    ASSERT_FALSE(single.empty());
    // Comparing with == inside EXPECT_TRUE keeps a failure from printing megabytes of binary data.
    // The empty string leaves the count to the program's default.
    for (const char* switches : {"-j2", "-j7", "-j64", ""}) EXPECT_TRUE(AddWith(switches) == single) << switches;
    EXPECT_TRUE(AddWith("", "KESTRUN_JOBS=3") == single);
    for (const char* method : {"-o6", "-o7"})
        EXPECT_TRUE(AddWith(std::string(method) + " -j1") == AddWith(std::string(method) + " -j5")) << method;

    // The DOS spelling, run in this process as the command interpreter runs it.
    std::string dosArchives[2];
    // Only the DOS runs are compared with each other. Each one starts without OUT.LZH, and its
    // archive is also tested with four jobs before it is read.
    for (int i = 0; i < 2; ++i) {
        TestEnvironment dos(scratch_.path(), true);
        fs::remove(scratch_ / "OUT.LZH");
        ASSERT_EQ(dos.Run(std::string("a /r2 /x1 ") + (i == 0 ? "/j1" : "/j4") + " OUT.LZH in\\"), 0) << dos.errors;
        EXPECT_EQ(dos.Run("t /j4 OUT.LZH"), 0) << dos.errors;
        dosArchives[i] = ReadFile(scratch_ / "OUT.LZH");
    }
    EXPECT_TRUE(dosArchives[0] == dosArchives[1]);

    // The -o6 and -o7 runs have replaced out.lzh since the first call, so the single-thread
    // archive is put back for the other readers.
    WriteFile(scratch_ / "out.lzh", single);
    EXPECT_EQ(RunTool("lhasa t out.lzh", scratch_.path()).status, 0);
    EXPECT_EQ(RunTool("7z t out.lzh", scratch_.path()).status, 0);
    fs::create_directories(scratch_ / "bsd");
    ASSERT_EQ(RunTool("bsdtar -xf ../out.lzh", scratch_ / "bsd").status, 0);
    // Member names begin with in/, so the extracted files lie one level below bsd.
    EXPECT_EQ(TreeContents(scratch_ / "bsd/in"), TreeContents(scratch_ / "in"));
    const ToolResult list = RunTool(Quoted(LhaProgram()) + " v out.lzh", scratch_.path());
    // The newline in the pattern anchors the name at the end of its line. The leading in/ keeps
    // random.bin from matching inside small-random.bin.
    for (const char* name : {"in/random.bin\n", "in/small-random.bin\n"}) {
        const std::size_t line = list.output.find(name);
        ASSERT_NE(line, std::string::npos) << list.output;
        // The listing puts the name on one line and the sizes and method on the next, so the text
        // between the next two line ends is cut out.
        const std::size_t details = list.output.find('\n', line) + 1;
        const std::string sizes = list.output.substr(details, list.output.find('\n', details) - details);
        EXPECT_NE(sizes.find("-lh0-"), std::string::npos) << name << " is stored: " << sizes;
    }
}

// Maximum compression codes large members in chunks too.
TEST_F(JobsArchive, MaximumCompressionSameForAnyCountAndOtherReadersOpenIt) {
    fs::remove(scratch_ / "in/larger.txt");  // large.txt has chunks enough, at a sixth of the time
    const std::string single = AddWith("-ox -j1");
    ASSERT_FALSE(single.empty());
    EXPECT_TRUE(AddWith("-ox -j3") == single);
    EXPECT_TRUE(AddWith("-o7 -ox -j1") == AddWith("-o7 -ox", "KESTRUN_JOBS=16"));

    std::string dosArchives[2];
    for (int i = 0; i < 2; ++i) {
        TestEnvironment dos(scratch_.path(), true);
        fs::remove(scratch_ / "OUT.LZH");
        ASSERT_EQ(dos.Run(std::string("a /r2 /x1 /ox ") + (i == 0 ? "/j1" : "/j4") + " OUT.LZH in\\"), 0) << dos.errors;
        dosArchives[i] = ReadFile(scratch_ / "OUT.LZH");
    }
    EXPECT_TRUE(dosArchives[0] == dosArchives[1]);

    WriteFile(scratch_ / "out.lzh", single);
    EXPECT_EQ(RunTool("lhasa t out.lzh", scratch_.path()).status, 0);
    fs::create_directories(scratch_ / "bsd");
    ASSERT_EQ(RunTool("bsdtar -xf ../out.lzh", scratch_ / "bsd").status, 0);
    EXPECT_EQ(TreeContents(scratch_ / "bsd/in"), TreeContents(scratch_ / "in"));
}

TEST_F(JobsArchive, BadEnvironmentCountIsRefused) {
    for (const char* value : {"0", "many", "-2"}) {
        const ToolResult run =
            RunTool("KESTRUN_JOBS=" + std::string(value) + " " + Quoted(LhaProgram()) + " l none.lzh", scratch_.path());
        // The archive does not exist either, so the message must name the variable to show that
        // the count was the reason for the refusal.
        EXPECT_EQ(run.status, 2) << value;
        EXPECT_NE(run.output.find("KESTRUN_JOBS"), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace lha::test
