/*
 * Turns an argument list into a CommandLine: the first argument gives the command letter, and one
 * pass sorts the rest into switches, the archive, base directories and names. Switch text is read
 * through a cursor that the helpers move past what they consume, so several letters can share one
 * argument, as in -r2x1. An empty Outcome means success; a refusal ends the parse and leaves the
 * fields filled so far as they are. The command must be stored before switches are read, because
 * -w depends on it.
 */
#include "lha/command_line.h"

#include <cctype>

#include "common/ascii_case.h"

namespace lha {
namespace {

const std::string Commands = "aumfdexlvptsa";

char Lower(char c) { return kestrun::AsciiLower(c); }

bool IsSwitch(const std::string& argument, bool dosSyntax) {
    // A lone "-" or "/" is too short to be a switch and is taken as an archive or a name.
    return argument.size() > 1 && (argument[0] == '-' || (dosSyntax && argument[0] == '/'));
}

// The value of a switch letter: a digit, "+" for 1, "-" for 0, nothing for 1.
int TakeValue(const std::string& text, std::size_t& at) {
    // The cursor moves only when a value is present, so in -rx1 the r gets 1 and x is read as the
    // next letter. The cast keeps negative chars out of isdigit, where they are undefined.
    if (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) return text[at++] - '0';
    if (at < text.size() && text[at] == '+') return ++at, 1;
    if (at < text.size() && text[at] == '-') return ++at, 0;
    return 1;
}

Outcome ParseMethod(const std::string& text, std::size_t& at, CommandLine& line) {
    // Zero marks the end of the text; it matches no case below, so a bare -o is refused.
    char next = at < text.size() ? Lower(text[at]) : 0;
    if (next == '5' || next == '6' || next == '7') {
        line.method = next - '0';
        ++at;
    } else if (next == 'x') {
        line.optimal = true;
        ++at;
    } else if (next == '0' || next == '-') {
        // The character is consumed and the method stays as it was.
        ++at;
    } else {
        return Refusal("switch -o1 (-lh1- members) is not supported; use -o5, -o6 or -o7");
    }
    return std::nullopt;
}

void ParseStore(const std::string& text, std::size_t& at, CommandLine& line) {
    // A digit is a level only when it ends the argument: -z1 sets level 1, but -z10 adds the
    // extension "10".
    if (at < text.size() && text[at] >= '0' && text[at] <= '2' && at + 1 == text.size()) {
        line.store = text[at++] - '0';
        return;
    }
    std::string extension = text.substr(at);
    // The extension takes the rest of the argument, so no switch letter can follow it.
    at = text.size();
    if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
    line.store = 2;
    line.storeExtensions.push_back(extension);
}

// -jN: a count of one to three digits, at least 1.
Outcome ParseJobs(const std::string& text, std::size_t& at, CommandLine& line) {
    int value = 0;
    std::size_t digits = 0;
    // Three digits keep the value at 999 or below. In -j1234 the 4 stays unread, and ParseSwitch
    // then refuses it as an unknown switch.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && digits < 3)
        value = value * 10 + (text[at++] - '0'), ++digits;
    if (digits == 0 || value == 0) return Refusal("switch -j needs a number of threads, 1 or more");
    line.jobs = value;
    return std::nullopt;
}

bool Extracts(const CommandLine& line) { return line.command == 'e' || line.command == 'x'; }

bool HasValue(const std::string& text, std::size_t at) {
    return at < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '+' || text[at] == '-');
}

// "/w" names a work directory, which is not needed: temporaries always go
// beside the archive. After "-", as users of other LHA programs type it,
// "-wDIR" or "-w=DIR" is where e and x extract to.
Outcome ParseWorkDirectory(const std::string& text, std::size_t& at, CommandLine& line) {
    std::string rest = text.substr(at);
    at = text.size();
    // The test comes before "=" is stripped, so -w0 is ignored while -w=0 extracts to a directory
    // named "0".
    if (text[0] != '-' || !Extracts(line) || rest == "0" || rest == "1" || rest == "+" || rest == "-")
        return std::nullopt;
    if (!rest.empty() && rest[0] == '=') rest.erase(0, 1);
    if (rest.empty()) return Refusal("switch -w names no directory; write -wDIR or -w=DIR");
    line.extractTo = rest;
    return std::nullopt;
}

// Letters that mean something else to users of other LHA programs, when
// typed after "-" without a value: refused rather than taken in a sense the
// user did not mean.
Outcome RefuseForeignMeaning(char letter, const std::string& text, std::size_t at) {
    if (text[0] != '-' || HasValue(text, at)) return std::nullopt;
    if (letter == 'n')
        return Refusal("switch -n (a trial run) is not available; nothing was done (-n1 or -n2 only quiet the report)");
    if (letter == 'i')
        return Refusal("switch -i is not taken: e extracts without directories; -i1 matches names with their case");
    return std::nullopt;
}

Outcome ParseSwitch(const std::string& text, CommandLine& line) {
    std::size_t at = 1;
    while (at < text.size()) {
        char letter = Lower(text[at++]);
        // This must run before the switch below, where TakeValue would turn a missing value into
        // 1.
        Outcome failure = RefuseForeignMeaning(letter, text, at);
        if (failure) return failure;
        // The target is written even when the value is too large; the failure is returned only
        // after the switch statement.
        auto ranged = [&](int& target, int top) {
            int value = TakeValue(text, at);
            if (value > top) failure = Refusal("bad value in switch " + text);
            target = value;
        };
        int flag = 0;
        switch (letter) {
        case 'r': ranged(line.recursion, 2); break;
        case 'x': ranged(flag, 2), line.withPaths = flag != 0; break;
        case 'm': ranged(line.messages, 2); break;
        case 'c': ranged(flag, 2), line.ignoreTime = flag != 0; break;
        case 'p': ranged(flag, 2), line.precise = flag != 0; break;
        case 'h': ranged(line.headerLevel, 2); break;
        case 'n': ranged(flag, 2), line.quiet = flag == 2; break;
        case 'b': ranged(flag, 1), line.keepMacBinary = flag != 0; break;
        case 'i':
        case 'a':
        case 't':
        case 'l':
        case 's':
        // These letters have their value checked and then dropped: -t2 passes, -t3 is refused.
        case '-': ranged(flag, 2); break;
        case 'o': failure = ParseMethod(text, at, line); break;
        case 'z': ParseStore(text, at, line); break;
        case 'j': failure = ParseJobs(text, at, line); break;
        case 'w': failure = ParseWorkDirectory(text, at, line); break;
        default: return Refusal(std::string("unknown switch -") + letter);
        }
        if (failure) return failure;
    }
    return std::nullopt;
}

bool HasExtension(const std::string& name, bool dosSyntax) {
    // Scanning from the end stops at the first separator or colon, so a dot in a directory, as in
    // "v1.2/backup", is no extension. A trailing dot counts as one, which keeps "backup." as
    // typed.
    for (std::size_t i = name.size(); i-- > 0;) {
        if (IsSeparator(name[i], dosSyntax) || name[i] == ':') return false;
        if (name[i] == '.') return true;
    }
    return false;
}

std::string WithArchiveExtension(const std::string& name, bool dosSyntax) {
    if (HasExtension(name, dosSyntax)) return name;
    bool lower = false, upper = false;
    // The whole path decides the case: "backup" gets ".lzh", while "Backup" and a name without
    // letters, such as "123", get ".LZH".
    for (char c : name) lower |= c >= 'a' && c <= 'z', upper |= c >= 'A' && c <= 'Z';
    return name + (lower && !upper ? ".lzh" : ".LZH");
}

bool IsBaseDirectory(const std::string& argument, bool dosSyntax) {
    if (argument.empty()) return false;
    if (IsSeparator(argument.back(), dosSyntax)) return true;
    // A bare drive such as "c:" is a base directory too, though it ends in no separator.
    return dosSyntax && argument.size() == 2 && argument[1] == ':';
}

// -wDIR: the names that follow no base directory are extracted into DIR.
void GiveNamesABase(CommandLine& line, bool dosSyntax) {
    std::string base = line.extractTo;
    if (!IsSeparator(base.back(), dosSyntax)) base += dosSyntax ? '\\' : '/';
    // Without any names there is no group yet; an empty one is added to carry the directory.
    if (line.groups.empty()) line.groups.push_back({});
    for (NameGroup& group : line.groups)
        if (group.base.empty()) group.base = base;
}

}  // namespace

