/*
 * Turns one member at a time into a file or directory below a base descriptor. Extract splits the
 * name into checked components, opens or makes the directories step by step, and hands the last
 * component to ExtractFile, which decodes into an unfinished file and commits it once the data has
 * checked. Place decides what happens to an existing entry. The directory opened last is cached
 * together with whether this run made it, and that pair decides when the look at existing entries
 * can wait. FinishDirectories belongs after the last Extract, since new entries change a
 * directory's own time.
 */
#include "lha/member_extractor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/dos_names.h"
#include "lha/descriptor.h"
#include "lha/display_name.h"
#include "lha/member_data.h"
#include "lha/output_file.h"

namespace lha {
namespace {

mode_t CurrentUmask() {
    // The mask belongs to the whole process, so between these two calls every thread has 022.
    mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// Stored Unix bits lose set-uid, set-gid and sticky: 0104755 becomes 0755. Without them the base
// is 0666, or 0444 with the DOS read-only bit. A umask of 027 then leaves 0750, 0640 or 0440.
mode_t FileMode(const MemberHeader& header, mode_t umask) {
    mode_t mode = header.unixMode ? (*header.unixMode & 0777) : 0666;
    if (!header.unixMode && (header.dosAttribute & 0x01)) mode &= ~0222;
    return mode & ~umask;
}

bool IsDriveLetter(const std::string& part) {
    return part.size() >= 2 && part[1] == ':' &&
           ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

}  // namespace

std::string MemberExtractor::NameIn(int directoryFd, const std::string& name) const {
    struct stat info {};
    // An exact match wins, so the directory is listed only for a DOS name that is absent or
    // spelled otherwise.
    if (!dos_ || fstatat(directoryFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return name;
    // The listing gets a descriptor of its own, because closedir closes the one fdopendir took
    // over; directoryFd stays open with its read position untouched.
    int listed = openat(directoryFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* directory = listed < 0 ? nullptr : fdopendir(listed);
    if (!directory) {
        if (listed >= 0) close(listed);
        return name;
    }
    std::string found = name;
    while (const dirent* entry = readdir(directory)) {
        // The name holds no wildcard here: DOS could not create it otherwise.
        if (dos_->nameMatches(name, entry->d_name)) {
            found = entry->d_name;
            break;
        }
    }
    closedir(directory);
    return found;
}

bool SafeComponents(const std::string& path, std::vector<std::string>& parts, std::string& why) {
    parts.clear();
    std::size_t start = 0;
    // The test is <= so that an empty path still gives one empty part, which is dropped and ends
    // in the refusal below the loop. C:\A/./B gives A and B.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        // Only the very first part loses a drive letter, and before the test for "..": C:..\x is
        // refused, while in /C:/x the C: stays a component.
        if (parts.empty() && start == 0 && IsDriveLetter(part)) part.erase(0, 2);
        if (part == "..") return why = "its name leads out of the extraction directory", false;
        if (!part.empty() && part != ".") parts.push_back(part);
        start = end + 1;
    }
    if (parts.empty()) return why = "its name is empty", false;
    return true;
}

MemberExtractor::MemberExtractor(int baseFd, const Environment* dos)
    : baseFd_(baseFd), dos_(dos), umask_(CurrentUmask()) {}

Outcome MemberExtractor::OpenDirectories(const std::vector<std::string>& parts, std::size_t count, int& directory) {
    directory = baseFd_;
    // With no components the base itself is used, while lastMade_ still speaks of the cached
    // directory; ExtractFile compares descriptors to tell the two apart.
    if (count == 0) return std::nullopt;
    // Members come directory by directory: the last one opened is kept.
    directory = lastDirectory_.get();
    if (directory >= 0 && lastParts_.size() == count && std::equal(lastParts_.begin(), lastParts_.end(), parts.begin()))
        return std::nullopt;
    directory = -1;
    // A duplicate, because current closes what it holds at each step down, and the base is not the
    // extractor's to close.
    Descriptor current(dup(baseFd_));
    bool made = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (dos_ && !kestrun::IsCreatableDosName(parts[i])) return Refusal("DOS cannot name the directory " + parts[i]);
        const std::string name = NameIn(current.get(), parts[i]);
        const char* part = name.c_str();
        int next = openat(current.get(), part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Set anew for each component, so in the end it tells of the last one alone: for a/b with
        // a present and b missing it is false, then true. Only a missing entry leads to mkdirat; a
        // symbolic link fails the open with another error.
        made = next < 0 && errno == ENOENT && mkdirat(current.get(), part, 0777) == 0;
        if (made) next = openat(current.get(), part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            // The reason is the open's or the mkdir's, not the look that follows.
            const int error = errno;
            struct stat info {};
            if (fstatat(current.get(), part, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
                return Refusal("a symbolic link is in its path");
            return Failure(FailureKind::System,
                           "cannot make directory " + DisplayName(parts[i]) + ": " + std::strerror(error), error);
        }
        current.reset(next);
    }
    // The cache changes only once the whole path is open, so a failure leaves the previous
    // directory, its parts and lastMade_ in step.
    lastDirectory_.reset(current.release());
    lastParts_.assign(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(count));
    lastMade_ = made;
    directory = lastDirectory_.get();
    return std::nullopt;
}

ExtractResult MemberExtractor::Extract(RandomAccess& archive, const MemberHeader& header, const std::string& name,
                                       const ExtractOptions& options, DecodedMember* decoded) {
    ExtractResult result;
    std::vector<std::string> parts;
    // Checked before anything else, so a name with ".." is refused even when only its last
    // component would be used. The result starts as Failed, and the returns that set just a
    // message rely on that.
    if (!SafeComponents(name, parts, result.message)) return result;
    if (header.isSymlink) {
        result.outcome = ExtractOutcome::Skipped;
        result.message = "a symbolic link (to " + DisplayName(header.linkTarget) + "), not extracted";
        return result;
    }
    if (header.isDirectory) {
        if (!options.withPaths) return {ExtractOutcome::Skipped, "a directory", {}};
        int directory = -1;
        if (const Outcome failure = OpenDirectories(parts, parts.size(), directory))
            return result.message = failure->message(), result;
        directories_.push_back({parts, header.mtime});
        return {ExtractOutcome::Extracted, {}, {}};
    }
    // SafeComponents has left at least one part, so end() - 1 is valid: a/b/c keeps c alone, and
    // the count of 0 below selects the base.
    if (!options.withPaths) parts.erase(parts.begin(), parts.end() - 1);
    int directory = -1;
    if (const Outcome failure = OpenDirectories(parts, parts.size() - 1, directory))
        return result.message = failure->message(), result;
    return ExtractFile(archive, header, directory, parts.back(), options, decoded);
}

// The first rule that fits decides, so with numbered copies the age test is not reached. A
// symbolic link is looked at itself, not its target, and is replaced whatever its time; a regular
// file of equal time is replaced too.
MemberExtractor::Placement MemberExtractor::Place(int directoryFd, const std::string& name, const MemberHeader& header,
                                                  const ExtractOptions& options) const {
    Placement place{std::nullopt, NameIn(directoryFd, name), false, false};
    struct stat existing {};
    if (fstatat(directoryFd, place.target.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) return place;
    place.replaces = true;
    if (S_ISDIR(existing.st_mode))
        place.refusal = {ExtractOutcome::Failed, "a directory of that name exists", {}};
    else if (existing.st_dev == options.archiveDevice && existing.st_ino == options.archiveInode)
        place.refusal = {ExtractOutcome::Failed, "it would replace the archive being read", {}};
    else if (options.numberedCopies)
        for (int n = 0; n < 1000 && fstatat(directoryFd, place.target.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
             ++n) {
            // With f and f.000 present, the first round picks f.000, the loop's test finds it
            // taken, and the second round picks f.001, where it ends.
            char suffix[8];
            std::snprintf(suffix, sizeof suffix, ".%03d", n);
            place.target = NameIn(directoryFd, name + suffix);
            place.numbered = true;
            place.replaces = false;
        }
    else if (!options.ignoreTime && S_ISREG(existing.st_mode) && existing.st_mtime > header.mtime)
        place.refusal = {ExtractOutcome::Skipped, "the existing file is newer", {}};
    return place;
}

ExtractResult MemberExtractor::ExtractFile(RandomAccess& archive, const MemberHeader& header, int directoryFd,
                                           const std::string& name, const ExtractOptions& options,
                                           DecodedMember* decoded) {
    ExtractResult result;
    if (dos_ && !kestrun::IsCreatableDosName(name))
        return result.message = "DOS cannot name a file so (a control character or * ? ; [ ] < > |)", result;
    const mode_t mode = FileMode(header, umask_);
    // In a directory this run made, a name is looked at only once its link
    // finds it taken (or the data fails), and decided as it would have
    // been beforehand.
    const bool lookFirst = !lastMade_ || directoryFd != lastDirectory_.get() || dos_;
    Placement place{std::nullopt, name, false, false};
    // When the look is put off, place stays as initialised and the file aims at its plain name.
    if (lookFirst && (place = Place(directoryFd, name, header, options)).refusal) return *place.refusal;
    try {
        OutputFile out(directoryFd, place.target, OutputFile::Unfinished::UnnamedWherePossible, mode);
        if (place.replaces) out.Replacing();
        const Outcome failure =
            decoded ? decoded->WriteTo(out) : DecodeMember(archive, header, out, !options.keepMacBinary);
        // Succeeds only while nothing has the name. Otherwise the postponed look runs, and it runs
        // before the decoding failure is reported, so a refusal takes precedence whichever way the
        // look was timed.
        if (!lookFirst && !failure && out.unnamed() && out.CommitWhereFree(mode, header.mtime))
            return {ExtractOutcome::Extracted, {}, {}};
        if (!lookFirst) {
            if ((place = Place(directoryFd, name, header, options)).refusal) return *place.refusal;
            out.Retarget(place.target);
            if (place.replaces) out.Replacing();
        }
        if (failure) return result.message = failure->what(), result;
        out.Commit(mode, false, header.mtime);
    } catch (const Failure& failure) {
        // Failures thrown while the output is opened, written or committed end here; a decoding
        // failure returned as a value keeps its own text.
        result.message = std::string("cannot write: ") + failure.what();
        return result;
    }
    if (place.numbered) result.writtenAs = place.target;
    result.outcome = ExtractOutcome::Extracted;
    return result;
}

void MemberExtractor::FinishDirectories() {
    // Backwards, so that a directory recorded after its parent comes first: reopening may have to
    // make it again, which changes the parent's time. One recorded twice ends with its first
    // record's time, set last.
    for (auto it = directories_.rbegin(); it != directories_.rend(); ++it) {
        int directory = -1;
        // A directory that cannot be opened is passed over, and the others still get their times.
        if (OpenDirectories(it->parts, it->parts.size(), directory)) continue;
        struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(it->mtime), 0}};
        futimens(directory, times);
    }
    directories_.clear();
}

}  // namespace lha
