// The whole-command fuzzer: random small trees and archives (from the
// fixture archives, some damaged), random archiver commands on DOS paths,
// run as the virtual DOS runs `lha`, each in a child process under a time
// bound. After each run it checks that nothing crashed or hung, that a
// command that failed said so in its status, that nothing outside the drives
// was read or written, that no file changed that the command had no business
// changing, and that no extracted or printed member grew past its size.
//   kestrun-command-fuzz FIXTURES SECONDS [SEED [ARTIFACTS]]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>

#include "fuzz_case.h"
#include "lha/archive.h"
#include "lha/member_data.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/shell/builtin_programs.h"
#include "tests/support/platform/scripted_host.h"
#include "tree_state.h"

namespace command_fuzz {
namespace {

namespace fs = std::filesystem;

constexpr int kTimeBoundSeconds = 20;
constexpr int kCrashed = 255;

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line + ' ') {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// Runs the command as the interpreter runs `lha`; its report goes to `report`.
int RunInDos(const FuzzCase& fuzzCase, const fs::path& report) {
    kestrun::Dos::DriveTable drives{};
    drives['C' - 'A'] = fuzzCase.root / "c";
    drives['D' - 'A'] = fuzzCase.root / "d";
    kestrun::Dos dos(drives, fuzzCase.root / fuzzCase.startDirectory);
    kestrun::ScriptedHost host;
    kestrun::Console console(host);
    std::string text;
    kestrun::ProgramContext context{console, dos, fuzzCase.line.substr(1), Words(fuzzCase.line),
                                    [&text](std::string_view bytes) { text += bytes; }};
    const int status = kestrun::RunLhaProgram(context);
    WriteWhole(report, text);
    return status;
}

// The exit status of the command run in a child, kCrashed for a crash or a hang.
int RunBounded(const FuzzCase& fuzzCase, const fs::path& report, std::string& why) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(kTimeBoundSeconds);
        _exit(RunInDos(fuzzCase, report));
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    why = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM
              ? "hung"
              : "crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
    return kCrashed;
}

struct ArchiveView {
    bool whole = false;         // opens, and every header reads up to the end marker
    bool decodes = false;       // whole, and every member's data decodes and checks
    std::uint64_t largest = 0;  // declared size of its largest member
    std::string contents;       // every member's bytes, one after another
};

ArchiveView ViewArchive(const fs::path& path) {
    ArchiveView view;
    lha::Archive archive;
    if (!fs::is_regular_file(path) || archive.Open(path)) return view;
    view.decodes = true;
    lha::MemberHeader header;
    while (archive.Next(header)) {
        view.largest = std::max(view.largest, header.originalSize);
        struct Keep : lha::ByteSink {
            std::string* to;
            void Write(const std::uint8_t* data, std::size_t size) override {
                to->append(reinterpret_cast<const char*>(data), size);
            }
        } keep;
        keep.to = &view.contents;
        if (header.originalSize > (1u << 24) || lha::DecodeMember(archive.file(), header, keep)) view.decodes = false;
    }
    view.whole = !archive.damage();
    view.decodes = view.decodes && view.whole;
    return view;
}

bool Within(const std::string& path, const std::string& folder) {
    return path == folder || path.rfind(folder + "/", 0) == 0;
}

// The host folder, relative to root, of a DOS path's directory part, or of
// the path itself when it ends in "\"; empty when it has none.
std::string FolderOf(const FuzzCase& fuzzCase, const std::string& dosPath) {
    const std::size_t cut = dosPath.find_last_of("\\:");
    if (cut == std::string::npos) return {};
    std::string folder = dosPath.substr(0, cut + 1);
    fs::path host;
    if (folder.size() >= 2 && folder[1] == ':') {
        host = fs::path(std::string(1, static_cast<char>(std::tolower(folder[0])))) / folder.substr(2);
    } else {
        host = fs::path(fuzzCase.startDirectory) / folder;
    }
    std::string text = host.generic_string();
    for (char& c : text)
        if (c == '\\') c = '/';
    text = fs::path(text).lexically_normal().generic_string();
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

// The places the command may change: the archive, and what e and x extract to.
bool MayChange(const FuzzCase& fuzzCase, const std::string& path) {
    const char c = fuzzCase.command;
    if (c == 't' || c == 'l' || c == 'p') return false;
    if (c == 'e' || c == 'x') {
        if (path == fuzzCase.archiveHost) return false;
        if (Within(path, fuzzCase.destination) || Within(path, fuzzCase.startDirectory)) return true;
        const std::vector<std::string> words = Words(fuzzCase.line);
        for (std::size_t i = 2; i < words.size(); ++i) {
            const std::string folder = FolderOf(fuzzCase, words[i]);
            if (!folder.empty() && words[i][0] != '/' && Within(path, folder)) return true;
        }
        return false;
    }
    return path == fuzzCase.archiveHost || Within(path, fs::path(fuzzCase.archiveHost).parent_path().string());
}

// Every fault found, one line each; empty when the case ran clean.
std::vector<std::string> Check(const FuzzCase& fuzzCase, int status, const std::string& report, const TreeState& before,
                               const TreeState& after, const ArchiveView& oldArchive) {
    std::vector<std::string> faults;
    const char c = fuzzCase.command;
    const bool existed = before.count(fuzzCase.archiveHost) != 0;
    if (status < 0 || status > 2) faults.push_back("exit status " + std::to_string(status));
    if (!existed && c != 'a' && c != 'u' && c != 'm' && status == 0) faults.push_back("no archive, yet status 0");
    if (existed && !oldArchive.decodes && c == 't' && status == 0)
        faults.push_back("a damaged member, yet t gave status 0");
    if (existed && !oldArchive.whole && status == 0) faults.push_back("a damaged archive, yet status 0");
    if (existed && !oldArchive.whole && (c == 'a' || c == 'u' || c == 'm' || c == 'f' || c == 'd') &&
        after.count(fuzzCase.archiveHost) && after.at(fuzzCase.archiveHost) != before.at(fuzzCase.archiveHost))
        faults.push_back("a damaged archive was changed");
    for (const auto& [path, state] : before) {
        if (!Within(path, "c") && !Within(path, "d")) {
            if (!after.count(path) || after.at(path) != state) faults.push_back("outside the drives, changed: " + path);
            continue;
        }
        auto found = after.find(path);
        // m removes what it moved: a file, or a link it took a file through.
        const bool moved = c == 'm' && found == after.end() && state.kind != 'd';
        if ((found == after.end() || found->second != state) && !moved && !MayChange(fuzzCase, path))
            faults.push_back("changed without cause: " + path);
    }
    for (const auto& [path, state] : after) {
        if (before.count(path)) continue;
        if (!Within(path, "c") && !Within(path, "d"))
            faults.push_back("made outside the drives: " + path);
        else if (!MayChange(fuzzCase, path))
            faults.push_back("made without cause: " + path);
        else if (path.find(".lhtmp-") != std::string::npos)
            faults.push_back("temporary left: " + path);
        else if ((c == 'e' || c == 'x') && state.kind == 'f' && state.contents.size() > oldArchive.largest)
            faults.push_back("extracted past any member's size: " + path);
        if (state.kind == 'f' && state.contents.find(fuzzCase.secret) != std::string::npos)
            faults.push_back("the outside file was read into " + path);
    }
    if (report.find(fuzzCase.secret) != std::string::npos) faults.push_back("the outside file reached the report");
    const ArchiveView written = ViewArchive(fuzzCase.root / fuzzCase.archiveHost);
    if (written.contents.find(fuzzCase.secret) != std::string::npos) faults.push_back("the outside file was archived");
    if ((c == 'a' || c == 'u' || c == 'm' || c == 'f' || c == 'd') && status == 0 &&
        after.count(fuzzCase.archiveHost) && !written.whole)
        faults.push_back("status 0, yet the archive written does not read back");
    if (c == 'p' && oldArchive.decodes && report.size() > oldArchive.contents.size() + 4096)
        faults.push_back("printed more than the members hold");
    return faults;
}

void Describe(std::ostream& out, std::uint64_t seed, const FuzzCase& fuzzCase, int status, const std::string& report) {
    out << "seed " << seed << " start " << fuzzCase.startDirectory << ": lha " << fuzzCase.line << "\nstatus " << status
        << "\n"
        << report << "\n";
}

}  // namespace
}  // namespace command_fuzz

