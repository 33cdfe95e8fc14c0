// PNG pictures of the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/console/console.h"
#include "platform/console/snapshots.h"
#include "tests/support/platform/png_reader.h"
#include "tests/support/platform/scripted_host.h"

namespace kestrun {
namespace {

namespace fs = std::filesystem;

// Writes screens as PNG files and reads them back, first by a direct call and then through the
// environment variable that makes a console save a picture at each key wait. Writer, reader and
// installer return a string that is empty on success and a message otherwise, hence the
// comparisons with "". The tests work in a folder named after the process, which is emptied before
// and removed after each of them.
class Snapshots : public ::testing::Test {
protected:
    // The process id keeps test programs that run side by side out of each other's folder.
    // Removing it first clears what a broken-off run with the same id may have left.
    Snapshots() : folder(fs::temp_directory_path() / ("kestrun-snapshots-" + std::to_string(::getpid()))) {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // The variable belongs to the whole process, so it must go even when a test stops at a failed
    // ASSERT, or later tests would see it.
    ~Snapshots() override {
        ::unsetenv("KESTRUN_SNAPSHOTS");
        fs::remove_all(folder);
    }

    fs::path folder;
};

TEST_F(Snapshots, APngHoldsTheScreenExactlyInTheEgaPalette) {
    ScriptedHost host;
    Console console(host);
    console.GraphicsScreen();
    console.SetColours(15, 1);
    console.BoxOutline(5, 5, 635, 345, 14);
    console.FilledBox(100, 100, 107, 101, 13);
    console.PlaceCursor(2, 32);
    console.Print(" KESTRUN ", true);

    const fs::path file = folder / "screen.png";
    ASSERT_EQ(WriteScreenPng(console.screen(), file), "");
    // A finished write leaves no .part file beside the picture.
    EXPECT_FALSE(fs::exists(file.string() + ".part"));
    PngImage image;
    ASSERT_EQ(ReadPng(file, image), "");
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 350);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(image.at(x, y), Screen::Palette()[console.screen().shownPixel(x, y)]) << x << "," << y;
    // Fixed colours are needed as well, because the loop takes its expected values from Palette()
    // and would not notice a wrong entry there.
    EXPECT_EQ(image.at(0, 0), 0x0000AAu);      // the blue background
    EXPECT_EQ(image.at(5, 5), 0xFFFF55u);      // yellow frame
    EXPECT_EQ(image.at(100, 101), 0xFF55FFu);  // light magenta
}

TEST_F(Snapshots, ReadingAFileThatIsNoPngSaysSo) {
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before it is read.
    std::ofstream(folder / "not.png") << "hello";
    PngImage image;
    EXPECT_NE(ReadPng(folder / "not.png", image).find("is not a PNG file"), std::string::npos);
    EXPECT_NE(ReadPng(folder / "missing.png", image).find("cannot open"), std::string::npos);
    // The writer does not make missing parent directories; it reports them.
    EXPECT_NE(WriteScreenPng(Screen{}, folder / "no" / "such" / "dir.png"), "");
}

TEST_F(Snapshots, TheEnvironmentVariableGivesOneNumberedPictureAtEveryKeyWait) {
    // Does not exist yet, so it has to be made on the way to the first picture.
    const fs::path target = folder / "made";
    ::setenv("KESTRUN_SNAPSHOTS", target.c_str(), 1);
    ScriptedHost host;
    host.AddKeys("ab");
    Console console(host);
    ASSERT_EQ(InstallSnapshotsFromEnvironment(console), "");
    console.GraphicsScreen();
    console.SetColours(14, 4);
    console.ReadKey();
    console.SetColours(14, 2);
    console.ReadKey();

    PngImage first, second;
    ASSERT_EQ(ReadPng(target / "screen-000001.png", first), "");
    ASSERT_EQ(ReadPng(target / "screen-000002.png", second), "");
    EXPECT_EQ(first.at(320, 175), 0xAA0000u);
    EXPECT_EQ(second.at(320, 175), 0x00AA00u);
    // Two key waits give two files; changing the mode or the colours adds none.
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 2);

    // A second run in the same directory keeps the first one's pictures.
    ScriptedHost again;
    again.AddKeys("c");
    Console later(again);
    ASSERT_EQ(InstallSnapshotsFromEnvironment(later), "");
    later.ReadKey();
    // Numbering goes on after the pictures already there, 1 and 2, instead of starting again.
    EXPECT_TRUE(fs::exists(target / "screen-000003.png"));
    ASSERT_EQ(ReadPng(target / "screen-000001.png", first), "");
    EXPECT_EQ(first.at(320, 175), 0xAA0000u);
}

TEST_F(Snapshots, ADirectoryThatCannotBeMadeIsReported) {
    // A plain file stands where a directory is needed, so making a directory below it must fail.
    std::ofstream(folder / "file") << "x";
    ::setenv("KESTRUN_SNAPSHOTS", (folder / "file" / "sub").c_str(), 1);
    ScriptedHost host;
    Console console(host);
    EXPECT_NE(InstallSnapshotsFromEnvironment(console).find("KESTRUN_SNAPSHOTS"), std::string::npos);
    ::unsetenv("KESTRUN_SNAPSHOTS");
    // With the variable unset there is nothing to install, and that counts as success.
    EXPECT_EQ(InstallSnapshotsFromEnvironment(console), "");
}

}  // namespace
}  // namespace kestrun
