// Nothing outside a drive's host directory is reached through the drive.
#include <fcntl.h>
#include <unistd.h>

#include "dos_tree.h"
#include "platform/dos/beneath.h"

namespace kestrun::testing {
namespace {

// Maps drive C: to one host directory, puts a second directory beside it, and tries to get from
// the one to the other with .. and with links. Most calls return a DOS code: 2 when the file is
// not found, 3 when the path is not, 5 when access is denied. ChangeDirectory and ToHost raise
// their errors instead. After refused calls the tests also look at the host files, because a right
// code alone does not prove that nothing was touched. The last test goes below the drive and opens
// host paths directly.
class Confinement : public DosTree {
protected:
    void SetUp() override {
        // This override replaces the base set-up, so it has to call it itself.
        DosTree::SetUp();
        Map('C', "c");
        File("outside/secret.txt", "secret");
        Dir("outside/dir");
        File("c/inner/kept.txt", "kept");
        fs::create_directory_symlink(root() / "outside", root() / "c/out");
        fs::create_symlink(root() / "outside/secret.txt", root() / "c/secret.txt");
        // The target does not exist. Creating a file through this link would make it outside the
        // drive.
        fs::create_symlink("../outside/new.txt", root() / "c/dangling.txt");
        // A relative target is resolved from the link's own directory, so this one leads to
        // c/inner and stays within the drive.
        fs::create_directory_symlink("inner", root() / "c/shortcut");
        fs::create_symlink("inner/kept.txt", root() / "c/kept-link.txt");
    }
};

TEST_F(Confinement, DotDotStopsAtTheRoot) {
    // Starting one level down, the first .. is allowed and reaches the root; only the second would
    // leave the drive.
    Dos dos = MakeDos("c/inner");
    EXPECT_EQ(RaisedNumber([&] { dos.ChangeDirectory("..\\.."); }), 76);
    EXPECT_EQ(RaisedNumber([&] { dos.ChangeDirectory("\\..\\outside"); }), 76);
    EXPECT_EQ(dos.FindFirst("..\\..\\outside\\*.*"), "");
    int handle = 0;
    EXPECT_EQ(dos.Open("..\\..\\outside\\secret.txt", handle), 3);
    EXPECT_EQ(dos.Create("c:\\..\\outside\\planted.txt", handle), 3);
    EXPECT_EQ(dos.Delete("..\\..\\outside\\secret.txt"), 3);
    EXPECT_EQ(dos.MakeDirectory("..\\..\\outside\\made"), 3);
    EXPECT_EQ(dos.Rename("kept.txt", "..\\..\\outside\\moved.txt"), 3);
    EXPECT_EQ(RaisedCode([&] { dos.ToHost("..\\..\\outside\\secret.txt"); }), 3);
    // A refused rename must leave its source in place.
    EXPECT_TRUE(Exists("c/inner/kept.txt"));
    EXPECT_FALSE(Exists("outside/planted.txt"));
}

TEST_F(Confinement, ALinkOutOfTheDriveIsNotThere) {
    Dos dos = MakeDos("c");
    EXPECT_EQ(RaisedNumber([&] { dos.ChangeDirectory("out"); }), 76);
    EXPECT_EQ(dos.FindFirst("secret.txt"), "");
    // Three links in the root end in .txt, but the two that lead out are passed over, so the first
    // match is the one that stays inside.
    EXPECT_EQ(dos.FindFirst("*.txt"), "kept-link.txt");
    EXPECT_EQ(dos.FindFirst("out\\*.*"), "");
    int handle = 0;
    // The link is the last name here, so the file is missing: 2. Below, out stands as a directory
    // in the path, so the path is missing: 3.
    EXPECT_EQ(dos.Open("secret.txt", handle), 2);
    EXPECT_EQ(dos.Open("out\\secret.txt", handle), 3);
    EXPECT_EQ(dos.Create("out\\planted.txt", handle), 3);
    EXPECT_EQ(dos.Delete("secret.txt"), 2);
    EXPECT_EQ(dos.Rename("secret.txt", "mine.txt"), 2);
    DirectoryListing listing;
    ASSERT_EQ(dos.ListDirectory("c:\\", listing), 0);
    for (const auto& entry : listing.entries) EXPECT_TRUE(entry.name != "out" && entry.name != "secret.txt");
    EXPECT_EQ(dos.ListDirectory("out\\*.*", listing), 3);
    ASSERT_EQ(dos.ListDirectory("out", listing), 0);  // a name that matches nothing
    EXPECT_TRUE(listing.entries.empty());
    EXPECT_EQ(Contents("outside/secret.txt"), "secret");
}

TEST_F(Confinement, NothingIsWrittenThroughALinkThatLeadsOut) {
    Dos dos = MakeDos("c");
    int handle = 0;
    // Creating over a link would truncate or make the file it leads to.
    EXPECT_EQ(dos.Create("secret.txt", handle), 5);
    EXPECT_EQ(dos.Create("dangling.txt", handle), 5);
    EXPECT_EQ(dos.MakeDirectory("secret.txt"), 5);
    EXPECT_EQ(Contents("outside/secret.txt"), "secret");
    EXPECT_FALSE(Exists("outside/new.txt"));
    // The archiver writes to what ToHost gives, so ToHost refuses too.
    EXPECT_EQ(RaisedCode([&] { dos.ToHost("secret.txt"); }), 5);
    EXPECT_EQ(RaisedCode([&] { dos.ToHost("dangling.txt"); }), 5);
    EXPECT_EQ(RaisedCode([&] { dos.ToHost("out\\x.txt"); }), 3);
    // The other direction follows links too: this host path lies under c by its spelling but ends
    // outside, so it has no DOS name.
    EXPECT_EQ(dos.ToDos(root() / "c/out/secret.txt"), std::nullopt);
}

TEST_F(Confinement, LinksInsideTheDriveWork) {
    Dos dos = MakeDos("c");
    dos.ChangeDirectory("SHORTCUT");
    // The directory is found whatever the case typed, and is reported under the link's own name,
    // not as inner.
    EXPECT_EQ(dos.CurrentDirectory(), "C:\\shortcut");
    EXPECT_EQ(dos.FindFirst("*.txt"), "kept.txt");
    dos.ChangeDirectory("..");
    EXPECT_EQ(dos.CurrentDirectory(), "C:\\");
    int handle = 0;
    ASSERT_EQ(dos.Open("kept-link.txt", handle), 0);
    char text[8] = {};
    int done = 0;
    dos.Read(handle, text, sizeof text, done);
    dos.Close(handle);
    // Read gives the length in done, and the string is built from that count rather than up to a
    // zero byte.
    EXPECT_EQ(std::string(text, done), "kept");
    // Deleting a link takes the link away, not the file it leads to.
    EXPECT_EQ(dos.Delete("kept-link.txt"), 0);
    EXPECT_FALSE(Exists("c/kept-link.txt"));
    EXPECT_TRUE(Exists("c/inner/kept.txt"));
}

TEST_F(Confinement, ALinkRepointedOutOfTheDriveIsNoLongerFollowed) {
    Dos dos = MakeDos("c");
    dos.ChangeDirectory("shortcut");
    // The link is swapped after it has become the current directory. A check made only in
    // ChangeDirectory would miss this, so the later calls have to look at the path again.
    fs::remove(root() / "c/shortcut");
    fs::create_directory_symlink(root() / "outside", root() / "c/shortcut");
    EXPECT_EQ(dos.FindFirst("*.txt"), "");
    int handle = 0;
    EXPECT_EQ(dos.Open("secret.txt", handle), 3);
    EXPECT_EQ(dos.Create("planted.txt", handle), 3);
    EXPECT_FALSE(Exists("outside/planted.txt"));
}

// What closes the gap between checking a path and opening it: a directory
// swapped for a link out of the drive in between leads nowhere.
TEST_F(Confinement, TheKernelKeepsAnOpenInsideTheDrive) {
    const fs::path drive = root() / "c";
    // Links are not refused as such: this one is followed because it ends inside the drive.
    const int inside = dos_detail::OpenBeneath(drive, drive / "shortcut/kept.txt", O_RDONLY);
    EXPECT_GE(inside, 0);
    ::close(inside);
    EXPECT_EQ(dos_detail::OpenBeneath(drive, drive / "out/secret.txt", O_RDONLY), -1);
    // O_CREAT would make the file if the link were followed, so the check below that it is absent
    // matters as much as the -1.
    EXPECT_EQ(dos_detail::OpenBeneath(drive, drive / "out/planted.txt", O_RDWR | O_CREAT | O_EXCL, 0666), -1);
    // This path begins with the drive's own directory, so comparing the start of the text would
    // not be enough to refuse it.
    EXPECT_EQ(dos_detail::OpenBeneath(drive, drive / "../outside/secret.txt", O_RDONLY), -1);
    EXPECT_FALSE(Exists("outside/planted.txt"));
}

}  // namespace
}  // namespace kestrun::testing
