// The real program in a real terminal (tmux on its own socket): the main
// menu in its colours, and the terminal as it was after "q".
#include <gtest/gtest.h>

#include "tests/support/host_tools.h"
#include "tests/support/kestrun_run.h"

namespace kestrun::testing {
namespace {

TEST(TerminalMenu, ShowsItsColoursAndGivesTheTerminalBackOnQuit) {
    if (!HostHas("tmux")) GTEST_SKIP() << "tmux is not installed";
    DriveTree tree;
    const auto c = tree.Map('C', "c");
    const auto after = tree.root() / "after";
    const std::string program = std::string(KESTRUN_BINARY_DIR) + "/kestrun";
    // The shell notes the exit status first and appends the terminal's settings after it. The
    // sleep keeps the pane open, so it can still be read once the program has gone.
    Tmux tmux("cd " + Quoted(c.string()) + " && KESTRUN_DRIVES=" + Quoted("C=" + c.string()) +
              " TERM=xterm-256color COLORTERM=truecolor " + Quoted(program) + "; echo status $? > " +
              Quoted(after.string()) + "; stty -a >> " + Quoted(after.string()) + "; sleep 60");
    ASSERT_TRUE(tmux.WaitForText("SELECT ACTIVITY")) << tmux.Pane();

    const std::string pane = tmux.PaneWithColours();
    // These are the true-colour forms of the menu's colour numbers: 1 as background, then 15, 14
    // and 12 as foreground.
    const std::string blue = "48;2;0;0;170m", white = "38;2;255;255;255m";
    const std::string yellow = "38;2;255;255;85m", lightRed = "38;2;255;85;85m";
    EXPECT_NE(pane.find(white + " KESTRUN "), std::string::npos) << pane;
    EXPECT_NE(pane.find("38;2;85;255;255mcurrent dir: "), std::string::npos) << "light cyan";
    EXPECT_NE(pane.find(blue), std::string::npos) << pane;
    EXPECT_NE(pane.find(yellow + "\u2550"), std::string::npos) << "the border's yellow dashes";
    EXPECT_NE(pane.find(lightRed + "\u2550"), std::string::npos) << "the border's light-red dashes";
    EXPECT_NE(pane.find("38;2;255;85;255mget LHA.EXE"), std::string::npos) << "light magenta";

    tmux.Type("q");
    // The settings are written last, so waiting for them means the status is there too. The word
    // also occurs inside "-icanon", so the wait ends in either state and the checks below tell
    // them apart.
    ASSERT_TRUE(tmux.WaitFor([&](const std::string&) { return FileSays(after, "icanon"); })) << tmux.Pane();
    const ToolRun settings = RunTool("cat " + Quoted(after.string()));
    EXPECT_NE(settings.output.find("status 0"), std::string::npos) << settings.output;
    EXPECT_EQ(settings.output.find("-icanon"), std::string::npos) << settings.output;
    // The trailing space keeps settings that merely begin alike, such as "-echonl" and "-echoprt",
    // from matching.
    EXPECT_EQ(settings.output.find("-echo "), std::string::npos) << settings.output;
    EXPECT_EQ(tmux.Pane().find("SELECT ACTIVITY"), std::string::npos) << "the alternate screen is left";
}

}  // namespace
}  // namespace kestrun::testing
