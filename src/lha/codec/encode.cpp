/*
 * Passes every encode to the chunked encoder, even with a single job.
 */
#include "lha/codec/chunk_encoder.h"
#include "lha/codec/codec.h"

namespace lha {

EncodeResult Encode(const EncodeOptions& options, ByteSource& in, ByteSink& out, std::uint64_t limit) {
    return EncodeInChunks(options, in, out, limit);
}

}  // namespace lha
