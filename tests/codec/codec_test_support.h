#pragma once
// What the codec tests share: memory sources and sinks, SHA-256, finding
// a member's packed data in an archive, and a minimal archive writer for
// checking our output with other authors' readers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lha/codec/codec.h"

namespace codec_test {

using Bytes = std::vector<std::uint8_t>;

// Tests that check the streams, not their size, let the optimal parse make
// few fresh starts: the same code, in a fraction of the time.
constexpr int kQuickRestarts = 2;

// Hands out its bytes in pieces of at most `piece` bytes, to exercise refills.
class MemorySource : public lha::ByteSource {
public:
    explicit MemorySource(const Bytes& data, std::size_t piece = SIZE_MAX) : data_(data), piece_(piece) {}
    std::size_t Read(std::uint8_t* out, std::size_t size) override;
    std::size_t Consumed() const { return pos_; }

private:
    const Bytes& data_;
    std::size_t piece_;
    std::size_t pos_ = 0;
};

class MemorySink : public lha::ByteSink {
public:
    void Write(const std::uint8_t* data, std::size_t size) override { bytes.insert(bytes.end(), data, data + size); }
    Bytes bytes;
};

std::string Sha256Hex(const Bytes& data);
Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, const Bytes& data);

struct Member {
    std::string method;
    std::string name;
    int level = 0;
    char osId = 0;  // none at level 0
    std::uint64_t originalSize = 0;
    std::uint16_t crc = 0;
    Bytes packed;
};
// The members of an archive of header levels 0, 1 or 2.
std::vector<Member> ReadMembers(const Bytes& archive);

// A level-0 archive of one member named `name`.
Bytes LevelZeroArchive(const std::string& method, const std::string& name, const Bytes& original, const Bytes& packed);

// Runs a shell command; returns its exit status, output in `output`.
int RunCommand(const std::string& command, std::string* output = nullptr);

// Deterministic test data.
Bytes RandomBytes(std::size_t size, std::uint32_t seed);
Bytes SampleText(std::size_t size);
// Byte values with Fibonacci counts in random order: optimal codes for the
// 22 values would be longer than 16 bits; 17 values (4,180 bytes) make one
// short block whose rarest codes are longer than a table's first lookup.
Bytes FibonacciBytes(int values = 22);

// How a decode ended: Decoded, or the kind of its failure.
using DecodeResult = std::optional<lha::FailureKind>;
constexpr DecodeResult Decoded = std::nullopt;
DecodeResult DecodeAll(const std::string& method, const Bytes& packed, std::uint64_t originalSize, Bytes& out,
                       std::size_t piece = SIZE_MAX);
Bytes EncodeAll(const lha::EncodeOptions& options, const Bytes& data, lha::EncodeResult* result = nullptr,
                std::uint64_t limit = UINT64_MAX);

}  // namespace codec_test
