#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_errors.h"

namespace kestrun {

// A KESTRUN_DRIVES text that cannot be read; what() is the message for the user.
struct DriveMapError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One entry of a directory as DIR shows it.
struct DirectoryEntry {
    std::string name;  // the host's spelling, in DOS characters (host_names.h)
    bool directory = false;
    bool hidden = false;     // a dot file
    bool readOnly = false;   // the owner may not write it
    std::uint64_t size = 0;  // 0 for a directory
    std::uint16_t date = 0;  // DOS date and time words of the last change
    std::uint16_t time = 0;
};

struct DirectoryListing {
    std::string directory;                // the listed directory, "C:\WORK" or "C:\" for the root
    std::vector<DirectoryEntry> entries;  // sorted by name, without "." and ".."
};

// The virtual DOS: drive letters mapped to host directories, the current
// drive, each drive's current directory, path resolution and the file
// services. The operations named after DOS services raise TrapError with
// the numbers the program's traps know (dos_errors.h), and DeviceIoError
// wherever the host's disk fails to read.
//
// A DOS path: an optional drive letter and colon, then names separated by
// "\" (or "/"); "\" first starts at the root, else at the drive's current
// directory; "." and ".." as in DOS (".." never goes above the root).
// Names are matched against the host without regard to case, the exact
// spelling first, and are shown in the host's spelling; host names and DOS
// names convert as host_names.h says. Nothing outside a
// drive's host directory is ever reached: a symbolic link that leads out of
// it is as if it were not there.
class Dos {
public:
    // Host directory of each drive letter A-Z; an empty path is an unmapped letter.
    using DriveTable = std::array<std::filesystem::path, 26>;

    // Starts on the drive that holds startDirectory, in that directory; when
    // no drive holds it, at the root of C: or else of the first mapped drive.
    Dos(DriveTable drives, const std::filesystem::path& startDirectory);
    // The drive map of KESTRUN_DRIVES ("C=/home/me;A=/media/floppy"), or the
    // default one; starts in the process's working directory. Raises
    // DriveMapError for a KESTRUN_DRIVES it cannot read.
    static Dos FromEnvironment();
    // "C=/home/me;A=/media/floppy": raises DriveMapError naming the bad entry.
    static DriveTable ParseDriveMap(std::string_view text);
    // C: the home directory; when the start directory lies outside it, D: the
    // start directory. Neither is ever the host's root directory.
    static DriveTable DefaultDrives(const std::filesystem::path& home, const std::filesystem::path& start);

    // Raises IllegalFunctionCall (first character not a letter),
    // DeviceUnavailable (unmapped), DiskNotReady.
    void MakeDriveCurrent(std::string_view drive);
    // Raises PathFileAccessError (access denied, or the path names a file),
    // PathNotFound (any other failure, an unmapped drive too), DiskNotReady.
    void ChangeDirectory(std::string_view path);
    // Raises IllegalFunctionCall (first character not a letter), DeviceUnavailable.
    std::string CurrentDirectory(std::string_view drive = {});
    // Ordinary visible files only; empty when none matches or the directory
    // is not there. Raises BadFileName, DeviceUnavailable, DiskNotReady.
    std::string FindFirst(std::string_view pattern);

    char currentDrive() const;  // 'A'-'Z'
    const DriveTable& drives() const;

    // Where a DOS path lies on the host: its directories resolved against the
    // host without regard to case; the last name, which need not exist and may
    // be a wildcard pattern, kept as given unless a host name matches it.
    // Never leaves the drive's host directory. Raises DosError PathNotFound
    // (or a name no host can hold), AccessDenied (the name is a link that
    // leads out of the drive), InvalidDrive or DriveNotReady where it cannot.
    std::filesystem::path ToHost(std::string_view dosPath) const;
    // The DOS path of a host path inside a drive ("C:\work\a.txt"), if there is one.
    std::optional<std::string> ToDos(const std::filesystem::path& hostPath) const;
    // The full DOS path of a DOS path, in the host's spelling where it exists
    // ("a.txt" in C:\WORK gives "C:\WORK\A.TXT" for a host file A.TXT).
    // Raises DosError as ToHost does.
    std::string FullPath(std::string_view dosPath) const;

    // File services with DOS error codes (0 = success), as INT 21h gives them.
    // Beyond 2, 3, 4 and 5: 6 for a handle not open, 15 for an unmapped
    // drive, 21 for a drive that is not ready, 31 for a disk that fails.
    int Open(std::string_view path, int& handle);    // 3Dh, read only
    int Create(std::string_view path, int& handle);  // 3Ch, attribute 0, truncates; read and write
    int Read(int handle, void* buffer, int count, int& done);
    // A full disk writes short and still returns 0, as DOS does.
    int Write(int handle, const void* buffer, int count, int& done);
    int Close(int handle);
    int GetDateTime(int handle, std::uint16_t& date, std::uint16_t& time);  // 5700h
    // 5701h: the stamp is put on the file when it is closed, so later writes
    // through the handle do not undo it.
    int SetDateTime(int handle, std::uint16_t date, std::uint16_t time);
    int Delete(std::string_view path);  // 41h: one file, no wildcards; 5 for a read-only file or a directory

    // For the interpreter's internal commands, with DOS codes as above.
    // The entry a path names (wildcards not expanded): 2 or 3 when not there.
    int GetEntry(std::string_view path, DirectoryEntry& entry);
    // What DIR lists for a path: a directory's entries, or those matching a
    // wildcard or a single name in a directory; an empty path is the current
    // directory. Hidden entries only when asked for. 3 when the directory is
    // not there; 0 with no entries when nothing matches.
    int ListDirectory(std::string_view path, DirectoryListing& listing, bool includeHidden = false);
    // Free bytes on a drive ("C", "c:", empty for the current drive).
    int FreeBytes(std::string_view drive, std::uint64_t& bytes);
    int MakeDirectory(std::string_view path);    // 39h: 3 when the parent is missing, 5 when the name exists
    int RemoveDirectory(std::string_view path);  // 3Ah: 5 when not empty, 16 when it is a current directory
    // 56h: a file or directory, on one drive (17 otherwise); 5 when the new
    // name exists; a directory that holds a current directory gives 16.
    int Rename(std::string_view from, std::string_view to);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace kestrun
