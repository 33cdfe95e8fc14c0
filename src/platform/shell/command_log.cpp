#include "platform/shell/command_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/shell/output.h"

namespace kestrun {

void LogCommand(std::string_view line) {
    const char* file = std::getenv("KESTRUN_COMMAND_LOG");
    if (!file || !*file) return;
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // One write for the line and its end, so that lines never interleave.
    WriteAll(fd, std::string(line) + "\n");
    ::close(fd);
}

}  // namespace kestrun
