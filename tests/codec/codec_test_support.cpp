/*
 * Runs the codec on in-memory data and takes apart or builds the archives around it. DecodeAll and
 * EncodeAll each place a MemorySource and a MemorySink around one lha call. ReadMembers cuts an
 * archive into members whose packed bytes can go to DecodeAll, and LevelZeroArchive lays out the
 * same fields in the other direction. Reading past the end of an archive throws instead of
 * returning a partial member. The free functions keep no state between calls, and generated data
 * comes from fixed or given seeds.
 */
#include "codec_test_support.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace codec_test {

// Returns 0 once the data is used up, and fewer bytes than asked whenever the piece size or the
// remainder is smaller. With 10 bytes left, a piece of 4 and a request for 8, it hands out 4, then
// 4, then 2.
std::size_t MemorySource::Read(std::uint8_t* out, std::size_t size) {
    const std::size_t n = std::min({size, piece_, data_.size() - pos_});
    std::memcpy(out, data_.data() + pos_, n);
    pos_ += n;
    return n;
}

namespace {

constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must be 1 to 31: at 0 the left shift would be by 32, which is undefined for a 32-bit value.
std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Folds one 64-byte block into h in place; the caller guarantees that 64 bytes are readable at
// block.
void Compress(std::array<std::uint32_t, 8>& h, const std::uint8_t* block) {
    std::array<std::uint32_t, 64> w{};
    for (int i = 0; i < 16; ++i)
        w[i] =
            (std::uint32_t{block[4 * i]} << 24) | (block[4 * i + 1] << 16) | (block[4 * i + 2] << 8) | block[4 * i + 3];
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::array<std::uint32_t, 8> v = h;
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = Rotr(v[4], 6) ^ Rotr(v[4], 11) ^ Rotr(v[4], 25);
        const std::uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
        const std::uint32_t t1 = v[7] + s1 + ch + kRoundConstants[i] + w[i];
        const std::uint32_t s0 = Rotr(v[0], 2) ^ Rotr(v[0], 13) ^ Rotr(v[0], 22);
        const std::uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
        // The braced list is built in full from the old v before it is assigned, so no element
        // sees an already shifted neighbour.
        v = {t1 + s0 + maj, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
    }
    // Adding to the incoming state, not replacing it, is what chains one block to the next.
    for (int i = 0; i < 8; ++i) h[i] += v[i];
}

}  // namespace

std::string Sha256Hex(const Bytes& data) {
    std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    Bytes padded = data;
    // Padding is 0x80, zeros up to 56 modulo 64, then eight length bytes, so the total is a
    // multiple of 64. 55 bytes of data still fit one block (55 + 1 + 8), while 56 need a second
    // one.
    padded.push_back(0x80);
    while (padded.size() % 64 != 56) padded.push_back(0);
    // The length is taken from data, not from padded, which has already grown. It is stored in
    // bits, high byte first.
    const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
    for (int i = 7; i >= 0; --i) padded.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    for (std::size_t i = 0; i < padded.size(); i += 64) Compress(h, padded.data() + i);
    std::string hex;
    // Eight hex digits and the terminating null.
    char buf[9];
    for (std::uint32_t word : h) {
        std::snprintf(buf, sizeof buf, "%08x", word);
        hex += buf;
    }
    return hex;
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    // Stream buffer iterators copy raw bytes; formatted extraction would drop whitespace.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

namespace {

// Bytes [at, at + size) of b; an archive that ends sooner is refused.
Bytes Slice(const Bytes& b, std::size_t at, std::uint64_t size) {
    // The order matters: once at is known to be within b, the subtraction cannot wrap, and at +
    // size is never computed before it is known to fit.
    if (at > b.size() || size > b.size() - at) throw std::runtime_error("archive ends inside a member");
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + size));
}

std::string Text(const Bytes& b, std::size_t at, std::size_t size) {
    const Bytes bytes = Slice(b, at, size);
    return std::string(bytes.begin(), bytes.end());
}

