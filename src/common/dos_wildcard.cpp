/*
 * Matches names against DOS patterns in two layers. The public functions settle the patterns DOS
 * treats specially, then leave the comparison to a matcher that walks both strings with two
 * indexes and no recursion.
 */
#include "common/dos_wildcard.h"

#include "common/ascii_case.h"

namespace kestrun {
namespace {

char Fold(char c, bool ignoreCase) { return ignoreCase ? AsciiUpper(c) : c; }

bool Match(std::string_view pattern, std::string_view name, bool ignoreCase) {
    // starP and starN hold the last star and the end of the run it covers. On a mismatch the run
    // grows by one character and matching resumes after the star: "A*C" on "ABCC" takes the first
    // C, finds a letter left over, goes back and ends on the second C. Earlier stars need no
    // second try.
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || Fold(pattern[p], ignoreCase) == Fold(name[n], ignoreCase))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up here, so any pattern left over other than stars means no match.
    return p == pattern.size();
}

}  // namespace

bool HasDosWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool MatchesDosWildcard(std::string_view pattern, std::string_view name) {
    return MatchesDosWildcard(pattern, name, true);
}

bool MatchesDosWildcard(std::string_view pattern, std::string_view name, bool ignoreCase) {
    if (pattern == "*.*" || pattern == "*") return true;
    // "NAME.*" also finds NAME itself, as DOS does.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        Match(pattern.substr(0, pattern.size() - 2), name, ignoreCase))
        return true;
    // "*." asks for names without an extension.
    if (!pattern.empty() && pattern.back() == '.') {
        if (name.find('.') != std::string_view::npos) return false;
        return Match(pattern.substr(0, pattern.size() - 1), name, ignoreCase);
    }
    return Match(pattern, name, ignoreCase);
}

}  // namespace kestrun
