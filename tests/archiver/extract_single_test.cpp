// Extract single file: nothing the user had is ever lost on the way.
#include <gtest/gtest.h>

#include <chrono>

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
    EXPECT_EQ(run.commands,
              (std::vector<std::string>{AddLine, "lha e c:\\arc\\W.LZH A.TXT", "lha i c:\\arc\\W.LZH d:\\nodir\\"}));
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
    EXPECT_EQ(run.commands,
              (std::vector<std::string>{AddLine, "lha e c:\\arc\\W.LZH NONE.TXT", "lha i c:\\arc\\W.LZH d:\\"}));
    const Screen* report = FirstScreenWith(run, "NONE.TXT was not extracted, so nothing was copied.");
    ASSERT_NE(report, nullptr);
    EXPECT_NE(AllText(*report).find("lha: no member matches"), std::string::npos) << AllText(*report);
    EXPECT_EQ(TextAt(*report, 24, 1, 23), "HIT ANY KEY TO CONTINUE");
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
    const RunResult run = desk.Run(MakeArchive + Keys("b") + Keys("d") + Keys("c") + Keys("arc\r") + Keys("W.LZH\r") +
                                   ExtractSingle("keep", "src\\deep\\NOTE.TXT"));
    EXPECT_EQ(run.commands.at(2), "lha e c:\\arc\\W.LZH src\\deep\\NOTE.TXT");
    EXPECT_EQ(desk.tree.ReadFile("d/keep/NOTE.TXT"), "note");
    EXPECT_FALSE(desk.tree.Exists("c/lha/NOTE.TXT"));
}

// A user's file, older than any member, so that an extraction would replace it.
void WriteOldFile(DriveTree& tree, const std::string& relative, const std::string& contents) {
    const std::filesystem::path file = tree.WriteFile(relative, contents);
    std::filesystem::last_write_time(file,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));
}

// Every way the archiver could come to extract somewhere else than where
// the activity looks, or to extract more than one file: whatever the user
// had stays as it was, and nothing is left behind.
TEST(ExtractSingle, NeverReplacesOrLeavesAFileWhereverTheArchiverWouldExtract) {
    struct Case {
        const char* name;
        KeyScript before;  // keys from the main menu, before the activity
        const char* member;
        const char* userFile;  // a file of the user's that must stay as it was
        const char* stray;     // a file that must not appear
    } cases[] = {
        {"directory changed in the DOS shell", Keys("*") + Keys("cd \\work\r") + Keys("exit\r"), "A.TXT",
         "c/work/A.TXT", "d/A.TXT"},
        {"directory changed, the user's file named in another case", Keys("*") + Keys("cd \\work\r") + Keys("exit\r"),
         "A.TXT", "c/work/a.txt", "c/work/A.TXT"},
        {"a failed change to the archiver's directory",
         Keys("*") + Keys("cd \\work\r") + Keys("exit\r") + Keys("+") + Keys("y") + Keys("c") + Keys("nowhere\r") +
             Keys(" "),
         "A.TXT", "c/work/A.TXT", "d/A.TXT"},
        {"two names with a blank", {}, "A.TXT B.TXT", "c/lha/A.TXT", "c/lha/B.TXT"},
        {"a name with a drive", {}, "d:\\t\\A.TXT", "d/t/A.TXT", "c/lha/A.TXT"},
        {"a name from the root", {}, "\\t\\A.TXT", "c/t/A.TXT", "c/lha/A.TXT"},
        {"a redirection in the name", {}, "A.TXT>B.TXT", "c/lha/A.TXT", "c/lha/B.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActivityDesk desk;
        WriteOldFile(desk.tree, c.userFile, "the user's own file");
        const RunResult run = desk.Run(MakeArchive + c.before + ExtractSingle("", c.member) + Keys(" "));
        EXPECT_EQ(desk.tree.ReadFile(c.userFile), "the user's own file");
        EXPECT_FALSE(desk.tree.Exists(c.stray));
        EXPECT_TRUE(AnyScreenWith(run, "Nothing was extracted."));
        for (const std::string& line : run.commands) EXPECT_NE(line.rfind("lha e ", 0), 0u) << line;
        EXPECT_TRUE(IsMainMenu(run.screens.back()));
    }
}

// Folders "LHA" and "lha" side by side, the program started in "LHA": the
// member is moved out of the one the archiver extracted into, and the
// other folder's file of that name is not touched.
TEST(ExtractSingle, TakesTheMemberFromTheFolderItWasExtractedInto) {
    ActivityDesk desk;
    desk.tree.WriteFile("c/LHA/LHA.EXE", "");
    WriteOldFile(desk.tree, "c/lha/A.TXT", "the user's own file");
    RunOptions options;
    options.startDirectory = "c/LHA";
    options.keys = MakeArchive + ExtractSingle("", "A.TXT") + Keys("q");
    const RunResult run = RunKestrunScript(desk.tree, options);
    EXPECT_EQ(run.commands.at(1), "lha e c:\\arc\\W.LZH A.TXT");
    EXPECT_EQ(desk.tree.ReadFile("d/A.TXT"), "alpha text\r\n");
    EXPECT_EQ(desk.tree.ReadFile("c/lha/A.TXT"), "the user's own file");
    EXPECT_FALSE(desk.tree.Exists("c/LHA/A.TXT"));
}

// A member named with forward slashes lands under its last name, like one
// named with backslashes, and is moved from there.
TEST(ExtractSingle, AMemberNamedWithSlashesIsMovedUnderItsLastName) {
    ActivityDesk desk;
    desk.tree.WriteFile("d/src/deep/NOTE.TXT", "note");
    const RunResult run = desk.Run(MakeArchive + Keys("b") + Keys("d") + Keys("c") + Keys("arc\r") + Keys("W.LZH\r") +
                                   ExtractSingle("", "src/deep/NOTE.TXT"));
    EXPECT_EQ(run.commands.at(2), "lha e c:\\arc\\W.LZH src/deep/NOTE.TXT");
    EXPECT_FALSE(desk.tree.Exists("c/lha/NOTE.TXT"));
    EXPECT_EQ(desk.tree.ReadFile("d/NOTE.TXT"), "note");
}

}  // namespace
}  // namespace kestrun::testing
