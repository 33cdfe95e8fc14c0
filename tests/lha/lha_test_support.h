#pragma once
// What the archiver's tests share: a scratch directory, files, running the
// archiver in this process or as a program, and the other authors' tools.
#include <filesystem>
#include <string>
#include <vector>

#include "lha/environment.h"

namespace lha::test {

namespace fs = std::filesystem;

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

void WriteFile(const fs::path& path, const std::string& bytes);
std::string ReadFile(const fs::path& path);
std::string Sha256(const fs::path& path);

// Runs lha::Run with host conventions or, with `dos`, the virtual DOS's: "/"
// starts switches, "\" separates, "c:\" is `root` and names ignore case.
class TestEnvironment : public Environment {
public:
    TestEnvironment(fs::path current, bool dos = false, fs::path root = {})
        : current_(std::move(current)), root_(root.empty() ? current_ : std::move(root)), dos_(dos) {}
    bool slashStartsSwitch() const override { return dos_; }
    lha::Outcome resolve(std::string_view argument, fs::path& hostPath) override;
    fs::path currentDirectory() override { return current_; }
    bool caseInsensitiveNames() const override { return dos_; }
    void out(std::string_view text) override { output += text; }
    void err(std::string_view text) override { errors += text; }

    int Run(const std::string& commandLine);  // split at blanks
    std::string output, errors;

private:
    fs::path current_, root_;
    bool dos_;
};

struct ToolResult {
    int status = -1;
    std::string output;  // standard output and error together
};

// Runs a shell command line in `directory`.
ToolResult RunTool(const std::string& commandLine, const fs::path& directory = {});
std::string Quoted(const fs::path& path);
// The archiver program of this build.
fs::path LhaProgram();

// Every regular file below `root` with its contents, by relative path.
std::vector<std::pair<std::string, std::string>> TreeContents(const fs::path& root);

}  // namespace lha::test
