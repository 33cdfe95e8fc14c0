/*
 * Reads LZH member headers of levels 0 to 3 into a MemberHeader and finds the first one in a file
 * that may open with a self-extractor's program. ReadHeader checks the opening bytes and hands
 * over to the reader for the level byte. The level readers gather the whole header in one buffer,
 * so that the extension chain and the header CRC can be worked on by offset, and then put sizes,
 * time and path together in FinishMember. That step comes last because it judges directories and
 * links by the final method, mode and size. FindFirstHeader tries the same reading at successive
 * offsets.
 */
#include "lha/header_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "lha/byte_order.h"
#include "lha/codec/methods.h"
#include "lha/dos_time.h"
#include "lha/header_format.h"

namespace lha {
namespace {

// 1 MiB. It bounds how much a stated size can make the level 1 and level 3 readers take into
// memory.
constexpr std::size_t MaxExtendedHeader = 1 << 20;  // a larger header is not an archive
constexpr std::uint64_t ScanLimit = 256 * 1024;     // the largest stub searched past

Failure Bad(const std::string& error) {
    // The kind is taken from the wording: a message for data that ends too early must begin with
    // "truncated", or it is reported as corruption.
    return {error.rfind("truncated", 0) == 0 ? FailureKind::Truncated : FailureKind::Corrupt, error};
}

// What the extension headers carry, joined into the member once all are read.
struct Extensions {
    std::string name, directory;
    bool hasName = false, hasDirectory = false;
    std::optional<std::uint16_t> headerCrc;
    std::size_t headerCrcAt = 0;  // offset of the CRC field in the header bytes
    std::optional<std::int64_t> unixTime;
    std::optional<std::uint64_t> packed64, original64;
};

// `p` and `size` cover the payload alone, and `at` is its offset in the header. A payload too
// short for its type is ignored rather than refused, and of repeated extensions the last one wins.
// Sizes and times wait in `ext` because the levels treat them differently.
void ApplyExtension(std::uint8_t type, const std::uint8_t* p, std::size_t size, std::size_t at, MemberHeader& header,
                    Extensions& ext) {
    auto text = [&] { return std::string(reinterpret_cast<const char*>(p), size); };
    switch (type) {
    case extension_type::HeaderCrc:
        if (size >= 2) ext.headerCrc = Get16(p), ext.headerCrcAt = at;
        break;
    case extension_type::FileName: ext.name = text(), ext.hasName = true; break;
    case extension_type::DirectoryName: ext.directory = text(), ext.hasDirectory = true; break;
    case extension_type::Comment:
    case extension_type::OtherComment: header.comment = text(); break;
    case extension_type::DosAttribute:
        if (size >= 1) header.dosAttribute = p[0];
        break;
    case extension_type::WindowsTimes:
        if (size >= 16) {
            std::uint64_t ticks = Get64(p + 8);  // last write, 100 ns since 1601
            // 11644473600 is the number of seconds from 1601 to 1970: 116444736000000000 ticks
            // give 0, the start of Unix time. Zero ticks count as no time given.
            if (ticks) ext.unixTime = static_cast<std::int64_t>(ticks / 10000000) - 11644473600LL;
        }
        break;
    case extension_type::WideSizes:
        if (size >= 16) ext.packed64 = Get64(p), ext.original64 = Get64(p + 8);
        break;
    case extension_type::UnixMode:
        if (size >= 2) header.unixMode = Get16(p);
        break;
    case extension_type::UnixIds:
        // The group comes first in this extension, unlike the user and group of the level-0 Unix
        // area.
        if (size >= 4) header.gid = Get16(p), header.uid = Get16(p + 2);
        break;
    case extension_type::UnixGroupName: header.groupName = text(); break;
    case extension_type::UnixUserName: header.userName = text(); break;
    case extension_type::UnixTime:
        if (size >= 4) ext.unixTime = Get32(p);
        break;
    default: break;  // skipped by size
    }
}

// Walks a chain of extension headers held in `bytes` from `at`, whose first
// size is `size`; `wide` for the 4-byte sizes of level 3.
bool WalkExtensions(const std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t size, bool wide,
                    MemberHeader& header, Extensions& ext, std::size_t& end) {
    std::size_t sizeField = wide ? 4 : 2;
    while (size != 0) {
        // A size counts the type byte, the payload and the next size field. With 2-byte sizes the
        // name "a.txt" has 1 + 5 + 2 = 8, and 8 - 1 - 2 gives back the 5. Refusing anything
        // smaller than the type and size field keeps that subtraction from wrapping and makes
        // every round advance.
        if (size < 1 + sizeField || at + size > bytes.size()) return false;
        const std::uint8_t* p = bytes.data() + at;
        ApplyExtension(p[extension_field::Type], p + extension_field::Payload, size - 1 - sizeField,
                       at + extension_field::Payload, header, ext);
        at += size;
        // `at` is now past this extension, whose last bytes are the size of the next one; zero
        // ends the chain.
        size = wide ? Get32(bytes.data() + at - 4) : Get16(bytes.data() + at - 2);
    }
    end = at;
    return true;
}

// Appends to `bytes`. `offset` is where the buffer's first byte lies in the file, not where to
// read: a caller passes the same offset each time and reading goes on where the buffer ends. After
// a failure the buffer has still grown.
bool ReadBytes(RandomAccess& file, std::uint64_t offset, std::vector<std::uint8_t>& bytes, std::size_t size) {
    std::size_t old = bytes.size();
    bytes.resize(old + size);
    return file.ReadAt(offset + old, bytes.data() + old, size) == size;
}

std::uint8_t Checksum(const std::uint8_t* p, std::size_t size) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i) sum += p[i];
    // Keeps the low eight bits of the sum: 250 + 10 = 260 gives 4.
    return static_cast<std::uint8_t>(sum);
}

