#pragma once
// The archiver's command lines, composed from form values. The archiver is
// named by the bare word "lha" and found in the current directory; every
// token is separated by one blank and no field is quoted, trimmed or
// re-cased, so what the user typed reaches the archiver unchanged.
#include <string>

namespace kestrun {

// a, u, m, x, i: archive path, then the local path with its file;
// e, s: the local directory path, ending in a backslash;
// b: "a /r2x1" and the root of the disk to back up.
std::string TransferCommandLine(const std::string& localDrive, const std::string& localDir,
                                const std::string& localFile, const std::string& archiveName,
                                const std::string& activity, const std::string& archiveDrive,
                                const std::string& archiveDir);

// d carries the file list after a blank that is always written; f and l carry none.
std::string ArchiveCommandLine(const std::string& activity, const std::string& archiveDrive,
                               const std::string& archiveDir, const std::string& archiveName,
                               const std::string& filesToProcess);

// The archiver's output goes to the printer through the interpreter's redirection.
std::string PrinterCommandLine(const std::string& commandLetter, const std::string& archiveDrive,
                               const std::string& archiveDir, const std::string& archiveName);

// One member extracted into the current directory, without its stored path.
std::string ExtractionCommandLine(const std::string& archiveDrive, const std::string& archiveDir,
                                  const std::string& archiveName, const std::string& memberName);

}  // namespace kestrun
