/*
 * Runs the program, or one routine of it, on scripted keys over a temporary drive tree and gathers
 * the outcome in a RunResult. Both entry points hand a body to the local Run, which prepares the
 * command log, host and machine, executes the body and copies the results out while those objects
 * still live. The log's environment variable belongs to the whole process, so one process can hold
 * one run at a time.
 */
#include "tests/support/kestrun_run.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/machine.h"
#include "program/unwind.h"
#include "tests/support/platform/scripted_host.h"

namespace kestrun::testing {

namespace fs = std::filesystem;

KeyScript Keys(std::string_view text) {
    KeyScript script;
    for (const char c : text) {
        switch (c) {
        case '\r': script.push_back({Key::Named(KeyName::Enter)}); break;
        case '\x1b': script.push_back({Key::Named(KeyName::Escape)}); break;
        case '\b': script.push_back({Key::Named(KeyName::Backspace)}); break;
        case '\t': script.push_back({Key::Named(KeyName::Tab)}); break;
        // char may be signed: without the cast the byte 0x82 would arrive as -126 instead of 130.
        default: script.push_back({Key::Char(static_cast<unsigned char>(c))});
        }
    }
    return script;
}

KeyScript Named(KeyName name) { return {{Key::Named(name)}}; }
KeyScript F10() { return Named(KeyName::F10); }
// ticks has to be above 0, since LoadScript takes an entry with 0 for a key and would send the
// empty Key.
KeyScript Delay(int ticks) { return {{Key{}, ticks}}; }

KeyScript operator+(KeyScript a, const KeyScript& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

DriveTree::DriveTree() {
    std::random_device random;
    root_ = fs::temp_directory_path() / ("kestrun-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    fs::create_directories(root_);
}

DriveTree::~DriveTree() {
    // The error_code form does not throw on a file system failure, which in a destructor would end
    // the process.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

fs::path DriveTree::Map(char letter, const std::string& relative) {
    const fs::path folder = root_ / relative;
    fs::create_directories(folder);
    // The letter has to be upper case: 'C' gives slot 2, while 'c' would give 34.
    table_[letter - 'A'] = folder;
    return folder;
}

fs::path DriveTree::MapMissing(char letter, const std::string& relative) {
    const fs::path folder = root_ / relative;
    table_[letter - 'A'] = folder;
    return folder;
}

fs::path DriveTree::WriteFile(const std::string& relative, std::string_view contents) {
    const fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
    return file;
}

std::string DriveTree::ReadFile(const std::string& relative) const {
    // A file that cannot be opened reads as an empty text; Exists tells the two apart.
    std::ifstream in(root_ / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool DriveTree::Exists(const std::string& relative) const { return fs::exists(root_ / relative); }

std::string TextAt(const Screen& screen, int row, int column, int length) {
    // Column 28 is string position 27. A start beyond the row's end makes substr throw; a length
    // beyond it gives a shorter text.
    return screen.rowText(row).substr(column - 1, length);
}

std::string AllText(const Screen& screen) {
    std::string all;
    for (int row = 1; row <= Screen::Rows; ++row) all += screen.rowText(row) + "\n";
    return all;
}

// The pointer goes into run.screens, so it lasts only as long as run does; with keepScreens off it
// is null.
const Screen* FirstScreenWith(const RunResult& run, std::string_view text) {
    for (const Screen& screen : run.screens)
        if (AllText(screen).find(text) != std::string::npos) return &screen;
    return nullptr;
}

bool IsMainMenu(const Screen& screen) { return TextAt(screen, 3, 28, 17) == " SELECT ACTIVITY "; }

namespace {

// The interpreter appends every command line it runs to this file.
class CommandLog {
public:
    explicit CommandLog(const fs::path& file) : file_(file) {
        // The same tree can serve several runs, so lines of an earlier one are cleared first.
        fs::remove(file_);
        ::setenv("KESTRUN_COMMAND_LOG", file_.c_str(), 1);
    }
    ~CommandLog() { ::unsetenv("KESTRUN_COMMAND_LOG"); }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream in(file_);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    fs::path file_;
};

// Delays add up until the next key: Delay(10) + Delay(5) + Keys("q") presses q 15 ticks after the
// key before it.
void LoadScript(ScriptedHost& host, const KeyScript& script) {
    for (const ScriptEntry& entry : script) {
        if (entry.delayTicks > 0)
            host.AddDelay(entry.delayTicks);
        else
            host.AddKey(entry.key);
    }
}

RunResult Run(DriveTree& tree, const RunOptions& options, const std::function<int(Machine&, RunResult&)>& body) {
    if (options.lhaExe) tree.WriteFile(options.startDirectory + "/LHA.EXE", "MZ");
    CommandLog log(tree.root() / "command.log");

    ScriptedHost host;
    LoadScript(host, options.keys);
    Machine machine(host, Dos(tree.table(), tree.root() / options.startDirectory));

    RunResult run;
    machine.console().SetKeyWaitObserver([&](const Screen& screen) {
        if (options.keepScreens) run.screens.push_back(screen);
        if (options.onKeyWait) options.onKeyWait(run.keyWaits, screen, tree);
        ++run.keyWaits;
    });
    run.exitCode = body(machine, run);
    // A used-up script makes the host throw EndTheProgram, so the host's flag is what tells that
    // from an end of the program's own.
    run.ended = !host.scriptRanOut();

    run.last = std::make_unique<Screen>(machine.console().screen());
    run.bells = host.bells();
    for (const auto& tone : host.tones()) run.tones.push_back({tone.hertz, tone.ticks, tone.at});
    run.commands = log.Lines();
    run.endReport = machine.endReport();
    run.location = ProgramArchiverLocation();
    try {
        run.currentDirectory = machine.dos().CurrentDirectory();
    } catch (const TrapError&) {
        // A current drive that went away: nothing to say.
    }
    run.ticks = host.Now();
    return run;
}

}  // namespace

RunResult RunKestrunScript(DriveTree& tree, const RunOptions& options) {
    return Run(tree, options, [](Machine& machine, RunResult&) { return RunKestrun(machine); });
}

RunResult RunRoutine(DriveTree& tree, const RunOptions& options, const std::function<void(Machine&)>& routine) {
    return Run(tree, options, [&](Machine& machine, RunResult& run) {
        machine.SetTrapHandlers([&machine](int number) { return ErrorTrap(machine, number); },
                                [&machine](int number) { return PrinterTrap(machine, number); });
        machine.ArmErrorTrap();
        try {
            machine.GraphicsScreen();
            routine(machine);
        } catch (const ShowMainMenu&) {
            run.unwound = "ShowMainMenu";
        } catch (const AbortTaken&) {
            // AbortTaken is reported as ShowMainMenu, and ActivityAbandoned below as
            // ResumeAtRestart, so the text does not show which of the pair was thrown.
            run.unwound = "ShowMainMenu";
        } catch (const ResumeAtRestart&) {
            run.unwound = "ResumeAtRestart";
        } catch (const ActivityAbandoned&) {
            run.unwound = "ResumeAtRestart";
        } catch (const EndTheProgram&) {
            // A script that runs out inside the routine ends here too; run.ended is false then.
            run.unwound = "EndTheProgram";
        }
        return 0;
    });
}

}  // namespace kestrun::testing
