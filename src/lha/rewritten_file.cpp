#include "lha/rewritten_file.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace lha {

RewrittenFile::RewrittenFile(const std::filesystem::path& directory)
    : directory_(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

OutputFile& RewrittenFile::Start(const std::string& name) { return out_.emplace(directory_.get(), name); }

void RewrittenFile::Commit(mode_t permissions) { out_->Commit(permissions, true); }

mode_t RewrittenFile::UnderUmask(mode_t permissions) {
    // The mask can only be read by setting it: put it straight back.
    const mode_t mask = umask(022);
    umask(mask);
    return permissions & ~mask;
}

}  // namespace lha
