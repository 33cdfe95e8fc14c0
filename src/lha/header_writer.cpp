/*
 * Turns a MemberHeader into the bytes of a level 0, 1 or 2 header. EncodeHeader picks the encoder
 * by level, and a refused member leaves the caller's vector as it was, because the checks come
 * before the first write. Sizes, checksums and CRCs that depend on later bytes start as zeros and
 * are patched once those bytes exist. Levels 1 and 2 build their extension headers in a buffer of
 * their own first, since the length of that chain decides fields or limits of the header in front
 * of it.
 */
#include "lha/header_writer.h"

#include "lha/byte_order.h"
#include "lha/codec/codec.h"
#include "lha/dos_time.h"
#include "lha/header_format.h"

namespace lha {
namespace {

// An original size past this is refused at levels 0 and 1, while level 2 adds an extension with
// 64-bit sizes.
constexpr std::uint64_t Largest32Bit = 0xFFFFFFFFull;

// A level-0 header carries the Unix area after the name; both must fit the size byte.
constexpr std::size_t LongestLevel0Name =
    level01_field::LongestSummed - level01_field::Level0Shortest - unix_area::Size;
constexpr std::size_t LongestLevel1Name = level01_field::LongestSummed - level01_field::Level1Shortest;

struct SplitName {
    std::string directory;  // with "/" separators, no trailing one
    std::string name;
};

// The slash is looked up in the member's own path, so slashes in a link target never split it:
// "bin/sh" linking to "../x" gives "bin" and "sh|../x". A directory is all directory and has an
// empty name.
SplitName Split(const MemberHeader& header) {
    std::string path = header.path;
    if (header.isSymlink) path += "|" + header.linkTarget;
    if (header.isDirectory) return {path, {}};
    auto slash = header.path.rfind('/');
    if (slash == std::string::npos) return {{}, path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

std::uint16_t ModeOf(const MemberHeader& header) {
    if (header.unixMode) return *header.unixMode;
    if (header.isDirectory) return unix_mode::Directory | 0755;
    return unix_mode::RegularFile | 0644;
}

// Read-only is set only when a Unix mode is known and lacks the owner's write bit.
std::uint8_t AttributeOf(const MemberHeader& header) {
    std::uint8_t attribute = header.isDirectory ? dos_attribute::Directory : dos_attribute::Archive;
    if (header.unixMode && !(*header.unixMode & unix_mode::OwnerWrite)) attribute |= dos_attribute::ReadOnly;
    return attribute;
}

std::string WithSeparator(std::string text, char separator) {
    for (char& c : text)
        if (c == '/') c = separator;
    return text;
}

// An extension header: its size, its type, then what `payload` appends.
template <typename Payload>
void PutExtension(std::vector<std::uint8_t>& out, std::uint8_t type, Payload&& payload) {
    // The stored size counts its own two bytes and the type byte as well, so a two-byte payload
    // gives 5. It is filled in last because the payload decides its length.
    const std::size_t at = out.size();
    Put16(out, 0);
    Put8(out, type);
    payload(out);
    Set16(out, at, static_cast<unsigned>(out.size() - at));
}

void PutText(std::vector<std::uint8_t>& out, std::uint8_t type, const std::string& text) {
    PutExtension(out, type, [&](std::vector<std::uint8_t>& o) { o.insert(o.end(), text.begin(), text.end()); });
}

// Directories use 0xFF as separator and end with one: "a/b" becomes a, FF, b, FF. An empty
// directory would yield a lone FF, so callers leave the extension out.
std::string DirectoryField(const SplitName& split) { return WithSeparator(split.directory, '\xFF') + '\xFF'; }

// The packed field is passed separately because level 1 stores more than the packed size there.
// Both fields keep the low 32 bits; level 2 puts the full values in an extension when they do not
// fit.
void PutMethodAndSizes(std::vector<std::uint8_t>& out, const MemberHeader& header, std::uint64_t packedField) {
    out.insert(out.end(), header.method.begin(), header.method.end());
    Put32(out, static_cast<std::uint32_t>(packedField));
    Put32(out, static_cast<std::uint32_t>(header.originalSize));
}

// The byte sum modulo 256 over [from, to): F0 + 20 = 110 is stored as 10.
std::uint8_t Checksum(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
    unsigned sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += bytes[i];
    return static_cast<std::uint8_t>(sum);
}

Outcome Level0(const MemberHeader& header, std::vector<std::uint8_t>& out) {
    std::string path = WithSeparator(header.isSymlink ? header.path + "|" + header.linkTarget : header.path, '\\');
    if (header.isDirectory) path += '\\';
    // The name length and the header size are single bytes, so the length is tested after the link
    // target and the trailing separator have been added.
    if (path.size() > LongestLevel0Name) return Refusal("name too long for header level 0");
    if (header.originalSize > Largest32Bit) return Refusal("too large for header level 0 (use -h2)");
    // Room for the size and checksum bytes, both set at the end.
    out.assign(2, 0);
    PutMethodAndSizes(out, header, header.packedSize);
    Put32(out, ToDosTime(header.mtime));
    Put8(out, AttributeOf(header));
    Put8(out, 0);
    Put8(out, static_cast<unsigned>(path.size()));
    out.insert(out.end(), path.begin(), path.end());
    Put16(out, header.crc);
    // The Unix area: its time and mode, uid before gid.
    Put8(out, system_id::Unix);
    Put8(out, 0);
    Put32(out, static_cast<std::uint32_t>(header.mtime));
    Put16(out, ModeOf(header));
    // This area has no way to say "unknown", so a missing uid or gid is written as 0.
    Put16(out, header.uid.value_or(0));
    Put16(out, header.gid.value_or(0));
    // The size leaves out the two leading bytes, size and checksum.
    out[base_field::Size] = static_cast<std::uint8_t>(out.size() - 2);
    out[base_field::Checksum] = Checksum(out, base_field::SummedFrom, out.size());
    return std::nullopt;
}

Outcome Level1(const MemberHeader& header, std::vector<std::uint8_t>& out) {
    if (header.originalSize > Largest32Bit) return Refusal("too large for header level 1 (use -h2)");
    SplitName split = Split(header);
    // A name too long for the base header moves to an extension, and the base header then carries
    // a name of length 0.
    bool longName = split.name.size() > LongestLevel1Name;
    std::vector<std::uint8_t> extensions;
    if (!split.directory.empty()) PutText(extensions, extension_type::DirectoryName, DirectoryField(split));
    if (longName) PutText(extensions, extension_type::FileName, split.name);
    PutExtension(extensions, extension_type::UnixMode, [&](auto& o) { Put16(o, ModeOf(header)); });
    PutExtension(extensions, extension_type::UnixTime,
                 [&](auto& o) { Put32(o, static_cast<std::uint32_t>(header.mtime)); });
    // Remembers where the CRC extension starts, so its value can be patched after the chain is in
    // place.
    std::size_t crcExtension = extensions.size();
    PutExtension(extensions, extension_type::HeaderCrc, [](auto& o) { Put16(o, 0); });
    // A size of zero ends the chain.
    Put16(extensions, 0);
    // The first size field belongs to the base header; drop it from the chain.
    std::uint16_t firstSize = Get16(extensions.data());
    extensions.erase(extensions.begin(), extensions.begin() + 2);
    // At this level the packed field covers the extensions too: 100 packed bytes behind 30 bytes
    // of extensions are stored as 130. The limit therefore applies to the sum.
    std::uint64_t skip = header.packedSize + extensions.size();
    if (skip > Largest32Bit) return Refusal("too large for header level 1 (use -h2)");
    std::string name = longName ? std::string{} : split.name;
    out.assign(2, 0);
    PutMethodAndSizes(out, header, skip);
    Put32(out, ToDosTime(header.mtime));
    Put8(out, dos_attribute::Archive);
    Put8(out, 1);
    Put8(out, static_cast<unsigned>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    Put16(out, header.crc);
    Put8(out, static_cast<unsigned>(header.osId));
    Put16(out, firstSize);
    // Size and checksum cover the base header alone, so they must be set before the extensions are
    // appended.
    out[base_field::Size] = static_cast<std::uint8_t>(out.size() - 2);
    out[base_field::Checksum] = Checksum(out, base_field::SummedFrom, out.size());
    // The chain lost its first size field: the type is now first.
    std::size_t crcAt = out.size() + crcExtension + extension_field::Payload;
    out.insert(out.end(), extensions.begin(), extensions.end());
    // The CRC covers base header and extensions with its own field still zero, and includes the
    // checksum set above.
    Set16(out, crcAt, Crc16(0, out.data(), out.size()));
    return std::nullopt;
}

Outcome Level2(const MemberHeader& header, std::vector<std::uint8_t>& out) {
    SplitName split = Split(header);
    // One size past 32 bits is enough to write both as 64-bit values.
    bool wide = header.originalSize > Largest32Bit || header.packedSize > Largest32Bit;
    std::vector<std::uint8_t> extensions;
    PutText(extensions, extension_type::FileName, split.name);
    if (!split.directory.empty()) PutText(extensions, extension_type::DirectoryName, DirectoryField(split));
    PutExtension(extensions, extension_type::UnixMode, [&](auto& o) { Put16(o, ModeOf(header)); });
    if (wide)
        PutExtension(extensions, extension_type::WideSizes, [&](auto& o) {
            Put64(o, header.packedSize);
            Put64(o, header.originalSize);
        });
    std::size_t length = level23_field::Level2BaseSize + extension_field::HeaderCrcSize + extensions.size();
    // A total that is a multiple of 256 would start with the end marker's 0x00.
    // Readers disagree about the usual pad byte, so the CRC extension grows
    // by one byte instead.
    bool grow = length % 256 == 0;
    // The total size is a 16-bit field here. The extra byte counts too: a length of 512 becomes
    // 513.
    if (length + grow > 0xFFFF) return Refusal("name too long for header level 2");
    std::vector<std::uint8_t> crcExtension;
    PutExtension(crcExtension, extension_type::HeaderCrc, [&](auto& o) { o.insert(o.end(), grow ? 3 : 2, 0); });
    out.clear();
    Put16(out, 0);
    PutMethodAndSizes(out, header, header.packedSize);
    // This level stores the time as Unix seconds, not in DOS format.
    Put32(out, static_cast<std::uint32_t>(header.mtime));
    Put8(out, dos_attribute::Archive);
    Put8(out, 2);
    Put16(out, header.crc);
    Put8(out, static_cast<unsigned>(header.osId));
    // The CRC extension goes first, so its value sits at the same offset whatever the names are;
    // the patch below relies on that.
    out.insert(out.end(), crcExtension.begin(), crcExtension.end());
    out.insert(out.end(), extensions.begin(), extensions.end());
    Put16(out, 0);
    // The size counts the whole header, extensions and end mark included. It has to be in place
    // before the CRC is taken, because the CRC covers it.
    Set16(out, base_field::Size, static_cast<unsigned>(out.size()));
    Set16(out, extension_field::Level2HeaderCrc, Crc16(0, out.data(), out.size()));
    return std::nullopt;
}

}  // namespace

Outcome EncodeHeader(const MemberHeader& header, std::vector<std::uint8_t>& bytes) {
    switch (header.level) {
    case 0: return Level0(header, bytes);
    case 1: return Level1(header, bytes);
    case 2: return Level2(header, bytes);
    default: return Refusal("header level " + std::to_string(header.level) + " cannot be written");
    }
}

}  // namespace lha
