/*
 * Searches the command line before reading the environment value, so a bad value raises no error
 * beside --window; otherwise it comes back as Terminal together with an error text.
 */
#include "platform/host/host_choice.h"

#include <algorithm>

namespace kestrun {

HostChoice ChooseHost(std::span<const std::string_view> arguments, const char* environment) {
    if (std::find(arguments.begin(), arguments.end(), "--window") != arguments.end()) return {HostKind::Window, {}};
    const std::string_view named = environment ? environment : "";
    if (named.empty() || named == "terminal") return {HostKind::Terminal, {}};
    if (named == "window") return {HostKind::Window, {}};
    return {HostKind::Terminal, "KESTRUN_HOST must be \"terminal\" or \"window\", not \"" + std::string(named) + "\""};
}

}  // namespace kestrun
