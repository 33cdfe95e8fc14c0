// Headers written and read back at every level, other writers' headers, and
// the checks that refuse damaged ones.
#include <gtest/gtest.h>

#include <vector>

#include "lha/byte_order.h"
#include "lha/header_reader.h"
#include "lha/header_writer.h"

namespace lha {
namespace {

// What reading a header found.
enum class Found { Member, End, Bad };

// Reads one header at offset 0 and checks how that ended. ReadHeader has three results in two
// values: true is a member; false with a failure set is a damaged header; false without one is the
// end of the archive. After End or Bad the returned header is only what the reader had filled in
// by then.
MemberHeader Parse(const std::vector<std::uint8_t>& bytes, Found expected = Found::Member) {
    MemoryRandomAccess file(bytes.data(), bytes.size());
    MemberHeader header;
    Outcome failure;
    const bool member = ReadHeader(file, 0, header, failure);
    EXPECT_EQ(member ? Found::Member : failure ? Found::Bad : Found::End, expected) << (failure ? failure->what() : "");
    return header;
}

// The tests vary level and path and share the other values, so a field read back wrongly stands
// out. The packed size promises 1234 bytes of data that no header contains; a caller that needs
// them must append them.
MemberHeader Sample(int level, std::string path) {
    MemberHeader header;
    header.level = level;
    header.path = std::move(path);
    header.method = "-lh5-";
    header.packedSize = 1234;
    header.originalSize = 5678;
    // An even second, which a DOS time stamp, counting in steps of two seconds, can hold exactly.
    header.mtime = 1614834368;  // 2021-03-04 05:06:08 UTC
    header.crc = 0xBEEF;
    // Octal: a regular file with rw-r----- permissions.
    header.unixMode = 0100640;
    return header;
}

struct RoundTrip {
    int level;
    std::string path;
};

class HeaderRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(HeaderRoundTrip, ReadsBackWhatWasWritten) {
    MemberHeader written = Sample(GetParam().level, GetParam().path);
    std::vector<std::uint8_t> bytes;
    // An Outcome converts to true when it holds a failure, so ASSERT_FALSE here means that
    // encoding succeeded.
    ASSERT_FALSE(EncodeHeader(written, bytes));
    ASSERT_NE(bytes[0], 0) << "a header must not start like the end marker";
    // Zeros stand in for the member's data; their content is never decoded.
    bytes.resize(bytes.size() + written.packedSize);
    MemberHeader read = Parse(bytes);
    EXPECT_EQ(read.path, written.path);
    EXPECT_EQ(read.method, "-lh5-");
    EXPECT_EQ(read.packedSize, 1234u);
    EXPECT_EQ(read.originalSize, 5678u);
    EXPECT_EQ(read.mtime, written.mtime);
    EXPECT_EQ(read.crc, 0xBEEF);
    EXPECT_EQ(read.unixMode, written.unixMode);
    EXPECT_EQ(read.level, written.level);
    // With exactly 1234 bytes appended, this holds only if dataOffset equals the length of the
    // encoded header.
    EXPECT_EQ(read.dataOffset + read.packedSize, bytes.size());
    EXPECT_FALSE(read.isDirectory);
}

// 221 letters is the longest level-0 name tried that must fit; RefusesWhatALevelCannotHold checks
// that 222 is refused.
INSTANTIATE_TEST_SUITE_P(Levels, HeaderRoundTrip,
                         ::testing::Values(RoundTrip{0, "A.TXT"}, RoundTrip{0, "dir/sub/name.c"},
                                           RoundTrip{0, std::string(221, 'n')}, RoundTrip{1, "A.TXT"},
                                           RoundTrip{1, "dir/sub/name.c"}, RoundTrip{1, std::string(240, 'l')},
                                           RoundTrip{1, "d/" + std::string(230, 'x')}, RoundTrip{2, "A.TXT"},
                                           RoundTrip{2, "dir/sub/name.c"},
                                           RoundTrip{2, std::string(213, 'p')},  // total of 256 bytes
                                           RoundTrip{2, std::string(1000, 'q')}));

// The total is stored low byte first, so 256 would be written as 00 01 and its first byte read as
// the end marker. If 213 letters make 256, the rest takes 43 bytes, and lengths 469 and 725 would
// hit 512 and 768; the range crosses all three.
TEST(HeaderWriter, LevelTwoNeverTotalsAMultipleOf256) {
    for (std::size_t length = 150; length < 800; ++length) {
        std::vector<std::uint8_t> bytes;
        ASSERT_FALSE(EncodeHeader(Sample(2, std::string(length, 'a')), bytes));
        EXPECT_NE(Get16(bytes.data()) % 256, 0);
        // The stored total must count whatever was added to avoid the multiple, or the reader
        // would look for the data at the wrong place.
        EXPECT_EQ(Get16(bytes.data()), bytes.size());
    }
}

TEST(HeaderWriter, RefusesWhatALevelCannotHold) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(EncodeHeader(Sample(0, std::string(222, 'n')), bytes));
    MemberHeader big = Sample(1, "BIG");
    // 5 GiB does not fit in 32 bits: cut down to them it would read as 1 GiB, so level 1 has to
    // refuse it and name the switch that helps.
    big.originalSize = 5ull << 30;
    const Outcome refused = EncodeHeader(big, bytes);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->message().find("-h2"), std::string::npos);
    big.level = 2;
    // The smallest size that needs more than 32 bits; its low 32 bits are all zero, so a lost
    // upper half would show as 0.
    big.packedSize = 4ull << 30;
    ASSERT_FALSE(EncodeHeader(big, bytes));
    // No data follows this header, so reading one must not depend on the packed data being there.
    // The vector was also passed to the refused calls, and nothing of them may remain in front.
    MemberHeader read = Parse(bytes);
    EXPECT_EQ(read.originalSize, 5ull << 30);
    EXPECT_EQ(read.packedSize, 4ull << 30);
}

