/*
 * Passes each step a trap takes straight on to the console it was built with, arguments and
 * results unchanged. Nothing is checked or stored here, and the Console is held by reference, so
 * it must outlive this object.
 */
#include "platform/trap_console.h"

#include "platform/console/console.h"

namespace kestrun {

void TrapConsole::ClearScreen() { console_.ClearScreen(); }
void TrapConsole::SetColours(int fg, int bg) { console_.SetColours(fg, bg); }
void TrapConsole::PlaceCursor(int row, int column) { console_.PlaceCursor(row, column); }
void TrapConsole::Print(std::string_view text, bool endLine) { console_.Print(text, endLine); }
void TrapConsole::PrintNumber(long value, bool endLine) { console_.PrintNumber(value, endLine); }
std::string TrapConsole::ReadKey() { return console_.ReadKey(); }
void TrapConsole::Pause(int seconds) { console_.Pause(seconds); }
void TrapConsole::Tone(int hertz, int ticks) { console_.Tone(hertz, ticks); }

}  // namespace kestrun
