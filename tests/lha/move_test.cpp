// m deletes a file only when the bytes it archived are still the file's:
// one rewritten in place once read, same size, same modification time to
// the nanosecond, is kept.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lha_test_support.h"

namespace lha::test {
namespace {

struct stat StatOf(const fs::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info;
}

// Waits until a change made now gets a change time other than `path`'s, so
// that the rewrite below is not hidden by a coarse file clock.
void UntilTheClockMoves(const fs::path& path, const fs::path& probe) {
    const struct stat then = StatOf(path);
    for (;;) {
        WriteFile(probe, "tick");
        const struct stat now = StatOf(probe);
        if (now.st_ctim.tv_sec != then.st_ctim.tv_sec || now.st_ctim.tv_nsec != then.st_ctim.tv_nsec) return;
    }
}

// Rewrites a file the moment its member is reported added, before m deletes
// the sources: new bytes of the same size, the old modification time put back.
class RewritingEnvironment : public TestEnvironment {
public:
    RewritingEnvironment(fs::path current, fs::path victim)
        : TestEnvironment(std::move(current)), victim_(std::move(victim)) {}
    void out(std::string_view text) override {
        TestEnvironment::out(text);
        if (rewritten_ || text.find("added") == std::string_view::npos) return;
        rewritten_ = true;
        const struct stat before = StatOf(victim_);
        const int fd = open(victim_.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(pwrite(fd, "NEW!", 4, 0), 4);
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        futimens(fd, times);
        close(fd);
    }

private:
    fs::path victim_;
    bool rewritten_ = false;
};

TEST(Move, KeepsASourceRewrittenAfterItWasRead) {
    ScratchDirectory dir;
    WriteFile(dir / "data.txt", "old!");
    UntilTheClockMoves(dir / "data.txt", dir / "probe");
    RewritingEnvironment env(dir.path(), dir / "data.txt");
    EXPECT_EQ(env.Run("m arc.lzh data.txt"), 1) << env.errors;
    EXPECT_NE(env.errors.find("data.txt: not deleted"), std::string::npos) << env.errors;
    EXPECT_EQ(ReadFile(dir / "data.txt"), "NEW!");
    TestEnvironment check(dir.path());
    ASSERT_EQ(check.Run("p arc.lzh data.txt"), 0);
    EXPECT_NE(check.output.find("old!"), std::string::npos);
}

}  // namespace
}  // namespace lha::test
