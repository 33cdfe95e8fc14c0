#pragma once
// Optimal prefix-code lengths under a length limit, and canonical codes.
#include <cstdint>

namespace lha {

// Lengths (at most `maxLength`) minimising sum(freq * length) over the symbols
// with non-zero frequency; the others get 0. With a single used symbol its
// length is 0, the format's one-symbol table.
void LimitedLengths(const std::uint32_t* freq, int count, int maxLength, std::uint8_t* lengths);

// Lengths 1..maxLength (at most 16) for the used symbols of `freq` (the
// others get 0), a complete code minimising sum(freq * length +
// lengthCost[length]): what sending each length costs elsewhere, as in a
// table of the lengths. An unused symbol gets a length too where that pays
// for it: where `spareGain` is given, spareGain[symbol] is what its length
// saves elsewhere (a run of zero lengths not sent). With fewer than two used
// symbols, as LimitedLengths.
void CostedLengths(const std::uint32_t* freq, int count, int maxLength, const int* lengthCost, std::uint8_t* lengths,
                   const int* spareGain = nullptr);

// Canonical codes for `lengths`, as the decoders assign them.
void CanonicalCodes(const std::uint8_t* lengths, int count, std::uint16_t* codes);

}  // namespace lha