bool IsSeparator(char c, bool dosSyntax) { return c == '/' || (dosSyntax && c == '\\'); }

bool CommandLine::hasNames() const {
    // Groups that hold only a base directory do not count as names.
    for (const NameGroup& group : groups)
        if (!group.names.empty()) return true;
    return false;
}

Outcome ParseCommandLine(const std::vector<std::string>& arguments, bool dosSyntax, CommandLine& line) {
    if (arguments.empty()) return Refusal("no command");
    const std::string& command = arguments[0];
    if (command.size() != 1 || Commands.find(Lower(command[0])) == std::string::npos)
        return Refusal("unknown command '" + command + "'");
    line.command = Lower(command[0]);
    bool switchesEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.empty()) continue;
        // Only the first "--" ends the switches; a later one is an ordinary argument.
        if (argument == "--" && !switchesEnded) {
            switchesEnded = true;
        } else if (!switchesEnded && IsSwitch(argument, dosSyntax)) {
            if (Outcome failure = ParseSwitch(argument, line)) return failure;
        } else if (line.archive.empty()) {
            line.archive = WithArchiveExtension(argument, dosSyntax);
        } else if (IsBaseDirectory(argument, dosSyntax)) {
            line.groups.push_back({argument, {}});
        } else {
            // Names join the latest group. With "a.txt out/ b.txt" after the archive, a.txt goes
            // to a group without a base and b.txt to the group of "out/".
            if (line.groups.empty()) line.groups.push_back({});
            line.groups.back().names.push_back(argument);
        }
    }
    if (line.archive.empty()) return Refusal("no archive named");
    // Done after the loop, so -w also reaches names typed before it. GiveNamesABase reads the last
    // character and needs a directory that is not empty.
    if (!line.extractTo.empty()) GiveNamesABase(line, dosSyntax);
    return std::nullopt;
}

}  // namespace lha
