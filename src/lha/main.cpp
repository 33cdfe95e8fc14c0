// kestrun-lha: the archiver on host paths.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "lha/environment.h"
#include "lha/host_environment.h"

int main(int argc, char** argv) {
    // A file-size limit then fails a write with a message instead of killing us.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    lha::HostEnvironment environment;
    int status = lha::Run(environment, arguments);
    std::fflush(stdout);
    return status;
}
