// The programs as `cmake --install` lays them out, moved away from the prefix
// they were installed to: the archiver's everyday commands, the
// self-extractor's helper found in its libexec folder by the archiver and by
// the front end's DOS shell, the front end started in a real terminal, and
// the plain words and statuses of a start that cannot go on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/host_tools.h"

namespace kestrun::testing {
namespace {

namespace fs = std::filesystem;

// One installation for every test here, in a folder of its own.
class Installed : public ::testing::Test {
protected:
    // Runs once, before the first test, and leaves the moved installation that the tests share. A
    // test that changes it must put it back.
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "kestrun-install-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs a writable buffer and
        // not a constant string.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Set before the install runs, so that the folder is removed at the end even when
        // installing fails.
        root_ = pattern;
        const ToolRun install = RunTool(Quoted(KESTRUN_CMAKE_COMMAND) + " --install " + Quoted(KESTRUN_BINARY_DIR) +
                                        " --prefix " + Quoted((root_ / "prefix").string()));
        ASSERT_EQ(install.status, 0) << install.output;
        // Moved after installing: nothing may depend on where it was put.
        fs::rename(root_ / "prefix", root_ / "moved");
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    static fs::path Installation() { return root_ / "moved"; }
    static std::string Program(const std::string& name) { return Quoted((Installation() / "bin" / name).string()); }
    // The tests share root_, so each takes folder names of its own; a name used twice would bring
    // in files left by another test.
    static fs::path Folder(const std::string& name) {
        fs::create_directories(root_ / name);
        return root_ / name;
    }
    // A prefix for a shell command: with && the command does not run at all if the folder cannot
    // be entered.
    static std::string In(const fs::path& folder) { return "cd " + Quoted(folder.string()) + " && "; }

