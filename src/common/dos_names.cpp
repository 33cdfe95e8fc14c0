/*
 * Scans a name once and refuses it at the first forbidden byte; an empty name passes.
 */
#include "common/dos_names.h"

namespace kestrun {

bool IsCreatableDosName(std::string_view name) {
    for (const char c : name) {
        // Without the cast, code page 437 letters could turn negative and count as control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
        if (std::string_view("*?;[]<>|").find(c) != std::string_view::npos) return false;
    }
    return true;
}

}  // namespace kestrun
