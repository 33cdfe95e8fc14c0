/*
 * Takes DOS paths apart as text alone, without asking the host whether anything they name exists.
 * ParseDosPath cuts off the drive, notes the outer separators and collects the names between them;
 * a bad character only clears a flag, so the caller decides how to fail. The remaining functions
 * check, fold and compare single names, with case folded for ASCII letters only.
 */
#include "platform/dos/dos_path.h"

#include "common/ascii_case.h"

namespace kestrun::dos_detail {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsUnholdable(char c) {
    // Taken as unsigned, since plain char may be signed and bytes from 0x80 up would then count as
    // below 0x20.
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code == 0x7F || c == '"' || c == '<' || c == '>' || c == '|' || c == ':';
}

}  // namespace

DosPath ParseDosPath(std::string_view text) {
    DosPath path;
    if (text.size() >= 2 && text[1] == ':') {
        if (IsLetter(text[0]))
            path.drive = AsciiUpper(text[0]);
        else
            path.holdable = false;
        text.remove_prefix(2);
    }
    // Looked at once the drive is gone: "C:\DOCS" is from the root, "C:DOCS" is not, and "C:\"
    // sets both flags with no names.
    path.fromRoot = !text.empty() && IsSeparator(text.front());
    path.endsWithSeparator = !text.empty() && IsSeparator(text.back());
    std::string name;
    // Trailing blanks end no DOS name: "DOS " is DOS, as a line typed with
    // a blank too many means.
    const auto endName = [&] {
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (!name.empty()) path.names.push_back(std::move(name));
        // A moved-from string holds an unspecified value, so it is emptied before the next name is
        // gathered.
        name.clear();
    };
    for (const char c : text) {
        if (IsSeparator(c)) {
            endName();
            continue;
        }
        if (IsUnholdable(c)) path.holdable = false;
        name += c;
    }
    endName();
    return path;
}

bool IsDosNameable(std::string_view hostName) {
    if (hostName.empty()) return false;
    for (const char c : hostName)
        if (IsUnholdable(c) || IsSeparator(c)) return false;
    return true;
}

bool IsHiddenName(std::string_view hostName) { return !hostName.empty() && hostName.front() == '.'; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

std::string FoldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = AsciiUpper(c);
    return folded;
}

std::string DriveLetterText(char drive) { return std::string(1, drive) + ":\\"; }

}  // namespace kestrun::dos_detail
