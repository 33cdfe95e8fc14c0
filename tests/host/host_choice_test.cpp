/*
 * Checks how ChooseHost picks terminal or window from the arguments and the value of KESTRUN_HOST,
 * and when it reports an error.
 */
#include "platform/host/host_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrun {
namespace {

TEST(HostChoice, TerminalUnlessTheWindowIsAskedFor) {
    struct Case {
        std::vector<std::string_view> arguments;
        const char* variable;
        HostKind kind;
        bool error;
    };
    // The flag wins over the variable, and a null and an empty variable count alike. A near miss
    // such as "--windows" is passed over silently, but an unknown or differently capitalised
    // variable value gives an error along with the Terminal kind.
    for (const Case& c :
         {Case{{}, nullptr, HostKind::Terminal, false}, Case{{}, "", HostKind::Terminal, false},
          Case{{}, "terminal", HostKind::Terminal, false}, Case{{}, "window", HostKind::Window, false},
          Case{{"--window"}, nullptr, HostKind::Window, false}, Case{{"--window"}, "terminal", HostKind::Window, false},
          Case{{"--windows"}, nullptr, HostKind::Terminal, false}, Case{{}, "Window", HostKind::Terminal, true},
          Case{{}, "sdl", HostKind::Terminal, true}}) {
        const HostChoice choice = ChooseHost(c.arguments, c.variable);
        const std::string what =
            std::string(c.arguments.empty() ? "-" : c.arguments[0]) + " " + (c.variable ? c.variable : "unset");
        EXPECT_EQ(choice.kind, c.kind) << what;
        EXPECT_EQ(!choice.error.empty(), c.error) << what;
    }
    EXPECT_EQ(ChooseHost({}, "sdl").error, "KESTRUN_HOST must be \"terminal\" or \"window\", not \"sdl\"");
}

}  // namespace
}  // namespace kestrun
