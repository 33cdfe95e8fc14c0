// A host disk that fails to read (EIO) under the DOS: the operations the
// program calls raise 57, the file services give a failure, and none of
// them takes it for a file or directory that is not there.
#include <cerrno>

#include "dos_tree.h"
#include "platform/dos/host_directory.h"

namespace kestrun::testing {
namespace {

using dos_detail::HostDirectoryCalls;
using dos_detail::hostDirectoryCalls;

// Every look into a directory below `failing` fails as a bad disk does.
class DiskFault : public DosTree {
protected:
    void SetUp() override {
        DosTree::SetUp();
        MapUsualDrives();
        File("c/work/notes.txt");
        File("c/bad/sub/inner.txt");
        failing = (root() / "c/bad").string();
    }
    void TearDown() override {
        hostDirectoryCalls() = HostDirectoryCalls{};
        DosTree::TearDown();
    }
    static void FailBelowBad() {
        hostDirectoryCalls().opendir = [](const char* path) -> DIR* {
            if (std::string_view(path).rfind(failing, 0) == 0) return errno = EIO, nullptr;
            return ::opendir(path);
        };
        hostDirectoryCalls().lstat = [](const char* path, struct stat* status) {
            if (std::string_view(path).rfind(failing + "/", 0) == 0) return errno = EIO, -1;
            return ::lstat(path, status);
        };
    }
    static inline std::string failing;
};

TEST_F(DiskFault, TheProgramsOperationsRaiseFiftySeven) {
    Dos dos = MakeDos("c");
    FailBelowBad();
    EXPECT_EQ(RaisedNumber([&] { dos.FindFirst("c:\\bad\\*.txt"); }), 57);
    EXPECT_EQ(RaisedNumber([&] { dos.FindFirst("c:\\bad\\sub\\inner.txt"); }), 57);
    EXPECT_EQ(RaisedNumber([&] { dos.ChangeDirectory("c:\\bad\\sub"); }), 57);
    EXPECT_EQ(dos.CurrentDirectory(), "C:\\");
    // The rest of the drive reads as before.
    EXPECT_EQ(dos.FindFirst("c:\\work\\*.txt"), "notes.txt");
    EXPECT_EQ(RaisedNumber([&] { dos.ChangeDirectory("c:\\work"); }), 0);
}

TEST_F(DiskFault, FileServicesAndListingsFailRatherThanFindNothing) {
    Dos dos = MakeDos("c");
    FailBelowBad();
    int handle = -1;
    EXPECT_EQ(dos.Open("c:\\bad\\sub\\inner.txt", handle), dos_code::GeneralFailure);
    EXPECT_EQ(dos.Create("c:\\bad\\new.txt", handle), dos_code::GeneralFailure);
    DirectoryListing listing;
    EXPECT_EQ(dos.ListDirectory("c:\\bad", listing), dos_code::GeneralFailure);
    DirectoryEntry entry;
    EXPECT_EQ(dos.GetEntry("c:\\bad\\sub", entry), dos_code::GeneralFailure);
}

}  // namespace
}  // namespace kestrun::testing
