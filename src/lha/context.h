#pragma once
// What every command of one run shares: the environment, the parsed line,
// the exit status so far, and the archive's host path.
#include <filesystem>
#include <string>

#include "lha/archive.h"
#include "lha/command_line.h"
#include "lha/environment.h"

namespace lha {

struct Context {
    Environment& env;
    CommandLine line;
    bool dosSyntax;
    int status = 0;
    std::filesystem::path archivePath;

    Context(Environment& environment, CommandLine parsed)
        : env(environment), line(std::move(parsed)), dosSyntax(environment.slashStartsSwitch()) {}

    void Say(const std::string& text);   // one line of the report
    void Warn(const std::string& text);  // on the error report; exit status 1 at least
    void Fail(const std::string& text);  // exit status 2

    bool ResolveArchive();
    // Opens the archive, which must exist and be whole up to its first header.
    bool OpenExisting(Archive& archive);
    bool ArchiveExists() const;

    bool NameMatches(const std::string& pattern, const std::string& name) const;
    // The host directory a base argument names, or the current directory
    // for an empty one; it is created when `create` and missing.
    bool ResolveDirectory(const std::string& base, bool create, std::filesystem::path& directory);
};

// The group whose names select the member, or -1 when none does. With no
// names at all every member is selected by the first group (or by the
// current directory, 0, when there are no groups).
int SelectingGroup(const Context& context, const std::string& memberName);

std::string Ratio(std::uint64_t packed, std::uint64_t original);

}  // namespace lha
