#include "platform/console/keys.h"

namespace kestrun {
namespace {

// BIOS scan codes of the keys that have no character.
unsigned char ScanCode(KeyName name) {
    switch (name) {
    case KeyName::Up: return 0x48;
    case KeyName::Down: return 0x50;
    case KeyName::Left: return 0x4B;
    case KeyName::Right: return 0x4D;
    case KeyName::Home: return 0x47;
    case KeyName::End: return 0x4F;
    case KeyName::Insert: return 0x52;
    case KeyName::Delete: return 0x53;
    case KeyName::F11: return 0x85;
    case KeyName::F12: return 0x86;
    default:  // F1 to F10 lie in a row from 3Bh
        return static_cast<unsigned char>(0x3B + (static_cast<int>(name) - static_cast<int>(KeyName::F1)));
    }
}

}  // namespace

std::string KeyText(const Key& key) {
    switch (key.name) {
    case KeyName::Character: return std::string(1, static_cast<char>(key.ch));
    case KeyName::Enter: return "\r";
    case KeyName::Escape: return "\x1b";
    case KeyName::Backspace: return "\b";
    case KeyName::Tab: return "\t";
    default: return std::string{'\0', static_cast<char>(ScanCode(key.name))};
    }
}

}  // namespace kestrun
