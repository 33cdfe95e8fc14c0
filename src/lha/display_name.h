#pragma once
#include <string>
#include <string_view>

namespace lha {

// A name from an archive made fit for a terminal: control characters (C0,
// DEL, C1), the direction controls (U+202E and its kin) and bytes that are
// not UTF-8 are shown as \xNN, so a member name can never move the cursor,
// recolour the screen, talk to the terminal or show as another name.
std::string DisplayName(std::string_view name);

}  // namespace lha