// Takes a copy because the CRC is computed with its own field as zero, while the caller still
// needs its bytes. The two bytes are in range, as the offset is recorded only for a payload of at
// least two. A header without this extension passes.
bool HeaderCrcMatches(std::vector<std::uint8_t> bytes, const Extensions& ext) {
    if (!ext.headerCrc) return true;
    bytes[ext.headerCrcAt] = bytes[ext.headerCrcAt + 1] = 0;
    return Crc16(0, bytes.data(), bytes.size()) == *ext.headerCrc;
}

// Turns the separators of stored names (\, / and 0xFF) into "/".
std::string WithSlashes(std::string name) {
    for (char& c : name)
        if (c == '\\' || c == static_cast<char>(0xFF)) c = '/';
    return name;
}

// Removes slashes at both ends: "/usr/bin/" becomes "usr/bin", and a path of slashes alone becomes
// empty.
std::string Trimmed(const std::string& path) {
    std::size_t first = path.find_first_not_of('/');
    if (first == std::string::npos) return {};
    std::size_t last = path.find_last_not_of('/');
    return path.substr(first, last - first + 1);
}

void FinishMember(MemberHeader& header, std::string joined) {
    bool linkType = header.unixMode && (*header.unixMode & unix_mode::TypeMask) == unix_mode::Symlink;
    const Method* method = FindMethod(header.method);
    const bool directoryMethod = method != nullptr && method->isDirectory;
    if (linkType && directoryMethod) {
        // A link's name and target share one string: "bin/sh|dash" gives the path "bin/sh" and the
        // target "dash". The split is at the first bar, and without one the target stays unset.
        std::size_t bar = joined.find('|');
        header.isSymlink = true;
        if (bar != std::string::npos) {
            header.linkTarget = joined.substr(bar + 1);
            joined.resize(bar);
        }
    }
    // Must be noted before Trimmed takes the slash away.
    bool endsInSeparator = !joined.empty() && joined.back() == '/';
    header.path = Trimmed(joined);
    if (header.isSymlink) return;
    bool dirType = header.unixMode && (*header.unixMode & unix_mode::TypeMask) == unix_mode::Directory;
    // A trailing slash alone makes a directory only of an empty member: "doc/" with data is a file
    // named "doc".
    header.isDirectory = directoryMethod || dirType || (endsInSeparator && header.originalSize == 0);
}

