/*
 * Turns terminal bytes into keys through a KeyDecoder and compares the result with the keys
 * expected. Bytes go in through Feed, Expire stands for the escape or paste timeout running out,
 * and Next hands out finished keys until it has none. The table cases feed a whole string at once
 * through Decode. The later tests drive a decoder of their own, to cut the bytes into pieces, send
 * noise, or look at what is still held back. Key lists are compared as text made by Show, so a
 * failed check prints both lists.
 */
#include "platform/host/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kestrun {
namespace {

Key N(KeyName name) { return Key::Named(name); }
// The value is the code page 437 byte, not the typed one: é is C(0x82) and the horizontal line is
// C(0xC4).
Key C(unsigned char ch) { return Key::Char(ch); }

// Feeds the bytes in one go, lets the escape timeout pass, and collects the keys.
std::vector<Key> Decode(std::string_view bytes) {
    KeyDecoder decoder;
    decoder.Feed(bytes);
    // A trailing ESC could still begin a sequence and is held back. Without this call "\x1b" would
    // give no key instead of Escape.
    decoder.Expire();
    std::vector<Key> keys;
    while (auto key = decoder.Next()) keys.push_back(*key);
    return keys;
}

// Writes a character as its code in quotes and a named key as # with its enum number, so C('a')
// becomes '97' and cannot be mistaken for a named key of the same number.
std::string Show(const std::vector<Key>& keys) {
    std::string text;
    for (const Key& key : keys)
        text.append(key.name == KeyName::Character ? "'" : "#")
            .append(std::to_string(key.name == KeyName::Character ? key.ch : static_cast<int>(key.name)))
            .append(key.name == KeyName::Character ? "' " : " ");
    return text;
}

struct Case {
    const char* what;
    // A std::string can carry a NUL, but one made from a plain literal ends at the first NUL. The
    // case that sends one therefore gives its length.
    std::string bytes;
    std::vector<Key> keys;
};

class DecodedKeys : public testing::TestWithParam<Case> {};

TEST_P(DecodedKeys, GiveTheirKeys) {
    const Case& c = GetParam();
    EXPECT_EQ(Show(Decode(c.bytes)), Show(c.keys)) << c.what;
}

// Some literals are split because a hex escape takes every hex digit after it: "\x1b0" would be
// one escape, not ESC and 0. In the broken sequence the CR ends "\x1b[1" and still counts as
// Enter. In the paste case the ESC inside is dropped, so its "[A" arrives as two characters rather
// than as Up, and only the CR after "\x1b[201~" is Enter.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodedKeys,
    testing::Values(
        Case{"letters and digits", "aZ9 ", {C('a'), C('Z'), C('9'), C(' ')}},
        Case{"Enter as CR and as LF", "\r\n", {N(KeyName::Enter), N(KeyName::Enter)}},
        Case{"Backspace as DEL and as BS", "\x7f\x08", {N(KeyName::Backspace), N(KeyName::Backspace)}},
        Case{"Tab", "\t", {N(KeyName::Tab)}}, Case{"control letters as DOS gives them", "\x01\x1a", {C(1), C(26)}},
        Case{"NUL is dropped", std::string("\0x", 2), {C('x')}},
        Case{"lone ESC after the timeout", "\x1b", {N(KeyName::Escape)}},
        Case{"ESC ESC: the first is Escape", "\x1b\x1b", {N(KeyName::Escape), N(KeyName::Escape)}},
        Case{"ESC before a sequence", "\x1b\x1b[A", {N(KeyName::Escape), N(KeyName::Up)}},
        Case{"arrows, normal mode",
             "\x1b[A\x1b[B\x1b[C\x1b[D",
             {N(KeyName::Up), N(KeyName::Down), N(KeyName::Right), N(KeyName::Left)}},
        Case{"arrows, application mode", "\x1bOA\x1bOD", {N(KeyName::Up), N(KeyName::Left)}},
        Case{"Ctrl+arrow ignores the modifier", "\x1b[1;5C", {N(KeyName::Right)}},
        Case{"Home and End, xterm",
             "\x1b[H\x1b[F\x1bOH\x1bOF",
             {N(KeyName::Home), N(KeyName::End), N(KeyName::Home), N(KeyName::End)}},
        Case{"Home and End, Linux console and tmux", "\x1b[1~\x1b[4~", {N(KeyName::Home), N(KeyName::End)}},
        Case{"Home and End, rxvt", "\x1b[7~\x1b[8~", {N(KeyName::Home), N(KeyName::End)}},
        Case{"Insert and Delete", "\x1b[2~\x1b[3~", {N(KeyName::Insert), N(KeyName::Delete)}},
        Case{"Page keys have no key here", "\x1b[5~\x1b[6~x", {C('x')}},
        Case{"F1-F4, xterm",
             "\x1bOP\x1bOQ\x1bOR\x1bOS",
             {N(KeyName::F1), N(KeyName::F2), N(KeyName::F3), N(KeyName::F4)}},
        Case{"F1-F4 with a modifier", "\x1b[1;2P\x1b[1;5S", {N(KeyName::F1), N(KeyName::F4)}},
        Case{"F1-F5, rxvt", "\x1b[11~\x1b[15~", {N(KeyName::F1), N(KeyName::F5)}},
        Case{"F1-F5, Linux console", "\x1b[[A\x1b[[E", {N(KeyName::F1), N(KeyName::F5)}},
        Case{"F6-F12",
             "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[23~\x1b[24~",
             {N(KeyName::F6), N(KeyName::F7), N(KeyName::F8), N(KeyName::F9), N(KeyName::F11), N(KeyName::F12)}},
        Case{"F10, xterm, tmux and the Linux console", "\x1b[21~", {N(KeyName::F10)}},
        Case{"F10 with Shift or Ctrl, xterm", "\x1b[21;2~\x1b[21;5~", {N(KeyName::F10), N(KeyName::F10)}},
        Case{"F10 with Shift or Ctrl, rxvt", "\x1b[21$\x1b[21^", {N(KeyName::F10), N(KeyName::F10)}},
        Case{"Alt+0 stands in for F10",
             "\x1b"
             "0",
             {N(KeyName::F10)}},
        Case{"other Alt keys are dropped whole", "\x1bx\x1b\xc3\xa9y", {C('y')}},
        Case{"unknown sequences are dropped whole", "\x1b[99~\x1b[?1;2c\x1b[1;2Zq\x1bOzr", {C('q'), C('r')}},
        Case{"a broken sequence leaves the next key alone", "\x1b[1\r", {N(KeyName::Enter)}},
        Case{"application keypad", "\x1bOp\x1bOy\x1bOM", {C('0'), C('9'), N(KeyName::Enter)}},
        Case{"UTF-8 mapped back to code page 437", "\xc3\xa9\xe2\x94\x80\xc3\x84", {C(0x82), C(0xC4), C(0x8E)}},
        Case{"characters outside code page 437 are dropped",
             "\xe2\x82\xac\xf0\x9f\x98\x80"
             "a",
             {C('a')}},
        Case{"pictures of control codes never act as controls",
             "\xe2\x99\xaa\xe2\x86\x90\xe2\x8c\x82"
             "b",
             {C('b')}},
        Case{"invalid UTF-8 is dropped",
             "\xff\xc3"
             "a\xed\xa0\x80"
             "b",
             {C('a'), C('b')}},
        Case{"bracketed paste types its text only, ESC and line ends dropped",
             "\x1b[200~a\r\n\x1b[Ab\x1b[201~\r",
             {C('a'), C('['), C('A'), C('b'), N(KeyName::Enter)}}));

