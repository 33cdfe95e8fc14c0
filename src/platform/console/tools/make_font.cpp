// Turns 8x14 PSF console fonts into the C++ table of the screen's glyphs.
//
//   make_font OUTPUT.cpp BASE.psf[.gz] [CODE=FONT.psf[.gz]:INDEX ...]
//
// BASE supplies every glyph in its own order, which must be code page 437's;
// each CODE=... takes the glyph of code CODE from position INDEX of another
// font instead (for the few codes where the base's code page differs).
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int GlyphHeight = 14;
constexpr int GlyphCount = 256;
using Glyph = std::vector<std::uint8_t>;

std::vector<std::uint8_t> ReadGzipOrPlain(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");  // reads plain files unchanged too
    if (file == nullptr) throw std::runtime_error("cannot open " + path);
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    int got = 0;
    while ((got = gzread(file, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    gzclose(file);
    if (got < 0) throw std::runtime_error("cannot read " + path);
    return bytes;
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The glyphs of a PSF version 1 or 2 font, which must be 8 pixels wide and 14 high.
std::vector<Glyph> ReadPsf(const std::string& path) {
    const std::vector<std::uint8_t> b = ReadGzipOrPlain(path);
    std::size_t offset = 0, count = 0, height = 0, bytesPerGlyph = 0, width = 8;
    if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
        offset = 4;
        count = (b[2] & 1) ? 512 : 256;
        height = bytesPerGlyph = b[3];
    } else if (b.size() >= 32 && Le32(b, 0) == 0x864AB572) {
        offset = Le32(b, 8);
        count = Le32(b, 16);
        bytesPerGlyph = Le32(b, 20);
        height = Le32(b, 24);
        width = Le32(b, 28);
    } else {
        throw std::runtime_error(path + " is not a PSF font");
    }
    if (width != 8 || height != GlyphHeight || bytesPerGlyph != GlyphHeight)
        throw std::runtime_error(path + " is not an 8x14 font");
    if (count < GlyphCount || b.size() < offset + count * bytesPerGlyph)
        throw std::runtime_error(path + " is too short");
    std::vector<Glyph> glyphs;
    for (std::size_t g = 0; g < count; ++g) {
        const auto first = b.begin() + static_cast<long>(offset + g * bytesPerGlyph);
        glyphs.emplace_back(first, first + GlyphHeight);
    }
    return glyphs;
}

// "CODE=FONT:INDEX" with numbers in C notation (0x9B or 155).
void ApplyOverride(const std::string& choice, std::vector<Glyph>& glyphs,
                   std::map<std::string, std::vector<Glyph>>& fonts) {
    const auto equals = choice.find('=');
    const auto colon = choice.rfind(':');
    if (equals == std::string::npos || colon == std::string::npos || colon < equals)
        throw std::runtime_error("bad glyph override: " + choice);
    const unsigned long code = std::stoul(choice.substr(0, equals), nullptr, 0);
    const std::string font = choice.substr(equals + 1, colon - equals - 1);
    const unsigned long index = std::stoul(choice.substr(colon + 1), nullptr, 0);
    if (!fonts.count(font)) fonts[font] = ReadPsf(font);
    if (code >= GlyphCount || index >= fonts[font].size()) throw std::runtime_error("glyph out of range: " + choice);
    glyphs[code] = fonts[font][index];
}

void WriteTable(const std::string& path, const std::vector<Glyph>& glyphs) {
    std::ofstream out(path + ".tmp");
    out << "// Made at build time from the console fonts; do not edit.\n"
           "#include \"platform/console/font.h\"\n\n"
           "namespace kestrun {\n\nconst std::uint8_t FontGlyphs[256][14] = {\n";
    char hex[8];
    for (int code = 0; code < GlyphCount; ++code) {
        out << "    {";
        for (int row = 0; row < GlyphHeight; ++row) {
            std::snprintf(hex, sizeof hex, "0x%02X", glyphs[code][row]);
            out << hex << (row + 1 < GlyphHeight ? ", " : "");
        }
        out << "},\n";
    }
    out << "};\n\n}  // namespace kestrun\n";
    out.close();
    if (!out || std::rename((path + ".tmp").c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_font OUTPUT.cpp BASE.psf [CODE=FONT:INDEX ...]\n");
        return 2;
    }
    try {
        std::vector<Glyph> glyphs = ReadPsf(argv[2]);
        glyphs.resize(GlyphCount);
        std::map<std::string, std::vector<Glyph>> fonts;
        for (int i = 3; i < argc; ++i) ApplyOverride(argv[i], glyphs, fonts);
        WriteTable(argv[1], glyphs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_font: %s\n", e.what());
        return 1;
    }
    return 0;
}
