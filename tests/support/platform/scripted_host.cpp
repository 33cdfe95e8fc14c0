/*
 * Hands out scripted keys by press time on a virtual clock, which moves only in WaitKey and Sleep.
 */
#include "tests/support/platform/scripted_host.h"

#include <algorithm>

namespace kestrun {

ScriptedHost& ScriptedHost::AddKey(Key key) {
    script_.push_back({key, pendingDelay_});
    pendingDelay_ = 0;
    return *this;
}

ScriptedHost& ScriptedHost::AddKeys(std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '\r': AddNamed(KeyName::Enter); break;
        case '\x1b': AddNamed(KeyName::Escape); break;
        case '\b': AddNamed(KeyName::Backspace); break;
        case '\t': AddNamed(KeyName::Tab); break;
        default: AddKey(Key::Char(static_cast<unsigned char>(c)));
        }
    }
    return *this;
}

ScriptedHost& ScriptedHost::AddDelay(int ticks) {
    pendingDelay_ += std::max(ticks, 0);
    return *this;
}

ScriptedHost& ScriptedHost::KeepScreens(bool keep) {
    keepScreens_ = keep;
    return *this;
}

std::size_t ScriptedHost::keysLeft() const { return script_.size() - next_; }

void ScriptedHost::KeyWait(const Screen& screen) {
    ++keyWaits_;
    if (keepScreens_) screens_.push_back(screen);
}

std::optional<Key> ScriptedHost::WaitKey(int ticks) {
    if (next_ == script_.size()) {
        if (ticks >= 0) {
            now_ += static_cast<std::uint64_t>(ticks);
            return std::nullopt;
        }
        // A delay with no key after it still passes before the end: with the last press at 100 and
        // 40 pending, the clock stops at 140 or later.
        now_ = std::max(now_, lastPress_ + static_cast<std::uint64_t>(pendingDelay_));
        ranOut_ = true;
        throw EndTheProgram{};
    }
    const Entry& entry = script_[next_];
    // Press times count from the press before, not from the clock. With the last press at 10 and a
    // delay of 40, the key comes at 50: an 18-tick wait from 20 ends empty at 38, and the next one
    // could last to 56, so it returns the key at 50.
    const std::uint64_t press = lastPress_ + static_cast<std::uint64_t>(entry.delayBefore);
    if (ticks >= 0 && press > now_ + static_cast<std::uint64_t>(ticks)) {
        now_ += static_cast<std::uint64_t>(ticks);
        return std::nullopt;
    }
    // For a key typed ahead, press lies in the past, and max keeps the clock from going back.
    now_ = std::max(now_, press);
    lastPress_ = press;
    ++next_;
    return entry.key;
}

void ScriptedHost::Sleep(int ticks) { now_ += static_cast<std::uint64_t>(std::max(ticks, 0)); }

}  // namespace kestrun
