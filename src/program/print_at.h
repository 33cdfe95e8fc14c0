#pragma once
#include <string_view>

#include "platform/machine.h"

namespace kestrun {

// Places the cursor and prints the text as one line, in the colours in force.
inline void PrintAt(Machine& machine, int row, int column, std::string_view text) {
    machine.PlaceCursor(row, column);
    machine.Print(text);
}

}  // namespace kestrun
