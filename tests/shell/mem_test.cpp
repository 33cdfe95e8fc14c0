/*
 * Checks the MEM report from fixed meminfo text, so its figures do not depend on the test machine,
 * and then MEM itself through the interpreter.
 */
#include <gtest/gtest.h>

#include "platform/shell/builtin_programs.h"
#include "shell_fixture.h"

namespace kestrun::testing {
namespace {

TEST(MemoryReport, LaysOutTheHostLikeADosSummary) {
    const HostMemory memory =
        ParseMeminfo("MemTotal:        8192000 kB\nMemFree:  100 kB\nMemAvailable:    6144000 kB\n");
    EXPECT_EQ(memory.totalKilobytes, 8192000u);
    // MemAvailable is preferred to the much smaller MemFree, which serves only when the other is
    // absent.
    EXPECT_EQ(memory.freeKilobytes, 6144000u);
    const std::string report = MemoryReport(memory);
    EXPECT_NE(report.find("Memory Type             Total  =       Used  +       Free\r\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("Conventional             640K            0K          640K\r\n"), std::string::npos)
        << report;
    // Extended memory is the total less 1,024K, and its free part the available memory less the
    // 640K counted as conventional: 6,144,000 - 640 = 6,143,360. Used is the difference of the
    // two.
    EXPECT_NE(report.find("Extended (XMS)     8,190,976K    2,047,616K    6,143,360K\r\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("Total memory       8,192,000K    2,048,000K    6,144,000K\r\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("Largest executable program size          640K (655,360 bytes)"), std::string::npos)
        << report;
}

TEST(MemoryReport, FallsBackToMemFreeOnOldKernels) {
    EXPECT_EQ(ParseMeminfo("MemTotal: 4096 kB\nMemFree: 2048 kB\n").freeKilobytes, 2048u);
}

TEST_F(ShellTest, MemRunsAtItsFixedPlaceWithoutAFile) {
    const std::string screen = Run("c:\\dos\\mem");
    EXPECT_NE(screen.find("Total memory"), std::string::npos) << screen;
    EXPECT_NE(Run("mem").find("Total memory"), std::string::npos);
    // The program answers to its path on drive C, not to the same path on another drive.
    EXPECT_NE(Run("d:\\dos\\mem").find("Bad command or file name"), std::string::npos);
}

}  // namespace
}  // namespace kestrun::testing
