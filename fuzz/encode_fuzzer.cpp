// The encoders: whatever they write decodes back to the input, and a limit
// is never passed. The first byte picks the method, the mode and the limit.
#include <string>
#include <vector>

#include "fuzz_input.h"

namespace {

class VectorSink : public lha::ByteSink {
public:
    void Write(const std::uint8_t* data, std::size_t size) override { bytes.insert(bytes.end(), data, data + size); }
    std::vector<std::uint8_t> bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int method = 5 + data[0] % 3;
    const bool optimal = (data[0] / 3) % 2 == 1;
    const bool limited = (data[0] / 6) % 2 == 1;
    // A few fresh starts of the optimal parse: the stream is what is checked,
    // and more would only cost runs.
    const int restarts = 1 + (data[0] / 12) % 3;
    const std::uint8_t* input = data + 1;
    const std::size_t inputSize = size - 1;
    const std::uint64_t limit = limited ? inputSize / 2 : UINT64_MAX;

    fuzz::PieceSource in(input, inputSize, 1 + data[0] % 5000);
    VectorSink packed;
    const lha::EncodeResult result = lha::Encode({method, optimal, restarts}, in, packed, limit);
    if (packed.bytes.size() > limit) std::abort();
    if (result.exceededLimit) return 0;
    if (result.originalSize != inputSize || result.compressedSize != packed.bytes.size()) std::abort();

    const std::string name = "-lh" + std::to_string(method) + "-";
    fuzz::PieceSource back(packed.bytes.data(), packed.bytes.size(), SIZE_MAX);
    VectorSink out;
    if (lha::Decode(name, back, packed.bytes.size(), inputSize, out)) std::abort();
    if (out.bytes.size() != inputSize || (inputSize > 0 && std::memcmp(out.bytes.data(), input, inputSize) != 0))
        std::abort();
    return 0;
}
