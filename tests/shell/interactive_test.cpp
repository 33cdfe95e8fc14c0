/*
 * Runs the interpreter by giving an empty command line, with the typed keys queued beforehand, and
 * reads the session back from the screen. The keys end with "exit", which brings Run back to the
 * test.
 */
#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace kestrun::testing {
namespace {

TEST_F(ShellTest, TheInterpreterRunsTypedLinesUntilExit) {
    const std::filesystem::path log = root_ / "commands.log";
    ScopedVariable variable("KESTRUN_COMMAND_LOG", log.string());
    Write("c/work/REPORT.TXT", "x");
    host_.AddKeys("cd work\rdir\rexit\r");
    const std::string screen = Run("");
    EXPECT_NE(screen.find("C:\\>cd work"), std::string::npos) << screen;
    EXPECT_NE(screen.find("C:\\work>dir"), std::string::npos) << screen;
    EXPECT_NE(screen.find("REPORT   TXT"), std::string::npos) << screen;
    EXPECT_NE(screen.find("C:\\work>exit"), std::string::npos) << screen;
    EXPECT_EQ(dos_.CurrentDirectory(), "C:\\work");  // the change outlasts the interpreter
    // The leading empty line is the empty command that started the interpreter.
    EXPECT_EQ(Read(log), "\ncd work\ndir\nexit\n");
}

TEST_F(ShellTest, EchoOffHidesThePrompt) {
    host_.AddKeys("echo off\rver\rexit\r");
    const std::string screen = Run("");
    EXPECT_NE(screen.find("C:\\>echo off"), std::string::npos);
    // ECHO OFF takes effect from the next line on, so its own prompt is still shown.
    EXPECT_EQ(screen.find("C:\\>ver"), std::string::npos) << screen;
    EXPECT_NE(screen.find("KESTRUN DOS Version 6.22"), std::string::npos);
}

}  // namespace
}  // namespace kestrun::testing
