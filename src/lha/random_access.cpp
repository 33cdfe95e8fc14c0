/*
 * Archive bytes are read by absolute offset, from a descriptor through a read-ahead buffer or
 * straight from memory, and RangeSource turns one stretch of either into a sequential stream.
 * Reads report trouble only by a short count, so callers cannot tell a failed read from the end of
 * the data.
 */
#include "lha/random_access.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lha {

FileRandomAccess::FileRandomAccess(int fd) : fd_(fd), size_(0) {
    struct stat info {};
    // If fstat fails, the size stays 0 and the identity stays unset.
    if (fstat(fd_, &info) == 0) {
        size_ = static_cast<std::uint64_t>(info.st_size);
        identity_ = FileIdentity{info.st_dev, info.st_ino};
    }
}

FileRandomAccess::~FileRandomAccess() {
    if (fd_ >= 0) close(fd_);
}

std::size_t FileRandomAccess::ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) {
    if (size > LargestBuffered) return ReadFullyAt(fd_, offset, data, size);
    // The whole range must be buffered. After a refill at 1000 the buffer reaches 66536 at most,
    // so 100 bytes at 66500 refill it from 66500.
    const bool held = offset >= aheadOffset_ && offset + size <= aheadOffset_ + aheadSize_;
    if (!held) {
        if (!ahead_) ahead_ = std::make_unique<std::uint8_t[]>(AheadSize);
        aheadOffset_ = offset;
        aheadSize_ = ReadFullyAt(fd_, offset, ahead_.get(), AheadSize);
    }
    // Past what the buffer holds lies the end of the file, or a failed read.
    const std::size_t from = static_cast<std::size_t>(offset - aheadOffset_);
    // Cannot wrap: a held range starts within the buffer, and after a refill `from` is 0.
    const std::size_t count = std::min(size, aheadSize_ - from);
    if (count != 0) std::memcpy(data, ahead_.get() + from, count);  // a read of nothing may pass no buffer
    return count;
}

std::size_t ReadFullyAt(int fd, std::uint64_t offset, std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t got = pread(fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::size_t MemoryRandomAccess::ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) {
    // Checked first, since the unsigned subtraction below would wrap for an offset past the end.
    if (offset >= size_) return 0;
    std::size_t count = std::min<std::uint64_t>(size, size_ - offset);
    std::memcpy(data, data_ + offset, count);
    return count;
}

RangeSource::RangeSource(RandomAccess& file, std::uint64_t offset, std::uint64_t size)
    : file_(file), offset_(offset), remaining_(size) {}

std::size_t RangeSource::Read(std::uint8_t* data, std::size_t size) {
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, remaining_));
    if (want == 0) return 0;
    std::size_t got = file_.ReadAt(offset_, data, want);
    offset_ += got;
    // A short read ends the stream for good: later calls return 0 without touching the file again.
    remaining_ = got < want ? 0 : remaining_ - got;
    return got;
}

}  // namespace lha
