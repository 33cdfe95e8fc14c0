// Keys, pauses and sound.
#include <algorithm>
#include <cmath>

#include "platform/console/console.h"

namespace kestrun {

void Console::BeforeWait() {
    host_.Present(screen_);
    host_.KeyWait(screen_);
    if (keyWaitObserver_) keyWaitObserver_(screen_);
    for (const KeyWaitObserver& observer : moreKeyWaitObservers_) observer(screen_);
}

// The next key from the buffer, else from the keyboard; F10 included.
Key Console::WaitForKey() {
    BeforeWait();
    if (!typeAhead_.empty()) {
        const Key key = typeAhead_.front();
        typeAhead_.pop_front();
        return key;
    }
    for (;;)
        if (const std::optional<Key> key = host_.WaitKey(-1)) return *key;
}

void Console::HandF10() {
    if (f10Hook_) f10Hook_();
}

std::string Console::ReadKey() {
    for (;;) {
        const Key key = WaitForKey();
        if (key.name == KeyName::F10) {
            HandF10();
            continue;
        }
        return KeyText(key);
    }
}

void Console::Pause(int seconds) {
    if (seconds <= 0) return;
    PauseTicks(18 * seconds + static_cast<int>(std::lround(seconds / 5.0)));
}

// A key ends the pause and stays for the next read; F10 ends it too, but
// goes to its hook as always.
void Console::PauseTicks(int ticks) {
    if (ticks <= 0 || !typeAhead_.empty()) return;
    BeforeWait();
    const std::uint64_t end = host_.Now() + static_cast<std::uint64_t>(ticks);
    for (std::uint64_t now = host_.Now(); now < end; now = host_.Now()) {
        const std::optional<Key> key = host_.WaitKey(static_cast<int>(end - now));
        if (!key) return;
        if (key->name == KeyName::F10)
            HandF10();
        else
            typeAhead_.push_back(*key);
        return;
    }
}

void Console::Tone(int hertz, int ticks) {
    ticks = std::max(ticks, 0);
    host_.Tone(hertz, ticks);
    toneEndsAt_ = host_.Now() + static_cast<std::uint64_t>(ticks);
}

void Console::Bell() {
    const std::uint64_t now = host_.Now();
    if (now < toneEndsAt_) {
        host_.Present(screen_);
        host_.Sleep(static_cast<int>(toneEndsAt_ - now));
    }
    host_.Bell();
}

}  // namespace kestrun
