/*
 * Turns the names of an adding command line into a list of host files, each with the member name
 * it will be stored under. An argument whose last part holds a wildcard starts a directory walk;
 * any other stands for one file or directory. Both ways end in Add, which drops excluded,
 * left-over and duplicate files before it appends to `files` and the name index. Files and
 * directories that cannot be reached or read during this become warnings, and the collecting goes
 * on with the next. The boundary for links is set once at the start of a walk and shared by its
 * whole recursion.
 */
#include "lha/file_collector.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "common/dos_wildcard.h"
#include "lha/descriptor.h"
#include "lha/display_name.h"
#include "lha/long_path.h"
#include "lha/name_index.h"

namespace lha {
namespace {

// The names in an open directory, sorted; false with errno set when it cannot be read.
bool SortedEntries(int directory, std::vector<std::string>& names) {
    // closedir also closes the descriptor given to fdopendir, so the listing gets a duplicate and
    // the caller's descriptor stays open for the fstatat and openat calls that follow.
    const int own = dup(directory);
    DIR* listing = own < 0 ? nullptr : fdopendir(own);
    if (!listing) {
        const int error = errno;
        if (own >= 0) close(own);
        errno = error;
        return false;
    }
    // readdir returns null both at the end and on an error; only errno tells them apart, so it is
    // cleared first and saved before closedir can change it.
    errno = 0;
    while (dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    const int error = errno;
    closedir(listing);
    std::sort(names.begin(), names.end());
    errno = error;
    return error == 0;
}

// Both paths canonical; the boundary itself counts as within.
bool LiesWithin(const std::filesystem::path& path, const std::filesystem::path& boundary) {
    // Compares whole components, so "/a/bc" does not lie within "/a/b". A boundary written "/a/"
    // ends in an empty component, which the second test lets pass: "/a/x" is within it.
    auto [stop, inside] = std::mismatch(boundary.begin(), boundary.end(), path.begin(), path.end());
    return stop == boundary.end() || (std::next(stop) == boundary.end() && stop->empty());
}

// Where the open descriptor leads, canonical; empty when that cannot be told.
std::filesystem::path WhereItLeads(int fd, const std::filesystem::path& hostPath) {
    std::error_code error;
    // Asking the descriptor gives the place of the very file that was opened, even if the path has
    // since come to lead elsewhere. The path is resolved anew only where /proc gives no answer.
    std::filesystem::path where = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    if (!error) return where;
    where = std::filesystem::canonical(hostPath, error);
    return error ? std::filesystem::path{} : where;
}

// A temporary file of an archive or member being written, left behind when
// a run was killed: "NAME.lhtmp-" and eight letters or digits.
bool IsLeftOverTemporary(const std::string& name) {
    std::size_t mark = name.rfind(".lhtmp-");
    // 15 is the 7 characters of the mark and the 8 after it: in "a.lzh.lhtmp-Ab12Cd34" the mark is
    // at 5 and the size is 20.
    if (mark == std::string::npos || name.size() != mark + 15) return false;
    return std::all_of(name.begin() + static_cast<long>(mark) + 7, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

// The index is built over `files`, which the class declares earlier and which therefore exists
// before it and outlives it.
FileCollector::FileCollector(Context& context, std::vector<FileId> excluded)
    : context_(context),
      excluded_(std::move(excluded)),
      byName_(std::make_unique<NameIndex>(files, context.env.caseInsensitiveNames())) {}

// Defined here because the header only declares NameIndex, and unique_ptr needs the complete type
// to delete it.
FileCollector::~FileCollector() = default;

std::string FileCollector::StoredPrefix(const std::string& directoryText) const {
    if (!context_.line.withPaths) return {};
    std::string text = directoryText;
    if (text.size() >= 2 && text[1] == ':') text.erase(0, 2);
    std::string prefix, part;
    // Runs one step past the end so that a last part without a separator is closed too. Empty, "."
    // and ".." parts are dropped, not resolved: "../src/./lib/" gives "src/lib/".
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !IsSeparator(text[i], context_.dosSyntax)) {
            part += text[i];
            continue;
        }
        if (!part.empty() && part != "." && part != "..") prefix += part + "/";
        part.clear();
    }
    return prefix;
}

void FileCollector::Collect(const NameGroup& group) {
    if (group.names.empty()) return CollectArgument(group.base, "*");
    for (const std::string& name : group.names) CollectArgument(group.base, name);
}

void FileCollector::CollectArgument(const std::string& base, const std::string& name) {
    bool located = (name.size() >= 2 && name[1] == ':') || (!name.empty() && IsSeparator(name[0], context_.dosSyntax));
    std::string full = located ? name : base + name;
    std::size_t cut = full.size();
    while (cut > 0 && !IsSeparator(full[cut - 1], context_.dosSyntax) && full[cut - 1] != ':') --cut;
    std::string directoryText = full.substr(0, cut), pattern = full.substr(cut);
    std::string prefix = StoredPrefix(located ? directoryText : name.substr(0, name.size() - pattern.size()));
    std::filesystem::path directory;
    if (directoryText.empty()) {
        directory = context_.env.currentDirectory();
    } else if (const Outcome failure = context_.env.resolve(directoryText, directory)) {
        context_.Warn("cannot reach " + DisplayName(directoryText) + ": " + failure->what());
        return;
    }
    if (kestrun::HasDosWildcard(pattern)) return Walk(directory, prefix, pattern);
    std::filesystem::path hostPath;
    if (const Outcome failure = context_.env.resolve(full, hostPath)) {
        context_.Warn("cannot find " + DisplayName(full) + ": " + failure->what());
        return;
    }
    struct stat info {};
    if (stat(hostPath.c_str(), &info) != 0) {
        context_.Warn("cannot find " + DisplayName(full));
        return;
    }
    std::string stored = prefix + hostPath.filename().string();
    struct stat link {};
    // stat followed the link, lstat does not: a link to a regular file is added with its target's
    // status, while a link to a directory is turned away below.
    bool isLink = lstat(hostPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    if (S_ISREG(info.st_mode)) return Add(hostPath, stored, info);
    if (!S_ISDIR(info.st_mode)) {
        context_.Warn(DisplayName(full) + " is not a regular file; skipped");
        return;
    }
    // A directory named outright needs recursion level 2, while a walk started by a wildcard
    // enters subdirectories from level 1.
    if (context_.line.recursion < 2 || isLink) {
        context_.Warn(DisplayName(full) +
                      (isLink ? " is a link to a directory, not followed" : " is a directory; -r2 takes its files"));
        return;
    }
    if (context_.line.withPaths) Add(hostPath, stored, info);
    Walk(hostPath, context_.line.withPaths ? stored + "/" : std::string{}, "*");
}

void FileCollector::Walk(const std::filesystem::path& directory, const std::string& prefix,
                         const std::string& pattern) {
    boundary_ = context_.env.walkBoundary(directory);
    Descriptor fd(OpenPath(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return Unreadable(directory, errno);
    WalkOpen(fd.get(), directory, prefix, pattern);
}

// Entries are reached through the directory's descriptor, so no length of
// the path down to them matters; the path is kept for opening and messages.
void FileCollector::WalkOpen(int directoryFd, const std::filesystem::path& directory, const std::string& prefix,
                             const std::string& pattern) {
    std::vector<std::string> names;
    if (!SortedEntries(directoryFd, names)) return Unreadable(directory, errno);
    bool recursive = context_.line.recursion > 0;
    for (const std::string& name : names) {
        std::filesystem::path hostPath = directory / name;
        struct stat info {};
        if (fstatat(directoryFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            Unreadable(hostPath, errno);
            continue;
        }
        // Must be noted before FollowLink, which overwrites `info` with the status of the link's
        // target.
        bool isLink = S_ISLNK(info.st_mode);
        if (isLink && !FollowLink(directoryFd, name, hostPath, info)) continue;
        if (S_ISDIR(info.st_mode)) {
            // The pattern is not applied to directory names, so "*.c" also finds files in
            // subdirectories that do not match it.
            if (!recursive || isLink) continue;  // links to directories are never followed
            // O_NOFOLLOW makes the open fail if the entry has been replaced by a link since
            // fstatat looked at it. One descriptor stays open for each level of depth.
            Descriptor sub(openat(directoryFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (sub.get() < 0) {
                Unreadable(hostPath, errno);
                continue;
            }
            std::string stored = context_.line.withPaths ? prefix + name : std::string{};
            if (context_.line.withPaths) Add(hostPath, stored, info);
            WalkOpen(sub.get(), hostPath, context_.line.withPaths ? stored + "/" : std::string{}, pattern);
        } else if (S_ISREG(info.st_mode) && context_.NameMatches(pattern, name)) {
            Add(hostPath, prefix + name, info);
        }
    }
}

// The status of what a link leads to. False for a link that leads nowhere
// or out of the walk's boundary: such a link is as if it were not there.
bool FileCollector::FollowLink(int directoryFd, const std::string& name, const std::filesystem::path& hostPath,
                               struct stat& info) {
    // O_PATH only locates the target: it needs no read permission on it and does not wait on a
    // FIFO.
    Descriptor target(openat(directoryFd, name.c_str(), O_PATH | O_CLOEXEC));
    if (target.get() < 0 || fstat(target.get(), &info) != 0) {
        if (errno != ENOENT && errno != ELOOP && errno != ENOTDIR) Unreadable(hostPath, errno);
        return false;
    }
    // An empty boundary sets no limit. With one, a target whose place cannot be told counts as
    // outside.
    if (boundary_.empty()) return true;
    const std::filesystem::path where = WhereItLeads(target.get(), hostPath);
    return !where.empty() && LiesWithin(where, boundary_);
}

void FileCollector::Unreadable(const std::filesystem::path& hostPath, int error) {
    context_.Warn("cannot read " + DisplayName(hostPath.string()) + ": " + std::strerror(error) + "; skipped");
}

void FileCollector::CollectMember(const std::filesystem::path& hostPath, const std::string& memberName) {
    struct stat info {};
    // A path that is missing or is not a regular file adds nothing and gives no message.
    if (StatPath(hostPath, info) == 0 && S_ISREG(info.st_mode)) Add(hostPath, memberName, info);
}

namespace {

// The view points into the argument, which must outlive it.
std::string_view LastPart(const std::string& memberName) {
    const std::size_t slash = memberName.rfind('/');
    return std::string_view(memberName).substr(slash == std::string::npos ? 0 : slash + 1);
}

}  // namespace

SourceFile::SourceFile(std::shared_ptr<const std::string> directory, const std::string& fileName, std::string member,
                       const Info& status)
    : memberName(std::move(member)), info(status), directory_(std::move(directory)) {
    // Compares with the member, as the parameter has been moved from. "a.txt" stored as
    // "docs/a.txt" keeps no second name; stored as "docs/b.txt" it does.
    if (fileName != LastPart(memberName)) otherName_ = std::make_unique<std::string>(fileName);
}

SourceFile::SourceFile(const SourceFile& other)
    : memberName(other.memberName),
      info(other.info),
      directory_(other.directory_),
      otherName_(other.otherName_ ? std::make_unique<std::string>(*other.otherName_) : nullptr) {}

// Taking the argument by value serves copying and moving alike; a copy that throws does so before
// this object is touched.
SourceFile& SourceFile::operator=(SourceFile other) noexcept {
    memberName = std::move(other.memberName);
    info = other.info;
    directory_ = std::move(other.directory_);
    otherName_ = std::move(other.otherName_);
    return *this;
}

std::filesystem::path SourceFile::hostPath() const {
    // Without a separate name the host path is built from memberName, so changing the last part of
    // memberName later would also change which file is read.
    const std::filesystem::path directory(*directory_);
    return otherName_ ? directory / *otherName_ : directory / LastPart(memberName);
}

void FileCollector::Add(const std::filesystem::path& hostPath, const std::string& memberName, const struct stat& info) {
    // Compared by device and inode, so an excluded file is recognised under any name, hard links
    // and followed links included.
    if (std::find(excluded_.begin(), excluded_.end(), FileId{info.st_dev, info.st_ino}) != excluded_.end()) return;
    if (IsLeftOverTemporary(hostPath.filename().string())) {
        context_.Say(
            std::string(" ").append(DisplayName(memberName)).append("  skipped, left over by an interrupted run"));
        return;
    }
    // The first file to take a member name keeps it. Meeting the same file again, as with
    // overlapping arguments, is silent; only a different file gets a warning.
    if (const auto found = byName_->Find(memberName)) {
        const SourceFile::Info& first = files[*found].info;
        if (first.device != info.st_dev || first.inode != info.st_ino)
            context_.Warn(DisplayName(hostPath.string()) + ": another file is already added as " +
                          DisplayName(memberName) + "; skipped");
        return;
    }
    std::string directory = hostPath.parent_path().string();
    // Files found one after another in a directory share one string; a change of directory starts
    // a new one.
    if (!lastDirectory_ || *lastDirectory_ != directory)
        lastDirectory_ = std::make_shared<const std::string>(std::move(directory));
    files.emplace_back(lastDirectory_, hostPath.filename().string(), memberName,
                       SourceFile::Info{info.st_dev, info.st_ino, info.st_size, info.st_mtime, info.st_mode,
                                        info.st_uid, info.st_gid});
    // The index is given the position of the new entry, so this must follow the emplace_back.
    byName_->Insert(files.size() - 1);
}

}  // namespace lha
