#include "lha/self_extractor.h"

#include <sys/stat.h>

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

std::string SelfExtractorScript(std::uint64_t stubSize) {
    std::string size = std::to_string(stubSize);
    return "MZ=0 # a self-extracting LZH archive: run it, or give it to sh; it extracts here\n"
           "s=$(mktemp) || exit 2\n"
           "tail -c " + size + " \"$0\" > \"$s\" && chmod 700 \"$s\" && \"$s\" \"$0\" \"$@\"\n"
           "r=$?; rm -f \"$s\"; exit $r\n";
}

}  // namespace lha
