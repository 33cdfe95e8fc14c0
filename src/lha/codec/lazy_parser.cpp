#include <vector>

#include "lha/codec/encoder_core.h"

namespace lha {
namespace {

constexpr int kProbes = 128;
constexpr std::uint32_t kLazyEnough = 64;    // a match this long is taken without looking further
constexpr std::size_t kBlockTokens = 32768;

class LazyParser {
public:
    explicit LazyParser(EncoderCore& core) : core_(core) { tokens_.reserve(kBlockTokens); }

    void Run() {
        while (core_.Advance() && !core_.output.Exceeded()) ParseRound(core_.Stop());
        Flush();
    }

private:
    Match FindAt(std::uint32_t p) {
        core_.InsertUpTo(p);
        Match m = core_.finder.Longest(core_.input.data(), p, core_.Room(p), kProbes, static_huffman::kMaxMatch);
        core_.InsertUpTo(p + 1);
        // A three-byte match rarely pays for its length and position codes
        // here, and taking one spoils the lazy look at the next position.
        if (m.length < 4) m.length = 0;
        return m;
    }

    void ParseRound(std::uint32_t stop) {
        std::uint32_t& pos = core_.pos;
        const std::uint8_t* data = core_.input.data();
        while (pos < stop && !core_.output.Exceeded()) {
            Match m = FindAt(pos);
            if (m.length < 3) {
                Emit(Token::Literal(data[pos++]));
                continue;
            }
            while (m.length < kLazyEnough && pos + 1 < stop) {
                const Match next = FindAt(pos + 1);
                if (next.length <= m.length) break;
                Emit(Token::Literal(data[pos++]));
                m = next;
            }
            Emit(Token::Match(m.length, m.distance));
            pos += m.length;
        }
        core_.InsertUpTo(pos);
    }

    void Emit(const Token& t) {
        tokens_.push_back(t);
        if (tokens_.size() == kBlockTokens) Flush();
    }

    void Flush() {
        if (!tokens_.empty() && !core_.output.Exceeded())
            WriteBlock(tokens_.data(), tokens_.size(), core_.params, core_.output);
        tokens_.clear();
    }

    EncoderCore& core_;
    std::vector<Token> tokens_;
};

}  // namespace

void ParseLazy(EncoderCore& core) { LazyParser(core).Run(); }

}  // namespace lha
