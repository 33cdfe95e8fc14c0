/*
 * Turns SDL key presses and typed text into the program's keys along two separate paths.
 * KeyOfPress handles keys that bring no text and returns nothing for printable ones, which are
 * left to KeysOfText, so that a typed letter is not entered twice.
 */
#include "platform/host/window/sdl_keys.h"

#include "common/cp437.h"

namespace kestrun {
namespace {

std::optional<KeyName> NamedKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyName::Enter;
    case SDLK_ESCAPE: return KeyName::Escape;
    case SDLK_BACKSPACE: return KeyName::Backspace;
    case SDLK_TAB: return KeyName::Tab;
    case SDLK_UP: return KeyName::Up;
    case SDLK_DOWN: return KeyName::Down;
    case SDLK_LEFT: return KeyName::Left;
    case SDLK_RIGHT: return KeyName::Right;
    case SDLK_HOME: return KeyName::Home;
    case SDLK_END: return KeyName::End;
    case SDLK_INSERT: return KeyName::Insert;
    case SDLK_DELETE: return KeyName::Delete;
    default: break;
    }
    // Needs F1 to F12 to be consecutive in KeyName as they are in SDL: F3 lies 2 after F1 in both.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyName>(static_cast<int>(KeyName::F1) + static_cast<int>(key - SDLK_F1));
    return std::nullopt;
}

// The keypad's keys while Num Lock is off, as on the PC.
std::optional<KeyName> KeypadKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_KP_7: return KeyName::Home;
    case SDLK_KP_8: return KeyName::Up;
    case SDLK_KP_4: return KeyName::Left;
    case SDLK_KP_6: return KeyName::Right;
    case SDLK_KP_2: return KeyName::Down;
    case SDLK_KP_1: return KeyName::End;
    case SDLK_KP_0: return KeyName::Insert;
    case SDLK_KP_PERIOD: return KeyName::Delete;
    default: return std::nullopt;
    }
}

std::optional<unsigned char> ControlCharacter(SDL_Keycode key) {
    // SDL's letter codes are the lower case ASCII ones, so C gives 'c' - 'a' + 1 = 3.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<unsigned char>(key - SDLK_a + 1);
    if (key == SDLK_BACKSLASH) return static_cast<unsigned char>(28);
    return std::nullopt;
}

// The length of the UTF-8 sequence a byte starts, 0 for a byte that starts none.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms, and bytes above 0xF4 would lie beyond the
    // Unicode range.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

std::optional<Key> KeyOfPress(SDL_Keycode key, Uint16 modifiers) {
    if (const auto name = NamedKey(key)) return Key::Named(*name);
    // With Num Lock on, the keypad's digits find no key here and are left to come as text.
    if ((modifiers & KMOD_NUM) == 0)
        if (const auto name = KeypadKey(key)) return Key::Named(*name);
    // Ctrl together with Alt is left out, since AltGr can be reported as that pair and is used to
    // type characters.
    const bool control = (modifiers & KMOD_CTRL) != 0 && (modifiers & KMOD_ALT) == 0;
    if (control)
        if (const auto ch = ControlCharacter(key)) return Key::Char(*ch);
    return std::nullopt;
}

std::vector<Key> KeysOfText(std::string_view utf8) {
    std::vector<Key> keys;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = SequenceLength(lead);
        // An invalid or cut-off sequence ends the reading: the keys before it are kept, and
        // whatever follows is dropped.
        if (length == 0 || i + length > utf8.size()) break;
        // The mask keeps the lead byte's value bits. For 0xC3 0xA9 it is 0x1F, leaving 3; the next
        // byte adds 0x29, and 3 * 64 + 41 gives 0xE9.
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        bool sound = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            sound = sound && (next & 0xC0) == 0x80;
            value = (value << 6) | (next & 0x3F);
        }
        if (!sound) break;
        i += static_cast<std::size_t>(length);
        // A character without a code page equivalent is skipped, and the reading goes on after it.
        if (const auto ch = UnicodeToCp437(value)) keys.push_back(Key::Char(*ch));
    }
    return keys;
}

}  // namespace kestrun
