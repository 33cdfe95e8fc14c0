#include <gtest/gtest.h>

#include "tests/support/kestrun_run.h"

namespace kestrun::testing {
namespace {

bool IsNotes(const Screen& screen) { return TextAt(screen, 23, 30, 23) == "HIT ANY KEY TO CONTINUE"; }
bool IsSourceForm(const Screen& screen) {
    return TextAt(screen, 23, 5, 43) == "To return to main menu before input hit (x)";
}

// What each key wait showed, runs of the same screen folded with their lengths.
std::vector<std::pair<std::string, int>> ScreensSeen(const RunResult& run) {
    std::vector<std::pair<std::string, int>> seen;
    for (const Screen& screen : run.screens) {
        const std::string name = IsMainMenu(screen)     ? "menu"
                                 : IsNotes(screen)      ? "notes"
                                 : IsSourceForm(screen) ? "form"
                                                        : "other";
        if (seen.empty() || seen.back().first != name)
            seen.push_back({name, 1});
        else
            ++seen.back().second;
    }
    return seen;
}

std::vector<std::string> Names(const std::vector<std::pair<std::string, int>>& seen) {
    std::vector<std::string> names;
    for (const auto& [name, count] : seen) names.push_back(name);
    return names;
}

RunResult RunFromC(KeyScript keys) {
    DriveTree tree;
    tree.Map('C', "c");
    tree.WriteFile("c/notes.txt", "x");
    RunOptions options;
    options.keys = std::move(keys);
    return RunKestrunScript(tree, options);
}

TEST(AbortKey, FTenAtALineFieldTakesEffectWithEnterAndTheValueIsNotUsed) {
    // Source drive c, then F10 amid the directory line, finished with Enter.
    const RunResult run = RunFromC(Keys("ac") + Keys("wo") + F10() + Keys("rk\r") + Keys("q"));
    ASSERT_TRUE(run.ended);
    ASSERT_GE(run.screens.size(), 3u);
    // The directory line was still read to its end; F10 never reached it.
    const Screen& beforeEnter = run.screens[run.screens.size() - 2];
    EXPECT_TRUE(IsSourceForm(beforeEnter)) << AllText(beforeEnter);
    EXPECT_EQ(TextAt(beforeEnter, 6, 22, 6), "? work");
    // Then the main menu, with nothing more of the form done.
    EXPECT_TRUE(IsMainMenu(run.screens.back()));
    EXPECT_TRUE(run.commands.empty());
}

TEST(AbortKey, ArmedAtTheMenuTheNextKeyIsTakenByTheAbortAndNotUsed) {
    const RunResult run = RunFromC(F10() + Keys("n") + Keys("q"));
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(Names(ScreensSeen(run)), std::vector<std::string>{"menu"});
}

TEST(AbortKey, PressWhileSuspendedIsRememberedUntilTheNextForm) {
    const RunResult run = RunFromC(Keys("ac") + F10() + Keys("\r")  // abort taken: suspended
                                   + Keys("n") + F10() + Keys(" ")  // notes run on; the press is remembered
                                   + Keys("a")                      // the form takes it as soon as it arms
                                   + Keys("a") + Keys("x")          // armed again: the form runs
                                   + Keys("q"));
    ASSERT_TRUE(run.ended);
    const auto seen = ScreensSeen(run);
    ASSERT_EQ(Names(seen), (std::vector<std::string>{"menu", "form", "menu", "notes", "menu", "form", "menu"}));
    EXPECT_EQ(seen[4].second, 2);  // the first a came back to the menu at once
}

TEST(AbortKey, PressInTheViewerMakesTheNextFormReturnAtOnce) {
    const RunResult run = RunFromC(Keys("ac") + F10() + Keys("\r")  // suspended
                                   + Keys("g") + F10() + Keys("n")  // the viewer ends as usual
                                   + Keys("a") + Keys("q"));
    ASSERT_TRUE(run.ended);
    const auto seen = ScreensSeen(run);
    ASSERT_EQ(Names(seen), (std::vector<std::string>{"menu", "form", "menu", "other", "menu"}));
    EXPECT_EQ(seen.back().second, 2);  // a came back to the menu at once
}

TEST(AbortKey, PressAtTheInterpretersPromptWaitsForTheCommandToEnd) {
    const RunResult run = RunFromC(Keys("*") + F10() + Keys("exit\r") + Keys("n") + Keys(" ") + Keys("q"));
    ASSERT_TRUE(run.ended);
    // Back at the menu the abort was taken, so n was dispatched from the menu painted after it.
    int notes = 0;
    for (const Screen& screen : run.screens) notes += IsNotes(screen);
    EXPECT_EQ(notes, 1);
}

}  // namespace
}  // namespace kestrun::testing