int main(int argc, char** argv) {
    using namespace command_fuzz;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FIXTURES SECONDS [SEED [ARTIFACTS]]\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> seeds;
    std::error_code error;
    for (auto& entry : fs::recursive_directory_iterator(argv[1], error))
        if (entry.is_regular_file() && entry.path().extension() != ".tsv" && entry.path().extension() != ".md")
            seeds.push_back(entry.path());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
    std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : std::random_device{}();
    const fs::path artifacts = argc > 4 ? fs::path(argv[4]) : fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "kestrun-command-fuzz-XXXXXX").string();
    const fs::path work = mkdtemp(pattern.data());
    std::uint64_t cases = 0, failures = 0, statusCounts[3] = {};
    for (; std::chrono::steady_clock::now() < end; ++seed, ++cases) {
        std::mt19937_64 random(seed);
        const fs::path root = work / "case";
        fs::remove_all(root, error);
        fs::create_directories(root);
        const FuzzCase fuzzCase = MakeCase(random, root, seeds);
        const TreeState before = ReadTree(root);
        const ArchiveView oldArchive = ViewArchive(root / fuzzCase.archiveHost);
        const fs::path reportFile = work / "report.txt";
        std::string why;
        const int status = RunBounded(fuzzCase, reportFile, why);
        const std::string report = ReadWhole(reportFile);
        std::vector<std::string> faults;
        if (status == kCrashed)
            faults.push_back(why);
        else
            faults = Check(fuzzCase, status, report, before, ReadTree(root), oldArchive);
        if (status >= 0 && status <= 2) ++statusCounts[status];
        if (faults.empty()) continue;
        ++failures;
        std::ostringstream text;
        for (const std::string& fault : faults) text << "FAULT: " << fault << "\n";
        Describe(text, seed, fuzzCase, status, report);
        std::cerr << text.str();
        WriteWhole(artifacts / ("command-fuzz-" + std::to_string(seed) + ".txt"), text.str());
    }
    fs::remove_all(work, error);
    std::printf("command fuzz: %llu cases (status 0: %llu, 1: %llu, 2: %llu), %llu with faults\n",
                static_cast<unsigned long long>(cases), static_cast<unsigned long long>(statusCounts[0]),
                static_cast<unsigned long long>(statusCounts[1]), static_cast<unsigned long long>(statusCounts[2]),
                static_cast<unsigned long long>(failures));
    return failures == 0 ? 0 : 1;
}
