#pragma once
// The rings of the LArc methods: size, where writing starts, and what the
// ring holds before the first byte.
#include <cstdint>

namespace lha {

struct LarcRing {
    std::uint32_t size;
    std::uint32_t start;
    std::uint8_t (*initial)(std::uint32_t offset);
};

LarcRing LzsRing();
LarcRing Lz5Ring();

}  // namespace lha
