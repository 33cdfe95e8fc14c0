// Members written by DOS LHA 2.13 and LHa for UNIX decode to the bytes the
// fixtures' manifest names.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "codec_test_support.h"

namespace codec_test {
namespace {

// The macro must expand to a string literal, as it is joined to the slash at compile time.
const std::string kFixtures = KESTRUN_FIXTURE_DIR "/";

struct Expected {
    std::string archive;
    std::string member;
    std::uint64_t size;
    std::string sha256;
};

// A manifest that cannot be opened gives no rows rather than an error; the test's minimum row
// count catches that.
std::vector<Expected> Manifest() {
    std::ifstream in(kFixtures + "MANIFEST.tsv");
    std::vector<Expected> rows;
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Expected e;
        // Splitting on tabs lets archive and member names contain spaces. The two last fields have
        // none, so >> can read them.
        std::getline(fields, e.archive, '\t');
        std::getline(fields, e.member, '\t');
        fields >> e.size >> e.sha256;
        rows.push_back(e);
    }
    return rows;
}

TEST(FixtureDecode, EveryMemberMatchesTheManifest) {
    const std::vector<Expected> rows = Manifest();
    ASSERT_GE(rows.size(), 13u);
    for (const Expected& row : rows) {
        SCOPED_TRACE(row.archive);
        std::vector<Member> members = ReadMembers(ReadFile(kFixtures + row.archive));
        // Directory entries carry no data to decode; what remains must be the one file the row
        // describes.
        std::erase_if(members, [](const Member& m) { return m.method == "-lhd-"; });
        ASSERT_EQ(members.size(), 1u);
        const Member& m = members[0];
        ASSERT_TRUE(lha::CanDecode(m.method)) << m.method;
        // One byte at a time forces a refill at every position, 4093 makes refills fall at uneven
        // offsets, and SIZE_MAX sets no limit.
        for (std::size_t piece : {std::size_t{1}, std::size_t{4093}, SIZE_MAX}) {
            Bytes out;
            ASSERT_EQ(DecodeAll(m.method, m.packed, m.originalSize, out, piece), Decoded) << m.method;
            ASSERT_EQ(out.size(), row.size);
            EXPECT_EQ(Sha256Hex(out), row.sha256);
            // This checksum comes from the archive's own header, so it checks the output
            // independently of the manifest.
            EXPECT_EQ(lha::Crc16(0, out.data(), out.size()), m.crc);
        }
    }
}

// Cutting a member short, or flipping bits in it, is reported and never crashes.
TEST(FixtureDecode, DamagedMembersAreReported) {
    const std::vector<Member> members = ReadMembers(ReadFile(kFixtures + "dos-lha213/lh5_long.lzh"));
    const Member& m = members.at(0);
    for (std::size_t keep :
         {std::size_t{0}, std::size_t{1}, std::size_t{40}, m.packed.size() / 2, m.packed.size() - 1}) {
        // DecodeAll passes the shortened length as the packed size, so the decoder is not promised
        // the lost bytes.
        Bytes cut(m.packed.begin(), m.packed.begin() + keep);
        Bytes out;
        EXPECT_EQ(DecodeAll(m.method, cut, m.originalSize, out), lha::FailureKind::Truncated) << keep;
        EXPECT_LE(out.size(), m.originalSize);
    }
    for (std::size_t at = 0; at < m.packed.size(); at += 997) {
        Bytes damaged = m.packed;
        // XOR with a nonzero value changes the byte whatever it held; here four bits flip.
        damaged[at] ^= 0x5A;
        Bytes out;
        const DecodeResult status = DecodeAll(m.method, damaged, m.originalSize, out);
        // Damaged data can still form valid codes, so success is accepted, but then the size must
        // be right and the CRC must expose the change.
        if (status == Decoded) {
            EXPECT_EQ(out.size(), m.originalSize);
            EXPECT_NE(lha::Crc16(0, out.data(), out.size()), m.crc) << at;
        }
    }
}

}  // namespace
}  // namespace codec_test
