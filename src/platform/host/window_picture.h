#pragma once
#include <cstdint>
#include <span>

#include "platform/console/screen.h"

namespace kestrun {

// Where the 640x350 screen stands in a window: in the 4:3 shape an EGA
// monitor gave it (its pixels taller than wide), centred, black around it.
// In a window the picture is the largest whole multiple of 640x480 that
// fits, so that every column is repeated alike; in the full screen, whose
// size the user cannot choose, it is the largest 4:3 picture that fits.
// Each row and column of the picture shows the screen's line nearest to
// its centre. Nothing is ever blended, so every pixel shown is one of the
// 16 palette colours.
struct PicturePlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

enum class PictureFit { WholeMultiple, Largest };
PicturePlace PlacePicture(int windowWidth, int windowHeight, PictureFit fit = PictureFit::WholeMultiple);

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
void PaintWindowPixels(std::span<const std::uint32_t> screenColours, const PicturePlace& place, int windowWidth,
                       int windowHeight, std::span<std::uint32_t> window, int pitch);

}  // namespace kestrun
