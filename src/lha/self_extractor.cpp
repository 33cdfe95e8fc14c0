#include "lha/self_extractor.h"

#include <sys/stat.h>

namespace lha {
namespace {

const char StubName[] = "kestrun-lha-sfx";

bool IsFile(const std::filesystem::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// The stub lies beside the running program in the build tree, and in the
// helpers' folder relative to it once installed: never at a fixed path, so a
// moved or packaged installation still finds its own.
Outcome FindSelfExtractorStub(std::filesystem::path& path) {
    std::error_code ignored;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
    if (self.empty())
        return Failure(FailureKind::System, std::string("cannot find the self-extractor program ") + StubName +
                                                ": this program does not know where it lies (/proc is not mounted)");
    const std::filesystem::path folder = self.parent_path();
    if (IsFile(path = folder / StubName)) return std::nullopt;
    const std::filesystem::path installed = (folder / KESTRUN_HELPERS_FROM_PROGRAMS / StubName).lexically_normal();
    if (IsFile(path = installed)) return std::nullopt;
    return Failure(FailureKind::System, std::string("cannot find the self-extractor program ") + StubName +
                                            " beside this program or at " + installed.string());
}

std::string SelfExtractorScript(std::uint64_t stubSize) {
    std::string size = std::to_string(stubSize);
    return "MZ=0 # a self-extracting LZH archive: run it, or give it to sh; it extracts here\n"
           "s=$(mktemp) || exit 2\n"
           "tail -c " +
           size +
           " \"$0\" > \"$s\" && chmod 700 \"$s\" && \"$s\" \"$0\" \"$@\"\n"
           "r=$?; rm -f \"$s\"; exit $r\n";
}

}  // namespace lha
