/*
 * Sends whole command lines to the interpreter and checks what they leave behind: the screen,
 * files in the temporary tree, the current drive and directory, or the number of a thrown
 * TrapError. The fixture puts a real Shell, Dos and Console over host folders, so redirected
 * output is read straight from disk. Commands within a test build on each other's state, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace kestrun::testing {
namespace {

// Gives 0 when no TrapError comes, so a command that only prints a DOS error message also counts
// as 0.
int RaisedBy(Shell& shell, const std::string& command) {
    try {
        shell.RunCommand(command);
        return 0;
    } catch (const TrapError& error) {
        return error.number;
    }
}

TEST_F(ShellTest, CommandsOverOneHundredTwentyFourCharactersAreRefused) {
    const std::string fits = "echo " + std::string(119, 'x');  // 124 characters
    // The limit covers the redirection too: 124 characters plus 13 for " > c:\out.txt" make 137,
    // though the echo part alone fits.
    EXPECT_EQ(RaisedBy(shell_, fits + " > c:\\out.txt"), 5);
    EXPECT_EQ(RaisedBy(shell_, fits), 0);
    // ScreenText ends each row with a newline, so the 119 x's are looked for as a run of 60 that
    // one row can hold.
    EXPECT_NE(ScreenText().find(std::string(60, 'x')), std::string::npos);
    EXPECT_EQ(RaisedBy(shell_, fits + "x"), 5);
}

TEST_F(ShellTest, ComspecNamesTheInterpreterThatStarts) {
    EXPECT_EQ(RaisedBy(shell_, "ver"), 0);
    shell_.RunCommand("set COMSPEC=C:\\NOWHERE\\COMMAND.COM");
    EXPECT_EQ(RaisedBy(shell_, "ver"), 5);

    Write("c/command.com", "");
    shell_.SetVariable("COMSPEC", "COMMAND.COM");  // in the current directory, the root of C:
    EXPECT_EQ(RaisedBy(shell_, "ver"), 0);

    Write("d/shells/command.com", "");
    shell_.SetVariable("COMSPEC", "D:\\SHELLS\\COMMAND.COM");
    EXPECT_EQ(RaisedBy(shell_, "ver"), 0);

    Write("d/shells/4dos.com", "");
    shell_.SetVariable("COMSPEC", "D:\\SHELLS\\4DOS.COM");
    EXPECT_EQ(RaisedBy(shell_, "ver"), 5);  // a DOS program cannot run here
}

TEST_F(ShellTest, TheBuiltInInterpreterStartsWhateverTheDriveMap) {
    Dos::DriveTable onlyD{};
    // Slot 3 ('D' - 'A') is the only one filled, so the c:\dos\mem below names a drive that is not
    // mapped.
    onlyD['D' - 'A'] = root_ / "d";
    Dos dos(onlyD, root_ / "d");
    Shell shell(console_, dos);
    EXPECT_EQ(RaisedBy(shell, "c:\\dos\\mem > d:\\mem.txt"), 0);
    EXPECT_NE(Read(root_ / "d" / "mem.txt").find("Total memory"), std::string::npos);
}

TEST_F(ShellTest, DriveAndDirectoryChangesOutlastTheCommand) {
    std::filesystem::create_directories(root_ / "d" / "util" / "lha");
    shell_.RunCommand("D:");
    EXPECT_EQ(dos_.currentDrive(), 'D');
    // CD needs no blank before a backslash or dots.
    shell_.RunCommand("cd\\util\\lha");
    EXPECT_EQ(dos_.CurrentDirectory(), "D:\\util\\lha");
    shell_.RunCommand("cd..");
    EXPECT_EQ(dos_.CurrentDirectory(), "D:\\util");
    shell_.RunCommand("cd\\");
    EXPECT_EQ(dos_.CurrentDirectory(), "D:\\");
    shell_.RunCommand("cd c:\\");
    EXPECT_EQ(dos_.currentDrive(), 'D');  // a CD on another drive leaves the current one

    shell_.RunCommand("cd\\util");
    shell_.RunCommand("C:");
    shell_.RunCommand("d:");
    EXPECT_EQ(dos_.CurrentDirectory(), "D:\\util");  // each drive keeps its own directory
}

TEST_F(ShellTest, FailuresAreToldInDosWords) {
    struct Case {
        const char* command;
        const char* message;
    };
    const Case cases[] = {
        {"frobnicate", "Bad command or file name"},
        {"c:\\tools\\lha", "Bad command or file name"},
        {"Q:", "Invalid drive specification"},
        {"cd \\nowhere", "Invalid directory"},
        {"cd q:\\", "Invalid drive specification"},
        {"type nothing.txt", "File not found - nothing.txt"},
        {"dir /x", "Invalid switch - /x"},
        {"del *.zzz", "File not found"},
        {"ren none.txt other.txt", "Duplicate file name or file not found"},
        {"rd \\nowhere", "Invalid path, not directory,"},
        {"echo a > q:\\out.txt", "File creation error"},
    };
    // Run clears the screen first, so a message cannot be left over from the case before.
    for (const Case& c : cases) {
        EXPECT_NE(Run(c.command).find(c.message), std::string::npos) << c.command << "\n" << ScreenText();
    }
    EXPECT_EQ(dos_.CurrentDirectory(), "C:\\");
}

TEST_F(ShellTest, AProgramFileStandsForTheBuiltInOfItsNameOnly) {
    Write("c/tools/mem.exe", "MZ");
    Write("c/tools/other.exe", "MZ");
    shell_.RunCommand("path c:\\tools");
    EXPECT_NE(Run("c:\\tools\\mem").find("Memory Type"), std::string::npos);
    EXPECT_NE(Run("MEM.EXE").find("Memory Type"), std::string::npos);
    // The path leads to other.exe, so the shell finds the file; with no built-in of that name it
    // reports this instead of "Bad command or file name".
    EXPECT_NE(Run("other").find("Cannot execute OTHER"), std::string::npos);
}

TEST_F(ShellTest, RedirectionWritesFilesAndDevices) {
    shell_.RunCommand("echo first> c:\\out.txt");
    shell_.RunCommand("echo second>>c:\\OUT.TXT");
    EXPECT_EQ(Read(root_ / "c" / "out.txt"), "first\r\nsecond\r\n");
    shell_.RunCommand("echo third > c:\\out.txt");
    EXPECT_EQ(Read(root_ / "c" / "out.txt"), "third \r\n");  // the blank before ">" is ECHO's text

    EXPECT_EQ(Run("echo hidden > nul").find("hidden"), std::string::npos);
    EXPECT_NE(Run("echo shown > con").find("shown"), std::string::npos);

    const std::filesystem::path printer = root_ / "printer.txt";
    ScopedVariable variable("KESTRUN_PRINTER", printer.string());
    EXPECT_EQ(Run("ver > prn").find("Version"), std::string::npos);
    shell_.RunCommand("echo again> PRN:");
    // Both spellings reach the same device, and the second ">" adds to the printed text where on a
    // disk file it would replace it.
    EXPECT_EQ(Read(printer), "\r\nKESTRUN DOS Version 6.22\r\nagain\r\n");
}

TEST_F(ShellTest, RedirectionCannotLeaveTheDriveThroughALink) {
    const std::filesystem::path outside = root_ / "outside.txt";
    Write("outside.txt", "kept");
    std::filesystem::create_symlink(outside, root_ / "c" / "link.txt");
    // The link lies in C: but its target is on no drive. The refusal has to come before the target
    // is opened for writing, or "kept" would be truncated.
    EXPECT_NE(Run("echo lost > c:\\link.txt").find("File creation error"), std::string::npos);
    EXPECT_EQ(Read(outside), "kept");
}

TEST_F(ShellTest, TheCommandLogHoldsEveryLineVerbatim) {
    const std::filesystem::path log = root_ / "commands.log";
    ScopedVariable variable("KESTRUN_COMMAND_LOG", log.string());
    shell_.RunCommand("C:");
    shell_.RunCommand("cd\\");
    shell_.RunCommand("lha l c:\\arc\\OLD.LZH > nul ");
    EXPECT_EQ(Read(log), "C:\ncd\\\nlha l c:\\arc\\OLD.LZH > nul \n");
}

TEST_F(ShellTest, ADriveThatIsNotReadyAsksAbortRetryFail) {
    // Keys are queued first because the prompt reads them while Run is busy; with none left the
    // host would throw EndTheProgram.
    host_.AddKeys("x");  // not an answer: asked again
    host_.AddKeys("f");
    const std::string screen = Run("dir a:");
    EXPECT_NE(screen.find("Not ready reading drive A"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Abort, Retry, Fail?x"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Abort, Retry, Fail?f"), std::string::npos) << screen;
}

TEST_F(ShellTest, RetryRunsTheCommandAgainOnceTheDiskIsIn) {
    // The hook runs before the key is handed over, so the folder A: is mapped to exists by the
    // time "r" repeats the command.
    host_.onWait = [this](int) { std::filesystem::create_directories(root_ / "floppy-not-inserted"); };
    host_.AddKeys("r");
    Run("a:");
    EXPECT_EQ(dos_.currentDrive(), 'A');
}

}  // namespace
}  // namespace kestrun::testing