// Only level 1 lets the extension's time win, as its base header has a DOS stamp; levels 2 and 3
// already hold Unix seconds there.
void ApplySizesAndTime(MemberHeader& header, const Extensions& ext, bool unixTimeWins) {
    if (ext.packed64) header.packedSize = *ext.packed64;
    if (ext.original64) header.originalSize = *ext.original64;
    if (ext.unixTime && unixTimeWins) header.mtime = *ext.unixTime;
}

std::string JoinedPath(const Extensions& ext, const std::string& baseName) {
    std::string directory = WithSlashes(ext.directory);
    if (!directory.empty() && directory.back() != '/') directory += '/';
    // Without a file name extension the base name is used. Levels 2 and 3 pass an empty one, so a
    // directory extension alone gives a path such as "doc/", and FinishMember sees the ending
    // slash.
    return directory + WithSlashes(ext.hasName ? ext.name : baseName);
}

// The name field of levels 0 and 1. Amiga and MorphOS archivers put a file
// comment after a zero byte in it: the name ends there.
std::string NameField(const std::uint8_t* field, std::size_t size, MemberHeader& header) {
    std::string name(reinterpret_cast<const char*>(field), size);
    const std::size_t zero = name.find('\0');
    if (zero == std::string::npos) return name;
    // A comment set earlier, from an extension or the area after a level-0 header, is kept.
    if (header.comment.empty()) header.comment = name.substr(zero + 1);
    name.resize(zero);
    return name;
}

// `b` must reach at least through the level byte, 21 bytes in all. At level 1 the packed size read
// here still includes the extension headers.
void ReadCommonFields(const std::uint8_t* b, MemberHeader& header) {
    header.method.assign(reinterpret_cast<const char*>(b + base_field::Method), base_field::MethodLength);
    header.packedSize = Get32(b + base_field::PackedSize);
    header.originalSize = Get32(b + base_field::OriginalSize);
    header.level = b[base_field::Level];
}

// Levels 2 and 3 keep the time in Unix seconds and the CRC where the name would be.
void ReadLevel23Fields(const std::uint8_t* b, MemberHeader& header) {
    header.mtime = Get32(b + base_field::Time);
    header.crc = Get16(b + level23_field::Crc);
    header.osId = static_cast<char>(b[level23_field::System]);
}

// Levels 0 and 1 open alike: a size byte, a checksum over the header, the
// fixed fields. Gives the failure, or nothing when `b` holds the header.
Outcome ReadSummedHeader(RandomAccess& file, std::uint64_t offset, std::size_t shortest, std::vector<std::uint8_t>& b,
                         MemberHeader& header) {
    std::uint8_t hs = 0;
    if (file.ReadAt(offset + base_field::Size, &hs, 1) != 1) return Bad("truncated header");
    // The size byte leaves out itself and the checksum: 27 stands for a header of 29 bytes.
    // Checking against the shortest form first ensures that the fixed fields lie inside the
    // buffer.
    const std::size_t length = hs + 2u;
    if (length < shortest) return Bad("bad header");
    if (!ReadBytes(file, offset, b, length)) return Bad("truncated header");
    if (Checksum(b.data() + base_field::SummedFrom, hs) != b[base_field::Checksum]) return Bad("header checksum error");
    ReadCommonFields(b.data(), header);
    return std::nullopt;
}

using namespace level01_field;
using namespace level23_field;

