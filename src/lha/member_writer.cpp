/*
 * Writes members into an archive. WriteMember reads, encodes and writes in one go; PrepareMember
 * does the reading and encoding in memory, leaving WritePrepared only the output. Both ways write
 * a provisional header, then the data, then overwrite the header with the real method, sizes and
 * CRC, which works only while its encoded length stays the same. Data that does not shrink is
 * stored as it is. CopyMember carries over a member that is already in an archive.
 */
#include "lha/member_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "lha/codec/chunk_encoder.h"
#include "lha/codec/input_window.h"
#include "lha/codec/methods.h"
#include "lha/descriptor.h"
#include "lha/header_writer.h"
#include "lha/long_path.h"
#include "lha/member_data.h"
#include "lha/random_access.h"

namespace lha {
namespace {

constexpr std::size_t Block = 64 * 1024;

// Reads a file and keeps the CRC of what it read; a failed read ends it.
class FileSource : public ByteSource {
public:
    explicit FileSource(int fd) : fd_(fd) {}
    // Returns 0 both at the end and on a failed read, so callers look at error after their loop.
    // crc and count cover what was handed out since construction.
    std::size_t Read(std::uint8_t* data, std::size_t size) override {
        for (;;) {
            ssize_t got = read(fd_, data, size);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                error = errno;
                return 0;
            }
            crc = Crc16(crc, data, static_cast<std::size_t>(got));
            count += static_cast<std::uint64_t>(got);
            return static_cast<std::size_t>(got);
        }
    }
    std::uint16_t crc = 0;
    std::uint64_t count = 0;
    int error = 0;

private:
    int fd_;
};

void Store(FileSource& source, OutputFile& out) {
    std::vector<std::uint8_t> block(Block);
    while (std::size_t got = source.Read(block.data(), block.size())) out.Write(block.data(), got);
}

// Provisional: the size comes from file.info, and packedSize and crc keep their defaults until the
// data is known.
MemberHeader HeaderFor(const SourceFile& file, int level) {
    MemberHeader header;
    header.path = file.memberName;
    header.level = level;
    header.osId = 'U';
    header.mtime = file.info.mtime;
    // The mask keeps type and permissions: a regular file of mode 0644 gives 0100644.
    header.unixMode = static_cast<std::uint16_t>(file.info.mode & 0177777);
    header.uid = static_cast<std::uint16_t>(file.info.uid);
    header.gid = static_cast<std::uint16_t>(file.info.gid);
    header.isDirectory = file.isDirectory();
    header.method = header.isDirectory ? DirectoryMethod().id : StoredMethod().id;
    header.originalSize = header.isDirectory ? 0 : static_cast<std::uint64_t>(file.info.size);
    return header;
}

Failure CannotRead(int error) {
    return {FailureKind::System, std::string("cannot read: ") + std::strerror(error), error};
}

// The header's final fields; a failure, the output as it was, when the
// header would change size (the file grew while being read).
Outcome FinishHeader(OutputFile& out, MemberHeader& header, std::uint64_t start, std::size_t firstSize) {
    std::vector<std::uint8_t> final;
    Outcome failure = EncodeHeader(header, final);
    // The data already follows the header, so only an encoding of exactly firstSize bytes may take
    // its place. Cutting back to start removes that data too.
    if (failure || final.size() != firstSize) {
        out.Truncate(start);
        if (!failure) failure = Failure(FailureKind::Refused, "it grew while being read");
        return failure;
    }
    out.Overwrite(start, final);
    return std::nullopt;
}

}  // namespace

PreparedMember PrepareMember(const SourceFile& file, const WriteSettings& settings) {
    PreparedMember prepared;
    Descriptor input(OpenPath(file.hostPath(), O_RDONLY | O_CLOEXEC));
    struct stat before {};
    // A file that cannot be opened is a finished result as well: ready is set, and WritePrepared
    // hands on the failure.
    if (input.get() < 0 || fstat(input.get(), &before) != 0)
        return prepared.failure = CannotRead(errno), prepared.ready = true, prepared;
    FileSource source(input.get());
    // Room for the size found and a few bytes more: one to tell a file that
    // grew, and the zeros the coder reads past the data.
    std::vector<std::uint8_t> bytes(std::min<std::uint64_t>(static_cast<std::uint64_t>(file.info.size), PreparedLimit) +
                                    InputWindow::Slack);
    std::size_t got = 0;
    // A read that fills the buffer doubles it, up to one byte past the limit, and that byte is
    // enough to show the file too large. Once past the limit, a full buffer asks for zero bytes,
    // which ends the loop.
    while (std::size_t n = source.Read(bytes.data() + got, bytes.size() - got)) {
        got += n;
        if (got == bytes.size() && got <= PreparedLimit)
            bytes.resize(std::min<std::size_t>(2 * got, PreparedLimit + 1));
    }
    if (source.error != 0) return prepared.failure = CannotRead(source.error), prepared.ready = true, prepared;
    // Too large to be held in memory: returned with neither ready nor a failure set.
    if (got > PreparedLimit) return prepared;
    // Cutting to got first makes the bytes added next zero, and gives the full slack even where a
    // growing file had used it up.
    bytes.resize(got);
    bytes.resize(got + InputWindow::Slack);
    prepared.ready = true;
    prepared.crc = source.crc;
    prepared.count = got;
    // Steady means the same state before and after the read, and as many bytes read as the size
    // says.
    prepared.readSteadily = fstat(input.get(), &prepared.readState) == 0 && SameFileState(before, prepared.readState) &&
                            static_cast<std::uint64_t>(prepared.readState.st_size) == got;
    const std::uint64_t expected = static_cast<std::uint64_t>(file.info.size);
    // An expected size of 0 must not reach the encoder, as expected - 1 would wrap round to the
    // largest 64-bit value.
    bool store = settings.store || expected == 0;
    if (!store) {
        const EncodeResult result = EncodeBuffer(settings.encode, bytes.data(), got, expected - 1, prepared.data);
        // The limit comes from file.info, got from the read, and they can differ: with 100 bytes
        // expected but 40 read, a result of 60 is under the limit of 99 yet larger than the data,
        // so the member is stored.
        store = result.exceededLimit || result.compressedSize >= got;
        // It waits for its turn: room kept for the worst case would only
        // spread the heap.
        if (!store) prepared.data.shrink_to_fit();
        prepared.method = EncodedMethod(settings.encode.method).id;
    }
    if (store) {
        prepared.method = StoredMethod().id;
        // Drops the slack, since the whole vector is written and its size becomes packedSize.
        bytes.resize(got);
        prepared.data = std::move(bytes);
    }
    return prepared;
}

