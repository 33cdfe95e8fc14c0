#pragma once
// End-to-end runs of the whole program for tests.
//
// A DriveTree is a temporary directory tree whose folders are mapped as DOS
// drives; RunKestrunScript runs RunKestrun on a ScriptedHost with a script of
// keys and hands back what the user would have seen and what happened:
//
//     DriveTree tree;
//     tree.Map('C', "c");                       // C: is <tmp>/c
//     tree.MapMissing('A');                     // A: is not ready (71)
//     tree.WriteFile("c/work/notes.txt", "hello");
//     RunOptions options;
//     options.startDirectory = "c/work";        // start in C:\work
//     options.lhaExe = true;                    // LHA.EXE in the start directory
//     options.keys = Keys("g") + Keys("n") + Keys("q");
//     RunResult run = RunKestrunScript(tree, options);
//     EXPECT_EQ(run.screens.front().rowText(2).substr(31, 9), " KESTRUN ");
//     EXPECT_EQ(run.commands, (std::vector<std::string>{"C:", "cd\\work"}));
//
// Keys("...") turns each character into a key; "\r" is Enter, "\x1b" Escape,
// "\b" Backspace, "\t" Tab. F10() and Named(KeyName::Up) give named keys;
// Delay(ticks) lets that many timer ticks pass before the next key, so that
// a pause or a tone can run out in between. When the script runs out the
// program ends as if the user had gone: run.ended says whether the program
// ended by itself (q, a trap) before that.
//
// Screens: run.screens holds the screen at every key wait in order (the
// screen the user looked at when the key came), unless keepScreens is off
// (a screen is some 230 kB, so long runs switch it off); run.last is always
// the screen at the end. options.onKeyWait, when set, is called at every
// key wait with the wait's number (0-based), the screen and the tree: a test
// can make a missing directory appear there, say. A key wait is every key a
// read or a line input takes, and the start of a pause that no typed-ahead
// key ends at once (the console's key wait observer).
//
// Also recorded: bells and tones with their ticks, every command line the
// interpreter ran (through KESTRUN_COMMAND_LOG into the tree), the end
// report (the error line of a trap that ended the program), the archiver
// location and DOS's current directory at the end, the virtual time.
//
// RunRoutine runs one routine instead of the whole program (a field reader,
// say), on the graphics screen with the traps installed, and says how it left.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/keys.h"
#include "platform/console/screen.h"
#include "platform/dos/dos.h"
#include "program/program.h"

namespace kestrun::testing {

// One entry of a key script: a key, or a stretch of ticks with no key.
struct ScriptEntry {
    Key key;
    int delayTicks = 0;  // > 0: no key, only time passing
};
using KeyScript = std::vector<ScriptEntry>;

KeyScript Keys(std::string_view text);
KeyScript Named(KeyName name);
KeyScript F10();
KeyScript Delay(int ticks);
KeyScript operator+(KeyScript a, const KeyScript& b);

// A temporary directory, removed with everything in it at the end.
class DriveTree {
public:
    DriveTree();
    ~DriveTree();
    DriveTree(const DriveTree&) = delete;
    DriveTree& operator=(const DriveTree&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // Maps a letter to the folder `relative` under the root, made if missing.
    std::filesystem::path Map(char letter, const std::string& relative);
    // Maps a letter to a folder that does not exist: a drive that is not ready.
    std::filesystem::path MapMissing(char letter, const std::string& relative = "missing");
    // Writes a file under the root, making its folders.
    std::filesystem::path WriteFile(const std::string& relative, std::string_view contents);
    std::string ReadFile(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    const Dos::DriveTable& table() const { return table_; }

private:
    std::filesystem::path root_;
    Dos::DriveTable table_{};
};

struct RunOptions {
    KeyScript keys;
    std::string startDirectory = "c";  // under the tree's root; must lie in a mapped drive
    bool lhaExe = false;               // an LHA.EXE file in the start directory
    bool keepScreens = true;
    std::function<void(int wait, const Screen& screen, DriveTree& tree)> onKeyWait;
};

struct Tone {
    int hertz;
    int ticks;
    std::uint64_t at;  // tick it started
};

struct RunResult {
    int exitCode = -1;
    bool ended = false;                // ended by itself, not by the script running out
    std::vector<Screen> screens;       // at each key wait, when kept
    int keyWaits = 0;                  // counted whether kept or not
    std::unique_ptr<Screen> last;      // the screen at the end
    std::vector<std::uint64_t> bells;  // ticks at which the bell rang
    std::vector<Tone> tones;
    std::vector<std::string> commands;  // every command line the interpreter ran
    std::string endReport;              // what the terminal would print after the end
    ArchiverLocation location;          // the archiver location at the end
    std::string currentDirectory;       // DOS's current drive and directory at the end
    std::uint64_t ticks = 0;            // virtual time the run took
    std::string unwound;                // RunRoutine: how the routine left, "" when it returned
};

RunResult RunKestrunScript(DriveTree& tree, const RunOptions& options);

// Runs one routine on a fresh machine on the graphics screen, with the
// program's traps installed and ErrorTrap armed, for tests of the pieces: run.unwound names the way it left
// ("ShowMainMenu", "ResumeAtRestart", "EndTheProgram"), "" when it returned.
RunResult RunRoutine(DriveTree& tree, const RunOptions& options, const std::function<void(Machine&)>& routine);

// The text of a row from a column on, `length` cells (1-based).
std::string TextAt(const Screen& screen, int row, int column, int length);
// All 25 rows, each ended with "\n".
std::string AllText(const Screen& screen);
// The first screen kept at a key wait with the text anywhere on it, or null.
const Screen* FirstScreenWith(const RunResult& run, std::string_view text);
// The main menu shows (its " SELECT ACTIVITY " heading).
bool IsMainMenu(const Screen& screen);

}  // namespace kestrun::testing
