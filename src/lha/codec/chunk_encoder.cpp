#include "lha/codec/chunk_encoder.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <future>
#include <limits>
#include <memory>
#include <system_error>

#include "common/ending_signals.h"
#include "lha/codec/bit_writer.h"
#include "lha/codec/encoder_core.h"
#include "lha/codec/input_window.h"
#include "lha/codec/memory_streams.h"
#include "lha/codec/methods.h"

namespace lha {
namespace {

// Appends up to `size` bytes of the input to `data`, through a buffer of
// one step, so that a small file costs no more than its size and nothing is
// zeroed only to be overwritten; returns how many.
std::size_t ReadChunk(ByteSource& in, std::vector<std::uint8_t>& data, std::size_t size) {
    constexpr std::size_t Step = 64 * 1024;
    const std::unique_ptr<std::uint8_t[]> step(new std::uint8_t[Step]);
    std::size_t got = 0;
    while (got < size) {
        const std::size_t n = in.Read(step.get(), std::min(Step, size - got));
        if (n == 0) break;
        data.insert(data.end(), step.get(), step.get() + n);
        got += n;
    }
    return got;
}

struct Chunk {
    std::vector<std::uint8_t> data;
    std::size_t prefix = 0;
    std::vector<std::uint8_t> bits;  // room for the coded bits, from a chunk before
};

// A chunk under way; its buffers serve the chunks after it, so that a large
// file's chunks reuse memory instead of faulting in fresh pages each.
struct PendingChunk {
    std::shared_ptr<Chunk> chunk;
    std::future<ChunkBits> bits;
};

// Buffers of finished chunks, kept for the next ones.
struct SpareBuffers {
    std::vector<std::vector<std::uint8_t>> data;
    std::vector<std::vector<std::uint8_t>> bits;

    static std::vector<std::uint8_t> Take(std::vector<std::vector<std::uint8_t>>& spare) {
        if (spare.empty()) return {};
        std::vector<std::uint8_t> buffer = std::move(spare.back());
        spare.pop_back();
        buffer.clear();
        return buffer;
    }
};

std::future<ChunkBits> Start(const EncodeOptions& options, std::shared_ptr<Chunk> chunk, bool threaded) {
    // The chunk's bytes are only read until its bits are taken.
    auto work = [options, chunk = std::move(chunk)] {
        return EncodeChunk(options, chunk->data.data(), chunk->prefix, chunk->data.size() - InputWindow::Slack,
                           std::move(chunk->bits));
    };
    if (threaded) {
        try {
            const kestrun::EndingSignalsHeld held;  // the coding thread leaves them to the writing one
            return std::async(std::launch::async, work);
        } catch (const std::system_error&) {
            // No thread to be had: the chunk is coded when its turn comes.
        }
    }
    return std::async(std::launch::deferred, work);
}

}  // namespace

ChunkBits EncodeChunk(const EncodeOptions& options, const std::uint8_t* data, std::size_t prefix, std::size_t size,
                      std::vector<std::uint8_t> room) {
    ChunkBits result;
    result.bytes = std::move(room);
    result.bytes.clear();
    result.bytes.reserve(size - prefix + size / 8);
    VectorSink sink(result.bytes);
    // The chunk is in memory already: it is coded where it lies.
    // The optimal parse weighs three-byte matches itself; the fast one asks
    // the finder for the nearest only.
    const int shortest = options.optimal ? 3 : 4;
    EncoderCore core(EncodedMethod(options.method).dictionaryBits, shortest, !options.optimal, data,
                     static_cast<std::uint32_t>(prefix), static_cast<std::uint32_t>(size), sink);
    if (options.optimal) {
        ParseOptimal(core, options.restarts);
    } else {
        ParseLazy(core);
    }
    result.bits = core.output.BitsWritten();
    core.output.Finish();
    return result;
}

EncodeResult EncodeInChunks(const EncodeOptions& options, ByteSource& in, ByteSink& out, std::uint64_t limit) {
    const std::size_t window = std::size_t{1} << EncodedMethod(options.method).dictionaryBits;
    const std::size_t inFlight = static_cast<std::size_t>(std::max(options.jobs, 1));
    BitWriter joined(out, limit);
    EncodeResult result;
    std::deque<PendingChunk> pending;
    SpareBuffers spare;
    std::vector<std::uint8_t> tail;  // the window before the next chunk
    bool more = true;
    while (more || !pending.empty()) {
        while (more && pending.size() < inFlight && !joined.Exceeded()) {
            auto chunk = std::make_shared<Chunk>();
            chunk->prefix = tail.size();
            chunk->data = SpareBuffers::Take(spare.data);
            chunk->data.insert(chunk->data.end(), tail.begin(), tail.end());
            chunk->bits = SpareBuffers::Take(spare.bits);
            const std::size_t got = ReadChunk(in, chunk->data, EncodeChunkSize);
            result.originalSize += got;
            more = got == EncodeChunkSize;
            if (got == 0) break;
            const std::size_t keep = std::min(window, chunk->data.size());
            tail.assign(chunk->data.end() - static_cast<std::ptrdiff_t>(keep), chunk->data.end());
            chunk->data.resize(chunk->data.size() + InputWindow::Slack);
            // A file of one chunk is coded here: a thread would only cost its start.
            const bool threaded = inFlight > 1 && (more || !pending.empty());
            std::future<ChunkBits> bits = Start(options, chunk, threaded);
            pending.push_back({std::move(chunk), std::move(bits)});
        }
        if (pending.empty()) break;
        ChunkBits bits = pending.front().bits.get();
        if (!joined.Exceeded()) joined.PutBits(bits.bytes.data(), bits.bits);
        spare.data.push_back(std::move(pending.front().chunk->data));
        spare.bits.push_back(std::move(bits.bytes));
        pending.pop_front();
        if (joined.Exceeded()) more = false;  // what is under way is waited for, then dropped
    }
    joined.Finish();
    result.compressedSize = joined.BytesWritten();
    result.exceededLimit = joined.Exceeded();
    return result;
}

EncodeResult EncodeBuffer(const EncodeOptions& options, const std::uint8_t* data, std::size_t size, std::uint64_t limit,
                          std::vector<std::uint8_t>& out) {
    EncodeResult result;
    if (size == 0 || size > EncodeChunkSize) {
        EncodeOptions oneThread = options;
        oneThread.jobs = 1;
        out.clear();
        MemorySource source(data, size);
        VectorSink sink(out);
        return EncodeInChunks(oneThread, source, sink, limit);
    }
    ChunkBits bits = EncodeChunk(options, data, 0, size, std::move(out));
    out = std::move(bits.bytes);
    result.originalSize = size;
    result.compressedSize = out.size();
    result.exceededLimit = out.size() > limit;
    return result;
}

}  // namespace lha
