#pragma once
// The DOS error codes the file services return, as INT 21h numbers them.
// The operations named after DOS services raise the program's own error
// numbers instead (5, 64, 68, 71, 75, 76), which the traps know.
namespace kestrun::dos_code {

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

}  // namespace kestrun::dos_code
