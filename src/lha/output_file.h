#pragma once
// A file written under a temporary name beside its final one and renamed
// into place only when complete, so a failure or a kill never leaves a
// half-written file under the final name. Where the file system allows, an
// extracted file has no name at all until it is complete, and a kill leaves
// nothing.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lha/codec/codec.h"

namespace lha {

// A write that fails (the disk is full, a size limit, an I/O error) throws
// a Failure of kind System.

class OutputFile : public ByteSink {
public:
    enum class Unfinished { Named, UnnamedWherePossible };
    // Creates the temporary file in `directoryFd` (not owned) for `name`.
    // Throws a Failure when it cannot be created. `UnnamedWherePossible`:
    // a file without a name, linked into the directory by Commit, and made
    // with `mode` less the umask: a Commit with that same mode, the umask
    // already taken off, then has no mode to set.
    OutputFile(int directoryFd, const std::string& name, Unfinished unfinished = Unfinished::Named, mode_t mode = 0600);
    ~OutputFile() override;  // removes the temporary file unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(const std::uint8_t* data, std::size_t size) override;
    std::uint64_t Position() const { return position_; }
    // Rewrites bytes already written (a header whose sizes are now known).
    void Overwrite(std::uint64_t offset, const std::vector<std::uint8_t>& bytes);
    // Drops everything from `offset` on (a member that is stored after all).
    void Truncate(std::uint64_t offset);
    int fd() const { return fd_; }
    // The file's identity, asked for only when needed: most files never are.
    dev_t device() const;
    ino_t inode() const;

    bool unnamed() const { return unnamed_; }

    // Flushes, sets the mode (and the time, when given), optionally syncs,
    // and renames over the final name.
    void Commit(mode_t mode, bool sync, std::optional<std::int64_t> mtime = std::nullopt);
    // An unnamed file only: as Commit, but links the file only where no
    // entry has the name yet. False when one has: the file is then still
    // to be committed, under that name or another, or dropped.
    [[nodiscard]] bool CommitWhereFree(mode_t mode, std::int64_t mtime);
    // The final name, changed before Commit.
    void Retarget(const std::string& name) { name_ = name; }
    // The final name is known to be taken: Commit links an unnamed file
    // under a temporary name and renames it over at once, without trying
    // the final name first.
    void Replacing() { replacing_ = true; }

private:
    void Flush();
    // Everything of Commit up to the naming; once only.
    void Settle(mode_t mode, bool sync, std::optional<std::int64_t> mtime);
    void Close();
    void CreateNamed();
    // Gives the unnamed file its final name, or a temporary one to rename
    // over a file of that name, as a named one would have replaced it.
    void LinkUnnamed();

    int directoryFd_;
    std::string name_, temporaryName_;
    int fd_ = -1;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t position_ = 0;  // bytes written, buffered ones included
    bool committed_ = false;
    bool unnamed_ = false;  // made with O_TMPFILE: nothing to remove
    bool settled_ = false;
    bool replacing_ = false;
    std::optional<mode_t> madeWith_;  // an unnamed file's mode, as asked for
};

}  // namespace lha
