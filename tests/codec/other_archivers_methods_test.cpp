// -pm1-, -pm2-, -lhx- and -lk7-, the methods of other archivers that are
// only read: their members in the fixtures decode to the manifest's bytes,
// a short stream stops at its declared size, and damaged or hostile
// streams end in a failure without writing past that size.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "codec_test_support.h"

namespace codec_test {
namespace {

const std::string kMore = KESTRUN_FIXTURE_DIR "/more/";

struct Sample {
    const char* archive;
    const char* method;
};

// One member each; -lk7- is stored under the name -lh7-.
constexpr Sample kSamples[] = {
    {"pm1.pma", "-pm1-"}, {"pm2.pma", "-pm2-"}, {"h2_lhx.lzh", "-lhx-"}, {"lk7.lzh", "-lk7-"}};

std::map<std::string, std::string> ManifestHashes() {
    std::ifstream in(kMore + "MANIFEST.tsv");
    std::map<std::string, std::string> hashes;
    std::string line, archive, member, size, sha;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        fields >> archive >> member >> size >> sha;
        hashes[archive] = sha;
    }
    return hashes;
}

Member SampleMember(const Sample& sample) {
    std::vector<Member> members = ReadMembers(ReadFile(kMore + sample.archive));
    EXPECT_EQ(members.size(), 1u);
    members.at(0).method = sample.method;
    return members.at(0);
}

TEST(OtherArchiversMethods, SamplesDecodeToTheManifestBytesInAnyPieces) {
    const auto hashes = ManifestHashes();
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.method);
        const Member m = SampleMember(sample);
        for (std::size_t piece : {std::size_t{1}, std::size_t{4093}, SIZE_MAX}) {
            Bytes out;
            ASSERT_EQ(DecodeAll(m.method, m.packed, m.originalSize, out, piece), Decoded);
            EXPECT_EQ(lha::Crc16(0, out.data(), out.size()), m.crc);
            EXPECT_EQ(Sha256Hex(out), hashes.at(sample.archive));
        }
    }
}

// No method has an end code: decoding stops at the declared size, in the
// middle of a literal run or a copy, and gives exactly that much.
TEST(OtherArchiversMethods, DecodingStopsAtTheDeclaredSize) {
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.method);
        const Member m = SampleMember(sample);
        Bytes whole;
        ASSERT_EQ(DecodeAll(m.method, m.packed, m.originalSize, whole), Decoded);
        for (std::uint64_t size : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{1500},
                                   std::uint64_t{4097}, m.originalSize - 1}) {
            Bytes out;
            ASSERT_EQ(DecodeAll(m.method, m.packed, size, out), Decoded) << size;
            EXPECT_TRUE(std::equal(out.begin(), out.end(), whole.begin())) << size;
            EXPECT_EQ(out.size(), size);
        }
    }
}

TEST(OtherArchiversMethods, CutShortOrDamagedStreamsFailWithinTheDeclaredSize) {
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.method);
        const Member m = SampleMember(sample);
        for (std::size_t keep : {std::size_t{0}, std::size_t{3}, m.packed.size() / 2, m.packed.size() - 1}) {
            Bytes out;
            const DecodeResult status =
                DecodeAll(m.method, Bytes(m.packed.begin(), m.packed.begin() + keep), m.originalSize, out);
            EXPECT_TRUE(status == lha::FailureKind::Truncated || status == lha::FailureKind::Corrupt) << keep;
            EXPECT_LE(out.size(), m.originalSize);
        }
        // From the third byte: a larger block size or pm2's first bit change nothing.
        for (std::size_t at = 2; at < m.packed.size(); at += 211) {
            Bytes damaged = m.packed;
            damaged[at] ^= 0x21;
            Bytes out;
            if (DecodeAll(m.method, damaged, m.originalSize, out) == Decoded) {
                EXPECT_EQ(out.size(), m.originalSize);
                EXPECT_NE(lha::Crc16(0, out.data(), out.size()), m.crc) << at;
            }
            EXPECT_LE(out.size(), m.originalSize);
        }
    }
}

// Streams that code nothing, or whose codes take no bits, against a large
// declared size: each ends as a failure instead of running on.
TEST(OtherArchiversMethods, HostileStreamsEndInAFailure) {
    const Bytes streams[] = {{}, Bytes(16, 0x00), Bytes(16, 0xFF), Bytes(16, 0x55)};
    for (const char* method : {"-pm1-", "-pm2-", "-lhx-", "-lk7-"}) {
        for (const Bytes& stream : streams) {
            Bytes out;
            EXPECT_NE(DecodeAll(method, stream, 1 << 20, out), Decoded) << method;
            EXPECT_LT(out.size(), 1u << 20);
        }
    }
}

// A -lk7- stream of long copies whose declared size ends just past a block
// of the output window: the last copy stops there.
TEST(OtherArchiversMethods, ALongCopyStopsAtTheDeclaredSize) {
    const Bytes packed = {0xDB, 0xB5, 0x00, 0x00, 0x12, 0x00, 0x00, 0x00, 0x00, 0xEF, 0xEF, 0xEF, 0xEF, 0xEF,
                          0xEF, 0xEF, 0xEF, 0x6F, 0xEF, 0x00, 0x0C, 0xE2, 0xEF, 0x00, 0x00, 0x00, 0x00, 0x00};
    Bytes out;
    DecodeAll("-lk7-", packed, 393206, out);
    EXPECT_LE(out.size(), 393206u);
}

// A whole -pm2- member: a command code, a one-class offset code, literals by
// their rank in the recency list, and one long copy of the byte before.
TEST(OtherArchiversMethods, Pm2HelloWorld) {
    const Bytes packed = {0xEC, 0xA8, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x00, 0x10,
                          0x31, 0x90, 0x3E, 0x8B, 0xC9, 0x3A, 0x15, 0x95, 0x83, 0xF2, 0x00};
    Bytes expected = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'};
    expected.resize(128, 0);
    Bytes out;
    ASSERT_EQ(DecodeAll("-pm2-", packed, 128, out), Decoded);
    EXPECT_TRUE(out == expected);
    EXPECT_EQ(lha::Crc16(0, out.data(), out.size()), 0x9784);
}

}  // namespace
}  // namespace codec_test
