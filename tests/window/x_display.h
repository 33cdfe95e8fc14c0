#pragma once
// A private X server (Xvfb) for tests of the window, programs started on
// it, and what the tests do there as a user would: screenshots taken from
// the server (xwd), keys typed (xdotool), the window's close button.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/host_tools.h"

namespace kestrun::testing {

// A child process with its own environment additions and directory.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& command,
                 const std::vector<std::pair<std::string, std::string>>& environment,
                 const std::filesystem::path& directory = {}, const std::filesystem::path& errors = {}) {
        pid_ = ::fork();
        if (pid_ != 0) return;
        for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
        if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(126);
        if (!errors.empty()) {
            if (std::FILE* file = std::fopen(errors.c_str(), "w")) ::dup2(::fileno(file), STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    // Asked to end first, so that an X server takes its lock file and
    // socket away; killed when it does not.
    ~ChildProcess() {
        if (pid_ <= 0 || status_) return;
        ::kill(pid_, SIGTERM);
        if (!WaitForExit(5)) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit status once the child has ended by itself within `seconds`
    // (0: has it ended already?).
    std::optional<int> WaitForExit(int seconds) {
        for (int i = 0; !status_; ++i) {
            int wait = 0;
            if (::waitpid(pid_, &wait, WNOHANG) == pid_)
                status_ = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
            else if (i >= seconds * 20)
                break;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// An X server of the test's own. Its display number comes from the test's
// process id, so that test programs run side by side do not race for the
// same free number; a number in use makes that server end, and the next is
// tried.
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height) {
        constexpr int Tries = 8;  // each process its own numbers
        const int first = 100 + static_cast<int>(::getpid() % 1000) * Tries;
        for (int number = first; number < first + Tries && name_.empty(); ++number)
            if (StartServer(number, width, height)) name_ = DisplayName(number);
    }
    bool ready() const { return !name_.empty(); }
    const std::string& name() const { return name_; }

    // Runs an X client tool of the host on this display.
    ToolRun Tool(const std::string& command) const { return RunTool("DISPLAY=" + name_ + " " + command); }

    // The shown window with this exact title, polled for at most 20 seconds.
    std::string FindWindow(const std::string& title) const {
        for (int i = 0; i < 400; ++i) {
            const ToolRun found = Tool("xdotool search --onlyvisible --name " + Quoted("^" + title + "$"));
            if (found.status == 0 && !found.output.empty()) return found.output.substr(0, found.output.find('\n'));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return {};
    }

    // A small window manager on the display, for what only a window
    // manager does (the full screen); false when none could be started.
    bool StartWindowManager() {
        if (!HostHas("evilwm")) return false;
        manager_.emplace(std::vector<std::string>{"evilwm", "-fn", "fixed"},
                         std::vector<std::pair<std::string, std::string>>{{"DISPLAY", name_}});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return !manager_->WaitForExit(0);
    }

    // What a window manager sends when the user clicks a window's close button.
    void PressCloseButton(const std::string& window) const {
        Display* display = XOpenDisplay(name_.c_str());
        if (!display) return;
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = std::stoul(window);
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, close.xclient.window, False, NoEventMask, &close);
        XFlush(display);
        XCloseDisplay(display);
    }

private:
    // Built by appending: g++ 12 at -O3 warns, wrongly, of an overlap in
    // a literal put before a temporary string.
    static std::string DisplayName(int number) { return std::string(":").append(std::to_string(number)); }

    // Starts Xvfb on the display and waits for it to take connections. It
    // must not reset when its last client goes (the probe below is one): a
    // program connecting during the reset would find no desktop.
    bool StartServer(int number, int width, int height) {
        const std::string name = DisplayName(number);
        server_.reset();
        server_.emplace(std::vector<std::string>{"Xvfb", name, "-screen", "0",
                                                 std::to_string(width) + "x" + std::to_string(height) + "x24",
                                                 "-nolisten", "tcp", "-noreset"},
                        std::vector<std::pair<std::string, std::string>>{});
        for (int i = 0; i < 200; ++i) {
            if (server_->WaitForExit(0)) return false;  // the number is taken
            if (Display* display = XOpenDisplay(name.c_str())) {
                XCloseDisplay(display);
                return !server_->WaitForExit(0);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::optional<ChildProcess> server_;
    std::optional<ChildProcess> manager_;
    std::string name_;
};

// A window's pixels as the X server holds them, 0xRRGGBB row by row.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads an xwd dump of a 24-bit window with 8 bits a primary in the usual
// masks (TrueColor, or DirectColor as Xvfb's default visual is), 32 bits a
// pixel. Returns nothing for anything else.
inline std::optional<Screenshot> ReadXwd(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto field = [&](std::size_t index) -> std::uint32_t {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + index * 4;
        return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
    };
    if (data.size() < 100) return std::nullopt;
    const std::uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
    const std::uint32_t bitsPerPixel = field(11), bytesPerLine = field(12), visualClass = field(13);
    const std::uint32_t colours = field(19);
    const bool trueColour =
        (visualClass == 4 || visualClass == 5) && field(14) == 0xFF0000 && field(15) == 0xFF00 && field(16) == 0xFF;
    const std::size_t start = headerSize + std::size_t{colours} * 12;
    if (!trueColour || bitsPerPixel != 32 || data.size() < start + std::size_t{bytesPerLine} * height)
        return std::nullopt;
    Screenshot shot{static_cast<int>(width), static_cast<int>(height), {}};
    shot.pixels.reserve(std::size_t{width} * height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + start + y * bytesPerLine + x * 4;
            const std::uint32_t value =
                byteOrder == 0
                    ? (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0])
                    : (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3]);
            shot.pixels.push_back(value & 0xFFFFFF);
        }
    return shot;
}

}  // namespace kestrun::testing
