#pragma once
// The conventions every operation form shares: the opening, the return
// line, drive keys, directory and name fields, the tests and the flashed hint.
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace kestrun {

struct Hint {
    std::string_view text;
    int colour;      // on 1
    int eraseWidth;  // blanks that wipe it again
};

inline constexpr Hint DirectoryHint{"directory\\subdirectory", 15, 22};
inline constexpr Hint ShortDirectoryHint{"directory\\subdir", 15, 16};
inline constexpr Hint JustTheNameHint{"JUST THE NAME", 4, 15};
inline constexpr Hint NoSuchFileHint{"no such file ", 15, 16};
inline constexpr Hint NameExtensionHint{" name.extension", 15, 16};
inline constexpr Hint GiveArchiveNameHint{"give archive name", 15, 17};

struct Cell {
    int row;
    int column;
};

struct DriveField {
    Cell cell;
    int underscoreColour;  // 15 or 14
    bool returnsToMenu;    // x, X or Enter show the main menu again
    bool driveTest;        // the drive is made current, then ArchiverDrive again
    bool holdsLowerCase;   // else the key as typed
    bool echoUpperCase;    // else the value as held
};

// The archive drive of the forms that ask for two places: the right half of row 5.
constexpr DriveField RightArchiveDriveField{.cell = {5, 59},
                                            .underscoreColour = 15,
                                            .returnsToMenu = false,
                                            .driveTest = true,
                                            .holdsLowerCase = false,
                                            .echoUpperCase = true};

// Arms ErrorTrap and the abort key, then clears to the opening colour on 1.
void OpenForm(Machine& machine, int openingColour);
// "To return to main menu before input hit (x)" at row 23.
void PrintReturnLine(Machine& machine, int column);

// Throws ShowMainMenu for a returning field's x, X or Enter.
std::string ReadDriveField(Machine& machine, const DriveField& field, const std::string& ArchiverDrive);
// The prompted line input at a cell.
std::string ReadLineAt(Machine& machine, Cell cell);
std::string ReadDirectoryField(Machine& machine, Cell cell, const Hint& hint, Cell hintCell);
std::string ReadNameOnlyField(Machine& machine, Cell cell);
std::string ReadNonEmptyField(Machine& machine, Cell cell);

// Flashes the hint for a second, wipes it and asks the field again there.
std::string FlashHintAndAskAgain(Machine& machine, const Hint& hint, Cell hintCell);

bool PassesShapeTest(const std::string& name);
// Find-first on the built path found an ordinary file.
bool PassesExistenceTest(Machine& machine, const std::string& drive, const std::string& dir, const std::string& name);

}  // namespace kestrun
