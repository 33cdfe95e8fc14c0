#pragma once
#include <string_view>

namespace kestrun {

// The terminal on standard input and output, switched into what the screen
// needs (keys unbuffered and unechoed, the alternate screen, no cursor,
// bracketed paste) and switched back exactly as it was on every way out:
// Restore() or the destructor, exit(), an uncaught exception, a signal
// that ends the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT) or a crash
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT); a signal is raised again
// once the terminal is back. A stop (SIGTSTP) hands the terminal back
// until the program continues. Ctrl+C, Ctrl+Z and Ctrl+\ are keys like
// any other (characters 3, 26 and 28), not signals.
// One session at a time.
class TerminalSession {
public:
    struct Size {
        int rows;
        int columns;
    };

    // Throws std::runtime_error with a message for the user when standard
    // input or output is not a terminal that understands xterm sequences.
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Puts the terminal back now; later writes are dropped. Safe to repeat.
    // `afterwards` is written to the restored terminal's normal screen, once.
    void Restore(std::string_view afterwards = {});

    // Writes all bytes to the terminal; false when it is gone or restored.
    bool Write(std::string_view bytes);
    // The terminal's size now; 80 x 25 when it cannot say.
    Size size() const;
    int inputFd() const;
    // Becomes readable when the terminal was resized or handed back after a stop.
    int wakeFd() const;
    // Empties the wake pipe; true when the screen must be painted afresh.
    bool TakeWake();
};

}  // namespace kestrun
