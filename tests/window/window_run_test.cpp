// The program in a window on a private X server: what the window shows,
// taken from the server and scaled back, is the snapshot of the same screen
// pixel for pixel; keys typed at the window reach the menu and a form; the
// close button and "q" end it with status 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "platform/console/screen.h"
#include "platform/console/snapshots.h"
#include "tests/support/kestrun_run.h"
#include "tests/support/platform/png_reader.h"
#include "tests/window/x_display.h"

namespace kestrun::testing {
namespace {

namespace fs = std::filesystem;
using Environment = std::vector<std::pair<std::string, std::string>>;

bool HostHasXTools() { return HostHas("Xvfb") && HostHas("xdotool") && HostHas("xwd"); }

std::string Program() { return std::string(KESTRUN_BINARY_DIR) + "/kestrun"; }

fs::path SnapshotFile(const fs::path& folder, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "screen-%06d.png", number);
    return folder / name;
}

// The snapshot the program writes at its n-th key wait, waited for.
std::optional<PngImage> WaitForSnapshot(const fs::path& folder, int number) {
    for (int i = 0; i < 400; ++i) {
        PngImage image;
        if (fs::exists(SnapshotFile(folder, number)) && ReadPng(SnapshotFile(folder, number), image).empty())
            return image;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

// The first difference between a snapshot and a screen of the scripted run, "" when none.
std::string DifferenceFrom(const PngImage& image, const Screen& screen) {
    if (image.width != Screen::Width || image.height != Screen::Height) return "the snapshot is not 640x350";
    for (int y = 0; y < Screen::Height; ++y)
        for (int x = 0; x < Screen::Width; ++x)
            if (image.at(x, y) != Screen::Palette()[screen.shownPixel(x, y)])
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs";
    return {};
}

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

// Where the picture stands in the window: everything that is not black.
// (Every screen of the test has a blue background up to its edges.)
Box PictureIn(const Screenshot& shot) {
    int left = shot.width, top = shot.height, right = -1, bottom = -1;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.at(x, y) != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return right < 0 ? Box{} : Box{left, top, right - left + 1, bottom - top + 1};
}

// What is wrong with the window as a picture of the snapshot, "" when
// nothing: its shape must be 4:3, its colours those of the palette only (no
// blending), and each snapshot pixel the one at the centre of its place.
std::string WindowDifference(const Screenshot& shot, const PngImage& image, int expectedWidth) {
    const Box box = PictureIn(shot);
    std::ostringstream why;
    if (box.width != expectedWidth || box.width * 3 != box.height * 4) {
        why << "the picture is " << box.width << "x" << box.height << " at " << box.x << "," << box.y << " in a "
            << shot.width << "x" << shot.height << " window";
        return why.str();
    }
    const std::set<std::uint32_t> palette(Screen::Palette().begin(), Screen::Palette().end());
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (!palette.contains(shot.at(x, y))) {
                why << "window pixel " << x << "," << y << " is " << std::hex << shot.at(x, y) << ", no palette colour";
                return why.str();
            }
    for (int y = 0; y < Screen::Height; ++y)
        for (int x = 0; x < Screen::Width; ++x) {
            const int wx = box.x + static_cast<int>((2 * x + 1) * static_cast<long>(box.width) / (2 * Screen::Width));
            const int wy = box.y + static_cast<int>((2 * y + 1) * static_cast<long>(box.height) / (2 * Screen::Height));
            if (shot.at(wx, wy) != image.at(x, y)) {
                why << "screen pixel " << x << "," << y << " is " << std::hex << image.at(x, y) << " but shows as "
                    << shot.at(wx, wy);
                return why.str();
            }
        }
    return {};
}

class WindowRun {
public:
    WindowRun(const VirtualDisplay& display, DriveTree& tree, const std::vector<std::string>& command,
              Environment extra)
        : display_(display), snapshots_(tree.root() / "snapshots") {
        const fs::path c = tree.root() / "c";
        Environment environment{{"DISPLAY", display.name()},
                                {"SDL_AUDIODRIVER", "dummy"},
                                {"KESTRUN_DRIVES", "C=" + c.string()},
                                {"KESTRUN_SNAPSHOTS", snapshots_.string()}};
        environment.insert(environment.end(), extra.begin(), extra.end());
        program_.emplace(command, environment, c, errorsFile());
        window_ = display.FindWindow("KESTRUN");
    }

    const std::string& window() const { return window_; }
    fs::path errorsFile() const { return snapshots_.parent_path() / "errors.txt"; }
    // What the program wrote on its standard error, for failure messages.
    std::string errors() const { return RunTool("cat " + Quoted(errorsFile().string())).output; }
    ChildProcess& program() { return *program_; }
    std::optional<PngImage> Snapshot(int number) const { return WaitForSnapshot(snapshots_, number); }

    void Keys(const std::string& keys) const {
        display_.Tool("xdotool windowfocus --sync " + window_);
        display_.Tool("xdotool key --delay 50 " + keys);
    }

    // Polls the window for at most ten seconds until it shows the snapshot;
    // returns the last difference found, "" once it shows.
    std::string ShowsInWindow(const PngImage& image, int expectedWidth) {
        const fs::path dump = snapshots_.parent_path() / "window.xwd";
        std::string difference = "no screenshot could be taken";
        for (int i = 0; i < 100; ++i) {
            const ToolRun xwd = display_.Tool("xwd -silent -id " + window_ + " -out " + Quoted(dump.string()));
            if (xwd.status != 0) {
                difference = "xwd failed: " + xwd.output;
                window_ = display_.FindWindow("KESTRUN");  // in case SDL made the window anew
            } else if (const auto shot = ReadXwd(dump)) {
                difference = WindowDifference(*shot, image, expectedWidth);
                if (difference.empty()) return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return difference;
    }

private:
    const VirtualDisplay& display_;
    fs::path snapshots_;
    std::optional<ChildProcess> program_;
    std::string window_;
};

TEST(WindowRun, ShowsTheScreensPixelForPixelTakesKeysAndEndsAtTheCloseButton) {
    if (!HostHasXTools()) GTEST_SKIP() << "Xvfb, xdotool or xwd is not installed";
    VirtualDisplay display(1600, 1200);
    ASSERT_TRUE(display.ready());
    DriveTree tree;
    tree.Map('C', "c");
    RunOptions options;
    options.keys = testing::Keys("ac") + F10();
    const RunResult scripted = RunKestrunScript(tree, options);
    ASSERT_GE(scripted.screens.size(), 4u);

    WindowRun run(display, tree, {Program(), "--window"}, {});
    ASSERT_FALSE(run.window().empty()) << "no window titled KESTRUN: " << run.errors();

    // The main menu, in the window as it opened (twice the size on this desktop), then resized.
    const auto menu = run.Snapshot(1);
    ASSERT_TRUE(menu);
    EXPECT_EQ(DifferenceFrom(*menu, scripted.screens[0]), "");
    EXPECT_EQ(run.ShowsInWindow(*menu, 1280), "");
    display.Tool("xdotool windowsize --sync " + run.window() + " 1000 800");
    EXPECT_EQ(run.ShowsInWindow(*menu, 640), "") << "after a resize to 1000x800";

    // "a" opens the add form at its source drive, "c" answers it, F10 leads back to the menu.
    const char* const keys[] = {"a", "c", "F10"};
    for (int step = 0; step < 3; ++step) {
        run.Keys(keys[step]);
        const auto screen = run.Snapshot(step + 2);
        ASSERT_TRUE(screen) << "no screen after " << keys[step];
        EXPECT_EQ(DifferenceFrom(*screen, scripted.screens[step + 1]), "") << "after " << keys[step];
        EXPECT_EQ(run.ShowsInWindow(*screen, 640), "") << "after " << keys[step];
    }

    display.PressCloseButton(run.window());
    EXPECT_EQ(run.program().WaitForExit(20), std::optional<int>(0)) << run.errors();
}

// Alt+Enter asks the window manager for the full screen, where the picture
// fills the screen's height, and back; the program sees no key.
TEST(WindowRun, AltEnterSwitchesToTheFullScreenAndBack) {
    if (!HostHasXTools()) GTEST_SKIP() << "Xvfb, xdotool or xwd is not installed";
    VirtualDisplay display(1920, 1080);
    ASSERT_TRUE(display.ready());
    if (!display.StartWindowManager()) GTEST_SKIP() << "evilwm is not installed";
    DriveTree tree;
    tree.Map('C', "c");
    WindowRun run(display, tree, {Program(), "--window"}, {});
    ASSERT_FALSE(run.window().empty()) << "no window titled KESTRUN: " << run.errors();
    const auto menu = run.Snapshot(1);
    ASSERT_TRUE(menu);
    EXPECT_EQ(run.ShowsInWindow(*menu, 1280), "");
    run.Keys("alt+Return");
    EXPECT_EQ(run.ShowsInWindow(*menu, 1440), "") << "in the full screen";
    run.Keys("alt+Return");
    EXPECT_EQ(run.ShowsInWindow(*menu, 1280), "") << "back in the window";
    run.Keys("q");
    EXPECT_EQ(run.program().WaitForExit(20), std::optional<int>(0)) << run.errors();
    EXPECT_FALSE(fs::exists(SnapshotFile(tree.root() / "snapshots", 2))) << "Alt+Enter reached the program";
}

TEST(WindowRun, ChosenByTheEnvironmentRunsWithoutAudioAndQuitsOnQ) {
    if (!HostHasXTools()) GTEST_SKIP() << "Xvfb, xdotool or xwd is not installed";
    VirtualDisplay display(1024, 768);
    ASSERT_TRUE(display.ready());
    DriveTree tree;
    tree.Map('C', "c");
    // An audio driver that does not exist: the speaker stays silent.
    WindowRun run(display, tree, {Program()}, {{"KESTRUN_HOST", "window"}, {"SDL_AUDIODRIVER", "no-such-driver"}});
    ASSERT_FALSE(run.window().empty()) << "no window titled KESTRUN: " << run.errors();
    const auto menu = run.Snapshot(1);
    ASSERT_TRUE(menu);
    EXPECT_EQ(run.ShowsInWindow(*menu, 640), "") << "a desktop too small for twice the size";
    run.Keys("q");
    EXPECT_EQ(run.program().WaitForExit(20), std::optional<int>(0)) << run.errors();
}

TEST(WindowRun, WithoutADisplaySaysSoAndEnds) {
    // SDL's drivers that show nothing are not taken for a desktop.
    const ToolRun run =
        RunTool("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 20 " +
                Quoted(Program()) + " --window");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("kestrun: No window can be opened"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace kestrun::testing
