#include "lha/codec/larc_ring.h"

namespace lha {
namespace {

std::uint8_t Spaces(std::uint32_t) { return 0x20; }

}  // namespace

LarcRing LzsRing() { return LarcRing{2048, 2048 - 17, Spaces}; }
LarcRing Lz5Ring() { return LarcRing{4096, 4096 - 18, Spaces}; }

}  // namespace lha