std::uint16_t Le16(const Bytes& b, std::size_t at) {
    // at() throws std::out_of_range when either byte lies past the end, so Le32 is bounded too.
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}
std::uint32_t Le32(const Bytes& b, std::size_t at) {
    return Le16(b, at) | (static_cast<std::uint32_t>(Le16(b, at + 2)) << 16);
}

// Walks an extension chain starting with the size at `sizeAt`; returns the
// total size of the extensions and takes the file name from type 0x01.
std::size_t WalkExtensions(const Bytes& b, std::size_t sizeAt, Member& m) {
    // Each size counts the type byte, the contents and the two-byte size of the following
    // extension. A size of 8 therefore holds a 5-byte name. The first size field, at sizeAt, is
    // not part of the total.
    std::size_t total = 0;
    std::size_t next = Le16(b, sizeAt);
    std::size_t at = sizeAt + 2;
    while (next != 0) {
        // Below 3 the name length next - 3 would wrap round.
        if (next < 3) throw std::runtime_error("extension too short");
        if (b.at(at) == 0x01) m.name = Text(b, at + 1, next - 3);
        total += next;
        const std::size_t size = Le16(b, at + next - 2);
        at += next;
        next = size;
    }
    return total;
}

}  // namespace

std::vector<Member> ReadMembers(const Bytes& b) {
    std::vector<Member> members;
    std::size_t at = 0;
    // A zero where a header would begin ends the archive, as does running out of bytes.
    while (at < b.size() && b[at] != 0) {
        Member m;
        m.method = Text(b, at + 2, 5);
        std::uint64_t packed = Le32(b, at + 7);
        m.originalSize = Le32(b, at + 11);
        const int level = b.at(at + 20);
        m.level = level;
        std::size_t dataAt = 0;
        if (level == 0 || level == 1) {
            const std::size_t hs = b[at];
            const std::size_t nameLength = b.at(at + 21);
            m.name = Text(b, at + 22, nameLength);
            m.crc = Le16(b, at + 22 + nameLength);
            // The size byte at levels 0 and 1 leaves out itself and the checksum after it, hence
            // the 2.
            dataAt = at + 2 + hs;
            if (level == 1) {
                m.osId = static_cast<char>(b.at(at + 24 + nameLength));
                // The last two bytes of the level 1 base header, at at + hs, hold the first
                // extension's size.
                const std::size_t extensions = WalkExtensions(b, at + hs, m);
                // At level 1 the packed size field includes the extensions. With a field of 1000
                // and 30 bytes of extensions, the data starts 30 bytes later and is 970 long.
                // Without this check the unsigned subtraction could wrap.
                if (extensions > packed) throw std::runtime_error("extensions larger than the member");
                dataAt += extensions;
                packed -= extensions;
            }
        } else if (level == 2) {
            m.crc = Le16(b, at + 21);
            m.osId = static_cast<char>(b.at(at + 23));
            // Called only for the name: the level 2 header's leading 16-bit size already covers
            // the extensions, so the returned total is not needed.
            WalkExtensions(b, at + 24, m);
            dataAt = at + Le16(b, at);
        } else {
            throw std::runtime_error("header level " + std::to_string(level));
        }
        m.packed = Slice(b, dataAt, packed);
        members.push_back(std::move(m));
        at = dataAt + packed;
    }
    return members;
}

