/*
 * Computes the CRC-16 by table lookup or by folding, whichever the processor allows. The tables
 * are built at compile time, so ByTables needs no set-up, and the CRC passed in lets a caller
 * continue over split data.
 */
#include <array>

#include "lha/codec/codec.h"
#include "lha/codec/crc16_ways.h"

namespace lha {
namespace crc16 {
namespace {

// Sixteen tables, so that sixteen bytes are folded in per step: table k
// gives the CRC of a byte followed by k zero bytes.
constexpr int Slices = 16;
using CrcTables = std::array<std::array<std::uint16_t, 256>, Slices>;

constexpr CrcTables MakeTables() {
    CrcTables t{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t crc = static_cast<std::uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        t[0][i] = crc;
    }
    // Table 0 must be complete first, since any of its entries may be looked up here; each later
    // table extends the one before by a zero byte.
    for (unsigned i = 0; i < 256; ++i)
        for (int k = 1; k < Slices; ++k)
            t[k][i] = static_cast<std::uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    return t;
}

constexpr CrcTables Tables = MakeTables();

}  // namespace

std::uint16_t ByTables(std::uint16_t crc, const std::uint8_t* data, std::size_t size) {
    while (size >= Slices) {
        // The 16-bit CRC reaches only the first two bytes. Byte i has 15 - i bytes after it in the
        // step, hence table 15 for byte 0.
        const std::uint16_t lo = static_cast<std::uint16_t>(crc ^ (data[0] | (data[1] << 8)));
        std::uint16_t next = static_cast<std::uint16_t>(Tables[15][lo & 0xFF] ^ Tables[14][lo >> 8]);
        for (int i = 2; i < Slices; ++i) next ^= Tables[Slices - 1 - i][data[i]];
        crc = next;
        data += Slices;
        size -= Slices;
    }
    while (size-- > 0) crc = static_cast<std::uint16_t>((crc >> 8) ^ Tables[0][(crc ^ *data++) & 0xFF]);
    return crc;
}

}  // namespace crc16

std::uint16_t Crc16(std::uint16_t crc, const std::uint8_t* data, std::size_t size) {
    // The processor is asked once, on the first call.
    static const bool fold = crc16::CanFold();
    return fold ? crc16::ByFolding(crc, data, size) : crc16::ByTables(crc, data, size);
}

}  // namespace lha
