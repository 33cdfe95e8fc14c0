/*
 * Gives the tests temporary trees, whole-file reading and writing, and two ways to run the
 * archiver. RunTool passes a line to the shell and collects its output and exit status, with
 * Quoted protecting the paths in it; TestEnvironment::Run calls the archiver in this process,
 * which comes back to resolve to turn its arguments into host paths. TreeContents then reduces a
 * directory to a sorted list that two runs can be compared by.
 */
#include "lha_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace lha::test {

ScratchDirectory::ScratchDirectory() {
    // mkdtemp writes the chosen name over the X's, so it needs a buffer of its own that can be
    // changed.
    std::string pattern = (fs::temp_directory_path() / "lha-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // Tests can leave directories without write permission, whose entries could not be removed;
    // the owner's rights are restored first. The error code overload below keeps the destructor
    // from throwing.
    RunTool("chmod -R u+rwx " + Quoted(path_) + " 2>/dev/null");
    fs::remove_all(path_, ignored);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string Quoted(const fs::path& path) {
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Sha256(const fs::path& path) {
    ToolResult result = RunTool("sha256sum " + Quoted(path));
    return result.output.substr(0, 64);
}

ToolResult RunTool(const std::string& commandLine, const fs::path& directory) {
    std::string line = (directory.empty() ? "" : "cd " + Quoted(directory) + " && ") + commandLine + " 2>&1";
    ToolResult result;
    FILE* pipe = popen(line.c_str(), "r");
    // The status is still -1 here, which no exit code can be.
    if (!pipe) return result;
    char block[4096];
    while (std::size_t got = std::fread(block, 1, sizeof block, pipe)) result.output.append(block, got);
    int status = pclose(pipe);
    // A shell ended by a signal has no exit code and also gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

fs::path LhaProgram() { return fs::path(KESTRUN_BINARY_DIR) / "kestrun-lha"; }

// Returning nullopt means success, with hostPath set. Only the path is worked out: nothing checks
// that the file exists, and letter case is left as given.
lha::Outcome TestEnvironment::resolve(std::string_view argument, fs::path& hostPath) {
    std::string text(argument);
    if (!dos_) {
        fs::path path(text);
        hostPath = path.is_relative() ? current_ / path : path;
        return std::nullopt;
    }
    // A small DOS: one drive, c: (also a:), mapped to `root_`.
    bool rooted = text.size() >= 2 && text[1] == ':';
    if (rooted) {
        char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
        if (drive != 'c' && drive != 'a') return lha::Failure(lha::FailureKind::System, "drive not ready");
        text.erase(0, 2);
    }
    std::replace(text.begin(), text.end(), '\\', '/');
    // A drive letter alone is enough to start at the root, so c:A.TXT and c:\A.TXT are the same
    // file. Leading slashes are then removed, because appending an absolute path to base would
    // discard base.
    fs::path base = rooted || (!text.empty() && text[0] == '/') ? root_ : current_;
    while (!text.empty() && text[0] == '/') text.erase(0, 1);
    hostPath = (base / text);
    return std::nullopt;
}

int TestEnvironment::Run(const std::string& commandLine) {
    std::vector<std::string> arguments;
    std::istringstream words(commandLine);
    for (std::string word; words >> word;) arguments.push_back(word);
    // Tests may write the command as typed, with the program's name first; lha::Run expects it
    // gone.
    if (!arguments.empty() && arguments[0] == "lha") arguments.erase(arguments.begin());
    // Both texts hold the last run only, so a test must copy what it wants to keep before running
    // again.
    output.clear();
    errors.clear();
    // The qualification is needed: a plain Run would find this member function instead.
    return lha::Run(*this, arguments);
}

std::vector<std::pair<std::string, std::string>> TreeContents(const fs::path& root) {
    std::vector<std::pair<std::string, std::string>> files;
    for (auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.emplace_back(fs::relative(entry.path(), root).string(), ReadFile(entry.path()));
    // Directory iteration has no defined order, so only sorted lists can be compared. Directories
    // are not listed, and an empty one makes no difference.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace lha::test
