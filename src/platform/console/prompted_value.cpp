/*
 * Narrows a view of the typed line step by step and copies out just the accepted part.
 */
#include "platform/console/prompted_value.h"

namespace kestrun {

std::optional<std::string> PromptedValue(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    // A blank line is an empty value, not a redo.
    if (first == std::string_view::npos) return std::string();
    line.remove_prefix(first);

    if (line.front() == '"') {
        const std::size_t closing = line.find('"', 1);
        if (closing == std::string_view::npos) return std::string(line.substr(1));
        // "a,b" is accepted with its comma; "a"x is refused.
        if (line.find_first_not_of(' ', closing + 1) != std::string_view::npos) return std::nullopt;
        return std::string(line.substr(1, closing - 1));
    }
    if (line.find(',') != std::string_view::npos) return std::nullopt;
    // The first character is not blank, so the search finds one.
    return std::string(line.substr(0, line.find_last_not_of(' ') + 1));
}

}  // namespace kestrun
