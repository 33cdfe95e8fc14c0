#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kestrun {

class Console;
class Dos;

// What a program run by the interpreter gets: its arguments (the command
// tail split at blanks), and its standard output, which is the console's
// teletype or the target of a redirection.
struct ProgramContext {
    Console& console;
    Dos& dos;
    std::string tail;                   // the command tail as typed, after the program name
    std::vector<std::string> arguments; // the tail split at blanks and tabs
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
    void RunCommand(std::string_view command);

    // Makes a program known by name; a file of that name found by the
    // program search (LHA.EXE in the current directory, say) runs it.
    void AddProgram(const std::string& name, Program program);

private:
    Console& console_;
    Dos& dos_;
    std::map<std::string, Program> programs_;
};

}  // namespace kestrun
