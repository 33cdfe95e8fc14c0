// Host names outside ASCII through the interpreter and the archiver: shown
// and typed in code page 437, archived under the host's name, and extracted
// back to it; a name the code page cannot hold in its coded DOS form.
#include <gtest/gtest.h>

#include "shell_fixture.h"
#include "tests/support/host_tools.h"

namespace kestrun::testing {
namespace {

struct NameCase {
    const char* host;    // UTF-8, or bytes that are not
    const char* dos;     // code page 437, as DIR shows it and a user types it
    const char* listed;  // as the archiver's listing shows it
};

// café.txt holds é (82h); 日本.txt characters the code page lacks; the
// last a byte that is no UTF-8 (café.txt written in Latin-1).
const NameCase Names[] = {
    {"caf\xC3\xA9.txt", "caf\x82.txt", "caf\x82.txt"},
    {"\xE6\x97\xA5\xE6\x9C\xAC.txt",
     "\xFE"
     "65E5\xFE\xFE"
     "672C\xFE.txt",
     "\xFE"
     "65E5\xFE\xFE"
     "672C\xFE.txt"},
    // The archiver shows a byte that is no UTF-8 as it does on the host.
    {"caf\xE9.txt",
     "caf\xFEx"
     "E9\xFE.txt",
     "caf\\xE9.txt"},
};

class HostNamesTest : public ShellTest {};

TEST_F(HostNamesTest, DirShowsAndCommandsFindTheNameAsCodePage437) {
    for (const NameCase& name : Names) {
        Write(std::string("c/names/") + name.host, "contents");
        const std::string listing = Run("dir /b c:\\names");
        EXPECT_NE(listing.find(name.dos), std::string::npos) << listing;
        Run(std::string("copy c:\\names\\") + name.dos + " d:\\");
        EXPECT_EQ(Read(root_ / "d" / name.host), "contents") << ScreenText();
        const std::string typed = Run(std::string("type d:\\") + name.dos);
        EXPECT_NE(typed.find("contents"), std::string::npos) << typed;
    }
}

TEST_F(HostNamesTest, TheArchiverStoresTheHostNameListsItInDosCharactersAndExtractsItBack) {
    for (const NameCase& name : Names) {
        Write(std::string("c/names/") + name.host, std::string("data of ") + name.host);
        Run(std::string("lha a c:\\names.lzh c:\\names\\") + name.dos);
        const std::string listing = Run("lha l c:\\names.lzh");
        EXPECT_NE(listing.find(name.listed), std::string::npos) << listing;
        std::filesystem::create_directories(root_ / "d" / "out");
        Run(std::string("lha e c:\\names.lzh d:\\out\\ ") + name.dos);
        EXPECT_EQ(Read(root_ / "d" / "out" / name.host), std::string("data of ") + name.host) << ScreenText();
    }
    // Another author's reader extracts the host's names (its listing shows
    // each byte outside ASCII as "?").
    if (!HostHas("lhasa")) GTEST_SKIP() << "lhasa is not installed";
    const std::filesystem::path theirs = root_ / "theirs";
    std::filesystem::create_directories(theirs);
    const ToolRun run =
        RunTool("cd " + Quoted(theirs.string()) + " && lhasa x " + Quoted((root_ / "c" / "names.lzh").string()));
    EXPECT_EQ(run.status, 0) << run.output;
    for (const NameCase& name : Names)
        EXPECT_EQ(Read(theirs / name.host), std::string("data of ") + name.host) << run.output;
}

// "?" is one character of the DOS's, as DIR takes it, however many bytes
// the host spells it with.
TEST_F(HostNamesTest, TheArchiversWildcardsCountDosCharacters) {
    Write("c/names/caf\xC3\xA9.txt", "accented");
    Write("c/names/cafes.txt", "plain");
    EXPECT_NE(Run("dir /b c:\\names\\caf?.txt").find("caf\x82.txt"), std::string::npos);
    Run("lha a c:\\one.lzh c:\\names\\caf?.txt");
    const std::string listing = Run("lha l c:\\one.lzh");
    EXPECT_NE(listing.find("caf\x82.txt"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("cafes.txt"), std::string::npos) << listing;
    std::filesystem::create_directories(root_ / "d" / "out");
    Run("lha e c:\\one.lzh d:\\out\\ CAF?.TXT");
    EXPECT_EQ(Read(root_ / "d" / "out" / "caf\xC3\xA9.txt"), "accented") << ScreenText();
}

}  // namespace
}  // namespace kestrun::testing