Outcome ReadLevel0(RandomAccess& file, std::uint64_t offset, MemberHeader& header) {
    std::vector<std::uint8_t> b;
    if (auto failure = ReadSummedHeader(file, offset, Level0Shortest, b, header)) return failure;
    const std::size_t length = b.size();
    std::size_t n = b[NameLength];
    // The name length comes from the file, and the CRC and the area after it are found from it, so
    // this check must precede them. A header of 41 bytes with a name of 5 leaves 41 - 24 - 5 = 12
    // bytes, just enough for the Unix area.
    if (Level0Shortest + n > length) return Bad("bad header");
    header.mtime = FromDosTime(Get32(b.data() + base_field::Time));
    header.dosAttribute = b[base_field::Attribute];
    header.osId = 0;
    header.crc = Get16(b.data() + Name + n + CrcAfterName);
    std::size_t extra = length - Level0Shortest - n;
    const std::uint8_t* area = b.data() + Level0Shortest + n;
    // Tested first: for these methods the rest is a comment even when it begins with the letter of
    // a system.
    if (IsPmarcMethod(header.method)) {
        header.comment.assign(reinterpret_cast<const char*>(area), extra);
    } else if (extra >= unix_area::Size && area[0] == system_id::Unix) {
        header.osId = system_id::Unix;
        header.mtime = Get32(area + unix_area::Time);
        header.unixMode = Get16(area + unix_area::Mode);
        header.uid = Get16(area + unix_area::User);
        header.gid = Get16(area + unix_area::Group);
    } else if (extra >= unix_area::Os9Shortest && area[0] == system_id::Os9) {
        header.unixMode = Get16(area + extra - unix_area::Os9ModeFromEnd);
        header.uid = Get16(area + extra - unix_area::Os9UserFromEnd);
        header.gid = Get16(area + extra - unix_area::Os9GroupFromEnd);
    }
    header.dataOffset = offset + length;
    std::string name = WithSlashes(NameField(b.data() + Name, n, header));
    const Method* method = FindMethod(header.method);
    if ((header.dosAttribute & dos_attribute::Directory) && method != nullptr && method->isDirectory && !name.empty() &&
        name.back() != '/')
        name += '/';
    FinishMember(header, std::move(name));
    return std::nullopt;
}

Outcome ReadLevel1(RandomAccess& file, std::uint64_t offset, MemberHeader& header) {
    std::vector<std::uint8_t> b;
    if (auto failure = ReadSummedHeader(file, offset, Level1Shortest, b, header)) return failure;
    const std::size_t base = b.size();
    std::size_t n = b[NameLength];
    if (Level1Shortest + n > base) return Bad("bad header");
    header.mtime = FromDosTime(Get32(b.data() + base_field::Time));
    header.crc = Get16(b.data() + Name + n + CrcAfterName);
    header.osId = static_cast<char>(b[Name + n + SystemAfterName]);
    // At level 1 this counts the extension headers as well as the data.
    std::uint64_t skip = header.packedSize;
    // The extensions lie outside the base header: read each one by its size.
    for (std::uint16_t size = Get16(b.data() + base - 2); size != 0;) {
        // `b` holds the base header and the extensions read so far, so its last two bytes are the
        // size of the next one.
        if (size < 3 || b.size() - base + size > MaxExtendedHeader) return Bad("bad extended header");
        if (!ReadBytes(file, offset, b, size)) return Bad("truncated header");
        size = Get16(b.data() + b.size() - 2);
    }
    std::size_t extensionBytes = b.size() - base;
    // Keeps the subtraction below from wrapping. A packed size of 1000 with 30 bytes of extensions
    // leaves 970 bytes of data.
    if (extensionBytes > skip) return Bad("bad header sizes");
    Extensions ext;
    std::size_t end = 0;
    // The result needs no check: the loop above has followed the same sizes, refused those under 3
    // and read every byte they cover.
    WalkExtensions(b, base, Get16(b.data() + base - 2), false, header, ext, end);
    if (!HeaderCrcMatches(b, ext)) return Bad("header CRC error");
    header.packedSize = skip - extensionBytes;
    // Comes after the subtraction, because a 64-bit packed size replaces the value and is not
    // reduced by the extensions.
    ApplySizesAndTime(header, ext, true);
    header.dataOffset = offset + b.size();
    // One DOS archiver's -lh7- is a method of its own, told apart by this OS ID.
    if (header.osId == system_id::DosLk7)
        if (const Method* really = MethodOfDosLk7Archiver(header.method)) header.method = really->id;
    FinishMember(header, JoinedPath(ext, NameField(b.data() + Name, n, header)));
    return std::nullopt;
}

