/*
 * Collects an archive's place and the files to process, then hands them to RunArchiveCommand with
 * the activity it was given. The drive field comes first and can leave for the main menu by
 * throwing ShowMainMenu, in which case nothing is run. The three lines after it are passed on
 * without a check, empty ones included.
 */
#include "forms/fields.h"
#include "program/labels.h"
#include "program/program.h"

namespace kestrun {

namespace {

// No heading: rows 1 to 4 stay empty.
constexpr Label Labels[] = {
    {5, 10, 14, "ARCHIVE DRIVE:"},
    {6, 10, 14, "ARCHIVE DIRECTORY:"},
    {7, 10, 14, "ARCHIVE FILENAME:"},
    {8, 10, 14, "FILENAME TO PROCESS:"},
};

// The key is held as typed and shown in capitals: c appears as C but is handed on as c.
constexpr DriveField ArchiveDriveField{.cell = {5, 25},
                                       .underscoreColour = 14,
                                       .returnsToMenu = true,
                                       .driveTest = true,
                                       .holdsLowerCase = false,
                                       .echoUpperCase = true};
// Input starts in the column after the label: 18 characters from column 10 end at 27, so typing
// begins at 28. A changed label needs its cell moved too.
constexpr Cell ArchiveDirCell{6, 28};
constexpr Cell ArchiveNameCell{7, 27};
constexpr Cell FilesToProcessCell{8, 30};

}  // namespace

// Only the drive is tested: the archiver judges the rest in its own words.
void ArchiveForm(Machine& machine, const std::string& activity) {
    const ArchiverLocation& location = ProgramArchiverLocation();
    OpenForm(machine, 14);
    PaintLabels(machine, Labels);
    PrintReturnLine(machine, 5);

    const std::string archiveDrive = ReadDriveField(machine, ArchiveDriveField, location.ArchiverDrive);
    const std::string archiveDir = ReadLineAt(machine, ArchiveDirCell);
    const std::string archiveName = ReadLineAt(machine, ArchiveNameCell);
    const std::string filesToProcess = ReadLineAt(machine, FilesToProcessCell);

    RunArchiveCommand(machine, activity, archiveDrive, archiveDir, archiveName, filesToProcess, location.ArchiverDrive,
                      location.ArchiverDir);
}

}  // namespace kestrun
