// The cost of one frame of the window: the screen in palette colours, then
// scaled into the window's pixels (what a repaint does before SDL copies it).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/console/screen.h"
#include "platform/host/window_picture.h"

namespace {

kestrun::Screen BusyScreen() {
    kestrun::Screen screen;
    screen.setMode(kestrun::Screen::Mode::Graphics);
    // Blocks 8 pixels wide and 14 high step through the 16 colours, so blocks side by side always
    // differ: pixel (100, 30) gets (12 + 2) % 16 = 14.
    for (int y = 0; y < kestrun::Screen::Height; ++y)
        for (int x = 0; x < kestrun::Screen::Width; ++x)
            screen.setPixel(x, y, static_cast<std::uint8_t>((x / 8 + y / 14) % 16));
    return screen;
}

void BM_WindowFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const auto fit = state.range(2) ? kestrun::PictureFit::Largest : kestrun::PictureFit::WholeMultiple;
    const kestrun::Screen screen = BusyScreen();
    // Both buffers are sized once, before the timed loop, so that no frame pays for allocating
    // them here.
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(kestrun::Screen::Width) * kestrun::Screen::Height);
    std::vector<std::uint32_t> window(static_cast<std::size_t>(width) * height);
    // The place depends only on the window size and the fit, so it is worked out once and left out
    // of the frame's time.
    const kestrun::PicturePlace place = kestrun::PlacePicture(width, height, fit);
    for (auto _ : state) {
        kestrun::ScreenColours(screen, colours);
        kestrun::PaintWindowPixels(colours, place, width, height, window, width);
        benchmark::DoNotOptimize(window.data());
    }
    // One item is one frame, so the items rate reads as frames per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WindowFrame)->Args({640, 480, 0})->Args({1280, 960, 0})->Args({1920, 1080, 1})->Args({3840, 2160, 1});

}  // namespace
BENCHMARK_MAIN();
