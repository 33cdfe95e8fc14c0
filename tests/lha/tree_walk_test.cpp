// The adding walk reads every entry or names the ones it cannot: no path
// length limits it, and nothing is left out without a warning.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "lha/descriptor.h"
#include "lha/long_path.h"
#include "lha_test_support.h"

namespace lha::test {
namespace {

// A chain of `levels` folders of 200-letter names below `top`, made a
// folder at a time (the whole path is longer than one call takes), with a
// file at `level` and one at the bottom. Gives the path of the bottom folder.
fs::path DeepTree(const fs::path& top, int levels, int level) {
    fs::create_directories(top);
    Descriptor folder(open(top.c_str(), O_RDONLY | O_DIRECTORY));
    fs::path path = top;
    const auto putFile = [&folder](const char* name, const char* text) {
        Descriptor file(openat(folder.get(), name, O_WRONLY | O_CREAT | O_TRUNC, 0644));
        EXPECT_EQ(write(file.get(), text, strlen(text)), static_cast<ssize_t>(strlen(text)));
    };
    for (int i = 0; i < levels; ++i) {
        const std::string name = std::string(199, static_cast<char>('a' + i % 26)) + std::to_string(i % 10);
        EXPECT_EQ(mkdirat(folder.get(), name.c_str(), 0755), 0);
        folder.reset(openat(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY));
        path /= name;
        if (i + 1 == level) putFile("middle.txt", "middle");
    }
    putFile("bottom.txt", "bottom");
    return path;
}

TEST(TreeWalk, NoPathLengthLimitsIt) {
    ScratchDirectory dir;
    DeepTree(dir / "top", 25, 5);
    TestEnvironment env(dir.path());
    EXPECT_EQ(env.Run("a -r2 arc.lzh top/*.txt"), 0) << env.errors;
    EXPECT_NE(env.output.find("2 files"), std::string::npos) << env.output;
    EXPECT_EQ(env.Run("t arc.lzh"), 0) << env.errors;
    EXPECT_NE(env.output.find("bottom.txt"), std::string::npos);
    const ToolResult other = RunTool("lhasa l arc.lzh", dir.path());
    EXPECT_NE(other.output.find("bottom.txt"), std::string::npos) << other.output;
}

TEST(TreeWalk, MovesFilesOutOfADeepTree) {
    ScratchDirectory dir;
    const fs::path bottom = DeepTree(dir / "top", 25, 5);
    TestEnvironment env(dir.path());
    EXPECT_EQ(env.Run("m -r2 arc.lzh top/*.txt"), 0) << env.errors;
    EXPECT_NE(env.output.find("2 files moved"), std::string::npos) << env.output;
    struct stat info {};
    EXPECT_NE(StatPath(bottom / "bottom.txt", info), 0);
    EXPECT_EQ(errno, ENOENT);
}

TEST(TreeWalk, NamesWhatItCannotReadAndWarns) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    ScratchDirectory dir;
    WriteFile(dir / "tree/ok.txt", "ok");
    WriteFile(dir / "tree/shut/inside.txt", "in");
    WriteFile(dir / "tree/blind/unseen.txt", "in");
    chmod((dir / "tree/shut").c_str(), 0600);   // listed, but no entry can be looked at
    chmod((dir / "tree/blind").c_str(), 0300);  // not even listed
    TestEnvironment env(dir.path());
    const int status = env.Run("a -r2x1 arc.lzh tree");
    chmod((dir / "tree/shut").c_str(), 0755);
    chmod((dir / "tree/blind").c_str(), 0755);
    EXPECT_EQ(status, 1);
    EXPECT_NE(env.errors.find("tree/shut/inside.txt"), std::string::npos) << env.errors;
    EXPECT_NE(env.errors.find("tree/blind"), std::string::npos) << env.errors;
    EXPECT_NE(env.output.find("tree/ok.txt"), std::string::npos) << env.output;
}

}  // namespace
}  // namespace lha::test
