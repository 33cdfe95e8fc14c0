/*
 * Keeps the temporary files being written in a fixed static table, filled and cleared by ordinary
 * code, which the handler for ending signals walks without allocating or locking before it lets
 * the signal end the program.
 */
#include "lha/unfinished_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <initializer_list>

namespace lha {
namespace {

// A few at once at most: the archive being written, and one member extracted.
constexpr int Slots = 8;
constexpr int LongestName = 256;

struct Slot {
    volatile std::sig_atomic_t used = 0;
    int directoryFd = -1;
    char name[LongestName]{};
};
Slot slots[Slots];

void OnEndingSignal(int signal) {
    RemoveUnfinishedFiles();
    // The signal is blocked while its handler runs, so raise takes effect on return, when the
    // default action is in place.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace

void NoteUnfinishedFile(int directoryFd, const char* name) {
    // A name of 256 bytes or more leaves no room for its terminator; like a ninth file, it goes
    // unnoted.
    if (std::strlen(name) >= LongestName) return;
    for (Slot& slot : slots) {
        if (slot.used) continue;
        slot.directoryFd = directoryFd;
        std::strcpy(slot.name, name);
        // Set last: until then a handler passes over the slot.
        slot.used = 1;
        return;
    }
}

void ForgetUnfinishedFile(int directoryFd, const char* name) {
    for (Slot& slot : slots)
        if (slot.used && slot.directoryFd == directoryFd && std::strcmp(slot.name, name) == 0) slot.used = 0;
}

void RemoveUnfinishedFiles() noexcept {
    for (Slot& slot : slots)
        if (slot.used) unlinkat(slot.directoryFd, slot.name, 0);
}

void RemoveUnfinishedFilesOnEndingSignals() {
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        struct sigaction action {};
        action.sa_handler = OnEndingSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace lha
