#pragma once
// Reading an archive at any offset: from a file, or from memory (tests, fuzzing).
#include <cstddef>
#include <cstdint>
#include <string>

#include "lha/codec/codec.h"

namespace lha {

class RandomAccess {
public:
    virtual ~RandomAccess() = default;
    // Reads up to `size` bytes at `offset`; fewer only at the end.
    virtual std::size_t ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) = 0;
    virtual std::uint64_t Size() const = 0;
};

class FileRandomAccess : public RandomAccess {
public:
    // Takes ownership of an open descriptor.
    explicit FileRandomAccess(int fd);
    ~FileRandomAccess() override;
    FileRandomAccess(const FileRandomAccess&) = delete;
    FileRandomAccess& operator=(const FileRandomAccess&) = delete;
    std::size_t ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) override;
    std::uint64_t Size() const override { return size_; }
    int fd() const { return fd_; }

private:
    int fd_;
    std::uint64_t size_;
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
