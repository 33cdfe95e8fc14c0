// How long the terminal host takes to turn the screen into bytes, and how
// many bytes it writes: a full paint of a busy screen, and a repaint after
// one cell changed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/console/console.h"
#include "platform/host/terminal_renderer.h"

namespace kestrun {
namespace {

class NoHost final : public Host {
public:
    void Present(const Screen&) override {}
    std::optional<Key> WaitKey(int) override { return std::nullopt; }
    std::uint64_t Now() override { return 0; }
    void Sleep(int) override {}
    void Bell() override {}
    void Tone(int, int) override {}
};

// Every cell holds a character, colours change all along, the menu's
// double border runs round and a filled box and a frame sit inside.
std::unique_ptr<Console> BusyScreen(NoHost& host) {
    auto console = std::make_unique<Console>(host);
    console->SetColours(14, 1);
    console->ClearScreen();
    console->GraphicsScreen();
    for (int row = 1; row <= Screen::Rows; ++row) {
        std::string line;
        for (int column = 1; column <= Screen::Columns; ++column)
            line += static_cast<char>(0x21 + (row * 7 + column * 13) % 0xDE);
        console->SetColours(1 + row % 15, 1);
        console->PlaceCursor(row, 1);
        console->Print(line.substr(0, row == Screen::Rows ? 79 : 80), false);
    }
    console->BoxOutline(5, 5, 635, 345, 14);
    console->BoxOutline(5, 5, 635, 345, 12, 0xCCCC);
    console->BoxOutline(7, 7, 633, 343, 14);
    console->BoxOutline(7, 7, 633, 343, 12, 0xCCCC);
    console->FilledBox(100, 100, 300, 200, 4);
    console->BoxOutline(350, 100, 550, 200, 15);
    return console;
}

void FullPaint(benchmark::State& state, ColourDepth depth) {
    NoHost host;
    const auto console = BusyScreen(host);
    TerminalRenderer renderer(depth);
    std::size_t bytes = 0;
    for (auto _ : state) {
        renderer.Invalidate();
        const std::string out = renderer.Render(console->screen());
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes_written"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(FullPaint, true_colour, ColourDepth::TrueColour);
BENCHMARK_CAPTURE(FullPaint, colours_256, ColourDepth::Indexed256);
BENCHMARK_CAPTURE(FullPaint, colours_16, ColourDepth::Sixteen);

void RepaintOneChangedCell(benchmark::State& state) {
    NoHost host;
    const auto console = BusyScreen(host);
    TerminalRenderer renderer(ColourDepth::TrueColour);
    renderer.Render(console->screen());
    std::size_t bytes = 0;
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        console->SetColours(flip ? 15 : 10, 1);
        console->PlaceCursor(12, 40);
        console->Print(flip ? "A" : "B", false);
        flip = !flip;
        state.ResumeTiming();
        const std::string out = renderer.Render(console->screen());
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes_written"] = static_cast<double>(bytes);
}
BENCHMARK(RepaintOneChangedCell);

}  // namespace
}  // namespace kestrun

BENCHMARK_MAIN();
