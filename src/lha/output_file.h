#pragma once
// A file written under a temporary name beside its final one and renamed
// into place only when complete, so a failure or a kill never leaves a
// half-written file under the final name.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lha/codec/codec.h"

namespace lha {

// A write that failed: the disk is full, a size limit, an I/O error.
class WriteError : public std::runtime_error {
public:
    explicit WriteError(int error);
    int error() const { return error_; }

private:
    int error_;
};

class OutputFile : public ByteSink {
public:
    // Creates the temporary file in `directoryFd` (not owned) for `name`.
    // Throws WriteError when it cannot be created.
    OutputFile(int directoryFd, const std::string& name);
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
    dev_t device() const { return device_; }
    ino_t inode() const { return inode_; }

    // Flushes, sets the mode (and the time, when given), optionally syncs,
    // and renames over the final name.
    void Commit(mode_t mode, bool sync, std::optional<std::int64_t> mtime = std::nullopt);

private:
    void Flush();

    int directoryFd_;
    std::string name_, temporaryName_;
    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t position_ = 0;  // bytes written, buffered ones included
    bool committed_ = false;
};

}  // namespace lha
