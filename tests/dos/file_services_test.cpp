/*
 * Checks the services that open, create, read, write, stamp, close and delete files, each
 * returning a DOS code with 0 for success. Open and Create give out a numbered handle that stays
 * taken until Close, and the other calls on an open file go through that number. Many results are
 * also checked on the host, by contents, name or time, to show which file was really touched. Most
 * tests start in c/work, where SetUp puts Source.Txt and the empty folder sub.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "dos_tree.h"

namespace kestrun::testing {
namespace {

class FileServices : public DosTree {
protected:
    void SetUp() override {
        DosTree::SetUp();
        MapUsualDrives();
        File("c/work/Source.Txt", "first line\r\nsecond line\r\n");
        Dir("c/work/sub");
    }

    std::string ReadAll(Dos& dos, const std::string& path) {
        int handle = 0;
        // An ASSERT would return without a value, which a method giving back a string does not
        // allow, so a failed open is only recorded here.
        EXPECT_EQ(dos.Open(path, handle), 0) << path;
        std::string text;
        // Deliberately small, so that a file takes several calls: the 26 bytes of the copied text
        // need at least four reads, which must join up without a gap.
        char block[7];
        // The end of the file is no error: Read returns 0 with done at 0, so the loop has to test
        // both.
        for (int done = 0; dos.Read(handle, block, sizeof block, done) == 0 && done > 0;) text.append(block, done);
        EXPECT_EQ(dos.Close(handle), 0);
        return text;
    }
};

TEST_F(FileServices, CopiesAFileWithItsDateAndTime) {
    Dos dos = MakeDos("c/work");
    int in = 0, out = 0;
    ASSERT_EQ(dos.Open("source.txt", in), 0);
    EXPECT_GE(in, 5);  // 0-4 are the standard devices
    // The date packs the years since 1980 above bit 9, the month above bit 5 and the day below: 14
    // << 9 | 3 << 5 | 17 is 7281. The time packs hours, minutes and half the seconds in the same
    // manner, 28079 here. An odd second could not survive the round trip, so 30 is used.
    const std::uint16_t date = (1994 - 1980) << 9 | 3 << 5 | 17, time = 13 << 11 | 45 << 5 | 30 / 2;
    ASSERT_EQ(dos.Create("C:\\WORK\\SUB\\copy.txt", out), 0);
    EXPECT_NE(out, in);
    std::vector<char> block(4096);
    int read = 0, written = 0;
    ASSERT_EQ(dos.Read(in, block.data(), 4096, read), 0);
    // Only the count that was read is passed on, 25 bytes here; the rest of the block holds
    // nothing from the file.
    ASSERT_EQ(dos.Write(out, block.data(), read, written), 0);
    EXPECT_EQ(written, read);
    ASSERT_EQ(dos.SetDateTime(out, date, time), 0);
    ASSERT_EQ(dos.Write(out, "!", 1, written), 0);  // a write after the stamp does not undo it
    EXPECT_EQ(dos.Close(in), 0);
    EXPECT_EQ(dos.Close(out), 0);
    EXPECT_EQ(Contents("c/work/sub/copy.txt"), "first line\r\nsecond line\r\n!");

    ASSERT_EQ(dos.Open("sub\\copy.txt", in), 0);
    std::uint16_t gotDate = 0, gotTime = 0;
    ASSERT_EQ(dos.GetDateTime(in, gotDate, gotTime), 0);
    EXPECT_EQ(gotDate, date);
    EXPECT_EQ(gotTime, time);
    dos.Close(in);
    EXPECT_EQ(ReadAll(dos, "SUB\\COPY.TXT"), "first line\r\nsecond line\r\n!");
}

// The same edges as the archiver's headers: a day or month 0 is the first,
// a file changed after 2107 shows the last stamp DOS has.
TEST_F(FileServices, StampsAtTheEdgesOfTheDosCalendar) {
    // A DOS stamp carries no time zone, so the zone is fixed for the second counts below to hold.
    // The tzset call makes the C library take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
    Dos dos = MakeDos("c/work");
    int handle = 0;
    ASSERT_EQ(dos.Create("zero.txt", handle), 0);
    ASSERT_EQ(dos.SetDateTime(handle, (1990 - 1980) << 9, 0), 0);  // 1990-00-00
    ASSERT_EQ(dos.Close(handle), 0);
    struct stat status {};
    ASSERT_EQ(::stat((root() / "c/work/zero.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtime, 631152000);  // 1990-01-01 00:00:00

    // The pair sets the access time first, then the modification time.
    const struct timespec late[2] = {{4354819200, 0}, {4354819200, 0}};  // 2108-01-01
    ASSERT_EQ(::utimensat(AT_FDCWD, (root() / "c/work/Source.Txt").c_str(), late, 0), 0);
    ASSERT_EQ(dos.Open("source.txt", handle), 0);
    std::uint16_t date = 0, time = 0;
    ASSERT_EQ(dos.GetDateTime(handle, date, time), 0);
    dos.Close(handle);
    // The year has seven bits, so it ends at 127, which is 1980 + 127 = 2107.
    EXPECT_EQ(date, 127 << 9 | 12 << 5 | 31);
    // Seconds count in steps of two, so 29 stands for 58, the last step expected here.
    EXPECT_EQ(time, 23 << 11 | 59 << 5 | 29);
}

TEST_F(FileServices, CreateTruncatesAnExistingFileOfAnyCase) {
    Dos dos = MakeDos("c/work");
    int handle = 0;
    ASSERT_EQ(dos.Create("SOURCE.TXT", handle), 0);
    int written = 0;
    dos.Write(handle, "new", 3, written);
    dos.Close(handle);
    // Three bytes replace the 25 that were there, and the file keeps the host's spelling: the name
    // was matched without regard to case, and no second file appeared.
    EXPECT_EQ(Contents("c/work/Source.Txt"), "new");
    EXPECT_FALSE(Exists("c/work/SOURCE.TXT"));
}

TEST_F(FileServices, OpenCreateAndDeleteGiveDosCodes) {
    Dos dos = MakeDos("c/work");
    int handle = 0;
    // The calls sit in the initialiser and run in row order while the array is built, so all of
    // them are done before the loop compares the first code.
    const struct {
        const char* what;
        int code;
        int got;
    } cases[] = {
        {"open a missing file", 2, dos.Open("missing.txt", handle)},
        {"open in a missing directory", 3, dos.Open("nowhere\\source.txt", handle)},
        {"open a directory", 5, dos.Open("sub", handle)},
        {"open a wildcard", 2, dos.Open("*.txt", handle)},
        {"open on an unmapped drive", 15, dos.Open("q:\\x.txt", handle)},
        {"open on a drive not ready", 21, dos.Open("a:\\x.txt", handle)},
        {"create in a missing directory", 3, dos.Create("nowhere\\new.txt", handle)},
        {"create over a directory", 5, dos.Create("sub", handle)},
        {"create a name no host can hold", 3, dos.Create("a|b.txt", handle)},
        {"delete a missing file", 2, dos.Delete("missing.txt")},
        {"delete in a missing directory", 3, dos.Delete("nowhere\\x.txt")},
        {"delete a directory", 5, dos.Delete("sub")},
        {"delete a wildcard", 2, dos.Delete("*.txt")},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.code) << c.what;
    // The wildcard *.txt would match this file, so its survival shows that Delete does not expand
    // patterns.
    EXPECT_TRUE(Exists("c/work/Source.Txt"));
}

TEST_F(FileServices, HandlesRunOutAtTheDosLimit) {
    Dos dos = MakeDos("c/work");
    // The handles are kept so that none is given back while the loop opens the same file again and
    // again until a code other than 0 comes.
    std::vector<int> handles;
    int handle = 0, code = 0;
    while ((code = dos.Open("source.txt", handle)) == 0) handles.push_back(handle);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(handles.size(), 15u);  // 20 handles, less the 5 standard devices
    dos.Close(handles.back());
    EXPECT_EQ(dos.Open("source.txt", handle), 0);
    EXPECT_EQ(handle, handles.back());  // the lowest free handle again
}

TEST_F(FileServices, AFullDiskWritesShortWithoutAnError) {
    Dos dos = MakeDos("c/work");
    // A file size limit stands in for the full disk; the child process takes it.
    const pid_t child = ::fork();
    // The limit binds a whole process, so it must not reach the tests that follow. The child
    // leaves by _exit, which keeps it from running TearDown and deleting the tree its parent still
    // needs.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Ten bytes per file, as both soft and hard limit. With SIGXFSZ ignored, going past it
        // does not kill the child: of the 16 bytes asked for, 10 are written, and the call still
        // returns 0.
        const rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int handle = 0, done = 0;
        if (dos.Create("full.txt", handle) != 0) ::_exit(100);
        const int code = dos.Write(handle, "0123456789abcdef", 16, done);
        ::_exit(code == 0 && done == 10 ? 0 : 101);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit status has a meaning only for a child that ended by itself, so WIFEXITED is asked
    // first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Contents("c/work/full.txt"), "0123456789");
}

TEST_F(FileServices, AHandleThatIsNotOpenGives6) {
    Dos dos = MakeDos("c/work");
    int handle = 0, done = 0;
    char byte = 0;
    std::uint16_t date = 0, time = 0;
    // Files get numbers from 5 up, so 7 is a possible handle, but nothing has been opened yet.
    EXPECT_EQ(dos.Read(7, &byte, 1, done), 6);
    EXPECT_EQ(dos.Write(7, &byte, 1, done), 6);
    EXPECT_EQ(dos.GetDateTime(7, date, time), 6);
    EXPECT_EQ(dos.SetDateTime(7, date, time), 6);
    ASSERT_EQ(dos.Open("source.txt", handle), 0);
    EXPECT_EQ(dos.Write(handle, "x", 1, done), 5);  // opened for reading only
    EXPECT_EQ(dos.Close(handle), 0);
    EXPECT_EQ(dos.Close(handle), 6);
}

TEST_F(FileServices, AReadOnlyFileIsNeitherDeletedNorOverwritten) {
    File("c/work/locked.txt", "keep");
    // Nobody may write the file now. The host would still let its owner delete it, since that
    // depends on the rights of the directory, so code 5 has to come from a look at the file's own
    // rights.
    fs::permissions(root() / "c/work/locked.txt", fs::perms::owner_read | fs::perms::group_read);
    Dos dos = MakeDos("c/work");
    int handle = 0;
    EXPECT_EQ(dos.Delete("locked.txt"), 5);
    EXPECT_EQ(dos.Create("LOCKED.TXT", handle), 5);
    EXPECT_EQ(dos.Open("locked.txt", handle), 0);  // reading it is fine
    dos.Close(handle);
    EXPECT_EQ(Contents("c/work/locked.txt"), "keep");
}

TEST_F(FileServices, DeleteRemovesOneFileNamedInAnyCase) {
    File("c/work/other.txt");
    Dos dos = MakeDos("c");
    EXPECT_EQ(dos.Delete("work\\OTHER.TXT"), 0);
    EXPECT_FALSE(Exists("c/work/other.txt"));
    EXPECT_TRUE(Exists("c/work/Source.Txt"));
}

}  // namespace
}  // namespace kestrun::testing

namespace kestrun::testing {
namespace {

// A name DOS cannot hold is never made on the host, whichever service is asked.
TEST_F(FileServices, NamesDosCannotHoldAreNotCreated) {
    Dos dos = MakeDos("c/work");
    // A Linux host would accept these names, so the refusal has to come from the DOS. They cover
    // wildcards, punctuation and control characters.
    for (const std::string name : {"W*.LZH", "A?.TXT", "A;B.TXT", "[X].TXT", "ESC\x1b[2J", "TAB\tX", "A|B"}) {
        SCOPED_TRACE(name);
        int handle = 0;
        EXPECT_EQ(dos.Create(name, handle), 3);
        EXPECT_EQ(dos.MakeDirectory(name), 3);
        // The source does exist, so 3 speaks of the new name. A rename that went through would
        // also show below, as Source.Txt would be missing.
        EXPECT_EQ(dos.Rename("source.txt", name), 3);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root() / "c/work"))
        names.push_back(entry.path().filename().string());
    // The iterator promises no order. In byte order S (83) comes before s (115), so Source.Txt
    // stands first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Source.Txt", "sub"}));
}

}  // namespace
}  // namespace kestrun::testing
