#pragma once
// Finding the files named on an adding command line: wildcards, recursion
// into subdirectories (never through a symbolic link to a directory), the
// names they get in the archive, and never the archive itself.
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lha/context.h"

namespace lha {

struct SourceFile {
    // Of the file itself, a linked file followed: what of its status is
    // used, not all of it, as thousands of files may be added.
    struct Info {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        time_t mtime = 0;
        mode_t mode = 0;
        uid_t uid = 0;
        gid_t gid = 0;
    };

    // `directory` holds the file and may be shared by all the files found in it.
    SourceFile(std::shared_ptr<const std::string> directory, const std::string& fileName, std::string member,
               const Info& status);
    SourceFile(const std::filesystem::path& host, std::string member, const Info& status)
        : SourceFile(std::make_shared<const std::string>(host.parent_path().string()), host.filename().string(),
                     std::move(member), status) {}
    SourceFile(const SourceFile& other);
    SourceFile(SourceFile&&) noexcept = default;
    SourceFile& operator=(SourceFile other) noexcept;

    // Strings, not std::filesystem::paths: a path also holds a list of its
    // components, several hundred bytes a file when thousands are added.
    std::filesystem::path hostPath() const;
    std::string memberName;  // "/" between directories
    Info info;
    bool isDirectory() const { return S_ISDIR(info.mode); }

private:
    // The path it is read by, in two parts: the directory's, kept once for
    // all the files a walk finds there, and its own name, kept only where
    // it is not the member name's last part.
    std::shared_ptr<const std::string> directory_;
    std::unique_ptr<std::string> otherName_;
};

class NameIndex;

class FileCollector {
public:
    using FileId = std::pair<dev_t, ino_t>;
    FileCollector(Context& context, std::vector<FileId> excluded);
    ~FileCollector();

    // The files a group's names (all files, without names) stand for.
    void Collect(const NameGroup& group);
    // One file by its host path and the member name it is to update.
    void CollectMember(const std::filesystem::path& hostPath, const std::string& memberName);

    std::vector<SourceFile> files;

private:
    void CollectArgument(const std::string& base, const std::string& name);
    void Walk(const std::filesystem::path& directory, const std::string& prefix, const std::string& pattern);
    void WalkOpen(int directoryFd, const std::filesystem::path& directory, const std::string& prefix,
                  const std::string& pattern);
    bool FollowLink(int directoryFd, const std::string& name, const std::filesystem::path& hostPath, struct stat& info);
    void Unreadable(const std::filesystem::path& hostPath, int error);
    void Add(const std::filesystem::path& hostPath, const std::string& memberName, const struct stat& info);
    std::string StoredPrefix(const std::string& directoryText) const;

    Context& context_;
    std::vector<FileId> excluded_;
    std::filesystem::path boundary_;                    // of the walk under way: links leading out of it are not there
    std::unique_ptr<NameIndex> byName_;                 // over `files`
    std::shared_ptr<const std::string> lastDirectory_;  // of the file added last, for the next in it
};

}  // namespace lha
