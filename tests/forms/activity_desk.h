#pragma once
// The tree the activity scenarios share: C: holds the archiver in C:\lha
// (where the program starts, so that is the archiver location), documents
// in C:\docs and archives in C:\arc; D: is storage. Archives made by other
// authors come from the fixture archives of tests/fixtures/lzh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/ascii_case.h"
#include "forms/fields.h"
#include "tests/support/host_tools.h"
#include "tests/support/kestrun_run.h"

namespace kestrun::testing {

class ActivityDesk {
public:
    ActivityDesk() {
        tree.Map('C', "c");
        tree.Map('D', "d");
        tree.WriteFile("c/docs/A.TXT", "alpha text\r\n");
        tree.WriteFile("c/docs/B.TXT", std::string(20000, 'b'));
        tree.WriteFile("c/docs/MAKEFILE", "all:\n");
        std::filesystem::create_directories(tree.root() / "c/arc");
        printer_ = tree.root() / "printer.out";
        ::setenv("KESTRUN_PRINTER", printer_.c_str(), 1);
    }
    ~ActivityDesk() { ::unsetenv("KESTRUN_PRINTER"); }

    // The keys from the main menu on; "q" ends the program after them.
    RunResult Run(const KeyScript& keys) {
        RunOptions options;
        options.startDirectory = "c/lha";
        options.lhaExe = true;
        options.keys = keys + Keys("q");
        return RunKestrunScript(tree, options);
    }

    std::string Host(const std::string& relative) const { return (tree.root() / relative).string(); }

    void CopyFixture(const std::string& fixture, const std::string& relative) {
        const std::filesystem::path to = tree.root() / relative;
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(std::filesystem::path(KESTRUN_FIXTURE_DIR) / fixture, to,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // What the other authors' reader says of an archive.
    ToolRun Lhasa(const std::string& command, const std::string& relative) const {
        return RunTool("lhasa " + command + " " + Quoted(Host(relative)));
    }

    std::string Printed() const { return tree.ReadFile("printer.out"); }

    DriveTree tree;

private:
    std::filesystem::path printer_;
};

// The screen shown while a text stood at a cell, or null.
inline const Screen* ScreenWithTextAt(const RunResult& run, std::string_view text, int row, int column) {
    for (const Screen& screen : run.screens)
        if (TextAt(screen, row, column, static_cast<int>(text.size())) == text) return &screen;
    return nullptr;
}

inline const Screen* LastScreenWith(const RunResult& run, std::string_view text) {
    for (auto screen = run.screens.rbegin(); screen != run.screens.rend(); ++screen)
        if (AllText(*screen).find(text) != std::string::npos) return &*screen;
    return nullptr;
}

// Host names keep whatever case the archiver gave them.
inline std::string LowerName(const std::filesystem::path& path) { return LowerCased(path.filename().string()); }

inline bool AnyScreenWith(const RunResult& run, std::string_view text) { return FirstScreenWith(run, text) != nullptr; }

}  // namespace kestrun::testing