Outcome ReadLevel2(RandomAccess& file, std::uint64_t offset, MemberHeader& header) {
    std::vector<std::uint8_t> b;
    std::uint8_t sizeBytes[2];
    if (file.ReadAt(offset + base_field::Size, sizeBytes, 2) != 2) return Bad("truncated header");
    // The stated length counts the whole header, these two bytes included, so the buffer is read
    // again from the start.
    std::size_t length = Get16(sizeBytes);
    if (length < Level2BaseSize || !ReadBytes(file, offset, b, length))
        return Bad(length < Level2BaseSize ? "bad header" : "truncated header");
    ReadCommonFields(b.data(), header);
    ReadLevel23Fields(b.data(), header);
    Extensions ext;
    std::size_t end = 0;
    auto walk = [&] {
        return WalkExtensions(b, Level2BaseSize, Get16(b.data() + Level2FirstExtensionSize), false, header, ext, end);
    };
    // OS-9/68k LHA stores a total two bytes short.
    if (!walk()) {
        // The second walk starts the chain over and sets the same fields again. The two added
        // bytes also count for the CRC and for where the data starts.
        if (header.osId != system_id::Os9 || !ReadBytes(file, offset, b, 2) || !walk())
            return Bad("bad extended header");
    }
    // One spare byte may follow the chain. A total of 256 has a zero low byte, which ReadHeader
    // takes for the end of the archive; padding makes it 257.
    if (b.size() - end > 1) return Bad("bad header size");
    if (!HeaderCrcMatches(b, ext)) return Bad("header CRC error");
    ApplySizesAndTime(header, ext, false);
    header.dataOffset = offset + b.size();
    FinishMember(header, JoinedPath(ext, {}));
    return std::nullopt;
}

Outcome ReadLevel3(RandomAccess& file, std::uint64_t offset, MemberHeader& header) {
    std::vector<std::uint8_t> b;
    if (!ReadBytes(file, offset, b, Level3BaseSize)) return Bad("truncated header");
    if (Get16(b.data() + Level3WordSize) != 4) return Bad("bad header");
    std::uint32_t length = Get32(b.data() + Level3HeaderSize);
    // The length includes the 32 bytes already read, so the lower limit also keeps the next
    // subtraction from wrapping.
    if (length < Level3BaseSize || length > MaxExtendedHeader) return Bad("bad header size");
    if (!ReadBytes(file, offset, b, length - Level3BaseSize)) return Bad("truncated header");
    ReadCommonFields(b.data(), header);
    ReadLevel23Fields(b.data(), header);
    Extensions ext;
    std::size_t end = 0;
    if (!WalkExtensions(b, Level3BaseSize, Get32(b.data() + Level3FirstExtensionSize), true, header, ext, end))
        return Bad("bad extended header");
    if (!HeaderCrcMatches(b, ext)) return Bad("header CRC error");
    ApplySizesAndTime(header, ext, false);
    header.dataOffset = offset + b.size();
    FinishMember(header, JoinedPath(ext, {}));
    return std::nullopt;
}

// A method id is five letters between dashes: "-lh5-".
bool LooksLikeMethod(const std::uint8_t* m) { return m[0] == '-' && m[base_field::MethodLength - 1] == '-'; }

// Where a header may start inside a self-extractor: any -lh?- id, for
// the methods to come, and the known ones of other letters.
bool KnownMethodLetters(const std::uint8_t* m) {
    if (!LooksLikeMethod(m)) return false;
    const std::string_view id(reinterpret_cast<const char*>(m), base_field::MethodLength);
    if (id.substr(1, 2) == "lh") return true;
    const Method* method = FindMethod(id);
    // An id with other letters counts only if it is in the method table and its `readFrom` is
    // empty.
    return method != nullptr && method->readFrom.empty();
}

