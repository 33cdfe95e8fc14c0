#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrun {

// The virtual DOS: drive letters mapped to host directories, the current
// drive, each drive's current directory, path resolution and the file
// services. The operations named after DOS services raise DosError with
// the numbers the program's traps know (5, 64, 68, 71, 75, 76, ...).
class Dos {
public:
    // Host directory of each drive letter A-Z; an empty path is an unmapped letter.
    using DriveTable = std::array<std::filesystem::path, 26>;

    Dos(DriveTable drives, const std::filesystem::path& startDirectory);
    // The drive map of KESTRUN_DRIVES ("C=/home/me;A=/media/floppy"), or the default one.
    static Dos FromEnvironment();

    void MakeDriveCurrent(std::string_view drive);
    void ChangeDirectory(std::string_view path);
    std::string CurrentDirectory(std::string_view drive = {});
    std::string FindFirst(std::string_view pattern);

    char currentDrive() const;  // 'A'-'Z'
    const DriveTable& drives() const;

    // Where a DOS path lies on the host: its directories resolved against the
    // host without regard to case; the last name, which need not exist and may
    // be a wildcard pattern, kept as given unless a host name matches it.
    // Never leaves the drive's host directory. Raises DosError 3 (path not
    // found), 15 (no such drive) or 21 (drive not ready) where it cannot.
    std::filesystem::path ToHost(std::string_view dosPath) const;
    // The DOS path of a host path inside a drive ("C:\WORK\A.TXT"), if there is one.
    std::optional<std::string> ToDos(const std::filesystem::path& hostPath) const;

    // File services with DOS error codes (0 = success), as INT 21h gives them.
    int Open(std::string_view path, int& handle);    // 3Dh, read only
    int Create(std::string_view path, int& handle);  // 3Ch, attribute 0, truncates
    int Read(int handle, void* buffer, int count, int& done);
    int Write(int handle, const void* buffer, int count, int& done);
    int Close(int handle);
    int GetDateTime(int handle, std::uint16_t& date, std::uint16_t& time);  // 5700h
    int SetDateTime(int handle, std::uint16_t date, std::uint16_t time);    // 5701h
    int Delete(std::string_view path);                                      // 41h

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace kestrun
