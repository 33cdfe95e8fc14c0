// Between DOS paths and host paths, for the interpreter and the archiver.
#include <sys/stat.h>

#include <system_error>

#include "platform/dos/dos.h"
#include "platform/dos/host_names.h"
#include "platform/dos/resolve.h"

namespace kestrun {

namespace fs = std::filesystem;
using namespace dos_detail;

namespace {

// lstat looks at the link itself, so a dangling link is still found; a path that is not there
// gives false.
bool IsSymbolicLink(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

}  // namespace

fs::path Dos::ToHost(std::string_view dosPath) const {
    try {
        const Target target = ResolveTarget(*state_, dosPath);
        // Without a last name the path led to a directory that is already resolved, and there is
        // nothing to look up in it.
        if (target.name.empty()) return target.directory.host;
        // This is the entry's own path, not its target, so for a link the caller gets the link.
        if (const auto entry = FindTargetEntry(target)) return entry->path;
        const fs::path path = target.directory.host / HostNameOfTarget(target);
        // A link that is not seen leads out of the drive or nowhere; whatever
        // is written through it would land outside.
        if (IsSymbolicLink(path)) throw DosError{dos_code::AccessDenied};
        return path;
    } catch (const ResolveFailure& failure) {
        throw DosError{DosCodeOf(failure.failure)};
    }
}

std::string Dos::FullPath(std::string_view dosPath) const {
    try {
        const Target target = ResolveTarget(*state_, dosPath);
        std::string text = target.directory.DosText();
        if (target.name.empty()) return text;
        // A text that already ends in a backslash, such as "C:\", must not get a second one.
        if (text.back() != '\\') text += '\\';
        const auto entry = FindTargetEntry(target);
        // An entry that exists is shown in its stored spelling; a name not there yet stays as the
        // caller gave it.
        return text + (entry ? entry->dosName : target.name);
    } catch (const ResolveFailure& failure) {
        throw DosError{DosCodeOf(failure.failure)};
    }
}

std::optional<std::string> Dos::ToDos(const fs::path& hostPath) const {
    std::error_code error;
    // The weak form accepts a path whose last parts do not exist yet, and resolves links in the
    // part that does.
    const fs::path path = fs::weakly_canonical(fs::absolute(hostPath, error), error);
    if (error) return std::nullopt;
    std::optional<char> best;
    fs::path bestRoot;
    for (int index = 0; index < 26; ++index) {
        const char letter = static_cast<char>('A' + index);
        if (state_->table[index].empty()) continue;
        // Roots are made canonical like the path, because LiesWithin compares element by element
        // and a link in either would hide the match. A drive whose directory is not there is
        // passed over.
        const fs::path root = fs::canonical(state_->table[index], error);
        if (error || !LiesWithin(path, root)) continue;
        // Depth counts path elements: with C=/home/me (3) and D=/home/me/work (4), a file in
        // /home/me/work belongs to D. Letters run from A up, so among equal roots the first wins
        // unless the current drive is one of them.
        const auto depth = std::distance(root.begin(), root.end());
        const auto bestDepth = std::distance(bestRoot.begin(), bestRoot.end());
        // The deepest root names it most closely; among equals the current drive.
        if (!best || depth > bestDepth || (depth == bestDepth && letter == state_->currentDrive))
            best = letter, bestRoot = root;
    }
    if (!best) return std::nullopt;
    Location location{*best, bestRoot, path, {}};
    // For the root itself the relative path is ".", which is left out and gives no names.
    for (const auto& part : path.lexically_relative(bestRoot))
        if (const std::string name = part.string(); !name.empty() && name != ".")
            location.names.push_back(DosNameOf(name));
    return location.DosText();
}

}  // namespace kestrun
