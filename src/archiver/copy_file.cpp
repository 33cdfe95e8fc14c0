#include <array>
#include <cstddef>
#include <cstdint>

#include "program/program.h"

namespace kestrun {

namespace {

constexpr int BlockSize = 4096;
using Block = std::array<std::byte, BlockSize>;

// False when a read fails or a block is written short (a full disk).
bool CopyBlocks(MachineFiles& files, int source, int destination, Block& block) {
    for (;;) {
        int read = 0;
        if (files.Read(source, block.data(), BlockSize, read) != 0) return false;
        if (read == 0) return true;
        int written = 0;
        if (files.Write(destination, block.data(), read, written) != 0 || written != read) return false;
        if (read < BlockSize) return true;
    }
}

}  // namespace

void CopyFile(MachineFiles& files, const std::string& source, const std::string& destination, short& copyStatus) {
    Block block;
    int in = 0;
    if (const int code = files.Open(source, in); code != 0) {
        copyStatus = static_cast<short>(code);
        return;
    }
    std::uint16_t date = 0;
    std::uint16_t time = 0;
    files.GetDateTime(in, date, time);
    int out = 0;
    if (files.Create(destination, out) != 0) {
        files.Close(in);
        copyStatus = -1;
        return;
    }
    if (!CopyBlocks(files, in, out, block)) {
        files.Close(out);
        files.Close(in);
        // A half-written copy is worth nothing and would pass for the file.
        files.Delete(destination);
        copyStatus = -1;
        return;
    }
    files.Close(in);
    // After the last write, or the write would stamp the file anew.
    files.SetDateTime(out, date, time);
    files.Close(out);
    copyStatus = 0;
}

}  // namespace kestrun
