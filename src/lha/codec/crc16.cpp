/*
 * Computes the CRC-16 eight bytes per step from tables built at compile time, then takes the last
 * zero to seven bytes singly. A result passed back in as crc continues the sum over the next
 * piece.
 */
#include <array>

#include "lha/codec/codec.h"

namespace lha {
namespace {

// Eight tables, so that eight bytes are folded in per step.
using CrcTables = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr CrcTables MakeTables() {
    CrcTables t{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t crc = static_cast<std::uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        t[0][i] = crc;
    }
    // t[k][i] stands for byte i followed by k zero bytes; each entry needs the one for k - 1.
    for (unsigned i = 0; i < 256; ++i)
        for (int k = 1; k < 8; ++k) t[k][i] = static_cast<std::uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    return t;
}

constexpr CrcTables kTables = MakeTables();

}  // namespace

std::uint16_t Crc16(std::uint16_t crc, const std::uint8_t* data, std::size_t size) {
    while (size >= 8) {
        // The 16-bit crc reaches only the first two bytes. The first has seven bytes after it,
        // hence table 7.
        const std::uint16_t lo = static_cast<std::uint16_t>(crc ^ (data[0] | (data[1] << 8)));
        crc = kTables[7][lo & 0xFF] ^ kTables[6][lo >> 8] ^ kTables[5][data[2]] ^ kTables[4][data[3]] ^
              kTables[3][data[4]] ^ kTables[2][data[5]] ^ kTables[1][data[6]] ^ kTables[0][data[7]];
        data += 8;
        size -= 8;
    }
    while (size-- > 0) crc = static_cast<std::uint16_t>((crc >> 8) ^ kTables[0][(crc ^ *data++) & 0xFF]);
    return crc;
}

}  // namespace lha
