#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ascii_case.h"

namespace kestrun {

// Where a command's standard output goes when the line redirects it.
struct OutputRedirection {
    std::string target;   // a DOS path or a device name, as typed
    bool append = false;  // ">>" rather than ">"
};

// A command line with its redirections taken out, as COMMAND.COM sees it
// before it looks at the command itself.
struct RedirectedLine {
    std::string command;
    std::optional<OutputRedirection> output;
    std::optional<std::string> input;  // "<" file
    bool pipe = false;                 // a "|" was found; everything after it is dropped
    std::string error;                 // non-empty when a redirection names nothing
};

RedirectedLine SplitRedirections(std::string_view line);

// The first word of a command and the rest of the line after it.
struct CommandWord {
    std::string name;  // as typed: "dir", "c:\dos\mem", "C:"
    std::string tail;  // the rest, leading blank kept: " /w", "\util", ".."
};

// Internal command names end at any character that cannot be part of a
// file name ("cd\util", "dir/w", "cd.."); a program name ends at a blank or
// a switch character.
CommandWord SplitCommandWord(std::string_view line, bool (*isInternal)(std::string_view upperName));

// The tail split at blanks and tabs.
std::vector<std::string> SplitArguments(std::string_view tail);

// The tail split at blanks outside double quotes, the quotes taken away,
// for the paths of internal commands ("cd "my docs"").
std::vector<std::string> SplitQuotedArguments(std::string_view tail);

// The tail split into words, a switch being its own word even when glued
// ("/w/p/oe" gives "/w", "/p", "/oe"; "*.txt/w" gives "*.txt", "/w").
std::vector<std::string> SplitWordsAndSwitches(std::string_view tail);

std::string Trim(std::string_view text);

}  // namespace kestrun
