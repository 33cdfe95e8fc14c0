#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace kestrun {

// How many colours the terminal can show.
enum class ColourDepth { Sixteen, Indexed256, TrueColour };

// From the environment: COLORTERM "truecolor" or "24bit", or a TERM of
// the "-direct" kind, gives 24-bit colour, a TERM naming 256 colours gives
// 256, anything else 16. Null stands for an unset variable.
ColourDepth DetectColourDepth(const char* term, const char* colorterm);

// The entry of the xterm 256-colour palette (16-255, whose colours are
// fixed) nearest to a 0xRRGGBB colour.
int Nearest256(std::uint32_t rgb);

// SGR parameters ("38;2;0;0;170", "44", ...) that show each of the 16 EGA
// palette entries as foreground and as background at one depth.
struct SgrColours {
    std::array<std::string, 16> foreground;
    std::array<std::string, 16> background;
};
SgrColours MakeSgrColours(ColourDepth depth);

}  // namespace kestrun
