// The file copy of extract single file: throughput, and that the heap is
// not touched per block (allocations per copy stay the same at every size).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "platform/dos/dos.h"
#include "program/program.h"

namespace {

std::atomic<long> allocations{0};

// The heap block goes back through a function of our own: g++ takes a free()
// inside a replaced operator delete for a mismatched pair and warns.
void* Take(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void Give(void* p) noexcept { std::free(p); }

}  // namespace

void* operator new(std::size_t size) { return Take(size); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }

namespace {

namespace fs = std::filesystem;

void CopyFileOfSize(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / ("kestrun-copy-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    const auto size = static_cast<std::size_t>(state.range(0));
    std::ofstream(root / "SOURCE.BIN", std::ios::binary) << std::string(size, 'k');
    kestrun::Dos::DriveTable drives{};
    drives['C' - 'A'] = root;
    kestrun::Dos dos(drives, root);
    kestrun::MachineFiles files(dos);

    long before = allocations;
    for (auto _ : state) {
        short status = 1;
        kestrun::CopyFile(files, "C:\\SOURCE.BIN", "C:\\COPY.BIN", status);
        if (status != 0) state.SkipWithError("the copy failed");
    }
    state.counters["allocations_per_copy"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
    fs::remove_all(root);
}

BENCHMARK(CopyFileOfSize)->Arg(0)->Arg(4096)->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20);

}  // namespace

BENCHMARK_MAIN();
