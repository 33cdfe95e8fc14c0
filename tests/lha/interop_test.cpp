// Every archive we write, at every header level and method, opens in the
// other authors' readers and gives back the same bytes.
#include <gtest/gtest.h>

#include <random>

#include "lha_test_support.h"

namespace lha::test {
namespace {

// The sequence of mt19937 is fixed by the C++ standard, so a seed gives the same bytes on every
// platform and a failure can be repeated.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator());
    return bytes;
}

// The seed is constant, so a shorter text is always the beginning of a longer one. The final
// resize cuts the last word to reach the exact size.
std::string Text(std::size_t size) {
    static const char* words[] = {"archive ", "member ", "header ", "the ", "of ", "window ", "\n", "lha "};
    std::mt19937 generator(7);
    std::string text;
    while (text.size() < size) text += words[generator() % 8];
    text.resize(size);
    return text;
}

// The inputs: sizes around the block and window sizes, data that does not
// shrink, long runs, a tree with an empty directory and long names.
void MakeInputs(const fs::path& root) {
    WriteFile(root / "empty.dat", "");
    WriteFile(root / "one.dat", "x");
    // 8192 and 65536 are the window sizes of -lh5- and -lh7-. Each is tried with one byte less and
    // one more, and then with 4096 bytes beyond it.
    for (std::size_t size : {8191u, 8192u, 8193u, 12288u, 65535u, 65536u, 65537u, 69632u})
        WriteFile(root / ("text" + std::to_string(size) + ".txt"), Text(size));
    WriteFile(root / "random.bin", RandomBytes(100000, 1));
    // The second text repeats the first at a distance of 30000 + 20000 = 50000 bytes, which a 64
    // KiB window reaches and a 32 KiB window does not. The noise between them does not compress.
    WriteFile(root / "mixed.bin", Text(30000) + RandomBytes(20000, 2) + Text(30000));
    WriteFile(root / "runs.dat", std::string(300000, 'A') + std::string(70000, '\0') + "end");
    // Some readers lower the case of names that are all capitals. Paths are compared exactly
    // later, so such a change would show.
    WriteFile(root / "UPPER.TXT", Text(500));
    WriteFile(root / "tree/a/b/c/deep.txt", Text(3000));
    WriteFile(root / ("tree/" + std::string(100, 'n') + ".txt"), "long name");
    // The name has 215 characters, which stays below the 221 that level 0 can take, because this
    // same tree is also archived with -h0.
    WriteFile(root / (std::string(213, 'p') + ".z"), "a level-2 header of 256 bytes");
    fs::create_directories(root / "tree/empty");
}

struct Variant {
    std::string switches;
};

// GoogleTest finds this by argument-dependent lookup and prints the switches of a failing variant
// instead of the raw bytes of the struct.
void PrintTo(const Variant& variant, std::ostream* out) { *out << variant.switches; }

class Interop : public ::testing::TestWithParam<Variant> {
protected:
    // Runs once before the first variant, so the inputs are built a single time. All variants
    // share them through inputs_, and a test must therefore write only to its own scratch
    // directory.
    static void SetUpTestSuite() {
        inputs_ = new ScratchDirectory;
        MakeInputs(inputs_->path());
    }
    static void TearDownTestSuite() { delete inputs_; }

    // TreeContents lists regular files only, so a lost empty directory would go unnoticed without
    // the second check.
    void ExpectSameTree(const fs::path& extracted, const std::string& tool) {
        EXPECT_EQ(TreeContents(extracted), TreeContents(inputs_->path())) << tool;
        EXPECT_TRUE(fs::is_directory(extracted / "tree/empty")) << tool;
    }

