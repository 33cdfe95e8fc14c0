/*
 * Sets colours, then place, then prints, so the last label's colours stay in force; an empty table
 * changes nothing.
 */
#include "program/labels.h"

namespace kestrun {

void PaintLabels(Machine& machine, std::span<const Label> labels) {
    for (const Label& label : labels) {
        machine.SetColours(label.colour, 1);
        machine.PlaceCursor(label.row, label.column);
        machine.Print(label.text);
    }
}

}  // namespace kestrun
