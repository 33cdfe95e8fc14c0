#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrun {

class Console;
class Dos;
class Output;

// What a program run by the interpreter gets: its arguments (the command
// tail split at blanks), and its standard output, which is the console's
// teletype or the target of a redirection.
struct ProgramContext {
    Console& console;
    Dos& dos;
    std::string tail;                    // the command tail as typed, after the program name
    std::vector<std::string> arguments;  // the tail split at blanks and tabs
    std::function<void(std::string_view)> out;
};

using Program = std::function<int(ProgramContext&)>;

// The command interpreter, run in the same process. Out of the box it knows
// `lha` (the archiver) and `c:\dos\mem` (the memory report).
class Shell {
public:
    Shell(Console& console, Dos& dos);

    // Runs one command line as "COMMAND /C line" would; an empty line starts
    // the interpreter for the user until EXIT. Raises DosError 5 for a tail
    // over 124 characters or a refused start, 7 for want of memory.
    // Returns the exit code of the program the line ran (0 for an internal
    // command, a line that ran nothing, or the interactive interpreter).
    int RunCommand(std::string_view command);

    // Makes a program known by name; a file of that name found by the
    // program search (LHA.EXE in the current directory, say) runs it.
    void AddProgram(const std::string& name, Program program);
    // The same, and the program also answers at `home` (a DOS directory such
    // as "C:\DOS") whether or not a file of its name lies there.
    void AddProgram(const std::string& name, Program program, const std::string& home);

    // The DOS environment. There is one for the whole machine, so that a SET
    // outlasts the command that made it, as drive and directory changes do.
    std::string Variable(std::string_view name) const;
    void SetVariable(std::string_view name, std::string_view value);  // an empty value removes it
    const std::vector<std::pair<std::string, std::string>>& variables() const { return variables_; }

    bool echo() const { return echo_; }
    void SetEcho(bool on) { echo_ = on; }

private:
    struct KnownProgram {
        Program run;
        std::string home;  // upper case, "" for none
    };

    bool InterpreterCanStart();
    void RunInteractive();
    // Runs one line; returns true when it was EXIT.
    bool Execute(std::string_view line);
    void RunWord(std::string_view line, Output& out);
    bool RunProgram(const std::string& name, const std::string& tail, Output& out);
    void Say(std::string_view message);

    Console& console_;
    Dos& dos_;
    std::map<std::string, KnownProgram> programs_;
    std::vector<std::pair<std::string, std::string>> variables_;
    bool echo_ = true;
    int exitCode_ = 0;  // of the last program run
};

}  // namespace kestrun
