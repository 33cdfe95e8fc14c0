// The handle-based file services of INT 21h, with DOS error codes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/dos_names.h"
#include "common/dos_time.h"
#include "common/dos_wildcard.h"
#include "platform/dos/beneath.h"
#include "platform/dos/dos.h"
#include "platform/dos/resolve.h"

namespace kestrun {

using namespace dos_detail;
namespace fs = std::filesystem;

namespace {

int OpenErrorCode(int error) {
    switch (error) {
    case ENOENT: return dos_code::FileNotFound;
    case EMFILE:
    case ENFILE: return dos_code::TooManyOpenFiles;
    default: return dos_code::AccessDenied;  // EACCES, EROFS, ELOOP, EEXIST, ...
    }
}

OpenFile* FindFile(DosState& state, int handle) {
    const auto found = state.files.find(handle);
    return found == state.files.end() ? nullptr : &found->second;
}

// Opens a host file of a drive as the lowest free DOS handle. O_NOFOLLOW:
// the path is a checked target, and a link swapped in since must not be
// followed out.
int OpenHandle(DosState& state, const Location& drive, const fs::path& path, int flags, int& handle) {
    if (static_cast<int>(state.files.size()) >= HandleLimit - FirstFileHandle) return dos_code::TooManyOpenFiles;
    const int descriptor = OpenBeneath(drive.root, path, flags | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (descriptor < 0) return OpenErrorCode(errno);
    struct stat status {};
    // A pipe or device would hang a read; only regular files are DOS files.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return dos_code::AccessDenied;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    handle = FirstFileHandle;
    while (state.files.count(handle) != 0) ++handle;
    state.files[handle] = OpenFile{descriptor, (flags & O_ACCMODE) != O_RDONLY, std::nullopt};
    return dos_code::Success;
}

// A file its owner may not write is a read-only file, which DOS neither
// deletes nor creates anew, whoever asks.
bool IsReadOnly(const HostEntry& entry) { return (entry.status.st_mode & S_IWUSR) == 0; }

bool NamesOneFile(const std::string& name) { return !name.empty() && !HasDosWildcard(name); }

int ApplyStamp(const OpenFile& file) {
    const std::time_t moment = FromDosStamp(DosStamp{file.stamp->first, file.stamp->second});
    const timespec times[2] = {{0, UTIME_OMIT}, {moment, 0}};
    return ::futimens(file.descriptor, times) == 0 ? dos_code::Success : dos_code::AccessDenied;
}

}  // namespace

// Files still open at the end are closed as DOS closes them when a program
// ends, stamps and all.
DosState::~DosState() {
    for (const auto& [handle, file] : files) {
        if (file.stamp) ApplyStamp(file);
        ::close(file.descriptor);
    }
}

int Dos::Open(std::string_view path, int& handle) {
    return WithDosCode([&] {
        const Target target = ResolveTarget(*state_, path);
        if (!NamesOneFile(target.name)) return dos_code::FileNotFound;
        const auto entry = FindTargetEntry(target);
        if (!entry) return dos_code::FileNotFound;
        if (entry->kind != EntryKind::File) return dos_code::AccessDenied;
        return OpenHandle(*state_, target.directory, entry->target, O_RDONLY, handle);
    });
}

int Dos::Create(std::string_view path, int& handle) {
    return WithDosCode([&] {
        const Target target = ResolveTarget(*state_, path);
        if (!NamesOneFile(target.name)) return dos_code::PathNotFound;
        if (const auto entry = FindTargetEntry(target)) {
            if (entry->kind != EntryKind::File || IsReadOnly(*entry)) return dos_code::AccessDenied;
            return OpenHandle(*state_, target.directory, entry->target, O_RDWR | O_TRUNC, handle);
        }
        if (!IsCreatableDosName(target.name)) return dos_code::PathNotFound;
        // O_EXCL: a name held by something unseen (a link out of the drive,
        // a pipe) is refused rather than followed.
        const fs::path path = target.directory.host / HostNameOfTarget(target);
        return OpenHandle(*state_, target.directory, path, O_RDWR | O_CREAT | O_EXCL, handle);
    });
}

int Dos::Read(int handle, void* buffer, int count, int& done) {
    done = 0;
    OpenFile* file = FindFile(*state_, handle);
    if (file == nullptr) return dos_code::InvalidHandle;
    auto* bytes = static_cast<char*>(buffer);
    while (done < count) {
        const ssize_t got = ::read(file->descriptor, bytes + done, static_cast<std::size_t>(count - done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return dos_code::ReadFault;
        if (got == 0) break;
        done += static_cast<int>(got);
    }
    return dos_code::Success;
}

int Dos::Write(int handle, const void* buffer, int count, int& done) {
    done = 0;
    OpenFile* file = FindFile(*state_, handle);
    if (file == nullptr) return dos_code::InvalidHandle;
    if (!file->writable) return dos_code::AccessDenied;
    const auto* bytes = static_cast<const char*>(buffer);
    while (done < count) {
        const ssize_t put = ::write(file->descriptor, bytes + done, static_cast<std::size_t>(count - done));
        if (put < 0 && errno == EINTR) continue;
        // DOS tells a full disk by a short count, not by an error.
        if (put < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) break;
        if (put < 0) return dos_code::WriteFault;
        done += static_cast<int>(put);
    }
    return dos_code::Success;
}

int Dos::Close(int handle) {
    OpenFile* file = FindFile(*state_, handle);
    if (file == nullptr) return dos_code::InvalidHandle;
    if (file->stamp) ApplyStamp(*file);
    const int closed = ::close(file->descriptor);
    const bool writable = file->writable;
    state_->files.erase(handle);
    // A failing close of a written file may have lost data on the way.
    return closed != 0 && writable ? dos_code::WriteFault : dos_code::Success;
}

int Dos::GetDateTime(int handle, std::uint16_t& date, std::uint16_t& time) {
    OpenFile* file = FindFile(*state_, handle);
    if (file == nullptr) return dos_code::InvalidHandle;
    if (file->stamp) {
        date = file->stamp->first;
        time = file->stamp->second;
        return dos_code::Success;
    }
    struct stat status {};
    if (::fstat(file->descriptor, &status) != 0) return dos_code::AccessDenied;
    const DosStamp stamp = ToDosStamp(status.st_mtime);
    date = stamp.date;
    time = stamp.time;
    return dos_code::Success;
}

int Dos::SetDateTime(int handle, std::uint16_t date, std::uint16_t time) {
    OpenFile* file = FindFile(*state_, handle);
    if (file == nullptr) return dos_code::InvalidHandle;
    file->stamp = std::make_pair(date, time);
    // Put on at once as well, so that the file shows it while still open.
    return ApplyStamp(*file);
}

int Dos::Delete(std::string_view path) {
    return WithDosCode([&] {
        const Target target = ResolveTarget(*state_, path);
        if (!NamesOneFile(target.name)) return dos_code::FileNotFound;
        const auto entry = FindTargetEntry(target);
        if (!entry) return dos_code::FileNotFound;
        if (entry->kind != EntryKind::File || IsReadOnly(*entry)) return dos_code::AccessDenied;
        // The entry itself: a link goes, what it leads to stays.
        const DirectoryBeneath directory(target.directory.root, target.directory.host);
        if (directory.isOpen() && ::unlinkat(directory.descriptor(), entry->name.c_str(), 0) == 0)
            return dos_code::Success;
        return errno == ENOENT ? dos_code::FileNotFound : dos_code::AccessDenied;
    });
}

}  // namespace kestrun
