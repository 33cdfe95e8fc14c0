/*
 * Follows the screen's picture into a window: where a 4:3 picture is placed, which screen line
 * each of its pixels shows, what is painted in and around it, and how the text cursor is added.
 * The placement comes first, and the mapping and painting take it as their input. The expected
 * places are written out as numbers, while the mapping is checked by counting how often each row
 * and column turns up.
 */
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
    // From 640x480 up the size is a whole multiple: 1920x1080 holds it twice, 1280x960, leaving
    // (1920 - 1280) / 2 = 320 at the left and 60 above. Smaller windows get the largest 4:3 size
    // instead, so 401x300 gives 400x300 with the odd column at the right. 3x2 has no room for even
    // 4 by 3 pixels, and the picture is empty.
    for (const Case& c :
         {Case{640, 480, {0, 0, 640, 480}}, Case{1280, 960, {0, 0, 1280, 960}}, Case{1000, 800, {180, 160, 640, 480}},
          Case{1920, 1080, {320, 60, 1280, 960}}, Case{3840, 2160, {640, 120, 2560, 1920}},
          Case{2000, 600, {680, 60, 640, 480}}, Case{401, 300, {0, 0, 400, 300}}, Case{3, 2, {1, 1, 0, 0}}}) {
        const PicturePlace p = PlacePicture(c.width, c.height);
        EXPECT_EQ((std::vector{p.x, p.y, p.width, p.height}),
                  (std::vector{c.place.x, c.place.y, c.place.width, c.place.height}))
            << c.width << "x" << c.height;
    }
}

// The full screen's size is not the user's choice: the picture fills it.
TEST(WindowPicture, FullScreenTakesTheLargestFourThirds) {
    struct Case {
        int width, height;
        PicturePlace place;
    };
    // The tighter side decides: at 1366x768 the height gives 768 * 4 / 3 = 1024 columns, centred
    // at (1366 - 1024) / 2 = 171. At 1280x1024 the width decides and 32 rows stay free above.
    for (const Case& c : {Case{1920, 1080, {240, 0, 1440, 1080}}, Case{1366, 768, {171, 0, 1024, 768}},
                          Case{1280, 1024, {0, 32, 1280, 960}}, Case{1600, 1200, {0, 0, 1600, 1200}}}) {
        const PicturePlace p = PlacePicture(c.width, c.height, PictureFit::Largest);
        EXPECT_EQ((std::vector{p.x, p.y, p.width, p.height}),
                  (std::vector{c.place.x, c.place.y, c.place.width, c.place.height}))
            << c.width << "x" << c.height;
    }
}

// Every screen row and column is shown, in order, none left out, each as
// often as the picture's size asks, give or take one; at a whole multiple
// every column exactly that many times.
TEST(WindowPicture, EveryScreenLineShownInOrder) {
    struct Case {
        int width, height;
        PictureFit fit;
    };
    for (const Case& c : {Case{640, 480, PictureFit::WholeMultiple}, Case{1280, 960, PictureFit::WholeMultiple},
                          Case{1920, 1440, PictureFit::WholeMultiple}, Case{1920, 1080, PictureFit::Largest},
                          Case{1366, 768, PictureFit::Largest}}) {
        const PicturePlace place = PlacePicture(c.width, c.height, c.fit);
        std::vector<int> columnTimes(Screen::Width), rowTimes(Screen::Height);
        // Equal neighbours are allowed, as a column may repeat, but a step back is not. Starting
        // from 0 also catches a negative column before it is used as an index.
        for (int x = 0, last = 0; x < place.width; ++x) {
            const int column = ScreenColumnAt(place, x);
            ASSERT_GE(column, last);
            last = column;
            ++columnTimes[static_cast<std::size_t>(column)];
        }
        for (int y = 0, last = 0; y < place.height; ++y) {
            const int row = ScreenRowAt(place, y);
            ASSERT_GE(row, last);
            last = row;
            ++rowTimes[static_cast<std::size_t>(row)];
        }
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        // The quotient is the least number of times a line is shown. A picture 1440 wide over 640
        // columns gives 2, so each column appears two or three times; at 1280 it must be exactly
        // two.
        const int columns = place.width / Screen::Width, rows = place.height / Screen::Height;
        const bool whole = place.width % Screen::Width == 0;
        for (int n : columnTimes) {
            EXPECT_GE(n, columns) << what;
            EXPECT_LE(n, whole ? columns : columns + 1) << what;
        }
        for (int n : rowTimes) {
            EXPECT_GE(n, rows) << what;
            EXPECT_LE(n, rows + 1) << what;
        }
    }
}

// The window holds the screen's colours and black, with the rows and
// columns a window's pitch wider than it is left alone.
TEST(WindowPicture, PaintsThePictureAndBlackAround) {
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(Screen::Width) * Screen::Height, 0xFF0000AA);
    colours[0] = 0xFFFFFF55;                                                             // top left yellow
    colours[static_cast<std::size_t>(Screen::Height) * Screen::Width - 1] = 0xFFFF5555;  // bottom right light red
    const int width = 700, height = 500, pitch = 704;
    // The filling value is neither black nor a colour of the picture, so a pixel that was not
    // painted can be told from one that was.
    std::vector<std::uint32_t> window(static_cast<std::size_t>(pitch) * height, 0x12345678);
    // The picture is 640x480 at (30, 10), since (700 - 640) / 2 = 30 and (500 - 480) / 2 = 10. It
    // therefore ends at (669, 489), and the checks below sit on both sides of these corners.
    PaintWindowPixels(colours, PlacePicture(width, height), width, height, window, pitch);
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
        // Two lines of eight pixels make 16. A pixel already in the letter's colour would not
        // count as changed, so the total also shows that the glyph leaves both lines free.
        EXPECT_EQ(changed, mode == Screen::Mode::Text ? 16 : 0);
    }
}

}  // namespace
}  // namespace kestrun
