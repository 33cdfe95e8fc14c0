/*
 * Checks how drive letters are tied to host folders: from a text, from a home and a start
 * directory, or from the process's environment. The outcome is a table indexed by letter minus
 * 'A', in which an empty path means an unmapped drive. The parsing tests need no folders, while
 * the others use the temporary tree. The last test changes the working directory and environment
 * of the whole process, so it must undo both before it ends.
 */
#include <cstdlib>

#include "dos_tree.h"

namespace kestrun::testing {
namespace {

TEST(DriveMap, ReadsLettersAndAbsoluteDirectories) {
    // The text also holds what the parser tolerates: a blank before an item, a small letter, a
    // trailing slash, empty items, and a ".." that is resolved, so /srv/data/../disk becomes
    // /srv/disk.
    const auto table = Dos::ParseDriveMap("C=/home/me; a=/media/floppy/;;D=/srv/data/../disk;");
    EXPECT_EQ(table['C' - 'A'], fs::path("/home/me"));
    EXPECT_EQ(table['A' - 'A'], fs::path("/media/floppy"));
    EXPECT_EQ(table['D' - 'A'], fs::path("/srv/disk"));
    EXPECT_TRUE(table['B' - 'A'].empty());
}

TEST(DriveMap, RefusesWhatItCannotReadAndSaysWhy) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"C=/home/me;/media/floppy", "\"/media/floppy\" is not LETTER=/directory"},
        {"CD=/home", "\"CD=/home\" is not LETTER=/directory"},
        {"1=/home", "\"1=/home\" is not LETTER=/directory"},
        {"C=", "the directory of C: must be an absolute path"},
        {"C=home/me", "the directory of C: must be an absolute path, not \"home/me\""},
        {"C=/a;c=/b", "drive C: is given twice"},
        {" ; ", "maps no drive"},
    };
    for (const auto& c : cases) {
        try {
            Dos::ParseDriveMap(c.text);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining texts are still tried.
            ADD_FAILURE() << c.text << " was taken";
        } catch (const DriveMapError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            EXPECT_EQ(std::string(error.what()).rfind("KESTRUN_DRIVES: ", 0), 0u) << error.what();
        }
    }
}

using DefaultDrives = DosTree;

TEST_F(DefaultDrives, HomeIsCAndAStartInsideItStaysOnC) {
    Dir("home/me/work");
    const auto table = Dos::DefaultDrives(root() / "home/me", root() / "home/me/work");
    EXPECT_EQ(table['C' - 'A'], root() / "home/me");
    // Exactly one letter is mapped: a start inside home gets no drive of its own.
    EXPECT_EQ(std::count_if(table.begin(), table.end(), [](const fs::path& p) { return !p.empty(); }), 1);
    Dos dos(table, root() / "home/me/work");
    EXPECT_EQ(dos.CurrentDirectory(), "C:\\work");
}

TEST_F(DefaultDrives, AStartOutsideHomeIsDriveDAndCurrent) {
    Dir("home/me");
    Dir("srv/project");
    const auto table = Dos::DefaultDrives(root() / "home/me", root() / "srv/project");
    EXPECT_EQ(table['C' - 'A'], root() / "home/me");
    EXPECT_EQ(table['D' - 'A'], root() / "srv/project");
    Dos dos(table, root() / "srv/project");
    EXPECT_EQ(dos.CurrentDirectory(), "D:\\");
    EXPECT_EQ(dos.CurrentDirectory("c"), "C:\\");
}

TEST_F(DefaultDrives, NeverOffersTheHostRoot) {
    Dir("srv");
    // A home at "/" (or none) leaves C: to the start directory.
    auto table = Dos::DefaultDrives("/", root() / "srv");
    EXPECT_EQ(table['C' - 'A'], root() / "srv");
    EXPECT_TRUE(table['D' - 'A'].empty());
    // A start in "/" gets no drive of its own.
    table = Dos::DefaultDrives(root(), "/");
    EXPECT_EQ(table['C' - 'A'], root());
    EXPECT_TRUE(table['D' - 'A'].empty());
    for (const auto& drive : Dos::DefaultDrives("", "/")) EXPECT_NE(drive, fs::path("/"));
}

TEST_F(DefaultDrives, FromEnvironmentHonoursKestrunDrives) {
    Dir("c/work");
    const fs::path before = fs::current_path();
    fs::current_path(root() / "c/work");
    ::setenv("KESTRUN_DRIVES", ("C=" + (root() / "c").string() + ";A=" + (root() / "none").string()).c_str(), 1);
    Dos dos = Dos::FromEnvironment();
    EXPECT_EQ(dos.CurrentDirectory(), "C:\\work");
    // A: is mapped, but its folder does not exist, so it is not ready (71) rather than unknown
    // (68).
    EXPECT_EQ(RaisedNumber([&] { dos.MakeDriveCurrent("A"); }), 71);
    ::setenv("KESTRUN_DRIVES", "C:/home", 1);
    EXPECT_THROW(Dos::FromEnvironment(), DriveMapError);
    ::unsetenv("KESTRUN_DRIVES");
    // TearDown deletes the tree, so the process must not be left standing in it.
    fs::current_path(before);
}

}  // namespace
}  // namespace kestrun::testing
