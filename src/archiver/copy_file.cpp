#include <array>
#include <cstddef>
#include <cstdint>

#include "menu/program.h"

namespace kestrun {

namespace {

constexpr int BlockSize = 4096;
using Block = std::array<std::byte, BlockSize>;

// False when a read fails or a block is written short (a full disk).
bool CopyBlocks(Dos& dos, int source, int destination, Block& block) {
    for (;;) {
        int read = 0;
        if (dos.Read(source, block.data(), BlockSize, read) != 0) return false;
        if (read == 0) return true;
        int written = 0;
        if (dos.Write(destination, block.data(), read, written) != 0 || written != read) return false;
        if (read < BlockSize) return true;
    }
}

}  // namespace

void CopyFile(Dos& dos, const std::string& source, const std::string& destination, short& copyStatus) {
    Block block;
    int in = 0;
    if (const int code = dos.Open(source, in); code != 0) {
        copyStatus = static_cast<short>(code);
        return;
    }
    std::uint16_t date = 0;
    std::uint16_t time = 0;
    dos.GetDateTime(in, date, time);
    int out = 0;
    if (dos.Create(destination, out) != 0) {
        dos.Close(in);
        copyStatus = -1;
        return;
    }
    if (!CopyBlocks(dos, in, out, block)) {
        dos.Close(out);
        dos.Close(in);
        // A half-written copy is worth nothing and would pass for the file.
        dos.Delete(destination);
        copyStatus = -1;
        return;
    }
    dos.Close(in);
    // After the last write, or the write would stamp the file anew.
    dos.SetDateTime(out, date, time);
    dos.Close(out);
    copyStatus = 0;
}

}  // namespace kestrun
