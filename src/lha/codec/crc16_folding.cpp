// The CRC by carry-less multiplication. The data is a polynomial over GF(2)
// whose first bit (the low bit of the first byte) is the highest term; the
// CRC is that polynomial times x^16 modulo P = x^16 + x^15 + x^2 + 1. Four
// 128-bit registers, loaded as they are from memory, hold a polynomial
// congruent to all the data so far. Moving a register D bits further, past
// the data after it, multiplies its two 64-bit halves by x^(D+64) and x^D
// modulo P: two multiplications whose products are under 80 bits, folded
// into the next 128 bits of data. At the end one register remains; the CRC
// of its sixteen bytes is the CRC of everything before them.
#include "lha/codec/crc16_ways.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace lha::crc16 {
namespace {

// x^n modulo P, as a 64-bit half of a register holds it: the term x^d at
// bit 63 - d. A product of two such halves comes out one term lower than
// a register would hold it, so the power is taken one lower.
constexpr std::uint64_t PowerModP(int n) {
    std::uint32_t r = 1;
    for (int i = 0; i < n - 1; ++i) {
        r <<= 1;
        if (r & 0x10000) r ^= 0x18005;
    }
    std::uint64_t reflected = 0;
    for (int d = 0; d < 16; ++d)
        if (r >> d & 1) reflected |= std::uint64_t{1} << (63 - d);
    return reflected;
}

// The two powers that move a register `distance` bits, worked out by the
// compiler: a call computing them would cost more than a short member's CRC.
struct FoldPowers {
    std::uint64_t low;  // for the register's higher terms
    std::uint64_t high;
};
constexpr FoldPowers PowersFor(int distance) { return {PowerModP(distance + 64), PowerModP(distance)}; }

// The low half of a register holds its higher terms.
__attribute__((target("pclmul,sse2"))) inline __m128i FoldConstants(FoldPowers powers) {
    return _mm_set_epi64x(static_cast<long long>(powers.high), static_cast<long long>(powers.low));
}

__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i x, __m128i constants, __m128i next) {
    const __m128i high = _mm_clmulepi64_si128(x, constants, 0x00);
    const __m128i low = _mm_clmulepi64_si128(x, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

__attribute__((target("sse2"))) inline __m128i Load(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

constexpr std::size_t Step = 64;

}  // namespace

bool CanFold() { return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2"); }

__attribute__((target("pclmul,sse2"))) std::uint16_t ByFolding(std::uint16_t crc, const std::uint8_t* data,
                                                               std::size_t size) {
    if (size < 2 * Step) return ByTables(crc, data, size);
    // A starting CRC is the same as its bytes added to the first two.
    __m128i x0 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(crc));
    __m128i x1 = Load(data + 16);
    __m128i x2 = Load(data + 32);
    __m128i x3 = Load(data + 48);
    data += Step;
    size -= Step;
    constexpr FoldPowers StepPowers = PowersFor(8 * Step);
    const __m128i byStep = FoldConstants(StepPowers);
    while (size >= Step) {
        x0 = Fold(x0, byStep, Load(data));
        x1 = Fold(x1, byStep, Load(data + 16));
        x2 = Fold(x2, byStep, Load(data + 32));
        x3 = Fold(x3, byStep, Load(data + 48));
        data += Step;
        size -= Step;
    }
    constexpr FoldPowers RegisterPowers = PowersFor(128);
    const __m128i byRegister = FoldConstants(RegisterPowers);
    x1 = Fold(x0, byRegister, x1);
    x2 = Fold(x1, byRegister, x2);
    x3 = Fold(x2, byRegister, x3);
    while (size >= 16) {
        x3 = Fold(x3, byRegister, Load(data));
        data += 16;
        size -= 16;
    }
    std::uint8_t last[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last), x3);
    return ByTables(ByTables(0, last, sizeof last), data, size);
}

}  // namespace lha::crc16

#else

namespace lha::crc16 {

bool CanFold() { return false; }
std::uint16_t ByFolding(std::uint16_t crc, const std::uint8_t* data, std::size_t size) {
    return ByTables(crc, data, size);
}

}  // namespace lha::crc16

#endif
