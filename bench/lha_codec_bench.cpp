// The LZH codecs over the benchmark corpus: archive size and MB/s for
// compression (-lh5-, -lh6-, -lh7-, and -lh5- at maximum compression) and
// for extraction, beside the corpus README's figures for LHa for UNIX 1.14i.
// The methods of other archivers that are only read are timed on their
// fixture members. Peak heap use comes from a counting allocator, and is
// also measured on a long stream made on the fly (64 MiB; 8 MiB, many segments, for the slow
// maximum compression), to show it does not grow with the input.
//
// The corpus is not kept in the repository: the files are read from the
// folder KESTRUN_BENCH_CORPUS names, else from bench/corpus in the source
// tree. Without them the corpus benchmarks are skipped with a message.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "lha/archive.h"
#include "lha/codec/codec.h"

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* CountedAlloc(std::size_t size) {
    void* block = std::malloc(size + 16);
    if (block == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    const std::size_t now = liveBytes.fetch_add(size) + size;
    std::size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {}
    return static_cast<char*>(block) + 16;
}

void CountedFree(void* p) {
    if (p == nullptr) return;
    void* block = static_cast<char*>(p) - 16;
    liveBytes.fetch_sub(*static_cast<std::size_t*>(block));
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }

namespace {

using Bytes = std::vector<std::uint8_t>;

struct CorpusFile {
    std::string name;
    Bytes data;
};

std::string CorpusFolder() {
    const char* chosen = std::getenv("KESTRUN_BENCH_CORPUS");
    return chosen != nullptr && *chosen != '\0' ? chosen : KESTRUN_SOURCE_DIR "/bench/corpus";
}

// The names of the corpus files that could not be read; empty when all were.
std::string missingCorpusFiles;

const std::vector<CorpusFile>& Corpus() {
    static const std::vector<CorpusFile> files = [] {
        std::vector<CorpusFile> list;
        for (const char* name : {"alice29.txt", "asyoulik.txt", "fireworks.jpeg", "geo.protodata", "html", "html_x_4",
                                 "kppkn.gtb", "lcet10.txt", "paper-100k.pdf", "plrabn12.txt", "urls.10K"}) {
            std::ifstream in(CorpusFolder() + "/" + name, std::ios::binary);
            if (!in) missingCorpusFiles += std::string(missingCorpusFiles.empty() ? "" : ", ") + name;
            list.push_back({name, Bytes(std::istreambuf_iterator<char>(in), {})});
        }
        return list;
    }();
    return files;
}

// Skips the benchmark, saying why, when the corpus is not all there: figures
// from part of it would not compare with the reference.
bool CorpusIsThere(benchmark::State& state) {
    Corpus();
    if (missingCorpusFiles.empty()) return true;
    state.SkipWithError(("the benchmark corpus is missing from " + CorpusFolder() + " (" + missingCorpusFiles +
                         "); set KESTRUN_BENCH_CORPUS to the folder that holds it")
                            .c_str());
    return false;
}

std::uint64_t CorpusBytes() {
    std::uint64_t total = 0;
    for (const CorpusFile& f : Corpus()) total += f.data.size();
    return total;
}

class MemorySource : public lha::ByteSource {
public:
    explicit MemorySource(const Bytes& data) : data_(data) {}
    std::size_t Read(std::uint8_t* out, std::size_t size) override {
        const std::size_t n = std::min(size, data_.size() - pos_);
        std::memcpy(out, data_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    const Bytes& data_;
    std::size_t pos_ = 0;
};

class VectorSink : public lha::ByteSink {
public:
    void Write(const std::uint8_t* data, std::size_t size) override { bytes.insert(bytes.end(), data, data + size); }
    Bytes bytes;
};

class CountingSink : public lha::ByteSink {
public:
    void Write(const std::uint8_t*, std::size_t size) override { count += size; }
    std::uint64_t count = 0;
};

// What extraction does with the output besides writing it: its CRC.
class CrcSink : public lha::ByteSink {
public:
    void Write(const std::uint8_t* data, std::size_t size) override { crc = lha::Crc16(crc, data, size); }
    std::uint16_t crc = 0;
};

// Text-like input made as it is read: repeated phrases with varying words.
class GeneratedSource : public lha::ByteSource {
public:
    explicit GeneratedSource(std::uint64_t size) : left_(size) {}
    std::size_t Read(std::uint8_t* out, std::size_t size) override {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, left_));
        for (std::size_t i = 0; i < n; ++i) {
            state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
            const unsigned r = static_cast<unsigned>(state_ >> 59);
            out[i] = r < 4 ? static_cast<std::uint8_t>(' ') : static_cast<std::uint8_t>('a' + (r + i / 64) % 26);
        }
        left_ -= n;
        return n;
    }

private:
    std::uint64_t left_;
    std::uint64_t state_ = 1;
};

// The members' data, each stored instead when that is smaller.
std::uint64_t MemberTotal(const std::vector<std::uint64_t>& packed) {
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < Corpus().size(); ++i)
        total += std::min<std::uint64_t>(packed[i], Corpus()[i].data.size());
    return total;
}

// An archive's size from its members: their data, the level-1 header that
// kestrun-lha writes by default (44 bytes plus the name), the end marker.
std::uint64_t ArchiveEstimate(const std::vector<std::uint64_t>& packed) {
    std::uint64_t total = MemberTotal(packed) + 1;
    for (const CorpusFile& f : Corpus()) total += 44 + f.name.size();
    return total;
}

void CompressCorpus(benchmark::State& state, int method, bool optimal, double referenceSize, double referenceMBps) {
    if (!CorpusIsThere(state)) return;
    std::vector<std::uint64_t> packed(Corpus().size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < Corpus().size(); ++i) {
            MemorySource in(Corpus()[i].data);
            CountingSink out;
            packed[i] = lha::Encode({method, optimal}, in, out, UINT64_MAX).compressedSize;
        }
    }
    const std::size_t before = liveBytes.load();
    peakBytes = before;
    const std::uint64_t longInput = (optimal ? 8ull : 64ull) << 20;
    {
        GeneratedSource big(longInput);
        CountingSink out;
        lha::Encode({method, optimal}, big, out, UINT64_MAX);
    }
    const double members = static_cast<double>(MemberTotal(packed));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CorpusBytes()));
    state.counters["member_bytes"] = members;
    state.counters["archive_bytes"] = static_cast<double>(ArchiveEstimate(packed));
    state.counters["reference_bytes"] = referenceSize;
    state.counters["members_vs_reference_%"] = 100.0 * (members - referenceSize) / referenceSize;
    // The reference is a whole archive file: this is the like-for-like figure.
    const double archive = static_cast<double>(ArchiveEstimate(packed));
    state.counters["archive_vs_reference_%"] = 100.0 * (archive - referenceSize) / referenceSize;
    state.counters["reference_MB/s"] = referenceMBps;
    state.counters["peak_heap_MiB"] = static_cast<double>(peakBytes.load() - before) / (1 << 20);
    state.counters["long_input_MiB"] = static_cast<double>(longInput >> 20);
}

