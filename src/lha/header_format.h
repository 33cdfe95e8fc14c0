#pragma once
// Fields of LZH member headers that the reader and the writer share: the
// extension header types and the MS-DOS attribute bits.
#include <cstdint>

namespace lha {

namespace extension_type {
constexpr std::uint8_t HeaderCrc = 0x00;  // CRC-16 of the whole header
constexpr std::uint8_t FileName = 0x01;
constexpr std::uint8_t DirectoryName = 0x02;  // parts ended by 0xFF
constexpr std::uint8_t Comment = 0x3F;
constexpr std::uint8_t DosAttribute = 0x40;
constexpr std::uint8_t WindowsTimes = 0x41;  // creation, access, write: 100 ns since 1601
constexpr std::uint8_t WideSizes = 0x42;     // packed and original size, 64 bits each
constexpr std::uint8_t UnixMode = 0x50;
constexpr std::uint8_t UnixIds = 0x51;  // group, then user
constexpr std::uint8_t UnixGroupName = 0x52;
constexpr std::uint8_t UnixUserName = 0x53;
constexpr std::uint8_t UnixTime = 0x54;
constexpr std::uint8_t OtherComment = 0x71;  // a comment as some programs store it
}  // namespace extension_type

namespace dos_attribute {
constexpr std::uint8_t ReadOnly = 0x01;
constexpr std::uint8_t Directory = 0x10;
constexpr std::uint8_t Archive = 0x20;
}  // namespace dos_attribute

}  // namespace lha