    // Static because the suite's set-up is static and GoogleTest makes a new fixture object for
    // each test.
    static inline fs::path root_;
};

// Creates the parent folders as needed and writes the bytes unchanged. The stream is a temporary,
// so the file is closed, and its text written out, before a following command reads it.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, so a missing one shows up as a failed
// comparison.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(Installed, LaysOutProgramsHelperManualPagesAndDocuments) {
    for (const char* file :
         {"bin/kestrun", "bin/kestrun-lha", "libexec/kestrun/kestrun-lha-sfx", "share/man/man1/kestrun.1.gz",
          "share/man/man1/kestrun-lha.1.gz", "share/doc/kestrun/README.md", "share/doc/kestrun/LICENSE",
          "share/doc/kestrun/docs/lha.md"})
        EXPECT_TRUE(fs::is_regular_file(Installation() / file)) << file;
    const ToolRun page = RunTool("gzip -dc " + Quoted((Installation() / "share/man/man1/kestrun-lha.1.gz").string()));
    // The page source writes the hyphen as a backslash and a hyphen; the other backslash here is
    // only C++ escaping.
    EXPECT_NE(page.output.find(".TH KESTRUN\\-LHA 1"), std::string::npos) << page.output;
    EXPECT_NE(page.output.find("\"KESTRUN " KESTRUN_VERSION "\""), std::string::npos) << "the version filled in";
}

TEST_F(Installed, ArchiverAddsListsTestsAndMakesASelfExtractorThatRuns) {
    const fs::path work = Folder("work");
    const std::string text = "first line\nsecond line\n";
    std::string binary;
    // Values run over 0 to 250 and repeat every 251 bytes, beginning 0, 138, 25. NUL, CR, LF and
    // bytes above 7Fh all occur, so any treatment of the data as text would show in the final
    // comparison.
    for (int i = 0; i < 5000; ++i) binary += static_cast<char>((i * 7919) % 251);
    Write(work / "src/notes.txt", text);
    Write(work / "src/sub/data.bin", binary);

    // The files are named with their folders, and the checks of the listing and of the unpacked
    // files need those paths to be kept in the archive.
    const ToolRun add = RunTool(In(work) + Program("kestrun-lha") + " a -x1 notes.lzh src/notes.txt src/sub/data.bin");
    ASSERT_EQ(add.status, 0) << add.output;
    const ToolRun list = RunTool(In(work) + Program("kestrun-lha") + " l notes.lzh");
    EXPECT_EQ(list.status, 0) << list.output;
    EXPECT_NE(list.output.find("src/sub/data.bin"), std::string::npos) << list.output;
    const ToolRun test = RunTool(In(work) + Program("kestrun-lha") + " t notes.lzh");
    EXPECT_EQ(test.status, 0) << test.output;
    // An extra check only: without lhasa the test goes on to the self-extractor instead of being
    // skipped.
    if (HostHas("lhasa")) {
        const ToolRun other = RunTool(In(work) + "lhasa t notes.lzh");
        EXPECT_EQ(other.status, 0) << "another author's reader: " << other.output;
    }

    const ToolRun sfx = RunTool(In(work) + Program("kestrun-lha") + " s notes.lzh");
    ASSERT_EQ(sfx.status, 0) << sfx.output;
    // An empty folder apart from the sources, so that the files read back can only have come from
    // the self-extractor.
    const fs::path out = Folder("unpacked");
    const ToolRun run = RunTool(In(out) + Quoted((work / "notes.exe").string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Read(out / "src/notes.txt"), text);
    EXPECT_EQ(Read(out / "src/sub/data.bin"), binary);
}

TEST_F(Installed, WithoutItsHelperTheSelfExtractorFailsPlainlyAndLeavesNothing) {
    const fs::path work = Folder("no-helper");
    Write(work / "one.txt", "one\n");
    ASSERT_EQ(RunTool(In(work) + Program("kestrun-lha") + " a one.lzh one.txt").status, 0);
    const fs::path helper = Installation() / "libexec/kestrun/kestrun-lha-sfx";
    const fs::path aside = root_ / "kestrun-lha-sfx.aside";
    fs::rename(helper, aside);
    const ToolRun sfx = RunTool(In(work) + Program("kestrun-lha") + " s one.lzh");
    // Put back before any check on the run, because a failed assertion would leave the test early
    // and the later self-extractor test needs the helper.
    fs::rename(aside, helper);
    EXPECT_EQ(sfx.status, 2) << sfx.output;
    EXPECT_NE(sfx.output.find("libexec/kestrun/kestrun-lha-sfx"), std::string::npos) << sfx.output;
    // The failed command must not leave a partly made program behind.
    EXPECT_FALSE(fs::exists(work / "one.exe"));
}

// A packager builds the programs alone, with the test and benchmark
// libraries possibly absent; whatever optional host parts this machine has,
// nothing may then ask for them.
TEST_F(Installed, PackagersConfigurationWithoutTestsOrBenchmarksIsAccepted) {
    // Only configures, into a build folder of its own under root_, and builds nothing. It shows
    // that CMake accepts the options, not that the programs compile.
    const ToolRun configure = RunTool(Quoted(KESTRUN_CMAKE_COMMAND) + " -S " + Quoted(KESTRUN_SOURCE_DIR) + " -B " +
                                      Quoted((root_ / "packager").string()) +
                                      " -DKESTRUN_BUILD_TESTS=OFF -DKESTRUN_BUILD_BENCHMARKS=OFF 2>&1");
    EXPECT_EQ(configure.status, 0) << configure.output;
}

TEST_F(Installed, BothProgramsAnswerHelpAndVersionOnStandardOutput) {
    struct Case {
        std::string arguments, says;
    };
    // The expected version texts end in a newline, so a version with something more after it does
    // not match.
    const Case cases[] = {
        {"kestrun --version", "kestrun " KESTRUN_VERSION "\n"},
        {"kestrun-lha --version", "kestrun-lha " KESTRUN_VERSION "\n"},
        {"kestrun --help", "Usage: kestrun"},
        {"kestrun-lha --help", "usage: lha command"},
    };
    for (const Case& c : cases) {
        // Standard error thrown away: the answer must be on standard output.
        const ToolRun run = RunTool(In(Installation()) + "bin/" + c.arguments + " 2>/dev/null </dev/null");
        EXPECT_EQ(run.status, 0) << c.arguments;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << ": " << run.output;
    }
}

TEST_F(Installed, FrontEndThatCannotStartSaysWhyOnStandardErrorWithAFailingStatus) {
    const fs::path home = Folder("home");
    struct Case {
        std::string environment, arguments;
        int status;
        std::string says;
    };
    // The first case has a usable drive, so the missing terminal is what stops it. The others have
    // no terminal either but must still name their own reason. A bad argument gives status 2, the
    // rest 1.
    const Case cases[] = {
        {"KESTRUN_DRIVES=" + Quoted("C=" + home.string()), "", 1, "needs a terminal"},
        {"KESTRUN_DRIVES=bogus", "", 1, "KESTRUN_DRIVES: \"bogus\""},
        {"KESTRUN_DRIVES=" + Quoted("C=" + (home / "gone").string()), "", 1, "start drive C: is not ready"},
        {"", "--window-of-its-own", 2, "unknown argument \"--window-of-its-own\""},
    };
    for (const Case& c : cases) {
        // Standard output thrown away: the reason must be on standard error.
        // Appended, not added: g++ 12 at -O3 warns, wrongly, of an overlap in "(" + a temporary.
        const std::string command = std::string("(").append(In(home)).append(c.environment) + " " + Program("kestrun") +
                                    " " + c.arguments + " </dev/null 2>&1 >/dev/null)";
        // The shell takes redirections from left to right: 2>&1 first points standard error at the
        // captured output, then >/dev/null discards standard output alone. In the other order both
        // would be lost.
        const ToolRun run = RunTool(command);
        EXPECT_EQ(run.status, c.status) << c.says;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

TEST_F(Installed, FrontEndStartsToItsMenuInATerminalAndQuits) {
    if (!HostHas("tmux")) GTEST_SKIP() << "tmux is not installed";
    const fs::path home = Folder("menu-home");
    const fs::path after = root_ / "menu-after";
    // The sleep keeps the pane open after the program ends, so that its last screen can still be
    // shown in a failure message.
    Tmux tmux(In(home) + "KESTRUN_DRIVES=" + Quoted("C=" + home.string()) + " TERM=xterm-256color " +
              Program("kestrun") + "; echo status $? > " + Quoted(after.string()) + "; sleep 60");
    ASSERT_TRUE(tmux.WaitForText("SELECT ACTIVITY")) << tmux.Pane();
    tmux.Type("q");
    // Waits for any status and checks for 0 afterwards, so a failing exit is reported as the wrong
    // status and not as a wait that ran out.
    ASSERT_TRUE(tmux.WaitFor([&](const std::string&) { return FileSays(after, "status"); })) << tmux.Pane();
    EXPECT_TRUE(FileSays(after, "status 0")) << Read(after);
}

TEST_F(Installed, FrontEndsDosShellMakesASelfExtractorWithTheInstalledHelper) {
    if (!HostHas("tmux")) GTEST_SKIP() << "tmux is not installed";
    const fs::path c = Folder("shell-c");
    Write(c / "A.TXT", "made at the prompt\n");
    Tmux tmux(In(c) + "KESTRUN_DRIVES=" + Quoted("C=" + c.string()) + " TERM=xterm-256color " + Program("kestrun") +
              "; sleep 60");
    ASSERT_TRUE(tmux.WaitForText("SELECT ACTIVITY")) << tmux.Pane();
    // The star at the menu opens the DOS shell. Each step from here waits for the text of the one
    // before, so that no command is typed before its prompt or its archive is there.
    tmux.Keys("'*'");
    ASSERT_TRUE(tmux.WaitForText("type exit to exit")) << tmux.Pane();
    tmux.Keys("'lha a X.LZH A.TXT' Enter");
    ASSERT_TRUE(tmux.WaitForText("added")) << tmux.Pane();
    tmux.Keys("'lha s X.LZH' Enter");
    ASSERT_TRUE(tmux.WaitForText("X.EXE made")) << tmux.Pane();
    tmux.Keys("exit Enter");
    ASSERT_TRUE(tmux.WaitForText("SELECT ACTIVITY")) << tmux.Pane();
    tmux.Type("q");

    // A.TXT already exists in the C: folder, so the program is run elsewhere to prove that it
    // unpacks its own copy. X.EXE is complete by now, since the shell has reported it made.
    const fs::path out = Folder("shell-out");
    const ToolRun run = RunTool(In(out) + Quoted((c / "X.EXE").string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Read(out / "A.TXT"), "made at the prompt\n");
}

}  // namespace
}  // namespace kestrun::testing
