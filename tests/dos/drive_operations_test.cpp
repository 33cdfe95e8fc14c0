/*
 * Checks the current drive and the current directory kept for each drive, changed by
 * MakeDriveCurrent and ChangeDirectory and read back by CurrentDirectory. Failures arrive as
 * raised numbers that RaisedNumber catches, with 0 for none: 5 for a text that does not start with
 * a drive letter, 68 for an unmapped drive, 71 for one not ready, 75 for a target that is there
 * but cannot be entered, and 76 for a path not found. The folders have mixed-case names, which
 * tells the host's spelling from the typed one.
 */
#include <sys/stat.h>

#include "dos_tree.h"

namespace kestrun::testing {
namespace {

class DriveOperations : public DosTree {
protected:
    void SetUp() override {
        DosTree::SetUp();
        MapUsualDrives();
        Dir("c/Util/Lha");
        Dir("c/dos");
        Dir("d/Archive");
        File("c/readme.txt");
    }
};

TEST_F(DriveOperations, StartsInTheStartDirectoryOnItsDrive) {
    Dos dos = MakeDos("c/Util/Lha");
    EXPECT_EQ(dos.currentDrive(), 'C');
    EXPECT_EQ(dos.CurrentDirectory(), "C:\\Util\\Lha");
    EXPECT_EQ(dos.CurrentDirectory("d"), "D:\\");
    // A start outside every drive is the root of C:.
    EXPECT_EQ(Dos(drives(), root()).CurrentDirectory(), "C:\\");
}

TEST_F(DriveOperations, MakeDriveCurrentRaisesTheNumbersOfItsFailures) {
    Dos dos = MakeDos("c");
    const struct {
        const char* drive;
        int number;
    } cases[] = {{"", 0}, {"d", 0}, {"D:\\whatever", 0}, {"1", 5}, {":", 5}, {"\\", 5}, {"Q", 68}, {"a", 71}};
    for (const auto& c : cases) {
        // Each row starts from C:, or a D: left by an earlier row would hide whether a failing
        // call changed the drive.
        dos.MakeDriveCurrent("C");
        EXPECT_EQ(RaisedNumber([&] { dos.MakeDriveCurrent(c.drive); }), c.number) << c.drive;
        // An empty text raises nothing and yet stays on C:, hence the test of its first character.
        // The other rows with number 0 name D:.
        EXPECT_EQ(dos.currentDrive(), c.number == 0 && *c.drive ? 'D' : 'C') << c.drive;
    }
}

TEST_F(DriveOperations, ADriveThatBecomesReadyCanBeMadeCurrent) {
    Dos dos = MakeDos("c");
    EXPECT_EQ(RaisedNumber([&] { dos.MakeDriveCurrent("A"); }), 71);
    // The Dos was made while the folder was missing, so readiness has to be looked up at each call
    // and not settled at the start.
    Dir("floppy");  // the disk is put in
    dos.MakeDriveCurrent("A");
    EXPECT_EQ(dos.CurrentDirectory(), "A:\\");
}

TEST_F(DriveOperations, CurrentDirectoryTakesADriveText) {
    Dos dos = MakeDos("c/dos");
    dos.ChangeDirectory("d:\\archive");
    EXPECT_EQ(dos.CurrentDirectory(), "C:\\dos");
    EXPECT_EQ(dos.CurrentDirectory("C"), "C:\\dos");
    EXPECT_EQ(dos.CurrentDirectory("d"), "D:\\Archive");
    // Only the drive counts here: no folder called anything exists on D:, and the answer is still
    // its current directory.
    EXPECT_EQ(dos.CurrentDirectory("d:\\anything"), "D:\\Archive");
    EXPECT_EQ(RaisedNumber([&] { dos.CurrentDirectory("5"); }), 5);
    EXPECT_EQ(RaisedNumber([&] { dos.CurrentDirectory("z"); }), 68);
}

TEST_F(DriveOperations, ChangeDirectoryKeepsADirectoryPerDrive) {
    Dos dos = MakeDos("c");
    dos.ChangeDirectory("util\\LHA");  // relative, any case: the host's spelling is kept
    EXPECT_EQ(dos.CurrentDirectory(), "C:\\Util\\Lha");
    dos.ChangeDirectory("d:archive");  // another drive's directory, that drive stays behind
    EXPECT_EQ(dos.currentDrive(), 'C');
    dos.MakeDriveCurrent("d");
    EXPECT_EQ(dos.CurrentDirectory(), "D:\\Archive");
    dos.ChangeDirectory("..");
    EXPECT_EQ(dos.CurrentDirectory(), "D:\\");
    EXPECT_EQ(dos.CurrentDirectory("c"), "C:\\Util\\Lha");
    dos.ChangeDirectory("c:/dos/");       // forward slashes and a trailing separator
    dos.ChangeDirectory("c:\\\\Util  ");  // a doubled separator counts once, trailing blanks not at all
    EXPECT_EQ(dos.CurrentDirectory("c"), "C:\\Util");
    dos.ChangeDirectory("C:\\");
    EXPECT_EQ(dos.CurrentDirectory("c"), "C:\\");
}

TEST_F(DriveOperations, ChangeDirectoryRaisesTheNumbersOfItsFailures) {
    Dos dos = MakeDos("c/dos");
    // A file as the last part gives 75, but a file in the middle of a path gives 76. An unmapped
    // drive is 76 here, where MakeDriveCurrent raises 68.
    const struct {
        const char* path;
        int number;
    } cases[] = {
        {"c:\\nothing", 76},
        {"c:\\util\\nothing\\deeper", 76},
        {"", 76},
        {"q:\\", 76},
        {"c:\\..", 76},
        {"c:\\ut*", 76},
        {"c:\\a|b", 76},
        {"c:\\readme.txt", 75},
        {"c:\\readme.txt\\x", 76},
        {"a:\\", 71},
    };
    for (const auto& c : cases) EXPECT_EQ(RaisedNumber([&] { dos.ChangeDirectory(c.path); }), c.number) << c.path;
    EXPECT_EQ(dos.CurrentDirectory(), "C:\\dos");  // nothing changed by a failure
}

TEST_F(DriveOperations, ChangeDirectoryIntoADirectoryTheHostDeniesRaises75) {
    // mkdtemp makes a folder that only its owner can enter. The user AsOrdinaryUser switches to
    // must be able to pass through it, or the failure would not come from c/locked.
    fs::permissions(root(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(root() / "c", fs::perms::all);
    Dir("c/locked");
    // Reading without the execute right lets the owner list the directory but not enter it.
    fs::permissions(root() / "c/locked", fs::perms::owner_read);
    Dos dos = MakeDos("c");
    EXPECT_EQ(AsOrdinaryUser([&] { return RaisedNumber([&] { dos.ChangeDirectory("c:\\locked"); }); }), 75);
}

TEST_F(DriveOperations, ADriveNotReadyStartsAgainAtItsRoot) {
    Dir("floppy/games");
    Dos dos = MakeDos("c");
    dos.ChangeDirectory("a:\\games");
    fs::remove_all(root() / "floppy");
    EXPECT_EQ(RaisedNumber([&] { dos.ChangeDirectory("a:\\games"); }), 71);
    // The folder is back with games in it, yet A: stands at its root: the old directory is
    // forgotten, not picked up again.
    Dir("floppy/games");
    EXPECT_EQ(dos.CurrentDirectory("a"), "A:\\");
}

TEST_F(DriveOperations, ChangesLastAcrossCopiesOfTheDos) {
    Dos dos = MakeDos("c");
    Dos alias = dos;  // the machine and the interpreter hold the same DOS
    alias.ChangeDirectory("\\dos");
    alias.MakeDriveCurrent("D");
    // Read through the original after changing only the copy, which shows that both share one
    // state.
    EXPECT_EQ(dos.currentDrive(), 'D');
    EXPECT_EQ(dos.CurrentDirectory("C"), "C:\\dos");
}

}  // namespace
}  // namespace kestrun::testing
