#include "lha/member_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "lha/descriptor.h"
#include "lha/header_writer.h"
#include "lha/member_data.h"
#include "lha/random_access.h"

namespace lha {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

// Reads a file and keeps the CRC of what it read; a failed read ends it.
class FileSource : public ByteSource {
public:
    explicit FileSource(int fd) : fd_(fd) {}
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
    std::vector<std::uint8_t> block(kBlock);
    while (std::size_t got = source.Read(block.data(), block.size())) out.Write(block.data(), got);
}

MemberHeader HeaderFor(const SourceFile& file, int level) {
    MemberHeader header;
    header.path = file.memberName;
    header.level = level;
    header.osId = 'U';
    header.mtime = file.info.st_mtime;
    header.unixMode = static_cast<std::uint16_t>(file.info.st_mode & 0177777);
    header.uid = static_cast<std::uint16_t>(file.info.st_uid);
    header.gid = static_cast<std::uint16_t>(file.info.st_gid);
    header.isDirectory = file.isDirectory();
    header.method = header.isDirectory ? "-lhd-" : "-lh0-";
    header.originalSize = header.isDirectory ? 0 : static_cast<std::uint64_t>(file.info.st_size);
    return header;
}


}  // namespace

bool WriteMember(OutputFile& out, const SourceFile& file, const WriteSettings& settings, WrittenMember& written,
                 std::string& error) {
    MemberHeader& header = written.header;
    header = HeaderFor(file, settings.level);
    std::vector<std::uint8_t> bytes;
    if (!EncodeHeader(header, bytes, error)) return false;
    std::uint64_t start = out.Position();
    header.headerOffset = start;
    if (header.isDirectory) {
        out.Write(bytes.data(), bytes.size());
        header.dataOffset = out.Position();
        return true;
    }
    Descriptor input(open(file.hostPath.c_str(), O_RDONLY | O_CLOEXEC));
    int fd = input.get();
    if (fd < 0) return error = std::string("cannot read: ") + std::strerror(errno), false;
    out.Write(bytes.data(), bytes.size());
    std::uint64_t dataStart = out.Position();
    FileSource source(fd);
    bool store = settings.store || header.originalSize == 0;
    if (!store) {
        EncodeResult result = Encode(settings.encode, source, out, header.originalSize - 1);
        store = result.exceededLimit || result.compressedSize >= source.count;
        header.method = "-lh" + std::to_string(settings.encode.method) + "-";
    }
    if (store && source.error == 0) {
        // It does not shrink: start again and keep the bytes as they are.
        out.Truncate(dataStart);
        if (lseek(fd, 0, SEEK_SET) != 0) return error = std::string("cannot read: ") + std::strerror(errno), false;
        source = FileSource(fd);
        header.method = "-lh0-";
        Store(source, out);
    }
    if (source.error != 0) {
        out.Truncate(start);
        return error = std::string("cannot read: ") + std::strerror(source.error), false;
    }
    header.originalSize = source.count;
    header.packedSize = out.Position() - dataStart;
    header.crc = source.crc;
    header.dataOffset = dataStart;
    std::vector<std::uint8_t> final;
    if (!EncodeHeader(header, final, error) || final.size() != bytes.size()) {
        out.Truncate(start);
        if (error.empty()) error = "it grew while being read";
        return false;
    }
    out.Overwrite(start, final);
    written.sourceCrc = source.crc;
    return true;
}

void CopyMember(OutputFile& out, RandomAccess& archive, const MemberHeader& header) {
    RangeSource source(archive, header.headerOffset, header.endOffset() - header.headerOffset);
    std::vector<std::uint8_t> block(kBlock);
    while (std::size_t got = source.Read(block.data(), block.size())) out.Write(block.data(), got);
}

}  // namespace lha
