#pragma once
// Programs of the host that tests run: the other authors' archivers as
// oracles, and tmux for runs in a real terminal.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

namespace kestrun::testing {

// One word for the host's shell, whatever it holds.
inline std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct ToolRun {
    int status = -1;     // the exit status, -1 when it did not exit
    std::string output;  // standard output and standard error
};

inline ToolRun RunTool(const std::string& command) {
    ToolRun run;
    if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        std::array<char, 4096> buffer;
        for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            run.output.append(buffer.data(), n);
        const int wait = ::pclose(pipe);
        if (WIFEXITED(wait)) run.status = WEXITSTATUS(wait);
    }
    return run;
}

inline bool HostHas(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool FileSays(const std::filesystem::path& file, const std::string& text) {
    std::ifstream in(file);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return content.find(text) != std::string::npos;
}

// A tmux server of the test's own, so that nothing else sees or disturbs it.
class Tmux {
public:
    Tmux(const std::string& command, int columns = 100, int rows = 32)
        : socket_("kestrun-test-" + std::to_string(::getpid()) + "-" + std::to_string(next_++)) {
        Run("new-session -d -s kestrun -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " +
            Quoted(command));
    }
    ~Tmux() { Run("kill-server"); }
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;

    // Key names as tmux send-keys takes them ("Enter", "'*'", "abc").
    void Keys(const std::string& keys) { Run("send-keys -t kestrun " + keys); }
    // Characters sent as they are, none taken for a key name.
    void Type(const std::string& text) { Run("send-keys -t kestrun -l " + Quoted(text)); }
    // Bytes sent as they are, given in hexadecimal ("e9 41"): what a terminal
    // that is not UTF-8 sends.
    void Bytes(const std::string& hex) { Run("send-keys -t kestrun -H " + hex); }
    std::string Pane() { return RunTool("tmux -L " + socket_ + " capture-pane -p -t kestrun").output; }
    // The pane with its colours as SGR escape sequences.
    std::string PaneWithColours() { return RunTool("tmux -L " + socket_ + " capture-pane -p -e -t kestrun").output; }

    // Polls the pane until `found` says yes, for at most 20 seconds.
    bool WaitFor(const std::function<bool(const std::string&)>& found) {
        for (int i = 0; i < 400; ++i) {
            if (found(Pane())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool WaitForText(const std::string& text) {
        return WaitFor([&](const std::string& pane) { return pane.find(text) != std::string::npos; });
    }

private:
    void Run(const std::string& arguments) {
        const std::string command = "tmux -L " + socket_ + " " + arguments + " >/dev/null 2>&1";
        [[maybe_unused]] const int status = std::system(command.c_str());
    }
    static inline int next_ = 0;
    std::string socket_;
};

}  // namespace kestrun::testing
