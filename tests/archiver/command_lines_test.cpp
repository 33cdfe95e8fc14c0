/*
 * Checks the exact text of the lha command lines built by four composing functions. Three suites
 * run from tables whose rows hold the arguments and the expected line, and a plain test covers the
 * extraction of a named member. Whole strings are compared, so letter case, doubled backslashes
 * and trailing blanks all count. No command is run, so these tests need no archive or drive.
 */
#include "archiver/command_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrun {
namespace {

// The rows are filled by position and every field is a string, so two swapped values compile and
// show up only as a wrong line. The local side comes first here but last in the line: c, work\src
// and MAIN.C with SRC.LZH on d give d:\SRC.LZH and then c:\work\src\MAIN.C.
struct TransferCase {
    std::string localDrive, localDir, localFile, archiveName, activity, archiveDrive, archiveDir;
    std::string line;
};

class TransferLines : public ::testing::TestWithParam<TransferCase> {};

TEST_P(TransferLines, AreComposedCharacterForCharacter) {
    const TransferCase& c = GetParam();
    EXPECT_EQ(TransferCommandLine(c.localDrive, c.localDir, c.localFile, c.archiveName, c.activity, c.archiveDrive,
                                  c.archiveDir),
              c.line);
}

// The rows for a, u and m end in the local file, those for e, s, x and i in the backslash after a
// drive or directory. Activity b is written as the archiver's a with /r2x1 added.
INSTANTIATE_TEST_SUITE_P(
    WorkedAndEdgeLines, TransferLines,
    ::testing::Values(
        // The worked lines.
        TransferCase{"c", "", "NOTES.TXT", "WORK.LZH", "a", "A", "save", "lha a A:\\save\\WORK.LZH c:\\NOTES.TXT"},
        TransferCase{"c", "work\\src", "MAIN.C", "SRC.LZH", "u", "d", "", "lha u d:\\SRC.LZH c:\\work\\src\\MAIN.C"},
        TransferCase{"d", "out", "", "OLD.LZH", "e", "c", "arc", "lha e c:\\arc\\OLD.LZH d:\\out\\"},
        TransferCase{"d", "", "", "OLD.LZH", "s", "c", "", "lha s c:\\OLD.LZH d:\\"},
        TransferCase{"c", "", "", "DISK.LZH", "b", "a", "", "lha a /r2x1 a:\\DISK.LZH c:\\"},
        TransferCase{"d", "tree", "", "PROJ.LZH", "x", "c", "", "lha x c:\\PROJ.LZH d:\\tree\\"},
        // Move with both directories and a wildcard, which reaches the archiver unchanged.
        TransferCase{"c", "docs", "*.TXT", "W.LZH", "m", "E", "arc\\old", "lha m E:\\arc\\old\\W.LZH c:\\docs\\*.TXT"},
        // Extraction never names a file, even when one is handed in.
        TransferCase{"d", "out", "IGNORED.TXT", "OLD.LZH", "e", "c", "", "lha e c:\\OLD.LZH d:\\out\\"},
        // Backup always names the root of the disk, whatever else arrives.
        TransferCase{"c", "sub", "X.TXT", "DISK.LZH", "b", "a", "bak", "lha a /r2x1 a:\\bak\\DISK.LZH c:\\"},
        // The second run of extract single carries the letter i and no file.
        TransferCase{"d", "keep", "", "OLD.LZH", "i", "C", "arc", "lha i C:\\arc\\OLD.LZH d:\\keep\\"},
        TransferCase{"d", "", "", "OLD.LZH", "i", "C", "", "lha i C:\\OLD.LZH d:\\"},
        // A directory typed with a leading or trailing backslash is written as typed.
        TransferCase{"c", "", "A.TXT", "N.LZH", "a", "c", "\\arc", "lha a c:\\\\arc\\N.LZH c:\\A.TXT"},
        TransferCase{"c", "d\\", "A.TXT", "N.LZH", "a", "c", "", "lha a c:\\N.LZH c:\\d\\\\A.TXT"},
        // An empty archive name leaves its separators in place.
        TransferCase{"d", "", "", "", "x", "1", "", "lha x 1:\\ d:\\"}));

// The file list is a single string that goes into the line as it stands, so several names are
// parted by their own blanks, as in "A.TXT B.TXT".
struct ArchiveCase {
    std::string activity, archiveDrive, archiveDir, archiveName, filesToProcess;
    std::string line;
};

class ArchiveLines : public ::testing::TestWithParam<ArchiveCase> {};

TEST_P(ArchiveLines, AreComposedCharacterForCharacter) {
    const ArchiveCase& c = GetParam();
    EXPECT_EQ(ArchiveCommandLine(c.activity, c.archiveDrive, c.archiveDir, c.archiveName, c.filesToProcess), c.line);
}

// Only the d rows carry the file list into the line. The f row hands in "anything *.*" and still
// ends at the archive name, and the l row ends there too, with no trailing blank.
INSTANTIATE_TEST_SUITE_P(
    WorkedAndEdgeLines, ArchiveLines,
    ::testing::Values(ArchiveCase{"d", "c", "arc", "OLD.LZH", "README.TXT", "lha d c:\\arc\\OLD.LZH README.TXT"},
                      ArchiveCase{"d", "c", "", "OLD.LZH", "A.TXT B.TXT", "lha d c:\\OLD.LZH A.TXT B.TXT"},
                      ArchiveCase{"f", "A", "", "WORK.LZH", "anything *.*", "lha f A:\\WORK.LZH"},
                      ArchiveCase{"l", "c", "arc", "OLD.LZH", "", "lha l c:\\arc\\OLD.LZH"},
                      // An empty file list still gets its blank.
                      ArchiveCase{"d", "c", "", "OLD.LZH", "", "lha d c:\\OLD.LZH "},
                      ArchiveCase{"d", "C", "", "", "", "lha d C:\\ "}));

// The letter here is the archiver's own, l or p, and goes into the line unchanged; the activity h
// has already become l by the time PrintDir's command is run.
struct PrinterCase {
    std::string commandLetter, archiveDrive, archiveDir, archiveName;
    std::string line;
};

class PrinterLines : public ::testing::TestWithParam<PrinterCase> {};

// The redirection is part of the composed text, so it is the command interpreter, not the
// archiver, that has to act on it; prn is the DOS name of the printer.
TEST_P(PrinterLines, EndInTheRedirectionToThePrinter) {
    const PrinterCase& c = GetParam();
    EXPECT_EQ(PrinterCommandLine(c.commandLetter, c.archiveDrive, c.archiveDir, c.archiveName), c.line);
}

INSTANTIATE_TEST_SUITE_P(WorkedAndEdgeLines, PrinterLines,
                         ::testing::Values(PrinterCase{"l", "c", "arc", "OLD.LZH", "lha l c:\\arc\\OLD.LZH > prn"},
                                           PrinterCase{"l", "c", "", "OLD.LZH", "lha l c:\\OLD.LZH > prn"},
                                           PrinterCase{"p", "c", "arc", "OLD.LZH", "lha p c:\\arc\\OLD.LZH > prn"},
                                           PrinterCase{"p", "a", "", "X.LZH", "lha p a:\\X.LZH > prn"}));

// No local drive or directory is passed, so the line names no target. A member stored under a path
// keeps it: docs\A.TXT is written whole after the archive, parted from it by one blank.
TEST(ExtractionLine, NamesTheMemberAfterTheArchive) {
    EXPECT_EQ(ExtractionCommandLine("c", "arc", "OLD.LZH", "README.TXT"), "lha e c:\\arc\\OLD.LZH README.TXT");
    EXPECT_EQ(ExtractionCommandLine("C", "", "OLD.LZH", "docs\\A.TXT"), "lha e C:\\OLD.LZH docs\\A.TXT");
}

}  // namespace
}  // namespace kestrun
