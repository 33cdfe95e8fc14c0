// Other authors' readers (lhasa, 7-Zip, bsdtar) open what our encoders
// write, and agree with our decoders on streams of the old methods.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "codec_test_support.h"
#include "legacy_encoders.h"

namespace codec_test {
namespace {

bool Have(const std::string& tool) { return RunCommand("command -v " + tool + " >/dev/null") == 0; }

class Interop : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/codec-interop-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Archive(const std::string& method, const Bytes& original, const Bytes& packed) {
        const std::string path = dir_ + "/test.lzh";
        WriteFile(path, LevelZeroArchive(method, "DATA.BIN", original, packed));
        return path;
    }
    // What lhasa extracts from `archive`; its exit status in `status`.
    Bytes LhasaExtract(const std::string& archive, int& status) {
        std::filesystem::remove_all(dir_ + "/out");
        std::filesystem::create_directory(dir_ + "/out");
        std::string log;
        status = RunCommand("lhasa xfw=" + dir_ + "/out " + archive, &log);
        const std::string file = dir_ + "/out/data.bin";
        return std::filesystem::exists(file) ? ReadFile(file) : Bytes{};
    }

    std::string dir_;
};

TEST_F(Interop, ReadersOpenWhatTheEncodersWrite) {
    if (!Have("lhasa") || !Have("7z") || !Have("bsdtar")) GTEST_SKIP() << "lhasa, 7z and bsdtar are needed";
    Bytes runs(70000, 'a');
    runs[40000] = 'b';
    // Text, noise and short near repeats in turn: statistics that change
    // make the fast encoder cut blocks of its own sizes and take three-byte
    // matches.
    Bytes mixed;
    for (int round = 0; round < 6; ++round) {
        const Bytes text = SampleText(9000 + 1000 * round), noise = RandomBytes(7000, round);
        mixed.insert(mixed.end(), text.begin(), text.end());
        mixed.insert(mixed.end(), noise.begin(), noise.end());
        for (int i = 0; i < 3000; ++i) mixed.insert(mixed.end(), {std::uint8_t(i), 0x8b, 0x45, std::uint8_t(i * 7)});
    }
    const std::vector<Bytes> inputs = {mixed,
                                       {0x41},
                                       Bytes{'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c'},
                                       SampleText(8192),
                                       SampleText(65536 * 3 + 17),
                                       RandomBytes(20000, 5),
                                       runs,
                                       FibonacciBytes(),
                                       SampleText(800000)};
    for (int method : {5, 6, 7}) {
        for (bool optimal : {false, true}) {
            for (const Bytes& input : inputs) {
                const std::string name = "-lh" + std::to_string(method) + "-";
                SCOPED_TRACE(name + (optimal ? " optimal " : " ") + std::to_string(input.size()) + " bytes");
                const std::string archive = Archive(name, input, EncodeAll({method, optimal, kQuickRestarts}, input));
                std::string log;
                EXPECT_EQ(RunCommand("lhasa t " + archive, &log), 0) << log;
                EXPECT_EQ(RunCommand("7z t " + archive, &log), 0) << log;
                EXPECT_EQ(RunCommand("bsdtar -xOf " + archive + " > " + dir_ + "/bsdtar.out", &log), 0) << log;
                EXPECT_TRUE(ReadFile(dir_ + "/bsdtar.out") == input);
                int status = 0;
                EXPECT_TRUE(LhasaExtract(archive, status) == input);
            }
        }
    }
}

// Maximum compression reaches back a whole window, one byte further than
// other encoders go: random data repeated at that period. (-lh7-'s window
// is one past the 16-bit distances the encoder keeps.)
TEST_F(Interop, ReadersAcceptMatchesAWholeWindowBack) {
    if (!Have("lhasa") || !Have("7z") || !Have("bsdtar")) GTEST_SKIP() << "lhasa, 7z and bsdtar are needed";
    for (int method : {5, 6}) {
        const std::size_t window = std::size_t{1} << (method == 5 ? 13 : 15);
        Bytes input = RandomBytes(window, 11);
        input.insert(input.end(), input.begin(), input.end());
        const std::string name = "-lh" + std::to_string(method) + "-";
        SCOPED_TRACE(name);
        const Bytes packed = EncodeAll({method, true}, input);
        EXPECT_LT(packed.size(), window + window / 8);
        const std::string archive = Archive(name, input, packed);
        std::string log;
        EXPECT_EQ(RunCommand("7z t " + archive, &log), 0) << log;
        EXPECT_EQ(RunCommand("bsdtar -xOf " + archive + " > " + dir_ + "/bsdtar.out", &log), 0) << log;
        EXPECT_TRUE(ReadFile(dir_ + "/bsdtar.out") == input);
        int status = 0;
        EXPECT_TRUE(LhasaExtract(archive, status) == input);
        EXPECT_EQ(status, 0);
    }
}

// lhasa decodes the streams of the old methods as we do.
TEST_F(Interop, OldMethodsDecodeAsLhasaDecodes) {
    if (!Have("lhasa")) GTEST_SKIP() << "lhasa is needed";
    Bytes sample = SampleText(30000);
    const Bytes noise = RandomBytes(5000, 8);
    sample.insert(sample.end(), noise.begin(), noise.end());
    for (const OldMethod& c : OldMethods) {
        SCOPED_TRACE(c.method);
        const Bytes packed = c.encode(sample);
        int status = 0;
        EXPECT_TRUE(LhasaExtract(Archive(c.method, sample, packed), status) == sample);
        EXPECT_EQ(status, 0);
        Bytes ours;
        ASSERT_EQ(DecodeAll(c.method, packed, sample.size(), ours, 777), Decoded);
        EXPECT_TRUE(ours == sample);
    }
}

// LArc streams may copy from the ring before anything was written; what it
// holds there must be what lhasa assumes.
TEST_F(Interop, InitialRingsAgreeWithLhasa) {
    if (!Have("lhasa")) GTEST_SKIP() << "lhasa is needed";
    struct Ring {
        std::string method;
        std::uint32_t size;
        std::uint32_t longest;
        Bytes (*copies)(const std::vector<std::uint32_t>&, std::uint32_t);
    };
    for (const Ring& r : {Ring{"-lz5-", 4096, 18, Lz5RingCopies}, Ring{"-lzs-", 2048, 17, LzsRingCopies}}) {
        SCOPED_TRACE(r.method);
        // Writing starts `longest` bytes before the end, so each copy puts back what it reads.
        std::vector<std::uint32_t> offsets = {r.size - r.longest};
        for (std::uint32_t o = 0; o < r.size - r.longest; o += r.longest) offsets.push_back(o);
        const Bytes packed = r.copies(offsets, r.longest);
        Bytes ours;
        ASSERT_EQ(DecodeAll(r.method, packed, r.longest * offsets.size(), ours), Decoded);
        int status = 0;
        EXPECT_TRUE(LhasaExtract(Archive(r.method, ours, packed), status) == ours);
        EXPECT_EQ(status, 0);
    }
}

}  // namespace
}  // namespace codec_test
