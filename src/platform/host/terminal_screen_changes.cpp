/*
 * Finds the cells whose picture may have changed by comparing the screen with a private copy and
 * refreshing that copy in the same pass. Each Look therefore reports differences since the
 * previous Look, whoever made it, and its result is overwritten by the next one.
 */
#include "platform/host/terminal_screen_changes.h"

#include <algorithm>

namespace kestrun {
namespace {

constexpr int Rows = Screen::Rows;
constexpr int Columns = Screen::Columns;

bool SameRow(const Screen& screen, int y, const std::uint8_t* copy) {
    int differs = 0;
    for (int x = 0; x < Screen::Width; ++x) differs |= screen.pixel(x, y) ^ copy[x];
    return differs == 0;
}

}  // namespace

const ScreenChanges::Cells& ScreenChanges::Look(const Screen& screen) {
    // Worked out before mode_ and background_ are overwritten below, or a switch of either would
    // go unnoticed.
    const bool everything = !known_ || screen.mode() != mode_ || screen.background() != background_;
    Cells own{};
    // Both comparisons run even when everything will be flagged, because they also bring the copy
    // up to date for the next look.
    CompareCells(screen, own);
    ComparePixels(screen, own);
    mode_ = screen.mode();
    background_ = screen.background();
    if (everything)
        changed_.fill(true);
    else
        SpreadToNeighbours(own);
    known_ = true;
    return changed_;
}

void ScreenChanges::CompareCells(const Screen& screen, Cells& own) {
    for (int row = 1; row <= Rows; ++row)
        for (int column = 1; column <= Columns; ++column) {
            const Screen::Cell& now = screen.cell(row, column);
            Screen::Cell& then = cells_[(row - 1) * Columns + (column - 1)];
            if (now.ch == then.ch && now.fg == then.fg && now.bg == then.bg) continue;
            own[(row - 1) * Columns + (column - 1)] = true;
            then = now;
        }
}

void ScreenChanges::ComparePixels(const Screen& screen, Cells& own) {
    for (int y = 0; y < Screen::Height; ++y) {
        std::uint8_t* copy = &pixels_[static_cast<std::size_t>(y) * Screen::Width];
        if (SameRow(screen, y, copy)) continue;  // most rows, at full speed
        bool* cellsOfRow = &own[(y / Screen::CellHeight) * Columns];
        for (int column = 0; column < Columns; ++column) {
            int differs = 0;
            for (int x = column * Screen::CellWidth; x < (column + 1) * Screen::CellWidth; ++x) {
                const std::uint8_t now = screen.pixel(x, y);
                differs |= now ^ copy[x];
                // Copied for the whole cell width, even after a difference is found, so no stale
                // pixel is reported next time.
                copy[x] = now;
            }
            if (differs) cellsOfRow[column] = true;
        }
    }
}

void ScreenChanges::SpreadToNeighbours(const Cells& own) {
    // The flags go into a separate array from own; spreading within one array would carry a change
    // on from neighbour to neighbour.
    changed_.fill(false);
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            if (!own[row * Columns + column]) continue;
            // The ranges stop at the screen's edges: a corner cell flags 4 cells, an inner one 9.
            for (int r = std::max(row - 1, 0); r <= std::min(row + 1, Rows - 1); ++r)
                for (int c = std::max(column - 1, 0); c <= std::min(column + 1, Columns - 1); ++c)
                    changed_[r * Columns + c] = true;
        }
}

}  // namespace kestrun
