// The demonstration program in a real terminal: tmux runs it, types into
// it and reads its screen back, and afterwards checks that the terminal is
// in its normal mode again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace kestrun {
namespace {

namespace fs = std::filesystem;

// Gives back only standard output. The command's status is dropped, and a pipe that cannot be
// opened looks like a command that printed nothing, so callers judge by the text.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// A file that is missing gives an empty string, just as an empty one does.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// Runs the demonstration under a script in a detached tmux session. The script records the
// terminal's modes before and after, and the exit status, in files that the test reads once the
// program has ended.
class TmuxDemo : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the test in a real terminal is skipped";
        demo_ = fs::path(KESTRUN_BINARY_DIR) / "kestrun-demo";
        ASSERT_TRUE(fs::exists(demo_)) << demo_ << " is not built";
        char pattern[] = "/tmp/kestrun-tmux-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // The process id keeps the servers of test runs going on at the same time apart.
        socket_ = "kestrun-demo-test-" + std::to_string(getpid());
        // Streaming a path puts it in double quotes, which the shell reads as one word. The
        // unnamed stream closes at the end of this statement, so the script is complete before
        // tmux starts it. The last command, cat, keeps the session open for the paste test.
        std::ofstream(dir_ / "run.sh") << "stty -g > " << dir_ / "before"
                                       << "\n"
                                       << "COLORTERM=truecolor " << demo_ << "\n"
                                       << "echo $? > " << dir_ / "status"
                                       << "\n"
                                       << "stty -g > " << dir_ / "after"
                                       << "\n"
                                       << "stty -a > " << dir_ / "modes"
                                       << "\n"
                                       << "echo DEMO-ENDED\n"
                                       << "cat -v > " << dir_ / "typed"
                                       << "\n";
        // The empty configuration keeps the user's own tmux settings out, and the fixed size makes
        // the later resizing start from a known state.
        Tmux("-f /dev/null new-session -d -x 100 -y 30 -s demo 'sh " + (dir_ / "run.sh").string() + "'");
        // Asked for while the server runs, since TearDown needs the path after the server has been
        // killed.
        std::string path = Tmux("display -p '#{socket_path}'");
        if (!path.empty() && path.back() == '\n') path.pop_back();
        socketPath_ = path;
    }
    void TearDown() override {
        // TearDown also runs when SetUp skipped or failed; an empty member means that step was
        // never reached and leaves nothing to remove.
        if (!socket_.empty()) Tmux("kill-server 2>/dev/null");
        if (!socketPath_.empty()) fs::remove(socketPath_);
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Its own server, reached from inside another tmux too.
    std::string Tmux(const std::string& arguments) {
        return Output("env -u TMUX tmux -L " + socket_ + " " + arguments);
    }
    // Without colours the capture is plain text, so a search cannot be broken by an escape
    // sequence in the middle of a phrase.
    std::string Screen(bool colours = false) {
        return Tmux(std::string("capture-pane -p") + (colours ? " -e" : "") + " -t demo");
    }

    // Polls the pane until the text shows; generous, for slow machines.
    bool WaitFor(const std::string& text) {
        // 300 tries with 100 ms between them wait about 30 seconds, plus the time the captures
        // take.
        for (int i = 0; i < 300; ++i) {
            if (Screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    bool WaitForFile(const fs::path& path) {
        for (int i = 0; i < 300 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return fs::exists(path);
    }

    fs::path demo_;
    fs::path dir_;
    std::string socket_;
    fs::path socketPath_;
};

TEST_F(TmuxDemo, ShowsTheScreenTakesKeysAndGivesTheTerminalBack) {
    ASSERT_TRUE(WaitFor("Type a line and press Enter:")) << Screen();
    EXPECT_EQ(Tmux("display -p -t demo '#{alternate_on}'"), "1\n");
    const std::string painted = Screen(true);
    EXPECT_NE(painted.find("KESTRUN"), std::string::npos);
    EXPECT_NE(painted.find("\u2554"), std::string::npos) << painted;  // ╔ of the double border
    EXPECT_NE(painted.find("\u2550"), std::string::npos);             // ═
    EXPECT_NE(painted.find("\u2551"), std::string::npos);             // ║
    EXPECT_NE(painted.find("255;255;85"), std::string::npos);         // yellow
    EXPECT_NE(painted.find("255;85;85"), std::string::npos);          // light red
    EXPECT_NE(painted.find("0;0;170"), std::string::npos);            // blue background
    EXPECT_NE(painted.find("\u00e9"), std::string::npos);             // code page 437's 82h

    Tmux("send-keys -t demo hello Enter");
    ASSERT_TRUE(WaitFor("You typed: hello")) << Screen();
    Tmux("send-keys -t demo F10");
    ASSERT_TRUE(WaitFor("F10, the abort key")) << Screen();
    Tmux("send-keys -t demo Up");
    ASSERT_TRUE(WaitFor("Key: Up")) << Screen();
    // Alt+0 arrives as Escape followed by 0. It must be read as one key, because Escape alone ends
    // the program, as the last key sent to it below shows.
    Tmux("send-keys -t demo M-0");
    ASSERT_TRUE(WaitFor("F10, the abort key")) << Screen();

    Tmux("resize-window -t demo -x 70 -y 20");
    ASSERT_TRUE(WaitFor("Please make it larger")) << Screen();
    Tmux("resize-window -t demo -x 100 -y 30");
    // The typed line is back without being typed again, so the screen's contents outlived the
    // message about the size.
    ASSERT_TRUE(WaitFor("You typed: hello")) << Screen();

    Tmux("send-keys -t demo Escape");
    ASSERT_TRUE(WaitFor("DEMO-ENDED")) << Screen();
    EXPECT_EQ(Tmux("display -p -t demo '#{alternate_on}'"), "0\n");
    EXPECT_EQ(Tmux("display -p -t demo '#{cursor_flag}'"), "1\n");
    // The script writes this file last of the three, so the status and the modes after the run are
    // already complete.
    ASSERT_TRUE(WaitForFile(dir_ / "modes"));
    EXPECT_EQ(Slurp(dir_ / "status"), "0\n");
    EXPECT_EQ(Slurp(dir_ / "after"), Slurp(dir_ / "before"));
    const std::string modes = Slurp(dir_ / "modes");
    // The leading space tells icanon from -icanon, which means switched off; the space after echo
    // keeps echoe and echok from matching.
    EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
    EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
    EXPECT_EQ(modes.find("-icanon"), std::string::npos) << modes;

    // Bracketed paste is off again: a paste reaches cat without its markers.
    Tmux("set-buffer -b kestrun pasted");
    // With -p tmux adds the paste markers only if the program in the pane has asked for them, so a
    // mode left on would show in cat's output.
    Tmux("paste-buffer -p -b kestrun -t demo");
    // Enter completes the line, and Ctrl-D on the empty line after it ends cat.
    Tmux("send-keys -t demo Enter C-d");
    // The shell creates the file empty when cat starts, so the wait is for contents and not for
    // the file.
    for (int i = 0; i < 100 && Slurp(dir_ / "typed").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Slurp(dir_ / "typed"), "pasted\n");
}

}  // namespace
}  // namespace kestrun
