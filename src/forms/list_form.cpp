/*
 * Asks for one archive and either lists it or sends it to the printer, depending on the activity.
 * Activity l goes to RunArchiveCommand; the others go to PrintDir, which ends by throwing
 * ShowMainMenu, so control does not come back from there. The archive itself is not looked up
 * before the command is built.
 */
#include <vector>

#include "forms/fields.h"
#include "program/labels.h"
#include "program/program.h"

namespace kestrun {

namespace {

constexpr Label PrintHeading{1, 20, 15, "PRINT A FILE BEING EXTRACTED FROM LZH"};
constexpr Label Labels[] = {
    {2, 31, 14, " KESTRUN - ORVELLO "},
    {5, 5, 14, "ARCHIVE DRIVE: "},
    {6, 5, 14, "ARCHIVE DIRECTORY: "},
    {7, 5, 14, "ARCHIVE FILENAME: "},
};

// The only drive field whose echo is the lower-cased value itself.
constexpr DriveField ArchiveDriveField{.cell = {5, 20},
                                       .underscoreColour = 14,
                                       .returnsToMenu = true,
                                       .driveTest = true,
                                       .holdsLowerCase = true,
                                       .echoUpperCase = false};
constexpr Cell ArchiveDirCell{6, 22};
constexpr Cell ArchiveNameCell{7, 22};

void PaintListScreen(Machine& machine, const std::string& activity) {
    // The heading is put in front of the shared labels for p alone; the other activities get the
    // same screen without it.
    std::vector<Label> labels;
    if (activity == "p") labels.push_back(PrintHeading);
    labels.insert(labels.end(), std::begin(Labels), std::end(Labels));
    PaintLabels(machine, labels);
    PrintReturnLine(machine, 5);
}

}  // namespace

void ListForm(Machine& machine, const std::string& activity, std::string& ArchiverDrive, std::string& ArchiverDir) {
    OpenForm(machine, 14);
    PaintListScreen(machine, activity);

    const std::string archiveDrive = ReadDriveField(machine, ArchiveDriveField, ArchiverDrive);
    const std::string archiveDir = ReadDirectoryField(machine, ArchiveDirCell, DirectoryHint, ArchiveDirCell);
    // A backslash is refused here because the directory already has its own field; an empty name
    // goes through.
    const std::string archiveName = ReadNameOnlyField(machine, ArchiveNameCell);

    // No else follows: if this call returned, the listing would go to the printer as well.
    if (activity == "l")
        RunArchiveCommand(machine, activity, archiveDrive, archiveDir, archiveName, "", ArchiverDrive, ArchiverDir);
    // PrintDir takes the activity by non-const reference and turns h into l, so it gets a copy and
    // the caller's string stays as it was.
    std::string printActivity = activity;
    PrintDir(machine, printActivity, archiveDrive, archiveDir, archiveName, ArchiverDrive, ArchiverDir);
}

}  // namespace kestrun
