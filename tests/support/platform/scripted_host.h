#pragma once
// The host of tests: keys from a script, a virtual clock, and a record of
// what the program showed and sounded.
//
//     ScriptedHost host;
//     host.AddKeys("abc\r");            // typed at once, one after the other
//     host.AddDelay(40).AddKey(Key::Named(KeyName::F10));
//     host.KeepScreens();               // a copy of the screen at every wait
//     Console console(host);
//     ... run the program ...
//     host.screens()[2].rowText(8);     // what the third wait showed
//     host.screens()[2].cell(8, 30).fg; // its colours, and .shownPixel(x, y)
//     WriteScreenPng(host.screens()[2], "wait2.png");  // platform/console/snapshots.h
//     host.bells();                     // the ticks at which the bell rang
//
// The script is a timeline of key presses. A key follows the key before it
// (or the start) at once, unless AddDelay puts ticks between them, so:
//   - a key without a delay is typed ahead: a pause that starts after the
//     key before it was pressed ends at once, and the key stays buffered
//     for the next read;
//   - AddDelay(n) before a key lets a pause or a tone of up to n ticks run
//     its full length first (the clock moves on to the press).
// Nothing really sleeps: a pause, a tone and the bell's wait only move the
// clock. When a wait with no time limit finds the script used up, the host
// throws EndTheProgram, which ends a run of the whole program cleanly;
// scriptRanOut() then says so. A pause with no keys left runs out.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/console/host.h"
#include "platform/console/keys.h"
#include "platform/console/screen.h"

namespace kestrun {

class ScriptedHost : public Host {
public:
    struct ToneRecord {
        int hertz;
        int ticks;
        std::uint64_t at;  // the tick it started
        bool operator==(const ToneRecord&) const = default;
    };

    // The script, in the order the keys are pressed.
    ScriptedHost& AddKey(Key key);
    // One key per character: "\r" is Enter, "\x1b" Escape, "\b" Backspace,
    // "\t" Tab; every other byte is that code page 437 character.
    ScriptedHost& AddKeys(std::string_view text);
    ScriptedHost& AddNamed(KeyName name) { return AddKey(Key::Named(name)); }
    ScriptedHost& AddF10() { return AddNamed(KeyName::F10); }
    // Ticks that pass between the key before and the key after.
    ScriptedHost& AddDelay(int ticks);

    // Keeps a copy of the screen at every key wait, the same waits that the
    // console's key-wait observers see (some 230 kB each, so off unless
    // asked for).
    ScriptedHost& KeepScreens(bool keep = true);

    // What happened.
    bool scriptRanOut() const { return ranOut_; }
    std::size_t keysLeft() const;
    int keyWaits() const { return keyWaits_; }
    const std::vector<Screen>& screens() const { return screens_; }
    // The screen as last presented (null before the first Present).
    const Screen* presented() const { return presented_; }
    const std::vector<std::uint64_t>& bells() const { return bells_; }
    const std::vector<ToneRecord>& tones() const { return tones_; }

    // Host.
    void Present(const Screen& screen) override { presented_ = &screen; }
    void KeyWait(const Screen& screen) override;
    std::optional<Key> WaitKey(int ticks) override;
    std::uint64_t Now() override { return now_; }
    void Sleep(int ticks) override;
    void Bell() override { bells_.push_back(now_); }
    void Tone(int hertz, int ticks) override { tones_.push_back({hertz, ticks, now_}); }

private:
    struct Entry {
        Key key;
        int delayBefore = 0;
    };
    std::vector<Entry> script_;
    std::size_t next_ = 0;
    int pendingDelay_ = 0;         // a delay not yet followed by a key
    std::uint64_t lastPress_ = 0;  // when the key before the next one was pressed
    std::uint64_t now_ = 0;
    bool ranOut_ = false;
    bool keepScreens_ = false;
    int keyWaits_ = 0;
    const Screen* presented_ = nullptr;
    std::vector<Screen> screens_;
    std::vector<std::uint64_t> bells_;
    std::vector<ToneRecord> tones_;
};

}  // namespace kestrun
