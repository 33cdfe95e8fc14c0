/*
 * Asks for a destination on the left half of the screen and an LZH archive on the right, then
 * passes both to RunTransferCommand. The destination side is checked while it is typed: its drive
 * is tried, and its directory and filename are asked again when they break the backslash rules.
 * The archive side is taken as typed. The menu can be reached from the first drive field; at the
 * second, x is just a key.
 */
#include "forms/fields.h"
#include "program/labels.h"
#include "program/program.h"

namespace kestrun {

namespace {

// Opened in light grey, so the heading is grey; the labels are yellow.
constexpr Label Labels[] = {
    {2, 31, 7, " KESTRUN - ORVELLO "},   {3, 15, 11, "LHA eXtracts compressed file (*.lzh) WITH pathnames "},
    {5, 5, 14, "DESTINATION DRIVE: "},   {6, 5, 14, "DESTINATION DIRECTORY: "},
    {7, 5, 14, "DESTINATION FILENAME:"}, {5, 45, 14, "LZH DRIVE: "},
    {6, 45, 14, "LZH DIRECTORY: "},      {7, 45, 14, "LZH FILENAME: "},
};

// Held in lower case but echoed in capitals: D is shown as D and passed on as d.
constexpr DriveField DestinationDriveField{.cell = {5, 23},
                                           .underscoreColour = 14,
                                           .returnsToMenu = true,
                                           .driveTest = true,
                                           .holdsLowerCase = true,
                                           .echoUpperCase = true};
// Any key is taken: the archiver reports a drive it cannot use.
constexpr DriveField LzhDriveField{.cell = {5, 56},
                                   .underscoreColour = 14,
                                   .returnsToMenu = false,
                                   .driveTest = false,
                                   .holdsLowerCase = false,
                                   .echoUpperCase = true};
// Typing starts right after the label, whose 22 characters run from column 5 to 26.
constexpr Cell DestinationDirCell{6, 27};
constexpr Cell DestinationFileCell{7, 26};
constexpr Cell LzhDirCell{6, 58};
constexpr Cell LzhNameCell{7, 58};

}  // namespace

void PathExtractForm(Machine& machine, const std::string& activity) {
    const ArchiverLocation& location = ProgramArchiverLocation();
    OpenForm(machine, 7);
    PaintLabels(machine, Labels);
    PrintReturnLine(machine, 15);

    const std::string destinationDrive = ReadDriveField(machine, DestinationDriveField, location.ArchiverDrive);
    // The short hint is needed for room: 16 columns from 27 end at 42, left of the LZH labels at
    // 45. The 22 of DirectoryHint would reach 48 and wipe the start of "LZH DIRECTORY: ".
    const std::string destinationDir =
        ReadDirectoryField(machine, DestinationDirCell, ShortDirectoryHint, DestinationDirCell);
    const std::string destinationFile = ReadNameOnlyField(machine, DestinationFileCell);
    // With driveTest off the archiver's drive passed here goes unused, and the current drive does
    // not change.
    const std::string lzhDrive = ReadDriveField(machine, LzhDriveField, location.ArchiverDrive);
    // Unlike the destination directory, this one may start with a backslash.
    const std::string lzhDir = ReadLineAt(machine, LzhDirCell);
    const std::string lzhName = ReadLineAt(machine, LzhNameCell);

    // The destination fills the local places, and the archive's name comes before the activity
    // while its drive and directory come after. All are strings, so the compiler would not notice
    // a swap.
    RunTransferCommand(machine, destinationDrive, destinationDir, destinationFile, lzhName, activity, lzhDrive, lzhDir,
                       location.ArchiverDrive, location.ArchiverDir);
}

}  // namespace kestrun
