#include "lha/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

#include "common/ending_signals.h"
#include "lha/unfinished_files.h"

namespace lha {
namespace {

constexpr std::size_t BufferSize = 256 * 1024;

std::string RandomSuffix() {
    static std::mt19937_64 generator{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 8; ++i) suffix += letters[generator() % 36];
    return suffix;
}

void WriteAll(int fd, const std::uint8_t* data, std::size_t size, off_t offset) {
    while (size > 0) {
        ssize_t done = pwrite(fd, data, size, offset);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) throw Failure::OfErrno(errno);
        if (done == 0) throw Failure::OfErrno(ENOSPC);
        data += done;
        size -= static_cast<std::size_t>(done);
        offset += done;
    }
}

// An unnamed file is linked by its /proc/self/fd entry, the one way that
// needs no privilege; without /proc every file is named from the start.
bool CanLinkUnnamed() {
    static const bool procMounted = access("/proc/self/fd", X_OK) == 0;
    return procMounted;
}

// A long name leaves no room for a suffix within the 255 bytes of a name.
std::string TemporaryNameFor(const std::string& name) {
    return (name.size() > 200 ? std::string{} : name) + ".lhtmp-" + RandomSuffix();
}

std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Linking a descriptor itself (AT_EMPTY_PATH) needs no privilege on newer
// kernels and walks no /proc path; older ones refuse it with ENOENT to
// anyone without CAP_DAC_READ_SEARCH. The /proc entry's first success after
// such a refusal settles it for the run, so no later file tries both.
int LinkDescriptor(int fd, int directoryFd, const char* name) {
    static std::atomic<bool> selfRefused{false};
    if (!selfRefused.load(std::memory_order_relaxed)) {
        if (linkat(fd, "", directoryFd, name, AT_EMPTY_PATH) == 0) return 0;
        if (errno != ENOENT) return -1;
    }
    const int linked = linkat(AT_FDCWD, DescriptorPath(fd).c_str(), directoryFd, name, AT_SYMLINK_FOLLOW);
    if (linked == 0) selfRefused.store(true, std::memory_order_relaxed);
    return linked;
}

}  // namespace

OutputFile::OutputFile(int directoryFd, const std::string& name, Unfinished unfinished, mode_t mode)
    : directoryFd_(directoryFd), name_(name) {
    if (unfinished == Unfinished::UnnamedWherePossible && CanLinkUnnamed()) {
        // File systems without O_TMPFILE refuse it (EOPNOTSUPP, EISDIR): a
        // named file then, whose create reports any real fault. Nobody can
        // open a file without a name, so it may have its final mode already.
        fd_ = openat(directoryFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ >= 0) madeWith_ = mode;
        unnamed_ = fd_ >= 0;
    }
    if (!unnamed_) CreateNamed();
    // The buffer grows with what is written: a small file needs no 256 KiB.
}

dev_t OutputFile::device() const {
    struct stat info {};
    return fstat(fd_, &info) == 0 ? info.st_dev : 0;
}

ino_t OutputFile::inode() const {
    struct stat info {};
    return fstat(fd_, &info) == 0 ? info.st_ino : 0;
}

void OutputFile::CreateNamed() {
    // An ending signal between the create and the note would leave the file.
    const kestrun::EndingSignalsHeld held;
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporaryName_ = TemporaryNameFor(name_);
        fd_ = openat(directoryFd_, temporaryName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0 && (errno != EEXIST || attempt > 100)) throw Failure::OfErrno(errno);
    }
    NoteUnfinishedFile(directoryFd_, temporaryName_.c_str());
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) close(fd_);
    if (temporaryName_.empty()) return;
    if (!committed_) unlinkat(directoryFd_, temporaryName_.c_str(), 0);
    ForgetUnfinishedFile(directoryFd_, temporaryName_.c_str());
}

