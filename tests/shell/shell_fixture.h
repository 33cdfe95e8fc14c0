#pragma once
// A shell on a real Console and a real Dos over a temporary tree: C: and D:
// are folders of it, A: is a drive that is not ready. Keys come from the
// scripted host, which keeps the screen at every key wait.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/host.h"
#include "platform/console/screen.h"
#include "platform/dos/dos.h"
#include "platform/shell/shell.h"
#include "tests/support/platform/scripted_host.h"

namespace kestrun::testing {

// The scripted host, with a hook at each key wait for a test to change the
// disks while the interpreter waits ("Abort, Retry, Fail?").
class ShellHost final : public ScriptedHost {
public:
    std::function<void(int wait)> onWait;  // called with the wait's number, 0-based

    std::optional<Key> WaitKey(int ticks) override {
        if (onWait) onWait(keyWaits());
        return ScriptedHost::WaitKey(ticks);
    }
};

inline std::string TextOf(const Screen& screen) {
    std::string text;
    for (int row = 1; row <= Screen::Rows; ++row) text += screen.rowText(row) + "\n";
    return text;
}

// Sets a host environment variable for one test.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = ::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class ShellTest : public ::testing::Test {
protected:
    ShellTest() : root_(MakeRoot()), dos_(Table(root_), root_ / "c"), console_(host_), shell_(console_, dos_) {
        host_.KeepScreens();
    }
    ~ShellTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    static std::filesystem::path MakeRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrun-shell-XXXXXX").string();
        const std::filesystem::path root = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root / "c");
        std::filesystem::create_directories(root / "d");
        return root;
    }
    static Dos::DriveTable Table(const std::filesystem::path& root) {
        Dos::DriveTable table{};
        table['C' - 'A'] = root / "c";
        table['D' - 'A'] = root / "d";
        table['A' - 'A'] = root / "floppy-not-inserted";
        return table;
    }

    // A file under the tree's root ("c/docs/a.txt"), its folders made.
    std::filesystem::path Write(const std::string& relative, const std::string& contents) {
        const std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
        return file;
    }
    std::string Read(const std::filesystem::path& file) const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string ScreenText() const { return TextOf(console_.screen()); }
    // The screen at each key wait.
    std::vector<std::string> Waits() const {
        std::vector<std::string> texts;
        for (const Screen& screen : host_.screens()) texts.push_back(TextOf(screen));
        return texts;
    }

    // Runs a command and gives what it wrote to the screen.
    std::string Run(std::string_view command) {
        console_.ClearScreen();
        shell_.RunCommand(command);
        return ScreenText();
    }

    std::filesystem::path root_;
    ShellHost host_;
    Dos dos_;
    Console console_;
    Shell shell_;
};

}  // namespace kestrun::testing
