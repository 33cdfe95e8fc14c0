// Which MacLHA members count as MacBinary streams: all checks must pass,
// so that an ordinary file that starts like one is never cut.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "lha/mac_binary.h"

namespace lha {
namespace {

constexpr std::int64_t kMtime = 1334681818;  // 2012-04-17 16:56:58
// Seconds from 1904, where Mac time starts, to 1970. Added to kMtime this gives 3417526618, which
// still fits in an unsigned 32-bit field.
constexpr std::uint32_t kMacEpoch = 2082844800;

// Highest byte first, as MacBinary stores its numbers: 18092 is 0x46AC and becomes 00 00 46 AC.
void PutBig32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// A case is one change to a stream that passes, so a refusal can be traced to that change.
// forkSize is compared only when wrapped is true.
struct Case {
    const char* what;
    std::function<void(MemberHeader&, std::uint8_t*)> change;
    bool wrapped;
    std::uint64_t forkSize = 18092;
};

TEST(MacBinary, EveryCheckMustPassForTheForkToBeExtracted) {
    // The dates may differ by 13 hours but not by 15, tried with the member's time later and
    // earlier respectively. Cases that alter a fork length also set originalSize to match, or the
    // size check would refuse them first.
    const Case cases[] = {
        {"a MacLHA stream", [](MemberHeader&, std::uint8_t*) {}, true},
        {"13 hours between the dates", [](MemberHeader& h, std::uint8_t*) { h.mtime += 13 * 3600; }, true},
        {"a resource fork only",
         [](MemberHeader& h, std::uint8_t* b) {
             // With an empty data fork the resource fork is the one extracted. Its 300 bytes are
             // padded to 384, and the 128-byte header makes 512.
             PutBig32(b + 0x53, 0), PutBig32(b + 0x57, 300);
             h.originalSize = 512;
         },
         true, 300},
        {"forks padded one by one",
         [](MemberHeader& h, std::uint8_t* b) {
             // Each fork of 100 bytes fills 128 with its padding, after a header of 128. With both
             // present, the size returned is that of one fork without its padding.
             PutBig32(b + 0x53, 100), PutBig32(b + 0x57, 100);
             h.originalSize = 128 + 128 + 128;
         },
         true, 100},
        {"another OS", [](MemberHeader& h, std::uint8_t*) { h.osId = 'U'; }, false},
        {"level 0, which has no OS", [](MemberHeader& h, std::uint8_t*) { h.level = 0, h.osId = 0; }, false},
        {"a version", [](MemberHeader&, std::uint8_t* b) { b[0x00] = 1; }, false},
        {"reserved byte 0x4A", [](MemberHeader&, std::uint8_t* b) { b[0x4A] = 1; }, false},
        {"reserved byte 0x52", [](MemberHeader&, std::uint8_t* b) { b[0x52] = 1; }, false},
        {"a comment length", [](MemberHeader&, std::uint8_t* b) { b[0x64] = 4; }, false},
        {"a later field", [](MemberHeader&, std::uint8_t* b) { b[0x7F] = 1; }, false},
        {"another name", [](MemberHeader& h, std::uint8_t*) { h.path = "docs/gpl-2.bin"; }, false},
        {"bytes after the name", [](MemberHeader&, std::uint8_t* b) { b[0x30] = 'x'; }, false},
        {"no name", [](MemberHeader&, std::uint8_t* b) { b[1] = 0; }, false},
        {"a size that does not add up", [](MemberHeader& h, std::uint8_t*) { h.originalSize += 128; }, false},
        {"15 hours between the dates", [](MemberHeader& h, std::uint8_t*) { h.mtime -= 15 * 3600; }, false},
        {"a date before 1970", [](MemberHeader&, std::uint8_t* b) { PutBig32(b + 0x5F, 1000); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemberHeader header;
        header.osId = 'm';
        header.level = 1;
        header.path = "docs/gpl-2";
        header.mtime = kMtime;
        // The header's 128 bytes plus the data fork of 18092 padded to the next multiple of 128,
        // 18176.
        header.originalSize = 18304;
        std::uint8_t head[MacBinaryHeader] = {};
        // The length of the name that follows; it has to agree with the last part of header.path,
        // gpl-2, without its directory.
        head[1] = 5;
        // Fixed-width fields, not strings: no terminating zero.
        std::memcpy(head + 2, "gpl-2", 5);        // NOLINT(bugprone-not-null-terminated-result)
        // File type and creator, four characters each.
        std::memcpy(head + 0x41, "????????", 8);  // NOLINT(bugprone-not-null-terminated-result)
        head[0x49] = 0x01;
        head[0x4C] = 0x40;
        PutBig32(head + 0x53, 18092);
        // The creation date, then the modification date; the case with a date before 1970
        // overwrites only the second.
        PutBig32(head + 0x5B, static_cast<std::uint32_t>(kMtime + kMacEpoch));
        PutBig32(head + 0x5F, static_cast<std::uint32_t>(kMtime + kMacEpoch));
        // Applied last, so that it overrides the valid values set above.
        c.change(header, head);
        const auto fork = MacBinaryFork(header, head);
        ASSERT_EQ(fork.has_value(), c.wrapped);
        // A refused stream has no fork to look at, so those cases end here.
        if (!fork) continue;
        // The fork starts right after the header, whichever of the two forks it is.
        EXPECT_EQ(fork->offset, 128u);
        EXPECT_EQ(fork->size, c.forkSize);
    }
}

}  // namespace
}  // namespace lha
