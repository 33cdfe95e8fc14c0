/*
 * Asks for a source file on the left and an archive on the right, with a filled-in example below,
 * and passes both to RunTransferCommand. The source is held to strict rules: its name must have
 * the right shape and be found on the drive and in the directory read just before. The archive's
 * name must merely not be empty, and it is not looked up. Order matters, since the lookup depends
 * on the two fields above it.
 */
#include "forms/fields.h"
#include "program/labels.h"
#include "program/program.h"

namespace kestrun {

namespace {

constexpr Label FieldLabels[] = {
    {2, 27, 14, " KESTRUN - ORVELLO"},  {5, 5, 14, "SOURCE DRIVE: "},   {6, 5, 14, "SOURCE DIRECTORY: "},
    {7, 5, 14, "FILENAME TO PROCESS:"}, {5, 45, 14, "ARCHIVE DRIVE: "}, {6, 45, 14, "ARCHIVE DIRECTORY: "},
    {7, 45, 14, "ARCHIVE FILENAME: "},
};

// A filled-in form inside the frame, in white with the entries in yellow.
constexpr Label ExampleLabels[] = {
    {14, 30, 15, " - example - "},
    {15, 5, 15, "SOURCE DRIVE: "},
    {16, 5, 15, "SOURCE DIRECTORY: "},
    {17, 5, 15, "FILENAME TO PROCESS:"},
    {15, 45, 15, "ARCHIVE DRIVE: "},
    {16, 45, 15, "ARCHIVE DIRECTORY: "},
    {17, 45, 15, "ARCHIVE FILENAME: "},
    {15, 19, 14, "C"},
    {16, 23, 14, "anydir\\subdir"},
    {17, 27, 14, "anyfile.ext"},
    {15, 59, 14, "E"},
    {16, 63, 14, "anydir\\subdir"},
    {17, 63, 14, "anyname"},
};

// This is the one field here that leads back to the menu; once it has been answered, x is ordinary
// input.
constexpr DriveField SourceDriveField{.cell = {5, 18},
                                      .underscoreColour = 15,
                                      .returnsToMenu = true,
                                      .driveTest = true,
                                      .holdsLowerCase = true,
                                      .echoUpperCase = true};
constexpr Cell SourceDirCell{6, 22};
constexpr Cell SourceFileCell{7, 25};
constexpr Cell ArchiveDirCell{6, 62};
constexpr Cell ArchiveNameCell{7, 62};

void PaintSourceScreen(Machine& machine) {
    PaintLabels(machine, FieldLabels);
    // Both boxes share their corners, so the order counts: the one in colour 12 goes over the one
    // in 14.
    machine.BoxOutline(10, 175, 625, 245, 14);
    machine.BoxOutline(10, 175, 625, 245, 12, 0xCCCC);
    PaintLabels(machine, ExampleLabels);
    // Painted last, this leaves 14 on 1 set after the white example labels.
    PrintReturnLine(machine, 5);
}

// A pass asks again for a badly shaped name and then for one that is not
// found; a name asked again for its shape is looked up in the same pass.
std::string ReadSourceFile(Machine& machine, const std::string& sourceDrive, const std::string& sourceDir) {
    std::string name = ReadLineAt(machine, SourceFileCell);
    // Captures name by reference, so each call looks up the latest answer.
    const auto found = [&] { return PassesExistenceTest(machine, sourceDrive, sourceDir, name); };
    // The shape is tested first, which spares a badly shaped name the lookup here. Take "notes":
    // it is asked again, "notes.txt" is typed and looked up in the same pass, and if missing is
    // asked again too. Should the next answer be "my notes.txt", the loop condition catches its
    // blank and a new pass begins. The loop ends when one name passes both tests.
    while (!PassesShapeTest(name) || !found()) {
        if (!PassesShapeTest(name)) name = FlashHintAndAskAgain(machine, NameExtensionHint, SourceFileCell);
        if (!found()) name = FlashHintAndAskAgain(machine, NoSuchFileHint, SourceFileCell);
    }
    return name;
}

}  // namespace

void SourceForm(Machine& machine, const std::string& activity) {
    const ArchiverLocation& location = ProgramArchiverLocation();
    OpenForm(machine, 14);
    PaintSourceScreen(machine);

    const std::string sourceDrive = ReadDriveField(machine, SourceDriveField, location.ArchiverDrive);
    // The hint fits exactly: 22 columns from 22 end at 43, just short of the archive labels at 45.
    const std::string sourceDir = ReadDirectoryField(machine, SourceDirCell, DirectoryHint, SourceDirCell);
    const std::string sourceFile = ReadSourceFile(machine, sourceDrive, sourceDir);
    const std::string archiveDrive = ReadDriveField(machine, RightArchiveDriveField, location.ArchiverDrive);
    const std::string archiveDir = ReadLineAt(machine, ArchiveDirCell);
    // An archive name without a match on the disk is accepted; an empty one brings up the hint
    // until something is typed.
    const std::string archiveName = ReadNonEmptyField(machine, ArchiveNameCell);

    // The source fills the local places. The archive's name stands before the activity, its drive
    // and directory after it.
    RunTransferCommand(machine, sourceDrive, sourceDir, sourceFile, archiveName, activity, archiveDrive, archiveDir,
                       location.ArchiverDrive, location.ArchiverDir);
}

}  // namespace kestrun
