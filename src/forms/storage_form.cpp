/*
 * One form for several activities that read an existing archive and need a place to work with. The
 * activity decides which labels are painted and which fields are asked, and these two choices must
 * agree: b has no directory, and i alone asks for a member name. The archive is read last, because
 * its name is looked up on the drive and directory given just before. The answers then go to
 * RunTransferCommand, for i after ExtractSingle.
 */
#include <vector>

#include "forms/fields.h"
#include "program/labels.h"
#include "program/program.h"

namespace kestrun {

namespace {

constexpr Label Heading{2, 27, 14, " KESTRUN - ORVELLO"};
constexpr Label Explanation[] = {
    {13, 20, 14, "Storage drive and directory are where"},
    {14, 20, 14, "you want to put your processed file(s)."},
};
constexpr Label BackupLabels[] = {
    {3, 34, 15, "BACKUP DISK:"},
    {5, 5, 14, "BACKUP DRIVE:"},
};
constexpr Label NameOfFileLabel{7, 5, 14, "NAME OF FILE:"};
constexpr Label StorageLabels[] = {
    {5, 5, 14, "STORAGE DRIVE:"},
    {6, 5, 14, "STORAGE DIRECTORY: "},
};
constexpr Label ArchiveLabels[] = {
    {5, 45, 14, "ARCHIVE DRIVE: "},
    {6, 45, 14, "ARCHIVE DIRECTORY: "},
    {7, 45, 14, "ARCHIVE FILENAME: "},
};

// Serves as the storage drive and, for b, as the backup drive. The longer label, "STORAGE DRIVE:",
// ends at column 18, so column 20 is clear of both.
constexpr DriveField StorageDriveField{.cell = {5, 20},
                                       .underscoreColour = 14,
                                       .returnsToMenu = true,
                                       .driveTest = true,
                                       .holdsLowerCase = true,
                                       .echoUpperCase = true};
// The directory is first asked right after its label, but asked again two
// columns to the left, where the hint stands.
constexpr Cell StorageDirFirstCell{6, 24};
// From here the 22 columns of DirectoryHint end at 43. Flashed at column 24 they would reach 45
// and wipe the first letter of "ARCHIVE DIRECTORY: ".
constexpr Cell StorageDirCell{6, 22};
constexpr Cell MemberNameCell{7, 19};
constexpr Cell ArchiveDirCell{6, 62};
constexpr Cell ArchiveNameCell{7, 62};

void PaintStorageScreen(Machine& machine, const std::string& activity) {
    std::vector<Label> labels{Heading};
    if (activity == "e" || activity == "s") labels.insert(labels.end(), std::begin(Explanation), std::end(Explanation));
    // "BACKUP DRIVE:" and "STORAGE DRIVE:" share row 5, column 5, so an activity must get one set
    // or the other, not both.
    if (activity == "b") labels.insert(labels.end(), std::begin(BackupLabels), std::end(BackupLabels));
    if (activity == "i") labels.push_back(NameOfFileLabel);
    if (activity != "b") labels.insert(labels.end(), std::begin(StorageLabels), std::end(StorageLabels));
    labels.insert(labels.end(), std::begin(ArchiveLabels), std::end(ArchiveLabels));
    PaintLabels(machine, labels);
    PrintReturnLine(machine, 5);
}

std::string ReadStorageDir(Machine& machine) {
    std::string value = ReadLineAt(machine, StorageDirFirstCell);
    // The rule of ReadDirectoryField: a leading backslash is refused, an empty directory is
    // accepted.
    while (!value.empty() && value.front() == '\\')
        value = FlashHintAndAskAgain(machine, DirectoryHint, StorageDirCell);
    return value;
}

// The archive must exist; an empty name is not looked up and counts as not found.
std::string ReadExistingArchive(Machine& machine, const std::string& archiveDrive, const std::string& archiveDir) {
    std::string name = ReadLineAt(machine, ArchiveNameCell);
    // The empty test has to stand first, as it keeps the lookup from running without a name. Drive
    // and directory stay as read; just the name changes between lookups.
    while (name.empty() || !PassesExistenceTest(machine, archiveDrive, archiveDir, name))
        name = FlashHintAndAskAgain(machine, NoSuchFileHint, ArchiveNameCell);
    return name;
}

}  // namespace

void StorageForm(Machine& machine, const std::string& activity, std::string& ArchiverDrive, std::string& ArchiverDir) {
    OpenForm(machine, 14);
    PaintStorageScreen(machine, activity);

    const std::string storageDrive = ReadDriveField(machine, StorageDriveField, ArchiverDrive);
    // For b no directory label is painted, so none is asked and an empty one is passed on.
    const std::string storageDir = activity == "b" ? std::string{} : ReadStorageDir(machine);
    // The member name is taken as typed; for the other activities it stays empty and is not used.
    const std::string memberName = activity == "i" ? ReadLineAt(machine, MemberNameCell) : std::string{};
    const std::string archiveDrive = ReadDriveField(machine, RightArchiveDriveField, ArchiverDrive);
    const std::string archiveDir = ReadLineAt(machine, ArchiveDirCell);
    const std::string archiveName = ReadExistingArchive(machine, archiveDrive, archiveDir);

    // There is no else: when ExtractSingle returns, i goes on to the transfer below as a second
    // run. RunTransferCommand knows this case and marks a failure of i as expected.
    if (activity == "i")
        ExtractSingle(machine, storageDrive, storageDir, memberName, archiveName, activity, archiveDrive, archiveDir,
                      ArchiverDrive, ArchiverDir);
    // The local filename is empty because this form asks for a place, not for a file to process.
    RunTransferCommand(machine, storageDrive, storageDir, "", archiveName, activity, archiveDrive, archiveDir,
                       ArchiverDrive, ArchiverDir);
}

}  // namespace kestrun
