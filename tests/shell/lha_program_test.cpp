// The archiver reached through the interpreter, on DOS paths, its archive
// checked by another author's LHA reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "shell_fixture.h"
#include "tests/support/host_tools.h"

namespace kestrun::testing {
namespace {

// Drives the archiver with command lines given to the interpreter and then judges the result by
// host files below root_, by screen text and by exit status. Every test starts from the same three
// files in c/docs and an empty c/arc, and adds what else it needs before the first command. Most
// tests build an archive first and then list, print or extract it, so a failing add shows up in
// the later checks too. RunCommand serves where the status or the files matter, Run where the text
// of that one command is examined.
class LhaProgramTest : public ShellTest {
protected:
    LhaProgramTest() {
        Write("c/docs/README.TXT", "read me\r\n");
        // The lower-case name is deliberate: it has to match the pattern *.TXT just as README.TXT
        // does, while skip.doc matches neither by name nor by extension.
        Write("c/docs/notes.txt", std::string(5000, 'n'));
        Write("c/docs/skip.doc", "not this one");
        std::filesystem::create_directories(root_ / "c" / "arc");
    }
};

TEST_F(LhaProgramTest, AddsWithDosPathsAndAnotherReaderListsTheArchive) {
    // The command says ARC where the host folder is arc, so the path has to be resolved without
    // regard to case. The new archive keeps the case it was typed in, WORK.LZH.
    shell_.RunCommand("lha a c:\\ARC\\WORK.LZH c:\\docs\\*.TXT");
    const std::filesystem::path archive = root_ / "c" / "arc" / "WORK.LZH";
    ASSERT_TRUE(std::filesystem::exists(archive)) << ScreenText();
    // The skip comes after the check that the archive exists, so that part still counts on a host
    // without lhasa.
    if (!HostHas("lhasa")) GTEST_SKIP() << "lhasa is not installed";
    const ToolRun list = RunTool("lhasa l " + Quoted(archive.string()));
    EXPECT_EQ(list.status, 0) << list.output;
    EXPECT_NE(list.output.find("README.TXT"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("notes.txt"), std::string::npos) << list.output;
    EXPECT_EQ(list.output.find("skip.doc"), std::string::npos) << list.output;
}

TEST_F(LhaProgramTest, ExtractsIntoADirectoryNamedWithATrailingBackslash) {
    shell_.RunCommand("lha a c:\\arc\\work.lzh c:\\docs\\README.TXT");
    std::filesystem::create_directories(root_ / "d" / "out");
    // The archive was made as work.lzh and is opened here as WORK.LZH, so this also covers finding
    // an existing archive in another case.
    shell_.RunCommand("lha e c:\\arc\\WORK.LZH d:\\out\\");
    EXPECT_EQ(Read(root_ / "d" / "out" / "README.TXT"), "read me\r\n") << ScreenText();
}

// A current drive whose folder has gone is not ready for the archiver as it
// is for DIR; once the folder is back, a retry runs the archiver again.
TEST_F(LhaProgramTest, ACurrentDriveThatIsNotReadyAsksAsDirDoes) {
    shell_.RunCommand("lha a c:\\arc\\WORK.LZH c:\\docs\\README.TXT");
    shell_.RunCommand("d:");
    std::filesystem::remove_all(root_ / "d");
    // Keys are queued before the command because the question is asked and answered while Run is
    // still under way. The f is echoed, which is why the expected text ends in "Fail?f".
    host_.AddKeys("f");
    const std::string dir = Run("dir");
    host_.AddKeys("f");
    const std::string lha = Run("lha e c:\\arc\\WORK.LZH");
    for (const char* asked : {"Not ready reading drive D", "Abort, Retry, Fail?f"}) {
        EXPECT_NE(dir.find(asked), std::string::npos) << dir;
        EXPECT_NE(lha.find(asked), std::string::npos) << lha;
    }
    EXPECT_EQ(lha.find("General failure"), std::string::npos) << lha;

    // The folder is still missing when the command starts and comes back only from inside the wait
    // for a key, so the first attempt fails and the retry after r finds the drive. No destination
    // is given, so the file lands on the current drive d.
    host_.onWait = [this](int) { std::filesystem::create_directories(root_ / "d"); };
    host_.AddKeys("r");
    Run("lha e c:\\arc\\WORK.LZH");
    EXPECT_EQ(Read(root_ / "d" / "README.TXT"), "read me\r\n") << ScreenText();
}

TEST_F(LhaProgramTest, ListingGoesToThePrinterWithDosLineEnds) {
    shell_.RunCommand("lha a c:\\arc\\WORK.LZH c:\\docs\\*.TXT");
    const std::filesystem::path printer = root_ / "printer.txt";
    // The variable has to be set before the redirected command runs, since it names the host file
    // that stands for prn.
    ScopedVariable variable("KESTRUN_PRINTER", printer.string());
    const std::string screen = Run("lha l c:\\arc\\WORK.LZH > prn");
    const std::string printed = Read(printer);
    EXPECT_NE(printed.find("README.TXT"), std::string::npos) << printed;
    EXPECT_EQ(screen.find("README.TXT"), std::string::npos) << screen;
    for (std::size_t at = printed.find('\n'); at != std::string::npos; at = printed.find('\n', at + 1)) {
        // Guards the index below: with a line feed at position 0, at - 1 would wrap round to the
        // largest size_t.
        ASSERT_GT(at, 0u);
        EXPECT_EQ(printed[at - 1], '\r') << printed;
    }
}

TEST_F(LhaProgramTest, PrintingAMemberSendsItsBytesUnchanged) {
    // The length 13 has to be given: without it the string would end at its leading zero byte and
    // be empty, and a search for an empty string succeeds in any output. The bare line feeds at
    // positions 1 and 5 would gain a carriage return if the bytes were treated as text, as a
    // listing is.
    const std::string binary("\x00\n\x1a\r\n\n\xff line\n", 13);
    Write("c/docs/DATA.BIN", binary);
    shell_.RunCommand("lha a c:\\arc\\WORK.LZH c:\\docs\\DATA.BIN");
    const std::filesystem::path printer = root_ / "printer.txt";
    ScopedVariable variable("KESTRUN_PRINTER", printer.string());
    Run("lha p c:\\arc\\WORK.LZH > prn");
    EXPECT_NE(Read(printer).find(binary), std::string::npos);
}

// Archives of PMarc and MacLHA, on DOS paths: the files come out as their
// manifest says, the MacLHA one as its data fork.
TEST_F(LhaProgramTest, ExtractsArchivesOfOtherLhaFamilyPrograms) {
    const std::filesystem::path more = std::filesystem::path(KESTRUN_FIXTURE_DIR) / "more";
    auto Sha256Of = [](const std::filesystem::path& file) {
        // sha256sum prints 64 hexadecimal digits and then the file name; only the digits are kept.
        return RunTool("sha256sum " + Quoted(file.string())).output.substr(0, 64);
    };
    std::filesystem::copy_file(more / "pm2.pma", root_ / "c" / "arc" / "PM2.PMA");
    std::filesystem::copy_file(more / "maclha_l1_lh5.lzh", root_ / "c" / "arc" / "MAC.LZH");
    std::filesystem::create_directories(root_ / "d" / "out");
    shell_.RunCommand("lha x c:\\arc\\PM2.PMA d:\\out\\");
    shell_.RunCommand("lha e c:\\arc\\MAC.LZH d:\\out\\");
    // The two members differ only in the final dot, gpl-2. from the PMarc archive and gpl-2 from
    // the MacLHA one, so both can lie in the same folder and neither check reads the other's file.
    EXPECT_EQ(Sha256Of(root_ / "d" / "out" / "gpl-2."),
              "891ff81846fa2544373b4eec884593050069973c9be6771ed279959721aee739")
        << ScreenText();
    EXPECT_EQ(Sha256Of(root_ / "d" / "out" / "gpl-2"),
              "8177f97513213526df2cf6184d8ff986c675afb514d4e68a404010521b880643")
        << ScreenText();
}

TEST_F(LhaProgramTest, AnLhaExeInTheCurrentDirectoryRunsTheArchiver) {
    // Two bytes are no program that could run, so an archive can only appear if the interpreter
    // starts its own archiver for this name.
    Write("c/util/lha/LHA.EXE", "MZ");
    shell_.RunCommand("cd \\util\\lha");
    shell_.RunCommand("LHA.EXE a c:\\arc\\ONE.LZH c:\\docs\\notes.txt");
    EXPECT_TRUE(std::filesystem::exists(root_ / "c" / "arc" / "ONE.LZH")) << ScreenText();
}

// Destinations the archiver cannot reach: a drive that is not ready, a link
// that leads out of the drive. It says so and the interpreter goes on.
TEST_F(LhaProgramTest, AnUnreachableDestinationIsReportedAndTheShellGoesOn) {
    shell_.RunCommand("lha a c:\\arc\\WORK.LZH c:\\docs\\README.TXT");
    std::filesystem::create_directories(root_ / "outside");
    // The link sits inside drive c but its target lies beside the drive folders, so following it
    // would write outside the drive.
    std::filesystem::create_directory_symlink(root_ / "outside", root_ / "c" / "out");
    // The third destination fails for another reason than the first two: README.TXT is a file, so
    // no directory can be below it.
    for (const char* line : {"lha e c:\\arc\\WORK.LZH a:\\", "lha e c:\\arc\\WORK.LZH c:\\out\\",
                             "lha x c:\\arc\\WORK.LZH c:\\docs\\README.TXT\\deeper\\"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(shell_.RunCommand(line), 2);
        EXPECT_NE(ScreenText().find("lha: cannot reach"), std::string::npos) << ScreenText();
    }
    // The status and message alone would not show whether something was written through the link
    // before the refusal.
    EXPECT_TRUE(std::filesystem::is_empty(root_ / "outside"));
    EXPECT_EQ(shell_.RunCommand("lha l c:\\arc\\WORK.LZH"), 0);
}

// DOS knows one file of a name whatever its case: extracting replaces the
// file there, into the directory there, and makes no second one.
TEST_F(LhaProgramTest, ExtractionOpensTheExistingNameOfAnyCase) {
    Write("c/tree/Docs/x", "");
    // With /x1 the member keeps its folder docs, which the x command further down needs in order
    // to meet the existing Docs. The e command drops the folder and uses the bare name.
    shell_.RunCommand("lha a /x1 c:\\arc\\WORK.LZH c:\\docs\\README.TXT");
    // 400 days back makes the existing file clearly older than the archived README.TXT, which the
    // fixture has just written.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    std::filesystem::last_write_time(Write("c/work/readme.txt", "old"), old);
    shell_.RunCommand("cd \\WORK");
    EXPECT_EQ(shell_.RunCommand("lha e c:\\arc\\WORK.LZH"), 0) << ScreenText();
    EXPECT_EQ(Read(root_ / "c/work/readme.txt"), "read me\r\n");
    // On a host that tells case apart, a second file README.TXT beside readme.txt would mean the
    // old one was not replaced but joined.
    EXPECT_FALSE(std::filesystem::exists(root_ / "c/work/README.TXT"));
    EXPECT_EQ(shell_.RunCommand("lha x c:\\arc\\WORK.LZH c:\\tree\\"), 0) << ScreenText();
    EXPECT_EQ(Read(root_ / "c/tree/Docs/README.TXT"), "read me\r\n");
    EXPECT_FALSE(std::filesystem::exists(root_ / "c/tree/docs"));
}

// One thread or seven: the same screen, the same status, the same files
// with the same times, a damaged member among them.
TEST_F(LhaProgramTest, ExtractionGivesTheSameForAnyCountOfThreads) {
    // Sizes climb from 300 bytes for F0 to 300 + 900 * 7 = 6600 for F7, each file filled with its
    // own letter, so members swapped between threads would show in the contents.
    for (int i = 0; i < 8; ++i) Write("c/docs/sub/F" + std::to_string(i) + ".TXT", std::string(300 + 900 * i, 'a' + i));
    std::string big;
    // The numbers come from a fixed recurrence starting at 1, with unsigned wrap-around, so the
    // text begins "0 16838 " and is the same on every run. It varies enough not to be one long
    // repeat and stops just past 1200000 bytes.
    for (unsigned n = 1; big.size() < 1200000; n = n * 1103515245 + 12345) big += std::to_string(n >> 16) + " ";
    Write("c/docs/BIG.TXT", big);
    Write("c/docs/BAD.DAM", "damaged: ZZZZ-DAMAGE-HERE-ZZZZ");
    ASSERT_EQ(shell_.RunCommand("lha a /r2 /x1 /z.dam /j1 c:\\arc\\MIX.LZH c:\\docs\\"), 0) << ScreenText();
    const std::filesystem::path archive = root_ / "c" / "arc" / "MIX.LZH";
    std::string bytes = Read(archive);
    const std::size_t damage = bytes.find("DAMAGE-HERE");
    ASSERT_NE(damage, std::string::npos);
    // One byte changes and the length stays, so the archive's layout remains intact and only this
    // member's checksum fails. The search above needs the text to stand in the archive
    // uncompressed.
    bytes[damage] = 'X';
    Write("c/arc/MIX.LZH", bytes);
    std::filesystem::create_directories(root_ / "d" / "one");
    std::filesystem::create_directories(root_ / "d" / "two");

    // The single-thread run is the yardstick; it has to contain the error first, or two equal
    // screens could both lack it.
    const std::string one = Run("lha x /j1 c:\\arc\\MIX.LZH d:\\one\\");
    EXPECT_NE(one.find("BAD.DAM: CRC error"), std::string::npos) << one;
    const std::string seven = Run("lha x /j7 c:\\arc\\MIX.LZH d:\\two\\");
    EXPECT_EQ(seven, one);
    auto entries = [](const std::filesystem::path& root) {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const auto time = std::filesystem::last_write_time(entry.path()).time_since_epoch().count();
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream contents;
            if (entry.is_regular_file()) contents << in.rdbuf();
            found.push_back(std::filesystem::relative(entry.path(), root).string() + " " + std::to_string(time) + " " +
                            contents.str());
        }
        // The order in which a directory iterator gives entries is unspecified, so two equal trees
        // could compare as different without the sort.
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<std::string> written = entries(root_ / "d" / "two");
    EXPECT_EQ(written, entries(root_ / "d" / "one"));
    // One folder, eight files in it and four beside it make 13. BAD.DAM is not among them: the
    // damaged member leaves no file behind.
    EXPECT_EQ(written.size(), 13u) << "sub, its eight files, README.TXT, notes.txt, skip.doc, BIG.TXT";
    // Equal trees could still be equally wrong, so the largest file is also held against its
    // source.
    EXPECT_EQ(Read(root_ / "d" / "two" / "BIG.TXT"), big) << seven;
}

// A new archive or directory whose name DOS could not hold is refused.
TEST_F(LhaProgramTest, NamesDosCannotHoldAreNotMade) {
    EXPECT_EQ(shell_.RunCommand("lha a c:\\arc\\W*.LZH c:\\docs\\README.TXT"), 2);
    EXPECT_NE(ScreenText().find("cannot make"), std::string::npos) << ScreenText();
    shell_.RunCommand("lha a c:\\arc\\WORK.LZH c:\\docs\\README.TXT");
    EXPECT_EQ(shell_.RunCommand("lha e c:\\arc\\WORK.LZH c:\\a[1]\\"), 2);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "c")) names.push_back(entry.path().filename());
    // The fixture made exactly these two, so a third entry would be a directory left over from the
    // refused extraction.
    EXPECT_EQ(names.size(), 2u) << "only arc and docs";
    EXPECT_EQ(std::filesystem::directory_iterator(root_ / "c/arc")->path().filename(), "WORK.LZH");
}

// Links out of a drive are not there for DIR, TYPE, nor the archiver's walks;
// a link to a file inside the drive is an ordinary file.
TEST_F(LhaProgramTest, WalksLeaveOutLinksThatLeadOutOfTheDrive) {
    Write("outside/secret.txt", "outside secret");
    std::filesystem::create_directories(root_ / "c/docs/sub");
    // A relative target counts from the link's own folder: from c/docs, two steps up lead to
    // root_, and so out of drive c.
    std::filesystem::create_symlink("../../outside/secret.txt", root_ / "c/docs/rel.txt");
    std::filesystem::create_symlink((root_ / "outside/secret.txt").string(), root_ / "c/docs/sub/abs.txt");
    // Drive d is just as much outside drive c as an unmapped folder. The target is written on the
    // next line, before any archiving, so the link is not merely dangling when the walks meet it.
    std::filesystem::create_symlink("../../d/other.txt", root_ / "c/docs/tod.txt");
    Write("d/other.txt", "on another drive");
    std::filesystem::create_symlink("../notes.txt", root_ / "c/docs/sub/inside.txt");
    // Three kinds of walk: a pattern in one folder, a pattern with subfolders, and a whole folder
    // named without a pattern.
    for (const char* line : {"lha a c:\\arc\\leak.lzh c:\\docs\\*.txt", "lha a /r2 c:\\arc\\leak2.lzh c:\\docs\\*.*",
                             "lha a /r2x1 c:\\arc\\leak3.lzh c:\\docs\\"}) {
        Run(line);
    }
    for (const char* archive : {"leak", "leak2", "leak3"}) {
        const std::string listing = Run(std::string("lha l c:\\arc\\") + archive + ".lzh");
        // A file that must be there keeps the absence checks below from passing on an empty or
        // missing archive.
        EXPECT_NE(listing.find("notes.txt"), std::string::npos) << archive << listing;
        EXPECT_EQ(listing.find("rel.txt"), std::string::npos) << archive << listing;
        EXPECT_EQ(listing.find("abs.txt"), std::string::npos) << archive << listing;
        EXPECT_EQ(listing.find("tod.txt"), std::string::npos) << archive << listing;
        // Looks at the contents as well, which would catch the outside file stored under some
        // other name.
        EXPECT_EQ(Run(std::string("lha p c:\\arc\\") + archive + ".lzh").find("outside secret"), std::string::npos);
    }
    // Only a walk that enters sub can meet this link, so the recursive archive is the one
    // examined.
    EXPECT_NE(Run("lha l c:\\arc\\leak2.lzh").find("inside.txt"), std::string::npos);
}

}  // namespace
}  // namespace kestrun::testing
