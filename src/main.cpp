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

#include "menu/program.h"
#include "platform/console/snapshots.h"
#include "platform/host/host_choice.h"
#include "platform/host/terminal_host.h"
#include "platform/machine.h"
#ifdef KESTRUN_WINDOW_HOST
#include "platform/host/window/window_host.h"
#endif

namespace {

struct Afterwords {
    std::string snapshots;  // why KESTRUN_SNAPSHOTS wrote nothing
    std::string end;        // why a trap ended the program, unless the kept screen says so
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
    return words;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string_view> arguments(argv + 1, argv + argc);
        const kestrun::HostChoice choice = kestrun::ChooseHost(arguments, std::getenv("KESTRUN_HOST"));
        if (!choice.error.empty()) throw std::runtime_error(choice.error);
        const Afterwords words = Run(choice.kind, kestrun::Dos::FromEnvironment());
        if (!words.snapshots.empty()) std::cerr << "kestrun: " << words.snapshots << '\n';
        if (!words.end.empty()) std::cout << words.end << '\n';
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "kestrun: " << failure.what() << '\n';
        return 1;
    }
}
