#pragma once
// Compressing one file into the archive being written.
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lha/codec/codec.h"
#include "lha/file_collector.h"
#include "lha/member_header.h"
#include "lha/output_file.h"

namespace lha {

struct WriteSettings {
    int level = 1;
    EncodeOptions encode;
    bool store = false;  // -lh0- whatever the data
};

struct WrittenMember {
    MemberHeader header;          // as written, offsets within the new archive
    std::uint16_t sourceCrc = 0;  // of the bytes read from the file
    // The file as it stood once read, and whether it stood so throughout:
    // only then are the archived bytes the file's.
    struct stat readState {};
    bool readSteadily = false;
};

// The same file with the same contents as far as its status tells: size,
// and modification and change times to the nanosecond.
bool SameFileState(const struct stat& a, const struct stat& b);

// Appends the file as a member. Fails, the output as it was, when the file
// cannot be read or the member cannot be written at that level; a Failure
// the output throws passes through.
[[nodiscard]] Outcome WriteMember(OutputFile& out, const SourceFile& file, const WriteSettings& settings,
                                  WrittenMember& written);

// A file read and compressed in memory, ahead of its turn to be written.
// PrepareMember touches nothing but the file, so it may run on any thread.
struct PreparedMember {
    bool ready = false;  // false: not small enough after all; write it with WriteMember
    Outcome failure;     // a failed open or read
    std::string method;
    std::vector<std::uint8_t> data;  // what follows the header
    std::uint16_t crc = 0;
    std::uint64_t count = 0;
    struct stat readState {};  // as WrittenMember's
    bool readSteadily = false;
};

// Files up to this size are prepared; larger ones are written as they are read.
constexpr std::uint64_t PreparedLimit = 4 * std::uint64_t{EncodeChunkSize};

PreparedMember PrepareMember(const SourceFile& file, const WriteSettings& settings);
// Appends a prepared file as a member, as WriteMember would have written it.
[[nodiscard]] Outcome WritePrepared(OutputFile& out, const SourceFile& file, const WriteSettings& settings,
                                    const PreparedMember& prepared, WrittenMember& written);

// Appends a member of another archive as it is, header and data.
void CopyMember(OutputFile& out, RandomAccess& archive, const MemberHeader& header);

}  // namespace lha
