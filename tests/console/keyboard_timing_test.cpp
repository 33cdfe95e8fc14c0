// Key reads, F10, pauses, tones and the bell, on the scripted host's clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/console.h"
#include "tests/support/platform/scripted_host.h"

namespace kestrun {
namespace {

// Each test gets a fresh host with its clock at 0 and a console on it that counts F10 presses.
// host has to be declared before console, which is built from it and destroyed first.
class Keyboard : public ::testing::Test {
protected:
    Keyboard() {
        console.GraphicsScreen();
        console.SetF10Hook([this] { ++f10Presses; });
    }

    ScriptedHost host;
    Console console{host};
    int f10Presses = 0;
};

// Keys without a character give two bytes. Their strings need the explicit length 2, because a
// plain literal would end at the leading zero and compare as empty.
TEST(KeyText, KeysGiveTheirCharacterOrAZeroAndTheScanCode) {
    const std::vector<std::pair<Key, std::string>> cases = {
        {Key::Char('a'), "a"},
        {Key::Char(0xE1), "\xE1"},
        {Key::Named(KeyName::Enter), "\r"},
        {Key::Named(KeyName::Escape), "\x1b"},
        {Key::Named(KeyName::Backspace), "\b"},
        {Key::Named(KeyName::Tab), "\t"},
        {Key::Named(KeyName::Up), std::string("\0\x48", 2)},
        {Key::Named(KeyName::Down), std::string("\0\x50", 2)},
        {Key::Named(KeyName::Left), std::string("\0\x4B", 2)},
        {Key::Named(KeyName::Right), std::string("\0\x4D", 2)},
        {Key::Named(KeyName::Home), std::string("\0\x47", 2)},
        {Key::Named(KeyName::End), std::string("\0\x4F", 2)},
        {Key::Named(KeyName::Insert), std::string("\0\x52", 2)},
        {Key::Named(KeyName::Delete), std::string("\0\x53", 2)},
        {Key::Named(KeyName::F1), std::string("\0\x3B", 2)},
        {Key::Named(KeyName::F9), std::string("\0\x43", 2)},
        {Key::Named(KeyName::F11), std::string("\0\x85", 2)},
        {Key::Named(KeyName::F12), std::string("\0\x86", 2)},
    };
    for (const auto& [key, text] : cases) EXPECT_EQ(KeyText(key), text) << static_cast<int>(key.name);
}

TEST(ScriptedHostKeys, TextTurnsIntoKeysWithControlCharactersAsNamedKeys) {
    ScriptedHost host;
    host.AddKeys("a\r\x1b\b\t\xDB");
    const std::vector<Key> expected = {Key::Char('a'),
                                       Key::Named(KeyName::Enter),
                                       Key::Named(KeyName::Escape),
                                       Key::Named(KeyName::Backspace),
                                       Key::Named(KeyName::Tab),
                                       Key::Char(0xDB)};
    EXPECT_EQ(host.keysLeft(), expected.size());
    // -1 waits without a limit. Once the keys are gone, a limited wait moves the clock on by its
    // ticks and returns nothing, while an unlimited one could never end and so throws.
    for (const Key& key : expected) EXPECT_EQ(host.WaitKey(-1), key);
    EXPECT_EQ(host.WaitKey(5), std::nullopt);  // a limited wait runs out
    EXPECT_EQ(host.Now(), 5u);
    EXPECT_THROW(host.WaitKey(-1), EndTheProgram);
}

TEST_F(Keyboard, ReadOneKeyDoesNotEcho) {
    host.AddKeys("q");
    console.PlaceCursor(5, 5);
    EXPECT_EQ(console.ReadKey(), "q");
    // A row still full of blanks and an unmoved cursor show that the key was not echoed.
    EXPECT_EQ(console.screen().rowText(5), std::string(80, ' '));
    EXPECT_EQ(console.screen().cursorColumn(), 5);
}

TEST_F(Keyboard, F10NeverReachesARead) {
    // The first read passes one F10 to reach "x", the line input passes two to reach "ab", and the
    // pause meets the fourth, which leaves "z" for the last read.
    host.AddF10().AddKeys("x").AddF10().AddF10().AddKeys("ab\r").AddF10().AddKeys("z");
    EXPECT_EQ(console.ReadKey(), "x");  // the read waited on past F10
    EXPECT_EQ(f10Presses, 1);
    EXPECT_EQ(console.WholeLineInput(), "ab");  // and the line input for Enter
    EXPECT_EQ(f10Presses, 3);
    console.Pause(1);  // F10 ends a pause early but stays out of the buffer
    EXPECT_EQ(f10Presses, 4);
    EXPECT_EQ(host.Now(), 0u);
    EXPECT_EQ(console.ReadKey(), "z");
}

TEST_F(Keyboard, F10WithoutAHookIsDropped) {
    // A host and console of its own, since the fixture's console already has a hook.
    ScriptedHost h;
    h.AddF10().AddKeys("y");
    Console plain(h);
    EXPECT_EQ(plain.ReadKey(), "y");
}

TEST_F(Keyboard, PauseRunsItsTicks) {
    // The ticks fit 18.2 a second, rounded to the nearest: 2 s is 36.4 and gives 36, 3 s is 54.6
    // and gives 55. Zero and negative times do not wait.
    const std::vector<std::pair<int, int>> cases = {{1, 18}, {2, 36}, {3, 55}, {5, 91}, {10, 182}, {0, 0}, {-1, 0}};
    for (const auto& [seconds, ticks] : cases) {
        // The clock runs on from case to case, so only the difference counts.
        const std::uint64_t before = host.Now();
        console.Pause(seconds);
        EXPECT_EQ(host.Now() - before, static_cast<std::uint64_t>(ticks)) << seconds << " s";
    }
}

TEST_F(Keyboard, AKeyEndsAPauseEarlyAndStaysForTheNextRead) {
    // Each delay counts from the key before it: "q" comes at tick 10 and "r" at tick 50. The last
    // pause starts at 10 and lasts 36 ticks, to 46, and the read then waits the 4 that remain.
    host.AddDelay(10).AddKeys("q").AddDelay(40).AddKeys("r");
    console.Pause(2);
    EXPECT_EQ(host.Now(), 10u);
    console.Pause(1);  // "q" waits in the buffer: no time passes
    EXPECT_EQ(host.Now(), 10u);
    EXPECT_EQ(console.ReadKey(), "q");
    console.Pause(2);  // "r" comes 40 ticks after "q": the pause runs out
    EXPECT_EQ(host.Now(), 46u);
    EXPECT_EQ(console.ReadKey(), "r");
    EXPECT_EQ(host.Now(), 50u);
}

// A pause leaves the key that ended it in the buffer, so each read takes one key and the next
// pause ends on the one after it.
TEST_F(Keyboard, KeysTypedAheadEndEveryPauseAtOnce) {
    host.AddKeys("ab");
    console.Pause(2);
    EXPECT_EQ(console.ReadKey(), "a");
    console.Pause(2);
    EXPECT_EQ(console.ReadKey(), "b");
    EXPECT_EQ(host.Now(), 0u);
}

TEST_F(Keyboard, ToneGoesOnWhileTheProgramDoesAndTheBellWaitsForIt) {
    // The tone runs from tick 0 to 36 and the key arrives at 5. The first bell waits until 36; by
    // then the tone is over, so the second sounds at the same tick.
    host.AddDelay(5).AddKeys("k");
    console.Tone(50, 36);
    EXPECT_EQ(host.Now(), 0u);  // the program goes on at once
    EXPECT_EQ(console.ReadKey(), "k");
    console.Bell();
    console.Bell();
    ASSERT_EQ(host.tones().size(), 1u);
    EXPECT_EQ(host.tones()[0], (ScriptedHost::ToneRecord{50, 36, 0}));
    EXPECT_EQ(host.bells(), (std::vector<std::uint64_t>{36, 36}));

    // This tone starts at 36 and ends at 54, within a pause that runs to 72, so the bell has
    // nothing left to wait for. Had the pause begun only after the tone, the bell would come at
    // 90.
    console.Tone(200, 18);
    console.Pause(2);  // the tone plays through the pause
    console.Bell();
    EXPECT_EQ(host.bells().back(), 36u + 36u);
    EXPECT_EQ(host.tones().back(), (ScriptedHost::ToneRecord{200, 18, 36}));
}

TEST_F(Keyboard, TheEndOfTheScriptEndsTheProgramAtTheNextRead) {
    host.AddKeys("a");
    EXPECT_EQ(console.ReadKey(), "a");
    // Taking the last key does not yet count as running out; that takes a read that finds nothing.
    EXPECT_FALSE(host.scriptRanOut());
    console.Pause(1);  // a pause with no keys left runs out
    EXPECT_EQ(host.Now(), 18u);
    EXPECT_THROW(console.ReadKey(), EndTheProgram);
    EXPECT_TRUE(host.scriptRanOut());
}

TEST_F(Keyboard, TheHostKeepsTheScreenOfEveryKeyWait) {
    // "1" is there at tick 0, and "2" and "3" arrive together at 100. The first pause runs out at
    // 18, the second read waits until 100, and nothing after it takes time.
    host.KeepScreens().AddKeys("1").AddDelay(100).AddKeys("23");
    int observed = 0;
    console.SetKeyWaitObserver([&](const Screen&) { ++observed; });
    console.Print("first", true);
    console.ReadKey();
    console.Print("second", true);
    console.Pause(1);
    console.Print("third", true);
    console.ReadKey();
    console.Print("fourth", true);
    console.Pause(1);  // "3" ends it, pressed along with "2"
    console.Print("fifth", true);
    console.ReadKey();  // takes "3" from the buffer: still a key wait
    ASSERT_EQ(host.screens().size(), 5u);
    // Three reads and two pauses: a pause counts as a key wait too, and so does a read served from
    // the buffer.
    EXPECT_EQ(host.keyWaits(), 5);
    EXPECT_EQ(observed, 5);
    // Row 2 is still blank in the first screen although "second" was printed later, so the host
    // must keep copies and not references to the live screen.
    EXPECT_EQ(host.screens()[0].rowText(2).substr(0, 6), "      ");
    EXPECT_EQ(host.screens()[1].rowText(2).substr(0, 6), "second");
    EXPECT_EQ(host.screens()[2].rowText(3).substr(0, 5), "third");
    EXPECT_EQ(host.screens()[3].rowText(4).substr(0, 6), "fourth");
    EXPECT_EQ(host.screens()[4].rowText(5).substr(0, 5), "fifth");
    EXPECT_EQ(host.Now(), 100u);
    // The presented screen, in contrast, is the console's own object, compared by address.
    EXPECT_EQ(host.presented(), &console.screen());
}

}  // namespace
}  // namespace kestrun
