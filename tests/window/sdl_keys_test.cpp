/*
 * Checks the two ways in which SDL input becomes keys for the program. KeyOfPress handles presses
 * and gives named keys and Ctrl combinations; KeysOfText handles typed text in UTF-8 and gives
 * characters. The two must not overlap: a plain letter yields nothing as a press because it comes
 * as text, and a control character yields nothing as text because it comes as a press.
 */
#include "platform/host/window/sdl_keys.h"

#include <gtest/gtest.h>

#include "platform/console/keys.h"

namespace kestrun {
namespace {

// The BIOS codes of the keys as the program reads them, whatever the modifiers.
TEST(SdlKeys, PressesGiveTheKeysOfTheTerminalHost) {
    struct Case {
        SDL_Keycode key;
        Uint16 modifiers;
        std::optional<Key> expected;
    };
    const auto named = [](KeyName n) { return std::optional<Key>(Key::Named(n)); };
    // Ctrl with a letter gives its place in the alphabet, so c is 3 and z is 26; Ctrl with the
    // backslash gives 28. Adding Alt cancels this. The keypad's 7 is Home without Num Lock, but
    // gives no key with it, since the digit then comes as text.
    for (const Case& c : {Case{SDLK_RETURN, 0, named(KeyName::Enter)},
                          Case{SDLK_KP_ENTER, 0, named(KeyName::Enter)},
                          Case{SDLK_ESCAPE, 0, named(KeyName::Escape)},
                          Case{SDLK_BACKSPACE, 0, named(KeyName::Backspace)},
                          Case{SDLK_TAB, KMOD_SHIFT, named(KeyName::Tab)},
                          Case{SDLK_UP, 0, named(KeyName::Up)},
                          Case{SDLK_RIGHT, 0, named(KeyName::Right)},
                          Case{SDLK_HOME, 0, named(KeyName::Home)},
                          Case{SDLK_END, 0, named(KeyName::End)},
                          Case{SDLK_INSERT, 0, named(KeyName::Insert)},
                          Case{SDLK_DELETE, 0, named(KeyName::Delete)},
                          Case{SDLK_F1, 0, named(KeyName::F1)},
                          Case{SDLK_F10, 0, named(KeyName::F10)},
                          Case{SDLK_F10, KMOD_LSHIFT, named(KeyName::F10)},
                          Case{SDLK_F12, 0, named(KeyName::F12)},
                          Case{SDLK_c, KMOD_LCTRL, Key::Char(3)},
                          Case{SDLK_z, KMOD_RCTRL, Key::Char(26)},
                          Case{SDLK_BACKSLASH, KMOD_LCTRL, Key::Char(28)},
                          Case{SDLK_a, 0, std::nullopt},
                          Case{SDLK_a, KMOD_LALT, std::nullopt},
                          Case{SDLK_c, KMOD_LCTRL | KMOD_LALT, std::nullopt},
                          Case{SDLK_PAGEUP, 0, std::nullopt},
                          Case{SDLK_F13, 0, std::nullopt},
                          Case{SDLK_KP_7, 0, named(KeyName::Home)},
                          Case{SDLK_KP_2, 0, named(KeyName::Down)},
                          Case{SDLK_KP_PERIOD, 0, named(KeyName::Delete)},
                          Case{SDLK_KP_7, KMOD_NUM, std::nullopt},
                          Case{SDLK_KP_5, 0, std::nullopt}}) {
        EXPECT_EQ(KeyOfPress(c.key, c.modifiers), c.expected) << SDL_GetKeyName(c.key) << " modifiers " << c.modifiers;
    }
    // The length 2 is needed because the text starts with a zero byte, at which a plain literal
    // would end. D is character 68.
    EXPECT_EQ(KeyText(*KeyOfPress(SDLK_F10, 0)), std::string("\0D", 2)) << "F10's scan code 68";
}

TEST(SdlKeys, TextGivesCodePage437Characters) {
    struct Case {
        const char* utf8;
        std::vector<Key> keys;
    };
    for (const Case& c : {Case{"a", {Key::Char('a')}}, Case{"Q ", {Key::Char('Q'), Key::Char(' ')}},
                          Case{"\xC3\xA9", {Key::Char(0x82)}},                       // é
                          Case{"\xE2\x96\x91x", {Key::Char(0xB0), Key::Char('x')}},  // ░
                          Case{"\xE2\x82\xAC", {}},                                  // € is not in the code page
                          Case{"\xF0\x9F\x98\x80", {}},                              // nor an emoji
                          Case{"\x07", {}},  // control characters come as presses
                          Case{"\xC3", {}},
                          Case{"\xC3"
                               "a",
                               {}}}) {
        // Broken UTF-8 is dropped whole: after a lone C3 byte even the valid "a" gives no key.
        // That literal is written in two pieces because "a" is a hex digit and would otherwise be
        // read as part of the escape.
        EXPECT_EQ(KeysOfText(c.utf8), c.keys) << c.utf8;
    }
}

}  // namespace
}  // namespace kestrun
