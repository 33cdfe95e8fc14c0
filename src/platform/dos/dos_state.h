#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace kestrun::dos_detail {

struct OpenFile {
    int descriptor = -1;
    bool writable = false;
    // A stamp set through the handle, put on the file when it is closed.
    std::optional<std::pair<std::uint16_t, std::uint16_t>> stamp;
};

// DOS handles 0-4 belong to the standard devices; a process has 20 in all.
inline constexpr int FirstFileHandle = 5;
inline constexpr int HandleLimit = 20;

struct DosState {
    Dos::DriveTable table;
    // Each drive's current directory: its names from the root, in the host's spelling.
    std::array<std::vector<std::string>, 26> current;
    char currentDrive = 'C';
    std::map<int, OpenFile> files;

    DosState() = default;
    DosState(const DosState&) = delete;
    DosState& operator=(const DosState&) = delete;
    ~DosState();
};

}  // namespace kestrun::dos_detail

namespace kestrun {

struct Dos::State : dos_detail::DosState {};

}  // namespace kestrun
