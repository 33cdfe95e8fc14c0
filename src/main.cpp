// KESTRUN in the user's terminal: the virtual DOS from KESTRUN_DRIVES (or the
// default drives), the terminal host, the machine, and the program.
#include <exception>
#include <iostream>
#include <string>

#include "menu/program.h"
#include "platform/console/snapshots.h"
#include "platform/host/terminal_host.h"
#include "platform/machine.h"

namespace {

struct Afterwords {
    std::string snapshots;  // why KESTRUN_SNAPSHOTS wrote nothing
    std::string end;        // why a trap ended the program, unless the kept screen says so
};

// Runs the program; what the user should still read is printed only once
// the host has given the terminal back.
Afterwords RunInTerminal(kestrun::Dos dos) {
    kestrun::TerminalHost host;
    kestrun::Machine machine(host, std::move(dos));
    Afterwords words;
    words.snapshots = kestrun::InstallSnapshotsFromEnvironment(machine.console());
    kestrun::RunKestrun(machine);
    // Every end but a plain quit leaves the last screen in sight.
    if (!machine.endReport().empty()) host.KeepLastScreen();
    host.Restore();
    if (!machine.endReportOnScreen()) words.end = machine.endReport();
    return words;
}

}  // namespace

int main() {
    try {
        const Afterwords words = RunInTerminal(kestrun::Dos::FromEnvironment());
        if (!words.snapshots.empty()) std::cerr << "kestrun: " << words.snapshots << '\n';
        if (!words.end.empty()) std::cout << words.end << '\n';
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "kestrun: " << failure.what() << '\n';
        return 1;
    }
}
