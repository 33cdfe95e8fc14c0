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

}  // namespace lha::crc16
