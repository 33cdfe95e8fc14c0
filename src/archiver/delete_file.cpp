#include "program/program.h"

namespace kestrun {

// The path ends with a zero character, as DOS reads it; only what stands
// before the zero names the file.
void DeleteFile(MachineFiles& files, const std::string& path, short& copyStatus) {
    if (path.empty()) {
        copyStatus = 1;
        return;
    }
    const std::string_view name(path.data(), path.find('\0') == std::string::npos ? path.size() : path.find('\0'));
    copyStatus = static_cast<short>(files.Delete(name));
}

}  // namespace kestrun
