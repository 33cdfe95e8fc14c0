#include <gtest/gtest.h>

#include <string>

#include "codec_test_support.h"
#include "lha/codec/crc16_ways.h"

namespace codec_test {
namespace {

std::uint16_t CrcOf(const std::string& s) {
    return lha::Crc16(0, reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

TEST(Crc16, KnownVectors) {
    EXPECT_EQ(CrcOf(""), 0x0000);
    EXPECT_EQ(CrcOf("A"), 0x30C0);
    EXPECT_EQ(CrcOf("123456789"), 0xBB3D);
    EXPECT_EQ(CrcOf("hello hello hello hello world\n"), 0x6141);
}

// The sixteen-bytes-at-a-time path agrees with feeding one byte at a time.
TEST(Crc16, PiecewiseEqualsWhole) {
    const Bytes data = RandomBytes(1000, 3);
    const std::uint16_t whole = lha::Crc16(0, data.data(), data.size());
    std::uint16_t piecewise = 0;
    for (std::uint8_t b : data) piecewise = lha::Crc16(piecewise, &b, 1);
    EXPECT_EQ(whole, piecewise);
    // Neither part is a multiple of eight: 13 is 8 + 5 and 987 is 123 * 8 + 3, so both leave a
    // tail.
    const std::uint16_t split = lha::Crc16(lha::Crc16(0, data.data(), 13), data.data() + 13, data.size() - 13);
    EXPECT_EQ(whole, split);
}

// Folding agrees with the tables at every length around its step sizes,
// from any alignment and any starting CRC.
TEST(Crc16, FoldingEqualsTables) {
    if (!lha::crc16::CanFold()) GTEST_SKIP() << "no carry-less multiplication here";
    const Bytes data = RandomBytes(5000, 7);
    for (std::size_t size : {0, 1, 15, 16, 17, 63, 64, 127, 128, 129, 143, 144, 191, 192, 193, 255, 1000, 4093}) {
        for (std::size_t offset : {0, 1, 3}) {
            for (std::uint16_t start : {0x0000, 0xBB3D, 0xFFFF}) {
                const std::uint8_t* p = data.data() + offset;
                ASSERT_EQ(lha::crc16::ByFolding(start, p, size), lha::crc16::ByTables(start, p, size))
                    << size << " bytes from " << offset << ", starting at " << start;
            }
        }
    }
}

}  // namespace
}  // namespace codec_test