// The path goes in without a trailing slash and must come back the same way, however the level
// stores directories.
TEST(HeaderWriter, DirectoriesAtEveryLevel) {
    for (int level = 0; level <= 2; ++level) {
        MemberHeader directory = Sample(level, "top/inner");
        directory.method = "-lhd-";
        directory.isDirectory = true;
        directory.packedSize = directory.originalSize = 0;
        directory.unixMode = 040750;
        std::vector<std::uint8_t> bytes;
        ASSERT_FALSE(EncodeHeader(directory, bytes));
        MemberHeader read = Parse(bytes);
        EXPECT_TRUE(read.isDirectory) << level;
        EXPECT_EQ(read.path, "top/inner") << level;
    }
}

// The level-1 member of the format notes, as DOS LHA 2.13 writes it.
const std::vector<std::uint8_t> kDosMember = {
    0x22, 0x53, '-',  'l',  'h',  '0',  '-', 0x18, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0xC4,
    0x28, 0x64, 0x52, 0x20, 0x01, 0x09, 'H', 'E',  'L',  'L',  'O',  '.',  'T',  'X',  'T',  0x78,
    0x97, 'M',  0x07, 0x00, 0x02, 'S',  'U', 'B',  0xFF, 0x05, 0x00, 0x00, 0x40, 0xC2, 0x00, 0x00,
    'h',  'e',  'l',  'l',  'o',  ' ',  'w', 'o',  'r',  'l',  'd',  '\n', 0x00};

// The size at offset 7 is 24 and covers extensions and data: 7 bytes for the directory, 5 for the
// header CRC, leaving 12 of data. The base header takes 36 bytes, so the data starts at 36 + 12 =
// 0x30. The 0xFF in the directory name becomes a slash.
TEST(HeaderReader, ReadsADosLevelOneMember) {
    MemberHeader read = Parse(kDosMember);
    EXPECT_EQ(read.path, "SUB/HELLO.TXT");
    EXPECT_EQ(LocalName(read), "sub/hello.txt");
    EXPECT_EQ(read.packedSize, 12u);
    EXPECT_EQ(read.dataOffset, 0x30u);
    EXPECT_EQ(read.crc, 0x9778);
    EXPECT_EQ(read.osId, 'M');
}

TEST(HeaderReader, RefusesDamagedHeaders) {
    std::vector<std::uint8_t> checksum = kDosMember;
    checksum[1] ^= 1;
    // The path must not have been completed from a header whose checksum is wrong.
    EXPECT_NE(Parse(checksum, Found::Bad).path, "SUB/HELLO.TXT");
    std::vector<std::uint8_t> crc = kDosMember;
    // The checksum covers only the base header, which ends before this byte, so it still matches.
    crc[0x2D] ^= 1;  // the header CRC in the 0x00 extension
    Parse(crc, Found::Bad);
    std::vector<std::uint8_t> skip = kDosMember;
    skip[7] = 5;  // fewer bytes than the extensions
    // Byte 7 fell from 0x18 to 5, that is by 0x13. Taking the same from the sum keeps the checksum
    // right, so it is not what refuses this header.
    skip[1] = static_cast<std::uint8_t>(skip[1] - 0x13);
    Parse(skip, Found::Bad);
    // 40 bytes hold the whole base header of 36 but end inside the directory extension.
    std::vector<std::uint8_t> cut(kDosMember.begin(), kDosMember.begin() + 40);
    Parse(cut, Found::Bad);
    std::vector<std::uint8_t> level{0x20, 0, '-', 'l', 'h', '5', '-', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0};
    Parse(level, Found::Bad);
}

// A zero byte and no bytes at all both end the archive without a failure.
TEST(HeaderReader, EndMarkerAndEndOfFile) {
    Parse({0x00}, Found::End);
    Parse({}, Found::End);
}

TEST(HeaderReader, FindsTheArchiveAfterAProgram) {
    std::vector<std::uint8_t> file(5000, 0x90);
    // A method name sits 2 bytes into a header, so this one suggests a header at 98. The filler
    // around it makes no valid header, and the search must go on to the real one at 5000.
    file[100] = '-', file[101] = 'l', file[102] = 'h', file[103] = '5', file[104] = '-';  // a decoy
    for (std::uint8_t byte : kDosMember) file.push_back(byte);
    MemoryRandomAccess access(file.data(), file.size());
    std::uint64_t offset = 0;
    ASSERT_TRUE(FindFirstHeader(access, offset));
    EXPECT_EQ(offset, 5000u);
}

}  // namespace
}  // namespace lha
