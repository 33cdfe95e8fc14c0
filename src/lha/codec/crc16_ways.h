#pragma once
// The two ways Crc16 is computed; Crc16 picks one at run time. Both give
// the same CRC for any input, which the tests check.
#include <cstddef>
#include <cstdint>

namespace lha::crc16 {

// Sixteen table lookups per sixteen bytes: any processor.
std::uint16_t ByTables(std::uint16_t crc, const std::uint8_t* data, std::size_t size);

// Carry-less multiplication folding 64 bytes a step, for processors with
// PCLMULQDQ; short inputs and the last bytes go to ByTables.
std::uint16_t ByFolding(std::uint16_t crc, const std::uint8_t* data, std::size_t size);
bool CanFold();

// The same 256 bytes a step with the 512-bit form of the multiplication
// (AVX-512 and VPCLMULQDQ); shorter inputs go to ByFolding.
std::uint16_t ByWideFolding(std::uint16_t crc, const std::uint8_t* data, std::size_t size);
bool CanFoldWide();

}  // namespace lha::crc16
