#pragma once
#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/console/keys.h"

namespace kestrun {

// The key a press gives that brings no text: Enter, Escape, Backspace, Tab,
// the arrows, Home, End, Insert, Delete, F1-F12 (modifiers ignored; the
// keypad gives the arrows and the rest while Num Lock is off), and
// Ctrl with a letter or with \ as the control characters DOS gives for
// them (Ctrl+C is 3). Printable keys come as text instead; keys the
// program has no use for give nothing.
std::optional<Key> KeyOfPress(SDL_Keycode key, Uint16 modifiers);

// The keys typed text gives, as code page 437 characters; characters the
// code page lacks, control characters and broken UTF-8 give none.
std::vector<Key> KeysOfText(std::string_view utf8);

}  // namespace kestrun
