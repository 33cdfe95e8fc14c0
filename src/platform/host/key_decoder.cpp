/*
 * Decodes terminal bytes into a queue of keys. Feed adds bytes to pending_, and Decode cuts items
 * off its front, choosing a decoder by the first bytes; an item of length 0 stops the loop and
 * leaves the rest for later. When the owner's wait runs out, Expire decodes again with final set,
 * which turns a wait for more bytes into a result. inPaste_ lasts across calls: CsiKey sets it at
 * a paste's start marker, and until the end marker or a timeout the bytes go to DecodePasted.
 */
#include "platform/host/key_decoder.h"

#include "common/cp437.h"

namespace kestrun {
namespace {

constexpr char Esc = '\x1b';
// Longer "sequences" are garbage, not an unfinished key.
constexpr std::size_t MaxSequence = 32;
constexpr std::string_view PasteEnd = "\x1b[201~";

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of a UTF-8 sequence by its first byte; 0 for a byte that starts none.
std::size_t Utf8Length(unsigned char b) {
    if (b < 0x80) return 1;
    // C0h and C1h could only begin overlong forms, so two-byte leads start at C2h.
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

char32_t Utf8Value(std::string_view s, std::size_t length) {
    static constexpr unsigned char LeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t value = static_cast<unsigned char>(s[0]) & LeadMask[length];
    for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return value;
}

bool IsSoundUtf8(char32_t value, std::size_t length) {
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Catches what the lead byte alone does not show: E0h 80h 80h has the right shape but the
    // value 0, below 0x800.
    return value >= Smallest[length] && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
}

std::optional<KeyName> TildeKey(int number) {
    switch (number) {
    case 1:
    case 7: return KeyName::Home;
    case 2: return KeyName::Insert;
    case 3: return KeyName::Delete;
    case 4:
    case 8: return KeyName::End;
    case 11: return KeyName::F1;
    case 12: return KeyName::F2;
    case 13: return KeyName::F3;
    case 14: return KeyName::F4;
    case 15: return KeyName::F5;
    case 17: return KeyName::F6;
    case 18: return KeyName::F7;
    case 19: return KeyName::F8;
    case 20: return KeyName::F9;
    case 21: return KeyName::F10;
    case 23: return KeyName::F11;
    case 24: return KeyName::F12;
    default: return std::nullopt;
    }
}

// The key a final letter names in both CSI and SS3 form; modifiers are ignored.
std::optional<KeyName> LetterKey(char final) {
    switch (final) {
    case 'A': return KeyName::Up;
    case 'B': return KeyName::Down;
    case 'C': return KeyName::Right;
    case 'D': return KeyName::Left;
    case 'H': return KeyName::Home;
    case 'F': return KeyName::End;
    case 'P': return KeyName::F1;
    case 'Q': return KeyName::F2;
    case 'R': return KeyName::F3;
    case 'S': return KeyName::F4;
    default: return std::nullopt;
    }
}

// Stops at the first character that is no digit, so 15;5 gives 15 and the modifier is dropped.
// With no leading digit the result is -1, which TildeKey maps to no key.
int FirstNumber(std::string_view parameters) {
    int number = -1;
    for (char c : parameters) {
        if (c < '0' || c > '9') break;
        number = (number < 0 ? 0 : number) * 10 + (c - '0');
        // Tested after each digit, so the next multiplication by ten still fits an int.
        if (number > 100000) return -1;
    }
    return number;
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
    pending_.append(bytes);
    Decode(false);
}

void KeyDecoder::Expire() {
    if (pending_.empty()) {
        // Nothing is held, but a paste may still be open: its end marker is given up, and bytes
        // act as keys again.
        inPaste_ = false;
        return;
    }
    // An open paste stays open here. ExpiryMs then gives the paste timeout, and an Expire with
    // nothing held closes it.
    Decode(true);
}

int KeyDecoder::ExpiryMs() const {
    if (!pending_.empty()) return EscapeTimeoutMs;
    return inPaste_ ? PasteTimeoutMs : -1;
}

std::optional<Key> KeyDecoder::Next() {
    if (keys_.empty()) return std::nullopt;
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

void KeyDecoder::Decode(bool final) {
    // This is a view of pending_, so the buffer must not change before the erase below. With final
    // set each item takes at least one byte, so the loop empties the buffer.
    const std::string_view all = pending_;
    std::size_t used = 0;
    while (used < all.size()) {
        const Item item = DecodeOne(all.substr(used), final);
        if (item.length == 0) break;
        if (item.key) keys_.push_back(*item.key);
        used += item.length;
    }
    pending_.erase(0, used);
}

KeyDecoder::Item KeyDecoder::DecodeOne(std::string_view s, bool final) {
    if (inPaste_) return DecodePasted(s, final);
    const auto b = static_cast<unsigned char>(s[0]);
    switch (b) {
    case Esc: return DecodeEscape(s, final);
    case '\r':
    case '\n': return {1, Key::Named(KeyName::Enter)};
    case '\t': return {1, Key::Named(KeyName::Tab)};
    case 0x08:
    case 0x7F: return {1, Key::Named(KeyName::Backspace)};
    case 0x00: return {1, std::nullopt};
    default: break;
    }
    if (b < 0x20) return {1, Key::Char(b)};  // control letters come through as DOS gives them
    return DecodeCharacter(s, final);
}

KeyDecoder::Item KeyDecoder::DecodeCharacter(std::string_view s, bool final) const {
    const auto lead = static_cast<unsigned char>(s[0]);
    if (lead < 0x80) return {1, Key::Char(lead)};
    // In Latin-1 the byte is also the Unicode number, so it goes to the table unchanged.
    if (!utf8_) {
        // C1 controls (80h-9Fh) are no characters.
        const auto code = lead >= 0xA0 ? UnicodeToCp437(lead) : std::nullopt;
        return {1, code ? std::optional<Key>(Key::Char(*code)) : std::nullopt};
    }
    const std::size_t length = Utf8Length(lead);
    if (length == 0) return {1, std::nullopt};
    for (std::size_t i = 1; i < length; ++i) {
        if (i == s.size()) return final ? Item{s.size(), std::nullopt} : Item{};
        // Takes only the bytes before the intruder, which then starts the next item: C3h followed
        // by A loses the C3h and still gives A.
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) return {i, std::nullopt};
    }
    const char32_t value = Utf8Value(s, length);
    if (!IsSoundUtf8(value, length)) return {length, std::nullopt};
    const auto code = UnicodeToCp437(value);
    if (!code) return {length, std::nullopt};
    return {length, Key::Char(*code)};
}

KeyDecoder::Item KeyDecoder::DecodeEscape(std::string_view s, bool final) {
    if (s.size() == 1) return final ? Item{1, Key::Named(KeyName::Escape)} : Item{};
    switch (s[1]) {
    case '[': return DecodeCsi(s, final);
    case 'O': return DecodeSs3(s, final);
    // The second ESC stays in the buffer, as it may begin a sequence of its own.
    case Esc: return {1, Key::Named(KeyName::Escape)};
    case '0': return {2, Key::Named(KeyName::F10)};  // Alt+0: F10 where the terminal keeps F10
    default: break;
    }
    if (static_cast<unsigned char>(s[1]) < 0x80) return {2, std::nullopt};  // Alt with a key: no such key here
    // The character is taken together with the ESC; left behind, it would be read as a key pressed
    // without Alt.
    const Item character = DecodeCharacter(s.substr(1), final);
    if (character.length == 0) return {};
    return {1 + character.length, std::nullopt};
}

KeyDecoder::Item KeyDecoder::DecodeCsi(std::string_view s, bool final) {
    const Item needMore = final ? Item{s.size(), std::nullopt} : Item{};
    if (s.size() == 2) return needMore;
    if (s[2] == '[') {  // the Linux console's F1-F5
        if (s.size() == 3) return needMore;
        // Relies on F1 to F5 being consecutive in KeyName: C is two after A and gives F3.
        if (s[3] >= 'A' && s[3] <= 'E')
            return {4, Key::Named(static_cast<KeyName>(static_cast<int>(KeyName::F1) + (s[3] - 'A')))};
        return {4, std::nullopt};
    }
    // With ESC [15;5~ the scan stops at index 6, the parameters are 15;5 and the final byte is ~,
    // so the item takes 7 bytes and gives F5.
    std::size_t i = 2;
    while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
    const std::string_view parameters = s.substr(2, i - 2);
    // rxvt ends shifted keys with '$', which is otherwise an intermediate byte.
    const bool rxvtShifted = i < s.size() && s[i] == '$';
    const std::size_t intermediates = i;
    while (!rxvtShifted && i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
    if (i == s.size()) return s.size() > MaxSequence ? Item{s.size(), std::nullopt} : needMore;
    // A control byte or a new ESC breaks the sequence off but is not consumed, so the key it
    // begins is not lost.
    if (!rxvtShifted && (s[i] < 0x40 || s[i] > 0x7E)) return {i, std::nullopt};
    if (i != intermediates) return {i + 1, std::nullopt};  // no key has intermediate bytes
    Item item = CsiKey(parameters, s[i]);
    // CsiKey leaves the length at 0, which Decode would take for a wait for more bytes.
    item.length = i + 1;
    return item;
}

KeyDecoder::Item KeyDecoder::CsiKey(std::string_view parameters, char final) {
    // Tested before the letters: a reply with a ? prefix that ends in R would otherwise count as
    // F3.
    if (!parameters.empty() &&
        (parameters[0] == '<' || parameters[0] == '=' || parameters[0] == '>' || parameters[0] == '?'))
        return {};
    if (auto name = LetterKey(final)) return {0, Key::Named(*name)};
    if (final != '~' && final != '^' && final != '$' && final != '@') return {};
    const int number = FirstNumber(parameters);
    // The marker gives no key itself; from the next item on, even within the same Feed, DecodeOne
    // goes to DecodePasted.
    if (number == 200) inPaste_ = true;
    if (auto name = TildeKey(number)) return {0, Key::Named(*name)};
    return {};
}

KeyDecoder::Item KeyDecoder::DecodeSs3(std::string_view s, bool final) {
    std::size_t i = 2;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
    if (i == s.size()) return final || s.size() > MaxSequence ? Item{s.size(), std::nullopt} : Item{};
    const char c = s[i];
    if (auto name = LetterKey(c)) return {i + 1, Key::Named(*name)};
    static constexpr std::string_view Keypad = "*+,-./0123456789";  // application keypad j..y
    // The letter's distance from j is the index: p is 6 places on and gives 0.
    if (c >= 'j' && c <= 'y') return {i + 1, Key::Char(static_cast<unsigned char>(Keypad[c - 'j']))};
    switch (c) {
    case 'M': return {i + 1, Key::Named(KeyName::Enter)};
    case 'I': return {i + 1, Key::Named(KeyName::Tab)};
    case 'X': return {i + 1, Key::Char('=')};
    default: break;
    }
    // A control byte is left in the buffer to start the next item, as in DecodeCsi.
    if (static_cast<unsigned char>(c) < 0x20) return {i, std::nullopt};
    return {i + 1, std::nullopt};
}

KeyDecoder::Item KeyDecoder::DecodePasted(std::string_view s, bool final) {
    if (s[0] == Esc) {
        if (s.starts_with(PasteEnd)) {
            inPaste_ = false;
            return {PasteEnd.size(), std::nullopt};
        }
        // The bytes so far could still grow into the end marker, so they wait. On expiry they are
        // dropped, and the paste stays open.
        if (PasteEnd.starts_with(s)) return final ? Item{s.size(), std::nullopt} : Item{};
        // Only the ESC is dropped; the rest is typed as text, so a pasted ESC [31m gives the four
        // characters [31m.
        return {1, std::nullopt};
    }
    // A paste types text only: its line ends and controls never act as keys.
    const auto b = static_cast<unsigned char>(s[0]);
    if (b < 0x20 || b == 0x7F) return {1, std::nullopt};
    return DecodeCharacter(s, final);
}

}  // namespace kestrun