// Where the signature of a self-extractor that stores a decoy member ends,
// or past the window when there is none.
std::size_t FirstSignature(const std::vector<std::uint8_t>& window) {
    static const std::string_view Signatures[] = {"LhASFX V1.2,", "LHA-SFX"};
    std::size_t first = window.size();
    for (std::string_view signature : Signatures) {
        auto at = std::search(window.begin(), window.end(), signature.begin(), signature.end());
        // Takes the earliest end among the signatures found: "LHA-SFX" at 100 gives 107.
        if (at != window.end()) first = std::min<std::size_t>(first, at - window.begin() + signature.size());
    }
    return first;
}

Outcome ReadMember(RandomAccess& file, std::uint64_t offset, const std::uint8_t* b, MemberHeader& header) {
    // Clears what an earlier attempt left behind, as FindFirstHeader passes the same object for
    // each candidate.
    header = MemberHeader{};
    header.headerOffset = offset;
    Outcome failure;
    switch (b[base_field::Level]) {
    case 0: failure = ReadLevel0(file, offset, header); break;
    case 1: failure = ReadLevel1(file, offset, header); break;
    case 2: failure = ReadLevel2(file, offset, header); break;
    case 3: failure = ReadLevel3(file, offset, header); break;
    default: return Bad("unknown header level " + std::to_string(b[base_field::Level]));
    }
    // NameField already cuts base names at a zero byte; this catches one that came in through an
    // extension.
    if (!failure && header.path.find('\0') != std::string::npos) return Bad("a member name holds a zero byte");
    return failure;
}

}  // namespace

// False has two meanings: with `failure` empty the archive ends here, at the end of the file or a
// zero size byte; with it set, the header is damaged or is none at all.
bool ReadHeader(RandomAccess& file, std::uint64_t offset, MemberHeader& header, Outcome& failure) {
    failure.reset();
    std::uint8_t b[base_field::Level + 2]{};
    std::size_t got = file.ReadAt(offset, b, sizeof b);
    if (got == 0 || b[base_field::Size] == 0) return false;
    // With 20 bytes or fewer the level byte is missing, and ReadMember chooses the reader by it.
    if (got <= base_field::Level)
        failure = Bad("truncated header");
    else if (!LooksLikeMethod(b + base_field::Method))
        failure = Bad("not an LZH header");
    else
        failure = ReadMember(file, offset, b, header);
    return !failure;
}

bool ReadHeader(RandomAccess& file, std::uint64_t offset, MemberHeader& header) {
    Outcome ignored;
    return ReadHeader(file, offset, header, ignored);
}

bool FindFirstHeader(RandomAccess& file, std::uint64_t& offset) {
    MemberHeader header;
    if (ReadHeader(file, 0, header)) return offset = 0, true;
    // The 32 extra bytes let a candidate just below the limit still have its method and level
    // inside the window.
    std::vector<std::uint8_t> window(std::min<std::uint64_t>(file.Size(), ScanLimit + 32));
    window.resize(file.ReadAt(0, window.data(), window.size()));
    // Some self-extractors carry a member of their own (their usage text)
    // after their signature, before the archive: the search goes on past it.
    const std::size_t decoyAfter = FirstSignature(window);
    std::optional<std::size_t> decoy;
    // Offset 0 has been tried already. The method and level are checked in the window first, so
    // the file is read again only for likely candidates.
    for (std::size_t p = 1; p + base_field::Level < window.size() && p < ScanLimit; ++p) {
        if (!KnownMethodLetters(window.data() + p + base_field::Method)) continue;
        if (window[p + base_field::Level] > 3) continue;
        if (!ReadHeader(file, p, header)) continue;
        // The first header found is the archive unless it follows a signature and ends inside the
        // window. Then it is only remembered as a decoy, and the next one found is taken.
        if (decoy || p < decoyAfter || header.endOffset() >= window.size()) return offset = p, true;
        decoy = p;
        // The loop's increment brings the search to the first byte after the decoy: an end at 4600
        // sets 4599 here.
        p = header.endOffset() - 1;
    }
    if (decoy) return offset = *decoy, true;  // nothing after it: then it is the archive
    return false;
}

}  // namespace lha
