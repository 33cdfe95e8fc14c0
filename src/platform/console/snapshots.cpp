/*
 * Writes the emulated screen to PNG files, numbered one after another as the console calls back on
 * a wait for a key. Installation reads the environment once, makes the directory, scans it for the
 * highest number in use and leaves the console a callback holding that count. Each shot is
 * flattened to RGB bytes, encoded through libpng into a side file and renamed into place. Failures
 * travel as text, empty for success; the callback keeps no text but turns its count negative,
 * which ends the writing.
 */
#include "platform/console/snapshots.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/stdio_file.h"
#include "platform/console/console.h"

namespace kestrun {
namespace {

namespace fs = std::filesystem;

using File = StdioFile;

std::vector<std::uint8_t> RgbRows(const Screen& screen) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(Screen::Width) * Screen::Height * 3);
    std::size_t i = 0;
    for (int y = 0; y < Screen::Height; ++y)
        for (int x = 0; x < Screen::Width; ++x) {
            const std::uint32_t colour = Screen::Palette()[screen.shownPixel(x, y)];
            // A palette entry is 0xRRGGBB: 0xAA5500 becomes the bytes AA, 55, 00, in the order
            // PNG_COLOR_TYPE_RGB expects.
            rgb[i++] = static_cast<std::uint8_t>(colour >> 16);
            rgb[i++] = static_cast<std::uint8_t>(colour >> 8);
            rgb[i++] = static_cast<std::uint8_t>(colour);
        }
    return rgb;
}

// libpng reports failures by a long jump back into the routine that set it.
bool EncodePng(std::FILE* file, const std::vector<std::uint8_t>& rgb) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // Built before setjmp, so that a jump back finds it alive and the return destroys it. An
    // object with a destructor must not be created between setjmp and the libpng calls that may
    // jump.
    std::vector<png_bytep> rows(Screen::Height);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, Screen::Width, Screen::Height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    for (int y = 0; y < Screen::Height; ++y)
        rows[y] = const_cast<png_bytep>(rgb.data() + static_cast<std::size_t>(y) * Screen::Width * 3);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

constexpr char SnapshotPattern[] = "screen-%06d.png";

// Snapshots of an earlier run in the same directory stay: numbering goes on after them.
int HighestSnapshotNumber(const fs::path& folder) {
    int highest = 0;
    std::error_code error;
    // A directory that cannot be opened makes this loop empty, and numbering starts at 1.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        int number = 0;
        char end = 0;
        // The %c shows that the text after the number matched too: "screen-7.txt" converts only
        // the number and yields 1, not 2.
        if (std::sscanf(entry.path().filename().c_str(), "screen-%d.pn%c", &number, &end) == 2 && end == 'g')
            highest = std::max(highest, number);
    }
    return highest;
}

}  // namespace

std::string WriteScreenPng(const Screen& screen, const fs::path& file) {
    const fs::path partial = file.string() + ".part";
    File out(std::fopen(partial.c_str(), "wb"));
    if (!out) return "cannot create " + partial.string();
    const bool encoded = EncodePng(out.get(), RgbRows(screen));
    // Closed even after a failed encoding, and before the rename, because buffered bytes may fail
    // to reach the disk only here. release() keeps the File from closing it again.
    const bool closed = std::fclose(out.release()) == 0;
    std::error_code error;
    if (encoded && closed) fs::rename(partial, file, error);
    if (!encoded || !closed || error) {
        fs::remove(partial, error);
        return "cannot write " + file.string();
    }
    return {};
}

std::string InstallSnapshotsFromEnvironment(Console& console) {
    const char* directory = std::getenv("KESTRUN_SNAPSHOTS");
    if (directory == nullptr || *directory == '\0') return {};
    const fs::path folder(directory);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder))
        return "KESTRUN_SNAPSHOTS: cannot make the directory " + folder.string() + ": " + error.message();
    // Shared through a pointer, so copies of the callback count together and its const call
    // operator can still change the number.
    auto counter = std::make_shared<int>(HighestSnapshotNumber(folder));
    console.AddKeyWaitObserver([folder, counter](const Screen& screen) {
        if (*counter < 0) return;
        char name[32];
        std::snprintf(name, sizeof name, SnapshotPattern, ++*counter);
        if (!WriteScreenPng(screen, folder / name).empty()) *counter = -1;
    });
    return {};
}

}  // namespace kestrun
