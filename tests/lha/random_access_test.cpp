// Reading an archive file at any offset, small reads served from a buffer
// read ahead: every read must give exactly the file's bytes, across the
// buffer's edges and at the end of the file.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "lha/random_access.h"
#include "lha_test_support.h"

namespace lha {
namespace {

TEST(FileRandomAccess, ReadsTheFileExactlyWhateverTheSizesAndOffsets) {
    test::ScratchDirectory scratch;
    std::string bytes(200 * 1024 + 77, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + i / 251);
    test::WriteFile(scratch / "archive", bytes);
    FileRandomAccess file(open((scratch / "archive").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(file.Size(), bytes.size());

    const std::uint64_t end = bytes.size();
    struct Read {
        std::uint64_t offset;
        std::size_t size;
    };
    // In order and backwards, straddling the read-ahead's end, larger than
    // what is buffered, at and past the end of the file.
    const Read reads[] = {{0, 22},        {22, 3000},       {65530, 12},     {65536, 1},    {70000, 40000},
                          {10, 5},        {131060, 16384},  {131000, 16385}, {end - 5, 22}, {end, 4},
                          {end + 100, 4}, {end - 70000, 9}, {1, 65535},      {0, 300000}};
    for (const Read& r : reads) {
        std::vector<std::uint8_t> got(r.size, 0xEE);
        const std::size_t count = file.ReadAt(r.offset, got.data(), r.size);
        const std::size_t expected = r.offset >= end ? 0 : std::min<std::uint64_t>(r.size, end - r.offset);
        ASSERT_EQ(count, expected) << r.offset << "+" << r.size;
        EXPECT_EQ(std::string(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(count)),
                  bytes.substr(static_cast<std::size_t>(std::min(r.offset, end)), count))
            << r.offset << "+" << r.size;
    }
}

}  // namespace
}  // namespace lha
