#include "dos_tree.h"

namespace kestrun::testing {
namespace {

class Paths : public DosTree {
protected:
    void SetUp() override {
        DosTree::SetUp();
        Map('C', "c");
        Map('D', "c/Work");  // a drive inside another drive
        Map('A', "floppy", false);
        File("c/Work/Notes.Txt");
        File("c/readme.txt");
    }
};

TEST_F(Paths, ToHostResolvesDirectoriesWithoutRegardToCase) {
    Dos dos = MakeDos("c");
    EXPECT_EQ(dos.ToHost("C:\\WORK\\NOTES.TXT"), root() / "c/Work/Notes.Txt");
    EXPECT_EQ(dos.ToHost("work/notes.txt"), root() / "c/Work/Notes.Txt");
    EXPECT_EQ(dos.ToHost("c:\\work\\new file.text"), root() / "c/Work/new file.text");  // not there yet: as given
    EXPECT_EQ(dos.ToHost("c:\\work\\*.TXT"), root() / "c/Work/*.TXT");
    EXPECT_EQ(dos.ToHost("c:\\work\\"), root() / "c/Work");
    EXPECT_EQ(dos.ToHost("c:\\"), root() / "c");
    EXPECT_EQ(dos.ToHost("c:\\work\\.\\..\\README.TXT"), root() / "c/readme.txt");
}

TEST_F(Paths, ToHostRaisesDosCodes) {
    Dos dos = MakeDos("c");
    // Code 3 covers each path that cannot be walked, including a wildcard in a directory part; in
    // the last part a wildcard is allowed. A drive that is not mapped gives 15, and one mapped as
    // not ready gives 21.
    const struct {
        const char* path;
        int code;
    } cases[] = {
        {"c:\\nothing\\x.txt", 3},
        {"c:\\readme.txt\\x", 3},
        {"c:\\w*\\x", 3},
        {"c:\\a<b", 3},
        {"c:\\..\\x", 3},
        {"q:\\x", 15},
        {"a:\\x", 21},
    };
    for (const auto& c : cases) EXPECT_EQ(RaisedCode([&] { dos.ToHost(c.path); }), c.code) << c.path;
}

TEST_F(Paths, ToDosNamesAHostPathByTheDriveThatHoldsItMostClosely) {
    Dos dos = MakeDos("c");
    EXPECT_EQ(dos.ToDos(root() / "c/readme.txt"), "C:\\readme.txt");
    EXPECT_EQ(dos.ToDos(root() / "c"), "C:\\");
    EXPECT_EQ(dos.ToDos(root() / "c/Work/Notes.Txt"), "D:\\Notes.Txt");
    EXPECT_EQ(dos.ToDos(root() / "c/Work/not yet/there"), "D:\\not yet\\there");
    // The text begins with C:'s directory, but ".." leads out of it, so a plain comparison of
    // prefixes would wrongly give a C: path.
    EXPECT_EQ(dos.ToDos(root() / "c/../elsewhere"), std::nullopt);
    EXPECT_EQ(dos.ToDos("/"), std::nullopt);
}

TEST_F(Paths, FullPathShowsTheHostSpelling) {
    Dos dos = MakeDos("c");
    dos.ChangeDirectory("work");
    EXPECT_EQ(dos.FullPath("notes.txt"), "C:\\Work\\Notes.Txt");
    EXPECT_EQ(dos.FullPath("..\\NEW.TXT"), "C:\\NEW.TXT");
    EXPECT_EQ(dos.FullPath("d:"), "D:\\");
    EXPECT_EQ(dos.FullPath("C:\\WORK\\"), "C:\\Work");
}

}  // namespace
}  // namespace kestrun::testing
