#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace kestrun {

class Dos;

// What the program search found for a command's first word.
struct FoundProgram {
    std::string known;       // upper-case name of a built-in program to run, or ""
    std::string unrunnable;  // a program file found that this machine cannot run, or ""
};

// Whether `upperName` is a built-in program, and whether `upperDirectory`
// ("C:\DOS") is a place where it answers without a file.
struct KnownPrograms {
    std::function<bool(const std::string& upperName)> isKnown;
    std::function<bool(const std::string& upperName, const std::string& upperDirectory)> isHome;
};

// Looks for the program of `word` as COMMAND.COM does: a word with a path
// only there, else the current directory, then each directory of `path`;
// the extensions COM, EXE and BAT in that order when none is given. A
// built-in program is also found by its bare name when no file is there.
FoundProgram SearchProgram(Dos& dos, std::string_view word, std::string_view path, const KnownPrograms& known);

// A DOS directory in full, upper case, without a trailing backslash
// ("\dos" on drive C gives "C:\DOS"); "" when it cannot be told.
std::string FullDirectory(Dos& dos, std::string_view directory);

}  // namespace kestrun