void BM_CompressLh5(benchmark::State& state) { CompressCorpus(state, 5, false, 1071993, 15); }
void BM_CompressLh6(benchmark::State& state) { CompressCorpus(state, 6, false, 987804, 0); }
void BM_CompressLh7(benchmark::State& state) { CompressCorpus(state, 7, false, 952586, 0); }
// The goal for maximum compression: 3 % below the reference of its method.
void BM_CompressLh5Optimal(benchmark::State& state) { CompressCorpus(state, 5, true, 1071993 * 0.97, 0); }
void BM_CompressLh6Optimal(benchmark::State& state) { CompressCorpus(state, 6, true, 987804 * 0.97, 0); }
void BM_CompressLh7Optimal(benchmark::State& state) { CompressCorpus(state, 7, true, 952586 * 0.97, 0); }

void BM_ExtractLh5(benchmark::State& state) {
    if (!CorpusIsThere(state)) return;
    std::vector<Bytes> packed;
    for (const CorpusFile& f : Corpus()) {
        MemorySource in(f.data);
        VectorSink out;
        lha::Encode({5, false}, in, out, UINT64_MAX);
        packed.push_back(std::move(out.bytes));
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < packed.size(); ++i) {
            MemorySource in(packed[i]);
            CrcSink out;
            if (lha::Decode("-lh5-", in, packed[i].size(), Corpus()[i].data.size(), out))
                state.SkipWithError("decoding failed");
            benchmark::DoNotOptimize(out.crc);
        }
    }
    // The peak while a 64 MiB member is decoded.
    Bytes big;
    {
        GeneratedSource source(64ull << 20);
        VectorSink out;
        lha::Encode({5, false}, source, out, UINT64_MAX);
        big = std::move(out.bytes);
    }
    const std::size_t before = liveBytes.load();
    peakBytes = before;
    {
        MemorySource in(big);
        CountingSink out;
        if (lha::Decode("-lh5-", in, big.size(), 64ull << 20, out))
            return state.SkipWithError("the stream does not decode");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CorpusBytes()));
    state.counters["reference_MB/s"] = 65;
    state.counters["zlib_class_MB/s"] = 250;
    state.counters["peak_heap_MiB_64MiB_member"] = static_cast<double>(peakBytes.load() - before) / (1 << 20);
}

// The CRC alone over the corpus, the part of extraction that is not decoding.
void BM_Crc16(benchmark::State& state) {
    if (!CorpusIsThere(state)) return;
    for (auto _ : state) {
        std::uint16_t crc = 0;
        for (const CorpusFile& f : Corpus()) crc = lha::Crc16(crc, f.data.data(), f.data.size());
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CorpusBytes()));
}

// The methods only read, which have no encoder here: the one member of a
// fixture archive of each, decoded over and over.
void BM_DecodeOtherArchiversMethod(benchmark::State& state, const char* archiveName) {
    lha::Archive archive;
    lha::MemberHeader member;
    if (archive.Open(std::string(KESTRUN_SOURCE_DIR "/tests/fixtures/lzh/more/") + archiveName) ||
        !archive.Next(member)) {
        state.SkipWithError("no fixture archive");
        return;
    }
    Bytes packed(member.packedSize);
    archive.file().ReadAt(member.dataOffset, packed.data(), packed.size());
    for (auto _ : state) {
        MemorySource in(packed);
        CountingSink out;
        if (lha::Decode(member.method, in, packed.size(), member.originalSize, out))
            state.SkipWithError("decoding failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * member.originalSize));
    state.SetLabel(member.method);
}

}  // namespace

BENCHMARK_CAPTURE(BM_DecodeOtherArchiversMethod, pm1, "pm1.pma")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeOtherArchiversMethod, pm2, "pm2.pma")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeOtherArchiversMethod, lhx, "h2_lhx.lzh")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeOtherArchiversMethod, lk7, "lk7.lzh")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompressLh5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompressLh6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompressLh7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompressLh5Optimal)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CompressLh6Optimal)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CompressLh7Optimal)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExtractLh5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc16)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
