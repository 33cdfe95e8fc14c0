#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kestrun {

// The value that prompted line input takes from a typed line, or nothing
// when the line must be typed again ("Redo from start"): leading blanks and
// tabs skipped; a value opening with a double quote runs to the next one (or
// the line end) as typed, with nothing but blanks after it; any other value
// runs to the line end, trailing blanks cut, and holds no comma.
std::optional<std::string> PromptedValue(std::string_view line);

}  // namespace kestrun
