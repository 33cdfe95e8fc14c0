#pragma once
// The classic LHA command line: a command letter, switches, the archive,
// then base directories (ending in a separator) and names.
#include <string>
#include <vector>

#include "lha/codec/failure.h"

namespace lha {

// Names that follow a base directory, or the current directory when the
// group has no base.
struct NameGroup {
    std::string base;  // as typed, ending in a separator; empty for none
    std::vector<std::string> names;
};

struct CommandLine {
    char command = 0;
    std::string archive;  // as typed, ".LZH" added when it had no extension
    std::vector<NameGroup> groups;

    int recursion = 0;        // -r0, -r1, -r2
    bool withPaths = false;   // -x1
    int messages = 0;         // -m1 yes to every question, -m2 numbered copies
    bool ignoreTime = false;  // -c
    bool precise = false;     // -p: names match with their directories
    int store = 0;            // -z1 store all, -z2 store archives and -zEXT
    std::vector<std::string> storeExtensions;
    int method = 5;              // -o5, -o6, -o7
    bool optimal = false;        // -ox
    int headerLevel = 1;         // -h0, -h1, -h2
    bool quiet = false;          // -n2: no per-member lines
    bool keepMacBinary = false;  // -b: e, x and p write MacLHA members as stored
    int jobs = 0;                // -jN: threads that compress; 0 for the default
    std::string extractTo;       // -wDIR, -w=DIR on e and x: the base of names without one

    bool hasNames() const;
};

// `dosSyntax`: "/" starts switches too and "\" separates directories.
[[nodiscard]] Outcome ParseCommandLine(const std::vector<std::string>& arguments, bool dosSyntax, CommandLine& line);

bool IsSeparator(char c, bool dosSyntax);

}  // namespace lha
