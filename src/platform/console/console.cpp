/*
 * Turns text into painted cells and cursor moves. Print and Teletype pass characters one by one to
 * PutCharacter, which paints at the cursor and steps right. Filling column 80 leaves the cursor
 * there and sets wrapPending_; the next character then moves down before painting, while a line
 * end clears the flag and moves down once. Clearing the screen or placing the cursor drops the
 * flag, as a leftover wrap would push the next character down a row.
 */
#include "platform/console/console.h"

#include <string>

namespace kestrun {

Console::Console(Host& host) : host_(host) {}

void Console::GraphicsScreen() {
    if (screen_.mode() == Screen::Mode::Graphics) return;
    // Must come before the clear, which picks its blank pixel by mode: index 0 here, the colour
    // itself in text.
    screen_.setMode(Screen::Mode::Graphics);
    screen_.setBackground(static_cast<std::uint8_t>(bg_));
    screen_.clear(fg_, bg_);
    wrapPending_ = false;
}

void Console::TextScreen() {
    if (screen_.mode() == Screen::Mode::Text) return;
    screen_.setMode(Screen::Mode::Text);
    // Index 0 shows as the background, so this must be 0 for black text pixels to stay black.
    screen_.setBackground(0);
    screen_.clear(fg_, bg_);
    wrapPending_ = false;
}

void Console::ClearScreen() {
    screen_.clear(fg_, bg_);
    wrapPending_ = false;
}

void Console::SetColours(int fg, int bg) {
    fg_ = fg & 0x0F;
    bg_ = bg & 0x0F;
    if (screen_.mode() == Screen::Mode::Graphics) screen_.setBackground(static_cast<std::uint8_t>(bg_));
}

void Console::PlaceCursor(int row, int column) {
    screen_.setCursor(row, column);
    wrapPending_ = false;
}

void Console::Print(std::string_view text, bool endLine) {
    for (const char c : text) {
        const auto ch = static_cast<unsigned char>(c);
        if (ch == 7)
            Bell();
        else
            PutCharacter(ch);
    }
    if (endLine) EndLine();
}

void Console::PrintNumber(long value, bool endLine) {
    // Negating as unsigned keeps the most negative long from overflowing.
    const std::string digits = std::to_string(value < 0 ? -static_cast<unsigned long>(value) : value);
    Print((value < 0 ? "-" : " ") + digits + " ", endLine);
}

void Console::Teletype(std::string_view bytes) {
    for (const char c : bytes) {
        const auto ch = static_cast<unsigned char>(c);
        switch (ch) {
        case 7: Bell(); break;
        case '\r':
            wrapPending_ = false;
            screen_.setCursor(screen_.cursorRow(), 1);
            break;
        case '\n': NextRow(false); break;
        case '\b':
            // The cursor still stands on column 80, so cancelling the wrap is the whole step back.
            if (wrapPending_)
                wrapPending_ = false;
            else if (screen_.cursorColumn() > 1)
                screen_.setCursor(screen_.cursorRow(), screen_.cursorColumn() - 1);
            break;
        case '\t': {
            TakePendingWrap();
            // Column 10 gives 8 - 9 % 8 = 7 blanks, ending at column 17. The pending wrap goes
            // first so that the count starts from the new row's column 1.
            const int blanks = 8 - (screen_.cursorColumn() - 1) % 8;
            for (int i = 0; i < blanks; ++i) PutCharacter(' ');
            break;
        }
        default: PutCharacter(ch);
        }
    }
}

void Console::PutCharacter(unsigned char ch) {
    TakePendingWrap();
    const int row = screen_.cursorRow();
    const int column = screen_.cursorColumn();
    PaintCell(row, column, ch, fg_, bg_);
    if (column == Screen::Columns)
        wrapPending_ = true;
    else
        screen_.setCursor(row, column + 1);
}

void Console::TakePendingWrap() {
    if (!wrapPending_) return;
    wrapPending_ = false;
    NextRow(true);
}

// Down one row, scrolling the screen at row 25; a line feed keeps the column.
void Console::NextRow(bool toColumnOne) {
    const int column = toColumnOne ? 1 : screen_.cursorColumn();
    if (screen_.cursorRow() == Screen::Rows) {
        screen_.scrollUp(static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_));
        screen_.setCursor(Screen::Rows, column);
    } else {
        screen_.setCursor(screen_.cursorRow() + 1, column);
    }
}

void Console::EndLine() {
    wrapPending_ = false;
    NextRow(true);
}

}  // namespace kestrun
