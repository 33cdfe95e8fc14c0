#include "lha/mac_binary.h"

#include <algorithm>
#include <cstring>

namespace lha {
namespace {

constexpr std::int64_t MacEpochToUnix = 2082844800;  // 1904-01-01 to 1970-01-01
// Mac dates are local time, the header's UTC or zoneless: only a coarse match is possible.
constexpr std::int64_t LargestClockSkew = 14 * 3600;

std::uint32_t Big32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool AllZero(const std::uint8_t* p, std::size_t size) {
    return std::all_of(p, p + size, [](std::uint8_t b) { return b == 0; });
}

std::uint64_t RoundedUp(std::uint64_t size) { return (size + 127) / 128 * 128; }

// The name field holds the member's own file name, zero-filled.
bool NameMatches(const std::uint8_t* head, const std::string& name) {
    const std::size_t n = head[1];
    if (n < 1 || n > 63 || n != name.size()) return false;
    return std::memcmp(head + 2, name.data(), n) == 0 && AllZero(head + 2 + n, 63 - n);
}

// MacLHA pads the whole stream; MacBinary itself pads each fork.
bool SizeMatches(std::uint64_t original, std::uint64_t data, std::uint64_t resource) {
    return original == RoundedUp(MacBinaryHeader + data + resource) ||
           original == MacBinaryHeader + RoundedUp(data) + RoundedUp(resource);
}

bool DateMatches(std::uint32_t macDate, std::int64_t mtime) {
    if (macDate < MacEpochToUnix) return false;
    const std::int64_t skew = static_cast<std::int64_t>(macDate) - MacEpochToUnix - mtime;
    return skew <= LargestClockSkew && skew >= -LargestClockSkew;
}

}  // namespace

std::optional<ForkRange> MacBinaryFork(const MemberHeader& header, const std::uint8_t (&head)[MacBinaryHeader]) {
    // Only MacLHA's own headers say "Macintosh"; level 0 has no OS ID and is kept as stored.
    if (header.osId != 'm' || header.level == 0 || header.originalSize < MacBinaryHeader) return std::nullopt;
    // Version, two reserved bytes, the comment length and every later field are zero in MacBinary I.
    if (head[0x00] != 0 || head[0x4A] != 0 || head[0x52] != 0 || !AllZero(head + 0x63, MacBinaryHeader - 0x63))
        return std::nullopt;
    if (!NameMatches(head, BaseName(header.path))) return std::nullopt;
    const std::uint32_t data = Big32(head + 0x53), resource = Big32(head + 0x57);
    if (!SizeMatches(header.originalSize, data, resource)) return std::nullopt;
    if (!DateMatches(Big32(head + 0x5F), header.mtime)) return std::nullopt;
    return ForkRange{MacBinaryHeader, data > 0 ? data : resource};
}

ForkSink::ForkSink(const MemberHeader& header, ByteSink& next)
    : header_(header), next_(next), deciding_(header.osId == 'm' && header.originalSize >= MacBinaryHeader) {}

void ForkSink::Write(const std::uint8_t* data, std::size_t size) {
    if (deciding_) {
        const std::size_t take = std::min(size, MacBinaryHeader - held_);
        std::memcpy(head_ + held_, data, take);
        held_ += take;
        data += take;
        size -= take;
        if (held_ < MacBinaryHeader) return;
        deciding_ = false;
        if (auto fork = MacBinaryFork(header_, head_)) range_ = *fork;
        Pass(head_, held_);
    }
    Pass(data, size);
}

void ForkSink::Finish() {
    if (!deciding_) return;
    deciding_ = false;
    Pass(head_, held_);
}

void ForkSink::Pass(const std::uint8_t* data, std::size_t size) {
    const std::uint64_t end = at_ + size;
    const std::uint64_t from = std::max(at_, range_.offset);
    const std::uint64_t to = std::min(end, range_.offset + std::min(range_.size, UINT64_MAX - range_.offset));
    if (from < to) next_.Write(data + (from - at_), static_cast<std::size_t>(to - from));
    at_ = end;
}

}  // namespace lha
