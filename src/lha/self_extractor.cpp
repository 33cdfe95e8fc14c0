#include "lha/self_extractor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "lha/byte_order.h"

namespace lha {
namespace {

const char kStubName[] = "kestrun-lha-sfx";

bool IsFile(const std::filesystem::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool FindSelfExtractorStub(std::filesystem::path& path, std::string& error) {
    std::error_code ignored;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
    if (!self.empty() && IsFile(path = self.parent_path() / kStubName)) return true;
#ifdef KESTRUN_SFX_STUB_PATH
    if (IsFile(path = KESTRUN_SFX_STUB_PATH)) return true;
#endif
    error = std::string("cannot find the self-extractor program ") + kStubName + " beside this program";
    return false;
}

std::uint64_t ElfImageSize(RandomAccess& file) {
    std::uint8_t elf[64];
    if (file.ReadAt(0, elf, sizeof elf) != sizeof elf || elf[0] != 0x7F || elf[1] != 'E' || elf[2] != 'L' ||
        elf[3] != 'F' || elf[4] != 2 || elf[5] != 1)
        return 0;
    std::uint64_t sections = Get64(elf + 0x28) + std::uint64_t {Get16(elf + 0x3A)} * Get16(elf + 0x3C);
    std::uint64_t programs = Get64(elf + 0x20) + std::uint64_t {Get16(elf + 0x36)} * Get16(elf + 0x38);
    return std::max(sections, programs);
}

}  // namespace lha
