/*
 * Builds the archiver's command lines by plain joining. Each public function passes a command and
 * the archive's path to ArchiverLine and appends what that command needs after it, so the archive
 * is always the first path on the line.
 */
#include "archiver/command_lines.h"

#include "program/built_path.h"

namespace kestrun {

namespace {

std::string ArchiverLine(const std::string& command, const std::string& archivePath) {
    return "lha " + command + " " + archivePath;
}

// Letters not named here fall through to the full file path, so a new activity gets that form
// unless it is added above.
std::string LocalPath(const std::string& activity, const std::string& localDrive, const std::string& localDir,
                      const std::string& localFile) {
    if (activity == "b") return BuiltPath(localDrive, "", "");
    if (activity == "e" || activity == "s") return BuiltPath(localDrive, localDir, "");
    return BuiltPath(localDrive, localDir, localFile);
}

}  // namespace

std::string TransferCommandLine(const std::string& localDrive, const std::string& localDir,
                                const std::string& localFile, const std::string& archiveName,
                                const std::string& activity, const std::string& archiveDrive,
                                const std::string& archiveDir) {
    // Only the command text is replaced for b; LocalPath still needs the plain letter to choose
    // the drive alone.
    const std::string command = activity == "b" ? "a /r2x1" : activity;
    return ArchiverLine(command, BuiltPath(archiveDrive, archiveDir, archiveName)) + " " +
           LocalPath(activity, localDrive, localDir, localFile);
}

std::string ArchiveCommandLine(const std::string& activity, const std::string& archiveDrive,
                               const std::string& archiveDir, const std::string& archiveName,
                               const std::string& filesToProcess) {
    std::string line = ArchiverLine(activity, BuiltPath(archiveDrive, archiveDir, archiveName));
    // For other letters the file list is dropped, even if the caller filled it in.
    if (activity == "d") line += " " + filesToProcess;
    return line;
}

std::string PrinterCommandLine(const std::string& commandLetter, const std::string& archiveDrive,
                               const std::string& archiveDir, const std::string& archiveName) {
    // The redirection is for the command interpreter, so it stands after the archiver's own
    // arguments.
    return ArchiverLine(commandLetter, BuiltPath(archiveDrive, archiveDir, archiveName)) + " > prn";
}

std::string ExtractionCommandLine(const std::string& archiveDrive, const std::string& archiveDir,
                                  const std::string& archiveName, const std::string& memberName) {
    // No target folder is given, so the member lands in the current directory, where ExtractSingle
    // looks for it.
    return ArchiverLine("e", BuiltPath(archiveDrive, archiveDir, archiveName)) + " " + memberName;
}

}  // namespace kestrun
