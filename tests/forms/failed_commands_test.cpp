// What the user types that the archiver cannot do: the program carries on,
// the archiver's report stays until a key, and nothing of the user's is lost
// or made under a name DOS could not hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "tests/forms/activity_desk.h"

namespace kestrun::testing {
namespace {

const KeyScript MakeTree =
    Keys("a") + Keys("c") + Keys("docs\r") + Keys("*.TXT\r") + Keys("c") + Keys("arc\r") + Keys("TREE.LZH\r");

// The screen at the failure pause, or null.
const Screen* FailurePause(const RunResult& run) { return ScreenWithTextAt(run, "HIT ANY KEY TO CONTINUE", 24, 1); }

TEST(FailedCommand, AnUnreachableStorageDirectoryIsReportedAndTheMenuCarriesOn) {
    struct Case {
        const char* name;
        KeyScript keys;
    } cases[] = {
        {"x",
         Keys("x") + Keys("d") + Keys("new\\deeper\r") + Keys("\r") + Keys("C") + Keys("arc\r") + Keys("TREE.LZH\r")},
        {"e", Keys("e") + Keys("d") + Keys("new\\deeper\r") + Keys("c") + Keys("arc\r") + Keys("TREE.LZH\r")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActivityDesk desk;
        const RunResult run = desk.Run(MakeTree + c.keys + Keys(" "));
        EXPECT_TRUE(run.ended) << "the program ended before the q";
        EXPECT_TRUE(IsMainMenu(run.screens.back()));
        const Screen* report = LastScreenWith(run, "lha: cannot reach d:\\new\\deeper\\");
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(TextAt(*report, 24, 1, 15), "HIT ANY KEY TO ");
        EXPECT_FALSE(desk.tree.Exists("d/new"));
    }
}

// a, u, m and f report a failure and wait; the same line that works goes
// straight back to the menu.
TEST(FailedCommand, KeepsTheArchiversReportUntilAKey) {
    ActivityDesk desk;
    const KeyScript addMissing =
        Keys("a") + Keys("c") + Keys("docs\r") + Keys("A.TXT\r") + Keys("c") + Keys("none\r") + Keys("W.LZH\r");
    const RunResult failed = desk.Run(addMissing + Keys(" "));
    const Screen* pause = FailurePause(failed);
    ASSERT_NE(pause, nullptr);
    EXPECT_NE(AllText(*pause).find("lha: "), std::string::npos) << AllText(*pause);
    EXPECT_TRUE(IsMainMenu(failed.screens.back()));

    const RunResult worked = desk.Run(MakeTree);
    EXPECT_EQ(FailurePause(worked), nullptr);
    EXPECT_TRUE(desk.tree.Exists("c/arc/TREE.LZH"));
    const KeyScript freshenMissing = Keys("f") + Keys("c") + Keys("arc\r") + Keys("NONE.LZH\r") + Keys("\r");
    EXPECT_NE(FailurePause(desk.Run(freshenMissing + Keys(" "))), nullptr);
}

// An archive name with a wildcard would make a host file DOS cannot
// delete; a source name with a blank would be split into two names.
TEST(FailedCommand, NamesTheCommandLineCannotCarryAreRefused) {
    ActivityDesk desk;
    const RunResult wild = desk.Run(Keys("a") + Keys("c") + Keys("docs\r") + Keys("A.TXT\r") + Keys("c") +
                                    Keys("arc\r") + Keys("W*.LZH\r") + Keys(" "));
    ASSERT_NE(FailurePause(wild), nullptr);
    EXPECT_NE(AllText(*FailurePause(wild)).find("cannot make"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(desk.tree.root() / "c/arc"));

    desk.tree.WriteFile("c/docs/my notes.txt", "mine");
    const RunResult blank = desk.Run(Keys("a") + Keys("c") + Keys("docs\r") + Keys("my notes.txt\r") + Delay(40) +
                                     Keys("B.TXT\r") + Keys("c") + Keys("arc\r") + Keys("N.LZH\r"));
    EXPECT_NE(ScreenWithTextAt(blank, " name.extension", 7, 25), nullptr);
    EXPECT_EQ(blank.commands.back(), "lha a c:\\arc\\N.LZH c:\\docs\\B.TXT");
}

// The virtual DOS knows one file of a name whatever its case: an extraction
// replaces the file that is there instead of making a second one.
TEST(FailedCommand, ExtractionReplacesTheFileOfTheSameDosName) {
    ActivityDesk desk;
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    std::filesystem::last_write_time(desk.tree.WriteFile("d/keep/a.txt", "old"), old);
    const RunResult run = desk.Run(MakeTree + Keys("e") + Keys("d") + Keys("keep\r") + Keys("c") + Keys("arc\r") +
                                   Keys("TREE.LZH\r") + Keys(" "));
    EXPECT_EQ(desk.tree.ReadFile("d/keep/a.txt"), "alpha text\r\n");
    EXPECT_FALSE(desk.tree.Exists("d/keep/A.TXT"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(desk.tree.root() / "d/keep"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(std::count(names.begin(), names.end(), "a.txt") + std::count(names.begin(), names.end(), "A.TXT"), 1);
}

// The x form with one thread or seven (KESTRUN_JOBS): the same report at
// the pause, the same files, a damaged member and a large one among them.
TEST(FailedCommand, ExtractionReportsTheSameForAnyCountOfThreads) {
    ActivityDesk desk;
    std::string big;
    for (unsigned n = 7; big.size() < 1200000; n = n * 1103515245 + 12345) big += std::to_string(n >> 16) + " ";
    desk.tree.WriteFile("c/docs/BIG.TXT", big);
    desk.tree.WriteFile("c/docs/BAD.DAM", "damaged: ZZZZ-DAMAGE-HERE-ZZZZ");
    const std::string lha = Quoted((std::filesystem::path(KESTRUN_BINARY_DIR) / "kestrun-lha").string());
    ASSERT_EQ(RunTool("cd " + Quoted(desk.Host("c/docs")) + " && " + lha + " a -z.dam ../arc/MIX.LZH *.*").status, 0);
    std::string archive = desk.tree.ReadFile("c/arc/MIX.LZH");
    const std::size_t damage = archive.find("DAMAGE-HERE");
    ASSERT_NE(damage, std::string::npos);
    archive[damage] = 'X';
    desk.tree.WriteFile("c/arc/MIX.LZH", archive);

    std::string reports[2];
    for (int i = 0; i < 2; ++i) {
        const std::string into = i == 0 ? "one" : "two";
        std::filesystem::create_directories(desk.tree.root() / "d" / into);
        ::setenv("KESTRUN_JOBS", i == 0 ? "1" : "7", 1);
        const RunResult run = desk.Run(Keys("x") + Keys("d") + Keys(into + "\r") + Keys("\r") + Keys("C") +
                                       Keys("arc\r") + Keys("MIX.LZH\r") + Keys(" "));
        ::unsetenv("KESTRUN_JOBS");
        const Screen* pause = FailurePause(run);
        ASSERT_NE(pause, nullptr) << into;
        reports[i] = AllText(*pause);
        EXPECT_NE(reports[i].find("BAD.DAM: CRC error"), std::string::npos) << reports[i];
        EXPECT_EQ(desk.tree.ReadFile("d/" + into + "/BIG.TXT"), big) << into;
        EXPECT_FALSE(desk.tree.Exists("d/" + into + "/BAD.DAM")) << into;
    }
    EXPECT_EQ(reports[1], reports[0]);
    for (const char* name : {"A.TXT", "B.TXT"})
        EXPECT_EQ(desk.tree.ReadFile(std::string("d/two/") + name), desk.tree.ReadFile(std::string("c/docs/") + name));
}

}  // namespace
}  // namespace kestrun::testing