// However the terminal's bytes are cut into reads, the same keys come out.
// A terminal that is not UTF-8 sends a character as one Latin-1 byte.
TEST(KeyDecoder, TakesLatin1BytesWhereTheTerminalIsNotUtf8) {
    // False selects one byte per character; the decoders made without an argument read UTF-8.
    KeyDecoder decoder(false);
    // The last two bytes would be é in UTF-8. Here each stands alone and gives no key, so a
    // decoder that still paired them would show a second 0x82.
    decoder.Feed("caf\xE9 \xA3\x85\xC3\xA9");
    decoder.Expire();
    std::vector<Key> keys;
    while (auto key = decoder.Next()) keys.push_back(*key);
    // é is 82h, £ 9Ch; the C1 control 85h is none; Ã has no place in the code page, © neither.
    EXPECT_EQ(Show(keys), Show({C('c'), C('a'), C('f'), C(0x82), C(' '), C(0x9C)}));
}

TEST(KeyDecoder, KeysDoNotDependOnHowTheBytesAreCut) {
    // Each token gives one key whatever follows it. A lone ESC cannot be in this list: followed by
    // the token "a" it would read as an Alt key and be dropped.
    const std::vector<std::pair<std::string, Key>> tokens = {
        {"a", C('a')},
        {"\x1b[21~", N(KeyName::F10)},
        {"\x1bOP", N(KeyName::F1)},
        {"\x1b[1;5D", N(KeyName::Left)},
        {"\x1b[[C", N(KeyName::F3)},
        {"\xe2\x95\x94", C(0xC9)},
        {"\r", N(KeyName::Enter)},
        {"\x7f", N(KeyName::Backspace)},
        {"\x1b"
         "0",
         N(KeyName::F10)},
        {"\x1b[3~", N(KeyName::Delete)},
        {"\x1b[24~", N(KeyName::F12)},
    };
    // The fixed seed repeats the same rounds on each run, so the round number in a failure leads
    // back to the same bytes.
    std::mt19937 random(2024);
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        std::vector<Key> expected;
        for (int i = 0; i < 20; ++i) {
            const auto& [text, key] = tokens[random() % tokens.size()];
            bytes += text;
            expected.push_back(key);
        }
        KeyDecoder decoder;
        for (std::size_t at = 0; at < bytes.size();) {
            // Pieces are one to five bytes long, so the six bytes of "\x1b[1;5D" are cut at least
            // once wherever they fall. The last piece may ask for more than is left; substr
            // shortens it.
            const std::size_t length = 1 + random() % 5;
            decoder.Feed(std::string_view(bytes).substr(at, length));
            at += length;
        }
        decoder.Expire();
        std::vector<Key> keys;
        while (auto key = decoder.Next()) keys.push_back(*key);
        ASSERT_EQ(Show(keys), Show(expected)) << "round " << round;
    }
}

