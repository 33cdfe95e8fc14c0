// Maximum compression of a large file: its memory does not grow with the
// input, and another author's reader restores what it wrote.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "lha_test_support.h"

namespace lha::test {
namespace {

// Runs the archiver with `arguments` in `directory`, its private memory
// (heap, thread stacks, data) limited to `limit` bytes; returns its exit
// status, -1 if it did not exit.
int RunWithMemoryLimit(const std::vector<std::string>& arguments, const fs::path& directory, rlim_t limit) {
    const std::string program = LhaProgram().string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const struct rlimit data { limit, limit };
        const int quiet = open("/dev/null", O_WRONLY);
        if (setrlimit(RLIMIT_DATA, &data) == 0 && chdir(directory.c_str()) == 0 && dup2(quiet, 1) == 1)
            execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Bytes of 64 values in random order: a little smaller once coded, with
// few matches, so that the parse is quick and the member is not stored.
void WriteNoise(const fs::path& path, std::size_t size) {
    std::mt19937 generator(11);
    std::string piece(1 << 20, '\0');
    std::ofstream out(path, std::ios::binary);
    for (std::size_t written = 0; written < size; written += piece.size()) {
        for (char& c : piece) c = static_cast<char>(generator() % 64);
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    }
}

TEST(MaximumCompression, HundredMebibytesInBoundedMemoryAndLhasaRestoresThem) {
    ScratchDirectory scratch;
    WriteNoise(scratch / "big.bin", std::size_t{100} << 20);

    // One thread codes a chunk of 1 MiB at a time, with its window, match
    // candidates and parses: 10 MiB of input need between 16 and 20 MiB.
    ASSERT_EQ(RunWithMemoryLimit({"a", "-ox", "-j1", "big.lzh", "big.bin"}, scratch.path(), 24 << 20), 0);

    const ToolResult list = RunTool(Quoted(LhaProgram()) + " v big.lzh", scratch.path());
    EXPECT_NE(list.output.find("-lh5-"), std::string::npos) << list.output;
    fs::create_directories(scratch / "out");
    ASSERT_EQ(RunTool("lhasa xw=out big.lzh", scratch.path()).status, 0);
    EXPECT_EQ(Sha256(scratch / "out/big.bin"), Sha256(scratch / "big.bin"));
}

}  // namespace
}  // namespace lha::test
