#include <vector>

#include "lha/codec/codec.h"

namespace lha {

EncodeResult Encode(const EncodeOptions&, ByteSource& in, ByteSink&, std::uint64_t) {
    EncodeResult result;
    std::vector<std::uint8_t> buffer(1 << 16);
    while (std::size_t got = in.Read(buffer.data(), buffer.size())) result.originalSize += got;
    result.exceededLimit = true;  // not compressing yet: the caller stores the member
    return result;
}

}  // namespace lha
