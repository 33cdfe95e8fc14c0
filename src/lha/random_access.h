#pragma once
// Reading an archive at any offset: from a file, or from memory (tests, fuzzing).
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "lha/codec/codec.h"

namespace lha {

// Reads up to `size` bytes of a descriptor at `offset`, through short reads
// and interruptions; fewer only at the end or on a failed read.
std::size_t ReadFullyAt(int fd, std::uint64_t offset, std::uint8_t* data, std::size_t size);

// Which file is being read, so that nothing is extracted or added onto it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};

class RandomAccess {
public:
    virtual ~RandomAccess() = default;
    // Reads up to `size` bytes at `offset`; fewer only at the end.
    virtual std::size_t ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) = 0;
    virtual std::uint64_t Size() const = 0;
    // The file read, and its descriptor for readers of their own; nothing
    // and -1 for bytes in memory.
    virtual std::optional<FileIdentity> identity() const { return std::nullopt; }
    virtual int fd() const { return -1; }
};

// Small reads (headers, the data of small members) are served from a
// buffer read ahead in one call: an archive of many small members is read
// in few system calls instead of several per member.
class FileRandomAccess : public RandomAccess {
public:
    // Takes ownership of an open descriptor.
    explicit FileRandomAccess(int fd);
    ~FileRandomAccess() override;
    FileRandomAccess(const FileRandomAccess&) = delete;
    FileRandomAccess& operator=(const FileRandomAccess&) = delete;
    std::size_t ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) override;
    std::uint64_t Size() const override { return size_; }
    std::optional<FileIdentity> identity() const override { return identity_; }
    int fd() const override { return fd_; }

private:
    static constexpr std::size_t AheadSize = 64 * 1024;
    static constexpr std::size_t LargestBuffered = 16 * 1024;

    int fd_;
    std::uint64_t size_;
    std::optional<FileIdentity> identity_;
    std::unique_ptr<std::uint8_t[]> ahead_;
    std::uint64_t aheadOffset_ = 0;
    std::size_t aheadSize_ = 0;
};

class MemoryRandomAccess : public RandomAccess {
public:
    MemoryRandomAccess(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) override;
    std::uint64_t Size() const override { return size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// The packed bytes of one member, read in blocks.
class RangeSource : public ByteSource {
public:
    RangeSource(RandomAccess& file, std::uint64_t offset, std::uint64_t size);
    std::size_t Read(std::uint8_t* data, std::size_t size) override;

private:
    RandomAccess& file_;
    std::uint64_t offset_;
    std::uint64_t remaining_;
};

}  // namespace lha
