#pragma once
// The PMarc literal alphabet: every byte value ranked by how recently it was
// output, the latest first. Both PMarc methods code a literal as its rank
// and move every byte they output, literal or copied, to the front.
#include <array>
#include <cstdint>
#include <cstring>

namespace lha {

class ByteRanks {
public:
    // Printable ASCII first, then the control codes, then the upper half in
    // the order 0xA0-0xDF, 0x80-0x9F, 0xE0-0xFF.
    ByteRanks() {
        int rank = 0;
        auto add = [&](int first, int last) {
            for (int b = first; b <= last; ++b) list_[rank++] = static_cast<std::uint8_t>(b);
        };
        add(0x20, 0x7F);
        add(0x00, 0x1F);
        add(0xA0, 0xDF);
        add(0x80, 0x9F);
        add(0xE0, 0xFF);
    }

    // The byte of rank `rank` (0..255), moved to the front.
    std::uint8_t Take(unsigned rank) {
        const std::uint8_t b = list_[rank];
        std::memmove(list_.data() + 1, list_.data(), rank);
        list_[0] = b;
        return b;
    }

    // Moves `b` to the front.
    void Use(std::uint8_t b) {
        if (list_[0] == b) return;
        const void* at = std::memchr(list_.data(), b, list_.size());
        Take(static_cast<unsigned>(static_cast<const std::uint8_t*>(at) - list_.data()));
    }

private:
    std::array<std::uint8_t, 256> list_{};
};

}  // namespace lha
