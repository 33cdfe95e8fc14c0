// Writes the seed inputs of each fuzz target: the packed data of the
// fixture archives' members, and streams of the old methods made here,
// each behind the selector and size bytes the targets expect.
#include <filesystem>
#include <iostream>
#include <string>

#include "codec_test_support.h"
#include "legacy_encoders.h"

namespace {

using codec_test::Bytes;
namespace fs = std::filesystem;

// The size goes low byte first, as DecodeOne reads it: 6000 is 0x1770 and becomes 0x70, 0x17,
// 0x00. Three bytes are enough for the sizes passed here.
void WriteSeed(const fs::path& dir, const std::string& name, std::uint8_t selector, std::uint64_t original,
               const Bytes& packed) {
    fs::create_directories(dir);
    Bytes seed = {selector, static_cast<std::uint8_t>(original), static_cast<std::uint8_t>(original >> 8),
                  static_cast<std::uint8_t>(original >> 16)};
    seed.insert(seed.end(), packed.begin(), packed.end());
    codec_test::WriteFile((dir / name).string(), seed);
}

// Gives the index in the method table of static_huffman_fuzzer.cpp: '4' is 0, '5' is 1, '7' is 3.
// Selectors this small also make DecodeOne serve one byte per read and state the true packed size.
int StaticHuffmanSelector(const std::string& method) { return method[3] == '4' ? 0 : method[3] - '5' + 1; }

void FixtureSeeds(const fs::path& fixtures, const fs::path& out) {
    // Missing fixtures are no failure: main still goes on to MadeSeeds.
    if (!fs::is_directory(fixtures)) {
        std::cerr << "no fixtures at " << fixtures << "; using made seeds only\n";
        return;
    }
    // Counts across all archives, so members of different archives never share a seed name.
    int n = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fixtures)) {
        if (entry.path().extension() != ".lzh" && entry.path().extension() != ".pma") continue;
        std::vector<codec_test::Member> members;
        try {
            members = codec_test::ReadMembers(codec_test::ReadFile(entry.path().string()));
        } catch (const std::exception&) {
            continue;  // the damaged fixtures
        }
        for (const codec_test::Member& m : members) {
            // The same bound as kMaxOriginal; DecodeOne would reduce a larger size by its
            // remainder, and it would no longer fit the packed data.
            if (m.originalSize > (1u << 20)) continue;
            const std::string name = "fixture" + std::to_string(n++);
            // One DOS archiver's -lh7- is another method; its level-1 headers say so by OS ID ' '.
            const bool lk7 = m.method == "-lh7-" && m.level == 1 && m.osId == ' ';
            if (lk7 || m.method == "-lhx-")
                WriteSeed(out / "block_variants_fuzzer", name, lk7 ? 1 : 0, m.originalSize, m.packed);
            if (m.method == "-pm1-" || m.method == "-pm2-")
                WriteSeed(out / "pmarc_fuzzer", name, static_cast<std::uint8_t>(m.method[3] - '1'), m.originalSize,
                          m.packed);
            // Such a member still carries the name -lh7-, so the test on the method digit below
            // would file it with the static Huffman seeds.
            if (lk7) continue;
            if (m.method == "-lh0-") WriteSeed(out / "stored_fuzzer", name, 0, m.originalSize, m.packed);
            if (m.method[3] >= '4' && m.method[3] <= '7')
                WriteSeed(out / "static_huffman_fuzzer", name,
                          static_cast<std::uint8_t>(StaticHuffmanSelector(m.method)), m.originalSize, m.packed);
        }
    }
}

void MadeSeeds(const fs::path& out) {
    const Bytes text = codec_test::SampleText(6000);
    Bytes mixed = codec_test::SampleText(3000);
    const Bytes noise = codec_test::RandomBytes(500, 4);
    // Noise after text gives the encoders a stretch that packs well and then one that hardly does.
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    WriteSeed(out / "adaptive_huffman_fuzzer", "text", 0, text.size(), codec_test::EncodeLh1(text));
    WriteSeed(out / "adaptive_huffman_fuzzer", "mixed", 0, mixed.size(), codec_test::EncodeLh1(mixed));
    WriteSeed(out / "larc_fuzzer", "lzs", 0, text.size(), codec_test::EncodeLzs(text));
    WriteSeed(out / "larc_fuzzer", "lz5", 1, text.size(), codec_test::EncodeLz5(text));
    for (int method : {5, 6, 7}) {
        const Bytes packed = codec_test::EncodeAll({method, false}, mixed);
        // Method 5 becomes 1, 6 becomes 2 and 7 becomes 3, as StaticHuffmanSelector would give.
        WriteSeed(out / "static_huffman_fuzzer", "made" + std::to_string(method), static_cast<std::uint8_t>(method - 4),
                  mixed.size(), packed);
    }
    WriteSeed(out / "stored_fuzzer", "stored", 0, text.size(), text);
    // The encode target takes one selector byte and no size. 0 gives method 5 without the optimal
    // parse or a limit, 4 gives method 6 with the optimal parse, and 8 gives method 7 with a limit
    // of half the input.
    for (std::uint8_t selector : {0, 4, 8}) {
        Bytes seed = {selector};
        seed.insert(seed.end(), mixed.begin(), mixed.end());
        fs::create_directories(out / "encode_fuzzer");
        codec_test::WriteFile((out / "encode_fuzzer" / ("mixed" + std::to_string(selector))).string(), seed);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_seeds FIXTURE_DIR SEED_DIR\n";
        return 2;
    }
    FixtureSeeds(argv[1], argv[2]);
    MadeSeeds(argv[2]);
    return 0;
}
