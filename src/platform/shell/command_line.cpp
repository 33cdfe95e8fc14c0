/*
 * Cuts a typed command line into the pieces a shell acts on. SplitRedirections comes first and
 * leaves the quotes in the command, because SplitQuotedArguments needs them later to keep blanks
 * inside a word. SplitCommandWord then parts the name from its tail, and the remaining splitters
 * cut up that tail. Results are strings of their own, so they outlive the line they came from.
 */
#include "platform/shell/command_line.h"

#include <cctype>

namespace kestrun {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool EndsRedirectionTarget(char c) { return IsBlank(c) || c == '<' || c == '>' || c == '|'; }

// Reads the name after a redirection sign; `i` is left after it.
std::string TakeTarget(std::string_view line, std::size_t& i) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::string target;
    bool quoted = false;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        // The ending character is left for the caller, so in ">a>b" the second sign starts a
        // redirection of its own.
        if (!quoted && EndsRedirectionTarget(c)) break;
        target += c;
    }
    return target;
}

// Characters that end an internal command's name though no blank follows.
bool EndsInternalName(char c) {
    return IsBlank(c) || c == '/' || c == '\\' || c == '.' || c == ';' || c == ',' || c == '=' || c == '+' ||
           c == '"' || c == '[' || c == ']';
}

}  // namespace

RedirectedLine SplitRedirections(std::string_view line) {
    RedirectedLine result;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (c == '"') quoted = !quoted;
        // Inside quotes the signs are ordinary text.
        if (quoted || (c != '>' && c != '<' && c != '|')) {
            result.command += c;
            ++i;
            continue;
        }
        if (c == '|') {
            result.pipe = true;
            break;
        }
        const bool output = c == '>';
        const bool append = output && i + 1 < line.size() && line[i + 1] == '>';
        i += append ? 2 : 1;
        std::string target = TakeTarget(line, i);
        // The sign is already passed, so the scan goes on and still collects later redirections;
        // "dir >" ends up here.
        if (target.empty()) {
            result.error = "Syntax error";
            continue;
        }
        if (output) {
            // A later redirection replaces an earlier one: "dir >a >b" writes to b.
            result.output = OutputRedirection{std::move(target), append};
        } else {
            result.input = std::move(target);
        }
    }
    return result;
}

CommandWord SplitCommandWord(std::string_view line, bool (*isInternal)(std::string_view upperName)) {
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    std::size_t letters = start;
    while (letters < line.size() && std::isalpha(static_cast<unsigned char>(line[letters]))) ++letters;
    if (letters > start && (letters == line.size() || EndsInternalName(line[letters])) &&
        isInternal(UpperCased(line.substr(start, letters - start)))) {
        return {std::string(line.substr(start, letters - start)), std::string(line.substr(letters))};
    }
    // Here "c:\dos\mem /c" gives "c:\dos\mem" and " /c"; a blank line gives two empty strings.
    std::size_t end = start;
    while (end < line.size() && !IsBlank(line[end]) && line[end] != '/') ++end;
    return {std::string(line.substr(start, end - start)), std::string(line.substr(end))};
}

std::vector<std::string> SplitArguments(std::string_view tail) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : tail) {
        if (IsBlank(c)) {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has no guaranteed content, so it is cleared before reuse.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::vector<std::string> SplitQuotedArguments(std::string_view tail) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    // Kept apart from word.empty() so that a pair of quotes with nothing between them still counts
    // as an argument.
    bool inWord = false;
    for (const char c : tail) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (IsBlank(c) && !quoted) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // A quote left open runs to the end of the tail, and its word is kept.
    if (inWord) words.push_back(std::move(word));
    return words;
}

std::vector<std::string> SplitWordsAndSwitches(std::string_view tail) {
    std::vector<std::string> words;
    for (const std::string& argument : SplitQuotedArguments(tail)) {
        std::size_t from = 0;
        while (from < argument.size()) {
            // Searching from from + 1 skips the slash that opens the current switch; finding it
            // again would give empty words without end. For "/w/p" the cuts fall at 0, 2 and 4.
            std::size_t next = argument.find('/', from + 1);
            if (next == std::string::npos) next = argument.size();
            words.push_back(argument.substr(from, next - from));
            from = next;
        }
    }
    return words;
}

// Text of blanks alone gives an empty string, as the two ends stop where they meet.
std::string Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

}  // namespace kestrun
