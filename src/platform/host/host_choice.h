#pragma once
#include <span>
#include <string>
#include <string_view>

namespace kestrun {

enum class HostKind { Terminal, Window };

struct HostChoice {
    HostKind kind = HostKind::Terminal;
    std::string error;  // empty, or why no host could be chosen
};

// The terminal unless the command line holds --window or KESTRUN_HOST
// (`environment`, null when unset) says "window"; "terminal" or an empty
// value keep the terminal, and --window wins over the variable.
HostChoice ChooseHost(std::span<const std::string_view> arguments, const char* environment);

}  // namespace kestrun
