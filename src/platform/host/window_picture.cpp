/*
 * Turns the screen into window pixels in separate steps that share no state. ScreenColours writes
 * the whole colour buffer, so ShowTextCursor must come after it or its underline is overwritten.
 * PlacePicture works out the picture's rectangle from the window's size, and PaintWindowPixels
 * then copies the colours into it, picking a source row and column for each picture pixel.
 */
#include "platform/host/window_picture.h"

#include <algorithm>
#include <vector>

namespace kestrun {
namespace {

constexpr int ShapeWidth = 4;
constexpr int ShapeHeight = 3;
constexpr int UnscaledWidth = Screen::Width;                              // 640
constexpr int UnscaledHeight = Screen::Width * ShapeHeight / ShapeWidth;  // 480
// Opaque black; or-ed with a palette colour it also sets the top byte.
constexpr std::uint32_t Black = 0xFF000000;
constexpr int CursorFirstLine = 11;

// The nearest source line to the centre of line `at` of `shown` lines.
int NearestLine(int at, int shown, int lines) {
    const std::int64_t source =
        (2 * static_cast<std::int64_t>(at) + 1) * lines / (2 * static_cast<std::int64_t>(shown));
    return static_cast<int>(std::clamp<std::int64_t>(source, 0, lines - 1));
}

}  // namespace

PicturePlace PlacePicture(int windowWidth, int windowHeight, PictureFit fit) {
    PicturePlace place;
    const int times = std::min(windowWidth / UnscaledWidth, windowHeight / UnscaledHeight);
    if (fit == PictureFit::WholeMultiple && times >= 1) {
        place.width = UnscaledWidth * times;
        place.height = UnscaledHeight * times;
    } else {
        // Also a window smaller than 640x480.
        const int shapes = std::max(0, std::min(windowWidth / ShapeWidth, windowHeight / ShapeHeight));
        place.width = shapes * ShapeWidth;
        place.height = shapes * ShapeHeight;
    }
    place.x = (windowWidth - place.width) / 2;
    place.y = (windowHeight - place.height) / 2;
    return place;
}

int ScreenColumnAt(const PicturePlace& place, int pictureColumn) {
    return NearestLine(pictureColumn, place.width, Screen::Width);
}

int ScreenRowAt(const PicturePlace& place, int pictureRow) {
    return NearestLine(pictureRow, place.height, Screen::Height);
}

void ScreenColours(const Screen& screen, std::span<std::uint32_t> pixels) {
    const auto& palette = Screen::Palette();
    for (int y = 0; y < Screen::Height; ++y)
        for (int x = 0; x < Screen::Width; ++x)
            pixels[static_cast<std::size_t>(y) * Screen::Width + x] = Black | palette[screen.shownPixel(x, y)];
}

void ShowTextCursor(const Screen& screen, std::span<std::uint32_t> pixels) {
    const int row = screen.cursorRow(), column = screen.cursorColumn();
    // Cursor positions count from 1; one outside the screen draws nothing, which keeps the fill
    // below within the buffer.
    if (screen.mode() != Screen::Mode::Text || row < 1 || row > Screen::Rows || column < 1 || column > Screen::Columns)
        return;
    const std::uint32_t colour = Black | Screen::Palette()[screen.cell(row, column).fg & 0x0F];
    for (const int line : {CursorFirstLine, CursorFirstLine + 1}) {
        const int y = (row - 1) * Screen::CellHeight + line;
        const auto start =
            pixels.begin() + static_cast<std::ptrdiff_t>(y) * Screen::Width + (column - 1) * Screen::CellWidth;
        std::fill(start, start + Screen::CellWidth, colour);
    }
}

void PaintWindowPixels(std::span<const std::uint32_t> screenColours, const PicturePlace& place, int windowWidth,
                       int windowHeight, std::span<std::uint32_t> window, int pitch) {
    std::vector<int> columns(static_cast<std::size_t>(place.width));
    // The column mapping is the same for every row, so it is worked out once.
    for (int c = 0; c < place.width; ++c) columns[static_cast<std::size_t>(c)] = ScreenColumnAt(place, c);
    for (int y = 0; y < windowHeight; ++y) {
        // Only windowWidth pixels are touched; any padding up to `pitch` stays as it was.
        const std::span<std::uint32_t> row = window.subspan(static_cast<std::size_t>(y) * pitch, windowWidth);
        std::fill(row.begin(), row.end(), Black);
        const int pictureRow = y - place.y;
        if (pictureRow < 0 || pictureRow >= place.height) continue;
        const std::uint32_t* source =
            &screenColours[static_cast<std::size_t>(ScreenRowAt(place, pictureRow)) * Screen::Width];
        for (int c = 0; c < place.width; ++c)
            row[static_cast<std::size_t>(place.x) + static_cast<std::size_t>(c)] =
                source[columns[static_cast<std::size_t>(c)]];
    }
}

}  // namespace kestrun
