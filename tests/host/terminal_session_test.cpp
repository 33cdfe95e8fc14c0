/*
 * Opens a terminal session in a child process on a pseudo-terminal and judges it from outside, by
 * what it wrote, how it ended and which modes it left. The table of ways out runs one child for
 * each kind of ending and expects the same restored terminal after all of them. The remaining
 * tests look at the order of an error report, at the modes while the session is open, and at a
 * refused start.
 */
#include "platform/host/terminal_session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <stdexcept>

#include "pty_child.h"

namespace kestrun {
namespace {

using testing_pty::PtyChild;
using testing_pty::SameModes;

constexpr std::string_view Entered = "\x1b[?1049h\x1b[?25l\x1b[?2004h";
// The clearing comes before the switch back from the alternate screen, so it does not wipe the
// user's own text.
constexpr std::string_view Left = "\x1b[?2004l\x1b[0m\x1b[H\x1b[2J\x1b[?25h\x1b[?1049l";

struct WayOut {
    const char* what;
    void (*end)();
    int exitCode;  // -1: killed by `signal`
    int signal;
};

class EveryWayOut : public testing::TestWithParam<WayOut> {};

// The session is open, the terminal raw; then the program ends in one of many ways.
TEST_P(EveryWayOut, GivesTheTerminalBackAsItWas) {
    const WayOut& way = GetParam();
    PtyChild child([&] {
        auto* session = new TerminalSession;  // never destroyed on the ways that do not return
        session->Write("painted");
        way.end();
        delete session;
    });
    const int status = child.Finish();
    // A signal must remain the cause of death. A handler that restored the terminal and then
    // called exit would fail here, because the parent process could no longer see the signal.
    if (way.exitCode >= 0) {
        ASSERT_TRUE(WIFEXITED(status)) << way.what;
        EXPECT_EQ(WEXITSTATUS(status), way.exitCode) << way.what;
    } else {
        ASSERT_TRUE(WIFSIGNALED(status)) << way.what;
        EXPECT_EQ(WTERMSIG(status), way.signal) << way.what;
    }
    const std::string& out = child.output();
    const auto entered = out.find(Entered), painted = out.find("painted"), left = out.find(Left);
    ASSERT_NE(entered, std::string::npos) << way.what;
    EXPECT_LT(entered, painted) << way.what;
    // npos is the largest size, so the order check below would pass with no restoring text at all;
    // this line rules that out.
    EXPECT_NE(left, std::string::npos) << way.what << ": " << out;
    EXPECT_LT(painted, left) << way.what;
    EXPECT_EQ(out.find(Left, left + 1), std::string::npos) << way.what << ": restored twice";
    EXPECT_TRUE(SameModes(child.now(), child.before())) << way.what;
}

void Return() {}
void Exit() { std::exit(3); }
void Throw() { throw std::runtime_error("uncaught"); }
void Abort() { std::abort(); }
void Interrupt() { std::raise(SIGINT); }
void Terminate() { std::raise(SIGTERM); }
void HangUp() { std::raise(SIGHUP); }
// volatile keeps the compiler from dropping the store.
void Crash() { *static_cast<volatile int*>(nullptr) = 1; }
volatile bool goDeeper = true;  // the compiler cannot know it stays true
// The addition after the inner call keeps this from becoming a tail call, which would loop without
// using up the stack.
int Deeper(int n) {
    volatile char pad[1024];
    pad[0] = static_cast<char>(n);
    return goDeeper ? Deeper(n + 1) + pad[0] : pad[0];
}
// With the ordinary stack used up, a handler for this SIGSEGV can run only on an alternate signal
// stack.
void OverflowTheStack() { Deeper(0); }

INSTANTIATE_TEST_SUITE_P(Ways, EveryWayOut,
                         testing::Values(WayOut{"normal end", Return, 0, 0}, WayOut{"exit()", Exit, 3, 0},
                                         WayOut{"uncaught exception", Throw, -1, SIGABRT},
                                         WayOut{"abort()", Abort, -1, SIGABRT}, WayOut{"SIGINT", Interrupt, -1, SIGINT},
                                         WayOut{"SIGTERM", Terminate, -1, SIGTERM},
                                         WayOut{"SIGHUP", HangUp, -1, SIGHUP},
                                         WayOut{"null pointer", Crash, -1, SIGSEGV},
                                         WayOut{"stack overflow", OverflowTheStack, -1, SIGSEGV}));

TEST(TerminalSession, TheUncaughtExceptionIsReportedOnTheRestoredTerminal) {
    PtyChild child([] {
        // Static, so stack unwinding cannot destroy it: the restoring has to come from the way the
        // program terminates.
        static TerminalSession session;
        throw std::runtime_error("the reason");
    });
    child.Finish();
    const std::string& out = child.output();
    EXPECT_LT(out.find(Left), out.find("the reason")) << out;
}

TEST(TerminalSession, RawWhileOpenWithCtrlCAKeyLikeAnyOther) {
    PtyChild child([] {
        TerminalSession session;
        session.Write("ready");
        char c = 0;
        (void)!read(0, &c, 1);
        session.Write("got " + std::to_string(c));
    });
    // Once the text is seen the session is open and the child waits in read, so the modes can be
    // sampled.
    ASSERT_TRUE(child.WaitFor("ready"));
    const termios raw = child.now();
    // Without ISIG, Ctrl-C arrives as byte 3 and raises no SIGINT; without ICRNL, Enter stays a
    // carriage return.
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(raw.c_iflag & (IXON | ICRNL));
    child.Type("\x03");
    ASSERT_TRUE(child.WaitFor("got 3"));
    const int status = child.Finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(SameModes(child.now(), child.before()));
}

TEST(TerminalSession, RefusesWhatIsNoTerminal) {
    PtyChild child([] {
        setenv("TERM", "dumb", 1);
        try {
            TerminalSession session;
        } catch (const std::runtime_error& e) {
            (void)!write(1, e.what(), std::strlen(e.what()));
            // _exit runs no exit handlers, so the failed constructor itself must leave the modes
            // unchanged.
            _exit(7);
        }
    });
    const int status = child.Finish();
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_NE(child.output().find("TERM is dumb"), std::string::npos);
    EXPECT_TRUE(SameModes(child.now(), child.before()));
}

}  // namespace
}  // namespace kestrun
