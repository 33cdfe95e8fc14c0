#pragma once
#include <array>
#include <string>

#include "platform/console/screen.h"
#include "platform/host/terminal_cell_picture.h"
#include "platform/host/terminal_charset.h"
#include "platform/host/terminal_colours.h"
#include "platform/host/terminal_screen_changes.h"

namespace kestrun {

// Turns the screen into the bytes that bring a terminal up to date. It
// keeps the last frame it sent and rewrites only the cells that changed
// (pictured afresh only where the screen's pixels or records changed);
// the 80 x 25 screen sits in the middle of a larger terminal, and a
// terminal too small for it gets a message instead. Needs no terminal:
// the owner writes the bytes wherever it likes.
class TerminalRenderer {
public:
    explicit TerminalRenderer(ColourDepth depth, int rows = Screen::Rows, int columns = Screen::Columns,
                              TerminalCharset charset = TerminalCharset::Utf8);

    // The terminal now has this size (or lost what it showed): the next
    // frame is painted whole.
    void Resize(int rows, int columns);
    void Invalidate();

    // The bytes that make the terminal show the screen.
    std::string Render(const Screen& screen);
    // The screen's rows from the first to the last that holds text, in
    // their colours, as lines for the terminal's normal screen: what the
    // program last showed stays readable after it ends.
    std::string RenderAsLines(const Screen& screen) const;

    bool fits() const { return rows_ >= Screen::Rows && columns_ >= Screen::Columns; }

private:
    void RenderCells(const Screen& screen, std::string& out);
    void RenderCursor(const Screen& screen, std::string& out);
    void RenderTooSmall(std::string& out);
    void MoveTo(int row, int column, std::string& out);
    void SetColours(std::uint8_t fg, std::uint8_t bg, std::string& out);

    SgrColours sgr_;
    TerminalCharset charset_;
    CharacterWriter writer_;
    ScreenChanges changes_;
    int rows_;
    int columns_;
    int top_ = 0;   // terminal rows above the screen
    int left_ = 0;  // terminal columns left of it
    bool painted_ = false;
    std::array<TerminalCell, Screen::Rows * Screen::Columns> sent_{};
    // What the terminal is known to be in; -1: unknown.
    int fg_ = -1;
    int bg_ = -1;
    int row_ = -1;
    int column_ = -1;
    bool cursorShown_ = false;
};

}  // namespace kestrun
