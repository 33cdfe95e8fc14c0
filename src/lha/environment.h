#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "lha/codec/failure.h"

namespace lha {

// Where the archiver runs: on host paths as kestrun-lha, or on the virtual
// DOS when the command interpreter runs `lha`.
class Environment {
public:
    virtual ~Environment() = default;

    // On the virtual DOS both "/" and "-" start a switch; on the host "-" only.
    virtual bool slashStartsSwitch() const = 0;

    // The host path of a path argument ("c:\docs\*.TXT" on the virtual DOS,
    // "docs/*.TXT" on the host). Its directories are resolved; the last name
    // may be a wildcard pattern or a file that does not exist yet. A trailing
    // separator is kept as a trailing "/". Fails when the path cannot be
    // reached.
    [[nodiscard]] virtual Outcome resolve(std::string_view argument, std::filesystem::path& hostPath) = 0;

    // The host directory that stands for the current directory.
    virtual std::filesystem::path currentDirectory() = 0;

    // The canonical host directory a tree walk from `directory` stays within:
    // on the virtual DOS its drive's, where a link that leads out of the
    // drive is not there. Empty on the host, where links lead anywhere.
    virtual std::filesystem::path walkBoundary(const std::filesystem::path&) { return {}; }

    // Names are matched without regard to case on the virtual DOS.
    virtual bool caseInsensitiveNames() const = 0;

    // Whether a host or member name matches a DOS wildcard pattern. The
    // virtual DOS matches names in its own characters, so that "?" is one
    // character there however many bytes it takes on the host.
    virtual bool nameMatches(std::string_view pattern, std::string_view name) const;

    // Standard output and the error report; "\n" ends a line.
    virtual void out(std::string_view text) = 0;
    virtual void err(std::string_view text) = 0;
    // A member's bytes printed by p: passed on unchanged, so that a binary
    // member reaches a file or the printer as it was stored.
    virtual void outData(std::string_view bytes) { out(bytes); }
};

// Runs one LHA command line (arguments after the program name). Returns the
// exit status: 0 success, 1 warnings, 2 failure.
int Run(Environment& environment, const std::vector<std::string>& arguments);

}  // namespace lha
