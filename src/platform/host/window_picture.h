#pragma once
#include <cstdint>
#include <span>

#include "platform/console/screen.h"

namespace kestrun {

// Where the 640x350 screen stands in a window: in the 4:3 shape an EGA
// monitor gave it (its pixels taller than wide), as large as fits, centred,
// black around it. Columns are repeated a whole number of times whenever
// the window is at least 640x480; rows as often as the 4:3 shape asks, each
// window row showing the screen row nearest to its centre. Nothing is ever
// blended, so every pixel shown is one of the 16 palette colours.
struct PicturePlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

PicturePlace PlacePicture(int windowWidth, int windowHeight);

// The screen row or column a row or column of the picture shows.
int ScreenColumnAt(const PicturePlace& place, int pictureColumn);
int ScreenRowAt(const PicturePlace& place, int pictureRow);

// The screen as 0xFFRRGGBB pixels, row by row (Width x Height of them).
void ScreenColours(const Screen& screen, std::span<std::uint32_t> pixels);

// The text mode's cursor over the screen's colours: an underline on pixel
// rows 11 and 12 of the cursor's cell, in the colour of the character there,
// as the EGA shows it. The graphics mode has no cursor and gets none.
void ShowTextCursor(const Screen& screen, std::span<std::uint32_t> pixels);

// Paints the window's pixels (`pitch` of them to a row) from the screen's
// colours: the picture in its place, black around it.
void PaintWindowPixels(std::span<const std::uint32_t> screenColours, int windowWidth, int windowHeight,
                       std::span<std::uint32_t> window, int pitch);

}  // namespace kestrun
