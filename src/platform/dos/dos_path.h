#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrun::dos_detail {

// A DOS path taken apart, before anything on the host is looked at.
struct DosPath {
    std::optional<char> drive;       // upper case, when the path names one
    bool fromRoot = false;           // begins with a separator
    std::vector<std::string> names;  // between separators; runs of separators count as one
    bool endsWithSeparator = false;  // "C:\DOCS\": the path names a directory
    bool holdable = true;            // false: a character no host name can hold
};

// Long names are legal here; what stays illegal is what no name can hold:
// control characters, a double quote, "<", ">", "|", a colon after the drive.
DosPath ParseDosPath(std::string_view text);

// A host name this DOS can show and name (no separator, colon or other
// character ParseDosPath refuses).
bool IsDosNameable(std::string_view hostName);

// Hidden in listings and to find-first: dot files, as the host hides them.
bool IsHiddenName(std::string_view hostName);

// ASCII letters without regard to case, as DOS compares names.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);
std::string FoldedName(std::string_view name);

std::string DriveLetterText(char drive);  // 'C' -> "C:\"

}  // namespace kestrun::dos_detail
