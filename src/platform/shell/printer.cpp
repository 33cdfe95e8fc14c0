/*
 * Sends a finished print job to its destination. PrintJob uses the configured file when one is
 * set; otherwise it finds lp or lpr with FindOnPath, pipes the job in through FeedSpooler, and
 * turns to the fallback file when that reports failure. Files are appended to, so successive jobs
 * accumulate. PrintJob takes its choices from PrinterSettings, while the spooler inherits the
 * whole environment.
 */
#include "platform/shell/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/shell/output.h"

extern char** environ;

namespace kestrun {
namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool AppendToFile(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool whole = WriteAll(fd, bytes);
    // The close comes first so that the descriptor is released even after a failed write; its own
    // error counts as a failure too.
    return ::close(fd) == 0 && whole;
}

std::filesystem::path FindOnPath(const std::string& searchPath, const char* program) {
    std::size_t from = 0;
    while (from <= searchPath.size()) {
        std::size_t end = searchPath.find(':', from);
        if (end == std::string::npos) end = searchPath.size();
        const std::string directory = searchPath.substr(from, end - from);
        // Empty entries, as in "/bin::/usr/bin", are skipped and not taken as the current
        // directory.
        if (!directory.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(directory) / program;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        from = end + 1;
    }
    return {};
}

// Writing to a spooler that has gone must not kill the machine with SIGPIPE.
class IgnoreBrokenPipe {
public:
    IgnoreBrokenPipe() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &saved_);
    }
    ~IgnoreBrokenPipe() { ::sigaction(SIGPIPE, &saved_, nullptr); }

private:
    struct sigaction saved_ {};
};

// Feeds the job to the spooler's standard input; its own output and
// messages go nowhere, since they would land on the user's terminal.
bool FeedSpooler(const std::filesystem::path& spooler, std::string_view bytes) {
    int pipeEnds[2];
    // Close-on-exec keeps the write end out of the spooler, which would otherwise hold its own
    // input open and never reach end of file. The copy that dup2 makes on standard input stays
    // open across the exec.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string name = spooler.filename().string();
    char* argv[] = {const_cast<char*>(name.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, spooler.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (spawned != 0) {
        ::close(pipeEnds[1]);
        return false;
    }
    bool whole = false;
    {
        // Set up after the spawn, since an ignored signal stays ignored across exec and the
        // spooler would inherit it. The write end is closed before the wait below; otherwise the
        // spooler could wait for more input while this waits for the spooler.
        IgnoreBrokenPipe guard;
        whole = WriteAll(pipeEnds[1], bytes);
        ::close(pipeEnds[1]);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return whole && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::filesystem::path DefaultPrinterFile() {
    const std::string dataHome = EnvironmentValue("XDG_DATA_HOME");
    // A relative value is passed over in favour of HOME; with neither usable the path is empty and
    // PrintJob has no fallback.
    if (!dataHome.empty() && dataHome.front() == '/')
        return std::filesystem::path(dataHome) / "kestrun" / "printer.txt";
    const std::string home = EnvironmentValue("HOME");
    if (home.empty()) return {};
    return std::filesystem::path(home) / ".local" / "share" / "kestrun" / "printer.txt";
}

PrinterSettings PrinterSettings::FromEnvironment() {
    return PrinterSettings{EnvironmentValue("KESTRUN_PRINTER"), EnvironmentValue("PATH"), DefaultPrinterFile()};
}

void PrintJob(std::string_view bytes, const PrinterSettings& settings) {
    if (bytes.empty()) return;
    if (!settings.printerFile.empty()) {
        AppendToFile(settings.printerFile, bytes);
        return;
    }
    for (const char* spooler : {"lp", "lpr"}) {
        const std::filesystem::path found = FindOnPath(settings.searchPath, spooler);
        if (found.empty()) continue;
        if (FeedSpooler(found, bytes)) return;
        // A spooler that was found but failed ends the search: after a failed lp, lpr is not tried
        // and the whole job goes to the fallback file.
        break;
    }
    if (!settings.fallbackFile.empty()) AppendToFile(settings.fallbackFile, bytes);
}

}  // namespace kestrun
