#pragma once
#include <string_view>

namespace kestrun {

// Appends a command line, verbatim, to the file KESTRUN_COMMAND_LOG names;
// nothing when it is not set. A log that cannot be written is passed over.
void LogCommand(std::string_view line);

}  // namespace kestrun
