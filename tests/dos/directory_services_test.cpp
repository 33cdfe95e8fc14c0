/*
 * Checks how the DOS lists, describes, makes, removes and renames directories on mapped drives,
 * with real folders of a temporary tree behind them. Calls take DOS paths and return a DOS code, 0
 * for success, while results come back through reference parameters and are compared with the
 * expected entries or with the host's own files. SetUp builds the same tree before each test, and
 * each test makes its own Dos standing in the root of C:. Inside a test the steps build on one
 * another, so their order matters.
 */
#include "dos_tree.h"

namespace kestrun::testing {
namespace {

class DirectoryServices : public DosTree {
protected:
    void SetUp() override {
        // The base goes first: it makes the temporary root that the drive mapping and the File and
        // Dir calls build on.
        DosTree::SetUp();
        MapUsualDrives();
        File("c/docs/b.txt", "12345");
        File("c/docs/A.DOC", "1");
        File("c/docs/.profile");
        Dir("c/docs/Sub.Dir");
        Dir("c/empty");
    }

    static std::vector<std::string> Names(const DirectoryListing& listing) {
        std::vector<std::string> names;
        for (const auto& entry : listing.entries) names.push_back(entry.name);
        return names;
    }
};

TEST_F(DirectoryServices, ListDirectoryListsWhatDirShows) {
    Dos dos = MakeDos("c");
    DirectoryListing listing;
    ASSERT_EQ(dos.ListDirectory("DOCS", listing), 0);  // a directory's name lists what is in it
    EXPECT_EQ(listing.directory, "C:\\docs");
    // Plain byte order would put Sub.Dir before b.txt, since S is 83 and b is 98. The hidden
    // .profile is left out.
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"A.DOC", "b.txt", "Sub.Dir"}));
    EXPECT_EQ(listing.entries[1].size, 5u);
    EXPECT_FALSE(listing.entries[1].directory);
    EXPECT_TRUE(listing.entries[2].directory);
    EXPECT_EQ(listing.entries[2].size, 0u);
    EXPECT_NE(listing.entries[1].date, 0);

    // The same listing object serves every call, so an exact match also shows that the entries of
    // the call before are gone.
    ASSERT_EQ(dos.ListDirectory("c:\\docs\\*.TXT", listing), 0);
    EXPECT_EQ(Names(listing), std::vector<std::string>{"b.txt"});
    // The third argument asks for hidden entries too, and the name with a leading dot then joins
    // the others.
    ASSERT_EQ(dos.ListDirectory("docs\\", listing, true), 0);
    EXPECT_EQ(Names(listing), (std::vector<std::string>{".profile", "A.DOC", "b.txt", "Sub.Dir"}));
    EXPECT_TRUE(listing.entries[0].hidden);
    ASSERT_EQ(dos.ListDirectory("docs\\*.zip", listing), 0);
    EXPECT_TRUE(listing.entries.empty());

    dos.ChangeDirectory("docs");
    ASSERT_EQ(dos.ListDirectory("", listing), 0);
    EXPECT_EQ(listing.entries.size(), 3u);
    ASSERT_EQ(dos.ListDirectory("c:\\", listing), 0);
    EXPECT_EQ(listing.directory, "C:\\");
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"docs", "empty"}));

    // A missing directory gives 3, an unmapped letter 15, and a letter whose folder is not there
    // 21.
    EXPECT_EQ(dos.ListDirectory("c:\\nowhere\\*.*", listing), 3);
    EXPECT_EQ(dos.ListDirectory("q:", listing), 15);
    EXPECT_EQ(dos.ListDirectory("a:", listing), 21);
}

TEST_F(DirectoryServices, GetEntryTellsFilesFromDirectories) {
    Dos dos = MakeDos("c");
    DirectoryEntry entry;
    ASSERT_EQ(dos.GetEntry("docs\\B.TXT", entry), 0);
    EXPECT_EQ(entry.name, "b.txt");
    EXPECT_FALSE(entry.directory);
    EXPECT_EQ(entry.size, 5u);
    ASSERT_EQ(dos.GetEntry("docs\\sub.dir", entry), 0);
    EXPECT_TRUE(entry.directory);
    ASSERT_EQ(dos.GetEntry("c:\\", entry), 0);
    EXPECT_TRUE(entry.directory);
    // GetEntry does not expand a wildcard, even one that b.txt would match: it gives 2 like a
    // missing name. A missing directory before the last name gives 3.
    EXPECT_EQ(dos.GetEntry("docs\\*.txt", entry), 2);
    EXPECT_EQ(dos.GetEntry("docs\\missing", entry), 2);
    EXPECT_EQ(dos.GetEntry("missing\\x", entry), 3);
}

