#pragma once
#include <cstdint>
#include <optional>

#include "platform/console/keys.h"

namespace kestrun {

class Screen;

// The run is over: a host raises it when its user has gone (the script ran
// out, the window was closed), the machine when the program ends. It unwinds
// to the program's entry, which returns exit code 0.
struct EndTheProgram {};

// Where the machine meets the world: the user's terminal, or a test script.
// The clock counts timer ticks of 1/18.2 s.
class Host {
public:
    virtual ~Host() = default;

    // Shows the screen as it is now; called before every wait.
    virtual void Present(const Screen& screen) = 0;

    // Called after Present each time the program waits for a key: for every
    // key a read or a line input takes, also one typed ahead, and at the
    // start of a pause that no typed-ahead key ends at once. Hosts that keep a record of the screens hang on here.
    virtual void KeyWait(const Screen& screen) { (void)screen; }

    // Waits for the next key press, at most `ticks` ticks (a negative count
    // waits for ever). Returns nothing when the time ran out.
    virtual std::optional<Key> WaitKey(int ticks) = 0;

    // Ticks since the host started.
    virtual std::uint64_t Now() = 0;

    // Lets `ticks` ticks pass without looking at the keyboard.
    virtual void Sleep(int ticks) = 0;

    virtual void Bell() = 0;

    // Starts a tone and returns at once; it plays on by itself.
    virtual void Tone(int hertz, int ticks) = 0;
};

}  // namespace kestrun