// The method must be five characters, since the later fields sit at fixed offsets. The header
// takes 24 bytes plus the name and its size byte leaves out two, so names may have at most 233
// bytes.
Bytes LevelZeroArchive(const std::string& method, const std::string& name, const Bytes& original, const Bytes& packed) {
    Bytes h;
    h.reserve(32 + name.size() + packed.size());
    h.push_back(0);  // the header's size and sum, filled in below
    h.push_back(0);
    h.insert(h.end(), method.begin(), method.end());
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) h.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put32(static_cast<std::uint32_t>(packed.size()));
    put32(static_cast<std::uint32_t>(original.size()));
    put32(0x52644A00);  // 2021-03-04 09:16:00
    h.push_back(0x20);
    h.push_back(0);
    h.push_back(static_cast<std::uint8_t>(name.size()));
    h.insert(h.end(), name.begin(), name.end());
    const std::uint16_t crc = lha::Crc16(0, original.data(), original.size());
    h.push_back(crc & 0xFF);
    h.push_back(crc >> 8);
    // Size and sum are set before the packed data is appended, while h holds the header alone. For
    // a 5-byte name h has 29 bytes and the size byte is 27.
    h[0] = static_cast<std::uint8_t>(h.size() - 2);
    unsigned sum = 0;
    for (std::size_t i = 2; i < h.size(); ++i) sum += h[i];
    // Only the low eight bits of the sum are kept.
    h[1] = static_cast<std::uint8_t>(sum);
    h.insert(h.end(), packed.begin(), packed.end());
    // The end mark at which ReadMembers stops.
    h.push_back(0);
    return h;
}

// Gives -1 if the pipe cannot be opened, leaving output untouched, or if the shell did not exit
// normally, for instance on a signal.
int RunCommand(const std::string& command, std::string* output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return -1;
    std::string text;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) text.append(buf, n);
    // Output is read to its end first, so the command cannot stall on a full pipe while pclose
    // waits for it.
    const int status = pclose(pipe);
    if (output != nullptr) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Bytes RandomBytes(std::size_t size, std::uint32_t seed) {
    // The standard fixes the sequence mt19937 yields for a seed, so the bytes are the same with
    // every standard library.
    std::mt19937 rng(seed);
    Bytes b(size);
    for (auto& x : b) x = static_cast<std::uint8_t>(rng());
    return b;
}

Bytes SampleText(std::size_t size) {
    static const char* const kWords[] = {"the ",     "archive ", "of ",    "members ", "is ",
                                         "written ", "and ",     "read ",  "again, ",  "by ",
                                         "every ",   "reader; ", "bytes ", "stay ",    "whole.\n"};
    std::mt19937 rng(7);
    Bytes b;
    while (b.size() < size) {
        const char* w = kWords[rng() % std::size(kWords)];
        b.insert(b.end(), w, w + std::strlen(w));
    }
    // The loop stops at or just past size, so the last word may be cut.
    b.resize(size);
    return b;
}

Bytes FibonacciBytes(int values) {
    Bytes data;
    std::uint32_t a = 1, b = 1;
    for (int value = 0; value < values; ++value) {
        // The values 0, 11, 22, 33 and 44 appear 1, 1, 2, 3 and 5 times. Multiplying by 11 spreads
        // the values out and keeps them distinct in a byte for up to 256 of them.
        data.insert(data.end(), a, static_cast<std::uint8_t>(value * 11));
        const std::uint32_t next = a + b;
        a = b;
        b = next;
    }
    std::mt19937 rng(5);
    std::shuffle(data.begin(), data.end(), rng);
    return data;
}

DecodeResult DecodeAll(const std::string& method, const Bytes& packed, std::uint64_t originalSize, Bytes& out,
                       std::size_t piece) {
    MemorySource in(packed, piece);
    MemorySink sink;
    const lha::Outcome failure = lha::Decode(method, in, packed.size(), originalSize, sink);
    // Output is handed over before the failure is looked at, so tests can also examine what a
    // failed decode wrote.
    out = std::move(sink.bytes);
    if (failure) return failure->kind();
    return Decoded;
}

Bytes EncodeAll(const lha::EncodeOptions& options, const Bytes& data, lha::EncodeResult* result, std::uint64_t limit) {
    MemorySource in(data);
    MemorySink sink;
    const lha::EncodeResult r = lha::Encode(options, in, sink, limit);
    if (result != nullptr) *result = r;
    // A member of a local object is not moved implicitly on return; without std::move the bytes
    // would be copied.
    return std::move(sink.bytes);
}

}  // namespace codec_test
