#pragma once
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

namespace kestrun::testing_pty {

// A child process whose standard input and output are a new
// pseudo-terminal, as a program started in a terminal window has them.
// The parent keeps the terminal's slave side open so that it can look at
// the terminal's modes after the child is gone.
class PtyChild {
public:
    explicit PtyChild(const std::function<void()>& body, int rows = 25, int columns = 80) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
        tcgetattr(slave_, &before_);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            dup2(slave_, STDIN_FILENO);
            dup2(slave_, STDOUT_FILENO);
            dup2(slave_, STDERR_FILENO);
            close(master_);
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            setenv("TERM", "xterm-256color", 1);
            unsetenv("COLORTERM");
            // Outside the test framework's reach: an exception that escapes
            // ends the child as it would end a program.
            [&]() noexcept { body(); }();
            _exit(0);
        }
    }
    ~PtyChild() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
        }
        close(master_);
        close(slave_);
    }

    void Type(std::string_view bytes) { (void)!write(master_, bytes.data(), bytes.size()); }
    void Resize(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ioctl(master_, TIOCSWINSZ, &size);
    }
    void Signal(int signal) { kill(pid_, signal); }

    // Reads what the child wrote until `text` shows after the first `from`
    // bytes (true) or ten seconds pass.
    bool WaitFor(std::string_view text, std::size_t from = 0) {
        for (int i = 0; i < 1000 && output_.find(text, from) == std::string::npos; ++i) Drain(10);
        return output_.find(text, from) != std::string::npos;
    }
    // Waits for the child to end and reads all it wrote; returns its wait status.
    int Finish() {
        for (int i = 0; i < 1000 && !exited_; ++i) {
            Drain(10);
            exited_ = waitpid(pid_, &status_, WNOHANG) == pid_;
        }
        while (Drain(20)) {}
        return status_;
    }

    const std::string& output() const { return output_; }
    const termios& before() const { return before_; }
    termios now() const {
        termios mode{};
        tcgetattr(slave_, &mode);
        return mode;
    }

private:
    bool Drain(int milliseconds) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, milliseconds) <= 0) return false;
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = 0;
    termios before_{};
    std::string output_;
};

inline bool SameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::string_view(reinterpret_cast<const char*>(a.c_cc), NCCS) ==
               std::string_view(reinterpret_cast<const char*>(b.c_cc), NCCS);
}

}  // namespace kestrun::testing_pty