TEST_F(DirectoryServices, FreeBytesOfADrive) {
    Dos dos = MakeDos("c");
    std::uint64_t bytes = 0;
    ASSERT_EQ(dos.FreeBytes("", bytes), 0);
    // Other tests write to the same file system meanwhile: allow them 256 MiB.
    const std::uint64_t host = fs::space(root() / "c").available;
    // Both numbers are unsigned, so the smaller is taken from the larger; a plain difference would
    // wrap to a huge value whenever bytes is below host.
    EXPECT_LE(bytes > host ? bytes - host : host - bytes, std::uint64_t{256} << 20);
    EXPECT_EQ(dos.FreeBytes("d:", bytes), 0);
    EXPECT_EQ(dos.FreeBytes("q", bytes), 15);
    EXPECT_EQ(dos.FreeBytes("a", bytes), 21);
    EXPECT_EQ(dos.FreeBytes("?", bytes), 15);
}

TEST_F(DirectoryServices, MakeAndRemoveDirectories) {
    Dos dos = MakeDos("c");
    EXPECT_EQ(dos.MakeDirectory("New Folder.2024"), 0);
    EXPECT_TRUE(fs::is_directory(root() / "c/New Folder.2024"));
    EXPECT_EQ(dos.MakeDirectory("c:\\docs\\deeper\\"), 0);
    EXPECT_EQ(dos.MakeDirectory("DOCS\\DEEPER"), 5);  // there already, in any case
    EXPECT_EQ(dos.MakeDirectory("docs\\b.txt"), 5);
    EXPECT_EQ(dos.MakeDirectory("nowhere\\x"), 3);
    EXPECT_EQ(dos.MakeDirectory("a:\\x"), 21);

    EXPECT_EQ(dos.RemoveDirectory("docs"), 5);  // not empty
    // A file in the directory's place counts as a path not found, like a missing name. Code 5 is
    // for a directory that is there but must stay: one with entries, or the root.
    EXPECT_EQ(dos.RemoveDirectory("docs\\b.txt"), 3);
    EXPECT_EQ(dos.RemoveDirectory("nothing"), 3);
    EXPECT_EQ(dos.RemoveDirectory("c:\\"), 5);
    EXPECT_EQ(dos.RemoveDirectory("new folder.2024\\"), 0);
    EXPECT_FALSE(Exists("c/New Folder.2024"));
    EXPECT_TRUE(Exists("c/docs/b.txt"));
}

TEST_F(DirectoryServices, ACurrentDirectoryCannotBeRemovedOrRenamed) {
    Dos dos = MakeDos("c");
    dos.ChangeDirectory("docs\\sub.dir");
    dos.MakeDriveCurrent("D");
    EXPECT_EQ(dos.RemoveDirectory("c:\\docs\\sub.dir"), 16);
    // Renaming docs would move the current directory docs\sub.dir along with it, so a parent is
    // held too, even though D: is now the current drive.
    EXPECT_EQ(dos.Rename("c:\\docs", "c:\\papers"), 16);
    EXPECT_EQ(dos.RemoveDirectory("c:."), 16);
    // Once C: stands in its root again, the removal that gave 16 above goes through.
    dos.ChangeDirectory("c:\\");
    EXPECT_EQ(dos.RemoveDirectory("c:\\docs\\sub.dir"), 0);
}

TEST_F(DirectoryServices, RenameStaysOnItsDriveAndNeverReplaces) {
    Dos dos = MakeDos("c");
    EXPECT_EQ(dos.Rename("docs\\b.txt", "docs\\long name.text"), 0);
    EXPECT_EQ(Contents("c/docs/long name.text"), "12345");
    EXPECT_EQ(dos.Rename("docs\\long name.text", "docs\\A.doc"), 5);  // the new name is taken
    EXPECT_EQ(Contents("c/docs/A.DOC"), "1");
    // The only file holding the new name is the source itself, so the name does not count as
    // taken, and the host file changes from A.DOC to a.doc.
    EXPECT_EQ(dos.Rename("docs\\a.doc", "docs\\a.doc"), 0);  // a change of case only
    EXPECT_TRUE(Exists("c/docs/a.doc"));
    EXPECT_FALSE(Exists("c/docs/A.DOC"));
    EXPECT_EQ(dos.Rename("docs\\a.doc", "empty\\moved.doc"), 0);  // to another directory of the drive
    EXPECT_TRUE(Exists("c/empty/moved.doc"));
    EXPECT_EQ(dos.Rename("docs\\sub.dir", "docs\\Renamed"), 0);
    EXPECT_TRUE(fs::is_directory(root() / "c/docs/Renamed"));
    EXPECT_EQ(dos.Rename("docs", "docs\\Renamed\\inside"), 5);  // into itself

    EXPECT_EQ(dos.Rename("missing.txt", "x.txt"), 2);
    EXPECT_EQ(dos.Rename("docs\\*.text", "x.txt"), 2);
    EXPECT_EQ(dos.Rename("empty\\moved.doc", "nowhere\\x.doc"), 3);
    EXPECT_EQ(dos.Rename("empty\\moved.doc", "d:\\moved.doc"), 17);
    // A wildcard in the new name gives 3, while one in the old name gives 2 above.
    EXPECT_EQ(dos.Rename("empty\\moved.doc", "empty\\*.doc"), 3);
    EXPECT_TRUE(Exists("c/empty/moved.doc"));
}

}  // namespace
}  // namespace kestrun::testing
