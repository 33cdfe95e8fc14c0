#pragma once
#include <array>
#include <vector>

#include "platform/console/screen.h"

namespace kestrun {

// Which cells of the screen may look different since the last look, found
// by comparing the screen with a copy of what it held then. A cell counts
// as changed when its pixels or its record changed, or a neighbour's did,
// since lines that cross into it from there shape its picture.
class ScreenChanges {
public:
    using Cells = std::array<bool, Screen::Rows * Screen::Columns>;

    // Every cell counts as changed at the next look.
    void Forget() { known_ = false; }
    // Looks at the screen, keeps a copy, and says which cells changed.
    const Cells& Look(const Screen& screen);

private:
    void CompareCells(const Screen& screen, Cells& own);
    void ComparePixels(const Screen& screen, Cells& own);
    void SpreadToNeighbours(const Cells& own);

    bool known_ = false;
    Screen::Mode mode_ = Screen::Mode::Text;
    std::uint8_t background_ = 0;
    std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(Screen::Width * Screen::Height);
    std::array<Screen::Cell, Screen::Rows * Screen::Columns> cells_{};
    Cells changed_{};
};

}  // namespace kestrun
