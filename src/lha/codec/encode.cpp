#include "lha/codec/codec.h"
#include "lha/codec/encoder_core.h"

namespace lha {

EncodeResult Encode(const EncodeOptions& options, ByteSource& in, ByteSink& out, std::uint64_t limit) {
    const int dictionaryBits = options.method == 7 ? 16 : options.method == 6 ? 15 : 13;
    EncoderCore core(dictionaryBits, options.optimal ? 3 : 4, !options.optimal, in, out, limit, options.optimal ? kOptimalChunk : kLazyChunk);
    if (options.optimal) {
        ParseOptimal(core, options.restarts);
    } else {
        ParseLazy(core);
    }
    core.output.Finish();
    EncodeResult result;
    result.originalSize = core.input.bytesRead();
    result.compressedSize = core.output.BytesWritten();
    result.exceededLimit = core.output.Exceeded();
    return result;
}

}  // namespace lha
