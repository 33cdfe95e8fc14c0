#pragma once
#include <cstdint>

namespace kestrun {

// The 8x14 glyphs of code page 437, one byte per pixel row from the top,
// bit 7 the leftmost pixel. Made at build time from a VGA console font.
extern const std::uint8_t FontGlyphs[256][14];

inline bool GlyphPixel(unsigned char ch, int x, int y) { return (FontGlyphs[ch][y] >> (7 - x)) & 1; }

}  // namespace kestrun