Outcome WritePrepared(OutputFile& out, const SourceFile& file, const WriteSettings& settings,
                      const PreparedMember& prepared, WrittenMember& written) {
    MemberHeader& header = written.header;
    header = HeaderFor(file, settings.level);
    std::vector<std::uint8_t> bytes;
    // This check and the next come before the first write, so either failure leaves the output as
    // it was.
    if (Outcome failure = EncodeHeader(header, bytes)) return failure;
    if (prepared.failure) return prepared.failure;
    const std::uint64_t start = out.Position();
    header.headerOffset = start;
    out.Write(bytes.data(), bytes.size());
    header.dataOffset = out.Position();
    out.Write(prepared.data.data(), prepared.data.size());
    header.method = prepared.method;
    header.originalSize = prepared.count;
    header.packedSize = prepared.data.size();
    header.crc = prepared.crc;
    if (Outcome failure = FinishHeader(out, header, start, bytes.size())) return failure;
    written.sourceCrc = prepared.crc;
    written.readState = prepared.readState;
    written.readSteadily = prepared.readSteadily;
    return std::nullopt;
}

Outcome WriteMember(OutputFile& out, const SourceFile& file, const WriteSettings& settings, WrittenMember& written) {
    MemberHeader& header = written.header;
    header = HeaderFor(file, settings.level);
    std::vector<std::uint8_t> bytes;
    if (Outcome failure = EncodeHeader(header, bytes)) return failure;
    std::uint64_t start = out.Position();
    header.headerOffset = start;
    // A directory is a header alone, final at once; the read state in written is not set for it.
    if (header.isDirectory) {
        out.Write(bytes.data(), bytes.size());
        header.dataOffset = out.Position();
        return std::nullopt;
    }
    Descriptor input(OpenPath(file.hostPath(), O_RDONLY | O_CLOEXEC));
    int fd = input.get();
    // Opening and fstat come before the header is written, so a file failing here adds nothing to
    // the output.
    if (fd < 0) return CannotRead(errno);
    struct stat before {};
    if (fstat(fd, &before) != 0) return CannotRead(errno);
    out.Write(bytes.data(), bytes.size());
    std::uint64_t dataStart = out.Position();
    FileSource source(fd);
    bool store = settings.store || header.originalSize == 0;
    if (!store) {
        // The encoder writes straight to out. The size is not 0 here, so the limit cannot wrap: a
        // 10-byte file gets a limit of 9.
        EncodeResult result = Encode(settings.encode, source, out, header.originalSize - 1);
        store = result.exceededLimit || result.compressedSize >= source.count;
        header.method = EncodedMethod(settings.encode.method).id;
    }
    // A failed read also ends the source early, so the error is tested first and no second pass is
    // made over such a file.
    if (store && source.error == 0) {
        // It does not shrink: start again and keep the bytes as they are.
        out.Truncate(dataStart);
        if (lseek(fd, 0, SEEK_SET) != 0) return CannotRead(errno);
        // A new source, because a second pass through the old one would add to the first pass's
        // crc and count.
        source = FileSource(fd);
        header.method = StoredMethod().id;
        Store(source, out);
    }
    if (source.error != 0) {
        // Back to start, not dataStart: the provisional header goes along with the partial data.
        out.Truncate(start);
        return CannotRead(source.error);
    }
    // The bytes really read count, not the size in file.info: 120 expected but 100 read gives 100.
    header.originalSize = source.count;
    header.packedSize = out.Position() - dataStart;
    header.crc = source.crc;
    header.dataOffset = dataStart;
    if (Outcome failure = FinishHeader(out, header, start, bytes.size())) return failure;
    written.sourceCrc = source.crc;
    written.readSteadily = fstat(fd, &written.readState) == 0 && SameFileState(before, written.readState) &&
                           static_cast<std::uint64_t>(written.readState.st_size) == source.count;
    return std::nullopt;
}

// The change time catches a rewrite of equal size whose modification time was set back, as setting
// that time moves the change time itself. A mere chmod therefore counts as a change too.
bool SameFileState(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Header and data go in one run, still packed: with headerOffset 100, dataOffset 140 and
// packedSize 60, endOffset is 200 and 100 bytes are copied. The offsets must be those in archive,
// not in out.
void CopyMember(OutputFile& out, RandomAccess& archive, const MemberHeader& header) {
    RangeSource source(archive, header.headerOffset, header.endOffset() - header.headerOffset);
    std::vector<std::uint8_t> block(Block);
    while (std::size_t got = source.Read(block.data(), block.size())) out.Write(block.data(), got);
}

}  // namespace lha
