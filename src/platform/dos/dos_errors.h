#pragma once
// How the virtual DOS fails. It counts in two numberings, each with its own
// type, so that no caller has to guess which one a number is in:
// - the file services answer with DOS error codes, as INT 21h numbers them,
//   and path resolution raises DosError with one of them;
// - the operations named after DOS services (and the command interpreter's
//   start) raise TrapError with the program's error numbers, which the trap
//   in force knows.
namespace kestrun {

namespace dos_code {

inline constexpr int Success = 0;
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int InvalidHandle = 6;
inline constexpr int InvalidDrive = 15;
inline constexpr int CurrentDirectory = 16;  // removing or renaming a drive's current directory
inline constexpr int NotSameDevice = 17;
inline constexpr int DriveNotReady = 21;
inline constexpr int WriteFault = 29;
inline constexpr int ReadFault = 30;
inline constexpr int GeneralFailure = 31;

}  // namespace dos_code

namespace error_number {

inline constexpr int IllegalFunctionCall = 5;   // a bad argument: a drive that is no letter, a line too long
inline constexpr int DeviceIoError = 57;        // the host's disk fails to read
inline constexpr int BadFileName = 64;          // a name no host can hold
inline constexpr int DeviceUnavailable = 68;    // a drive letter that is not mapped
inline constexpr int DiskNotReady = 71;         // a mapped drive whose host directory is not there
inline constexpr int PathFileAccessError = 75;  // access denied, or a file where a directory was meant
inline constexpr int PathNotFound = 76;

}  // namespace error_number

// A path the DOS cannot resolve; `code` is a dos_code.
struct DosError {
    int code;
};

// A failing machine step; `number` is an error_number for the traps.
struct TrapError {
    int number;
};

}  // namespace kestrun
