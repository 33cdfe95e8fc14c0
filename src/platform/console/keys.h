#pragma once
#include <cstdint>
#include <string>

namespace kestrun {

// One key press as the keyboard delivers it.
enum class KeyName : std::uint8_t {
    Character,  // `ch` holds the code page 437 character
    Enter,
    Escape,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

struct Key {
    KeyName name = KeyName::Character;
    unsigned char ch = 0;

    static Key Char(unsigned char c) { return Key{KeyName::Character, c}; }
    static Key Named(KeyName n) { return Key{n, 0}; }
    bool operator==(const Key&) const = default;
};

// The text that "read one key" returns for a key: its character (13 for
// Enter, 27 Escape, 8 Backspace, 9 Tab); keys without a character give two
// characters, a zero and the key's BIOS scan code, as the PC keyboard does.
std::string KeyText(const Key& key);

}  // namespace kestrun
