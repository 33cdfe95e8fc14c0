#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/dos/host_directory.h"

#include "tests/support/kestrun_run.h"

namespace kestrun::testing {
namespace {

bool ShowsError(const Screen& screen) { return TextAt(screen, 11, 25, 13) == "Error number:"; }

const Screen* FirstErrorScreen(const RunResult& run) {
    const auto found = std::find_if(run.screens.begin(), run.screens.end(), ShowsError);
    return found == run.screens.end() ? nullptr : &*found;
}

void ExpectRedErrorRow(const Screen& screen, const std::string& number) {
    EXPECT_EQ(screen.background(), 4);
    EXPECT_EQ(TextAt(screen, 11, 25, 13 + static_cast<int>(number.size())), "Error number:" + number);
    EXPECT_EQ(screen.cell(11, 25).fg, 14);
    EXPECT_EQ(screen.cell(11, 25).bg, 4);
}

// The viewer's drive key is made current at once: a real failure of a real step.
RunOptions ViewerWithDriveKey(const std::string& driveKey, const KeyScript& after) {
    RunOptions options;
    options.keys = Keys("gy" + driveKey) + after;
    return options;
}

TEST(ErrorTrap, DriveThatDoesNotExistShowsSixtyEightWithToneAndPauseThenTheMenu) {
    DriveTree tree;
    tree.Map('C', "c");
    const RunResult run = RunKestrunScript(tree, ViewerWithDriveKey("Z", Delay(40) + Keys("q")));

    ASSERT_TRUE(run.ended);
    const Screen* error = FirstErrorScreen(run);
    ASSERT_NE(error, nullptr);
    ExpectRedErrorRow(*error, " 68 ");
    EXPECT_EQ(TextAt(*error, 12, 25, 29), "Please use an existing drive.");
    ASSERT_EQ(run.tones.size(), 1u);
    EXPECT_EQ(run.tones[0].hertz, 50);
    EXPECT_EQ(run.tones[0].ticks, 36);
    EXPECT_FALSE(run.bells.empty());
    // The pause ran its two seconds before the menu read q, painted after Restart's 14 on 1.
    EXPECT_GE(run.ticks - run.tones[0].at, 36u);
    ASSERT_TRUE(IsMainMenu(run.screens.back()));
    EXPECT_EQ(run.screens.back().background(), 1);
    EXPECT_TRUE(run.endReport.empty());
}

// A disk the host cannot read, at a step of the program: 57 and its
// message, then the menu, as for any number the trap knows.
TEST(ErrorTrap, AHostDiskThatFailsToReadShowsFiftySevenThenTheMenu) {
    DriveTree tree;
    const auto c = tree.Map('C', "c");
    tree.WriteFile("c/bad/sub/inner.txt", "x");
    static std::string failing;
    failing = (std::filesystem::canonical(c) / "bad/").string();
    dos_detail::hostDirectoryCalls().lstat = [](const char* path, struct stat* status) {
        if (std::string_view(path).rfind(failing, 0) == 0) return errno = EIO, -1;
        return ::lstat(path, status);
    };
    const RunResult run = RunKestrunScript(tree, ViewerWithDriveKey("c", Keys("bad\\sub\r") + Delay(40) + Keys("q")));
    dos_detail::hostDirectoryCalls() = dos_detail::HostDirectoryCalls{};

    ASSERT_TRUE(run.ended);
    const Screen* error = FirstErrorScreen(run);
    ASSERT_NE(error, nullptr);
    ExpectRedErrorRow(*error, " 57 ");
    EXPECT_EQ(TextAt(*error, 12, 25, 39), "Disk I/O error: possibly bad disk media");
    EXPECT_EQ(run.tones.size(), 1u);
    EXPECT_TRUE(IsMainMenu(run.screens.back()));
}

TEST(ErrorTrap, KeyPressedDuringThePauseIsTheMenusNextKey) {
    DriveTree tree;
    tree.Map('C', "c");
    const RunResult run = RunKestrunScript(tree, ViewerWithDriveKey("Z", Keys("q")));
    EXPECT_TRUE(run.ended);
    ASSERT_EQ(run.tones.size(), 1u);
    EXPECT_LT(run.ticks - run.tones[0].at, 36u);
    EXPECT_TRUE(IsMainMenu(*run.last));
}

TEST(ErrorTrap, UnknownNumberEndsTheProgramWithItsNumberAsTheLastScreen) {
    DriveTree tree;
    tree.Map('C', "c");
    const RunResult run = RunKestrunScript(tree, ViewerWithDriveKey("7", Keys("q")));
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0);
    ExpectRedErrorRow(*run.last, " 5 ");
    EXPECT_EQ(run.last->rowText(12), std::string(80, ' '));
    EXPECT_TRUE(run.tones.empty());
    EXPECT_EQ(run.endReport, "Error number: 5");
}

// The trap's own key wait, with the cursor below its two lines; the prompt
// stays on the screen while the activity carries on.
bool IsDiskPrompt(const Screen& screen) {
    return TextAt(screen, 12, 25, 50) == "Please put a disk in the drive and press a key, or" &&
           screen.cursorRow() == 14 && screen.cursorColumn() == 1;
}

struct NotReadyRun {
    int promptsBeforeDisk;  // prompts answered while the folder is still missing
    RunResult run;
};

// A: is mapped to a folder that does not exist: a floppy drive without a disk.
NotReadyRun ViewFloppyDrive(int promptsBeforeDisk, const KeyScript& answers) {
    DriveTree tree;
    tree.Map('C', "c");
    const auto floppy = tree.MapMissing('A', "floppy");
    RunOptions options = ViewerWithDriveKey("a", answers);
    int prompts = 0;
    options.onKeyWait = [&](int, const Screen& screen, DriveTree&) {
        if (!IsDiskPrompt(screen)) return;
        if (++prompts > promptsBeforeDisk) {
            std::filesystem::create_directories(floppy);
            std::ofstream(floppy / "DATA.TXT") << "x";
        }
    };
    NotReadyRun result{promptsBeforeDisk, RunKestrunScript(tree, options)};
    return result;
}

int CountPrompts(const RunResult& run) {
    return static_cast<int>(std::count_if(run.screens.begin(), run.screens.end(), IsDiskPrompt));
}

TEST(ErrorTrap, DiskNotReadyAsksForADiskAndRunsTheFailedStepAgain) {
    // Key after the disk, then an empty path (the root), the key after the listing, q.
    const NotReadyRun floppy = ViewFloppyDrive(0, Keys(" ") + Keys("\r") + Keys(" ") + Keys("q"));
    const RunResult& run = floppy.run;
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(CountPrompts(run), 1);
    const Screen* prompt = FirstErrorScreen(run);
    ASSERT_NE(prompt, nullptr);
    ExpectRedErrorRow(*prompt, " 71 ");
    EXPECT_EQ(TextAt(*prompt, 13, 1, 21), "press Enter to abort:");
    EXPECT_TRUE(run.tones.empty());
    // The viewer carried on from the failed step on the red screen.
    const auto carriedOn = std::find_if(run.screens.begin(), run.screens.end(), [](const Screen& s) {
        return TextAt(s, 7, 25, 26) == "YOUR CURRENT DIRECTORY A:\\";
    });
    ASSERT_NE(carriedOn, run.screens.end());
    EXPECT_EQ(carriedOn->background(), 4);
    EXPECT_NE(std::find(run.commands.begin(), run.commands.end(), "dir/w/p/oe"), run.commands.end());
}

TEST(ErrorTrap, DiskStillMissingAfterTheKeyAsksAgain) {
    const NotReadyRun floppy = ViewFloppyDrive(1, Keys("  ") + Keys("\r") + Keys(" ") + Keys("q"));
    EXPECT_TRUE(floppy.run.ended);
    EXPECT_EQ(CountPrompts(floppy.run), 2);
}

TEST(ErrorTrap, EnterAtTheDiskPromptEndsTheProgram) {
    const NotReadyRun floppy = ViewFloppyDrive(1, Keys("\r") + Keys("q"));
    const RunResult& run = floppy.run;
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(CountPrompts(run), 1);
    ExpectRedErrorRow(*run.last, " 71 ");
    EXPECT_EQ(run.endReport, "Error number: 71");
    EXPECT_TRUE(run.commands.empty());
}

TEST(PrinterTrap, PrintsStarsBellAndTheNumberWhereTheCursorStandsThenEnds) {
    DriveTree tree;
    tree.Map('C', "c");
    RunOptions options;
    const RunResult run = RunRoutine(tree, options, [](Machine& machine) {
        machine.SetColours(11, 1);
        machine.PlaceCursor(5, 10);
        machine.Print("before", false);
        machine.ArmPrinterTrap();
        machine.RunCommand(std::string(130, 'x'));  // too long for a command tail: 5
    });
    EXPECT_EQ(run.unwound, "EndTheProgram");
    EXPECT_EQ(TextAt(*run.last, 5, 10, 15), "before*********");
    EXPECT_EQ(TextAt(*run.last, 6, 1, 39), "Error number: 5 in subprogram PrintDir ");
    EXPECT_EQ(run.last->cell(6, 1).fg, 11);
    EXPECT_EQ(run.last->cell(6, 1).bg, 1);
    EXPECT_EQ(run.bells.size(), 1u);
    EXPECT_EQ(run.endReport, "Error number: 5 in subprogram PrintDir");
}

TEST(StartUpFailure, BeforeTheFirstTrapEndsTheProgramWithAReport) {
    DriveTree tree;
    tree.MapMissing('C', "c");  // the start drive is not ready: find-first fails
    RunOptions options;
    options.keys = Keys("q");
    const RunResult run = RunKestrunScript(tree, options);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.keyWaits, 0);
    EXPECT_EQ(run.endReport, "KESTRUN stopped before its main menu was ready: error number 71");
}

}  // namespace
}  // namespace kestrun::testing
