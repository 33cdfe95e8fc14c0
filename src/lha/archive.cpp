#include "lha/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lha {

Outcome Archive::Open(const std::filesystem::path& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Failure::OfErrno(errno);
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return Failure(FailureKind::Refused, "not a file");
    }
    permissions_ = info.st_mode & 07777;
    return Open(std::make_unique<FileRandomAccess>(fd));
}

Outcome Archive::Open(std::unique_ptr<RandomAccess> file, std::uint64_t expectedStart) {
    file_ = std::move(file);
    MemberHeader header;
    if (expectedStart > 0 && ReadHeader(*file_, expectedStart, header)) {
        first_ = position_ = expectedStart;
        return std::nullopt;
    }
    std::uint8_t first[4] = {1};
    // A lone end marker is an empty archive; an Amiga program, which starts
    // with a zero byte too, may hold one after its code.
    static const std::uint8_t AmigaProgram[4] = {0x00, 0x00, 0x03, 0xF3};
    const std::size_t got = file_->ReadAt(0, first, sizeof first);
    if (got > 0 && first[0] == 0 && !(got == 4 && std::memcmp(first, AmigaProgram, 4) == 0)) {
        first_ = position_ = 0;
        return std::nullopt;
    }
    if (!FindFirstHeader(*file_, first_)) return Failure(FailureKind::Corrupt, "not an LZH archive");
    position_ = first_;
    return std::nullopt;
}

bool Archive::Next(MemberHeader& header) {
    if (done_) return false;
    Outcome failure;
    bool member = ReadHeader(*file_, position_, header, failure);
    if (member && !LiesInside(header)) {
        member = false;
        failure = Failure(FailureKind::Truncated, "the archive is truncated");
    }
    if (!member) {
        done_ = true;
        if (failure) damage_ = Failure(failure->kind(), failure->message() + " at offset " + std::to_string(position_));
        return false;
    }
    position_ = header.endOffset();
    return true;
}

// A member's data must end inside the file, past its own header: a packed
// size that runs beyond the end, or wraps round to point back, would have
// the next header read from nowhere or read again forever.
bool Archive::LiesInside(const MemberHeader& header) const {
    const std::uint64_t size = file_->Size();
    return header.dataOffset > position_ && header.dataOffset <= size && header.packedSize <= size - header.dataOffset;
}

}  // namespace lha
