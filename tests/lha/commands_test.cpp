// The LHA commands as the program's forms send them, on a small DOS, and on
// host paths.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lha_test_support.h"

namespace lha::test {
namespace {

// Whole LHA command lines run through TestEnvironment against files in scratch directories, and
// the tests then check the status, the captured output and errors, and the files left behind.
// Tests usually build an archive with one run and read it back with later ones. Status 0 means
// done, 1 that something was left out, and 2 failure. DosCommands puts drive letters over a
// scratch directory, while HostCommands uses plain paths. Where the newer copy decides the result,
// SetTime gives files fixed times, because files written moments apart are a poor basis for
// comparing ages.
void SetTime(const fs::path& path, std::time_t when) {
    struct utimbuf times {
        when, when
    };
    utime(path.c_str(), &times);
}

class DosCommands : public ::testing::Test {
protected:
    // The first path is the current directory, so a run that names no base extracts into
    // drive/lha; the last is the root behind the drive letters. The body creates lha before any
    // command runs.
    DosCommands() : env(drive.path() / "lha", true, drive.path()) { fs::create_directories(drive / "lha"); }
    // Must stay declared before env: members are initialised in declaration order, and the
    // initialiser of env calls drive.path().
    ScratchDirectory drive;  // c:\ (and a:\)
    TestEnvironment env;
};

TEST_F(DosCommands, AddsListsAndExtractsWithTheFormsLines) {
    WriteFile(drive / "NOTES.TXT", "notes\n");
    fs::create_directories(drive / "save");
    // Both drive letters lead to the same directory, so what is written as A:\save\WORK.LZH is
    // found by the next run as c:\save\WORK.LZH.
    EXPECT_EQ(env.Run(R"(lha a A:\save\WORK.LZH c:\NOTES.TXT)"), 0) << env.errors;
    EXPECT_NE(env.output.find("NOTES.TXT"), std::string::npos);
    EXPECT_EQ(env.Run(R"(lha l c:\save\WORK.LZH)"), 0) << env.errors;
    EXPECT_NE(env.output.find("NOTES.TXT"), std::string::npos);
    EXPECT_NE(env.output.find("1 file"), std::string::npos);
    fs::create_directories(drive / "out");
    EXPECT_EQ(env.Run(R"(lha e c:\save\WORK.LZH c:\out\)"), 0) << env.errors;
    EXPECT_EQ(ReadFile(drive / "out/NOTES.TXT"), "notes\n");
    // The lower-case name matches the stored NOTES.TXT, and without a base directory the file
    // lands in the current one, c:\lha.
    EXPECT_EQ(env.Run(R"(lha e c:\save\WORK.LZH notes.txt)"), 0) << env.errors;
    EXPECT_EQ(ReadFile(drive / "lha/NOTES.TXT"), "notes\n");
    EXPECT_EQ(env.Run(R"(lha p c:\save\WORK.LZH)"), 0) << env.errors;
    EXPECT_EQ(env.output, "notes\n");
}

TEST_F(DosCommands, BacksUpAWholeDiskWithPathsAndRestoresIt) {
    WriteFile(drive / "docs/A.TXT", "a");
    WriteFile(drive / "docs/deep/B.TXT", "bb");
    fs::create_directories(drive / "empty");
    EXPECT_EQ(env.Run(R"(lha a /r2x1 a:\DISK.LZH c:\)"), 0) << env.errors;
    ASSERT_EQ(env.Run(R"(lha l a:\DISK.LZH)"), 0);
    EXPECT_EQ(env.output.find("DISK.LZH"), std::string::npos) << "the archive went into itself";
    fs::create_directories(drive / "tree");
    EXPECT_EQ(env.Run(R"(lha x c:\DISK.LZH c:\tree\)"), 0) << env.errors;
    EXPECT_EQ(ReadFile(drive / "tree/docs/deep/B.TXT"), "bb");
    EXPECT_TRUE(fs::is_directory(drive / "tree/empty"));
    EXPECT_FALSE(fs::exists(drive / "tree/DISK.LZH"));
}

TEST_F(DosCommands, AnUnknownCommandGetsOneClearLine) {
    EXPECT_EQ(env.Run(R"(lha i c:\arc\OLD.LZH d:\out\)"), 2);
    EXPECT_EQ(env.errors, "lha: unknown command 'i'; run lha without arguments for help\n");
}

TEST_F(DosCommands, AMissingArchiveFails) {
    // The check after the loop reads the errors as the last row leaves them, so the row without an
    // extension has to stay last for that check to concern it.
    for (const char* line : {R"(lha l c:\OLD.LZH)", R"(lha e c:\OLD.LZH c:\)", R"(lha d c:\OLD.LZH A.TXT)",
                             R"(lha f A:\WORK.LZH)", R"(lha s c:\OLD.LZH c:\)", R"(lha t c:\OLD)"}) {
        EXPECT_EQ(env.Run(line), 2) << line;
        EXPECT_NE(env.errors.find("cannot find archive"), std::string::npos) << line;
    }
    EXPECT_NE(env.errors.find("OLD.LZH"), std::string::npos) << "the extension is added";
}

TEST_F(DosCommands, DeletesNamedMembersAndNothingWithoutNames) {
    WriteFile(drive / "A.TXT", "a");
    WriteFile(drive / "B.TXT", "b");
    WriteFile(drive / "C.TXT", "c");
    ASSERT_EQ(env.Run(R"(lha a c:\OLD.LZH c:\*.TXT)"), 0) << env.errors;
    // The whole archive is kept for a byte comparison: a delete without names must fail and change
    // nothing, rather than take every member.
    std::string before = ReadFile(drive / "OLD.LZH");
    EXPECT_EQ(env.Run(R"(lha d c:\OLD.LZH )"), 2);
    EXPECT_EQ(ReadFile(drive / "OLD.LZH"), before);
    EXPECT_EQ(env.Run(R"(lha d c:\OLD.LZH A.TXT b.txt)"), 0) << env.errors;
    ASSERT_EQ(env.Run(R"(lha l c:\OLD.LZH)"), 0);
    EXPECT_EQ(env.output.find("A.TXT"), std::string::npos);
    EXPECT_EQ(env.output.find("B.TXT"), std::string::npos);
    EXPECT_NE(env.output.find("C.TXT"), std::string::npos);
}

TEST_F(DosCommands, UpdateFreshenAndMoveFollowTheTimes) {
    WriteFile(drive / "A.TXT", "old a");
    WriteFile(drive / "B.TXT", "old b");
    SetTime(drive / "A.TXT", 1000000000);
    SetTime(drive / "B.TXT", 1000000000);
    ASSERT_EQ(env.Run(R"(lha a c:\W.LZH c:\A.TXT c:\B.TXT)"), 0) << env.errors;
    WriteFile(drive / "A.TXT", "new a");
    SetTime(drive / "A.TXT", 1100000000);
    WriteFile(drive / "B.TXT", "older b");
    SetTime(drive / "B.TXT", 900000000);
    WriteFile(drive / "lha/A.TXT", "in the current directory");
    SetTime(drive / "lha/A.TXT", 1200000000);
    // A.TXT is newer than its member (1100000000 against 1000000000) and replaces it; B.TXT is
    // older (900000000) and is passed over, still with status 0. The A.TXT in c:\lha is the newest
    // of all but must not be used, because the command names c:\A.TXT.
    EXPECT_EQ(env.Run(R"(lha u c:\W.LZH c:\A.TXT c:\B.TXT)"), 0) << env.errors;
    fs::create_directories(drive / "x");
    ASSERT_EQ(env.Run(R"(lha e /c c:\W.LZH c:\x\)"), 0) << env.errors;
    EXPECT_EQ(ReadFile(drive / "x/A.TXT"), "new a");
    EXPECT_EQ(ReadFile(drive / "x/B.TXT"), "old b");
    // The A.TXT here has time 1200000000 against the member's 1100000000, so it goes in. B.TXT has
    // no file in this directory, which does not fail the command.
    EXPECT_EQ(env.Run(R"(lha f c:\W.LZH)"), 0) << env.errors;  // freshens from the current directory
    // x already holds files from the earlier extraction; /c ignores their times, so they cannot
    // keep the new contents out.
    ASSERT_EQ(env.Run(R"(lha e /c c:\W.LZH c:\x\)"), 0);
    EXPECT_EQ(ReadFile(drive / "x/A.TXT"), "in the current directory");
    // A move deletes only what it has stored. B.TXT at 900000000 loses to the member at
    // 1000000000, so it is skipped with status 1 and the source file stays.
    EXPECT_EQ(env.Run(R"(lha m c:\W.LZH c:\B.TXT)"), 1) << "the archive's copy is newer";
    EXPECT_TRUE(fs::exists(drive / "B.TXT"));
    WriteFile(drive / "N.TXT", "moved");
    EXPECT_EQ(env.Run(R"(lha m c:\W.LZH c:\N.TXT)"), 0) << env.errors;
    EXPECT_FALSE(fs::exists(drive / "N.TXT"));
    ASSERT_EQ(env.Run(R"(lha e c:\W.LZH N.TXT c:\x\)"), 0);
}

TEST_F(DosCommands, ExtractionKeepsANewerFileUnlessTimesAreIgnored) {
    WriteFile(drive / "A.TXT", "archived");
    SetTime(drive / "A.TXT", 1000000000);
    ASSERT_EQ(env.Run(R"(lha a c:\W.LZH c:\A.TXT)"), 0);
    // No SetTime here: the file carries the present time, far later than the member's 1000000000.
    WriteFile(drive / "lha/A.TXT", "newer");
    EXPECT_EQ(env.Run(R"(lha e c:\W.LZH)"), 1);
    EXPECT_NE(env.errors.find("newer"), std::string::npos);
    EXPECT_EQ(ReadFile(drive / "lha/A.TXT"), "newer");
    // With /m2 the clash is no longer a skip: the member goes under a numbered name beside the
    // existing file, and the status is 0 instead of 1. The next run uses /c, which overwrites the
    // newer file itself.
    EXPECT_EQ(env.Run(R"(lha e /m2 c:\W.LZH)"), 0) << env.errors;
    EXPECT_EQ(ReadFile(drive / "lha/A.TXT.000"), "archived");
    EXPECT_EQ(env.Run(R"(lha e /c c:\W.LZH)"), 0);
    EXPECT_EQ(ReadFile(drive / "lha/A.TXT"), "archived");
}

TEST_F(DosCommands, ANameWithADriveSaysWhereToExtract) {
    WriteFile(drive / "src/MAIN.C", "int main;");
    WriteFile(drive / "src/UTIL.C", "int util;");
    ASSERT_EQ(env.Run(R"(lha a -r2x1 c:\PROJ.LZH c:\src\)"), 0) << env.errors;
    fs::create_directories(drive / "tree");
    EXPECT_EQ(env.Run(R"(lha x c:\PROJ.LZH c:\tree\MAIN.C)"), 0) << env.errors;
    EXPECT_EQ(ReadFile(drive / "tree/MAIN.C"), "int main;");
    EXPECT_FALSE(fs::exists(drive / "tree/UTIL.C"));
}

TEST(HostCommands, SwitchesStartWithADashOnly) {
    ScratchDirectory dir;
    WriteFile(dir / "f.txt", std::string(10000, 'z'));
    TestEnvironment env(dir.path());
    // Ten thousand equal bytes would compress very well, so the -lh0- in the listing below can
    // only come from -z1, which stores data as it is.
    EXPECT_EQ(env.Run("a -z1 -h0 arc f.txt"), 0) << env.errors;
    ASSERT_EQ(env.Run("v arc.lzh"), 0);
    EXPECT_NE(env.output.find("-lh0-"), std::string::npos);
    EXPECT_NE(env.output.find("level 0"), std::string::npos);
    EXPECT_EQ(env.Run("l /r2 f.txt"), 2) << "a slash starts a path on the host";
    EXPECT_EQ(env.Run("a -q arc f.txt"), 2);
    EXPECT_NE(env.errors.find("unknown switch"), std::string::npos);
}

TEST(HostCommands, NamesMatchWithTheirCase) {
    ScratchDirectory dir;
    WriteFile(dir / "Mixed.TXT", "m");
    WriteFile(dir / "other.txt", "o");
    TestEnvironment env(dir.path());
    // Only Mixed.TXT fits the pattern; on the DOS side, by contrast, b.txt finds B.TXT.
    EXPECT_EQ(env.Run("a arc.lzh *.TXT"), 0) << env.errors;
    ASSERT_EQ(env.Run("l arc.lzh"), 0);
    EXPECT_NE(env.output.find("Mixed.TXT"), std::string::npos);
    EXPECT_EQ(env.output.find("other.txt"), std::string::npos);
}

// Extraction keeps the last member's directory open for the next one: members
// that go back and forth between directories must each land in their own.
TEST(HostCommands, MembersGoingBackAndForthBetweenDirectoriesLandInTheirOwn) {
    ScratchDirectory dir;
    // The order is the point: it returns to a after b, climbs from a/b/c straight back to a,
    // enters b/a after a/b, and drops to the top level for 8 before going down again.
    const std::vector<std::string> names = {"a/1", "b/2", "a/3", "a/b/4", "a/b/c/5", "a/6", "b/a/7", "8", "a/b/9"};
    for (const std::string& name : names) {
        fs::create_directories((dir / name).parent_path());
        WriteFile(dir / name, "contents of " + name);
    }
    TestEnvironment env(dir.path());
    std::string line = "a -x1 arc.lzh";
    for (const std::string& name : names) line += " " + name;
    ASSERT_EQ(env.Run(line), 0) << env.errors;
    ASSERT_EQ(env.Run("l arc.lzh"), 0);
    EXPECT_LT(env.output.find("b/2"), env.output.find("a/3")) << "the members keep their order";
    fs::create_directories(dir / "out");
    ASSERT_EQ(env.Run("x -wout arc.lzh"), 0) << env.errors;
    std::vector<std::pair<std::string, std::string>> expected;
    for (const std::string& name : names) expected.emplace_back(name, "contents of " + name);
    // The names are in archive order, but the two lists are compared element by element, so the
    // expected one is sorted by path.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(TreeContents(dir / "out"), expected);
}

TEST(HostCommands, AnArchiveIsNeverAddedToItself) {
    ScratchDirectory dir;
    WriteFile(dir / "a.txt", "a");
    TestEnvironment env(dir.path());
    ASSERT_EQ(env.Run("a self.lzh *"), 0) << env.errors;
    // This time self.lzh already exists and matches the pattern. Leaving it out must not count as
    // a skipped file, so the status is still 0.
    ASSERT_EQ(env.Run("a self.lzh *"), 0) << env.errors;
    ASSERT_EQ(env.Run("l self.lzh"), 0);
    EXPECT_EQ(env.output.find("self.lzh"), std::string::npos);
    EXPECT_EQ(env.output.find("lhtmp"), std::string::npos);
    // This file was not made by the current run, so it has to be recognised by its name: the
    // archive's own name followed by .lhtmp- and a suffix.
    WriteFile(dir / "self.lzh.lhtmp-k1lled00", "left by a killed run");
    ASSERT_EQ(env.Run("a self.lzh *"), 0) << env.errors;
    ASSERT_EQ(env.Run("l self.lzh"), 0);
    EXPECT_EQ(env.output.find("lhtmp"), std::string::npos);
}

// A rewritten archive keeps the permissions it had; a new one gets what the umask leaves.
TEST(HostCommands, RewritesKeepTheArchivesPermissions) {
    ScratchDirectory dir;
    WriteFile(dir / "a.txt", "a");
    WriteFile(dir / "b.txt", "b");
    TestEnvironment env(dir.path());
    auto permissions = [&] {
        // Zeroed first, so that if stat fails the result is 0 and the comparisons below fail
        // instead of reading garbage.
        struct stat info {};
        stat((dir / "arc.lzh").c_str(), &info);
        return info.st_mode & 07777;
    };
    // The umask belongs to the whole process, so it is put back before the ASSERT, which may leave
    // the test early. A new file's 0666 without the bits of 027 gives the 0640 expected below.
    const mode_t mask = umask(027);
    const int made = env.Run("a arc.lzh a.txt");
    umask(mask);
    ASSERT_EQ(made, 0) << env.errors;
    EXPECT_EQ(permissions(), 0640u);
    // 0604 differs from the mode the archive was created with, so a rewrite that fell back to that
    // mode would show. The three commands add a member, replace one (-c, because a.txt is no newer
    // than its copy) and delete one of the two.
    chmod((dir / "arc.lzh").c_str(), 0604);
    for (const char* command : {"a arc.lzh b.txt", "u -c arc.lzh a.txt", "d arc.lzh a.txt"}) {
        ASSERT_EQ(env.Run(command), 0) << command << ": " << env.errors;
        EXPECT_EQ(permissions(), 0604u) << command;
    }
}

TEST(HostCommands, NoMemberReplacesTheArchiveBeingRead) {
    ScratchDirectory dir;
    WriteFile(dir / "src/arc.lzh", "a member, not the archive");
    // Packing from inside src stores the member as plain arc.lzh, the very name the archive has in
    // the directory where it is extracted.
    TestEnvironment maker(dir / "src");
    ASSERT_EQ(maker.Run("a ../arc.lzh arc.lzh"), 0) << maker.errors;
    std::string archive = ReadFile(dir / "arc.lzh");
    TestEnvironment env(dir.path());
    // -c takes the time comparison out of the way, so the refusal cannot be an ordinary skip of a
    // newer file.
    EXPECT_EQ(env.Run("e -c arc.lzh"), 2);
    EXPECT_NE(env.errors.find("the archive being read"), std::string::npos);
    EXPECT_EQ(ReadFile(dir / "arc.lzh"), archive);
}

TEST(HostCommands, ExtractionGoesThroughNoSymbolicLink) {
    ScratchDirectory dir, elsewhere;
    WriteFile(dir / "src/link/file.txt", "payload");
    TestEnvironment maker(dir / "src");
    ASSERT_EQ(maker.Run("a -r2x1 ../arc.lzh link"), 0) << maker.errors;
    fs::create_directories(dir / "out");
    // The link stands where the archive's directory of the same name would go. Following it would
    // write file.txt into elsewhere, which must stay empty.
    fs::create_directory_symlink(elsewhere.path(), dir / "out/link");
    TestEnvironment env(dir / "out");
    EXPECT_EQ(env.Run("x ../arc.lzh"), 2);
    EXPECT_NE(env.errors.find("symbolic link"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

TEST(HostCommands, RecursionSkipsLinkedDirectoriesAndReportsUnreadableFiles) {
    ScratchDirectory dir, outside;
    WriteFile(outside / "secret.txt", "s");
    WriteFile(dir / "tree/ok.txt", "ok");
    WriteFile(dir / "tree/locked.txt", "locked");
    fs::create_directory_symlink(outside.path(), dir / "tree/linked");
    chmod((dir / "tree/locked.txt").c_str(), 0);
    TestEnvironment env(dir.path());
    // Kept until the listing has been checked, since its expected value depends on the user: an
    // unreadable file gives status 1, but the rest of the tree is archived all the same.
    int status = env.Run("a -r2x1 arc.lzh tree");
    ASSERT_EQ(env.Run("l arc.lzh"), 0);
    EXPECT_NE(env.output.find("tree/ok.txt"), std::string::npos);
    EXPECT_EQ(env.output.find("secret"), std::string::npos);
    if (geteuid() != 0) {  // root reads every file
        EXPECT_EQ(status, 1);
        EXPECT_EQ(env.output.find("locked"), std::string::npos);
    }
}

TEST(HostCommands, ACorruptMemberFailsAndLeavesNoFile) {
    ScratchDirectory dir;
    WriteFile(dir / "data.bin", std::string(3000, 'q') + "tail");
    TestEnvironment env(dir.path());
    ASSERT_EQ(env.Run("a -z1 arc.lzh data.bin"), 0);
    std::string bytes = ReadFile(dir / "arc.lzh");
    // The last byte is the end mark and the four before it are the stored "tail", so the tenth
    // from the end is one of the q bytes. Changing it leaves the header intact and breaks only the
    // data's CRC.
    bytes[bytes.size() - 10] ^= 0x55;
    WriteFile(dir / "arc.lzh", bytes);
    fs::create_directories(dir / "out");
    TestEnvironment out(dir / "out");
    EXPECT_EQ(out.Run("x ../arc.lzh"), 2);
    EXPECT_NE(out.errors.find("CRC error"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir / "out"));
    EXPECT_EQ(out.Run("t ../arc.lzh"), 2);
}

// A directory the run makes holds only what it linked there: a name an
// earlier member of the same archive took is found when its link fails,
// and then decided as any existing file's, a damaged member's included.
TEST(HostCommands, ANameAnEarlierMemberTookIsDecidedAsAnExistingOnesWouldBe) {
    const std::string firstData(3000, 'f'), secondData(3000, 's');
    using Tree = std::vector<std::pair<std::string, std::string>>;
    // firstName and firstTime describe the first member; the second is always d/f.txt. words is
    // looked for in output and errors together, and an empty string matches anything. tree is the
    // complete expected result, so a stray or partial file fails the row too. The damaged older
    // copy ends with status 1, not 2: the time comparison settles it before bad data can count as
    // a failure.
    struct Case {
        const char* what;
        const char* firstName;
        std::time_t firstTime, secondTime;
        bool damaged;  // the second member's data
        const char* switches;
        int status;
        const char* words;
        Tree tree;
    } cases[] = {
        {"a later copy replaces", "d/f.txt", 1000000000, 1100000000, false, "", 0, "", {{"d/f.txt", secondData}}},
        {"an older copy is skipped",
         "d/f.txt",
         1100000000,
         1000000000,
         false,
         "",
         1,
         "newer",
         {{"d/f.txt", firstData}}},
        {"a numbered copy beside it",
         "d/f.txt",
         1100000000,
         1000000000,
         false,
         "-m2",
         0,
         "as f.txt.000",
         {{"d/f.txt", firstData}, {"d/f.txt.000", secondData}}},
        {"a damaged older copy is skipped all the same",
         "d/f.txt",
         1100000000,
         1000000000,
         true,
         "",
         1,
         "newer",
         {{"d/f.txt", firstData}}},
        {"a damaged later copy fails",
         "d/f.txt",
         1000000000,
         1100000000,
         true,
         "",
         2,
         "CRC error",
         {{"d/f.txt", firstData}}},
        {"a directory has the name",
         "d/f.txt/in",
         1000000000,
         1100000000,
         false,
         "",
         2,
         "a directory",
         {{"d/f.txt/in", firstData}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        WriteFile(dir / "one" / c.firstName, firstData);
        WriteFile(dir / "two/d/f.txt", secondData);
        SetTime(dir / "one" / c.firstName, c.firstTime);
        SetTime(dir / "two/d/f.txt", c.secondTime);
        // Two source directories are needed because both members can have the same path, yet
        // differ in contents and time.
        TestEnvironment one(dir / "one"), two(dir / "two");
        ASSERT_EQ(one.Run(std::string("a -z1 -x1 ../one.lzh ") + c.firstName), 0) << one.errors;
        ASSERT_EQ(two.Run("a -z1 -x1 ../two.lzh d/f.txt"), 0) << two.errors;
        std::string second = ReadFile(dir / "two.lzh");
        // The data is stored uncompressed, so this byte lies within the 3000 s bytes and the
        // second header remains readable.
        if (c.damaged) second[second.size() - 10] ^= 0x55;
        std::string both = ReadFile(dir / "one.lzh");
        // Reading stops at the end mark, so with it in place the second member would never be
        // reached. The mark of the second archive then closes the joined file.
        both.pop_back();  // the end mark
        WriteFile(dir / "both.lzh", both + second);
        fs::create_directories(dir / "out");
        TestEnvironment out(dir / "out");
        EXPECT_EQ(out.Run(std::string("x ") + c.switches + " ../both.lzh"), c.status) << out.errors;
        EXPECT_NE((out.output + out.errors).find(c.words), std::string::npos) << out.output << out.errors;
        EXPECT_EQ(TreeContents(dir / "out"), c.tree);
    }
}

TEST(HostCommands, ADamagedArchiveIsNotChanged) {
    ScratchDirectory dir;
    WriteFile(dir / "a.txt", "a");
    WriteFile(dir / "b.txt", "b");
    TestEnvironment env(dir.path());
    ASSERT_EQ(env.Run("a arc.lzh a.txt"), 0);
    std::string bytes = ReadFile(dir / "arc.lzh");
    // The end mark goes as well, so neither a good header nor a mark is left to identify the file
    // as an archive.
    bytes.pop_back();
    bytes[1] ^= 1;  // the checksum of the only header
    WriteFile(dir / "arc.lzh", bytes);
    // Adding has to read the existing archive first. When that fails, the file must keep its
    // bytes, because writing a new archive over it would lose whatever could still be recovered.
    EXPECT_EQ(env.Run("a arc.lzh b.txt"), 2);
    EXPECT_EQ(ReadFile(dir / "arc.lzh"), bytes);
    WriteFile(dir / "not.lzh", "just some text, no archive");
    EXPECT_EQ(env.Run("a not.lzh b.txt"), 2);
    EXPECT_EQ(ReadFile(dir / "not.lzh"), "just some text, no archive");
}

}  // namespace
}  // namespace lha::test
