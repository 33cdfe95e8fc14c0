// kestrun-lha: the archiver on host paths.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "lha/environment.h"
#include "lha/host_environment.h"
#include "lha/unfinished_files.h"

int main(int argc, char** argv) {
    // A file-size limit then fails a write with a message instead of killing us.
    std::signal(SIGXFSZ, SIG_IGN);
    lha::RemoveUnfinishedFilesOnEndingSignals();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    lha::HostEnvironment environment;
    // The two long options stand alone; anything else is the archiver's own
    // command line, whose commands are single letters.
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::fputs("kestrun-lha " KESTRUN_VERSION "\n", stdout);
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--help") {
        const int status = lha::Run(environment, {});
        std::fputs("--help shows this text, --version the version. See kestrun-lha(1).\n", stdout);
        return status;
    }
    int status = lha::Run(environment, arguments);
    std::fflush(stdout);
    return status;
}
