// The words a user reads when a command fails, from each layer that can
// fail: the command line, the path resolver, the archive, a header, a
// member's data, the header writer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lha_test_support.h"

namespace lha::test {
namespace {

// A level-0 archive of one member; `patch` changes its header bytes, and
// the header checksum is made right again, so that only the change is wrong.
template <typename Patch>
void MakeLevel0Archive(const fs::path& directory, const std::string& switches, Patch patch) {
    WriteFile(directory / "member.txt", std::string(3000, 'a') + "the member's own words\n");
    TestEnvironment maker(directory);
    ASSERT_EQ(maker.Run("a -h0 " + switches + " arc.lzh member.txt"), 0) << maker.errors;
    std::string bytes = ReadFile(directory / "arc.lzh");
    patch(bytes);
    const std::size_t summed = static_cast<std::uint8_t>(bytes[0]);
    unsigned sum = 0;
    for (std::size_t i = 2; i < 2 + summed; ++i) sum += static_cast<std::uint8_t>(bytes[i]);
    bytes[1] = static_cast<char>(sum);
    WriteFile(directory / "arc.lzh", bytes);
}

TEST(FailureWords, EachLayerSaysWhatWentWrong) {
    struct Case {
        const char* what;
        const char* switches;  // for the archive made, when one is
        void (*patch)(std::string&);
        const char* command;  // LONG stands for a name of 230 letters
        int status;
        const char* words;
    } cases[] = {
        {"an unknown method", "-z1", [](std::string& b) { b.replace(2, 5, "-lh9-"); }, "t arc.lzh", 2,
         "member.txt: unknown method -lh9-"},
        {"data cut short", "-o5", [](std::string& b) { b[7] = 4, b[8] = b[9] = b[10] = 0; }, "t arc.lzh", 2,
         "member.txt: truncated data"},
        {"a file that is no archive", nullptr, nullptr, "l member.txt", 2, "member.txt: not an LZH archive"},
        {"a missing archive", nullptr, nullptr, "l none.lzh", 2, "cannot find archive none.lzh"},
        {"an unknown switch", nullptr, nullptr, "x -q arc.lzh", 2,
         "lha: unknown switch -q; run lha without arguments for help\n"},
        {"a bad switch value", nullptr, nullptr, "a -h7 arc.lzh member.txt", 2, "lha: bad value in switch -h7;"},
        {"a name too long for level 0", nullptr, nullptr, "a -h0 long.lzh LONG", 1,
         ": name too long for header level 0; not added"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        if (c.patch)
            MakeLevel0Archive(dir.path(), c.switches, c.patch);
        else
            WriteFile(dir / "member.txt", "a member\n");
        std::string command = c.command;
        if (const auto at = command.find("LONG"); at != std::string::npos) {
            const std::string name(230, 'n');
            WriteFile(dir / name, "x");
            command.replace(at, 4, name);
        }
        TestEnvironment env(dir.path());
        EXPECT_EQ(env.Run(command), c.status) << env.errors;
        EXPECT_NE(env.errors.find(c.words), std::string::npos) << env.errors;
    }
}

TEST(FailureWords, APathTheDosCannotReachSaysWhy) {
    ScratchDirectory drive;
    WriteFile(drive / "A.TXT", "a");
    TestEnvironment env(drive.path(), true);
    EXPECT_EQ(env.Run(R"(lha a q:\ARC.LZH c:\A.TXT)"), 2);
    EXPECT_NE(env.errors.find("cannot reach q:\\ARC.LZH: drive not ready"), std::string::npos) << env.errors;
}

}  // namespace
}  // namespace lha::test
