// KESTRUN in the user's terminal: the virtual DOS from KESTRUN_DRIVES (or the
// default drives), the terminal host, the machine, and the program.
#include <exception>
#include <iostream>
#include <string>

#include "menu/program.h"
#include "platform/host/terminal_host.h"
#include "platform/machine.h"

namespace {

// Runs the program and returns what the user should still read once the
// terminal is theirs again: why a trap ended it, or nothing.
std::string RunInTerminal(kestrun::Dos dos) {
    kestrun::TerminalHost host;
    kestrun::Machine machine(host, std::move(dos));
    kestrun::RunKestrun(machine);
    return machine.endReport();
}

}  // namespace

int main() {
    try {
        const std::string why = RunInTerminal(kestrun::Dos::FromEnvironment());
        if (!why.empty()) std::cout << why << '\n';
        return 0;
    } catch (const std::exception& failure) {
        // Reached after the host has given the terminal back.
        std::cerr << "kestrun: " << failure.what() << '\n';
        return 1;
    }
}
