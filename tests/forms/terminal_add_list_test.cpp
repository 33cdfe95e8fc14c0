// The real program in a real terminal (tmux on its own socket): add files
// to a new archive from the menu, then list it.
#include <gtest/gtest.h>

#include "tests/support/host_tools.h"
#include "tests/support/kestrun_run.h"

namespace kestrun::testing {
namespace {

// From the menu: the add form with C:\docs\<files> into C:\NEW.LZH, back
// at the menu once the archive is there.
void AddToNewArchive(Tmux& tmux, const std::filesystem::path& c, const std::string& files) {
    ASSERT_TRUE(tmux.WaitForText("SELECT ACTIVITY")) << tmux.Pane();
    tmux.Type("a");
    ASSERT_TRUE(tmux.WaitForText("FILENAME TO PROCESS:")) << tmux.Pane();
    tmux.Type("c");
    ASSERT_TRUE(tmux.WaitForText("SOURCE DIRECTORY:?")) << tmux.Pane();
    for (const std::string& field : {std::string("docs"), files}) {
        tmux.Type(field);
        tmux.Keys("Enter");
    }
    tmux.Type("c");
    tmux.Keys("Enter");  // the archive in the root
    ASSERT_TRUE(tmux.WaitForText("ARCHIVE FILENAME:?")) << tmux.Pane();
    tmux.Type("NEW.LZH");
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor([&](const std::string& pane) {
        return pane.find("SELECT ACTIVITY") != std::string::npos && std::filesystem::exists(c / "NEW.LZH");
    })) << tmux.Pane();
}

// From the menu: the list form on C:\NEW.LZH, up to its pause.
void ListNewArchive(Tmux& tmux) {
    tmux.Type("l");
    ASSERT_TRUE(tmux.WaitForText("ARCHIVE FILENAME:")) << tmux.Pane();
    tmux.Type("c");
    tmux.Keys("Enter");
    tmux.Type("NEW.LZH");
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitForText("HIT ANY KEY TO EXIT")) << tmux.Pane();
}

TEST(TerminalArchive, AddFilesToANewArchiveThenListIt) {
    if (!HostHas("tmux")) GTEST_SKIP() << "tmux is not installed";
    DriveTree tree;
    const auto c = tree.Map('C', "c");
    tree.WriteFile("c/work/LHA.EXE", "MZ");
    tree.WriteFile("c/docs/ALPHA.TXT", "alpha\r\n");
    tree.WriteFile("c/docs/BRAVO.TXT", std::string(9000, 'b'));
    const auto exitFile = tree.root() / "exit-code";
    const std::string program = std::string(KESTRUN_BINARY_DIR) + "/kestrun";
    Tmux tmux("cd " + Quoted((c / "work").string()) + " && KESTRUN_DRIVES=" + Quoted("C=" + c.string()) +
              " TERM=xterm-256color " + Quoted(program) + "; echo $? > " + Quoted(exitFile.string()) + "; sleep 60");

    ASSERT_NO_FATAL_FAILURE(AddToNewArchive(tmux, c, "*.TXT"));
    ASSERT_NO_FATAL_FAILURE(ListNewArchive(tmux));
    const std::string listing = tmux.Pane();
    EXPECT_NE(listing.find("ALPHA.TXT"), std::string::npos) << listing;
    EXPECT_NE(listing.find("BRAVO.TXT"), std::string::npos) << listing;
    tmux.Type(" ");
    ASSERT_TRUE(tmux.WaitFor([](const std::string& pane) {
        return pane.find("SELECT ACTIVITY") != std::string::npos && pane.find("HIT ANY KEY") == std::string::npos;
    })) << tmux.Pane();
    tmux.Type("q");
    ASSERT_TRUE(tmux.WaitFor([&](const std::string&) { return FileSays(exitFile, "0"); })) << tmux.Pane();

    const ToolRun test = RunTool("lhasa t " + Quoted((c / "NEW.LZH").string()));
    EXPECT_EQ(test.status, 0) << test.output;
}

