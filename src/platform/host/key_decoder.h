#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/keys.h"

namespace kestrun {

// Turns the bytes an xterm-like terminal, tmux or the Linux console sends
// into key presses. Escape sequences never leak: an unknown or unfinished
// sequence is dropped whole. A lone ESC is told from the start of a
// sequence by time: the owner calls Expire() once the held-back bytes have
// waited ExpiryMs() without more input arriving.
class KeyDecoder {
public:
    // `utf8`: characters come as UTF-8; else as one byte each, in Latin-1.
    explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

    static constexpr int EscapeTimeoutMs = 50;
    // A paste whose end marker never comes stops swallowing keys after this.
    static constexpr int PasteTimeoutMs = 1000;

    void Feed(std::string_view bytes);
    // No more bytes came in time: a lone ESC is Escape, the rest is dropped.
    void Expire();
    // How long held-back bytes may wait for more, or -1 when none are held.
    int ExpiryMs() const;
    std::optional<Key> Next();

private:
    // One decoded item: how many bytes it took (0: it needs more) and the
    // key it gives, if any.
    struct Item {
        std::size_t length = 0;
        std::optional<Key> key;
    };

    void Decode(bool final);
    Item DecodeOne(std::string_view s, bool final);
    Item DecodeEscape(std::string_view s, bool final);
    Item DecodeCsi(std::string_view s, bool final);
    Item DecodeSs3(std::string_view s, bool final);
    Item DecodePasted(std::string_view s, bool final);
    Item DecodeCharacter(std::string_view s, bool final) const;
    Item CsiKey(std::string_view parameters, char final);

    std::string pending_;
    std::deque<Key> keys_;
    bool inPaste_ = false;
    bool utf8_;
};

}  // namespace kestrun
