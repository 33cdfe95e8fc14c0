#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console/screen.h"

namespace kestrun {

class Console;

// Writes the screen as an exact 640x350 RGB PNG in the EGA palette, palette
// entry 0 showing the background. The file appears whole or not at all.
// Returns an empty text, or what went wrong.
std::string WriteScreenPng(const Screen& screen, const std::filesystem::path& file);

// With KESTRUN_SNAPSHOTS=DIR set, writes DIR/screen-000001.png,
// screen-000002.png, ... each time the program waits for a key, making DIR
// when it is missing; the numbers go on after those of snapshots already there. Returns an empty text, or why no
// snapshots will be written; a snapshot that fails later stops the writing.
std::string InstallSnapshotsFromEnvironment(Console& console);

}  // namespace kestrun
