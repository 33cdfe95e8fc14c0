// The real program in tmux, ended by a trap: its last screen stays on the
// terminal's normal screen once the terminal is given back.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/host_tools.h"
#include "tests/support/kestrun_run.h"

namespace kestrun::testing {
namespace {

struct TrapEnd {
    const char* what;
    std::vector<std::string> typed;  // each followed by a pause
    std::vector<std::string> kept;   // rows the normal screen holds afterwards
    std::string colours;             // an SGR sequence the kept rows carry
};

TEST(TerminalEnd, ATrapEndLeavesTheLastScreenOnTheNormalScreen) {
    if (!HostHas("tmux")) GTEST_SKIP() << "tmux is not installed";
    // The hardcopy's command line runs over 124 characters through a long
    // directory name: 5 under the printer trap.
    const std::string longDirectory(110, 'd');
    const TrapEnd ends[] = {
        {"printer trap",
         {"h", "c", longDirectory + "\r", "W.LZH\r"},
         {"*********", "Error number: 5 in subprogram PrintDir"},
         "48;2;0;0;170m"},
        {"red screen", {"a", "c", "arc\r", "a<b.txt\r"}, {"Error number: 64"}, "48;2;170;0;0m"},
    };
    for (const TrapEnd& end : ends) {
        DriveTree tree;
        const auto c = tree.Map('C', "c");
        std::filesystem::create_directories(c / longDirectory);
        std::filesystem::create_directories(c / "arc");
        const auto after = tree.root() / "after";
        const std::string program = std::string(KESTRUN_BINARY_DIR) + "/kestrun";
        Tmux tmux("cd " + Quoted(c.string()) + " && KESTRUN_DRIVES=" + Quoted("C=" + c.string()) +
                  " TERM=xterm-256color COLORTERM=truecolor " + Quoted(program) + "; echo status $? > " +
                  Quoted(after.string()) + "; sleep 60");
        ASSERT_TRUE(tmux.WaitForText("SELECT ACTIVITY")) << end.what << tmux.Pane();
        for (const std::string& keys : end.typed) {
            tmux.Type(keys);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        ASSERT_TRUE(tmux.WaitFor([&](const std::string&) { return FileSays(after, "status 0"); }))
            << end.what << tmux.Pane();
        const std::string pane = tmux.Pane();
        for (const std::string& row : end.kept) EXPECT_NE(pane.find(row), std::string::npos) << end.what << pane;
        // Said once: the kept screen shows the error line, nothing repeats it.
        const std::string& last = end.kept.back();
        EXPECT_EQ(pane.find(last), pane.rfind(last)) << end.what << pane;
        EXPECT_EQ(pane.find("SELECT ACTIVITY"), std::string::npos) << end.what << pane;
        EXPECT_NE(tmux.PaneWithColours().find(end.colours), std::string::npos) << end.what << tmux.PaneWithColours();
    }
}

}  // namespace
}  // namespace kestrun::testing
