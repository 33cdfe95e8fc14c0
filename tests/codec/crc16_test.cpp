#include <gtest/gtest.h>

#include <string>

#include "codec_test_support.h"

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
    const std::uint16_t split = lha::Crc16(lha::Crc16(0, data.data(), 13), data.data() + 13, data.size() - 13);
    EXPECT_EQ(whole, split);
}

}  // namespace
}  // namespace codec_test
