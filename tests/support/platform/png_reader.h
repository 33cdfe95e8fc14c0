#pragma once
// PNG files read back for comparison: the program's snapshots, a window's
// screenshots, the reference pictures.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrun {

// A PNG read back as 0xRRGGBB pixels, row by row.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
// Returns an empty text, or what went wrong.
std::string ReadPng(const std::filesystem::path& file, PngImage& image);

}  // namespace kestrun
