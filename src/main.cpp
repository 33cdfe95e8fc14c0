// KESTRUN in the user's terminal, or with --window (or KESTRUN_HOST=window)
// in a window of its own: the virtual DOS from KESTRUN_DRIVES (or the
// default drives), the host, the machine, and the program.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "lha/unfinished_files.h"
#include "platform/console/console.h"
#include "platform/console/snapshots.h"
#include "platform/dos/dos.h"
#include "platform/host/host_choice.h"
#include "platform/host/terminal_host.h"
#include "platform/machine.h"
#include "program/program.h"
#ifdef KESTRUN_WINDOW_HOST
#include "platform/host/window/window_host.h"
#endif

namespace {

const char HelpText[] =
    "Usage: kestrun [--window | --help | --version]\n"
    "A full-screen, menu-driven front end for LZH archives, run in this terminal\n"
    "(80x25 cells at least). One key on the main menu picks an activity; q quits.\n"
    "\n"
    "  --window   show the EGA screen in a window of its own, with its sounds\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Settings come from the environment:\n"
    "  KESTRUN_DRIVES       the drive map, e.g. C=/home/me;A=/media/floppy\n"
    "                       (default: C: your home directory, D: the start directory\n"
    "                       when it lies outside it)\n"
    "  KESTRUN_PRINTER      a file that takes what is sent to the printer, appended\n"
    "  KESTRUN_COMMAND_LOG  a file that takes every command line run, one a line\n"
    "  KESTRUN_SNAPSHOTS    a folder that takes a PNG of the screen at each key wait\n"
    "  KESTRUN_HOST         terminal (the default) or window\n"
    "\n"
    "The archiver on host paths is kestrun-lha. See kestrun(1).\n";

// What the command line asks for. Each option is one case of `Read`, so a
// new one takes its place beside the others.
struct Invocation {
    enum class Action { Run, Help, Version } action = Action::Run;
    std::vector<std::string_view> hostArguments;  // --window
    std::string error;                            // why the command line was refused

    static Invocation Read(int argc, char** argv) {
        Invocation invocation;
        for (int index = 1; index < argc; ++index) {
            const std::string_view argument = argv[index];
            if (argument == "--help") {
                invocation.action = Action::Help;
            } else if (argument == "--version") {
                if (invocation.action != Action::Help) invocation.action = Action::Version;
            } else if (argument == "--window") {
                invocation.hostArguments.push_back(argument);
            } else {
                invocation.error = "unknown argument \"" + std::string(argument) + "\"";
                break;
            }
        }
        return invocation;
    }
};

struct Afterwords {
    std::string snapshots;       // why KESTRUN_SNAPSHOTS wrote nothing
    std::string end;             // why a trap ended the program, unless the kept screen says so
    bool failedToStart = false;  // the end came before the main menu was ready
};

std::unique_ptr<kestrun::Host> MakeHost(kestrun::HostKind kind) {
    if (kind == kestrun::HostKind::Terminal) return std::make_unique<kestrun::TerminalHost>();
#ifdef KESTRUN_WINDOW_HOST
    return std::make_unique<kestrun::WindowHost>();
#else
    throw std::runtime_error("this build has no window (it was made without SDL2); start KESTRUN in a terminal");
#endif
}

// Runs the program; what the user should still read is printed only once
// the host has given the terminal back or closed its window.
Afterwords Run(kestrun::HostKind kind, kestrun::Dos dos) {
    const std::unique_ptr<kestrun::Host> host = MakeHost(kind);
    kestrun::Machine machine(*host, std::move(dos));
    Afterwords words;
    words.snapshots = kestrun::InstallSnapshotsFromEnvironment(machine.console());
    kestrun::RunKestrun(machine);
    words.end = machine.endReport();
    if (auto* terminal = dynamic_cast<kestrun::TerminalHost*>(host.get())) {
        // Every end but a plain quit leaves the last screen in sight.
        if (!machine.endReport().empty()) terminal->KeepLastScreen();
        terminal->Restore();
        if (machine.endReportOnScreen()) words.end.clear();
    }  // a window takes its screen along when it closes: the report is printed
    words.failedToStart = machine.failedToStart();
    return words;
}

// The start drive must be there before the terminal is taken: the program
// could only end at once, and the user should read why in plain words.
std::string StartDriveProblem(kestrun::Dos& dos) {
    const char drive = dos.currentDrive();
    const std::string name = std::string(1, drive) + ":";
    const std::string folder = dos.drives()[drive - 'A'].string();
    try {
        dos.MakeDriveCurrent(name);
        return {};
    } catch (const kestrun::TrapError& error) {
        if (error.number == kestrun::error_number::DeviceUnavailable)
            return "the start drive " + name + " is not in the drive map";
        return "the start drive " + name + " is not ready: " + folder + " is not a directory that can be read";
    }
}

int Start(const std::vector<std::string_view>& hostArguments) {
    const kestrun::HostChoice choice = kestrun::ChooseHost(hostArguments, std::getenv("KESTRUN_HOST"));
    if (!choice.error.empty()) throw std::runtime_error(choice.error);
    kestrun::Dos dos = kestrun::Dos::FromEnvironment();
    if (const std::string problem = StartDriveProblem(dos); !problem.empty()) {
        std::cerr << "kestrun: " << problem << '\n';
        return 1;
    }
    const Afterwords words = Run(choice.kind, std::move(dos));
    if (!words.snapshots.empty()) std::cerr << "kestrun: " << words.snapshots << '\n';
    // A trap that ends the program in use is one of its ordinary ways out;
    // a start that failed is a failure.
    if (words.failedToStart) {
        std::cerr << "kestrun: " << words.end << '\n';
        return 1;
    }
    if (!words.end.empty()) std::cout << words.end << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Invocation invocation = Invocation::Read(argc, argv);
    if (!invocation.error.empty()) {
        std::cerr << "kestrun: " << invocation.error << "; run kestrun --help for help\n";
        return 2;
    }
    if (invocation.action == Invocation::Action::Help) {
        std::cout << HelpText;
        return 0;
    }
    if (invocation.action == Invocation::Action::Version) {
        std::cout << "kestrun " KESTRUN_VERSION "\n";
        return 0;
    }
    // Before the terminal's own handlers, which hand the signal on to these
    // once the terminal is given back.
    lha::RemoveUnfinishedFilesOnEndingSignals();
    try {
        return Start(invocation.hostArguments);
    } catch (const std::exception& failure) {
        std::cerr << "kestrun: " << failure.what() << '\n';
        return 1;
    }
}
