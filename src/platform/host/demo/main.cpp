// A framed screen painted with the console operations in the terminal: a
// line to type, then every key named until Escape ends it.
#include <iostream>
#include <stdexcept>
#include <string>

#include "platform/console/console.h"
#include "platform/host/terminal_host.h"

namespace kestrun {
namespace {

// Each rectangle is drawn solid first and then dashed in a second colour; in the other order the
// solid line would cover the dashes.
void DrawFrame(Console& console) {
    console.ClearScreen();
    console.GraphicsScreen();
    console.BoxOutline(5, 5, 635, 345, 14);
    console.BoxOutline(5, 5, 635, 345, 12, 0xCCCC);
    console.BoxOutline(7, 7, 633, 343, 14);
    console.BoxOutline(7, 7, 633, 343, 12, 0xCCCC);
}

// Leaves its colours and cursor position set, so Run sets both again before the line is typed.
void PrintAt(Console& console, int row, int column, int fg, const std::string& text) {
    console.SetColours(fg, 1);
    console.PlaceCursor(row, column);
    console.Print(text, true);
}

void PaintScreen(Console& console) {
    console.SetColours(14, 1);
    DrawFrame(console);
    PrintAt(console, 2, 32, 15, " KESTRUN ");
    PrintAt(console, 3, 27, 15, " terminal demonstration ");
    PrintAt(console, 6, 6, 11, "Code page 437:");
    PrintAt(console, 6, 22, 14, "\x82\x8A\x85 \x9B\x9C\x9D \xE0\xE1\xE3 \x01\x02\x03\x04\x05\x06 \xB0\xB1\xB2\xDB");
    PrintAt(console, 8, 6, 11, "The 16 colours:");
    for (int colour = 0; colour < 16; ++colour)
        console.FilledBox(176 + colour * 24, 7 * 14, 176 + colour * 24 + 15, 8 * 14 - 1, colour);
    // With cells 8 by 14 pixels, the horizontal lines at y 132 and 160 fall in the middle of rows
    // 10 and 12, which leaves row 11 free for the text.
    console.BoxOutline(5 * 8 + 3, 9 * 14 + 6, 44 * 8 + 3, 11 * 14 + 6, 15);
    PrintAt(console, 11, 8, 10, "a single frame drawn in pixels");
    // Covers columns 49 to 74 of row 11. It must be there before the text, whose 21 cells from
    // column 51 are combined with its pixels.
    console.FilledBox(48 * 8, 10 * 14, 74 * 8 - 1, 11 * 14 - 1, 4);
    console.CellStringWrite(" glyphs XORed on red ", 0x8F, 11, 51);
}

std::string KeyName(const std::string& text) {
    // A key without a character comes as two bytes, a NUL and its scan code.
    if (text.size() == 2 && text[0] == '\0') {
        const int scan = static_cast<unsigned char>(text[1]);
        switch (scan) {
        case 71: return "Home";
        case 72: return "Up";
        case 75: return "Left";
        case 77: return "Right";
        case 79: return "End";
        case 80: return "Down";
        case 82: return "Insert";
        case 83: return "Delete";
        case 133: return "F11";
        case 134: return "F12";
        default: break;
        }
        // F1 to F10 have consecutive codes: 59 gives F1 and 68 gives F10.
        if (scan >= 59 && scan <= 68) return std::string("F") + std::to_string(scan - 58);
        return "scan code " + std::to_string(scan);
    }
    switch (text[0]) {
    case 8: return "Backspace";
    case 9: return "Tab";
    case 13: return "Enter";
    case 27: return "Escape";
    default: break;
    }
    // The cast keeps codes above 127 positive where char is signed: 82h is shown as 130.
    return "character " + std::to_string(static_cast<unsigned char>(text[0])) + " \"" + text + "\"";
}

void Run(Console& console) {
    PaintScreen(console);
    PrintAt(console, 14, 6, 11, "Type a line and press Enter:");
    console.SetColours(14, 1);
    console.PlaceCursor(15, 6);
    const std::string line = console.PromptedLineInput();
    PrintAt(console, 17, 6, 11, "You typed: ");
    PrintAt(console, 17, 17, 15, line);
    PrintAt(console, 19, 6, 11, "Press keys to see their names (F10 too); Escape ends.");
    // Set only after the line is read, so F10 does not print this message during typing.
    console.SetF10Hook([&] { PrintAt(console, 21, 6, 13, "F10, the abort key   "); });
    for (;;) {
        const std::string key = console.ReadKey();
        if (key == "\x1b") return;
        // The spaces wipe what a longer name left behind: "Key: Up" is padded to 47 characters.
        // The cut at 60 ends the text at column 65.
        PrintAt(console, 21, 6, 14, ("Key: " + KeyName(key) + std::string(40, ' ')).substr(0, 60));
    }
}

}  // namespace
}  // namespace kestrun

int main() {
    // Declared outside the try block so that the message outlives both the exception and the host.
    std::string why;
    try {
        kestrun::TerminalHost host;
        // Built on the host and declared after it, so it is destroyed first.
        kestrun::Console console(host);
        kestrun::Run(console);
    } catch (const std::exception& error) {
        why = error.what();  // the host is gone by now: the terminal is as it was
    }
    if (why.empty()) return 0;
    std::cerr << "kestrun-demo: " << why << '\n';
    return 1;
}
