/*
 * Builds the escape sequences and characters that take a terminal from the state it is believed to
 * be in to what the screen shows. Render asks ScreenChanges which cells may differ, pictures
 * those, and sends the ones unlike what was last sent; MoveTo and SetColours then drop sequences
 * the terminal does not need. These steps share the believed position, colours and cursor state,
 * so after other output reaches the terminal, or a returned string is not written, Invalidate has
 * to come before the next Render. RenderAsLines neither reads nor changes that state.
 */
#include "platform/host/terminal_renderer.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace kestrun {
namespace {

// The message's words set in lines no wider than the terminal.
std::vector<std::string> WrapWords(const std::string& text, int width) {
    std::vector<std::string> lines(1);
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        // A word wider than the line is cut and its rest lost: at width 5, "columns" becomes
        // "colum".
        if (static_cast<int>(word.size()) > width) word.resize(static_cast<std::size_t>(width));
        std::string& line = lines.back();
        if (line.empty())
            line = word;
        else if (static_cast<int>(line.size() + 1 + word.size()) <= width)
            line += " " + word;
        else
            lines.push_back(word);
    }
    return lines;
}

bool HoldsText(const Screen& screen, int row) {
    for (int column = 1; column <= Screen::Columns; ++column)
        if (PictureOfCell(screen, row, column).ch != U' ') return true;
    return false;
}

}  // namespace

TerminalRenderer::TerminalRenderer(ColourDepth depth, int rows, int columns, TerminalCharset charset)
    : sgr_(MakeSgrColours(depth)), charset_(charset), writer_(charset) {
    Resize(rows, columns);
}

void TerminalRenderer::Resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    // fits() reads rows_ and columns_, so both are set first. Half the spare space goes before the
    // screen, rounded down: 30 rows leave 2 above and 3 below.
    top_ = fits() ? (rows - Screen::Rows) / 2 : 0;
    left_ = fits() ? (columns - Screen::Columns) / 2 : 0;
    Invalidate();
}

void TerminalRenderer::Invalidate() {
    painted_ = false;
    changes_.Forget();
    fg_ = bg_ = row_ = column_ = -1;
    cursorShown_ = false;
}

std::string TerminalRenderer::Render(const Screen& screen) {
    std::string out;
    if (!fits()) {
        // The message is sent once; further frames are empty until Resize or Invalidate clears
        // painted_.
        if (!painted_) RenderTooSmall(out);
        painted_ = true;
        return out;
    }
    if (!painted_) out += "\x1b[0m\x1b[2J";
    RenderCells(screen, out);
    writer_.Finish(out);
    if (!out.empty() && cursorShown_) {
        // The cursor would be seen running through the cells written.
        out.insert(0, "\x1b[?25l");
        cursorShown_ = false;
    }
    RenderCursor(screen, out);
    painted_ = true;
    return out;
}

std::string TerminalRenderer::RenderAsLines(const Screen& screen) const {
    // On a screen without text, first runs to 26 while last stays 25, so the second loop stops at
    // once and the result is empty.
    int first = 1, last = Screen::Rows;
    while (first <= last && !HoldsText(screen, first)) ++first;
    while (last >= first && !HoldsText(screen, last)) --last;
    std::string out;
    CharacterWriter writer(charset_);
    for (int row = first; row <= last; ++row) {
        // Each line ends with a colour reset, so each row has to set its colours again at its
        // first cell.
        int fg = -1, bg = -1;
        for (int column = 1; column <= Screen::Columns; ++column) {
            const TerminalCell cell = PictureOfCell(screen, row, column);
            if (cell.fg != fg || cell.bg != bg)
                out += "\x1b[" + sgr_.foreground[cell.fg] + ";" + sgr_.background[cell.bg] + "m";
            fg = cell.fg;
            bg = cell.bg;
            writer.Put(cell.ch, out);
        }
        writer.Finish(out);
        out += "\x1b[0m\r\n";
    }
    return out;
}

void TerminalRenderer::RenderCells(const Screen& screen, std::string& out) {
    const ScreenChanges::Cells& changed = changes_.Look(screen);
    for (int row = 1; row <= Screen::Rows; ++row)
        for (int column = 1; column <= Screen::Columns; ++column) {
            const int index = (row - 1) * Screen::Columns + (column - 1);
            if (painted_ && !changed[index]) continue;
            TerminalCell& sent = sent_[index];
            const TerminalCell cell = PictureOfCell(screen, row, column);
            // A flagged cell may still look the same, for instance when only its neighbour
            // changed; comparing the pictures keeps it from being sent again.
            if (painted_ && cell == sent) continue;
            MoveTo(row, column, out);
            SetColours(cell.fg, cell.bg, out);
            writer_.Put(cell.ch, out);
            // At the right margin the terminal waits to wrap; where it stands is unclear.
            column_ = column < Screen::Columns ? column + 1 : -1;
            sent = cell;
        }
}

// The cursor stands where the screen's does, in the graphics screen too:
// there the line input moves it through the text it edits.
void TerminalRenderer::RenderCursor(const Screen& screen, std::string& out) {
    // When no cell was sent and the cursor has not moved, this adds nothing, and an idle frame
    // stays empty.
    MoveTo(screen.cursorRow(), screen.cursorColumn(), out);
    if (!cursorShown_) out += "\x1b[?25h";
    cursorShown_ = true;
}

void TerminalRenderer::RenderTooSmall(std::string& out) {
    out += "\x1b[0m\x1b[2J\x1b[?25l";
    cursorShown_ = false;
    const std::string text = "KESTRUN needs a terminal of at least 80 columns and 25 lines; this one has " +
                             std::to_string(columns_) + " columns and " + std::to_string(rows_) +
                             " lines. Please make it larger.";
    const std::vector<std::string> lines = WrapWords(text, columns_);
    // If there are more lines than rows, the text starts at the top and the loop leaves out what
    // does not fit.
    const int first = std::max(0, (rows_ - static_cast<int>(lines.size())) / 2);
    for (int i = 0; i < static_cast<int>(lines.size()) && first + i < rows_; ++i) {
        const int column = (columns_ - static_cast<int>(lines[i].size())) / 2;
        out += "\x1b[" + std::to_string(first + i + 1) + ";" + std::to_string(column + 1) + "H" + lines[i];
    }
    fg_ = bg_ = row_ = column_ = -1;
}

void TerminalRenderer::MoveTo(int row, int column, std::string& out) {
    // An unknown position is -1, which matches no real row or column, so the move is then sent.
    if (row == row_ && column == column_) return;
    out += "\x1b[" + std::to_string(top_ + row) + ";" + std::to_string(left_ + column) + "H";
    row_ = row;
    column_ = column;
}

void TerminalRenderer::SetColours(std::uint8_t fg, std::uint8_t bg, std::string& out) {
    if (fg == fg_ && bg == bg_) return;
    out += "\x1b[";
    // At least one colour differs here, so the sequence has a parameter; without one, it would
    // reset all attributes.
    if (fg != fg_) out += sgr_.foreground[fg];
    if (fg != fg_ && bg != bg_) out += ';';
    if (bg != bg_) out += sgr_.background[bg];
    out += 'm';
    fg_ = fg;
    bg_ = bg;
}

}  // namespace kestrun
