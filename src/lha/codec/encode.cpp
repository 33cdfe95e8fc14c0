/*
 * Picks the parser: the chunked fast parse, which honours jobs, or the optimal parse, which runs
 * on one EncoderCore and takes restarts.
 */
#include "lha/codec/chunk_encoder.h"
#include "lha/codec/codec.h"
#include "lha/codec/encoder_core.h"

namespace lha {

EncodeResult Encode(const EncodeOptions& options, ByteSource& in, ByteSink& out, std::uint64_t limit) {
    // Any method other than 6 or 7 gets the 8 KiB window.
    const int dictionaryBits = options.method == 7 ? 16 : options.method == 6 ? 15 : 13;
    if (!options.optimal) return EncodeInChunks(dictionaryBits, options.jobs, in, out, limit);
    EncoderCore core(dictionaryBits, 3, false, in, out, limit, kOptimalChunk);
    ParseOptimal(core, options.restarts);
    core.output.Finish();
    EncodeResult result;
    result.originalSize = core.input.bytesRead();
    result.compressedSize = core.output.BytesWritten();
    result.exceededLimit = core.output.Exceeded();
    return result;
}

}  // namespace lha