// Line noise: whatever comes, nothing is held back for ever and no
// escape byte ever comes out as a character.
TEST(KeyDecoder, SurvivesArbitraryBytes) {
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        KeyDecoder decoder;
        for (int chunk = 0; chunk < 8; ++chunk) {
            std::string bytes;
            // A chunk has zero to five bytes, so an empty Feed is covered too. About one byte in
            // three is forced to ESC, so that many sequences start and are broken off.
            for (int i = random() % 6; i > 0; --i) bytes += static_cast<char>(random() % 3 == 0 ? '\x1b' : random());
            decoder.Feed(bytes);
            // Half of the chunks are followed by a timeout, so it also strikes in the middle of
            // sequences.
            if (random() % 2) decoder.Expire();
        }
        decoder.Expire();
        decoder.Expire();
        // -1 means that no timeout is pending, which is to say nothing is held back any more.
        EXPECT_EQ(decoder.ExpiryMs(), -1);
        while (auto key = decoder.Next()) ASSERT_FALSE(key->name == KeyName::Character && key->ch == 0x1b);
    }
}

// After "\x1b[21" the input may still go on as "\x1b[21~" or "\x1b[21;2~", so each byte up to
// there gives no key and leaves the escape timeout pending. The "~" settles it as F10 without any
// Expire.
TEST(KeyDecoder, HoldsBackAnUnfinishedSequenceUntilItEnds) {
    KeyDecoder decoder;
    for (char byte : std::string("\x1b[21")) {
        decoder.Feed(std::string(1, byte));
        EXPECT_FALSE(decoder.Next().has_value());
        EXPECT_EQ(decoder.ExpiryMs(), KeyDecoder::EscapeTimeoutMs);
    }
    decoder.Feed("~");
    EXPECT_EQ(decoder.Next(), N(KeyName::F10));
    EXPECT_EQ(decoder.ExpiryMs(), -1);
}

TEST(KeyDecoder, DropsAnUnfinishedSequenceWhenTimeRunsOut) {
    // Unlike a lone ESC, which becomes Escape, these beginnings vanish without a key. The last one
    // is two bytes of a three-byte UTF-8 character.
    for (std::string partial : {"\x1b[", "\x1b[2", "\x1b[1;5", "\x1bO", "\x1b[[", "\xe2\x94"}) {
        KeyDecoder decoder;
        decoder.Feed(partial);
        EXPECT_FALSE(decoder.Next().has_value());
        decoder.Expire();
        // The first byte is left out of the message, since in most of these it is an ESC that
        // would act on the terminal showing it.
        EXPECT_FALSE(decoder.Next().has_value()) << "from " << partial.substr(1);
        EXPECT_EQ(decoder.ExpiryMs(), -1);
        // Shows that no part of the dropped sequence is left to swallow or change the next key.
        decoder.Feed("x");
        EXPECT_EQ(decoder.Next(), C('x'));
    }
}

TEST(KeyDecoder, UnderstandsAUtf8CharacterSplitAcrossReads) {
    KeyDecoder decoder;
    // The three bytes together are the full block, DBh in code page 437.
    decoder.Feed("\xe2");
    decoder.Feed("\x96");
    EXPECT_FALSE(decoder.Next().has_value());
    decoder.Feed("\x88");
    EXPECT_EQ(decoder.Next(), C(0xDB));
}

TEST(KeyDecoder, APasteWithoutItsEndStopsSwallowingKeysAfterItsTimeout) {
    KeyDecoder decoder;
    decoder.Feed("\x1b[200~ab");
    // An open paste waits for its own timeout, not for the one of an escape sequence.
    EXPECT_EQ(decoder.ExpiryMs(), KeyDecoder::PasteTimeoutMs);
    decoder.Expire();
    // Inside a paste a CR is dropped, so the Enter in the result proves that Expire ended the
    // paste; the text before it is kept.
    decoder.Feed("\r");
    std::vector<Key> keys;
    while (auto key = decoder.Next()) keys.push_back(*key);
    EXPECT_EQ(Show(keys), Show({C('a'), C('b'), N(KeyName::Enter)}));
}

}  // namespace
}  // namespace kestrun
