#include "platform/host/terminal_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

namespace kestrun {
namespace {

constexpr int InputFd = STDIN_FILENO;
constexpr int OutputFd = STDOUT_FILENO;

// Switching in and out: alternate screen, hidden cursor, bracketed paste.
// Leaving clears the alternate screen first, so a terminal without one
// (the Linux console) is left blank rather than holding the last screen.
constexpr std::string_view EnterBytes = "\x1b[?1049h\x1b[?25l\x1b[?2004h\x1b[0m\x1b[H\x1b[2J";
// The line drawing set is left too, should an end have come in the middle of a frame.
constexpr std::string_view LeaveBytes = "\x1b(B\x1b[?2004l\x1b[0m\x1b[H\x1b[2J\x1b[?25h\x1b[?1049l";

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int MaxSignal = 65;

// Everything the signal handlers touch: set up before any handler runs.
struct SavedState {
    termios original{};
    termios raw{};
    int wakeRead = -1;
    int wakeWrite = -1;
    struct sigaction previous[MaxSignal] {};
    bool installed[MaxSignal]{};
};
SavedState saved;
std::atomic<bool> active{false};
std::atomic<bool> sessionOpen{false};
std::terminate_handler previousTerminate = nullptr;
alignas(16) char alternateStack[64 * 1024];

bool WriteAll(std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t n = write(OutputFd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void Wake(char why) noexcept {
    if (saved.wakeWrite >= 0) (void)!write(saved.wakeWrite, &why, 1);
}

// Both run inside signal handlers: only write(2) and tcsetattr.
void EnterTerminal() noexcept {
    active.store(true);
    tcsetattr(InputFd, TCSADRAIN, &saved.raw);
    WriteAll(EnterBytes);
}

void RestoreTerminal() noexcept {
    if (!active.exchange(false)) return;
    WriteAll(LeaveBytes);
    // Unread bytes (half a key sequence) would otherwise land at the shell prompt.
    tcsetattr(InputFd, TCSAFLUSH, &saved.original);
}

void OnEndingSignal(int signal) {
    const int error = errno;
    RestoreTerminal();
    sigaction(signal, &saved.previous[signal], nullptr);
    // Blocked while this handler runs, so it is delivered on return; a
    // fault is also simply met again when the instruction runs once more.
    raise(signal);
    errno = error;
}

void OnStop(int) {
    const int error = errno;
    const bool wasActive = active.load();
    RestoreTerminal();
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours {};
    sigaction(SIGTSTP, &stop, &ours);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(SIGTSTP);  // stopped here until SIGCONT
    sigaction(SIGTSTP, &ours, nullptr);
    if (wasActive) {
        EnterTerminal();
        Wake('c');
    }
    errno = error;
}

void OnResize(int) {
    const int error = errno;
    Wake('r');
    errno = error;
}

void OnTerminate() {
    RestoreTerminal();
    if (previousTerminate) previousTerminate();
    std::abort();
}

void Install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    // A signal the caller chose to ignore (nohup, a background job) stays ignored.
    if (previous.sa_handler == SIG_IGN) return;
    saved.previous[signal] = previous;
    sigaction(signal, &action, nullptr);
    saved.installed[signal] = true;
}

void InstallHandlers() {
    // A stack overflow still gets the terminal back; a stack the program
    // set up for its own handlers stays.
    stack_t stack{};
    if (sigaltstack(nullptr, &stack) == 0 && (stack.ss_flags & SS_DISABLE)) {
        stack.ss_sp = alternateStack;
        stack.ss_size = sizeof alternateStack;
        stack.ss_flags = 0;
        sigaltstack(&stack, nullptr);
    }
    for (int signal : EndingSignals) Install(signal, OnEndingSignal, SA_ONSTACK);
    Install(SIGWINCH, OnResize, SA_RESTART);
    Install(SIGTSTP, OnStop, SA_RESTART);
}

void UninstallHandlers() {
    for (int signal = 1; signal < MaxSignal; ++signal) {
        if (!saved.installed[signal]) continue;
        sigaction(signal, &saved.previous[signal], nullptr);
        saved.installed[signal] = false;
    }
}

// Every key reaches the program, Ctrl+C, Ctrl+Z and Ctrl+\ as the
// characters DOS gives for them: an interrupt must not cut a command short
// halfway through writing an archive.
termios RawMode(termios mode) {
    mode.c_iflag &= ~(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    mode.c_lflag &= ~(ICANON | ECHO | ECHONL | IEXTEN | ISIG);
    mode.c_cflag = (mode.c_cflag & ~CSIZE) | CS8;
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

void RequireTerminal() {
    if (!isatty(InputFd) || !isatty(OutputFd))
        throw std::runtime_error("KESTRUN needs a terminal: its standard input and output must be one.");
    const char* term = std::getenv("TERM");
    if (!term || !*term || std::string_view(term) == "dumb")
        throw std::runtime_error("KESTRUN needs a terminal that understands xterm sequences; TERM is " +
                                 std::string(term && *term ? term : "not set") + ".");
    if (sessionOpen.exchange(true)) throw std::runtime_error("The terminal is already taken by another screen.");
}

}  // namespace

TerminalSession::TerminalSession() {
    RequireTerminal();
    int pipeFds[2];
    if (tcgetattr(InputFd, &saved.original) != 0 || pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
        sessionOpen.store(false);
        throw std::runtime_error(std::string("Cannot take over the terminal: ") + std::strerror(errno) + ".");
    }
    saved.wakeRead = pipeFds[0];
    saved.wakeWrite = pipeFds[1];
    saved.raw = RawMode(saved.original);
    static const bool registered = [] {
        std::atexit(RestoreTerminal);
        previousTerminate = std::set_terminate(OnTerminate);
        return true;
    }();
    (void)registered;
    InstallHandlers();
    EnterTerminal();
}

TerminalSession::~TerminalSession() {
    Restore();
    close(saved.wakeRead);
    close(saved.wakeWrite);
    saved.wakeRead = saved.wakeWrite = -1;
    sessionOpen.store(false);
}

// The terminal first: a signal that comes in between finds it restored.
void TerminalSession::Restore(std::string_view afterwards) {
    const bool wasActive = active.load();
    RestoreTerminal();
    UninstallHandlers();
    if (wasActive) WriteAll(afterwards);
}

bool TerminalSession::Write(std::string_view bytes) { return active.load() && WriteAll(bytes); }

TerminalSession::Size TerminalSession::size() const {
    winsize size{};
    if (ioctl(OutputFd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {25, 80};
    return {size.ws_row, size.ws_col};
}

int TerminalSession::inputFd() const { return InputFd; }

int TerminalSession::wakeFd() const { return saved.wakeRead; }

bool TerminalSession::TakeWake() {
    char buffer[64];
    bool woken = false;
    while (read(saved.wakeRead, buffer, sizeof buffer) > 0) woken = true;
    return woken;
}

}  // namespace kestrun
