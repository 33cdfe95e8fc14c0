#pragma once
// Fields of LZH member headers that the reader and the writer share: where
// the fields of each level lie, the extension header types, the system ids,
// the MS-DOS attribute bits and the Unix mode types.
#include <cstddef>
#include <cstdint>

namespace lha {

// The fixed fields every level opens with, by offset.
namespace base_field {
constexpr std::size_t Size = 0;        // one byte at levels 0 and 1, two at level 2
constexpr std::size_t Checksum = 1;    // levels 0 and 1: the sum of the bytes from SummedFrom
constexpr std::size_t SummedFrom = 2;  // up to the end of the base header
constexpr std::size_t Method = 2;      // five letters, "-lh5-"
constexpr std::size_t MethodLength = 5;
constexpr std::size_t PackedSize = 7;
constexpr std::size_t OriginalSize = 11;
constexpr std::size_t Time = 15;       // a DOS stamp at levels 0 and 1, Unix seconds at 2 and 3
constexpr std::size_t Attribute = 19;  // levels 0 and 1; 0x20 at level 2
constexpr std::size_t Level = 20;
}  // namespace base_field

// Levels 0 and 1: the name, its length before it, then the CRC of the data.
namespace level01_field {
constexpr std::size_t NameLength = 21;
constexpr std::size_t Name = 22;
// Counted from the end of the name: the data CRC, and at level 1 the
// system id and the size of the first extension header.
constexpr std::size_t CrcAfterName = 0;
constexpr std::size_t SystemAfterName = 2;
// The headers without a name: level 0 ends at the CRC, level 1 at the size.
constexpr std::size_t Level0Shortest = Name + 2;
constexpr std::size_t Level1Shortest = Name + 5;
// The size byte counts at most 255 bytes after the first two.
constexpr std::size_t LongestSummed = 255 + 2;
}  // namespace level01_field

// The area a level-0 header may carry after the data CRC.
namespace unix_area {
constexpr std::size_t Size = 12;  // 'U', a version byte, time, mode, uid, gid
constexpr std::size_t Time = 2;
constexpr std::size_t Mode = 6;
constexpr std::size_t User = 8;
constexpr std::size_t Group = 10;
// The OS-9 area ('K') ends with the mode, the user and the group.
constexpr std::size_t Os9Shortest = 7;
constexpr std::size_t Os9ModeFromEnd = 6;
constexpr std::size_t Os9UserFromEnd = 4;
constexpr std::size_t Os9GroupFromEnd = 2;
}  // namespace unix_area

// Levels 2 and 3: the data CRC, the system id and the first extension
// header's size where levels 0 and 1 keep the name.
namespace level23_field {
constexpr std::size_t Crc = 21;
constexpr std::size_t System = 23;
constexpr std::size_t Level2FirstExtensionSize = 24;
constexpr std::size_t Level2BaseSize = 26;
constexpr std::size_t Level3WordSize = 0;  // holds 4: the size of its size fields
constexpr std::size_t Level3HeaderSize = 24;
constexpr std::size_t Level3FirstExtensionSize = 28;
constexpr std::size_t Level3BaseSize = 32;
}  // namespace level23_field

// An extension header: its type, its payload, and the size of the next
// one (two bytes, four at level 3); the size before the type belongs to
// the one before.
namespace extension_field {
constexpr std::size_t Type = 0;
constexpr std::size_t Payload = 1;
// The header CRC extension with its own size field: size, type, CRC.
constexpr std::size_t HeaderCrcSize = 5;
// Level 2 writes it first, right after the base header: its CRC follows its type byte.
constexpr std::size_t Level2HeaderCrc = level23_field::Level2BaseSize + Payload;
}  // namespace extension_field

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

// The system a member was archived on, as far as the reader needs it.
namespace system_id {
constexpr char Unix = 'U';
constexpr char Os9 = 'K';
constexpr char DosLk7 = ' ';  // the DOS archiver whose -lh7- is a method of its own
}  // namespace system_id

namespace dos_attribute {
constexpr std::uint8_t ReadOnly = 0x01;
constexpr std::uint8_t Directory = 0x10;
constexpr std::uint8_t Archive = 0x20;
}  // namespace dos_attribute

// The type bits of a Unix mode as headers store them.
namespace unix_mode {
constexpr std::uint16_t TypeMask = 0170000;
constexpr std::uint16_t Directory = 0040000;
constexpr std::uint16_t RegularFile = 0100000;
constexpr std::uint16_t Symlink = 0120000;
constexpr std::uint16_t OwnerWrite = 0200;
}  // namespace unix_mode

}  // namespace lha
