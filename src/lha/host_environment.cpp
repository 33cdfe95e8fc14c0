/*
 * Resolves path arguments against the process's current directory and writes text unchanged to the
 * standard streams.
 */
#include "lha/host_environment.h"

#include <cstdio>
#include <system_error>

namespace lha {

Outcome HostEnvironment::resolve(std::string_view argument, std::filesystem::path& hostPath) {
    std::filesystem::path path{std::string(argument)};
    if (path.is_relative()) path = currentDirectory() / path;
    hostPath = path;
    if (hostPath.empty()) return Refusal("empty path");
    return std::nullopt;
}

std::filesystem::path HostEnvironment::currentDirectory() {
    std::error_code failure;
    std::filesystem::path current = std::filesystem::current_path(failure);
    // Falls back to "." when the current directory cannot be determined, for instance after its
    // removal.
    return failure ? std::filesystem::path(".") : current;
}

void HostEnvironment::out(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void HostEnvironment::err(std::string_view text) {
    // Flushed first so that buffered output appears before the error that follows it.
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace lha
