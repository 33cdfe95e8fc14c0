#pragma once
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace kestrun {

inline constexpr std::string_view EnterPrompt = "HIT ANY KEY TO ENTER";
inline constexpr std::string_view ExitPrompt = "HIT ANY KEY TO EXIT";
inline constexpr std::string_view ContinuePrompt = "HIT ANY KEY TO CONTINUE";

// Row 24, below the archiver's report, then one key that is discarded.
void WaitForKey(Machine& machine, std::string_view prompt);

// Runs one archiver line on a cleared screen under the main error trap,
// waits for a key when a prompt is given (empty: no wait), makes the
// archiver's drive current again and ends the activity at the main menu.
// A line that fails (a non-zero exit code) waits for a key even without a
// prompt, so that the archiver's report is read, unless `failureExpected`.
[[noreturn]] void RunArchiverLine(Machine& machine, const std::string& line, std::string_view keyPrompt,
                                  const std::string& ArchiverDrive, bool failureExpected = false);

}  // namespace kestrun
