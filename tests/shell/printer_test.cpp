/*
 * Sends print jobs to a printer file, a spooler or a fallback file and checks where the bytes end
 * up. Small shell scripts stand in for the spoolers, inside a temporary directory that each test
 * creates and removes.
 */
#include "platform/shell/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shell_fixture.h"

namespace kestrun::testing {
namespace {

class PrinterTest : public ::testing::Test {
protected:
    PrinterTest() {
        // mkdtemp writes the chosen name over the X's, so it needs a string it may change.
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrun-printer-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ / "bin");
    }
    ~PrinterTest() override { std::filesystem::remove_all(root_); }

    // A spooler of the host that keeps its job in a file, or refuses it.
    void Spooler(const char* name, bool accepts) {
        const std::filesystem::path script = root_ / "bin" / name;
        // The unnamed stream closes at the end of this statement, so the script is complete before
        // it is made executable and run.
        std::ofstream(script) << "#!/bin/sh\n"
                              << (accepts ? "cat >> '" + (root_ / "spooled.txt").string() + "'\n"
                                          : "echo 'no default destination' >&2; exit 1\n");
        ::chmod(script.c_str(), 0755);
    }
    // The search directory holds only the test's scripts, which keeps jobs away from real
    // printers. The "share" folder does not exist yet, so the fallback has to create it.
    PrinterSettings Settings() const { return {"", (root_ / "bin").string(), root_ / "share" / "printer.txt"}; }
    std::string Read(const char* name) const {
        std::ifstream in(root_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path root_;
};

TEST_F(PrinterTest, APrinterFileTakesEveryJobAppended) {
    PrinterSettings settings = Settings();
    settings.printerFile = (root_ / "lpt1.txt").string();
    // This spooler would accept the job, so an absent spooled.txt shows that the printer file
    // takes precedence.
    Spooler("lp", true);
    PrintJob("one\r\n", settings);
    PrintJob("two\r\n", settings);
    EXPECT_EQ(Read("lpt1.txt"), "one\r\ntwo\r\n");
    EXPECT_FALSE(std::filesystem::exists(root_ / "spooled.txt"));
}

TEST_F(PrinterTest, TheSpoolerGetsTheJobThroughAPipe) {
    Spooler("lpr", true);
    PrintJob(std::string(200000, 'p'), Settings());  // more than a pipe holds at once
    EXPECT_EQ(Read("spooled.txt"), std::string(200000, 'p'));
}

TEST_F(PrinterTest, AJobNoSpoolerTakesGoesToTheFallbackFile) {
    PrintJob("first\r\n", Settings());
    Spooler("lp", false);
    // The first job found no spooler, this one a spooler that fails; both must be appended to the
    // same file.
    PrintJob("second\r\n", Settings());
    EXPECT_EQ(Read("share/printer.txt"), "first\r\nsecond\r\n");
}

TEST_F(PrinterTest, NothingGoesWrongWhenNothingCanTakeTheJob) {
    PrinterSettings settings = Settings();
    settings.printerFile = (root_ / "no" / "such" / "\0dir").string();
    // Nothing can be created under /proc, not even by root.
    settings.fallbackFile = "/proc/no-such/printer.txt";
    EXPECT_NO_FATAL_FAILURE(PrintJob("lost\r\n", settings));
    // Without a printer file the job goes on past the empty spooler directory to the fallback,
    // which fails too.
    settings.printerFile.clear();
    EXPECT_NO_FATAL_FAILURE(PrintJob("lost\r\n", settings));
}

}  // namespace
}  // namespace kestrun::testing
