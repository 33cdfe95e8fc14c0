/*
 * Checks which file FindFirst picks for a DOS pattern and which error numbers it raises. SetUp
 * lays out the tree before the test body runs; a test may add files of its own and then makes a
 * Dos that stands in c/work, where patterns without a path are looked up. The result is the bare
 * name in the host's spelling, and an empty string means that no ordinary file matched.
 */
#include "dos_tree.h"

namespace kestrun::testing {
namespace {

class FindFirst : public DosTree {
protected:
    void SetUp() override {
        DosTree::SetUp();
        MapUsualDrives();
        File("c/work/notes.txt");
        File("c/work/a.b.txt");
        // In byte order Z comes before a, so *.TXT giving a.b.txt and not this file shows that the
        // choice goes by name without regard to case.
        File("c/work/Zeta.TXT");
        File("c/work/LHA.EXE");
        File("c/work/readme");
        // A leading dot sorts before the letters, so *.* would give this file first if such names
        // were not passed over; even its exact name finds nothing.
        File("c/work/.hidden.txt");
        Dir("c/work/dir.txt");  // a directory matching the pattern
        Dir("c/work/only-dirs/sub.txt");
    }
};

TEST_F(FindFirst, GivesTheFirstOrdinaryFileByNameWithDosWildcards) {
    Dos dos = MakeDos("c/work");
    // "*." takes only names without an extension, while "readme.*" also takes a name that has
    // none. "c:*.exe" has no backslash after the colon and so starts from the current directory of
    // C:.
    const struct {
        const char* pattern;
        const char* found;
    } cases[] = {
        {"*.TXT", "a.b.txt"},
        {"*.*", "a.b.txt"},
        {"z*.txt", "Zeta.TXT"},
        {"lha.exe", "LHA.EXE"},
        {"LHA.EX?", "LHA.EXE"},
        {"*.", "readme"},
        {"readme.*", "readme"},
        {"n?tes.txt", "notes.txt"},
        {"c:\\work\\NOTES.TXT", "notes.txt"},
        {"\\work\\*.exe", "LHA.EXE"},
        {"c:*.exe", "LHA.EXE"},
        {"*.zip", ""},
        {"dir.txt", ""},
        {"only-dirs\\*.*", ""},
        {".hidden.txt", ""},
        {"nowhere\\*.*", ""},
        {"", ""},
        {"c:\\work\\", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(dos.FindFirst(c.pattern), c.found) << c.pattern;
}

TEST_F(FindFirst, PrefersTheExactSpellingAmongNamesThatDifferInCase) {
    File("c/work/lha.exe");
    Dos dos = MakeDos("c/work");
    EXPECT_EQ(dos.FindFirst("lha.exe"), "lha.exe");
    EXPECT_EQ(dos.FindFirst("LHA.EXE"), "LHA.EXE");
    EXPECT_EQ(dos.FindFirst("Lha.Exe"), "LHA.EXE");  // none exact: the first in byte order
}

TEST_F(FindFirst, TakesLongNamesAndRefusesOnlyWhatNoNameCanHold) {
    File("c/work/a long name; with+odd=chars [1].text");
    Dos dos = MakeDos("c/work");
    EXPECT_EQ(dos.FindFirst("A LONG NAME; WITH+ODD=CHARS [1].TEXT"), "a long name; with+odd=chars [1].text");
    // A well-formed long name that is not there is simply not found; it raises nothing.
    EXPECT_EQ(dos.FindFirst("verylongfilename.extension"), "");
    // A colon is accepted only after a drive letter, so both a second colon and a digit as the
    // drive raise 64, like the forbidden characters.
    for (const char* bad : {"a\"b.txt", "a<b", "a>b", "a|b", "a\x01.txt", "c:\\work:x", "1:\\x"})
        EXPECT_EQ(RaisedNumber([&] { dos.FindFirst(bad); }), 64) << bad;
}

TEST_F(FindFirst, RaisesForDrivesThatAreNotThereOrNotReady) {
    Dos dos = MakeDos("c/work");
    EXPECT_EQ(RaisedNumber([&] { dos.FindFirst("q:\\*.*"); }), 68);
    EXPECT_EQ(RaisedNumber([&] { dos.FindFirst("a:\\*.*"); }), 71);
    // The drive is looked at before the path: ".." above its root is no excuse.
    EXPECT_EQ(RaisedNumber([&] { dos.FindFirst("q:\\..\\*.*"); }), 68);
    EXPECT_EQ(RaisedNumber([&] { dos.FindFirst("a:..\\x.txt"); }), 71);
}

}  // namespace
}  // namespace kestrun::testing
