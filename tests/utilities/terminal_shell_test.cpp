// The real program in a real terminal: tmux on its own socket.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/support/host_tools.h"
#include "tests/support/kestrun_run.h"

namespace kestrun::testing {
namespace {

// A file that does not exist yet reads as empty and gives false for a non-empty text, so this can
// be polled until the program has ended. The extra parentheses keep the line from being parsed as
// a function declaration.
bool FileSays(const std::filesystem::path& file, const std::string& text) {
    std::ifstream in(file);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return content.find(text) != std::string::npos;
}

TEST(TerminalDosShell, DirAtThePromptThenExitBringsTheFramedMenuBack) {
    if (!HostHas("tmux")) GTEST_SKIP() << "tmux is not installed";
    DriveTree tree;
    const auto c = tree.Map('C', "c");
    tree.WriteFile("c/ALPHA.TXT", "alpha");
    tree.WriteFile("c/BRAVO.DOC", "bravo");
    // Lies beside the C: directory and not in it, so it stays out of the DIR listing.
    const auto exitFile = tree.root() / "exit-code";
    const std::string program = std::string(KESTRUN_BINARY_DIR) + "/kestrun";
    // The exit status is written once the program ends, whatever it is. The sleep then keeps the
    // shell in the pane alive, so that its text can still be read.
    Tmux tmux("cd " + Quoted(c.string()) + " && KESTRUN_DRIVES=" + Quoted("C=" + c.string()) + " TERM=xterm-256color " +
              Quoted(program) + "; echo $? > " + Quoted(exitFile.string()) + "; sleep 60");

    ASSERT_TRUE(tmux.WaitForText("SELECT ACTIVITY")) << tmux.Pane();
    tmux.Keys("'*'");
    ASSERT_TRUE(tmux.WaitForText("type exit to exit")) << tmux.Pane();
    tmux.Keys("dir Enter");
    ASSERT_TRUE(tmux.WaitForText("ALPHA")) << tmux.Pane();
    EXPECT_NE(tmux.Pane().find("BRAVO"), std::string::npos);
    tmux.Keys("exit Enter");
    // Waits for both conditions, since the menu title alone would not show that the shell's text
    // has gone.
    ASSERT_TRUE(tmux.WaitFor([](const std::string& pane) {
        return pane.find("SELECT ACTIVITY") != std::string::npos && pane.find("type exit") == std::string::npos;
    })) << tmux.Pane();
    const std::string menu = tmux.Pane();
    // The border: the frame's first line is drawn with box-drawing or block characters.
    std::istringstream lines(menu);
    std::string above, line;
    while (std::getline(lines, line) && line.find("KESTRUN") == std::string::npos) above = line;
    // In UTF-8, characters outside ASCII consist of bytes from 0x80 up. The parameter is unsigned
    // because a signed char would hold them as negative numbers and fail the comparison.
    EXPECT_TRUE(std::any_of(above.begin(), above.end(), [](unsigned char byte) { return byte >= 0x80; })) << menu;
    tmux.Keys("q");
    ASSERT_TRUE(tmux.WaitFor([&](const std::string&) { return FileSays(exitFile, "0"); })) << tmux.Pane();
}

TEST(TerminalTrapEnd, TheErrorLineIsPrintedAgainOnTheRestoredTerminal) {
    if (!HostHas("tmux")) GTEST_SKIP() << "tmux is not installed";
    DriveTree tree;
    const auto c = tree.Map('C', "c");
    const auto exitFile = tree.root() / "exit-code";
    const std::string program = std::string(KESTRUN_BINARY_DIR) + "/kestrun";
    Tmux tmux("cd " + Quoted(c.string()) + " && KESTRUN_DRIVES=" + Quoted("C=" + c.string()) + " TERM=xterm-256color " +
              Quoted(program) + "; echo exit=$? > " + Quoted(exitFile.string()) + "; sleep 60");

    ASSERT_TRUE(tmux.WaitForText("SELECT ACTIVITY")) << tmux.Pane();
    tmux.Keys("g");
    ASSERT_TRUE(tmux.WaitForText("(y/n)")) << tmux.Pane();
    tmux.Keys("y");
    ASSERT_TRUE(tmux.WaitForText("enter a drive name")) << tmux.Pane();
    tmux.Keys("5");  // not a letter: 5, which ends the program
    ASSERT_TRUE(tmux.WaitFor([&](const std::string&) { return FileSays(exitFile, "exit=0"); })) << tmux.Pane();
    // Read after the exit file has appeared, so the pane shows what the program left behind and
    // not its last screen.
    const std::string pane = tmux.Pane();
    EXPECT_NE(pane.find("Error number: 5"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("SELECT ACTIVITY"), std::string::npos) << pane;  // the alternate screen is gone
}

}  // namespace
}  // namespace kestrun::testing
