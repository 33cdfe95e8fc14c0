#include <filesystem>
#include <system_error>

#include "archiver/archiver_run.h"
#include "archiver/command_lines.h"
#include "forms/fields.h"
#include "menu/program.h"

namespace kestrun {

namespace {

// The archiver extracts without stored paths, so the file it leaves is
// named by the member name's last part.
std::string LastName(const std::string& memberName) {
    const auto slash = memberName.find_last_of('\\');
    return slash == std::string::npos ? memberName : memberName.substr(slash + 1);
}

// Where the archiver extracts to: its own directory, which is the current one.
std::string ScratchPath(Machine& machine, const std::string& ArchiverDrive, const std::string& ArchiverDir,
                        const std::string& fileName) {
    if (!ArchiverDrive.empty()) return BuiltPath(ArchiverDrive, ArchiverDir, fileName);
    std::string directory = machine.CurrentDirectory();
    if (directory.back() != '\\') directory += '\\';
    return directory + fileName;
}

bool FileIsThere(Dos& dos, const std::string& path) {
    int handle = 0;
    if (dos.Open(path, handle) != 0) return false;
    dos.Close(handle);
    return true;
}

// Copying a file onto itself would empty it before it is read.
bool SameFile(Dos& dos, const std::string& first, const std::string& second) {
    try {
        std::error_code ignored;
        return std::filesystem::equivalent(dos.ToHost(first), dos.ToHost(second), ignored);
    } catch (const DosError&) {
        return false;
    }
}

[[noreturn]] void RefuseActivity(Machine& machine, const std::string& reason) {
    machine.PlaceCursor(11, 5);
    machine.Print(reason);
    machine.PlaceCursor(12, 5);
    machine.Print("Nothing was extracted.");
    WaitForKey(machine, ExitPrompt);
    throw ShowMainMenu{};
}

// Only a file the extraction itself makes may be moved away and deleted
// afterwards, so a name that could stand for several files, or a file that
// is already in the archiver's directory, stops the activity.
void RefuseUnsafeExtraction(Machine& machine, const std::string& fileName, const std::string& scratch) {
    if (fileName.empty() || fileName.find_first_of("*?") != std::string::npos)
        RefuseActivity(machine, "Give the name of one file, without * or ?.");
    if (FileIsThere(machine.dos(), scratch))
        RefuseActivity(machine, scratch + " is there already and would be overwritten.");
}

void ReportFailedCopy(Machine& machine, short copyStatus, const std::string& fileName, const std::string& scratch,
                      const std::string& destination) {
    if (copyStatus > 0) {
        machine.Print(fileName + " was not extracted, so nothing was copied.");
    } else {
        machine.Print("Could not copy " + fileName + " to " + destination + ".");
        machine.Print("The extracted file is kept at " + scratch + ".");
    }
    WaitForKey(machine, EnterPrompt);
}

}  // namespace

void ExtractSingle(Machine& machine, const std::string& localDrive, const std::string& localDir,
                   const std::string& memberName, const std::string& archiveName, const std::string& /*activity*/,
                   const std::string& archiveDrive, const std::string& archiveDir,
                   const std::string& ArchiverDrive, const std::string& ArchiverDir) {
    machine.Bell();
    machine.ClearScreen();
    const std::string fileName = LastName(memberName);
    const std::string scratch = ScratchPath(machine, ArchiverDrive, ArchiverDir, fileName);
    RefuseUnsafeExtraction(machine, fileName, scratch);
    machine.RunCommand(ExtractionCommandLine(archiveDrive, archiveDir, archiveName, memberName));

    const std::string destination = BuiltPath(localDrive, localDir, fileName);
    Dos& dos = machine.dos();
    if (!SameFile(dos, scratch, destination)) {
        short copyStatus = 0;
        CopyFile(dos, scratch, destination, copyStatus);
        if (copyStatus != 0) {
            ReportFailedCopy(machine, copyStatus, fileName, scratch, destination);
        } else if (DeleteFile(dos, scratch + '\0', copyStatus); copyStatus != 0) {
            machine.Print("The copy is made, but " + scratch + " could not be removed.");
            WaitForKey(machine, EnterPrompt);
        }
    }
    machine.MakeDriveCurrent(ArchiverDrive);
}

}  // namespace kestrun
