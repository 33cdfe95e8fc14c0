#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "tests/support/kestrun_run.h"

namespace kestrun::testing {
namespace {

long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// One round of activities that each end in a different way: returning
// (notes, memory report, viewer), the abort key, an error trap's restart.
KeyScript OneRound() {
    return Keys("n ")                          // notes, any key
           + Keys("t ")                        // memory report, any key
           + Keys("gn")                        // viewer without a listing
           + Keys("+n")                        // locator, answer n
           + Keys("gyZ ")                      // 68: trap, the key ends its pause and is ignored by the menu
           + Keys("ac") + F10() + Keys("\r");  // form left with the abort key
}

TEST(LongRun, ThousandsOfActivitiesKeepStackAndMemoryFlat) {
    constexpr int Rounds = 700;  // six activities each
    DriveTree tree;
    tree.Map('C', "c");
    RunOptions options;
    options.keepScreens = false;
    for (int i = 0; i < Rounds; ++i) options.keys = options.keys + OneRound();
    options.keys = options.keys + Keys("q");

    const char* lowestStack = nullptr;
    const char* highestStack = nullptr;
    long residentAtStart = 0, residentAtEnd = 0;
    int menus = 0;
    options.onKeyWait = [&](int wait, const Screen& screen, DriveTree&) {
        const char here = 0;
        if (TextAt(screen, 3, 28, 17) != " SELECT ACTIVITY ") return;
        ++menus;
        if (lowestStack == nullptr || &here < lowestStack) lowestStack = &here;
        if (highestStack == nullptr || &here > highestStack) highestStack = &here;
        if (wait < 200) residentAtStart = ResidentKilobytes();
        residentAtEnd = ResidentKilobytes();
    };
    const RunResult run = RunKestrunScript(tree, options);

    RecordProperty("menus", menus);
    RecordProperty("stack_spread_bytes", static_cast<int>(highestStack - lowestStack));
    RecordProperty("resident_kB_start", static_cast<int>(residentAtStart));
    RecordProperty("resident_kB_end", static_cast<int>(residentAtEnd));
    ASSERT_TRUE(run.ended);
    EXPECT_GE(menus, Rounds * 6);
    // Every menu waits at the same depth of the stack, give or take the
    // frame of Restart after a trap...
    EXPECT_LT(highestStack - lowestStack, 4096);
    // ...and memory does not grow with the number of activities (under the
    // address sanitizer freed memory waits in quarantine, so RSS says nothing).
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(residentAtEnd - residentAtStart, 2048) << residentAtStart << " kB at the start";
#endif
}

}  // namespace
}  // namespace kestrun::testing
