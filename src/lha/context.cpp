/*
 * Carries what the commands share: messages that also set the exit status, the way to the archive
 * and to base directories, and the choice of the name group that selects a member. ResolveArchive
 * has to come first, since ArchiveExists and OpenExisting work on the archivePath it fills in.
 * ResolveArchive, OpenExisting and ResolveDirectory have already reported the fault when they
 * return false, so a caller just stops.
 */
#include "lha/context.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/dos_names.h"
#include "common/dos_wildcard.h"
#include "lha/display_name.h"

namespace lha {

void Context::Say(const std::string& text) { env.out(text + "\n"); }

// Only raises the status: a warning after a failure leaves it at 2.
void Context::Warn(const std::string& text) {
    env.err("lha: " + text + "\n");
    if (status < 1) status = 1;
}

// Nothing is thrown here, so the caller itself must return or go on with the next member.
void Context::Fail(const std::string& text) {
    env.err("lha: " + text + "\n");
    status = 2;
}

bool Context::ResolveArchive() {
    const Outcome failure = env.resolve(line.archive, archivePath);
    if (!failure) {
        // A link to an archive: the new archive replaces the file it names, not the link.
        std::error_code unresolved;
        // canonical needs an existing file: for an archive still to be made it sets the error, and
        // the path stays as resolved.
        std::filesystem::path target = std::filesystem::canonical(archivePath, unresolved);
        if (!unresolved) archivePath = target;
        return true;
    }
    Fail("cannot reach " + DisplayName(line.archive) + ": " + failure->what());
    return false;
}

bool Context::ArchiveExists() const {
    struct stat info {};
    return stat(archivePath.c_str(), &info) == 0;
}

bool Context::OpenExisting(Archive& archive) {
    if (!ArchiveExists()) {
        Fail("cannot find archive " + DisplayName(line.archive));
        return false;
    }
    const Outcome failure = archive.Open(archivePath);
    if (!failure) return true;
    Fail(DisplayName(line.archive) + ": " + failure->what());
    return false;
}

bool Context::NameMatches(const std::string& pattern, const std::string& name) const {
    return env.nameMatches(pattern, name);
}

bool Context::ResolveDirectory(const std::string& base, bool create, std::filesystem::path& directory) {
    if (base.empty()) {
        directory = env.currentDirectory();
        return true;
    }
    if (const Outcome failure = env.resolve(base, directory)) {
        Fail("cannot reach " + DisplayName(base) + ": " + failure->what());
        return false;
    }
    struct stat info {};
    if (stat(directory.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        Fail(DisplayName(base) + " is not a directory");
        return false;
    }
    // errno is still the one stat left; a call put in between could change it.
    if (errno == ENOTDIR) {
        Fail("cannot reach " + DisplayName(base) + ": a file stands where a directory should be");
        return false;
    }
    if (!create || errno != ENOENT) {
        Fail("cannot find directory " + DisplayName(base));
        return false;
    }
    // A trailing slash makes the last name empty: "docs/new/" is cut to "docs/new", so that "new"
    // is the name checked.
    const std::filesystem::path made = directory.filename().empty() ? directory.parent_path() : directory;
    if (env.caseInsensitiveNames() && !kestrun::IsCreatableDosName(made.filename().string())) {
        Fail("cannot make directory " + DisplayName(base) +
             ": DOS names hold no control characters and none of * ? ; [ ] < > |");
        return false;
    }
    if (mkdir(directory.c_str(), 0777) == 0) return true;
    if (errno == ENOENT)  // only the last directory of the path is made
        Fail("cannot find directory " + DisplayName(base));
    else
        Fail("cannot make directory " + DisplayName(base) + ": " + std::strerror(errno));
    return false;
}

int SelectingGroup(const Context& context, const std::string& memberName) {
    const auto& groups = context.line.groups;
    if (groups.empty()) return 0;
    std::string baseName = BaseName(memberName);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // A group without names takes whatever the groups before it left, so the groups after it
        // are never reached.
        if (groups[i].names.empty()) return static_cast<int>(i);
        for (std::string pattern : groups[i].names) {
            for (char& c : pattern)
                if (c == '\\') c = '/';
            bool whole = context.line.precise || pattern.find('/') != std::string::npos;
            if (context.NameMatches(pattern, whole ? memberName : baseName)) return static_cast<int>(i);
        }
    }
    return -1;
}

std::string Ratio(std::uint64_t packed, std::uint64_t original) {
    char text[16];
    double ratio = original == 0 ? 100.0 : 100.0 * static_cast<double>(packed) / static_cast<double>(original);
    // 300 bytes from 1200 give " 25.0%". The cap keeps the column six characters wide, and an
    // empty member counts as 100.0%.
    std::snprintf(text, sizeof text, "%5.1f%%", ratio > 999.9 ? 999.9 : ratio);
    return text;
}

}  // namespace lha
