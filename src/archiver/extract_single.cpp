#include "archiver/archiver_run.h"
#include "archiver/command_lines.h"
#include "common/dos_names.h"
#include "program/built_path.h"
#include "program/program.h"
#include "program/unwind.h"

namespace kestrun {

namespace {

// The archiver extracts without stored paths, so the file it leaves is
// named by the member name's last part.
std::string LastName(const std::string& memberName) {
    const auto slash = memberName.find_last_of("\\/");
    return slash == std::string::npos ? memberName : memberName.substr(slash + 1);
}

// Where the archiver extracts to: the current directory of the current
// drive, whatever the archiver location says (the DOS shell or a failed
// change of directory may have left another one current).
std::string ScratchPath(Machine& machine, const std::string& fileName) {
    std::string directory = machine.CurrentDirectory();
    if (directory.back() != '\\') directory += '\\';
    return directory + fileName;
}

bool FileIsThere(MachineFiles& files, const std::string& path) {
    int handle = 0;
    if (files.Open(path, handle) != 0) return false;
    files.Close(handle);
    return true;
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
// is already where the archiver extracts, stops the activity. So does a
// name the command line would not carry as one member name: a blank splits
// it, a drive or a leading backslash sends the member elsewhere, and < > |
// are redirections.
void RefuseUnsafeExtraction(Machine& machine, const std::string& memberName, const std::string& fileName,
                            const std::string& scratch) {
    if (fileName.empty() || fileName.find_first_of("*?") != std::string::npos)
        RefuseActivity(machine, "Give the name of one file, without * or ?.");
    if (memberName.find_first_of(" \t:") != std::string::npos || memberName[0] == '\\' || memberName[0] == '/')
        RefuseActivity(machine, "Give the member's name without a blank, a drive or a leading \\.");
    if (!IsCreatableDosName(memberName))
        RefuseActivity(machine, "A file name cannot hold control characters or < > | ; [ ].");
    if (FileIsThere(machine.files(), scratch))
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

// The copy first; the extracted file is deleted only once the copy is made.
void MoveToStorage(Machine& machine, const std::string& fileName, const std::string& scratch,
                   const std::string& destination) {
    MachineFiles& files = machine.files();
    if (files.SameFile(scratch, destination)) return;  // a copy onto itself would empty it
    short copyStatus = 0;
    CopyFile(files, scratch, destination, copyStatus);
    if (copyStatus != 0) {
        ReportFailedCopy(machine, copyStatus, fileName, scratch, destination);
    } else if (DeleteFile(files, scratch + '\0', copyStatus); copyStatus != 0) {
        machine.Print("The copy is made, but " + scratch + " could not be removed.");
        WaitForKey(machine, EnterPrompt);
    }
}

}  // namespace

void ExtractSingle(Machine& machine, const std::string& localDrive, const std::string& localDir,
                   const std::string& memberName, const std::string& archiveName, const std::string& /*activity*/,
                   const std::string& archiveDrive, const std::string& archiveDir, const std::string& ArchiverDrive,
                   const std::string& /*ArchiverDir*/) {
    machine.Bell();
    machine.ClearScreen();
    const std::string fileName = LastName(memberName);
    const std::string scratch = ScratchPath(machine, fileName);
    RefuseUnsafeExtraction(machine, memberName, fileName, scratch);
    const int exitCode = machine.RunCommand(ExtractionCommandLine(archiveDrive, archiveDir, archiveName, memberName));
    if (!FileIsThere(machine.files(), scratch)) {
        machine.Print(fileName + " was not extracted, so nothing was copied.");
        WaitForKey(machine, exitCode != 0 ? ContinuePrompt : EnterPrompt);
    } else {
        if (exitCode != 0) WaitForKey(machine, ContinuePrompt);
        MoveToStorage(machine, fileName, scratch, BuiltPath(localDrive, localDir, fileName));
    }
    machine.MakeDriveCurrent(ArchiverDrive);
}

}  // namespace kestrun
