/*
 * Turns a PNG into 0xRRGGBB pixels in two steps: ReadPng opens the file and checks its signature,
 * then DecodePng lets libpng decode it and copies the rows out. The image is written only after
 * the whole file has decoded, so a failed read leaves it as it was.
 */
#include "tests/support/platform/png_reader.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "common/stdio_file.h"

namespace kestrun {
namespace {

namespace fs = std::filesystem;

using File = StdioFile;

// libpng reports failures by a long jump back into the routine that set it.
bool DecodePng(std::FILE* file, PngImage& image) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // A libpng error in the calls below lands here a second time with a nonzero value, so this
    // branch also frees a half-read picture.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    // Leaves 8-bit samples without alpha, palette entries turned into RGB, so a pixel has one
    // channel (grey) or three.
    png_read_png(png, info,
                 PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_PACKING | PNG_TRANSFORM_EXPAND | PNG_TRANSFORM_STRIP_ALPHA,
                 nullptr);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    const int channels = png_get_channels(png, info);
    png_bytepp rows = png_get_rows(png, info);
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const png_bytep p = rows[y] + x * channels;
            // Grey 0x80 becomes 0x808080.
            image.pixels[static_cast<std::size_t>(y) * image.width + x] =
                channels >= 3 ? (p[0] << 16 | p[1] << 8 | p[2]) : (p[0] << 16 | p[0] << 8 | p[0]);
        }
    // Frees the rows too, so the pixels must be copied before this.
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

std::string ReadPng(const fs::path& file, PngImage& image) {
    File in(std::fopen(file.c_str(), "rb"));
    if (!in) return "cannot open " + file.string();
    unsigned char signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, in.get()) != sizeof signature || png_sig_cmp(signature, 0, 8) != 0)
        return file.string() + " is not a PNG file";
    // libpng is not told that eight bytes were consumed, so it must meet the signature again.
    std::rewind(in.get());
    return DecodePng(in.get(), image) ? std::string() : file.string() + " is a damaged PNG file";
}

}  // namespace kestrun
