// The command routines on their own: the bell, the cleared screen, the
// pause only where it belongs, the archiver's drive made current again.
#include <gtest/gtest.h>

#include "program/program.h"
#include "program/unwind.h"
#include "tests/support/host_tools.h"
#include "tests/support/kestrun_run.h"

namespace kestrun::testing {
namespace {

struct RoutineRun {
    RunResult run;
    std::string prompt;  // row 24 at the key wait after the command, if there was one
};

// Starts on D: so that the return to the archiver's drive shows. D:\F.TXT
// and C:\N.LZH, which holds it, are there unless `bare`.
RoutineRun RunOnDriveD(const std::function<void(Machine&)>& routine, const std::string& keys = "", bool bare = false) {
    DriveTree tree;
    tree.Map('C', "c");
    tree.Map('D', "d");
    if (!bare) {
        tree.WriteFile("d/F.TXT", "f");
        const ToolRun made = RunTool("cd " + Quoted((tree.root() / "d").string()) + " && " +
                                     Quoted(KESTRUN_BINARY_DIR "/kestrun-lha") + " a ../c/N.LZH F.TXT");
        EXPECT_EQ(made.status, 0) << made.output;
    }
    RunOptions options;
    options.startDirectory = "d";
    options.keys = Keys(keys);
    RoutineRun result{RunRoutine(tree, options, routine), ""};
    for (const Screen& screen : result.run.screens)
        if (TextAt(screen, 24, 1, 11) == "HIT ANY KEY") {
            result.prompt = TextAt(screen, 24, 1, 80);
            result.prompt.erase(result.prompt.find_last_not_of(' ') + 1);
        }
    return result;
}

TEST(RunTransferCommand, WaitsOnlyAfterExtractionAndReturnsToTheArchiversDrive) {
    const std::pair<const char*, const char*> cases[] = {{"a", ""},
                                                         {"u", ""},
                                                         {"m", ""},
                                                         {"b", ""},
                                                         {"i", ""},
                                                         {"x", ""},
                                                         {"e", "HIT ANY KEY TO ENTER"},
                                                         {"s", "HIT ANY KEY TO ENTER"}};
    for (const auto& [activityKey, prompt] : cases) {
        const std::string activity = activityKey;  // clang 14 cannot capture a structured binding
        SCOPED_TRACE(activity);
        const RoutineRun r = RunOnDriveD(
            [&, activity = activity](Machine& m) {
                RunTransferCommand(m, "d", "", "F.TXT", "N.LZH", activity, "c", "", "C", "");
            },
            "k");
        EXPECT_EQ(r.run.unwound, "ShowMainMenu");
        EXPECT_EQ(r.prompt, prompt);
        EXPECT_EQ(r.run.bells.size(), 1u);
        EXPECT_EQ(r.run.currentDirectory.substr(0, 2), "C:");
        EXPECT_EQ(r.run.commands.size(), 1u);
    }
}

// A command the archiver fails (here: no archive, no file) keeps its report
// on the screen until a key, whatever the activity. The second run of i
// always fails and says nothing new, so it goes straight on.
TEST(RunTransferCommand, AFailedCommandWaitsForAKey) {
    const std::pair<const char*, const char*> cases[] = {
        {"a", "HIT ANY KEY TO CONTINUE"}, {"u", "HIT ANY KEY TO CONTINUE"}, {"m", "HIT ANY KEY TO CONTINUE"},
        {"x", "HIT ANY KEY TO CONTINUE"}, {"e", "HIT ANY KEY TO ENTER"},    {"i", ""}};
    for (const auto& [activityKey, prompt] : cases) {
        const std::string activity = activityKey;  // clang 14 cannot capture a structured binding
        SCOPED_TRACE(activity);
        const RoutineRun r = RunOnDriveD(
            [&](Machine& m) { RunTransferCommand(m, "d", "", "F.TXT", "N.LZH", activity, "c", "", "C", ""); }, "k",
            true);
        EXPECT_EQ(r.run.unwound, "ShowMainMenu");
        EXPECT_EQ(r.prompt, prompt);
        EXPECT_EQ(r.run.currentDirectory.substr(0, 2), "C:");
    }
    const RoutineRun backup =
        RunOnDriveD([](Machine& m) { RunTransferCommand(m, "q", "", "", "N.LZH", "b", "c", "", "C", ""); }, "k", true);
    EXPECT_EQ(backup.prompt, "HIT ANY KEY TO CONTINUE");
    const RoutineRun freshen =
        RunOnDriveD([](Machine& m) { RunArchiveCommand(m, "f", "c", "", "N.LZH", "", "C", ""); }, "k", true);
    EXPECT_EQ(freshen.prompt, "HIT ANY KEY TO CONTINUE");
    EXPECT_EQ(freshen.run.unwound, "ShowMainMenu");
}

TEST(RunArchiveCommand, WaitsAfterListAndDeleteButNotFreshen) {
    const std::pair<const char*, const char*> cases[] = {
        {"d", "HIT ANY KEY TO EXIT"}, {"l", "HIT ANY KEY TO EXIT"}, {"f", ""}};
    for (const auto& [activityKey, prompt] : cases) {
        const std::string activity = activityKey;  // clang 14 cannot capture a structured binding
        SCOPED_TRACE(activity);
        const RoutineRun r =
            RunOnDriveD([&, activity = activity](
                            Machine& m) { RunArchiveCommand(m, activity, "c", "", "N.LZH", "F.TXT", "C", ""); },
                        "k");
        EXPECT_EQ(r.run.unwound, "ShowMainMenu");
        EXPECT_EQ(r.prompt, prompt);
        EXPECT_EQ(r.run.currentDirectory.substr(0, 2), "C:");
    }
}

TEST(RunArchiveCommand, AnArchiverNeverLocatedLeavesTheDriveAsItWas) {
    const RoutineRun r = RunOnDriveD([](Machine& m) { RunArchiveCommand(m, "f", "c", "", "N.LZH", "", "", ""); });
    EXPECT_EQ(r.run.unwound, "ShowMainMenu");
    EXPECT_EQ(r.run.currentDirectory.substr(0, 2), "D:");
}

// The pause's key is taken by the pause alone.
TEST(RunTransferCommand, ThePauseKeyIsNotActedUpon) {
    const RoutineRun r =
        RunOnDriveD([](Machine& m) { RunTransferCommand(m, "d", "", "", "N.LZH", "e", "c", "", "C", ""); }, "q");
    EXPECT_EQ(r.prompt, "HIT ANY KEY TO ENTER");
    EXPECT_EQ(r.run.unwound, "ShowMainMenu");
}

TEST(PrintDir, ShowsWorkingUnderThePrinterTrapAndTurnsHardcopyIntoList) {
    DriveTree tree;
    tree.Map('C', "c");
    const auto printer = tree.root() / "printer.out";
    ::setenv("KESTRUN_PRINTER", printer.c_str(), 1);
    RunOptions options;
    std::string activity = "h";
    Machine::Trap trap = Machine::Trap::None;
    const RunResult run = RunRoutine(tree, options, [&](Machine& m) {
        try {
            PrintDir(m, activity, "c", "arc", "OLD.LZH", "C", "");
        } catch (const ShowMainMenu&) {
            trap = m.trapInForce();
            throw;
        }
    });
    ::unsetenv("KESTRUN_PRINTER");
    EXPECT_EQ(activity, "l");
    EXPECT_EQ(trap, Machine::Trap::Printer);
    EXPECT_EQ(run.unwound, "ShowMainMenu");
    EXPECT_EQ(run.commands, (std::vector<std::string>{"lha l c:\\arc\\OLD.LZH > prn"}));
    EXPECT_EQ(run.bells.size(), 1u);
    EXPECT_EQ(TextAt(*run.last, 12, 30, 13), "...working...");
    // The one-second wait after the command.
    EXPECT_GE(run.ticks, 18u);
}

}  // namespace
}  // namespace kestrun::testing
