// Archives made by other archivers: listed, tested and extracted to exactly
// the files of the manifest; the hostile ones refused or kept inside.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "lha_test_support.h"

namespace lha::test {
namespace {

// Archives under this folder, whose path is fixed at compile time, are listed, tested and
// extracted, and the results are compared with recorded facts. Manifest reads a folder's table and
// groups its rows by archive; ExpectManifestExtracted then runs l, t and x on each archive in a
// fresh directory. The hostile tests check instead the status, the message and what is left on
// disk. The last test starts real processes, because a self-extractor has to be run as a program.
const fs::path kFixtures = KESTRUN_FIXTURE_DIR;

struct Expected {
    std::string member, sha256;
    std::uint64_t size;
};

// Two rows naming the same archive become two entries under one key. A manifest that cannot be
// opened gives an empty map, and a size that is not a number throws.
std::map<std::string, std::vector<Expected>> Manifest(const fs::path& folder) {
    std::map<std::string, std::vector<Expected>> archives;
    std::ifstream in(folder / "MANIFEST.tsv");
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string archive, member, size, sha;
        std::getline(fields, archive, '\t');
        std::getline(fields, member, '\t');
        std::getline(fields, size, '\t');
        std::getline(fields, sha, '\t');
        // The braces follow the order of Expected, with the sum before the size, while the table
        // has the size first.
        archives[archive].push_back({member, sha, std::stoull(size)});
    }
    return archives;
}

// The main folder's archives, and in more/ those of PMarc, UNLHA32, LHARK,
// MacLHA and the Amiga and MorphOS archivers.
void ExpectManifestExtracted(const fs::path& folder, std::size_t leastArchives) {
    auto manifest = Manifest(folder);
    // Without this minimum, a missing or shortened manifest would leave the loop with little or
    // nothing to check and the test would pass.
    ASSERT_GE(manifest.size(), leastArchives);
    for (const auto& [archive, members] : manifest) {
        SCOPED_TRACE(archive);
        ScratchDirectory out;
        TestEnvironment env(out.path());
        std::string path = (folder / archive).string();
        ASSERT_EQ(env.Run("l " + path), 0) << env.errors;
        for (const Expected& member : members) EXPECT_NE(env.output.find(member.member), std::string::npos);
        ASSERT_EQ(env.Run("t " + path), 0) << env.errors;
        ASSERT_EQ(env.Run("x " + path), 0) << env.errors;
        std::size_t files = 0;
        // Each regular file adds 1 and directories add 0. An equal count, together with finding
        // every listed member below, means that nothing extra was written.
        for (auto& entry : fs::recursive_directory_iterator(out.path())) files += entry.is_regular_file();
        EXPECT_EQ(files, members.size());
        for (const Expected& member : members) {
            fs::path extracted = out / member.member;
            // This must be an ASSERT, since file_size throws when the file is missing.
            ASSERT_TRUE(fs::is_regular_file(extracted)) << member.member;
            EXPECT_EQ(fs::file_size(extracted), member.size);
            EXPECT_EQ(Sha256(extracted), member.sha256) << member.member;
        }
    }
}

TEST(Fixtures, EveryArchiveListsTestsAndExtractsAsTheManifestSays) { ExpectManifestExtracted(kFixtures, 13); }

TEST(Fixtures, ArchivesOfOtherLhaFamilyProgramsExtractAsTheirManifestSays) {
    ExpectManifestExtracted(kFixtures / "more", 7);
}

TEST(Fixtures, ExtractionWithoutPathsDropsTheDirectories) {
    ScratchDirectory out;
    TestEnvironment env(out.path());
    ASSERT_EQ(env.Run("e " + (kFixtures / "dos-lha213/subdir.lzh").string()), 0) << env.errors;
    EXPECT_EQ(ReadFile(out / "hello.txt").size(), 12u);
    EXPECT_FALSE(fs::exists(out / "subdir"));
}

TEST(HostileFixtures, NamesThatLeaveTheDirectoryAreRefused) {
    ScratchDirectory top;
    // Working two levels down keeps a name that climbs with .. inside top, where TreeContents
    // would find the stray file.
    fs::create_directories(top / "inside/deeper");
    TestEnvironment env(top / "inside/deeper");
    EXPECT_EQ(env.Run("x " + (kFixtures / "hostile/dotdot.lzh").string()), 2);
    EXPECT_NE(env.errors.find("leads out of the extraction directory"), std::string::npos);
    EXPECT_TRUE(TreeContents(top.path()).empty());
}

TEST(HostileFixtures, AnAbsolutePathIsExtractedInside) {
    ScratchDirectory out;
    TestEnvironment env(out.path());
    EXPECT_EQ(env.Run("x " + (kFixtures / "hostile/abspath.lzh").string()), 0) << env.errors;
    // An absolute name is not refused: it loses its root and is placed below the current
    // directory, with status 0.
    EXPECT_TRUE(fs::is_regular_file(out / "tmp/absolute_path.txt"));
}

TEST(HostileFixtures, ATruncatedMemberFailsAndLeavesNoFile) {
    // The rule holds for t and p, which write no files, as well as for e and x, which must remove
    // what they had begun.
    for (const char* command : {"t", "e", "x", "p"}) {
        ScratchDirectory out;
        TestEnvironment env(out.path());
        EXPECT_EQ(env.Run(std::string(command) + " " + (kFixtures / "hostile/truncated.lzh").string()), 2) << command;
        EXPECT_NE(env.errors.find("truncated"), std::string::npos) << command;
        EXPECT_TRUE(fs::is_empty(out.path())) << command;
    }
}

TEST(HostileFixtures, AMemberSizeThatWrapsBackIsADamagedArchive) {
    // Its packed size points the next header back at itself.
    const fs::path hostile = kFixtures / "hostile/wrapping_size.lzh";
    for (const char* command : {"l", "v", "t", "x", "p", "a", "u", "d"}) {
        ScratchDirectory out;
        fs::copy_file(hostile, out / "w.lzh");
        WriteFile(out / "new.txt", "new\n");
        TestEnvironment env(out.path());
        // a and u need a file on disk to add, while the other commands name the member itself.
        const std::string names = std::string(command) == "a" || std::string(command) == "u" ? " new.txt" : " loop.txt";
        EXPECT_EQ(env.Run(std::string(command) + " w.lzh" + names), 2) << command;
        EXPECT_NE(env.errors.find("truncated at offset 0"), std::string::npos) << command << ": " << env.errors;
        // A reader that followed the size back to the same header would list the member again and
        // again; the limit catches such repetition.
        EXPECT_LT(env.output.size(), 4096u) << command;
        EXPECT_EQ(ReadFile(out / "w.lzh"), ReadFile(hostile)) << command;
    }
}

// Stored names reach the terminal escaped in every message, the target of a
// link and a folder that cannot be made included, from the archiver and from
// a self-extractor alike.
TEST(HostileFixtures, NoStoredByteReachesTheTerminalUnescaped) {
    ScratchDirectory dir;
    fs::copy_file(kFixtures / "hostile/escapes.lzh", dir / "esc.lzh");
    TestEnvironment maker(dir.path());
    // s turns esc.lzh into the self-extractor esc.exe, the last of the four runs below.
    ASSERT_EQ(maker.Run("s esc.lzh"), 0) << maker.errors;
    const std::string archive = Quoted(dir / "esc.lzh");
    const std::string runs[] = {Quoted(LhaProgram()) + " x " + archive, Quoted(LhaProgram()) + " l " + archive,
                                Quoted(LhaProgram()) + " v " + archive, Quoted(dir / "esc.exe")};
    for (const std::string& run : runs) {
        ScratchDirectory out;
        const ToolResult result = RunTool(run, out.path());
        // These two bytes are escape, which starts terminal control sequences, and bell.
        EXPECT_EQ(result.output.find_first_of("\x1b\x07"), std::string::npos) << run << ": " << result.output;
        EXPECT_EQ(result.output.find("\xe2\x80\xae"), std::string::npos) << run << ": " << result.output;
        // The escaped form must be present too, otherwise a program that printed no names would
        // pass.
        EXPECT_NE(result.output.find("\\x1B]0;owned\\x07\\x1B[2J"), std::string::npos) << run << ": " << result.output;
    }
    // Only x and the self-extractor create directories, so only they can report one that cannot be
    // made.
    for (const std::string& run : {runs[0], runs[3]}) {
        ScratchDirectory out;
        const ToolResult result = RunTool(run, out.path());
        EXPECT_NE(result.output.find("cannot make directory blk\\x1B[7m\\xE2\\x80\\xAE"), std::string::npos)
            << run << ": " << result.output;
    }
}

}  // namespace
}  // namespace lha::test
