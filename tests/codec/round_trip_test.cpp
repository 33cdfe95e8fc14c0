// Whatever the encoders write decodes to the input, for every method and mode.
#include <gtest/gtest.h>

#include <thread>

#include "codec_test_support.h"
#include "lha/codec/chunk_encoder.h"
#include "lha/codec/input_window.h"

namespace codec_test {
namespace {

struct Input {
    std::string name;
    Bytes data;
};

std::vector<Input> Inputs() {
    std::vector<Input> inputs = {
        {"empty", {}},
        {"one byte", {0x41}},
        {"two bytes", {0x00, 0xFF}},
        {"abcabc", Bytes{'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c'}},
        {"run of one byte", Bytes(100000, 'x')},
        {"random 3000", RandomBytes(3000, 1)},
        {"random 70000", RandomBytes(70000, 2)},
        // Packed data past the reader's 64 KiB buffer, where its slow and fast refills meet.
        {"random 123093", RandomBytes(123093, 11)},
        {"random 200000", RandomBytes(200000, 12)},
        {"text 300000", SampleText(300000)},
        // Several segments of the optimal parse, each ending in a block carried on.
        {"text 1000000", SampleText(1000000)},
        // Codes of up to 16 bits, in a block too short to join its codes and in longer ones.
        {"fibonacci 17", FibonacciBytes(17)},
        {"fibonacci 22", FibonacciBytes(22)},
    };
    for (std::size_t size : {8191, 8192, 8193, 4096 * 3, 65535, 65536, 65537, 4096 * 40}) {
        Bytes text = SampleText(size);
        inputs.push_back({"text " + std::to_string(size), text});
    }
    // Random pieces repeated at many distances, to reach every position code.
    Bytes mixed = RandomBytes(20000, 3);
    for (std::size_t gap : {1, 2, 7, 100, 4095, 8191, 8192, 32767, 65535}) {
        const std::size_t from = mixed.size() > gap ? mixed.size() - gap : 0;
        for (std::size_t i = 0; i < 300; ++i) mixed.push_back(mixed[from + i % (mixed.size() - from)]);
        Bytes noise = RandomBytes(gap % 5000 + 10, static_cast<std::uint32_t>(gap));
        mixed.insert(mixed.end(), noise.begin(), noise.end());
    }
    inputs.push_back({"mixed distances", mixed});
    return inputs;
}

TEST(RoundTrip, EveryMethodAndModeRestoresTheInput) {
    const std::vector<Input> inputs = Inputs();
    for (int method : {5, 6, 7}) {
        for (bool optimal : {false, true}) {
            for (const Input& input : inputs) {
                SCOPED_TRACE("-lh" + std::to_string(method) + "- " + (optimal ? "optimal " : "") + input.name);
                lha::EncodeResult result;
                const Bytes packed = EncodeAll({method, optimal, kQuickRestarts}, input.data, &result);
                EXPECT_FALSE(result.exceededLimit);
                EXPECT_EQ(result.originalSize, input.data.size());
                EXPECT_EQ(result.compressedSize, packed.size());
                Bytes out;
                const std::string name = "-lh" + std::to_string(method) + "-";
                ASSERT_EQ(DecodeAll(name, packed, input.data.size(), out, 1000), Decoded);
                ASSERT_TRUE(out == input.data);
            }
        }
    }
}

TEST(RoundTrip, CompressesText) {
    const Bytes text = SampleText(100000);
    for (int method : {5, 6, 7}) {
        const Bytes fast = EncodeAll({method, false}, text);
        const Bytes best = EncodeAll({method, true}, text);
        EXPECT_LT(fast.size(), text.size() / 3) << method;
        EXPECT_LE(best.size(), fast.size()) << method;
    }
}

// Through packed data the searches are spread out; a copy that follows
// it is still found from its first byte, whatever the stretch of noise.
TEST(RoundTrip, FindsACopyThatFollowsPackedData) {
    for (std::size_t noise : {3000, 7000}) {
        Bytes data = RandomBytes(noise, static_cast<std::uint32_t>(noise));
        data.insert(data.end(), data.end() - 2500, data.end());
        for (int method : {5, 6, 7}) {
            const Bytes packed = EncodeAll({method, false}, data);
            // The noise costs a little more than itself; the copy a few
            // bytes for its ten matches of at most 256.
            EXPECT_LT(packed.size(), noise + 100) << method << " after " << noise;
        }
    }
}

// The memory a thread keeps from its last input carries nothing over: an
// input codes to the same bytes on a fresh thread as after larger inputs
// of every method, of two chunks each.
TEST(RoundTrip, CodesAnInputTheSameWhateverTheThreadCodedBefore) {
    const Bytes text = SampleText(150000);
    const Bytes larger = SampleText(1500000);
    for (int method : {5, 6, 7}) {
        Bytes fresh;
        std::thread([&] { fresh = EncodeAll({method, false}, text); }).join();
        for (int before : {5, 6, 7}) {
            EncodeAll({before, false}, larger);
            EXPECT_TRUE(EncodeAll({method, false}, text) == fresh) << method << " after " << before;
        }
    }
}

// Bytes already in memory code as they would from a stream, and fail the
// limit alike: within one chunk where they lie, beyond it chunk by chunk.
TEST(RoundTrip, CodesBytesInMemoryAsFromAStream) {
    const Bytes text = SampleText(9000);
    const Bytes noise = RandomBytes(5000, 4);
    const Bytes large = SampleText(lha::EncodeChunkSize + 5000);
    const struct {
        const char* name;
        const Bytes& data;
        bool optimal;
    } cases[] = {
        {"text", text, false}, {"text optimal", text, true}, {"noise", noise, false}, {"two chunks", large, false}};
    for (const auto& c : cases) {
        for (int method : {5, 7}) {
            SCOPED_TRACE(std::string(c.name) + " -lh" + std::to_string(method) + "-");
            const lha::EncodeOptions options{method, c.optimal, kQuickRestarts};
            lha::EncodeResult streamed;
            const Bytes expected = EncodeAll(options, c.data, &streamed);
            Bytes padded = c.data;
            padded.resize(c.data.size() + lha::InputWindow::Slack);  // the zeros the coder may read
            for (const std::uint64_t limit :
                 {std::uint64_t{UINT64_MAX}, std::uint64_t{expected.size()}, std::uint64_t{expected.size() - 1}}) {
                Bytes out = {1, 2, 3};  // whatever it held before is dropped
                const lha::EncodeResult result = lha::EncodeBuffer(options, padded.data(), c.data.size(), limit, out);
                EXPECT_EQ(result.exceededLimit, expected.size() > limit);
                EXPECT_EQ(result.originalSize, c.data.size());
                if (result.exceededLimit) continue;
                EXPECT_TRUE(out == expected);
                EXPECT_EQ(result.compressedSize, streamed.compressedSize);
            }
        }
    }
}

// Once the output would pass the limit the encoder stops, and the sink
// holds no more than the limit.
TEST(RoundTrip, StopsAtTheLimit) {
    const Bytes noise = RandomBytes(300000, 9);
    for (bool optimal : {false, true}) {
        lha::EncodeResult result;
        const Bytes packed = EncodeAll({5, optimal, kQuickRestarts}, noise, &result, noise.size() - 1);
        EXPECT_TRUE(result.exceededLimit);
        EXPECT_LE(packed.size(), noise.size() - 1);
    }
    const Bytes text = SampleText(100000);
    lha::EncodeResult exact;
    const Bytes packed = EncodeAll({5, false}, text, &exact);
    lha::EncodeResult atLimit;
    EncodeAll({5, false}, text, &atLimit, packed.size());
    EXPECT_FALSE(atLimit.exceededLimit);
    lha::EncodeResult belowLimit;
    EncodeAll({5, false}, text, &belowLimit, packed.size() - 1);
    EXPECT_TRUE(belowLimit.exceededLimit);
}

}  // namespace
}  // namespace codec_test
