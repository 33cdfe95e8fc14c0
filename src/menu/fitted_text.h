#pragma once
#include <string>
#include <string_view>

namespace kestrun {

// A text of any length in at most `width` cells: one too long keeps its
// end behind "...", where a path says the most (its innermost directories).
inline std::string FittedFromTheEnd(std::string_view text, std::size_t width) {
    constexpr std::string_view Ellipsis = "...";
    if (text.size() <= width) return std::string(text);
    if (width <= Ellipsis.size()) return std::string(Ellipsis.substr(0, width));
    return std::string(Ellipsis) + std::string(text.substr(text.size() - (width - Ellipsis.size())));
}

}  // namespace kestrun
