#pragma once
#include <string>
#include <string_view>

namespace kestrun {

class Console;

// The console as the traps use it: they run in place of a failing step, so
// their own steps take no abort and hand nothing to a trap, which could not
// take a failure inside itself.
class TrapConsole {
public:
    explicit TrapConsole(Console& console) : console_(console) {}

    void ClearScreen();
    void SetColours(int fg, int bg);
    void PlaceCursor(int row, int column);
    void Print(std::string_view text, bool endLine);
    void PrintNumber(long value, bool endLine);
    std::string ReadKey();
    void Pause(int seconds);
    void Tone(int hertz, int ticks);

private:
    Console& console_;
};

}  // namespace kestrun
