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

// Archives of PMarc and MacLHA, on DOS paths: the files come out as their
// manifest says, the MacLHA one as its data fork.
TEST_F(LhaProgramTest, ExtractsArchivesOfOtherLhaFamilyPrograms) {
    const std::filesystem::path more = std::filesystem::path(KESTRUN_FIXTURE_DIR) / "more";
    auto Sha256Of = [](const std::filesystem::path& file) {
        return RunTool("sha256sum " + Quoted(file.string())).output.substr(0, 64);
    };
    std::filesystem::copy_file(more / "pm2.pma", root_ / "c" / "arc" / "PM2.PMA");
    std::filesystem::copy_file(more / "maclha_l1_lh5.lzh", root_ / "c" / "arc" / "MAC.LZH");
    std::filesystem::create_directories(root_ / "d" / "out");
    shell_.RunCommand("lha x c:\\arc\\PM2.PMA d:\\out\\");
    shell_.RunCommand("lha e c:\\arc\\MAC.LZH d:\\out\\");
    EXPECT_EQ(Sha256Of(root_ / "d" / "out" / "gpl-2."),
              "891ff81846fa2544373b4eec884593050069973c9be6771ed279959721aee739")
        << ScreenText();
    EXPECT_EQ(Sha256Of(root_ / "d" / "out" / "gpl-2"),
              "8177f97513213526df2cf6184d8ff986c675afb514d4e68a404010521b880643")
        << ScreenText();
}

TEST_F(LhaProgramTest, AnLhaExeInTheCurrentDirectoryRunsTheArchiver) {
    Write("c/util/lha/LHA.EXE", "MZ");
    shell_.RunCommand("cd \\util\\lha");
    shell_.RunCommand("LHA.EXE a c:\\arc\\ONE.LZH c:\\docs\\notes.txt");
    EXPECT_TRUE(std::filesystem::exists(root_ / "c" / "arc" / "ONE.LZH")) << ScreenText();
}

}  // namespace
}  // namespace kestrun::testing