void OutputFile::Write(const std::uint8_t* data, std::size_t size) {
    if (buffer_.empty() && size >= BufferSize) {
        // A whole piece (decoded ahead) goes straight through, uncopied.
        WriteAll(fd_, data, size, static_cast<off_t>(position_));
        position_ += size;
        return;
    }
    while (size > 0) {
        std::size_t room = BufferSize - buffer_.size();
        std::size_t part = size < room ? size : room;
        buffer_.insert(buffer_.end(), data, data + part);
        data += part;
        size -= part;
        position_ += part;
        if (buffer_.size() == BufferSize) Flush();
    }
}

void OutputFile::Flush() {
    // With 300 KiB written, 256 KiB are on disk and 44 KiB in the buffer, which therefore starts
    // at 256 KiB.
    std::uint64_t start = position_ - buffer_.size();
    WriteAll(fd_, buffer_.data(), buffer_.size(), static_cast<off_t>(start));
    buffer_.clear();
}

void OutputFile::Overwrite(std::uint64_t offset, const std::vector<std::uint8_t>& bytes) {
    Flush();
    WriteAll(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
}

void OutputFile::Truncate(std::uint64_t offset) {
    Flush();
    if (ftruncate(fd_, static_cast<off_t>(offset)) != 0) throw Failure::OfErrno(errno);
    position_ = offset;
}

void OutputFile::Settle(mode_t mode, bool sync, std::optional<std::int64_t> mtime) {
    if (settled_) return;
    Flush();
    if (mode != madeWith_ && fchmod(fd_, mode) != 0) throw Failure::OfErrno(errno);
    if (mtime) {
        struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(*mtime), 0}};
        futimens(fd_, times);
    }
    if (sync && fsync(fd_) != 0) throw Failure::OfErrno(errno);
    settled_ = true;
}

bool OutputFile::CommitWhereFree(mode_t mode, std::int64_t mtime) {
    Settle(mode, false, mtime);
    if (LinkDescriptor(fd_, directoryFd_, name_.c_str()) != 0) {
        if (errno == EEXIST) return false;
        throw Failure::OfErrno(errno);
    }
    Close();
    committed_ = true;
    return true;
}

void OutputFile::Commit(mode_t mode, bool sync, std::optional<std::int64_t> mtime) {
    Settle(mode, sync, mtime);
    if (unnamed_) LinkUnnamed();
    Close();
    if (!temporaryName_.empty() && renameat(directoryFd_, temporaryName_.c_str(), directoryFd_, name_.c_str()) != 0)
        throw Failure::OfErrno(errno);
    committed_ = true;
    ForgetUnfinishedFile(directoryFd_, temporaryName_.c_str());
    if (sync) fsync(directoryFd_);
}

void OutputFile::Close() {
    if (close(fd_) != 0) {
        const int error = errno;
        fd_ = -1;
        // Linked under its final name already: a file not known to be whole goes.
        if (unnamed_ && temporaryName_.empty()) unlinkat(directoryFd_, name_.c_str(), 0);
        throw Failure::OfErrno(error);
    }
    fd_ = -1;
}

void OutputFile::LinkUnnamed() {
    if (!replacing_) {
        if (LinkDescriptor(fd_, directoryFd_, name_.c_str()) == 0) return;
        if (errno != EEXIST) throw Failure::OfErrno(errno);
    }
    // The name is taken: linked under a temporary name first, then renamed
    // over it. Noted at once, so that a signal finds no unnoted name.
    const kestrun::EndingSignalsHeld held;
    for (int attempt = 0; temporaryName_.empty(); ++attempt) {
        std::string candidate = TemporaryNameFor(name_);
        if (LinkDescriptor(fd_, directoryFd_, candidate.c_str()) == 0)
            temporaryName_ = candidate;
        else if (errno != EEXIST || attempt > 100)
            throw Failure::OfErrno(errno);
    }
    NoteUnfinishedFile(directoryFd_, temporaryName_.c_str());
}

}  // namespace lha
