#pragma once
// A file made whole beside the one it replaces and renamed over it: the
// archive that a, u, m, f and d rewrite, the program s makes. It holds the
// directory open for the OutputFile, which gives the temporary name (noted,
// so that an ending signal removes it, and removed on any failure), and
// puts the file in place synced, with the permissions asked for.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

#include "lha/descriptor.h"
#include "lha/output_file.h"

namespace lha {

class RewrittenFile {
public:
    // Opens `directory`; reached() tells whether it could be.
    explicit RewrittenFile(const std::filesystem::path& directory);
    bool reached() const { return directory_.get() >= 0; }

    // Starts the file that becomes `name` in the directory. Throws a Failure.
    OutputFile& Start(const std::string& name);
    // Syncs the file started and renames it over its name. Throws a Failure.
    void Commit(mode_t permissions);

    // What the umask leaves of `permissions` for a file made afresh.
    static mode_t UnderUmask(mode_t permissions);

private:
    Descriptor directory_;
    std::optional<OutputFile> out_;  // goes before the directory it lies in
};

}  // namespace lha
