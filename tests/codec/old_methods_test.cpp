// The methods the program only reads: which are known, and how the old
// ones behave on good, cut-short and damaged streams.
#include <gtest/gtest.h>

#include "codec_test_support.h"
#include "legacy_encoders.h"

namespace codec_test {
namespace {

TEST(OldMethods, KnownAndUnknownMethods) {
    for (const char* method : {"-lh0-", "-lh1-", "-lh4-", "-lh5-", "-lh6-", "-lh7-", "-lhd-", "-lzs-", "-lz4-", "-lz5-",
                               "-pm0-", "-pm1-", "-pm2-", "-lhx-", "-lk7-"})
        EXPECT_TRUE(lha::CanDecode(method)) << method;
    // The format notes do not describe the LHx experiments.
    for (const char* method : {"-lh2-", "-lh3-", "", "-LH5-", "-pms-"}) {
        // Three bytes of input and a matching declared size go with each name, so the name is what
        // sets these calls apart. "-LH5-" shows that the lookup respects case.
        EXPECT_FALSE(lha::CanDecode(method)) << method;
        Bytes out;
        EXPECT_EQ(DecodeAll(method, {1, 2, 3}, 3, out), lha::FailureKind::Unsupported) << method;
    }
}

TEST(OldMethods, StoredDataAndDirectories) {
    const Bytes data = SampleText(5000);
    Bytes out;
    for (const char* method : {"-lh0-", "-lz4-", "-pm0-"}) {
        // Stored data is its own packed form, so `data` serves as both input and expected output.
        // 999 does not divide 5000: five full pieces cover 4995 bytes and a last one holds 5.
        EXPECT_EQ(DecodeAll(method, data, data.size(), out, 999), Decoded);
        EXPECT_TRUE(out == data);
        EXPECT_EQ(DecodeAll(method, Bytes(data.begin(), data.begin() + 100), data.size(), out),
                  lha::FailureKind::Truncated);
    }
    EXPECT_EQ(DecodeAll("-lhd-", {}, 0, out), Decoded);
    EXPECT_TRUE(out.empty());
    // With no packed bytes in either call, the declared size decides: a directory claiming 10
    // bytes is Corrupt, not Truncated.
    EXPECT_EQ(DecodeAll("-lhd-", {}, 10, out), lha::FailureKind::Corrupt);
}

TEST(OldMethods, RoundTripsAndDamage) {
    Bytes sample = SampleText(20000);
    const Bytes noise = RandomBytes(3000, 21);
    sample.insert(sample.end(), noise.begin(), noise.end());
    for (const OldMethod& c : OldMethods) {
        SCOPED_TRACE(c.method);
        const Bytes packed = c.encode(sample);
        Bytes out;
        // Pieces of one byte make the decoder carry its state across every possible break.
        ASSERT_EQ(DecodeAll(c.method, packed, sample.size(), out, 1), Decoded);
        EXPECT_TRUE(out == sample);
        for (std::size_t keep : {std::size_t{0}, packed.size() / 3, packed.size() - 2}) {
            EXPECT_EQ(DecodeAll(c.method, Bytes(packed.begin(), packed.begin() + keep), sample.size(), out),
                      lha::FailureKind::Truncated)
                << keep;
            EXPECT_LE(out.size(), sample.size());
        }
        Bytes damaged = packed;
        // 0x24 flips two bits in bytes 5, 106, 207 and so on, so each one touched really changes.
        for (std::size_t at = 5; at < damaged.size(); at += 101) damaged[at] ^= 0x24;
        const DecodeResult status = DecodeAll(c.method, damaged, sample.size(), out);
        EXPECT_LE(out.size(), sample.size());
        // DecodeAll is given no checksum, so damage may go unreported; then the output must at
        // least differ from the sample.
        if (status == Decoded) {
            EXPECT_FALSE(out == sample);
        }
    }
}

}  // namespace
}  // namespace codec_test
