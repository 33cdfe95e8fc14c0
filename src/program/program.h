/*
 * Ties the menu, the forms, the archiver commands and the utilities together through one Machine
 * and the archiver's drive and directory. Routines that take those two strings by plain reference
 * can change them for the caller; the command routines take them const and only read them. The
 * transfer, archive and print commands finish by throwing ShowMainMenu, so code placed after a
 * call to them does not run.
 */
#pragma once
// The program's routines, each under the name its behaviour is known by.
#include <string>

#include "platform/machine.h"
#include "program/archiver_location.h"

namespace kestrun {

// Start-up, the main loop and its menu. Returns the exit code.
int RunKestrun(Machine& machine);
void Restart(Machine& machine, ArchiverLocation& location);
void MainMenu(Machine& machine, std::string& ArchiverDrive, std::string& ArchiverDir);
void DrawFrame(Machine& machine);
void ChooseActivity(Machine& machine, std::string& activity, std::string& ArchiverDrive, std::string& ArchiverDir);

// The traps.
Machine::TrapOutcome ErrorTrap(Machine& machine, int number);
Machine::TrapOutcome PrinterTrap(Machine& machine, int number);

// The operation forms.
void SourceForm(Machine& machine, const std::string& activity);
void StorageForm(Machine& machine, const std::string& activity, std::string& ArchiverDrive, std::string& ArchiverDir);
void ArchiveForm(Machine& machine, const std::string& activity);
void ListForm(Machine& machine, const std::string& activity, std::string& ArchiverDrive, std::string& ArchiverDir);
void PathExtractForm(Machine& machine, const std::string& activity);

// Archiver command composition.
void RunTransferCommand(Machine& machine, const std::string& localDrive, const std::string& localDir,
                        const std::string& localFile, const std::string& archiveName, const std::string& activity,
                        const std::string& archiveDrive, const std::string& archiveDir,
                        const std::string& ArchiverDrive, const std::string& ArchiverDir);
// The archive's drive and directory come before its name here, while RunTransferCommand takes the
// name first; all are strings, so a swap still compiles.
void RunArchiveCommand(Machine& machine, const std::string& activity, const std::string& archiveDrive,
                       const std::string& archiveDir, const std::string& archiveName, const std::string& filesToProcess,
                       const std::string& ArchiverDrive, const std::string& ArchiverDir);
// An activity of "h" comes back as "l" in the caller's string, and the printer trap is still in
// force when this unwinds.
void PrintDir(Machine& machine, std::string& activity, const std::string& archiveDrive, const std::string& archiveDir,
              const std::string& archiveName, const std::string& ArchiverDrive, const std::string& ArchiverDir);
void ExtractSingle(Machine& machine, const std::string& localDrive, const std::string& localDir,
                   const std::string& memberName, const std::string& archiveName, const std::string& activity,
                   const std::string& archiveDrive, const std::string& archiveDir, const std::string& ArchiverDrive,
                   const std::string& ArchiverDir);
void CopyFile(MachineFiles& files, const std::string& source, const std::string& destination, short& copyStatus);
void DeleteFile(MachineFiles& files, const std::string& path, short& copyStatus);

// The utilities.
void ShowDirectory(Machine& machine, std::string& ArchiverDrive, std::string& ArchiverDir);
// The answer n leaves both strings as they were; y replaces them, with the current directory if
// lha.exe lies there, otherwise with what the user types.
void FindArchiver(Machine& machine, std::string& ArchiverDrive, std::string& ArchiverDir);
// With fg 11 and bg 4 the glyphs are written in 11 ^ 4 = 15, plus 128 for XOR; over the bar 15 ^ 4
// gives 11 again.
void BannerText(Machine& machine, const std::string& text, int row, int column, int fg, int bg);
void DosShell(Machine& machine);
void ShowMemory(Machine& machine);
void ShowNotes(Machine& machine);

}  // namespace kestrun
