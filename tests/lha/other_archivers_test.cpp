// Archives of other LZH-family programs through the commands: what `v`
// shows of them, MacLHA's MacBinary streams, self-extractors built around
// real archives, and updates that keep members of methods this archiver
// cannot write.
#include <gtest/gtest.h>

#include "lha/codec/codec.h"
#include "lha_test_support.h"

namespace lha::test {
namespace {

// Runs commands in process through TestEnvironment and checks their exit status, their captured
// text and the files they leave. Input comes from fixture archives under kMore or from bytes put
// together here. Member hands stored data to LevelZeroMember, which lays out the header and its
// checksum; the MacLHA test calls LevelZeroMember directly to wrap data that is already
// compressed. Tests write to scratch directories, so the fixtures are only read. The
// self-extractor and update tests also ask the external lhasa program for a second opinion.
const fs::path kMore = fs::path(KESTRUN_FIXTURE_DIR) / "more";

// Shifting gives little-endian order on any host: 18304 is 0x4780 and becomes 80 47 00 00. The
// braces build the string from four characters, so zero bytes stay in it.
std::string Le32(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// A level-0 member: `nameField` as stored, `area` after the CRC.
std::string LevelZeroMember(const std::string& method, const std::string& nameField, const std::string& area,
                            const std::string& packed, std::uint32_t originalSize, std::uint16_t crc) {
    // Every field has a fixed place up to the name: method, packed size, original size, time
    // stamp, attribute, level, name length. The level byte is zero, so it has to come from a
    // braced list; a plain literal would end there. The name length is a single byte, which limits
    // nameField to 255.
    std::string h = method + Le32(static_cast<std::uint32_t>(packed.size())) + Le32(originalSize) + Le32(0x54A75A53) +
                    std::string{'\x20', '\x00', static_cast<char>(nameField.size())} + nameField +
                    std::string{static_cast<char>(crc), static_cast<char>(crc >> 8)} + area;
    // The checksum is the sum of the header bytes modulo 256, and it covers `area` as well.
    unsigned sum = 0;
    for (char c : h) sum += static_cast<std::uint8_t>(c);
    // The two leading bytes, size and checksum, count in neither value. For SFXUsage.txt the
    // header is 5 + 12 + 3 + 12 + 2 = 34 bytes, so the first byte is 34 and the data starts at
    // offset 36. The size is one byte too, so name and area together must stay short.
    return std::string{static_cast<char>(h.size()), static_cast<char>(sum)} + h + packed;
}

// The data serves as both packed and original bytes, so this suits only methods that store without
// compressing, here -lh0- and -pm0-.
std::string Member(const std::string& method, const std::string& nameField, const std::string& data,
                   const std::string& area = {}) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    return LevelZeroMember(method, nameField, area, data, static_cast<std::uint32_t>(data.size()),
                           Crc16(0, bytes, data.size()));
}

TEST(OtherArchivers, VerboseListingShowsTheMethodAndTheComment) {
    // A line feed at the end of `shown` pins the name to the end of its line, so nothing may
    // follow it there.
    const struct {
        const char* archive;
        const char* shown;
    } cases[] = {
        {"pm1.pma", "-pm1-"},
        {"pm2.pma", "-pm2-"},
        {"h2_lhx.lzh", "-lhx-"},
        {"lk7.lzh", "-lk7-"},
        {"h1_metadata.lzh", " metadata.txt\n"},
        {"h1_metadata.lzh", "\"This is a comment on the file.\""},
        {"lh0_dirs_bug.lzh", " MainDir/02_EmptyDir/\n"},
    };
    for (const auto& c : cases) {
        ScratchDirectory out;
        TestEnvironment env(out.path());
        ASSERT_EQ(env.Run("v " + (kMore / c.archive).string()), 0) << env.errors;
        EXPECT_NE(env.output.find(c.shown), std::string::npos) << c.archive << ":\n" << env.output;
    }
    ScratchDirectory out;
    TestEnvironment env(out.path());
    ASSERT_EQ(env.Run("x " + (kMore / "lh0_dirs_bug.lzh").string()), 0) << env.errors;
    // The stored name ends in a slash, so extraction has to make a folder and not an empty file.
    EXPECT_TRUE(fs::is_directory(out / "MainDir/02_EmptyDir"));
}

// A comment after a zero byte in the name, and PMarc's comment area, which
// must not be taken for a Unix area though it starts with a 'U'.
TEST(OtherArchivers, CommentsInTheNameFieldAndInPmarcsArea) {
    ScratchDirectory dir;
    const std::string comment = "Use this with care, it is a note";
    // The explicit length 10 keeps the zero byte after the nine letters of notes.txt; with the 32
    // letters of the comment the name field is 42 bytes. The last '\0' is the end mark of the
    // archive.
    WriteFile(dir / "notes.lzh", Member("-lh0-", std::string("notes.txt\0", 10) + comment, "some notes") +
                                     Member("-pm0-", "PLAIN.TXT", "plain", comment) + '\0');
    TestEnvironment env(dir.path());
    ASSERT_EQ(env.Run("v notes.lzh"), 0) << env.errors;
    // The zero byte separates name from comment and must not turn up escaped as part of the name.
    EXPECT_EQ(env.output.find("\\x00"), std::string::npos) << env.output;
    std::size_t first = env.output.find("\"" + comment + "\"");
    EXPECT_NE(first, std::string::npos) << env.output;
    // Searching from one past the first hit demands a second copy, so both members must show their
    // comment.
    EXPECT_NE(env.output.find("\"" + comment + "\"", first + 1), std::string::npos) << env.output;
    EXPECT_EQ(env.Run("x notes.lzh"), 0) << env.errors;
    EXPECT_EQ(ReadFile(dir / "notes.txt"), "some notes");
    EXPECT_EQ(ReadFile(dir / "plain.txt"), "plain");
}

TEST(OtherArchivers, MacLhaMembersGiveTheirDataForkUnlessTheStreamIsAskedFor) {
    ScratchDirectory dir;
    const fs::path archive = kMore / "maclha_l1_lh5.lzh";
    TestEnvironment env(dir.path());
    ASSERT_EQ(env.Run("e " + archive.string()), 0) << env.errors;
    const std::string fork = ReadFile(dir / "gpl-2");
    ASSERT_EQ(fork.size(), 18092u);
    ASSERT_EQ(env.Run("p " + archive.string()), 0) << env.errors;
    EXPECT_TRUE(env.output == fork);

    // A folder of its own keeps this run from meeting the gpl-2 extracted above.
    fs::create_directories(dir / "whole");
    TestEnvironment whole(dir / "whole");
    ASSERT_EQ(whole.Run("e -b " + archive.string()), 0) << whole.errors;
    const std::string stream = ReadFile(dir / "whole/gpl-2");
    // The stream is a 128-byte MacBinary header and the data fork, filled up to a multiple of 128:
    // 128 + 18092 = 18220, which rounds up to 143 * 128 = 18304.
    ASSERT_EQ(stream.size(), 18304u);
    EXPECT_EQ(stream.substr(128, fork.size()), fork);

    // Level 0 has no OS ID: the same member is written as stored.
    const std::string l1 = ReadFile(archive);
    // The first byte leaves out itself and the checksum byte, hence the 2.
    const std::size_t headerLength = static_cast<std::uint8_t>(l1[0]) + 2u;
    // Only the low two bytes of the size field are read, which is enough while the packed size is
    // below 65536.
    const std::size_t packed = static_cast<std::uint8_t>(l1[7]) | static_cast<std::uint8_t>(l1[8]) << 8;
    const std::size_t extensions = packed - (l1.size() - 1 - headerLength);
    // The CRC follows the name, which starts at offset 22; the five letters of gpl-2 put it at 27
    // and 28. A fixture with another name length would need other offsets.
    const std::uint16_t crc = static_cast<std::uint8_t>(l1[27]) | static_cast<std::uint8_t>(l1[28]) << 8;
    WriteFile(dir / "l0.lzh",
              LevelZeroMember("-lh5-", "gpl-2", "", l1.substr(headerLength + extensions), 18304, crc) + '\0');
    fs::create_directories(dir / "l0");
    TestEnvironment levelZero(dir / "l0");
    ASSERT_EQ(levelZero.Run("x ../l0.lzh"), 0) << levelZero.errors;
    EXPECT_EQ(ReadFile(dir / "l0/gpl-2"), stream);
}

// Self-extractors built here around real archives, in the layouts of a CP/M
// PMarc program and of an Amiga program carrying its own usage member.
TEST(OtherArchivers, SelfExtractorsOpenAtTheirArchive) {
    ScratchDirectory dir;
    // A pseudo-header whose sizes jump over the program; its level byte is a letter.
    std::string program = "\r\nself-extracting program text of this test ";
    program += std::string(2131 - program.size(), 'x');
    // The pseudo-header is 5 + 4 + 15 = 24 bytes, the 0x18 written in front of it. Its level byte
    // falls on the second 'o' of "Program follows".
    const std::string pseudo = "-pms-" + Le32(static_cast<std::uint32_t>(program.size())) + "Program follows";
    unsigned sum = 0;
    for (char c : pseudo) sum += static_cast<std::uint8_t>(c);
    const std::string com =
        std::string{'\x18', static_cast<char>(sum)} + pseudo + program + ReadFile(kMore / "pm2.pma");
    // The real archive starts at 2 + 24 + 2131 = 2157, and its method name stands two bytes into
    // its header.
    ASSERT_EQ(com.find("-pm2-"), 2157u + 2);
    WriteFile(dir / "sfx.com", com);

    // The count of 4 keeps the leading zero bytes, at which the literal would otherwise end.
    std::string amiga = std::string("\0\0\x03\xF3", 4) + std::string(2000, '\x4E') + "Amiga LhASFX V1.2, extractor";
    // The usage member is well formed and has its own end mark, so a search that stops at the
    // first valid header would open the wrong archive.
    amiga +=
        std::string(1000, '\x71') + Member("-lh0-", "SFXUsage.txt", "usage: sfx [-f] [dir]\n") + std::string(2, '\0');
    WriteFile(dir / "sfx.run", amiga + ReadFile(kMore / "h2_lhx.lzh"));

    const struct {
        const char* file;
        const char* member;
        const char* manifestName;
    } cases[] = {{"sfx.com", "gpl-2.", "pm2.pma"}, {"sfx.run", "gpl-2", "h2_lhx.lzh"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TestEnvironment env(dir.path());
        ASSERT_EQ(env.Run(std::string("l ") + c.file), 0) << env.errors;
        EXPECT_NE(env.output.find(c.member), std::string::npos) << env.output;
        EXPECT_EQ(env.output.find("SFXUsage"), std::string::npos) << env.output;
        EXPECT_NE(env.output.find("1 file"), std::string::npos) << env.output;
        ASSERT_EQ(env.Run(std::string("t ") + c.file), 0) << env.errors;
        fs::create_directories(dir / "out");
        TestEnvironment out(dir / "out");
        ASSERT_EQ(out.Run(std::string("x ../") + c.file), 0) << out.errors;
        fs::create_directories(dir / "reference");
        TestEnvironment reference(dir / "reference");
        ASSERT_EQ(reference.Run("x " + (kMore / c.manifestName).string()), 0) << reference.errors;
        EXPECT_EQ(Sha256(dir / "out" / c.member), Sha256(dir / "reference" / c.member));
        // Both folders are made anew for each case, so a file left by one cannot satisfy the next.
        fs::remove_all(dir / "out");
        fs::remove_all(dir / "reference");
    }
    for (const char* file : {"sfx.com", "sfx.run"}) {
        ToolResult lhasa = RunTool("lhasa l " + Quoted(dir / file));
        EXPECT_EQ(lhasa.status, 0) << lhasa.output;
        EXPECT_NE(lhasa.output.find("1 file"), std::string::npos) << lhasa.output;
    }
}

// Adding, updating and deleting other members leaves these byte for byte, and the
// archive still opens in another author's reader.
TEST(OtherArchivers, UpdatesKeepMembersOfMethodsThisArchiverCannotWrite) {
    for (const char* name : {"pm1.pma", "pm2.pma", "h2_lhx.lzh", "lk7.lzh", "h1_metadata.lzh", "maclha_l1_lh5.lzh"}) {
        SCOPED_TRACE(name);
        ScratchDirectory dir;
        const std::string original = ReadFile(kMore / name);
        const std::string member = original.substr(0, original.find_last_not_of(std::string("\x1A\0", 2)));
        WriteFile(dir / name, original);
        WriteFile(dir / "new.txt", "a file added beside it\n");
        TestEnvironment env(dir.path());
        ASSERT_EQ(env.Run(std::string("a ") + name + " new.txt"), 0) << env.errors;
        // Position 0 means that the new archive begins with the old member's bytes; finding them
        // further on would not do.
        EXPECT_EQ(ReadFile(dir / name).find(member), 0u);
        WriteFile(dir / "new.txt", "the same file, changed\n");
        ASSERT_EQ(env.Run(std::string("u -c ") + name + " new.txt"), 0) << env.errors;
        EXPECT_EQ(ReadFile(dir / name).find(member), 0u);
        ASSERT_EQ(env.Run(std::string("t ") + name), 0) << env.errors;
        // The kept member and new.txt make two, so the update replaced new.txt and did not add it
        // again.
        EXPECT_NE(env.output.find("2 files"), std::string::npos) << env.output;
        ASSERT_EQ(env.Run(std::string("d ") + name + " new.txt"), 0) << env.errors;
        EXPECT_EQ(ReadFile(dir / name).find(member), 0u);
        ASSERT_EQ(env.Run(std::string("t ") + name), 0) << env.errors;
        if (std::string(name) != "lk7.lzh") {  // Debian's reader predates LHARK's method
            ToolResult lhasa = RunTool("lhasa t " + Quoted(dir / name));
            EXPECT_EQ(lhasa.status, 0) << lhasa.output;
        }
    }
}

}  // namespace
}  // namespace lha::test
