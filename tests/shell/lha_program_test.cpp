// The archiver reached through the interpreter, on DOS paths, its archive
// checked by another author's LHA reader.
#include <gtest/gtest.h>

#include "tests/support/host_tools.h"
#include "shell_fixture.h"

namespace kestrun::testing {
namespace {

class LhaProgramTest : public ShellTest {
protected:
    LhaProgramTest() {
        Write("c/docs/README.TXT", "read me\r\n");
        Write("c/docs/notes.txt", std::string(5000, 'n'));
        Write("c/docs/skip.doc", "not this one");
        std::filesystem::create_directories(root_ / "c" / "arc");
    }
};

TEST_F(LhaProgramTest, AddsWithDosPathsAndAnotherReaderListsTheArchive) {
    shell_.RunCommand("lha a c:\\ARC\\WORK.LZH c:\\docs\\*.TXT");
    const std::filesystem::path archive = root_ / "c" / "arc" / "WORK.LZH";
    ASSERT_TRUE(std::filesystem::exists(archive)) << ScreenText();
    if (!HostHas("lhasa")) GTEST_SKIP() << "lhasa is not installed";
    const ToolRun list = RunTool("lhasa l " + Quoted(archive.string()));
    EXPECT_EQ(list.status, 0) << list.output;
    EXPECT_NE(list.output.find("README.TXT"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("notes.txt"), std::string::npos) << list.output;
    EXPECT_EQ(list.output.find("skip.doc"), std::string::npos) << list.output;
}

TEST_F(LhaProgramTest, ExtractsIntoADirectoryNamedWithATrailingBackslash) {
    shell_.RunCommand("lha a c:\\arc\\work.lzh c:\\docs\\README.TXT");
    std::filesystem::create_directories(root_ / "d" / "out");
    shell_.RunCommand("lha e c:\\arc\\WORK.LZH d:\\out\\");
    EXPECT_EQ(Read(root_ / "d" / "out" / "README.TXT"), "read me\r\n") << ScreenText();
}

TEST_F(LhaProgramTest, ListingGoesToThePrinterWithDosLineEnds) {
    shell_.RunCommand("lha a c:\\arc\\WORK.LZH c:\\docs\\*.TXT");
    const std::filesystem::path printer = root_ / "printer.txt";
    ScopedVariable variable("KESTRUN_PRINTER", printer.string());
    const std::string screen = Run("lha l c:\\arc\\WORK.LZH > prn");
    const std::string printed = Read(printer);
    EXPECT_NE(printed.find("README.TXT"), std::string::npos) << printed;
    EXPECT_EQ(screen.find("README.TXT"), std::string::npos) << screen;
    for (std::size_t at = printed.find('\n'); at != std::string::npos; at = printed.find('\n', at + 1)) {
        ASSERT_GT(at, 0u);
        EXPECT_EQ(printed[at - 1], '\r') << printed;
    }
}

TEST_F(LhaProgramTest, PrintingAMemberSendsItsBytesUnchanged) {
    const std::string binary("\x00\n\x1a\r\n\n\xff line\n", 14);
    Write("c/docs/DATA.BIN", binary);
    shell_.RunCommand("lha a c:\\arc\\WORK.LZH c:\\docs\\DATA.BIN");
    const std::filesystem::path printer = root_ / "printer.txt";
    ScopedVariable variable("KESTRUN_PRINTER", printer.string());
    Run("lha p c:\\arc\\WORK.LZH > prn");
    EXPECT_NE(Read(printer).find(binary), std::string::npos);
}

TEST_F(LhaProgramTest, AnLhaExeInTheCurrentDirectoryRunsTheArchiver) {
    Write("c/util/lha/LHA.EXE", "MZ");
    shell_.RunCommand("cd \\util\\lha");
    shell_.RunCommand("LHA.EXE a c:\\arc\\ONE.LZH c:\\docs\\notes.txt");
    EXPECT_TRUE(std::filesystem::exists(root_ / "c" / "arc" / "ONE.LZH")) << ScreenText();
}

}  // namespace
}  // namespace kestrun::testing
