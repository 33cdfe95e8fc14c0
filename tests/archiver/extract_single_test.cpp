// Extract single file: nothing the user had is ever lost on the way.
#include <gtest/gtest.h>

#include "tests/forms/activity_desk.h"

namespace kestrun::testing {
namespace {

const KeyScript MakeArchive =
    Keys("a") + Keys("c") + Keys("docs\r") + Keys("*.TXT\r") + Keys("c") + Keys("arc\r") + Keys("W.LZH\r");
const std::string AddLine = "lha a c:\\arc\\W.LZH c:\\docs\\*.TXT";

KeyScript ExtractSingle(const std::string& storageDir, const std::string& member) {
    return Keys("i") + Keys("d") + Keys(storageDir + "\r") + Keys(member + "\r") + Keys("c") + Keys("arc\r") +
           Keys("W.LZH\r");
}

// A file of the member's name already in the archiver's directory would be
// overwritten by the extraction and deleted after it.
TEST(ExtractSingle, RefusesWhenAFileOfTheMembersNameIsInTheArchiversDirectory) {
    ActivityDesk desk;
    desk.tree.WriteFile("c/lha/A.TXT", "the user's own file");
    std::filesystem::create_directories(desk.tree.root() / "d/keep");
    const RunResult run = desk.Run(MakeArchive + ExtractSingle("keep", "A.TXT") + Keys(" "));
    EXPECT_EQ(run.commands, (std::vector<std::string>{AddLine}));
    EXPECT_EQ(desk.tree.ReadFile("c/lha/A.TXT"), "the user's own file");
    EXPECT_FALSE(desk.tree.Exists("d/keep/A.TXT"));
    const Screen* refusal = FirstScreenWith(run, "is there already and would be overwritten.");
    ASSERT_NE(refusal, nullptr);
    EXPECT_NE(AllText(*refusal).find("A.TXT"), std::string::npos);
    EXPECT_EQ(TextAt(*refusal, 12, 5, 22), "Nothing was extracted.");
    EXPECT_EQ(TextAt(*refusal, 24, 1, 19), "HIT ANY KEY TO EXIT");
    EXPECT_TRUE(IsMainMenu(run.screens.back()));
}

TEST(ExtractSingle, RefusesANameThatIsNotOneFile) {
    for (const char* member : {"", "*.TXT", "A.T?T", "docs\\"}) {
        SCOPED_TRACE(member);
        ActivityDesk desk;
        const RunResult run = desk.Run(MakeArchive + ExtractSingle("", member) + Keys(" "));
        EXPECT_EQ(run.commands, (std::vector<std::string>{AddLine}));
        EXPECT_TRUE(AnyScreenWith(run, "Give the name of one file, without * or ?."));
        EXPECT_FALSE(desk.tree.Exists("c/lha/A.TXT"));
        EXPECT_FALSE(desk.tree.Exists("d/A.TXT"));
    }
}

TEST(ExtractSingle, AFailedCopyKeepsTheExtractedFileAndSaysWhereItIs) {
    ActivityDesk desk;
    const RunResult run = desk.Run(MakeArchive + ExtractSingle("nodir", "A.TXT") + Keys(" "));
    EXPECT_EQ(run.commands, (std::vector<std::string>{AddLine, "lha e c:\\arc\\W.LZH A.TXT",
                                                      "lha i c:\\arc\\W.LZH d:\\nodir\\"}));
    EXPECT_EQ(desk.tree.ReadFile("c/lha/A.TXT"), "alpha text\r\n");
    const Screen* report = FirstScreenWith(run, "HIT ANY KEY TO ENTER");
    ASSERT_NE(report, nullptr);
    const std::string text = AllText(*report);
    EXPECT_NE(text.find("Could not copy A.TXT to d:\\nodir\\A.TXT."), std::string::npos) << text;
    EXPECT_NE(text.find("The extracted file is kept at C:\\"), std::string::npos) << text;
}

TEST(ExtractSingle, AMemberThatIsNotInTheArchiveIsReportedAndNothingIsTouched) {
    ActivityDesk desk;
    const RunResult run = desk.Run(MakeArchive + ExtractSingle("", "NONE.TXT") + Keys(" "));
    EXPECT_EQ(run.commands, (std::vector<std::string>{AddLine, "lha e c:\\arc\\W.LZH NONE.TXT",
                                                      "lha i c:\\arc\\W.LZH d:\\"}));
    EXPECT_TRUE(AnyScreenWith(run, "NONE.TXT was not extracted, so nothing was copied."));
    EXPECT_FALSE(desk.tree.Exists("d/NONE.TXT"));
}

// Storage in the archiver's own directory: the member is already where it
// belongs, and copying it onto itself would empty it.
TEST(ExtractSingle, StorageInTheArchiversDirectoryLeavesTheMemberThere) {
    ActivityDesk desk;
    const RunResult run = desk.Run(MakeArchive + Keys("i") + Keys("c") + Keys("lha\r") + Keys("A.TXT\r") + Keys("c") +
                                   Keys("arc\r") + Keys("W.LZH\r"));
    EXPECT_EQ(run.commands.size(), 3u);
    EXPECT_EQ(desk.tree.ReadFile("c/lha/A.TXT"), "alpha text\r\n");
}

// The archiver extracts without stored paths, so a member named with its
// directory lands under its last name, and that is what is moved.
TEST(ExtractSingle, AMemberNamedWithItsDirectoryIsMovedUnderItsLastName) {
    ActivityDesk desk;
    desk.tree.WriteFile("d/src/deep/NOTE.TXT", "note");
    std::filesystem::create_directories(desk.tree.root() / "d/keep");
    const RunResult run = desk.Run(MakeArchive + Keys("b") + Keys("d") + Keys("c") + Keys("arc\r") +
                                   Keys("W.LZH\r") + ExtractSingle("keep", "src\\deep\\NOTE.TXT"));
    EXPECT_EQ(run.commands.at(2), "lha e c:\\arc\\W.LZH src\\deep\\NOTE.TXT");
    EXPECT_EQ(desk.tree.ReadFile("d/keep/NOTE.TXT"), "note");
    EXPECT_FALSE(desk.tree.Exists("c/lha/NOTE.TXT"));
}

}  // namespace
}  // namespace kestrun::testing
