#include "platform/host/terminal_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pty_child.h"
#include "screen_drawing.h"

namespace kestrun {
namespace {

using namespace testing_screen;
using testing_pty::PtyChild;
using testing_pty::SameModes;

std::string Name(const Key& key) {
    switch (key.name) {
    case KeyName::Character: return std::string(1, static_cast<char>(key.ch));
    case KeyName::Escape: return "<Esc>";
    case KeyName::F10: return "<F10>";
    case KeyName::Up: return "<Up>";
    case KeyName::Enter: return "<Enter>";
    default: return "<other>";
    }
}

// A program in a terminal: it shows what it is doing on its screen.
void KeyEchoProgram() {
    TerminalHost host;
    auto screen = std::make_unique<Screen>();
    GraphicsScreen(*screen, 11, 1);
    const std::uint64_t before = host.Now();
    const bool timedOut = !host.WaitKey(2).has_value();
    const std::uint64_t waited = host.Now() - before;
    host.Tone(440, 18);
    const bool toneGoesOn = host.Now() - before - waited < 2;
    const std::uint64_t sleepFrom = host.Now();
    host.Sleep(3);
    const bool slept = host.Now() - sleepFrom >= 3;
    PrintAt(*screen, 1, 1, timedOut && waited >= 2 && toneGoesOn && slept ? "READY" : "WRONG", 15, 0);
    std::string keys = "KEYS:";
    for (;;) {
        host.Present(*screen);
        const Key key = *host.WaitKey(-1);
        if (key == Key::Char('q')) return;
        keys += Name(key);
        PrintAt(*screen, 2, 1, keys, 14, 0);
    }
}

TEST(TerminalHost, ReadsKeysTimesWaitsAndRepaintsOnResize) {
    PtyChild child(KeyEchoProgram);
    ASSERT_TRUE(child.WaitFor("READY")) << child.output();
    EXPECT_NE(child.output().find('\a'), std::string::npos);  // the tone's bell

    child.Type("\x1b[21~");
    ASSERT_TRUE(child.WaitFor("KEYS:<F10>"));
    child.Type("\x1b");  // alone: Escape once the escape timeout passes
    ASSERT_TRUE(child.WaitFor("<Esc>"));
    child.Type("a\x1b[A\xc3\xa9\r");
    ASSERT_TRUE(child.WaitFor("<Enter>"));
    EXPECT_NE(child.output().find("<Up>"), std::string::npos);
    EXPECT_NE(child.output().find("\xc3\xa9"), std::string::npos);

    child.Resize(20, 60);
    ASSERT_TRUE(child.WaitFor("has 60 columns and 20 lines"));
    child.Type("#");  // typed at the message: dropped
    child.Resize(31, 100);
    ASSERT_TRUE(child.WaitFor("\x1b[0m\x1b[2J\x1b[4;11H"));  // painted afresh in the middle
    // Stopped, it hands the terminal back; here nothing can stop it (no
    // job control), so it takes the terminal again at once and repaints.
    const std::size_t before = child.output().size();
    child.Signal(SIGTSTP);
    ASSERT_TRUE(child.WaitFor("\x1b[?1049l\x1b[?1049h", before));
    ASSERT_TRUE(child.WaitFor("READY", before));
    child.Type("+");
    ASSERT_TRUE(child.WaitFor("+", before));
    EXPECT_EQ(child.output().find('#'), std::string::npos);
    child.Type("q");
    const int status = child.Finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(SameModes(child.now(), child.before()));
}

}  // namespace
}  // namespace kestrun
