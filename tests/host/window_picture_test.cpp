#include "platform/host/window_picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrun {
namespace {

TEST(WindowPicture, FourThirdsAsLargeAsFitsCentred) {
    struct Case {
        int width, height;
        PicturePlace place;
    };
    for (const Case& c : {Case{640, 480, {0, 0, 640, 480}}, Case{1280, 960, {0, 0, 1280, 960}},
                          Case{1000, 800, {180, 160, 640, 480}}, Case{1920, 1080, {320, 60, 1280, 960}},
                          Case{3840, 2160, {640, 120, 2560, 1920}}, Case{2000, 600, {680, 60, 640, 480}},
                          Case{401, 300, {0, 0, 400, 300}}, Case{3, 2, {1, 1, 0, 0}}}) {
        const PicturePlace p = PlacePicture(c.width, c.height);
        EXPECT_EQ((std::vector{p.x, p.y, p.width, p.height}),
                  (std::vector{c.place.x, c.place.y, c.place.width, c.place.height}))
            << c.width << "x" << c.height;
    }
}

// Every screen row and column is shown, in order, none left out; at a
// whole scale each column exactly that many times, each row as often as
// the 4:3 shape asks, give or take one.
TEST(WindowPicture, EveryScreenLineShownInOrder) {
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{1280, 960}, std::pair{1920, 1440}}) {
        const PicturePlace place = PlacePicture(width, height);
        std::vector<int> columnTimes(Screen::Width), rowTimes(Screen::Height);
        for (int c = 0, last = 0; c < place.width; ++c) {
            const int column = ScreenColumnAt(place, c);
            ASSERT_GE(column, last);
            last = column;
            ++columnTimes[static_cast<std::size_t>(column)];
        }
        for (int r = 0, last = 0; r < place.height; ++r) {
            const int row = ScreenRowAt(place, r);
            ASSERT_GE(row, last);
            last = row;
            ++rowTimes[static_cast<std::size_t>(row)];
        }
        const int times = width / Screen::Width;
        for (int n : columnTimes) EXPECT_EQ(n, times) << width << "x" << height;
        const int fewest = place.height / Screen::Height;
        for (int n : rowTimes) {
            EXPECT_GE(n, fewest) << width << "x" << height;
            EXPECT_LE(n, fewest + 1) << width << "x" << height;
        }
    }
}

// The window holds the screen's colours and black, with the rows and
// columns a window's pitch wider than it is left alone.
TEST(WindowPicture, PaintsThePictureAndBlackAround) {
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(Screen::Width) * Screen::Height, 0xFF0000AA);
    colours[0] = 0xFFFFFF55;                                                          // top left yellow
    colours[static_cast<std::size_t>(Screen::Height) * Screen::Width - 1] = 0xFFFF5555;  // bottom right light red
    const int width = 700, height = 500, pitch = 704;
    std::vector<std::uint32_t> window(static_cast<std::size_t>(pitch) * height, 0x12345678);
    PaintWindowPixels(colours, width, height, window, pitch);
    auto at = [&](int x, int y) { return window[static_cast<std::size_t>(y) * pitch + x]; };
    EXPECT_EQ(at(0, 0), 0xFF000000u);
    EXPECT_EQ(at(29, 10), 0xFF000000u);
    EXPECT_EQ(at(30, 10), 0xFFFFFF55u);
    EXPECT_EQ(at(31, 11), 0xFF0000AAu);
    EXPECT_EQ(at(669, 489), 0xFFFF5555u);
    EXPECT_EQ(at(670, 489), 0xFF000000u);
    EXPECT_EQ(at(669, 490), 0xFF000000u);
    EXPECT_EQ(at(700, 0), 0x12345678u) << "past the window's width";
}

// The underline in the text mode takes the colour of the cursor's cell; the
// graphics mode shows no cursor.
TEST(WindowPicture, TextCursorUnderlinesItsCell) {
    for (const Screen::Mode mode : {Screen::Mode::Text, Screen::Mode::Graphics}) {
        Screen screen;
        screen.setMode(mode);
        screen.setCell(3, 80, Screen::Cell{'A', 14, 1});
        screen.setCursor(3, 80);
        std::vector<std::uint32_t> plain(static_cast<std::size_t>(Screen::Width) * Screen::Height);
        ScreenColours(screen, plain);
        std::vector<std::uint32_t> shown = plain;
        ShowTextCursor(screen, shown);
        int changed = 0;
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i] != plain[i]) {
                ++changed;
                const int x = static_cast<int>(i % Screen::Width), y = static_cast<int>(i / Screen::Width);
                EXPECT_TRUE(x >= 632 && (y == 2 * 14 + 11 || y == 2 * 14 + 12)) << x << "," << y;
                EXPECT_EQ(shown[i], 0xFF000000 | Screen::Palette()[14]);
            }
        EXPECT_EQ(changed, mode == Screen::Mode::Text ? 16 : 0);
    }
}

}  // namespace
}  // namespace kestrun