// A name typed in UTF-8 reaches the DOS as code page 437 and finds the
// host's café.txt; the listing shows it as typed, and another author's
// reader extracts it under the host's name.
TEST(TerminalArchive, ANameTypedWithAnAccentFindsTheHostFile) {
    if (!HostHas("tmux")) GTEST_SKIP() << "tmux is not installed";
    DriveTree tree;
    const auto c = tree.Map('C', "c");
    tree.WriteFile("c/docs/caf\xC3\xA9.txt", "accented");
    const auto exitFile = tree.root() / "exit-code";
    const std::string program = std::string(KESTRUN_BINARY_DIR) + "/kestrun";
    Tmux tmux("cd " + Quoted(c.string()) + " && KESTRUN_DRIVES=" + Quoted("C=" + c.string()) +
              " LANG=C.UTF-8 TERM=xterm-256color " + Quoted(program) + "; echo $? > " + Quoted(exitFile.string()) +
              "; sleep 60");
    ASSERT_NO_FATAL_FAILURE(AddToNewArchive(tmux, c, "caf\xC3\xA9.txt"));
    ASSERT_NO_FATAL_FAILURE(ListNewArchive(tmux));
    EXPECT_NE(tmux.Pane().find("caf\xC3\xA9.txt"), std::string::npos) << tmux.Pane();
    tmux.Type(" ");
    ASSERT_TRUE(tmux.WaitFor([](const std::string& pane) { return pane.find("HIT ANY KEY") == std::string::npos; }));
    tmux.Type("q");
    ASSERT_TRUE(tmux.WaitFor([&](const std::string&) { return FileSays(exitFile, "0"); })) << tmux.Pane();

    if (!HostHas("lhasa")) GTEST_SKIP() << "lhasa is not installed";
    const auto out = tree.root() / "out";
    std::filesystem::create_directories(out);
    const ToolRun run = RunTool("cd " + Quoted(out.string()) + " && lhasa x " + Quoted((c / "NEW.LZH").string()));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(out / "caf\xC3\xA9.txt")) << run.output;
}

// In the C locale the frame is drawn from the terminal's line drawing set,
// and a Latin-1 é typed as its one byte finds the host's café.txt.
TEST(TerminalArchive, InTheCLocaleFramesUseLineDrawingAndLatin1KeysArrive) {
    if (!HostHas("tmux")) GTEST_SKIP() << "tmux is not installed";
    DriveTree tree;
    const auto c = tree.Map('C', "c");
    tree.WriteFile("c/caf\xC3\xA9.txt", "accented");
    const auto exitFile = tree.root() / "exit-code";
    const std::string program = std::string(KESTRUN_BINARY_DIR) + "/kestrun";
    Tmux tmux("cd " + Quoted(c.string()) + " && KESTRUN_DRIVES=" + Quoted("C=" + c.string()) +
              " LC_ALL=C LANG=C TERM=xterm-256color " + Quoted(program) + "; echo $? > " + Quoted(exitFile.string()) +
              "; sleep 60");
    ASSERT_TRUE(tmux.WaitForText("SELECT ACTIVITY")) << tmux.Pane();
    const std::string menu = tmux.Pane();
    EXPECT_NE(menu.find("l" + std::string(78, 'q') + "k"), std::string::npos) << menu;
    EXPECT_EQ(menu.find("\xE2\x95"), std::string::npos) << "no UTF-8 box characters";
    tmux.Type("a");
    ASSERT_TRUE(tmux.WaitForText("FILENAME TO PROCESS:")) << tmux.Pane();
    tmux.Type("c");
    ASSERT_TRUE(tmux.WaitForText("SOURCE DIRECTORY:?")) << tmux.Pane();
    tmux.Keys("Enter");
    tmux.Type("caf");
    tmux.Bytes("e9");
    tmux.Type(".txt");
    // Shown in the C locale as its plain letter.
    ASSERT_TRUE(tmux.WaitForText("cafe.txt")) << tmux.Pane();
    tmux.Keys("Enter");
    tmux.Type("c");
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitForText("ARCHIVE FILENAME:?")) << tmux.Pane();
    tmux.Type("NEW.LZH");
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor([&](const std::string& pane) {
        return pane.find("SELECT ACTIVITY") != std::string::npos && std::filesystem::exists(c / "NEW.LZH");
    })) << tmux.Pane();
    tmux.Type("q");
    ASSERT_TRUE(tmux.WaitFor([&](const std::string&) { return FileSays(exitFile, "0"); })) << tmux.Pane();
    const ToolRun list = RunTool("cd " + Quoted(tree.root().string()) + " && " + std::string(KESTRUN_BINARY_DIR) +
                                 "/kestrun-lha l " + Quoted((c / "NEW.LZH").string()));
    EXPECT_NE(list.output.find("caf\xC3\xA9.txt"), std::string::npos) << list.output;
}

}  // namespace
}  // namespace kestrun::testing
