// Decoding on several threads: whatever the count, the same report in the
// same order, the same status, and the same files with the same contents,
// times and modes, a damaged member among them included.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <random>

#include "lha_test_support.h"

namespace lha::test {
namespace {

std::string Text(std::size_t size, unsigned seed) {
    static const char* words[] = {"member ", "thread ", "order ", "window ", "\r\n", "of ", "the ", "decode "};
    std::mt19937 generator(seed);
    std::string text;
    while (text.size() < size) text += words[generator() % 8];
    text.resize(size);
    return text;
}

// Every entry below `root` with its mode and modification time.
std::vector<std::string> Entries(const fs::path& root) {
    std::vector<std::string> entries;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        struct stat info {};
        lstat(entry.path().c_str(), &info);
        entries.push_back(fs::relative(entry.path(), root).string() + " " + std::to_string(info.st_mode) + " " +
                          std::to_string(info.st_mtime));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

class ExtractJobs : public ::testing::Test {
protected:
    void SetUp() override {
        // More small members than two threads hold ahead, members larger
        // than what is decoded ahead, directories with their own times, an
        // empty file, a read-only one, and a stored member whose data is
        // damaged after the archive is made.
        for (int i = 0; i < 40; ++i)
            WriteFile(scratch_ / ("in/d" + std::to_string(i % 3) + "/s" + std::to_string(i) + ".txt"),
                      Text(200 + 700 * i, i));
        WriteFile(scratch_ / "in/d1/large.txt", Text(1500000, 99));
        std::mt19937 generator(5);
        std::string noise(1100000, '\0');
        for (char& c : noise) c = static_cast<char>(generator());
        WriteFile(scratch_ / "in/d1/noise.bin", noise);
        WriteFile(scratch_ / "in/d2/empty", "");
        WriteFile(scratch_ / "in/d0/bad.dam", "this member is damaged: ZZZZ-DAMAGE-HERE-ZZZZ");
        WriteFile(scratch_ / "in/d2/large.dam", Text(1300000, 11) + "ZZZZ-BROKEN-HERE-ZZZZ" + Text(900000, 12));
        WriteFile(scratch_ / "in/d0/locked.txt", Text(3000, 7));
        fs::permissions(scratch_ / "in/d0/locked.txt", fs::perms::owner_read | fs::perms::group_read);
        RunTool("touch -d 2001-02-03T04:05:06 in/d0/s3.txt in/d1 in/d2; touch -d 1999-12-31T23:59:58 in",
                scratch_.path());
        const ToolResult add = RunTool(Quoted(LhaProgram()) + " a -r2 -x1 -z.dam -j1 mixed.lzh in", scratch_.path());
        ASSERT_EQ(add.status, 0) << add.output;
        std::string archive = ReadFile(scratch_ / "mixed.lzh");
        const std::size_t damage = archive.find("DAMAGE-HERE");
        ASSERT_NE(damage, std::string::npos) << "the member is stored";
        archive[damage] = 'X';
        const std::size_t broken = archive.find("BROKEN-HERE");
        ASSERT_NE(broken, std::string::npos) << "the member is stored";
        archive[broken] = 'X';
        WriteFile(scratch_ / "mixed.lzh", archive);
    }

    ToolResult RunIn(const fs::path& directory, const std::string& arguments) {
        fs::create_directories(directory);
        return RunTool(Quoted(LhaProgram()) + " " + arguments, directory);
    }

    ScratchDirectory scratch_;
};

TEST_F(ExtractJobs, EveryCommandGivesTheSameForAnyCount) {
    const fs::path archive = scratch_ / "mixed.lzh";
    struct Command {
        const char* name;
        bool writes;
    } commands[] = {{"x", true}, {"e", true}, {"t", false}, {"p", false}};
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        const fs::path first = scratch_ / (std::string(command.name) + "-j1");
        const ToolResult single = RunIn(first, std::string(command.name) + " -j1 " + Quoted(archive));
        EXPECT_EQ(single.status, 2) << single.output;
        for (const char* fault : {"bad.dam: CRC error", "large.dam: CRC error"})
            EXPECT_NE(single.output.find(fault), std::string::npos) << single.output;
        for (const char* jobs : {"-j2", "-j7"}) {
            const fs::path other = scratch_ / (std::string(command.name) + jobs);
            const ToolResult run = RunIn(other, std::string(command.name) + " " + jobs + " " + Quoted(archive));
            EXPECT_EQ(run.status, single.status) << jobs;
            EXPECT_TRUE(run.output == single.output) << jobs << "\n" << run.output << "\n---\n" << single.output;
            if (command.writes) {
                EXPECT_EQ(Entries(other), Entries(first)) << jobs;
            }
        }
    }

    // What x wrote is the tree put in, less the damaged member, and nothing
    // unfinished is left beside it.
    std::vector<std::string> expected = Entries(scratch_ / "in");
    std::erase_if(expected, [](const std::string& entry) {
        return entry.starts_with("d0/bad.dam ") || entry.starts_with("d2/large.dam ");
    });
    const fs::path extracted = scratch_ / "x-j7/in";
    EXPECT_EQ(Entries(extracted), expected);
    fs::remove(scratch_ / "in/d0/bad.dam");
    fs::remove(scratch_ / "in/d2/large.dam");
    EXPECT_EQ(TreeContents(extracted), TreeContents(scratch_ / "in"));
}

// Members left unwritten, because the file there is newer, are dropped by
// their workers, large ones in the middle of their data included.
TEST_F(ExtractJobs, SkippedMembersAreTheSameForAnyCount) {
    std::string reports[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path into = scratch_ / (i == 0 ? "one" : "seven");
        ASSERT_EQ(RunIn(into, "x -j1 ../mixed.lzh").status, 2);
        RunTool("touch -d 2090-01-01 in/d1/large.txt in/d1/noise.bin in/d0/s5.txt", into);
        const ToolResult again = RunIn(into, std::string("x ") + (i == 0 ? "-j1" : "-j7") + " ../mixed.lzh");
        EXPECT_EQ(again.status, 2);
        reports[i] = again.output;
        EXPECT_NE(again.output.find("large.txt: skipped, the existing file is newer"), std::string::npos)
            << again.output;
        // The files replaced went through a temporary name; none is left.
        EXPECT_EQ(TreeContents(into), TreeContents(scratch_ / "one"));
        for (const auto& [name, contents] : TreeContents(into))
            EXPECT_EQ(name.find(".lhtmp-"), std::string::npos) << name;
    }
    EXPECT_EQ(reports[1], reports[0]);
}

// The archiver inside the front end's process, with DOS names: the same.
TEST_F(ExtractJobs, TheDosSpellingGivesTheSameForAnyCount) {
    std::string reports[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path into = scratch_ / (i == 0 ? "ONE" : "SEVEN");
        fs::create_directories(into);
        TestEnvironment dos(scratch_.path(), true);
        EXPECT_EQ(dos.Run(std::string("x ") + (i == 0 ? "/j1 MIXED.LZH ONE\\" : "/j7 MIXED.LZH SEVEN\\")), 2);
        reports[i] = dos.output + "---\n" + dos.errors;
    }
    EXPECT_EQ(reports[1], reports[0]);
    EXPECT_EQ(Entries(scratch_ / "SEVEN"), Entries(scratch_ / "ONE"));
    EXPECT_EQ(TreeContents(scratch_ / "SEVEN"), TreeContents(scratch_ / "ONE"));
}

}  // namespace
}  // namespace lha::test
