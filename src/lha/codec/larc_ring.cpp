#include "lha/codec/larc_ring.h"

namespace lha {
namespace {

std::uint8_t Spaces(std::uint32_t) { return 0x20; }

// -lz5-'s ring starts as: each byte value 13 times, the values rising, the
// values falling, 128 zeros, 110 spaces, and zeros where writing starts.
std::uint8_t Lz5Pattern(std::uint32_t offset) {
    if (offset < 13 * 256) return static_cast<std::uint8_t>(offset / 13);
    offset -= 13 * 256;
    if (offset < 256) return static_cast<std::uint8_t>(offset);
    offset -= 256;
    if (offset < 256) return static_cast<std::uint8_t>(255 - offset);
    offset -= 256;
    return offset >= 128 && offset < 128 + 110 ? 0x20 : 0;
}

}  // namespace

LarcRing LzsRing() { return LarcRing{2048, 2048 - 17, Spaces}; }
LarcRing Lz5Ring() { return LarcRing{4096, 4096 - 18, Lz5Pattern}; }

}  // namespace lha