    static ScratchDirectory* inputs_;
};

ScratchDirectory* Interop::inputs_ = nullptr;

TEST_P(Interop, OtherReadersTestAndExtractTheSameBytes) {
    ScratchDirectory work;
    fs::path archive = work / "made.lzh";
    // The command runs inside the input tree, so the shell expands the unquoted * to relative
    // names. The archive lies in another directory and cannot be picked up as one of its own
    // inputs.
    ToolResult made = RunTool(Quoted(LhaProgram()) + " a -r2x1 " + GetParam().switches + " " + Quoted(archive) + " *",
                              inputs_->path());
    ASSERT_EQ(made.status, 0) << made.output;

    ToolResult lhasaTest = RunTool("lhasa t " + Quoted(archive));
    EXPECT_EQ(lhasaTest.status, 0) << lhasaTest.output;
    // lhasa stops without a word at a header it does not like: count the members.
    ToolResult lhasaList = RunTool("lhasa l " + Quoted(archive) + " | tail -1");
    // Directories count as members too: the tree has 17 files and 5 directories, so 22 are
    // expected.
    std::size_t members = std::distance(fs::recursive_directory_iterator(inputs_->path()), {});
    // The status of a pipeline is that of tail, so the count is what proves the listing complete.
    // Skipping the 5 letters of "Total" leaves the number, and stoul passes over the blanks before
    // it.
    EXPECT_EQ(std::stoul(lhasaList.output.substr(lhasaList.output.find("Total") + 5)), members) << lhasaList.output;
    ToolResult sevenTest = RunTool("7z t " + Quoted(archive));
    EXPECT_EQ(sevenTest.status, 0) << sevenTest.output;
    EXPECT_NE(sevenTest.output.find("Everything is Ok"), std::string::npos) << sevenTest.output;
    // A warning means the reader got through the archive but objected to something in it, which
    // counts as a failure here.
    EXPECT_EQ(sevenTest.output.find("Warning"), std::string::npos) << sevenTest.output;

    // lhasa extracts into its current directory, so that directory must exist before RunTool
    // changes into it. 7z creates the target of -o by itself, while bsdtar needs the directory
    // given to -C.
    fs::create_directories(work / "lhasa");
    ToolResult lhasa = RunTool("lhasa xq " + Quoted(archive), work / "lhasa");
    EXPECT_EQ(lhasa.status, 0) << lhasa.output;
    ExpectSameTree(work / "lhasa", "lhasa");
    ToolResult seven = RunTool("7z x -y -o" + Quoted(work / "7z") + " " + Quoted(archive));
    EXPECT_EQ(seven.status, 0) << seven.output;
    ExpectSameTree(work / "7z", "7z");
    fs::create_directories(work / "bsdtar");
    ToolResult bsdtar = RunTool("bsdtar -xf " + Quoted(archive) + " -C " + Quoted(work / "bsdtar"));
    EXPECT_EQ(bsdtar.status, 0) << bsdtar.output;
    ExpectSameTree(work / "bsdtar", "bsdtar");
    fs::create_directories(work / "ours");
    ToolResult ours = RunTool(Quoted(LhaProgram()) + " x " + Quoted(archive), work / "ours");
    EXPECT_EQ(ours.status, 0) << ours.output;
    ExpectSameTree(work / "ours", "kestrun-lha");
}

// Each string is pasted into the command line as it stands and the shell splits it, so one variant
// can carry several switches.
INSTANTIATE_TEST_SUITE_P(LevelsAndMethods, Interop,
                         ::testing::Values(Variant{"-h0 -z1"}, Variant{"-h0 -o5"}, Variant{"-h0 -o7"},
                                           Variant{"-h1 -z1"}, Variant{"-h1"}, Variant{"-h1 -o6"}, Variant{"-h1 -o7"},
                                           Variant{"-h1 -ox"}, Variant{"-h1 -o7 -ox"}, Variant{"-h2 -z1"},
                                           Variant{"-h2 -o5"}, Variant{"-h2 -o6"}, Variant{"-h2 -o7"},
                                           Variant{"-h2 -o6 -ox"}));

// Names longer than a level-1 base header holds go into extension 0x01.
TEST(InteropNames, NamesTooLongForTheBaseHeader) {
    // Level 0 is left out because it has no extensions to take a name of 244 characters.
    for (const char* level : {"-h1", "-h2"}) {
        // A new directory for each level, so that the second archive does not start from the
        // members of the first.
        ScratchDirectory work;
        std::string name = std::string(240, 'L') + ".txt";
        WriteFile(work / "in" / name, "long");
        ToolResult made = RunTool(Quoted(LhaProgram()) + " a " + level + " ../long.lzh " + name, work / "in");
        ASSERT_EQ(made.status, 0) << made.output;
        fs::path archive = work / "long.lzh";
        for (const std::string& tool :
             {std::string("lhasa xq "), std::string("7z x -y "), std::string("bsdtar -xf ")}) {
            // The first two letters, lh, 7z and bs, give each reader its own directory, so no
            // reader can pass on a file that another one extracted.
            fs::path out = work / tool.substr(0, 2);
            fs::create_directories(out);
            ToolResult extracted = RunTool(tool + Quoted(archive), out);
            EXPECT_EQ(extracted.status, 0) << tool << level << extracted.output;
            EXPECT_EQ(ReadFile(out / name), "long") << tool << level;
        }
    }
}

}  // namespace
}  // namespace lha::test
